# Helpers that give every folder of the project the same shape:
#   <folder>/*.cpp (and subfolders other than tests, bench, fuzz and gui)
#       -> static library vrk_<name>
#   <folder>/gui/*.cpp -> static library vrk_<name>_gui (the Qt side)
#   <folder>/tests/*.cpp -> test program <name>_tests, registered with CTest
#   <folder>/bench/*.cpp -> benchmark program <name>_bench (built, not run)
#
# Every library has a unit: <folder>/<name>_unit.h declares
# vrk::<name>::LibraryUnit(), whose Initialise() first initialises the units
# of the libraries it depends on. Test and benchmark mains initialise the
# unit of their library before running and finalise it afterwards.

set(VRK_TEST_MAIN_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/test_main.cpp.in")
set(VRK_BENCH_MAIN_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/bench_main.cpp.in")

function(_vrk_collect_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(result "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel "${dir}" "${f}")
    if(NOT rel STREQUAL "main.cpp" AND NOT rel MATCHES "^(tests|bench|fuzz|gui|tools)/" AND NOT rel MATCHES "/(tests|bench|fuzz|gui|tools)/")
      list(APPEND result "${f}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# vrk_library(NAME <name> [DEPS <targets...>] [GUI_DEPS <targets...>]
#             [TEST_DEPS <targets...>] [TEST_ENV <VAR=value...>])
function(vrk_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;GUI_DEPS;TEST_DEPS;TEST_ENV" ${ARGN})
  set(name ${ARG_NAME})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  _vrk_collect_sources(sources "${dir}")
  add_library(vrk_${name} STATIC ${sources})
  target_include_directories(vrk_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(vrk_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  set(unit_header "${name}/${name}_unit.h")
  set(unit_function "vrk::${name}::LibraryUnit")
  set(main_library vrk_${name})

  file(GLOB gui_sources CONFIGURE_DEPENDS "${dir}/gui/*.cpp" "${dir}/gui/*.h")
  if(gui_sources AND VRK_BUILD_GUI)
    add_library(vrk_${name}_gui STATIC ${gui_sources})
    set_target_properties(vrk_${name}_gui PROPERTIES AUTOMOC ON)
    target_link_libraries(vrk_${name}_gui PUBLIC vrk_${name} ${ARG_GUI_DEPS} Qt6::Widgets)
    set(main_library vrk_${name}_gui)
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
  if(test_sources AND VRK_BUILD_TESTS)
    set(VRK_UNIT_HEADER "${unit_header}")
    set(VRK_UNIT_FUNCTION "${unit_function}")
    configure_file("${VRK_TEST_MAIN_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${name}_test_main.cpp" @ONLY)
    add_executable(${name}_tests ${test_sources} "${CMAKE_CURRENT_BINARY_DIR}/${name}_test_main.cpp")
    target_link_libraries(${name}_tests PRIVATE ${main_library} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
      VRK_TEST_DATA_DIR="${dir}/tests/data"
      VRK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(TARGET vrk_${name}_gui)
      # Widget tests need a QApplication; it runs on the offscreen platform.
      set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
      target_compile_definitions(${name}_tests PRIVATE VRK_TEST_WITH_QT)
    endif()
    add_test(NAME ${name}_tests COMMAND ${name}_tests)
    set_tests_properties(${name}_tests PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_TEST_ENV}"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()

  file(GLOB bench_sources CONFIGURE_DEPENDS "${dir}/bench/*.cpp")
  if(bench_sources AND VRK_BUILD_BENCHMARKS)
    set(VRK_UNIT_HEADER "${unit_header}")
    set(VRK_UNIT_FUNCTION "${unit_function}")
    configure_file("${VRK_BENCH_MAIN_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${name}_bench_main.cpp" @ONLY)
    add_executable(${name}_bench ${bench_sources} "${CMAKE_CURRENT_BINARY_DIR}/${name}_bench_main.cpp")
    target_link_libraries(${name}_bench PRIVATE ${main_library} benchmark::benchmark)
  endif()
endfunction()
