# A build-tree copy of Debian's JUCE modules with one line fixed, generated at configure time.
#
# JUCE 7.0.5's VST3 wrapper copies each bus's channel mapping, which holds a std::vector, on every
# block (ClientBufferMapperData::setUpInputChannels), so the VST3 plug-in allocates on the audio
# thread; later JUCE versions read the mapping by reference, which is the whole fix. The copy is
# refreshed file by file (unchanged files keep their time stamps), and the fixed header is written
# only when its content changes, so reconfiguring rebuilds nothing.
function(velvra_patch_juce_modules source destination)
    set(header juce_audio_processors/format_types/juce_VST3Common.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source}/${header})

    file(COPY ${source}/ DESTINATION ${destination} PATTERN juce_VST3Common.h EXCLUDE)

    # CMake reads the header with Unix line ends; the compiler does not mind.
    file(READ ${source}/${header} text)
    string(REPLACE "const auto mapping = map[busIndex];" "const auto& mapping = map[busIndex];" fixed "${text}")
    if(fixed STREQUAL text)
        message(FATAL_ERROR "${source}/${header}: the per-block copy of the channel mapping was not found; check the JUCE version")
    endif()

    set(stage ${CMAKE_BINARY_DIR}/CMakeFiles/juce-modules-stage/juce_VST3Common.h)
    file(WRITE ${stage} "${fixed}")
    configure_file(${stage} ${destination}/${header} COPYONLY)
endfunction()
