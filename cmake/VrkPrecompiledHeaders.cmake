# Precompiled headers where they pay. Measured on the sanitizer build
# (-O1 -g1, ASan+UBSan, GCC 12), CPU time per translation unit:
#   library file (standard headers only)   5.9 s with, 5.9 s without
#   test file (GoogleTest, GoogleMock)     7.5 s with, 8.1 s without
#   widget test file (Qt)                  6.6 s with, 10.3 s without
# Code generation and instrumentation, not parsing, dominate a library
# file, so libraries get none. A precompiled header takes 10-20 s to build
# (Qt's more), so it pays from about 20 files on in a test program and 10
# in a Qt target; smaller targets go without, and more targets pass the
# mark as the code grows.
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
  set(min_sources 20)
  if(ARG_QT)
    set(min_sources 10)
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS min_sources)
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
