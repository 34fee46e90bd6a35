# Fails when a program carries a platform layer of its own: the process must
# use the one that libYenoCommonCLI.so exports, or the program's sleep seam
# and key state would not be the libraries'.
#   cmake -DPROGRAM=<path> -P CheckOnePlatform.cmake
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -C --defined-only ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]* [TtWwDdBb] (YenoPlatform::[^\n]*|Sleep|GetKeyState|CreateFileW)\\(?[^\n]*" copies "${symbols}")
if(copies)
  list(SUBLIST copies 0 5 first)
  string(REPLACE ";" "\n" first "${first}")
  message(FATAL_ERROR "${PROGRAM} defines platform functions itself:\n${first}")
endif()
message(STATUS "${PROGRAM}: no platform layer of its own")
