# Helpers shared by every folder's CMakeLists.txt.

# ov_check_includes(): the build step that holds every #include of the layered folders to
# cmake/layers.txt; it reruns whenever a source changes and fails the build with file and line.
# Every library depends on it, so a forbidden include stops the build before anything compiles.
function(ov_check_includes)
    file(GLOB_RECURSE layered_sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/protocol/*.h ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp
        ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/server/*.h
        ${CMAKE_SOURCE_DIR}/server/*.cpp ${CMAKE_SOURCE_DIR}/content/*.h ${CMAKE_SOURCE_DIR}/content/*.cpp
        ${CMAKE_SOURCE_DIR}/art/*.h ${CMAKE_SOURCE_DIR}/art/*.cpp)
    set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DOV_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DOV_STAMP=${stamp}
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
        DEPENDS ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake ${CMAKE_SOURCE_DIR}/cmake/layers.txt
                ${layered_sources}
        COMMENT "Checking includes against cmake/layers.txt"
        VERBATIM)
    add_custom_target(ov_layers ALL DEPENDS ${stamp})
endfunction()

# ov_module(NAME ov_net SOURCES a.cpp DEPS ov_utils PRIVATE_DEPS x): the static library of one
# folder of the application; the include root is the repository ("src/net/NetManager.h").
function(ov_module)
    cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${M_NAME} STATIC ${M_SOURCES})
    target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    add_dependencies(${M_NAME} ov_layers)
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
    add_dependencies(${target} ov_layers)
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
        ENVIRONMENT "OV_PACKAGE_DIR=${OV_PACKAGE_DIR};OV_BUILD_DIR=${CMAKE_BINARY_DIR}")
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
