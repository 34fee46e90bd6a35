# Replays a fuzz target's committed corpus as a user runs libFuzzer: from a
# folder of its own, with the corpus named by a path relative to it. Fails
# when the target does not get through every input, and when it leaves a
# file in that folder: a target must neither depend on where it is started
# nor write into the user's folder.
#   cmake -DFUZZER=<path> -DCORPUS=<folder> -DFOLDER=<new folder> -P FuzzReplay.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(RELATIVE_PATH corpus ${FOLDER} ${CORPUS})
execute_process(COMMAND ${FUZZER} -runs=0 ${corpus} WORKING_DIRECTORY ${FOLDER}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB left RELATIVE ${FOLDER} ${FOLDER}/*)
file(REMOVE_RECURSE ${FOLDER})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} -runs=0 ${corpus} in ${FOLDER} exited with ${result}:\n${output}")
endif()
# libFuzzer tells how many seeds it found (it passes over empty files, and
# runs the empty input in any case) and how many of them it kept after
# running them. None kept means the seeds could not be read by the time they
# ran; a longer run would stop with "no interesting inputs were found".
file(GLOB seeds ${CORPUS}/*)
set(count 0)
foreach(seed ${seeds})
  file(SIZE ${seed} size)
  if(size GREATER 0)
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(NOT output MATCHES "INFO: seed corpus: files: ${count} ")
  message(FATAL_ERROR "${FUZZER} did not find the ${count} seeds of ${corpus}:\n${output}")
endif()
if(count GREATER 0 AND NOT output MATCHES "INITED cov: [0-9]+ ft: [0-9]+ corp: [1-9]")
  message(FATAL_ERROR "${FUZZER} ran none of the seeds of ${corpus}:\n${output}")
endif()
if(left)
  message(FATAL_ERROR "${FUZZER} left files in the folder it was started in: ${left}")
endif()
message(STATUS "${FUZZER}: ${count} seeds replayed from ${corpus}")
