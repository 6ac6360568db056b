#pragma once
// The renderer of a result plot's scan line (TPlotRecScanline), at every
// level: the line between its two ends, a ball at each marked point (the
// ends of a min/max line and every iso-line crossing) and a label per
// marked point ("Min", "Max", the iso line's letter or its value). Drawn in
// the normal and export passes only; never picked. Zoom-dependent in 2D.

#include <string>

#include "model/data_point.h"
#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_scanline.h"

namespace vrk::plot::renderers {

// Whether scan-list entry "index" (1 and up) gets a ball and a label.
bool IsMarkedScanPoint(int index, std::int32_t id);
// The label of a marked point.
std::string ScanPointLabel(const model::TDataPoint& point, bool scanlineLabel);

class TPlotRecScanlineRenderer1 : public opengl::TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool IsZoomDepenant() const override { return !FIs3D; }
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }

 protected:
  void DrawBalls(const TPlotRecScanline& scanline) const;
  void Draw2D(const TPlotRecScanline& scanline);
  void Draw3D(const TPlotRecScanline& scanline);
  void DrawLabel(const TVrkPointRec& at, const std::string& text, TAlignment alignment, TVerticalAlignment vertical,
                 bool transparent) const;
};

}  // namespace vrk::plot::renderers
