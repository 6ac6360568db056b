# Precompiled headers where they pay. Measured on the sanitizer build
# (-O1 -g1, ASan+UBSan, GCC 12), CPU time per translation unit:
#   library file (standard headers only)   5.9 s with, 5.9 s without
#   test file (GoogleTest, GoogleMock)     7.5 s with, 8.1 s without
#   widget test file (Qt)                  6.6 s with, 10.3 s without
# Code generation and instrumentation, not parsing, dominate a library
# file, so libraries get none. A precompiled header takes 7-12 s to build
# (Qt's more) and saves its parse once per translation unit, so what counts
# is the number of units the compiler sees: with unity batches, a batch is
# one (-Og -g1, uninstrumented test code, one batch each):
#   objectmodel_tests   25.0 s with, 25.5 s without, 8.1 s to build it
#   views_gui_tests     31.5 s with, 33.9 s without, 10.7 s to build it
# Per target it paid from about 16 units in a test program and 5 in a Qt
# target, which unity batches hardly reach; shared by every target of a
# kind (below) it pays for each of them.
#
# A file still has to include what it uses: a build without precompiled
# headers (-DVRK_PRECOMPILE_HEADERS=OFF) and scripts/lint.sh, which leaves
# them out, catch a missing include.

set(VRK_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <filesystem> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view>
  <unordered_map> <utility> <variant> <vector>)
set(VRK_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)
set(VRK_PCH_QT <QtCore/QObject> <QtCore/QString> <QtGui/QImage> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QWidget>)

# One precompiled header per kind of target, shared. With unity batches a
# test program is one or two units, and so is a Qt library with its moc
# sources: too few to pay for a precompiled header of their own, yet each
# of them parses the same standard, GoogleTest and Qt headers. A holder
# target builds each header once and every target of its kind takes it
# (REUSE_FROM), whatever its number of units:
#   vrk_pch_test      test programs without Qt
#   vrk_pch_test_qt   widget test programs
#   vrk_pch_qt        the Qt libraries
# GCC takes a precompiled header only into a unit compiled with the same
# code options (position-independent code or executable, and so on), so a
# holder compiles as the targets that share it do: test code unoptimised
# and uninstrumented in the sanitizer build, libraries as configured. A unit
# that cannot take it would parse the headers itself: slower, never wrong
# (and -Winvalid-pch, which CMake adds, says so). Sanitizer build (-Og -g1,
# ccache off), processor time of a unit without and with the shared header:
#   vrk_runtime_gui's batch       9.3 s, 5.9 s
#   its moc sources               4.9 s, 1.3 s
#   runtime_gui_tests' batch      7.9 s, 4.8 s
#   runtime_tests' batch         22.8 s, 22.4 s
# against 8.6 s, 13.7 s and 11.6 s to build the three headers once: about
# 3.3 s less for each of the forty-odd Qt units.
set(VRK_PCH_HOLDER_SOURCE "${CMAKE_CURRENT_LIST_DIR}/pch_holder.cpp")

# _vrk_pch_holder(<holder> <kind: TEST, TEST_QT or QT>)
function(_vrk_pch_holder holder kind)
  if(TARGET ${holder})
    return()
  endif()
  add_library(${holder} OBJECT "${VRK_PCH_HOLDER_SOURCE}")
  set(headers ${VRK_PCH_STANDARD})
  if(kind MATCHES "^TEST")
    list(APPEND headers ${VRK_PCH_TEST})
    target_link_libraries(${holder} PRIVATE GTest::gtest GTest::gmock)
    # Executables are compiled as position-independent executables, an
    # object library as position-independent code: GCC tells them apart.
    set_target_properties(${holder} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${holder} PRIVATE -fPIE)
    # Test code's own options (see _vrk_test_program in VrkLibrary.cmake).
    target_compile_options(${holder} PRIVATE "$<$<CONFIG:Debug>:-O0;-g0>")
    _vrk_uninstrumented(${holder})
  endif()
  if(kind MATCHES "QT$")
    list(APPEND headers ${VRK_PCH_QT})
    target_link_libraries(${holder} PRIVATE Qt6::Widgets)
  endif()
  target_precompile_headers(${holder} PRIVATE ${headers})
endfunction()

# vrk_precompile_headers(<target> [TEST] [QT])
function(vrk_precompile_headers target)
  cmake_parse_arguments(ARG "TEST;QT" "" "" ${ARGN})
  if(NOT VRK_PRECOMPILE_HEADERS OR NOT (ARG_TEST OR ARG_QT))
    return()
  endif()
  if(ARG_TEST AND ARG_QT)
    _vrk_pch_holder(vrk_pch_test_qt TEST_QT)
    target_precompile_headers(${target} REUSE_FROM vrk_pch_test_qt)
  elseif(ARG_TEST)
    _vrk_pch_holder(vrk_pch_test TEST)
    target_precompile_headers(${target} REUSE_FROM vrk_pch_test)
  else()
    _vrk_pch_holder(vrk_pch_qt QT)
    target_precompile_headers(${target} REUSE_FROM vrk_pch_qt)
  endif()
endfunction()
