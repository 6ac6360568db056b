/*
 * Formats the render statistics and camera values as label and text pairs, in a fixed order that
 * the caller can list as it stands; two small helpers give paired counts and points a common form.
 */
#include "plot/opengl_display_info.h"

#include "runtime/format.h"

namespace vrk::plot {

namespace {

// With picking objects present the total comes first, then the split: 12 drawing and 3 picking
// give "15 12/3". Without them the drawing count is the total and stands alone.
std::string Counts(std::int32_t drawing, std::int32_t picking) {
  if (picking == 0) return std::to_string(drawing);
  return std::to_string(drawing + picking) + " " + std::to_string(drawing) + "/" + std::to_string(picking);
}

std::string Point(const geometry::TVrkPointRec& p) { return runtime::Format("%.3f / %.3f / %.3f", {p.X, p.Y, p.Z}); }

}  // namespace

std::vector<std::pair<std::string, std::string>> DisplayInfoRows(const TOpenGLDisplayInfo& info) {
  std::vector<std::pair<std::string, std::string>> rows;
  rows.emplace_back("Elapsed", runtime::Format("%.3f s", {info.Elapsed * 0.001}));
  // Whole-number division drops the remainder, so 2047 kilobytes show as 1 Mb. Without memory
  // figures the row is left out.
  if (info.HasMemoryInfo)
    rows.emplace_back("Memory", runtime::Format("%d of %d Mb", {info.FreemMemory / 1024, info.TotalMemory / 1024}));
  rows.emplace_back("Areas", std::to_string(info.AreaCount));
  rows.emplace_back("Lines", std::to_string(info.LineCount));
  rows.emplace_back("Symbols", std::to_string(info.SymbolCount));
  rows.emplace_back("Arrows", std::to_string(info.ArrowCount));
  rows.emplace_back("CallLists", Counts(info.CallListsCount, info.SelectCallListsCount));
  rows.emplace_back("VBOs", Counts(info.VBOCount, info.SelectVBOCount));
  rows.emplace_back("Camera", Point(info.CameraPos));
  rows.emplace_back("Look At", Point(info.LookAtPos));
  rows.emplace_back("VUV", Point(info.VUV));
  rows.emplace_back("FOV", runtime::Format("%.3f", {info.FOV}));
  rows.emplace_back("Clip", runtime::Format("%.3f / %.3f", {info.ClipNear, info.ClipFar}));
  rows.emplace_back("Screen size", runtime::Format("%d / %d", {info.ScreenX, info.ScreenY}));
  return rows;
}

}  // namespace vrk::plot
