# Registers one CTest entry per GoogleTest suite of a test program.
#
# A test process pays a fixed price under the sanitizers (shadow memory,
# loading the libraries, the library unit, the leak check at exit): about
# 0.4 CPU seconds, more than most of our cases take. One process per suite
# keeps that price per suite instead of per case while ctest still spreads
# the suites over the cores and a failure names its suite (GoogleTest's own
# output names the case).
#
# The suites are listed when ctest starts (not when the program is built):
# the include file below runs the program with --gtest_list_tests whenever
# the program is newer than the list it wrote last time.

# vrk_add_suite_tests(<target> <ctest prefix> <working dir> <env...>)
function(vrk_add_suite_tests target prefix workdir)
  set(env_args ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  string(REPLACE ";" "\;" env_escaped "${env_args}")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(vrk_program \"$<TARGET_FILE:${target}>\")
set(vrk_list_file \"${list_file}\")
set(vrk_prefix \"${prefix}\")
set(vrk_workdir \"${workdir}\")
set(vrk_env \"${env_escaped}\")
set(vrk_env_program \"${VRK_ENV_PROGRAM}\")
set(vrk_include_file \"${include_file}\")
set(vrk_by_case \"$<TARGET_PROPERTY:${target},VRK_SUITES_BY_CASE>\")
set(vrk_costs \"$<TARGET_PROPERTY:${target},VRK_TEST_COSTS>\")
include(\"${VRK_SUITE_TESTS_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# vrk_test_suites_by_case(<target> <suite>...): the cases of these suites
# are CTest entries of their own (<prefix>.<Suite>.<Case>), for suites of
# long cases that each set up what they need (each case on a private X
# server of its own, say): one process per case costs little beside them,
# and the two cores of a CI machine share them out instead of one core
# running the whole suite at the end while the other waits.
function(vrk_test_suites_by_case target)
  set_property(TARGET ${target} APPEND PROPERTY VRK_SUITES_BY_CASE ${ARGN})
endfunction()

# vrk_test_costs(<target> <entry> <seconds> [<entry> <seconds>]...): what an
# entry (<Suite> or <Suite>.<Case>, without the program's prefix) takes, as
# CTest's COST. A fresh clone has no record of earlier runs: without these
# ctest starts the entries in the order they are listed, and a long one
# started last keeps one core busy after the rest are done. Once ctest has
# timed a run it goes by its own figures.
function(vrk_test_costs target)
  set(pairs "")
  while(ARGN)
    list(POP_FRONT ARGN entry seconds)
    if(NOT seconds MATCHES "^[0-9]+(\\.[0-9]+)?$")
      message(FATAL_ERROR "vrk_test_costs(${target}): \"${seconds}\" is not a number of seconds for ${entry}")
    endif()
    list(APPEND pairs "${entry}=${seconds}")
  endwhile()
  set_property(TARGET ${target} APPEND PROPERTY VRK_TEST_COSTS ${pairs})
endfunction()

set(VRK_SUITE_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VrkSuiteTestsList.cmake")
