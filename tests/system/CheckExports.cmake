# Fails unless the library MODULE exports exactly these names.
set(expected
    createMorwenExpert
    _ZN12nQZMorwen10014compareVersionERK10tSSVersionS2_RiPKc
    _ZN12nQZMorwen10017getCurrentVersionERi
    _ZN12nQZMorwen10026getOldestCompatibleVersionERi)

if(MODULE MATCHES "\\.dll$")
    execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table(\n\t[^\n]+)*" listing "${listing}")
    string(REGEX REPLACE "[^\n]*Table\n|\t[^\n]* " "" listing "${listing}")
else()
    execute_process(COMMAND ${NM} --dynamic --defined-only --format=just-symbols ${MODULE}
        OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
endif()

string(REGEX MATCHALL "[^\n]+" exported "${listing}")
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "${MODULE} exports\n  ${exported}\nand should export\n  ${expected}")
endif()
