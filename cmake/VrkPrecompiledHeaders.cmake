# Precompiled headers: most of a translation unit's compile time goes to the
# standard library, GoogleTest and Qt headers, which every file of a target
# parses again. Each target precompiles the ones its kind uses once.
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
  if(NOT VRK_PRECOMPILE_HEADERS)
    return()
  endif()
  cmake_parse_arguments(ARG "TEST;QT" "" "" ${ARGN})
  set(headers ${VRK_PCH_STANDARD})
  if(ARG_TEST)
    list(APPEND headers ${VRK_PCH_TEST})
  endif()
  if(ARG_QT)
    list(APPEND headers ${VRK_PCH_QT})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
