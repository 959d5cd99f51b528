# Build helpers shared by every subsystem.
#
# corvane_library(NAME [DIR dir] [DEPS engine-libs...] [LIBS third-party...])
#   A static library corvane_NAME from every .cpp/.c below DIR (default: the
#   calling folder), leaving out subfolders that have a CMakeLists.txt of their
#   own. Engine dependencies are linked whole-archive, so classes that register
#   themselves during static initialisation are never dropped by the linker.
#
# corvane_link(TARGET engine-libs...)
#   Links engine libraries into an executable, whole-archive.
#
# corvane_speed_up(TARGET [TEST])
#   Unity build and precompiled standard headers (and GoogleTest for tests):
#   a sanitized build of the whole tree must stay short on two cores. The
#   headers are compiled once for all libraries and tools and once for all
#   tests (the targets share their compile options), not once a target.

option(CORVANE_UNITY "Compile sources in batches (unity build)" ON)
set(CORVANE_PCH_HEADERS <algorithm> <atomic> <cstdint> <cstdio> <cstdlib> <cstring>
    <functional> <map> <memory> <mutex> <string> <string_view> <unordered_map>
    <utility> <vector>)
# The target that compiles the shared headers: corvane_pch, or corvane_test_pch
# with GoogleTest.
function(corvane_pch_target out test)
    set(pch corvane_pch)
    set(headers ${CORVANE_PCH_HEADERS})
    if(test)
        set(pch corvane_test_pch)
        list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    set(${out} ${pch} PARENT_SCOPE)
    if(TARGET ${pch})
        return()
    endif()
    set(sources ${CMAKE_BINARY_DIR}/${pch}.cpp)
    if(NOT test)
        # Libraries with C sources (the image codecs) reuse its C header too.
        list(APPEND sources ${CMAKE_BINARY_DIR}/${pch}.c)
        list(APPEND headers C:<stddef.h>)
    endif()
    foreach(source ${sources})
        # Left untouched when it exists: a new time on it would rebuild.
        file(CONFIGURE OUTPUT ${source} CONTENT "")
    endforeach()
    add_library(${pch} OBJECT ${sources})
    if(test)
        target_link_libraries(${pch} PRIVATE GTest::gtest GTest::gmock)
        # As corvane_test compiles the tests.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${pch} PRIVATE -Wno-missing-field-initializers -Wno-subobject-linkage)
        endif()
    endif()
    foreach(header ${headers})
        set(language CXX)
        if(header MATCHES "^C:")
            set(language C)
            string(SUBSTRING "${header}" 2 -1 header)
        endif()
        string(REPLACE ">" "$<ANGLE-R>" header "${header}")
        target_precompile_headers(${pch} PRIVATE "$<$<COMPILE_LANGUAGE:${language}>:${header}>")
    endforeach()
endfunction()
function(corvane_speed_up target)
    if(CORVANE_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
    set(test OFF)
    if("TEST" IN_LIST ARGN)
        set(test ON)
    endif()
    corvane_pch_target(pch ${test})
    target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# Every .cpp/.c below dir (empty: the calling folder), leaving out subfolders
# that have a CMakeLists.txt of their own.
function(corvane_collect_sources out dir)
    if(NOT dir)
        set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    file(GLOB_RECURSE own_lists ${dir}/*/CMakeLists.txt)
    foreach(list ${own_lists})
        get_filename_component(sub ${list} DIRECTORY)
        list(FILTER all EXCLUDE REGEX "^${sub}/")
    endforeach()
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# The game layer's subsystems call one another both ways (script conditions ask
# the managers, the managers hold conditions, the scene's properties call the
# managers and the managers reach the scene), so they are built as one library,
# corvane_managers: a folder of the game layer adds its sources to it, and a
# dependency on any of them is a dependency on that library. Two libraries
# that need each other cannot be linked whole-archive without duplicates.
set(CORVANE_GAME_LAYER managers script w2d gameplay views minigames)

function(corvane_link target)
    set(linked)
    foreach(dep ${ARGN})
        if(dep IN_LIST CORVANE_GAME_LAYER)
            set(dep managers)
        endif()
        if("corvane_${dep}" STREQUAL "${target}" OR dep IN_LIST linked)
            continue()
        endif()
        # The game library gathers the dependencies of several folders.
        get_property(done TARGET ${target} PROPERTY CORVANE_LINKED)
        if(dep IN_LIST done)
            continue()
        endif()
        set_property(TARGET ${target} APPEND PROPERTY CORVANE_LINKED ${dep})
        list(APPEND linked ${dep})
        target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,corvane_${dep}>")
    endforeach()
endfunction()

function(corvane_library name)
    cmake_parse_arguments(A "" "DIR" "DEPS;LIBS" ${ARGN})
    corvane_collect_sources(srcs "${A_DIR}")
    if(NOT srcs)
        # A subsystem whose first sources are still to come.
        set(srcs ${CMAKE_CURRENT_BINARY_DIR}/corvane_${name}_empty.cpp)
        file(WRITE ${srcs} "")
    endif()
    if(name IN_LIST CORVANE_GAME_LAYER AND NOT name STREQUAL "managers")
        target_sources(corvane_managers PRIVATE ${srcs})
        corvane_link(corvane_managers ${A_DEPS})
        if(A_LIBS)
            target_link_libraries(corvane_managers PUBLIC ${A_LIBS})
        endif()
        return()
    endif()
    add_library(corvane_${name} STATIC ${srcs})
    corvane_speed_up(corvane_${name})
    target_include_directories(corvane_${name} PUBLIC ${CORVANE_SRC})
    corvane_link(corvane_${name} ${A_DEPS})
    if(A_LIBS)
        target_link_libraries(corvane_${name} PUBLIC ${A_LIBS})
    endif()
endfunction()

# corvane_test(NAME [DIR dir] DEPS engine-libs... [LIBS ...] [TIMED tests...])
#   One GoogleTest binary test_NAME from every .cpp below DIR; its tests are
#   listed to CTest one by one. The TIMED tests (GoogleTest names, wildcards
#   allowed) bound how long something takes on a loaded machine: they hold the
#   lock busy_cores, which the tests that keep the cores busy on purpose hold
#   too, so that the two never run side by side.
function(corvane_test name)
    cmake_parse_arguments(A "" "DIR" "DEPS;LIBS;TIMED" ${ARGN})
    corvane_collect_sources(srcs "${A_DIR}")
    if(NOT srcs)
        return()
    endif()
    add_executable(test_${name} ${srcs})
    corvane_speed_up(test_${name} TEST)
    target_include_directories(test_${name} PRIVATE ${CORVANE_SRC} ${CMAKE_SOURCE_DIR}/tests)
    # Case tables leave trailing fields to their defaults, and the unity build
    # puts each test file's anonymous fixtures outside the compiled main file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(test_${name} PRIVATE -Wno-missing-field-initializers -Wno-subobject-linkage)
    endif()
    corvane_link(test_${name} ${A_DEPS})
    target_link_libraries(test_${name} PRIVATE corvane_testmain GTest::gtest GTest::gmock ${A_LIBS})
    target_compile_definitions(test_${name} PRIVATE
        CORVANE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
        CORVANE_DEMO_DATA="${CORVANE_DATA}"
        CORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}")
    if(NOT A_TIMED)
        gtest_discover_tests(test_${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60)
        return()
    endif()
    list(JOIN A_TIMED ":" timed)
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "-${timed}")
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${timed}"
        PROPERTIES RESOURCE_LOCK busy_cores)
endfunction()

# corvane_fuzzer(NAME SOURCE file LIB engine-lib [INCLUDES dirs...] [LIBS ...])
#   With CORVANE_FUZZ (clang only), a libFuzzer harness fuzz_NAME from SOURCE,
#   linked to corvane_LIB, whose own code is then built with the coverage the
#   fuzzer steers by. Without CORVANE_FUZZ it does nothing.
option(CORVANE_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)
function(corvane_fuzzer name)
    cmake_parse_arguments(A "" "SOURCE;LIB" "INCLUDES;LIBS" ${ARGN})
    if(NOT CORVANE_FUZZ)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CORVANE_FUZZ needs clang")
    endif()
    target_compile_options(corvane_${A_LIB} PRIVATE -fsanitize=fuzzer-no-link)
    add_executable(fuzz_${name} ${A_SOURCE})
    target_include_directories(fuzz_${name} PRIVATE ${CORVANE_SRC} ${A_INCLUDES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    corvane_link(fuzz_${name} ${A_LIB})
    if(A_LIBS)
        target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
    endif()
endfunction()

# corvane_test_fixtures(TEST NAME name TOOL tool [ARGS args...] SOURCES files...
#                       DEFINE macro COMMENT text)
#   Fixtures one of our tools makes from text sources into fixtures/NAME of the
#   build tree before test_TEST builds; the test finds that folder through the
#   compile definition DEFINE.
function(corvane_test_fixtures test)
    cmake_parse_arguments(A "" "NAME;TOOL;DEFINE;COMMENT" "ARGS;SOURCES" ${ARGN})
    set(dir ${CMAKE_BINARY_DIR}/fixtures/${A_NAME})
    add_custom_command(
        OUTPUT ${dir}/stamp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${A_TOOL} ${A_ARGS} ${A_SOURCES} ${dir}
        COMMAND ${CMAKE_COMMAND} -E touch ${dir}/stamp
        DEPENDS ${A_TOOL} ${A_SOURCES}
        COMMENT "${A_COMMENT}")
    add_custom_target(corvane_${A_NAME}_fixtures DEPENDS ${dir}/stamp)
    if(TARGET test_${test})
        add_dependencies(test_${test} corvane_${A_NAME}_fixtures)
        target_compile_definitions(test_${test} PRIVATE ${A_DEFINE}="${dir}")
    endif()
endfunction()
