# Helpers that give every folder of the project the same shape:
#   <folder>/*.cpp (and subfolders other than tests, bench, fuzz and gui)
#       -> static library vrk_<name>
#   <folder>/gui/*.cpp -> static library vrk_<name>_gui (the Qt side)
#   <folder>/tests/*.cpp -> test program <name>_tests (no Qt)
#   <folder>/gui/tests/*.cpp -> test program <name>_gui_tests (Qt widgets on
#       the offscreen platform; built only with VRK_BUILD_GUI)
#   <folder>/bench/*.cpp -> benchmark program <name>_bench (built, not run)
#
# Every test suite is a CTest entry of its own, named <name>.<Suite> (or
# <name>_gui.<Suite>), so that ctest spreads the suites over the cores and a
# failure names its suite (see VrkSuiteTests.cmake). The suites are listed
# when ctest runs (not when the program is built), so building never runs a
# test program.
#
# Every library has a unit: <folder>/<name>_unit.h declares
# vrk::<name>::LibraryUnit(), whose Initialise() first initialises the units
# of the libraries it depends on. Test and benchmark mains initialise the
# unit of their library before running and finalise it afterwards.

include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/VrkSuiteTests.cmake)
find_program(VRK_ENV_PROGRAM env REQUIRED)

set(VRK_TEST_MAIN_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/test_main.cpp.in")
set(VRK_BENCH_MAIN_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/bench_main.cpp.in")

# Shared test helpers (test_support/*.h): skipping a test for a missing tool
# or locale, which fails instead under CI.
if(VRK_BUILD_TESTS AND NOT TARGET vrk_test_support)
  add_library(vrk_test_support INTERFACE)
  target_include_directories(vrk_test_support INTERFACE "${CMAKE_CURRENT_LIST_DIR}")
  target_link_libraries(vrk_test_support INTERFACE GTest::gtest)
endif()

# The leak checker's options in the sanitizer build, for every test program
# and every program a test starts: the system libraries' leaks listed in
# scripts/lsan.supp are not reported, and it does not follow the runtime's
# record of loaded libraries' thread-local blocks. That record guesses where
# a block begins when the C library allocated it on the heap; a block that
# happens to start 16 bytes past a page boundary is taken for an older C
# library's layout, and its "start" is read from the allocator's chunk header
# in front of it (a stack number such as 0xaa10). The leak checker's tracer
# then scans from there and crashes at exit ("Tracer caught signal 11"), now
# and then, in whichever program's heap happened to fall that way (libraries
# loaded at run time, the OpenGL driver and Qt's plugins, have such blocks,
# one per thread that uses them). The
# blocks stay covered without the record: they are heap blocks the thread's
# block vector points to, which is itself reached from the thread's static
# thread-local area that the checker scans.
if(VRK_SANITIZE)
  set(VRK_TEST_LSAN_OPTIONS
      "suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0")
endif()

# Unity builds: a target's sources are compiled in batches, so the headers
# they share are parsed once per batch instead of once per file, and the
# inline and template code they share (the standard containers, GoogleTest's
# templates), which the sanitizers instrument anew in every translation
# unit, is compiled once per batch. A file's helpers in an anonymous
# namespace share the batch with other files of its target: their names
# must not collide.
# Batches of up to 32 sources. Against batches of eight, measured on the
# sanitizer build (-Og -g1), processor time of all batches of a target:
#   vrk_results (117 sources)     262 s at 8, 215 s at 16
#   results_tests (71 sources)    199 s at 8, 139 s at 16, 111 s at 32
# Libraries and test programs take batches of up to 128, so that each is one
# batch: two of vrk_results' batches of 30 took 81 s, the same 59 sources in
# one 71 s (2 GB of memory); in a cold build on two cores vrk_model's 66
# sources took 88 s of processor time in one batch against 103 s in two,
# results_tests' 75 took 115 s against 133 s (3.5 GB of memory). The main
# window's libraries and window tests, which used to wait for every library
# below them and so came last, one after the other, in two batches each so
# that two processors shared them, compile beside the others since their
# moc runs no longer wait (_vrk_automoc): in one batch app_gui_tests took
# 103 s of processor time against 126 s in two, vrk_app_gui 91 s against
# 125 s, vrk_app 76 s against 97 s (at most 3 GB of memory).
# A target's batches are made the same size (40 sources: two of 20, not 32
# and 8), so that its last batch does not run alone.
# VRK_UNITY_BATCH_SIZE overrides every target's batch size; 0 puts all of a
# target's sources in one batch, which shows every pair of file-local names
# that would meet in some batch as sources come and go.
set(VRK_UNITY_BATCH_SIZE "" CACHE STRING "Unity batch size for every target (empty: each target's own)")
function(vrk_unity_build target batch)
  if(VRK_UNITY_BUILD)
    if(NOT VRK_UNITY_BATCH_SIZE STREQUAL "")
      set(batch ${VRK_UNITY_BATCH_SIZE})
    elseif(batch GREATER 0)
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
      list(LENGTH sources count)
      if(count GREATER batch)
        math(EXPR batches "(${count} + ${batch} - 1) / ${batch}")
        math(EXPR batch "(${count} + ${batches} - 1) / ${batches}")
      endif()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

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

# _vrk_uninstrumented(<target>): compiles the target's own sources without
# AddressSanitizer and UndefinedBehaviorSanitizer instrumentation (it still
# links with their runtimes). Not for ThreadSanitizer: it must see every
# synchronisation, also the test's own, or it reports races that are none.
function(_vrk_uninstrumented target)
  if(VRK_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    # The code can no longer tell from the compiler that the sanitizers'
    # allocator serves it.
    target_compile_definitions(${target} PRIVATE VRK_SANITIZER_RUNTIME=1)
  endif()
endfunction()

# _vrk_automoc(<target>): the target's Qt classes get their meta-object code
# from AUTOMOC, compiled inside the target's own unity batch rather than as
# a unit of its own. AUTOMOC gathers a target's moc sources into one file,
# mocs_compilation.cpp, which CMake keeps out of the batches; it is taken
# out of the build (HEADER_FILE_ONLY) and a source of the target includes
# it instead. The moc sources include the headers that the batch has
# already parsed, so they cost little there, where a unit of their own
# loads the precompiled Qt header and instruments the inline code anew:
# 1-2 s of processor time for each Qt target in the sanitizer build, even
# for a test program whose sources need no moc at all.
#
# The moc run does not wait for the libraries the target links
# (AUTOGEN_ORIGIN_DEPENDS OFF): it reads the project's own headers, which no
# target generates, so a test program's meta-object code is made, and its
# batch compiled, while the libraries under it still compile. In a cold
# build on two processors the main window's test programs otherwise wait
# for the last library and the out-of-memory test program compiles alone
# at the end.
function(_vrk_automoc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    set(autogen_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen")
  endif()
  set(mocs "${autogen_dir}/mocs_compilation.cpp")
  set(includer "${CMAKE_CURRENT_BINARY_DIR}/${target}_mocs.cpp")
  file(CONFIGURE OUTPUT "${includer}" CONTENT "// Generated: the target's moc sources, in its unity batch.\n#include \"${mocs}\"\n")
  set_source_files_properties("${mocs}" PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties("${includer}" PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE "${includer}")
endfunction()

# _vrk_test_program(<target> <ctest prefix> <library> <sources> <with qt>)
# Builds one test program and registers each of its cases with CTest.
function(_vrk_test_program target prefix library sources with_qt)
  add_executable(${target} ${sources} "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_test_main.cpp")
  target_link_libraries(${target} PRIVATE ${library} ${ARG_TEST_DEPS} vrk_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    VRK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VRK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Test code is expanded GoogleTest macros that run once: optimising it
  # costs nearly half of its compile time (8.6 s against 4.5 s a file in
  # the sanitizer build) and buys nothing at run time, where the libraries,
  # built as configured, do the work. Nor does its debug information serve:
  # GoogleTest names file and line of a failed check itself, and a
  # sanitizer report's frames in the libraries keep their lines; without it
  # a test batch compiles about a tenth faster and links smaller.
  target_compile_options(${target} PRIVATE "$<$<CONFIG:Debug>:-O0;-g0>")
  # The sanitizers check the libraries under test; instrumenting the test
  # code itself nearly doubles its compile time (41 s against 22 s a batch)
  # and finds nothing the libraries' own instrumentation does not. The
  # program is still linked with the sanitizer runtimes.
  _vrk_uninstrumented(${target})
  # Large batches: test code is parsed and its templates instantiated but
  # hardly compiled, so the headers a batch shares are most of its cost.
  # The six test programs of more than 32 sources compiled in 352 s instead
  # of 410 s (all their batches, sanitizer build) in batches of 64.
  vrk_unity_build(${target} 128)
  if(with_qt)
    # Widget tests need a QApplication; it runs on the offscreen platform.
    _vrk_automoc(${target})
    target_compile_definitions(${target} PRIVATE VRK_TEST_WITH_QT)
    vrk_precompile_headers(${target} TEST QT)
  else()
    vrk_precompile_headers(${target} TEST)
  endif()
  # The test environment is set by starting the program through env(1),
  # both to list its suites and to run each one. The software OpenGL driver
  # rasterises on the test's own thread: its worker threads, still parked
  # when the program exits, raced the leak checker's stop-the-world at exit
  # and crashed it now and then. Its shader cache is one folder of the build
  # for every test program and every child on a private X server: without
  # it each of them compiled the same shaders anew, a third of a widget
  # test's processor time. (The cache's writer thread is safe at exit since
  # the leak checker no longer follows the loaded libraries' thread-local
  # blocks, see VRK_TEST_LSAN_OPTIONS.)
  set(test_env QT_QPA_PLATFORM=offscreen LP_NUM_THREADS=0 "MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/mesa_shader_cache"
               ${ARG_TEST_ENV})
  # The program also takes the leak checker's options as its defaults and
  # hands them on to the processes it starts (generated test main), so that
  # they hold when it is run by hand, and in its children on a private X
  # server, where Qt's X platform loads the system's D-Bus library.
  if(VRK_TEST_LSAN_OPTIONS)
    list(APPEND test_env "LSAN_OPTIONS=${VRK_TEST_LSAN_OPTIONS}")
    target_compile_definitions(${target} PRIVATE VRK_TEST_LSAN_OPTIONS="${VRK_TEST_LSAN_OPTIONS}")
  endif()
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR "${VRK_ENV_PROGRAM};${test_env}")
  vrk_add_suite_tests(${target} ${prefix} "${CMAKE_CURRENT_BINARY_DIR}" ${test_env})
endfunction()

# vrk_library(NAME <name> [NAMESPACE <c++ name>] [DEPS <targets...>] [GUI_DEPS <targets...>]
#             [TEST_DEPS <targets...>] [TEST_ENV <VAR=value...>])
function(vrk_library)
  cmake_parse_arguments(ARG "" "NAME;NAMESPACE" "DEPS;GUI_DEPS;TEST_DEPS;TEST_ENV" ${ARGN})
  set(name ${ARG_NAME})
  # A folder whose name is a C++ keyword ("export") names its namespace.
  set(namespace ${name})
  if(ARG_NAMESPACE)
    set(namespace ${ARG_NAMESPACE})
  endif()
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  _vrk_collect_sources(sources "${dir}")
  add_library(vrk_${name} STATIC ${sources})
  target_include_directories(vrk_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(vrk_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  vrk_unity_build(vrk_${name} 128)
  set(unit_header "${name}/${name}_unit.h")
  set(unit_function "vrk::${namespace}::LibraryUnit")

  file(GLOB gui_sources CONFIGURE_DEPENDS "${dir}/gui/*.cpp" "${dir}/gui/*.h")
  if(gui_sources AND VRK_BUILD_GUI)
    add_library(vrk_${name}_gui STATIC ${gui_sources})
    _vrk_automoc(vrk_${name}_gui)
    target_link_libraries(vrk_${name}_gui PUBLIC vrk_${name} ${ARG_GUI_DEPS} Qt6::Widgets)
    vrk_unity_build(vrk_${name}_gui 128)
    vrk_precompile_headers(vrk_${name}_gui QT)
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
  file(GLOB gui_test_sources CONFIGURE_DEPENDS "${dir}/gui/tests/*.cpp")
  if(NOT VRK_BUILD_GUI)
    set(gui_test_sources "")
  endif()
  if((test_sources OR gui_test_sources) AND VRK_BUILD_TESTS)
    set(VRK_UNIT_HEADER "${unit_header}")
    set(VRK_UNIT_FUNCTION "${unit_function}")
    configure_file("${VRK_TEST_MAIN_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${name}_test_main.cpp" @ONLY)
  endif()
  if(test_sources AND VRK_BUILD_TESTS)
    _vrk_test_program(${name}_tests ${name} vrk_${name} "${test_sources}" OFF)
  endif()
  if(gui_test_sources AND VRK_BUILD_TESTS)
    _vrk_test_program(${name}_gui_tests ${name}_gui vrk_${name}_gui "${gui_test_sources}" ON)
  endif()

  file(GLOB bench_sources CONFIGURE_DEPENDS "${dir}/bench/*.cpp")
  if(bench_sources AND VRK_BUILD_BENCHMARKS)
    set(VRK_UNIT_HEADER "${unit_header}")
    set(VRK_UNIT_FUNCTION "${unit_function}")
    configure_file("${VRK_BENCH_MAIN_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${name}_bench_main.cpp" @ONLY)
    add_executable(${name}_bench ${bench_sources} "${CMAKE_CURRENT_BINARY_DIR}/${name}_bench_main.cpp")
    set(bench_library vrk_${name})
    if(TARGET vrk_${name}_gui)
      set(bench_library vrk_${name}_gui)
    endif()
    target_link_libraries(${name}_bench PRIVATE ${bench_library} benchmark::benchmark)
    # bench_support/: what the generated main and the benchmarks share.
    target_include_directories(${name}_bench PRIVATE "${PROJECT_SOURCE_DIR}/cmake")
    # Benchmarks are timed in optimised builds; in the sanitizer build they
    # are only compiled, so their own code is left uninstrumented there,
    # unoptimised and without debug information, as test code is.
    _vrk_uninstrumented(${name}_bench)
    target_compile_options(${name}_bench PRIVATE "$<$<CONFIG:Debug>:-O0;-g0>")
    vrk_unity_build(${name}_bench 32)
  endif()
endfunction()
