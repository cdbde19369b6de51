# Generates the build-tree folder pluginterfaces/vst2.x/ that JUCE's VST 2.4 wrapper and host
# include, built from the clean-room FST headers. Where FST's guess at a struct differs from the
# layout VST 2.4 hosts use, the copy of fst.h is given the hosts' layout, so that what JUCE writes
# into a host's struct and reads from it stays inside it (tests/host/Vst2LayoutTest.cpp holds the
# sizes and offsets). Sets VELVRA_VST2_HEADERS_DIR to the folder that holds pluginterfaces/.
find_path(VELVRA_FST_INCLUDE_DIR fst.h PATH_SUFFIXES pluginterfaces/fst REQUIRED
          DOC "Folder holding the FST headers (Debian package fst-dev)")

set(VELVRA_VST2_HEADERS_DIR ${CMAKE_BINARY_DIR}/vst2-headers)
set(velvra_vst2_dir ${VELVRA_VST2_HEADERS_DIR}/pluginterfaces/vst2.x)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELVRA_FST_INCLUDE_DIR}/fst.h)

file(READ ${VELVRA_FST_INCLUDE_DIR}/fst.h velvra_fst)

# Replaces the text that matches a regular expression, and stops when it is not there.
function(velvra_fst_fix what pattern replacement)
    string(REGEX REPLACE "${pattern}" "${replacement}" fixed "${velvra_fst}")
    if(fixed STREQUAL velvra_fst)
        message(FATAL_ERROR "fst.h: ${what} was not found; check the FST version")
    endif()
    set(velvra_fst "${fixed}" PARENT_SCOPE)
endfunction()

# JUCE's hosting code treats the speaker arrangement as holding eight speakers, and with the
# flexible array it writes past the end of the heap block.
velvra_fst_fix("the speaker arrangement's flexible array"
    "t_fstSpeakerProperties speakers\\[\\];" "t_fstSpeakerProperties speakers[8];")
# Hosts' pin properties end in 48 reserved bytes: JUCE writes the short label with its terminating
# zero, 9 bytes, into the 8-byte field.
velvra_fst_fix("the pin properties' short label"
    "(char shortLabel\\[8\\];)" "\\1\n  char future[48];")
# Hosts' time info has the SMPTE offset and frame rate right after the time signature and ends
# with the flags: 88 bytes, where FST's guess puts both fields past the end of a host's struct.
velvra_fst_fix("the time info's fields after the time signature"
    "int FST_UNKNOWN\\(currentBar\\)[^}]*}"
    "int smpteOffset;\n  int smpteFrameRate;\n  int samplesToNextClock;\n  int flags;\n}")
# Hosts' events carry 16 bytes of data after the common header.
velvra_fst_fix("the event's common header"
    "(typedef struct fstEvent_ {\n  FSTEVENT_COMMON;)" "\\1\n  char data[16];")
velvra_fst_fix("the MIDI event's fields"
    "FST_UNKNOWN\\(short\\) noteLength;[^}]*}"
    "int noteLength;\n  int noteOffset;\n  unsigned char midiData[4];\n  char detune;\n  char noteOffVelocity;\n  char reserved1;\n  char reserved2;\n}")
velvra_fst_fix("the SysEx event's size field"
    "t_fstPtrInt dumpBytes;" "t_fstInt32 dumpBytes;")
# The effect's flags are 32 bits wide, and hosts' struct ends in 56 reserved bytes.
velvra_fst_fix("the effect's flags"
    "FST_UNKNOWN\\(t_fstPtrInt\\) flags;" "t_fstInt32 flags;")
velvra_fst_fix("the effect's last field"
    "(AEffectProcessDoubleProc processDoubleReplacing;)" "\\1\n  char future[56];")

# configure_file only rewrites a file whose content changed, so reconfiguring rebuilds nothing.
set(velvra_vst2_stage ${CMAKE_BINARY_DIR}/CMakeFiles/vst2-headers-stage)
file(WRITE ${velvra_vst2_stage}/fst.h "${velvra_fst}")
file(WRITE ${velvra_vst2_stage}/wrapper.h "#pragma once\n#define FST2VST 1\n#include \"fst.h\"\n")
configure_file(${velvra_vst2_stage}/fst.h ${velvra_vst2_dir}/fst.h COPYONLY)
configure_file(${velvra_vst2_stage}/wrapper.h ${velvra_vst2_dir}/aeffect.h COPYONLY)
configure_file(${velvra_vst2_stage}/wrapper.h ${velvra_vst2_dir}/aeffectx.h COPYONLY)

unset(velvra_fst)
unset(velvra_vst2_stage)
unset(velvra_vst2_dir)
