# Helpers shared by every subsystem's CMakeLists.txt.

function(ov_add_subdirectory_if_present dir)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
endfunction()

# ov_engine_module(NAME core SOURCES a.cpp b.cpp DEPS engine_x SDL2::SDL2)
# Creates the static library engine_<NAME>; the include root is the repository, so code
# includes "engine/core/Clock.h".
function(ov_engine_module)
    cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    set(target engine_${M_NAME})
    add_library(${target} STATIC ${M_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# ov_add_test(NAME DisplayTest SOURCES a.cpp LIBS engine_display LABELS unit)
# One GoogleTest executable, registered with ctest as one test. Tests run with the
# repository as working directory, so fixtures are found at tests/...
function(ov_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "OV_PACKAGE_DIR=${OV_PACKAGE_DIR};OV_BUILD_DIR=${CMAKE_BINARY_DIR};ASAN_OPTIONS=detect_leaks=0")
endfunction()

# ov_add_bench(NAME display SOURCES a.cpp LIBS engine_display): builds <NAME>_bench into
# build-release/bench/. A benchmark prints one line per figure: "name: value unit".
function(ov_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME}_bench ${B_SOURCES})
    target_link_libraries(${B_NAME}_bench PRIVATE ${B_LIBS})
    target_include_directories(${B_NAME}_bench PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${B_NAME}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OV_BENCH_OUTPUT_DIR})
endfunction()
