# Project helpers: one library target per package, tests beside the code.

# zelmor_subdirs(): add every direct subdirectory that has a CMakeLists.txt.
function(zelmor_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zelmor_library(NAME SOURCES a.cpp ... DEPS lib ...)
# A static, position-independent library whose public include root is the
# repository root, so headers are included by their path ("pkg/errs/errors.h").
function(zelmor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zelmor_test(NAME SOURCES a_test.cpp ... DEPS lib ... [LABELS l ...] [TSAN])
# A GoogleTest program; its cases are discovered when CTest runs. TSAN marks a
# concurrency test: it also runs in the thread-sanitizer build (label "tsan",
# built by the target "tsan_tests").
if(NOT TARGET tsan_tests)
  add_custom_target(tsan_tests)
endif()
function(zelmor_test name)
  cmake_parse_arguments(ARG "TSAN" "" "SOURCES;DEPS;LABELS" ${ARGN})
  # The thread-sanitizer build keeps the other tests as targets that are
  # neither built by default nor run.
  if(ZELMOR_SANITIZE STREQUAL "thread" AND NOT ARG_TSAN)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    return()
  endif()
  if(ARG_TSAN)
    list(APPEND ARG_LABELS tsan)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_TSAN)
    add_dependencies(tsan_tests ${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS "${ARG_LABELS}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# zelmor_benchmark(NAME SOURCES a_bench.cpp ... DEPS lib ...)
# A Google Benchmark program; benchmarks are programs, never timed tests.
function(zelmor_benchmark name)
  if(NOT ZELMOR_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
endfunction()
