# Runs TOOL with ARGS (separated by '|') and checks its exit status (EXIT)
# and that its output or error text matches EXPECT.
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE error)
if(NOT status EQUAL EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${error}")
endif()
if(NOT "${output}${error}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "output does not match '${EXPECT}':\n${output}${error}")
endif()
