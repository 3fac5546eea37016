# Most translation units parse the same standard and third-party headers; compiled once per
# configuration into a precompiled header that every target reuses, they cost one parse instead
# of one per file. The test programs reuse a second one that adds GoogleTest.
#
# A header listed here must not depend on a macro that only some targets define (GCC then
# refuses the precompiled header, and -Winvalid-pch turns that into an error): that is why the
# spdlog headers, whose linkage macros come with their target, are not in the list, and why
# fmt's linkage macro, FMT_SHARED, is defined for every target when fmt is the shared library
# (every target that links it gets that macro anyway).
# The fuzz configuration turns them off: its toolbox sources take coverage flags of their own.
option(ORBVALE_PRECOMPILED_HEADERS "Reuse precompiled standard and third-party headers" ON)

set(ORBVALE_COMMON_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <span> <sstream> <stdexcept> <string> <string_view> <unordered_map> <utility>
  <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

get_target_property(ORBVALE_FMT_TYPE fmt::fmt TYPE)
if(ORBVALE_PRECOMPILED_HEADERS AND ORBVALE_FMT_TYPE STREQUAL "SHARED_LIBRARY")
  add_compile_definitions(FMT_SHARED)
  list(APPEND ORBVALE_COMMON_HEADERS ${CMAKE_CURRENT_LIST_DIR}/FmtCharFormatting.h)
endif()

if(ORBVALE_PRECOMPILED_HEADERS)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp CONTENT "")

  add_library(orbvale_precompiled_headers OBJECT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp)
  target_link_libraries(orbvale_precompiled_headers
    PRIVATE glm::glm nlohmann_json::nlohmann_json fmt::fmt)
  target_precompile_headers(orbvale_precompiled_headers PRIVATE ${ORBVALE_COMMON_HEADERS})

  add_library(orbvale_test_precompiled_headers OBJECT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp)
  target_link_libraries(orbvale_test_precompiled_headers
    PRIVATE glm::glm nlohmann_json::nlohmann_json fmt::fmt GTest::gtest GTest::gmock)
  target_precompile_headers(orbvale_test_precompiled_headers
    PRIVATE ${ORBVALE_COMMON_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_options(orbvale_test_precompiled_headers PRIVATE ${ORBVALE_TEST_COMPILE_OPTIONS})
endif()

# Test programs take the GoogleTest header set; orbvale_add_test calls this.
function(orbvale_precompile_test_headers target)
  if(ORBVALE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM orbvale_test_precompiled_headers)
  endif()
endfunction()

# Every other C++ target below the top folder takes the common set, unless it opts out with
# DISABLE_PRECOMPILE_HEADERS. Called once, after every folder has been added.
function(orbvale_precompile_common_headers)
  if(NOT ORBVALE_PRECOMPILED_HEADERS)
    return()
  endif()
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
         AND NOT disabled AND NOT reused
         AND NOT target MATCHES "^orbvale(_test)?_precompiled_headers$")
        target_precompile_headers(${target} REUSE_FROM orbvale_precompiled_headers)
      endif()
    endforeach()
  endwhile()
endfunction()
