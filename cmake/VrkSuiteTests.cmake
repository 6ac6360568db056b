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
include(\"${VRK_SUITE_TESTS_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

set(VRK_SUITE_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VrkSuiteTestsList.cmake")
