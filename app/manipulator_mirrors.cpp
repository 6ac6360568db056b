#include "app/manipulator_mirrors.h"

#include <algorithm>

namespace vrk::app {

TManipulatorMirrors AssignManipulatorMirrors(const std::vector<int>& pictureIndices) {
  TManipulatorMirrors mirrors;
  mirrors.PanelVisible.assign(pictureIndices.size(), true);
  for (std::size_t i = 0; i < pictureIndices.size(); ++i) {
    const auto found = std::find(kMirrorPictureIndices.begin(), kMirrorPictureIndices.end(), pictureIndices[i]);
    if (found == kMirrorPictureIndices.end()) continue;
    const auto mirror = static_cast<std::size_t>(found - kMirrorPictureIndices.begin());
    // A second manipulator with the same picture takes the mirror over, as
    // the last one listed wins.
    mirrors.Tags[mirror] = static_cast<int>(i);
    // The zoom reset does what the tool bar's own "Reset view" does, under
    // the same name: its mirror stays hidden too.
    mirrors.Visible[mirror] = mirror != mbRotate && mirror != mbZoomRes;
    mirrors.PanelVisible[i] = false;
  }
  mirrors.ZoomSeparatorVisible = mirrors.Visible[mbZoomIn] || mirrors.Visible[mbZoomOut] || mirrors.Visible[mbZoomRes];
  mirrors.PanRotateSeparatorVisible = mirrors.Visible[mbPan] || mirrors.Visible[mbRotate];
  return mirrors;
}

}  // namespace vrk::app
