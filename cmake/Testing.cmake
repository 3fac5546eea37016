include(GoogleTest)

# Test code is built for a quick build rather than for speed: the tests spend their time in the
# code they exercise, which keeps the configuration's optimisation, and benchmarks keep it too.
# Release test code keeps -O1, so that the warnings that need the optimiser still see it once; the
# sanitizers check it as well unoptimised. The fuzzers keep their configuration's optimisation:
# their executions a second are their reach. tests/ takes these options for every target below
# it, and its precompiled header with them.
if(ORBVALE_SANITIZE AND NOT ORBVALE_FUZZ)
  set(ORBVALE_TEST_COMPILE_OPTIONS -O0)
else()
  set(ORBVALE_TEST_COMPILE_OPTIONS $<$<CONFIG:Release>:-O1>)
endif()

# Every test program and what it runs, and nothing else: the sanitizer build makes only this.
add_custom_target(test_programs)

# orbvale_add_test(<target> SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest executable per source folder; every TEST becomes its own CTest entry.
function(orbvale_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orbvale_precompile_test_headers(${target})
  add_dependencies(test_programs ${target})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "ORBVALE_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()

# orbvale_add_benchmark(<target> SOURCES <files...> LIBRARIES <targets...>)
function(orbvale_add_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
