# Finds Debian's JUCE package for 64- and 32-bit builds alike, with its modules taken from a
# build-tree copy that carries one fix (JucePatchedModules). Debian's package hard-codes its modules
# folder, so the package is loaded through a generated copy of its config file that names the build
# tree's modules instead; everything else (JUCE's CMake functions, juceaide) stays Debian's own.
#
# JUCE's version file compares the consumer's pointer size with the one JUCE was packaged for and
# rejects 32-bit consumers, although its CMake files are plain sources that work for either; so the
# pointer size is hidden around it.

# The package is architecture-independent and lives only in the native library folder, which a
# 32-bit build does not search.
if(NOT VELVRA_JUCE_PACKAGE_DIR)
    file(GLOB velvra_juce_configs /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake /usr/lib/cmake/JUCE-*/JUCEConfig.cmake)
    if(NOT velvra_juce_configs)
        message(FATAL_ERROR "Debian's JUCE package was not found (packages juce-modules-source, juce-tools)")
    endif()
    list(GET velvra_juce_configs 0 velvra_juce_config)
    get_filename_component(velvra_juce_config_dir ${velvra_juce_config} DIRECTORY)
    set(VELVRA_JUCE_PACKAGE_DIR ${velvra_juce_config_dir} CACHE PATH "Folder holding Debian's JUCEConfig.cmake")
    unset(velvra_juce_configs)
    unset(velvra_juce_config)
    unset(velvra_juce_config_dir)
endif()

set(velvra_juce_config_in ${VELVRA_JUCE_PACKAGE_DIR}/JUCEConfig.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${velvra_juce_config_in} ${VELVRA_JUCE_PACKAGE_DIR}/JUCEConfigVersion.cmake)
file(READ ${velvra_juce_config_in} velvra_juce_config_text)
if(NOT velvra_juce_config_text MATCHES "set\\(JUCE_MODULES_DIR \"([^\"]+)\"")
    message(FATAL_ERROR "${velvra_juce_config_in}: the modules folder was not found; check the JUCE version")
endif()
set(velvra_juce_debian_modules ${CMAKE_MATCH_1})

include(JucePatchedModules)
velvra_patch_juce_modules(${velvra_juce_debian_modules} ${CMAKE_BINARY_DIR}/juce/modules)

# The generated config: Debian's, with the modules folder replaced and its own neighbours (the
# files it includes relative to itself) still read from Debian's package folder.
string(REPLACE "\"${velvra_juce_debian_modules}" "\"${CMAKE_BINARY_DIR}/juce/modules"
       velvra_juce_config_fixed "${velvra_juce_config_text}")
string(REPLACE "\${CMAKE_CURRENT_LIST_DIR}" "${VELVRA_JUCE_PACKAGE_DIR}"
       velvra_juce_config_fixed "${velvra_juce_config_fixed}")
if(NOT velvra_juce_config_fixed MATCHES "juce_add_module\\(\"${CMAKE_BINARY_DIR}/juce/modules/")
    message(FATAL_ERROR "${velvra_juce_config_in}: the modules were not added from the modules folder; check the JUCE version")
endif()
set(velvra_juce_package ${CMAKE_BINARY_DIR}/juce/package)
file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/juce-package-stage/JUCEConfig.cmake "${velvra_juce_config_fixed}")
configure_file(${CMAKE_BINARY_DIR}/CMakeFiles/juce-package-stage/JUCEConfig.cmake ${velvra_juce_package}/JUCEConfig.cmake COPYONLY)
configure_file(${VELVRA_JUCE_PACKAGE_DIR}/JUCEConfigVersion.cmake ${velvra_juce_package}/JUCEConfigVersion.cmake COPYONLY)
set(JUCE_DIR ${velvra_juce_package} CACHE PATH "Generated JUCE package config (Debian's, with the patched modules)" FORCE)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(velvra_saved_sizeof_void_p ${CMAKE_SIZEOF_VOID_P})
    unset(CMAKE_SIZEOF_VOID_P)
    find_package(JUCE CONFIG REQUIRED NO_DEFAULT_PATH PATHS ${velvra_juce_package})
    set(CMAKE_SIZEOF_VOID_P ${velvra_saved_sizeof_void_p})
    unset(velvra_saved_sizeof_void_p)
else()
    find_package(JUCE CONFIG REQUIRED NO_DEFAULT_PATH PATHS ${velvra_juce_package})
endif()

unset(velvra_juce_config_in)
unset(velvra_juce_config_text)
unset(velvra_juce_config_fixed)
unset(velvra_juce_debian_modules)
unset(velvra_juce_package)
