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

# Gives a binary its global operator new and delete. Both sets use the platform's heap, so strings and
# vectors may cross between binaries; `package_allocation` is the set that tests can fail and count, and
# `standin_allocation` the set that is exempt.
function(morwen_allocate_with name operators)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${operators}>)
    if(NOT name STREQUAL "qzzelku")
        target_link_libraries(${name} PUBLIC qzzelku)
    endif()
endfunction()

# Makes a shared library use its own definitions whatever else is in the process, as a DLL does.
function(morwen_bind_locally name version_script)
    if(NOT WIN32)
        target_link_options(${name} PRIVATE LINKER:--version-script=${version_script},-Bsymbolic,-z,defs)
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${version_script})
    endif()
endfunction()

# A shared library that stands in for an outside component, and exports what is marked <NAME>_API.
function(morwen_standin name)
    add_library(${name} SHARED)
    morwen_configure(${name} ${ARGN})
    morwen_allocate_with(${name} standin_allocation)
    morwen_bind_locally(${name} ${PROJECT_SOURCE_DIR}/standin/Exports.map)
    string(TOUPPER ${name} prefix)
    target_compile_definitions(${name} PRIVATE ${prefix}_API=QZ_EXPORT)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# A loadable module, with the entry point, exports and allocation operators of src/package.
function(morwen_module name)
    set(package ${PROJECT_SOURCE_DIR}/src/package)
    add_library(${name} SHARED ${package}/Entry${CMAKE_SYSTEM_NAME}.cpp)
    morwen_configure(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE package)
    morwen_allocate_with(${name} package_allocation)
    morwen_bind_locally(${name} ${package}/Exports.map)
    if(NOT WIN32)
        target_link_options(${name} PRIVATE LINKER:-T,${package}/EntryLinux.ld)
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${package}/EntryLinux.ld)
    endif()
endfunction()

# A program around the module: a tool, a benchmark or a test. Its own allocations are never failed or
# counted, unless it is given `ALLOCATION package_allocation`.
function(morwen_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ALLOCATION" "SOURCES;USES")
    if(NOT arg_ALLOCATION)
        set(arg_ALLOCATION standin_allocation)
    endif()
    add_executable(${name})
    morwen_configure(${name} SOURCES ${arg_SOURCES} USES ${arg_USES})
    morwen_allocate_with(${name} ${arg_ALLOCATION})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

function(morwen_test_program name)
    morwen_program(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE GTest::gmock_main)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest program, run by CTest as one test. The code under test is linked into it, so it allocates as
# the module does.
function(morwen_test name)
    morwen_test_program(${name} ALLOCATION package_allocation ${ARGN})
endfunction()

# A GoogleTest program that loads the built module, whose allocations are then the only ones that count.
function(morwen_system_test name)
    morwen_test_program(${name} ${ARGN})
    add_dependencies(${name} talmoc)
endfunction()
