# Shared build settings and the one place that registers tests.

function(lexiforge_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  if(LEXIFORGE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Sources of one folder, without its qt/ widgets. New files are picked up on the next build.
function(lexiforge_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One static library per layer of the core, so that each layer builds and tests on its own.
function(lexiforge_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  lexiforge_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  lexiforge_warnings(${name})
endfunction()

# A GoogleTest program made of every .cpp in the given test folders.
function(lexiforge_add_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  lexiforge_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} lexiforge_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    LEXIFORGE_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    LEXIFORGE_SHARED_FIXTURES="${CMAKE_SOURCE_DIR}/../shared/fixtures"
    LEXIFORGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  lexiforge_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
