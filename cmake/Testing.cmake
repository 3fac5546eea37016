include(GoogleTest)

# Test programs are built for a quick build rather than for speed: they spend their time in the
# code they exercise, which keeps the configuration's optimisation (as do benchmarks, fuzzers and
# the test helpers, whose precompiled header is the common one). In release they keep -O1, so
# that the warnings that need the optimiser still see them; the sanitizers check them
# unoptimised. The test programs' precompiled header is compiled with the same options.
if(ORBVALE_SANITIZE)
  set(ORBVALE_TEST_COMPILE_OPTIONS -O0)
else()
  set(ORBVALE_TEST_COMPILE_OPTIONS $<$<CONFIG:Release>:-O1>)
endif()

# Every test program and what it runs, and nothing else: the sanitizer build makes only this.
add_custom_target(test_programs)

# orbvale_add_test(<target> SOURCES <files...> LIBRARIES <targets...> [TOGETHER <filter>])
# One GoogleTest executable per source folder; every TEST becomes its own CTest entry, except
# those the GoogleTest filter TOGETHER matches: they run as one entry, <target>.together, in one
# process, so that what they share (a database server the program starts) is set up once.
function(orbvale_add_test target)
  cmake_parse_arguments(ARG "" "TOGETHER" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main GTest::gmock)
  target_compile_options(${target} PRIVATE ${ORBVALE_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orbvale_precompile_test_headers(${target})
  add_dependencies(test_programs ${target})
  set(environment "ORBVALE_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
  if(ARG_TOGETHER)
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      DISCOVERY_TIMEOUT 120
      TEST_FILTER "-${ARG_TOGETHER}"
      PROPERTIES ENVIRONMENT "${environment}")
    add_test(NAME ${target}.together COMMAND ${target} --gtest_filter=${ARG_TOGETHER}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${target}.together PROPERTIES ENVIRONMENT "${environment}")
  else()
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()

# orbvale_add_benchmark(<target> SOURCES <files...> LIBRARIES <targets...>)
function(orbvale_add_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
