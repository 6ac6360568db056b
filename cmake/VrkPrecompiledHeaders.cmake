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
# It pays from about 16 units in a test program and 5 in a Qt target:
# batched targets mostly go without; a build without unity batches
# (-DVRK_UNITY_BUILD=OFF) has one unit a file and gets them.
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

# vrk_precompile_headers(<target> [TEST] [QT])
function(vrk_precompile_headers target)
  cmake_parse_arguments(ARG "TEST;QT" "" "" ${ARGN})
  if(NOT VRK_PRECOMPILE_HEADERS OR NOT (ARG_TEST OR ARG_QT))
    return()
  endif()
  set(min_units 16)
  if(ARG_QT)
    set(min_units 5)
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources units)
  # Batched sources: one unit a batch (call vrk_unity_build first).
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  if(unity AND units GREATER 0)
    if(batch GREATER 0)
      math(EXPR units "(${units} + ${batch} - 1) / ${batch}")
    else()
      set(units 1)
    endif()
  endif()
  if(units LESS min_units)
    return()
  endif()
  set(headers ${VRK_PCH_STANDARD})
  if(ARG_TEST)
    list(APPEND headers ${VRK_PCH_TEST})
  endif()
  if(ARG_QT)
    list(APPEND headers ${VRK_PCH_QT})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
