# What `cmake --install` puts in place: the two deliverables, the headers a
# host compiles against, the CMake package YenoCalibration with the
# imported targets YenoCalibration::YenoCommonCLI and
# YenoCalibration::Tarvo7DRIMCLI, and the programs.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# A deliverable's file set HEADERS holds what a host compiles against; it is
# installed under include/YenoCalibration/. A component named alone gives
# all its headers; otherwise the headers named, relative to its include/.
#   yeno_public_headers(<library> <component> [<header>...])
function(yeno_public_headers library component)
  get_target_property(base ${component} HEADER_DIRS)
  if(ARGN)
    set(files)
    foreach(header ${ARGN})
      if(NOT EXISTS ${base}/${header})
        message(FATAL_ERROR "public header ${header} is not in ${base}")
      endif()
      list(APPEND files ${base}/${header})
    endforeach()
  else()
    get_target_property(files ${component} HEADER_SET)
  endif()
  target_sources(${library} PUBLIC FILE_SET HEADERS BASE_DIRS ${base} FILES ${files})
endfunction()

function(yeno_install_deliverables)
  # Every host-facing header and the host types, the headers of the layers
  # below that they include, and the platform calls a host makes itself:
  # pressing the simulated instrument's button, the sleep and clock seams.
  # A header missing here fails the installed package's check, which
  # compiles every installed header on its own (tools/consumer).
  yeno_public_headers(YenoCommonCLI host)
  yeno_public_headers(YenoCommonCLI managed-common)
  yeno_public_headers(YenoCommonCLI YenoCalibrationInstrument YenoCalibration/IEyeOneProSDK.h)
  yeno_public_headers(YenoCommonCLI YenoCommonNative YenoCommonNative/Delegate.h)
  yeno_public_headers(YenoCommonCLI platform win32/Types.h win32/Input.h YenoPlatform/KeyState.h
                      YenoPlatform/PlatformControl.h)
  yeno_public_headers(Tarvo7DRIMCLI managed-calibration)

  foreach(library YenoCommonCLI Tarvo7DRIMCLI)
    # The file set gives the headers' folder to a host with CMake 3.23 or
    # later; this gives it to one with an older CMake.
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
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/YenoCalibration)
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
