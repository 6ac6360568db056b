#pragma once
// Render statistics and camera values shown by the "OpenGL properties"
// window (TOpenGLDisplayInfo), and the rows that window lists for them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "geometry/point.h"

namespace vrk::plot {

struct TOpenGLDisplayInfo {
  std::int32_t Elapsed = 0;  // milliseconds
  std::int32_t LineCount = 0, AreaCount = 0, SymbolCount = 0, ArrowCount = 0;
  std::int32_t CallListsCount = 0, VBOCount = 0;
  std::int32_t SelectCallListsCount = 0, SelectVBOCount = 0;
  bool HasMemoryInfo = false;
  std::int32_t TotalMemory = 0, FreemMemory = 0;  // kilobytes
  geometry::TVrkPointRec CameraPos, LookAtPos, VUV;
  double FOV = 0, ClipNear = 0, ClipFar = 0;
  std::int32_t ScreenX = 0, ScreenY = 0;
};

// The (key, value) rows in window order; decimals with the user's number
// settings.
std::vector<std::pair<std::string, std::string>> DisplayInfoRows(const TOpenGLDisplayInfo& info);

}  // namespace vrk::plot
