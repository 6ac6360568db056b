# Starts the beta program off screen with --run-testsuite and checks what a
# build server sees: exit status 0 and, in the results file beside the
# program, the first line "Nr Errors 0, Elapsed <seconds>". With
# -DPLANTED_FAILURE=ON the program runs with GORVAN_SELF_CHECK_FAILURE set
# (one case that fails): exit status 1 and "Nr Errors 1, Elapsed ...".
#   cmake -DPROGRAM=<program> -DWORK=<scratch folder> [-DPLANTED_FAILURE=ON] -P run_testsuite_check.cmake
if(PLANTED_FAILURE)
  set(expected_errors 1)
  set(planted GORVAN_SELF_CHECK_FAILURE=1)
else()
  set(expected_errors 0)
  set(planted)
endif()
get_filename_component(folder "${PROGRAM}" DIRECTORY)
file(GLOB old "${folder}/TestResults*.txt")
if(old)
  file(REMOVE ${old})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/config" "${WORK}/cache" "${WORK}/runtime")
file(CHMOD "${WORK}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen GORVAN_UNATTENDED=1 XDG_CONFIG_HOME=${WORK}/config
          XDG_CACHE_HOME=${WORK}/cache XDG_RUNTIME_DIR=${WORK}/runtime ${planted}
          "${PROGRAM}" --run-testsuite --language=en --NO_DISCLAIMER
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 300)
if(NOT status STREQUAL "${expected_errors}")
  message(FATAL_ERROR "--run-testsuite ended with ${status}\n${output}\n${errors}")
endif()
file(GLOB results "${folder}/TestResults*.txt")
list(LENGTH results count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one results file beside the program, found: ${results}")
endif()
file(STRINGS "${results}" lines LIMIT_COUNT 1)
list(GET lines 0 first)
# At the start, after the byte-order mark (which file(STRINGS) may drop).
string(FIND "${first}" "Nr Errors ${expected_errors}, Elapsed " at)
string(REGEX MATCH "Nr Errors ${expected_errors}, Elapsed [0-9]+[.,][0-9][0-9]\r?$" summary "${first}")
if(NOT (at EQUAL 0 OR at EQUAL 3) OR NOT summary)
  message(FATAL_ERROR "first line of ${results}: ${first}")
endif()
message(STATUS "${first}")
