# One static library per component folder (two where the deliverables take
# different parts of it): include/, src/, tests/ and, where present, fuzz/
# (libFuzzer targets with a seed corpus in fuzz/corpus/<name>/) and bench/
# (Google Benchmark targets, built but not run by CTest).

# Warnings only: the presets that CI and developers use make them errors
# (CMAKE_COMPILE_WARNING_AS_ERROR), a build that a user or packager
# configures with another compiler or optimisation level does not fail on a
# warning that compiler adds.
set(YENO_WARNINGS -Wall -Wextra -Wpedantic)

# Source paths in exception texts are relative to the repository.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")

# The suites whose code starts threads of its own carry the CTest label
# `threads`; the whole-program runs among them carry `yeno-calibrate` as well.
# The ThreadSanitizer preset builds the target `thread_tests` and runs the
# tests of that label, and CI runs them for several rounds: a suite that
# starts threads says so where it is declared, and nowhere else.
if(YENO_BUILD_TESTS)
  add_custom_target(thread_tests)
endif()
# The fuzz configuration builds the target `fuzzers`: every fuzz target, and
# only what they link.
if(YENO_BUILD_FUZZERS)
  add_custom_target(fuzzers)
endif()

#   yeno_discover_tests(<executable> <label> [THREADS] [PROPERTIES <name value>...])
function(yeno_discover_tests executable label)
  cmake_parse_arguments(ARG "THREADS" "" "PROPERTIES" ${ARGN})
  gtest_discover_tests(${executable} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS ${label} ${ARG_PROPERTIES})
  if(ARG_THREADS)
    add_dependencies(thread_tests ${executable})
    # gtest_discover_tests passes no list-valued property: the second label
    # is given by a file that CTest reads after the one that adds the tests.
    set(labels ${CMAKE_CURRENT_BINARY_DIR}/${executable}_labels.cmake)
    file(WRITE ${labels} "if(${executable}_TESTS)\n"
                         "  set_tests_properties(\${${executable}_TESTS} PROPERTIES LABELS \"${label};threads\")\n"
                         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
  endif()
endfunction()

# A component's static library from the given sources, with the headers
# under its include/ as its file set HEADERS. Its code is built as the
# deliverables take it, whose objects they are: symbols hidden, inline
# functions too, unless a class or function is marked YENO_API. VISIBLE
# keeps every symbol visible, for a component that a deliverable exports
# whole (PUBLIC).
#   yeno_library(<name> SOURCES <files...> HEADERS <files...> [DEPENDS <targets...>] [VISIBLE])
function(yeno_library name)
  cmake_parse_arguments(ARG "VISIBLE" "" "SOURCES;HEADERS;DEPENDS" ${ARGN})
  # Full paths: the installation takes these lists from other folders.
  foreach(list SOURCES HEADERS)
    set(full)
    foreach(file ${ARG_${list}})
      get_filename_component(file ${file} ABSOLUTE)
      list(APPEND full ${file})
    endforeach()
    set(ARG_${list} ${full})
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_property(TARGET ${name} PROPERTY YENO_COMPONENT TRUE)
  if(NOT ARG_VISIBLE)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/include
                                FILES ${ARG_HEADERS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${YENO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# The tests, fuzz targets and benchmarks of the component folder that is
# being read: tests/*.cpp as one executable <name>_tests, fuzz/*.cpp and
# bench/*.cpp one executable each, all linking the folder's libraries.
#   yeno_component_checks(<name> LIBRARIES <targets...> [TEST_DEPENDS <targets...>] [THREADS])
function(yeno_component_checks name)
  cmake_parse_arguments(ARG "THREADS" "" "LIBRARIES;TEST_DEPENDS" ${ARGN})
  if(ARG_THREADS)
    set(threads THREADS)
  else()
    set(threads)
  endif()

  if(YENO_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_compile_options(${name}_tests PRIVATE ${YENO_WARNINGS})
      target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                       ${CMAKE_CURRENT_SOURCE_DIR}/src)
      target_link_libraries(${name}_tests PRIVATE ${ARG_LIBRARIES} ${ARG_TEST_DEPENDS}
                                                  GTest::gmock GTest::gtest_main)
      yeno_discover_tests(${name}_tests ${name} ${threads})
    endif()
  endif()

  if(YENO_BUILD_FUZZERS)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
    foreach(fuzzer ${fuzzers})
      get_filename_component(fuzz_name ${fuzzer} NAME_WE)
      add_executable(${fuzz_name} ${fuzzer})
      target_link_libraries(${fuzz_name} PRIVATE ${ARG_LIBRARIES} ${ARG_TEST_DEPENDS})
      target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
      add_dependencies(fuzzers ${fuzz_name})
      set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${fuzz_name})
      # Replaying the committed corpus once is the CI check; real fuzzing
      # is run by hand with a time limit. The replay starts in a folder of
      # its own with a relative corpus path, as a user starts libFuzzer.
      add_test(NAME ${fuzz_name}_replay
               COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${fuzz_name}> -DCORPUS=${corpus}
                       -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/${fuzz_name}.replay
                       -P ${PROJECT_SOURCE_DIR}/cmake/FuzzReplay.cmake)
    endforeach()
  endif()

  if(TARGET benchmark::benchmark)
    file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
    foreach(bench ${benches})
      get_filename_component(bench_name ${bench} NAME_WE)
      add_executable(${bench_name} ${bench})
      target_link_libraries(${bench_name} PRIVATE ${ARG_LIBRARIES} ${ARG_TEST_DEPENDS}
                                                  benchmark::benchmark_main)
    endforeach()
  endif()
endfunction()

# A component folder that is one library: all of src/*.cpp, with the headers
# of include/, and its checks. VISIBLE as for yeno_library.
#   yeno_component(<name> [DEPENDS <targets...>] [TEST_DEPENDS <targets...>] [THREADS] [VISIBLE])
function(yeno_component name)
  cmake_parse_arguments(ARG "THREADS;VISIBLE" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
  if(ARG_VISIBLE)
    set(visible VISIBLE)
  else()
    set(visible)
  endif()
  yeno_library(${name} SOURCES ${sources} HEADERS ${headers} DEPENDS ${ARG_DEPENDS} ${visible})
  if(ARG_THREADS)
    set(threads THREADS)
  else()
    set(threads)
  endif()
  yeno_component_checks(${name} LIBRARIES ${name} TEST_DEPENDS ${ARG_TEST_DEPENDS} ${threads})
endfunction()

# A deliverable: one shared library linked from the objects of the given
# components, so each deliverable carries its own copy of what it needs, with
# the same layouts, and no source is compiled twice. Their symbols are
# hidden (the components are built so); only classes marked YENO_API (the
# host-facing classes and the host types) are exported. PUBLIC components
# are exported whole: the platform layer stands for the operating system, of
# which a process has one copy for every library; they are built VISIBLE.
# EXCLUDE names source files whose objects the deliverable leaves out.
#   yeno_deliverable(<name> COMPONENTS <targets...> [PUBLIC <targets...>]
#                    [EXCLUDE <file names...>] [LINK <libraries...>])
function(yeno_deliverable name)
  cmake_parse_arguments(ARG "" "" "COMPONENTS;PUBLIC;EXCLUDE;LINK" ${ARGN})
  add_library(${name} SHARED)
  # The objects are C++; the library compiles nothing of its own.
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  # An object is <source file name>.<extension> in the component's object folder.
  set(excluded)
  foreach(source_name ${ARG_EXCLUDE})
    string(REPLACE "." "\\." source_name ${source_name})
    list(APPEND excluded ${source_name})
  endforeach()
  list(JOIN excluded "|" excluded)
  set(excluded_found)
  set(links)
  foreach(component ${ARG_PUBLIC} ${ARG_COMPONENTS})
    get_target_property(visibility ${component} CXX_VISIBILITY_PRESET)
    if(component IN_LIST ARG_PUBLIC AND visibility STREQUAL "hidden")
      message(FATAL_ERROR "${name} exports ${component} whole: declare it VISIBLE")
    elseif(NOT component IN_LIST ARG_PUBLIC AND NOT visibility STREQUAL "hidden")
      message(FATAL_ERROR "${name} would export all of ${component}: build it with hidden symbols")
    endif()
    get_target_property(component_sources ${component} SOURCES)
    foreach(source ${component_sources})
      get_filename_component(source_name ${source} NAME)
      if(source_name IN_LIST ARG_EXCLUDE)
        list(APPEND excluded_found ${source_name})
      endif()
    endforeach()
    if(excluded)
      target_sources(${name} PRIVATE
                     "$<FILTER:$<TARGET_OBJECTS:${component}>,EXCLUDE,/(${excluded})\\.[^/]+$>")
    else()
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:${component}>)
    endif()
    get_target_property(component_links ${component} LINK_LIBRARIES)
    foreach(link ${component_links})
      # Other components come in as objects or through the libraries in LINK.
      set(is_component FALSE)
      if(TARGET ${link})
        get_target_property(is_component ${link} YENO_COMPONENT)
      endif()
      if(NOT is_component)
        list(APPEND links ${link})
      endif()
    endforeach()
  endforeach()
  foreach(source_name ${ARG_EXCLUDE})
    if(NOT source_name IN_LIST excluded_found)
      message(FATAL_ERROR "${name} leaves out ${source_name}, which none of its components builds")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  # Packaged as lib<name>.so.<version> with the soname lib<name>.so.<major>:
  # a host links against the major version it was built with.
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
                                           SOVERSION ${PROJECT_VERSION_MAJOR})
  target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  target_link_libraries(${name} PRIVATE ${ARG_LINK} ${links})
endfunction()
