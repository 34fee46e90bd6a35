# What `cmake --install` puts in place: the two deliverables, the headers a
# host compiles against, the CMake package YenoCalibration with the
# imported targets YenoCalibration::YenoCommonCLI and
# YenoCalibration::Tarvo7DRIMCLI, and the programs.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# The headers that `seeds` include, transitively, found under `roots`; the
# result holds "root|relative path" pairs. Only quoted includes are followed:
# the standard library's come with the compiler.
function(yeno_header_closure out)
  cmake_parse_arguments(ARG "" "" "ROOTS;SEEDS" ${ARGN})
  set(found)
  set(queue ${ARG_SEEDS})
  while(queue)
    list(POP_FRONT queue relative)
    set(located)
    foreach(root ${ARG_ROOTS})
      if(EXISTS ${root}/${relative})
        set(located ${root})
        break()
      endif()
    endforeach()
    if(NOT located)
      message(FATAL_ERROR "public header ${relative} is in none of the include folders")
    endif()
    if("${located}|${relative}" IN_LIST found)
      continue()
    endif()
    list(APPEND found "${located}|${relative}")
    file(STRINGS ${located}/${relative} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND queue ${included})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(yeno_install_deliverables)
  set(roots)
  foreach(folder platform host managed-common managed-calibration submodule/YenoCommonNative
                 submodule/YenoCalibration submodule/YenoCommunication CalibrationNativeLib
                 Tarvo7CalibrationNativeLib Tarvo7DRIMNative)
    list(APPEND roots ${PROJECT_SOURCE_DIR}/${folder}/include)
  endforeach()
  # Every host-facing header, and the platform calls a host makes itself:
  # pressing the simulated instrument's button, the sleep and clock seams.
  set(seeds YenoPlatform/KeyState.h YenoPlatform/PlatformControl.h win32/Input.h)
  foreach(folder host managed-common managed-calibration)
    file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR}/${folder}/include
         ${PROJECT_SOURCE_DIR}/${folder}/include/*.h)
    list(APPEND seeds ${headers})
  endforeach()
  yeno_header_closure(headers ROOTS ${roots} SEEDS ${seeds})
  foreach(entry ${headers})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 root)
    list(GET parts 1 relative)
    get_filename_component(subfolder ${relative} DIRECTORY)
    install(FILES ${root}/${relative} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/YenoCalibration/${subfolder})
  endforeach()

  foreach(library YenoCommonCLI Tarvo7DRIMCLI)
    target_include_directories(${library} INTERFACE
                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/YenoCalibration>)
    # The headers are C++20 (defaulted comparisons, string views, deduced
    # lock types): a host that sets no language level, or an older one, is
    # raised to it.
    target_compile_features(${library} INTERFACE cxx_std_20)
    target_link_libraries(${library} INTERFACE $<INSTALL_INTERFACE:Threads::Threads>)
    # The calibration library finds the common one beside it.
    set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endforeach()
  # A host of the calibration library uses the common one's classes too.
  target_link_libraries(Tarvo7DRIMCLI INTERFACE $<INSTALL_INTERFACE:YenoCalibration::YenoCommonCLI>)
  install(TARGETS YenoCommonCLI Tarvo7DRIMCLI EXPORT YenoCalibrationTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/YenoCalibration)
  install(EXPORT YenoCalibrationTargets NAMESPACE YenoCalibration:: DESTINATION ${package_dir})
  file(WRITE ${PROJECT_BINARY_DIR}/YenoCalibrationConfig.cmake
       "# The colour calibration libraries for a host program.\n"
       "include(CMakeFindDependencyMacro)\n"
       "find_dependency(Threads)\n"
       "include(\${CMAKE_CURRENT_LIST_DIR}/YenoCalibrationTargets.cmake)\n")
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/YenoCalibrationConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/YenoCalibrationConfig.cmake
                ${PROJECT_BINARY_DIR}/YenoCalibrationConfigVersion.cmake
          DESTINATION ${package_dir})
endfunction()

# The programs that a user calls by name, into bin/. yeno-calibrate, the one
# that links the two libraries, finds them in the prefix's library folder.
function(yeno_install_programs)
  file(RELATIVE_PATH to_libraries ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
       ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(yeno-calibrate PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")
  install(TARGETS yeno-calibrate yeno-model-calibration yeno-print-files yeno-regulation-resource
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The fuzz configuration builds no deliverable.
if(TARGET YenoCommonCLI AND TARGET Tarvo7DRIMCLI)
  yeno_install_deliverables()
  yeno_install_programs()
endif()
