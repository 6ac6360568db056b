# Run by ctest at start-up (through a test program's include file): lists
# the program's suites when the program changed and registers one test per
# suite. Variables set by the include file: vrk_program, vrk_list_file,
# vrk_prefix, vrk_workdir, vrk_env, vrk_env_program.

# The include file keeps the environment as one escaped text; make it a list
# of VAR=value arguments.
string(REPLACE "\\;" ";" vrk_env "${vrk_env}")

if(NOT EXISTS "${vrk_program}")
  # Not built: a test that fails and says so, rather than no test at all.
  add_test("${vrk_prefix}.NOT_BUILT" "${vrk_program}")
  return()
endif()

if(NOT EXISTS "${vrk_list_file}" OR "${vrk_program}" IS_NEWER_THAN "${vrk_list_file}")
  execute_process(
    COMMAND "${vrk_env_program}" ${vrk_env} "${vrk_program}" --gtest_list_tests
    WORKING_DIRECTORY "${vrk_workdir}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listing_result
    TIMEOUT 120)
  if(NOT listing_result EQUAL 0)
    message(FATAL_ERROR "Could not list the tests of ${vrk_program} (${listing_result}):\n${listing}${listing_errors}")
  endif()

  set(script "")
  set(suite "")
  set(enabled_cases 0)
  # A trailing empty line closes the last suite.
  string(REPLACE "\n" ";" lines "${listing}\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([^ ]+)")
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        math(EXPR enabled_cases "${enabled_cases} + 1")
      endif()
      continue()
    endif()
    if(NOT suite STREQUAL "")
      set(name "${vrk_prefix}.${suite}")
      string(APPEND script
        # Program, environment and folder are read when the list is
        # included, so a changed environment needs no new listing.
        "add_test([==[${name}]==] \"\${vrk_env_program}\" \${vrk_env} \"\${vrk_program}\" [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"\${vrk_workdir}\" LABELS \"\${vrk_prefix}\")\n")
      # A suite whose every case is disabled (or a disabled suite) is listed
      # as disabled, as GoogleTest lists it.
      if(enabled_cases EQUAL 0 OR suite MATCHES "(^|/)DISABLED_")
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
    endif()
    set(suite "")
    set(enabled_cases 0)
    if(line MATCHES "^([^ #]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${vrk_program} lists no tests")
  endif()
  file(WRITE "${vrk_list_file}" "${script}")
endif()

include("${vrk_list_file}")
