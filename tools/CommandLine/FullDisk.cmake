# Runs a stand-in maker on a full disk: TOOL with ARGS (separated by '|') in
# a tmpfs of SIZE KiB, mounted in a mount namespace of the run's own so that
# the mount ends with it, whatever happens (as root `unshare -m`, otherwise
# `unshare -rm`, in a user namespace of its own). Checks the exit status
# (EXIT), that the output or error text matches EXPECT, and that the files
# left on the disk are LEFT exactly, "NAME SIZE" each, separated by '|'.
#
# USERFILE names a file made there before the run, holding a line of the
# user's, which must hold that line still afterwards. AGAIN (arguments
# separated by '|') runs the tool once more on the same disk, which must end
# with exit status 0: what the first run left does not stand in its way.
#
# WORKDIR holds the mount point and the run's records, emptied first.

# The checks of a run and the user's line are ExpectRun.cmake's.
include(${CMAKE_CURRENT_LIST_DIR}/../ModelCalibration/ExpectRun.cmake)
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" again "${AGAIN}")
string(REPLACE "|" "\n" expected_left "${LEFT}")
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/disk")

# The script in the namespace: $1 the records' folder, $2 the mount point,
# $3 the size, $4 the user's file, $5 the arguments of the second run, $6
# the user's line, then the tool and its arguments.
set(script [=[
records=$1 disk=$2 size=$3 userfile=$4 again=$5 usersline=$6
shift 6
mount -t tmpfs -o "size=${size}k" tmpfs "$disk" || { echo "no tmpfs of ${size} KiB" >&2; exit 90; }
cd "$disk" || exit 91
if [ -n "$userfile" ]; then printf '%s' "$usersline" > "$userfile"; fi
"$@" > "$records/out.txt" 2> "$records/err.txt"
echo $? > "$records/status.txt"
find . -type f -printf '%P %s\n' | sort > "$records/left.txt"
if [ -n "$userfile" ]; then cat "$userfile" > "$records/userfile.txt"; fi
if [ -n "$again" ]; then
  IFS='|'
  set -- "$1" $again
  "$@" > "$records/again.txt" 2>&1
  echo $? > "$records/again-status.txt"
fi
]=])

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  set(namespace unshare -m)
else()
  set(namespace unshare -rm)
endif()
execute_process(COMMAND ${namespace} sh -c "${script}" sh "${WORKDIR}" "${WORKDIR}/disk" "${SIZE}"
                        "${USERFILE}" "${AGAIN}" "${users_line}" "${TOOL}" ${arguments}
                RESULT_VARIABLE namespace_status ERROR_VARIABLE namespace_error)
if(NOT namespace_status EQUAL 0)
  # Root makes the disk always. An ordinary user needs user namespaces, which
  # some systems refuse: there the case can not be run, and says so.
  if(NOT uid STREQUAL "0" AND NOT EXISTS "${WORKDIR}/status.txt")
    message(STATUS "no full disk for an ordinary user here: ${namespace_error}")
    return()
  endif()
  message(FATAL_ERROR "the full disk could not be made (${namespace}, status ${namespace_status}):\n"
                      "${namespace_error}")
endif()

file(READ "${WORKDIR}/status.txt" status)
file(READ "${WORKDIR}/out.txt" output)
file(READ "${WORKDIR}/err.txt" error)
file(READ "${WORKDIR}/left.txt" left)
string(STRIP "${status}" status)
string(STRIP "${left}" left)
expect_run("${status}" "${output}" "${error}")
if(NOT left STREQUAL expected_left)
  message(FATAL_ERROR "the disk holds\n${left}\ninstead of\n${expected_left}")
endif()
if(USERFILE)
  file(READ "${WORKDIR}/userfile.txt" kept)
  expect_users_line("${kept}")
endif()
if(AGAIN)
  file(READ "${WORKDIR}/again-status.txt" again_status)
  file(READ "${WORKDIR}/again.txt" again_output)
  string(STRIP "${again_status}" again_status)
  if(NOT again_status EQUAL 0)
    message(FATAL_ERROR "the run after it: exit status ${again_status}\n${again_output}")
  endif()
endif()
