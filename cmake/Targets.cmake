# The kinds of target in this project. Each takes SOURCES, and USES: the libraries it may call.

function(morwen_configure name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    target_sources(${name} PRIVATE ${arg_SOURCES})
    target_compile_options(${name} PRIVATE ${MORWEN_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/sdk)
    target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# A library that is compiled into the module. It sees src/ and sdk/, and nothing of standin/.
function(morwen_library name)
    add_library(${name} STATIC)
    morwen_configure(${name} ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# Code around the module (tools, test support) that includes by the path from the project's root.
function(morwen_support_library name)
    add_library(${name} STATIC)
    morwen_configure(${name} ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A shared library that stands in for an outside component, and exports what is marked <NAME>_API.
function(morwen_standin name)
    add_library(${name} SHARED)
    morwen_configure(${name} ${ARGN})
    string(TOUPPER ${name} prefix)
    target_compile_definitions(${name} PRIVATE ${prefix}_API=QZ_EXPORT)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# A program around the module: a tool, a benchmark or a test.
function(morwen_program name)
    add_executable(${name})
    morwen_configure(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest program, run by CTest as one test.
function(morwen_test name)
    morwen_program(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE GTest::gmock_main)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
