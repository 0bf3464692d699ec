# Usage: cmake -D HOST=<command> -D EXIT=<code> [-D SAME_AS=<file> | -D PATTERN=<regex>] -P RunHost.cmake
# Runs the host and checks what it says: on standard output when it succeeds, and otherwise in a single line
# on standard error. The other stream has to stay empty.

execute_process(COMMAND ${HOST} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(EXIT EQUAL 0)
    set(said "${output}")
    set(stray "${errors}")
else()
    set(said "${errors}")
    string(REGEX MATCH "\n.+" stray "${errors}")
    string(APPEND stray "${output}")
endif()

if(SAME_AS)
    file(READ ${SAME_AS} expected)
endif()
if(NOT code STREQUAL EXIT OR NOT stray STREQUAL ""
   OR (SAME_AS AND NOT said STREQUAL expected) OR (PATTERN AND NOT said MATCHES "${PATTERN}"))
    message("${output}${errors}")
    message(FATAL_ERROR "Exit code ${code}; expected ${EXIT} and ${SAME_AS}${PATTERN}")
endif()
