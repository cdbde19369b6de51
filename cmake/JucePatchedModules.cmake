# A build-tree copy of Debian's JUCE modules with a few fixes to the format wrappers, generated at
# configure time. Each fix replaces text that must occur exactly once in JUCE 7.0.5's sources;
# when it does not, configuring fails, so a different JUCE version is never built half-mended.
#
# - The VST3 wrapper copies each bus's channel mapping, which holds a std::vector, on every block
#   (ClientBufferMapperData::setUpInputChannels), so the VST3 plug-in allocates on the audio
#   thread; later JUCE versions read the mapping by reference.
# - The VST3 wrapper's state reader trusts the size of its private section, which comes from the
#   host's chunk: it subtracts it unchecked and reads before the chunk (or far beyond it through
#   the wrapped size), and it builds the section's magic string as UTF-8 from the chunk's last bytes,
#   which reads past a chunk ending in a lead byte. The section itself goes to ValueTree's binary
#   reader, which trusts every count in it (ten bytes can ask for gigabytes or nest without end),
#   although the wrapper only ever writes one tree holding the bypass flag.
# - Both wrappers keep a per-thread flag for parameter changes from the host. The VST3 one is a
#   thread_local of the plug-in library, which the dynamic loader allocates on a thread's first
#   touch (a dlopen'ed library's thread-locals are dynamic); the VST 2.4 one is a ThreadLocalValue,
#   which allocates a holder on each thread's first change. Both run on the host's processing
#   threads, so the flag becomes a thread_local in the static thread-local block (initial-exec:
#   one byte of the space glibc keeps for libraries loaded later).
# - The VST 2.4 wrapper writes the chunk's address through the host's pointer unchecked.
#
# The copy is refreshed file by file (unchanged files keep their time stamps), and a fixed file is
# written only when its content changes, so reconfiguring rebuilds nothing.

# Replaces the one occurrence of `old` in the variable named by `text_var`; fails naming the file and the fix.
function(velvra_juce_fix text_var file old new what)
    string(FIND "${${text_var}}" "${old}" first)
    string(FIND "${${text_var}}" "${old}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "${file}: ${what} was not found exactly once; check the JUCE version")
    endif()
    string(REPLACE "${old}" "${new}" fixed "${${text_var}}")
    set(${text_var} "${fixed}" PARENT_SCOPE)
endfunction()

function(velvra_fix_vst3_common source text_var)
    velvra_juce_fix(${text_var} ${source} "const auto mapping = map[busIndex];" "const auto& mapping = map[busIndex];"
                    "the per-block copy of the channel mapping")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()

function(velvra_fix_vst3_wrapper source text_var)
    velvra_juce_fix(${text_var} ${source}
        "static thread_local bool inParameterChangedCallback = false;"
        "static thread_local bool inParameterChangedCallback __attribute__ ((tls_model (\"initial-exec\"))) = false;"
        "the per-thread flag of parameter changes")

    velvra_juce_fix(${text_var} ${source}
        "            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)"
        "            if (std::memcmp (buffer + size - jucePrivDataIdentifierSize, kJucePrivateDataIdentifier,
                             jucePrivDataIdentifierSize) == 0)"
        "the magic string of the private state section")

    velvra_juce_fix(${text_var} ${source}
        "                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);"
        "                // A size that does not fit in the chunk, with the zero size before it, names no
                // section: the whole chunk is the plug-in's, as in a chunk without one.
                const auto bytesBeforeSize = size - jucePrivDataIdentifierSize - sizeof (uint64);

                if (bytesBeforeSize >= sizeof (uint64) && privateDataSize <= bytesBeforeSize - sizeof (uint64))
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }"
        "the size of the private state section")

    velvra_juce_fix(${text_var} ${source}
        "                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));"
        "                auto privateData = readJucePrivateStateInformation (data, static_cast<size_t> (sizeInBytes));"
        "the reader of the private state section")

    velvra_juce_fix(${text_var} ${source}
        "    void setJucePrivateStateInformation (const void* data, int sizeInBytes)"
        "    // The section as writeJucePrivateStateInformation writes it, or an invalid tree: anything
    // else in a host's chunk is not read, since ValueTree's reader trusts the counts it finds.
    static ValueTree readJucePrivateStateInformation (const void* data, size_t sizeInBytes)
    {
        for (const auto bypassed : { false, true })
        {
            ValueTree privateData (kJucePrivateDataIdentifier);
            privateData.setProperty (\"Bypass\", var (bypassed), nullptr);

            MemoryOutputStream written;
            privateData.writeToStream (written);

            if (written.getDataSize() == sizeInBytes && std::memcmp (written.getData(), data, sizeInBytes) == 0)
                return privateData;
        }

        return {};
    }

    void setJucePrivateStateInformation (const void* data, int sizeInBytes)"
        "the private state section's setter")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()

function(velvra_fix_vst2_wrapper source text_var)
    velvra_juce_fix(${text_var} ${source}
        "    ThreadLocalValue<bool> inParameterChangedCallback;"
        "    static inline thread_local bool inParameterChangedCallback __attribute__ ((tls_model (\"initial-exec\"))) = false;"
        "the per-thread flag of parameter changes")
    velvra_juce_fix(${text_var} ${source}
        "        if (inParameterChangedCallback.get())"
        "        if (inParameterChangedCallback)"
        "the test of the per-thread flag")
    velvra_juce_fix(${text_var} ${source}
        "        auto data = (void**) args.ptr;"
        "        auto data = (void**) args.ptr;

        if (data == nullptr)
            return 0;"
        "the chunk getter's pointer")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()

function(velvra_patch_juce_modules source destination)
    set(fixes
        vst3_common juce_audio_processors/format_types/juce_VST3Common.h
        vst3_wrapper juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
        vst2_wrapper juce_audio_plugin_client/VST/juce_VST_Wrapper.cpp)

    set(excluded)
    foreach(fix IN LISTS fixes)
        if(fix MATCHES "/")
            get_filename_component(name ${fix} NAME)
            list(APPEND excluded PATTERN ${name} EXCLUDE)
        endif()
    endforeach()
    file(COPY ${source}/ DESTINATION ${destination} ${excluded})

    while(fixes)
        list(POP_FRONT fixes fix file)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source}/${file})

        # CMake reads the sources with Unix line ends; the compiler does not mind.
        file(READ ${source}/${file} text)
        cmake_language(CALL velvra_fix_${fix} ${source}/${file} text)

        get_filename_component(name ${file} NAME)
        set(stage ${CMAKE_BINARY_DIR}/CMakeFiles/juce-modules-stage/${name})
        file(WRITE ${stage} "${text}")
        configure_file(${stage} ${destination}/${file} COPYONLY)
    endwhile()
endfunction()
