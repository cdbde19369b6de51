# Fails when a plug-in binary exports a symbol of a library linked into it statically: a host
# that loads its own copy of that library would otherwise bind to ours, or ours to its.
execute_process(COMMAND nm -D --defined-only ${BINARY} OUTPUT_VARIABLE exported RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "nm could not read ${BINARY}")
endif()
string(REGEX MATCHALL "[^\n]* XML_[^\n]*" expat_symbols "${exported}")
if(expat_symbols)
    message(FATAL_ERROR "${BINARY} exports expat's symbols:\n${expat_symbols}")
endif()
