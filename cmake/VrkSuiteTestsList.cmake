# Run by ctest at start-up (through a test program's include file): lists
# the program's suites when the program changed and registers one test per
# suite. Variables set by the include file: vrk_program, vrk_list_file,
# vrk_include_file, vrk_prefix, vrk_workdir, vrk_env, vrk_env_program,
# vrk_by_case (suites whose cases are entries of their own) and vrk_costs
# (Entry=seconds pairs, see vrk_test_costs in VrkSuiteTests.cmake).

# The include file keeps the environment as one escaped text; make it a list
# of VAR=value arguments.
string(REPLACE "\\;" ";" vrk_env "${vrk_env}")

if(NOT EXISTS "${vrk_program}")
  # Not built: a test that fails and says so, rather than no test at all.
  add_test("${vrk_prefix}.NOT_BUILT" "${vrk_program}")
  return()
endif()

# Listed anew when the program, the suites split by case, the costs or this
# script changed.
if(NOT EXISTS "${vrk_list_file}" OR "${vrk_program}" IS_NEWER_THAN "${vrk_list_file}"
   OR "${vrk_include_file}" IS_NEWER_THAN "${vrk_list_file}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${vrk_list_file}")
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

  # The text that registers one entry "name" running the cases "filter",
  # with its cost when the table has one.
  function(_vrk_entry out name filter)
    string(APPEND script
      # Program, environment and folder are read when the list is
      # included, so a changed environment needs no new listing.
      "add_test([==[${vrk_prefix}.${name}]==] \"\${vrk_env_program}\" \${vrk_env} \"\${vrk_program}\" [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${vrk_prefix}.${name}]==] PROPERTIES WORKING_DIRECTORY \"\${vrk_workdir}\" LABELS \"\${vrk_prefix}\")\n")
    foreach(pair IN LISTS vrk_costs)
      if(pair MATCHES "^(.+)=([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL name)
        string(APPEND script "set_tests_properties([==[${vrk_prefix}.${name}]==] PROPERTIES COST ${CMAKE_MATCH_2})\n")
        list(APPEND costed "${name}")
      endif()
    endforeach()
    set(${out} "${script}" PARENT_SCOPE)
    set(costed "${costed}" PARENT_SCOPE)
  endfunction()
  set(costed "")

  set(script "")
  set(suite "")
  set(enabled_cases "")
  # A trailing empty line closes the last suite.
  string(REPLACE "\n" ";" lines "${listing}\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([^ ]+)")
      set(case "${CMAKE_MATCH_1}")
      if(NOT case MATCHES "^DISABLED_")
        list(APPEND enabled_cases "${case}")
      endif()
      continue()
    endif()
    if(NOT suite STREQUAL "")
      # A parameterised suite is listed as Instance/Suite: it is split when
      # its own name is in the list.
      string(REGEX REPLACE "^.*/" "" suite_name "${suite}")
      list(LENGTH enabled_cases enabled_count)
      list(FIND vrk_by_case "${suite_name}" by_case)
      if(enabled_count EQUAL 0 OR suite MATCHES "(^|/)DISABLED_")
        # A suite whose every case is disabled (or a disabled suite) is
        # listed as disabled, as GoogleTest lists it.
        _vrk_entry(script "${suite}" "${suite}.*")
        string(APPEND script "set_tests_properties([==[${vrk_prefix}.${suite}]==] PROPERTIES DISABLED TRUE)\n")
      elseif(NOT by_case EQUAL -1)
        # Long cases that need no company: each one a process of its own,
        # so that they share the cores to the end of the run.
        foreach(case IN LISTS enabled_cases)
          _vrk_entry(script "${suite}.${case}" "${suite}.${case}")
        endforeach()
      else()
        _vrk_entry(script "${suite}" "${suite}.*")
      endif()
    endif()
    set(suite "")
    set(enabled_cases "")
    if(line MATCHES "^([^ #]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${vrk_program} lists no tests")
  endif()
  # A cost of an entry that is gone (a suite renamed, split or merged).
  foreach(pair IN LISTS vrk_costs)
    string(REGEX REPLACE "=[^=]*$" "" name "${pair}")
    list(FIND costed "${name}" found)
    if(found EQUAL -1)
      message(WARNING "${vrk_prefix}: a cost is given for ${name}, which ${vrk_program} does not run as an entry")
    endif()
  endforeach()
  file(WRITE "${vrk_list_file}" "${script}")
endif()

include("${vrk_list_file}")
