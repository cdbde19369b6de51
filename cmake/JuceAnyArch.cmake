# Finds Debian's JUCE package for 64- and 32-bit builds alike. JUCE's version file compares the
# consumer's pointer size with the one JUCE was packaged for and rejects 32-bit consumers, although
# its CMake files are plain sources that work for either; so the pointer size is hidden around it.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(velvra_saved_sizeof_void_p ${CMAKE_SIZEOF_VOID_P})
    unset(CMAKE_SIZEOF_VOID_P)
    find_package(JUCE CONFIG REQUIRED)
    set(CMAKE_SIZEOF_VOID_P ${velvra_saved_sizeof_void_p})
    unset(velvra_saved_sizeof_void_p)
else()
    find_package(JUCE CONFIG REQUIRED)
endif()
