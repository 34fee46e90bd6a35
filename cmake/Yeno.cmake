# One static library per component folder: include/, src/, tests/ and, where
# present, fuzz/ (libFuzzer targets with a seed corpus in fuzz/corpus/<name>/)
# and bench/ (Google Benchmark targets, built but not run by CTest).

set(YENO_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# Source paths in exception texts are relative to the repository.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")

function(yeno_component name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${YENO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})

  if(YENO_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_compile_options(${name}_tests PRIVATE ${YENO_WARNINGS})
      target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                       ${CMAKE_CURRENT_SOURCE_DIR}/src)
      target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPENDS}
                                                  GTest::gmock GTest::gtest_main)
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                           PROPERTIES LABELS ${name})
    endif()
  endif()

  if(YENO_BUILD_FUZZERS)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
    foreach(fuzzer ${fuzzers})
      get_filename_component(fuzz_name ${fuzzer} NAME_WE)
      add_executable(${fuzz_name} ${fuzzer})
      target_link_libraries(${fuzz_name} PRIVATE ${name} ${ARG_TEST_DEPENDS})
      target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
      set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${fuzz_name})
      # Replaying the committed corpus once is the CI check; real fuzzing
      # is run by hand with a time limit.
      add_test(NAME ${fuzz_name}_replay
               COMMAND ${fuzz_name} -runs=0 ${corpus})
    endforeach()
  endif()

  if(TARGET benchmark::benchmark)
    file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
    foreach(bench ${benches})
      get_filename_component(bench_name ${bench} NAME_WE)
      add_executable(${bench_name} ${bench})
      target_link_libraries(${bench_name} PRIVATE ${name} ${ARG_TEST_DEPENDS}
                                                  benchmark::benchmark_main)
    endforeach()
  endif()
endfunction()
