# Fails when a shared library exports a symbol of the system's internal
# namespaces: only the host-facing classes, the host types and the platform
# layer may be seen from outside.
#   cmake -DLIBRARY=<path> -DALLOWED=<regex> -P CheckExports.cmake
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
# A symbol is internal when its own name (not a template argument of a
# standard class) lies in one of the system's native namespaces.
set(internal "^[0-9a-f]+ [A-Za-z] (typeinfo for |typeinfo name for |vtable for |VTT for |guard variable for |non-virtual thunk to |virtual thunk to )?(YenoCommonNative|YenoCommunication|YenoCalibration|CalibrationNativeLib|Tarvo7CalibrationNativeLib|Tarvo7DRIMNative)::")
set(leaked)
set(exported 0)
foreach(line ${lines})
  if(line MATCHES "${internal}")
    list(APPEND leaked "${line}")
  endif()
  if(line MATCHES "${ALLOWED}")
    math(EXPR exported "${exported} + 1")
  endif()
endforeach()
if(leaked)
  list(LENGTH leaked count)
  list(SUBLIST leaked 0 10 first)
  string(REPLACE ";" "\n" first "${first}")
  message(FATAL_ERROR "${LIBRARY} exports ${count} internal symbols, for example:\n${first}")
endif()
if(exported EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} exports none of its host-facing classes")
endif()
message(STATUS "${LIBRARY}: no internal symbol exported")
