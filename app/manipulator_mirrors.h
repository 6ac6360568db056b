#pragma once
// The five tool-bar buttons that stand in for the most used mouse modes of
// the active view (rotate, pan, zoom in, zoom out, reset zoom): which panel
// button each one mirrors, which panel buttons give their place to the tool
// bar, and the separators that follow.

#include <array>
#include <vector>

namespace vrk::app {

enum TMirrorButton { mbRotate, mbPan, mbZoomIn, mbZoomOut, mbZoomRes };
inline constexpr int kMirrorButtonCount = 5;
// The manipulator picture index each mirror takes over.
inline constexpr std::array<int, kMirrorButtonCount> kMirrorPictureIndices = {0, 1, 2, 11, 12};

struct TManipulatorMirrors {
  // The index of the panel button each mirror stands for; -1 for none.
  std::array<int, kMirrorButtonCount> Tags{-1, -1, -1, -1, -1};
  std::array<bool, kMirrorButtonCount> Visible{};
  // One flag per manipulator: its panel button stays on the panel.
  std::vector<bool> PanelVisible;
  bool ZoomSeparatorVisible = false;
  bool PanRotateSeparatorVisible = false;
};

// "pictureIndices": the picture index of each manipulator of the active
// view, in list order. The rotate and the zoom-reset mirrors stay hidden
// (their manipulators leave the panel all the same; the tool bar's "Reset
// view" resets the zoom); a mirror whose manipulator the view lacks is
// hidden and mirrors nothing.
TManipulatorMirrors AssignManipulatorMirrors(const std::vector<int>& pictureIndices);

}  // namespace vrk::app
