# Generates the build-tree folder pluginterfaces/vst2.x/ that JUCE's VST 2.4 wrapper and host
# include, built from the clean-room FST headers. The copy of fst.h sizes the speaker arrangement's
# flexible array to the eight entries JUCE allocates for it: JUCE's hosting code treats the struct
# as holding eight speakers, and with the flexible array it writes past the end of the heap block.
# Sets VELVRA_VST2_HEADERS_DIR to the folder that holds pluginterfaces/.
find_path(VELVRA_FST_INCLUDE_DIR fst.h PATH_SUFFIXES pluginterfaces/fst REQUIRED
          DOC "Folder holding the FST headers (Debian package fst-dev)")

set(VELVRA_VST2_HEADERS_DIR ${CMAKE_BINARY_DIR}/vst2-headers)
set(velvra_vst2_dir ${VELVRA_VST2_HEADERS_DIR}/pluginterfaces/vst2.x)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELVRA_FST_INCLUDE_DIR}/fst.h)

file(READ ${VELVRA_FST_INCLUDE_DIR}/fst.h velvra_fst_text)
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];"
       velvra_fst_fixed "${velvra_fst_text}")
if(velvra_fst_fixed STREQUAL velvra_fst_text)
    message(FATAL_ERROR "fst.h: the speaker arrangement's flexible array was not found; check the FST version")
endif()

# configure_file only rewrites a file whose content changed, so reconfiguring rebuilds nothing.
set(velvra_vst2_stage ${CMAKE_BINARY_DIR}/CMakeFiles/vst2-headers-stage)
file(WRITE ${velvra_vst2_stage}/fst.h "${velvra_fst_fixed}")
file(WRITE ${velvra_vst2_stage}/wrapper.h "#pragma once\n#define FST2VST 1\n#include \"fst.h\"\n")
configure_file(${velvra_vst2_stage}/fst.h ${velvra_vst2_dir}/fst.h COPYONLY)
configure_file(${velvra_vst2_stage}/wrapper.h ${velvra_vst2_dir}/aeffect.h COPYONLY)
configure_file(${velvra_vst2_stage}/wrapper.h ${velvra_vst2_dir}/aeffectx.h COPYONLY)

unset(velvra_fst_text)
unset(velvra_fst_fixed)
unset(velvra_vst2_stage)
unset(velvra_vst2_dir)
