# Runs TOOL with ARGS (separated by '|') and checks its exit status (EXIT)
# and that its output or error text matches EXPECT.
#
# With WORKDIR the tool runs in that folder, emptied first. USERFILE names a
# file made there before the run, holding a line of the user's; with KEEPS
# it must hold that line still afterwards, and ABSENT names a file that the
# run must not have made.
#
# Included (as FullDisk.cmake does), it gives its checks and runs nothing.
set(users_line "a line of the user's\n")

# The run ended with exit status EXIT, and its output or error text matches
# EXPECT.
function(expect_run status output error)
  if(NOT status EQUAL EXIT)
    message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${output}${error}")
  endif()
  if(NOT "${output}${error}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "output does not match '${EXPECT}':\n${output}${error}")
  endif()
endfunction()

# `kept`, what USERFILE holds after the run, is the user's line still.
function(expect_users_line kept)
  if(NOT kept STREQUAL users_line)
    message(FATAL_ERROR "${USERFILE} was changed: '${kept}'")
  endif()
endfunction()

if(NOT CMAKE_CURRENT_LIST_FILE STREQUAL CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

string(REPLACE "|" ";" arguments "${ARGS}")
if(WORKDIR)
  file(REMOVE_RECURSE "${WORKDIR}")
  file(MAKE_DIRECTORY "${WORKDIR}")
  if(USERFILE)
    file(WRITE "${WORKDIR}/${USERFILE}" "${users_line}")
  endif()
else()
  set(WORKDIR ".")
endif()
execute_process(COMMAND ${TOOL} ${arguments} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE error)
expect_run("${status}" "${output}" "${error}")
if(KEEPS)
  file(READ "${WORKDIR}/${USERFILE}" kept)
  expect_users_line("${kept}")
endif()
if(ABSENT AND EXISTS "${WORKDIR}/${ABSENT}")
  message(FATAL_ERROR "${ABSENT} was made")
endif()
