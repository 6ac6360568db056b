#pragma once
// Renderers of single symbols (node, pipe and stress-point marks, point
// supports, anchors, fixities) with their number labels, and of the
// highlighted symbols of a selection. Sizes are symbol units: s =
// RelativeSize x SymbolDrawFactor, and u = SymbolDrawFactor for the
// stress-point mark, so 2D symbols keep their size on screen.
//
// The shape and label helpers are shared with the stress-point collection
// renderers. Records are not owned.

#include <string>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/renderers/hint_label.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// The eight outward triangles of the octahedron with vertices P +- h along
// each axis.
void DrawOctahedron(const TVrkPointRec& p, double h);
// The four triangles of the pyramid over the diamond P +- h x, P +- h y
// with apex P + h z.
void DrawPyramid(const TVrkPointRec& p, double h);
// The stress-point mark: an octahedron in 3D, a pyramid in 2D.
void DrawStressPointMark(const TVrkPointRec& p, double h, bool is3D);

// The label text of a symbol for number "number": the script when set,
// else the digits of |number|; empty (no label) when neither Text nor a
// script asks for one, or when "number" is not positive.
std::string SymbolLabelText(const TPlotRecSymbol& symbol, std::int64_t number);
// Draws "text" at "at" in the bold hint font, pen colour on the hint-box
// colour, with a black leader line of width 1 from "from" when "leader".
void DrawSymbolLabel(const TPlotRecOpenGlRenderer& renderer, const TColorManager* colors, const TVrkPointRec& from,
                     const TVrkPointRec& at, bool leader, const std::string& text, TVerticalAlignment vertical);

class TPlotRecSymbolRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  explicit TPlotRecSymbolRenderer1(TRenderer& renderer) : TPlotRecOpenGlRenderer(renderer) {}
  void RenderQuick() override;
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  bool IsZoomDepenant() const override { return !FIs3D; }
  // A record of exactly the class of the first one held.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

  void DrawNodeSymbol(const TPlotRecSymbolNode& rec) const;
  void DrawNodeLabel(const TPlotRecSymbolNode& rec) const;
  void DrawPipeSymbol(const TPlotRecSymbolPipe& rec) const;
  void DrawStressPointSymbol(const TPlotRecSymbolStressPoint& rec) const;
  void DrawStressPointLabel(const TPlotRecSymbolStressPoint& rec) const;
  void DrawPointSupportSymbol(const TPlotRecSymbolPointSupport& rec) const;
  void DrawPointSupportLabel(const TPlotRecSymbolPointSupport& rec) const;
  void DrawAnchorSymbol(const TPlotRecSymbolAnchor& rec) const;
  void DrawFixitySymbol(const TPlotRecSymbolFixation& rec) const;
  void DrawRotationFixitySymbol(const TPlotRecSymbolRotationFixation& rec) const;

  bool DrawSelection() const { return FDrawSelection; }

 protected:
  double SymbolSize(const TPlotRecSymbol& rec) const { return rec.RelativeSize() * FSymbolDrawFactor; }
  // Draws one record by its kind; "quick" keeps only anchors and supports.
  void DrawRecord(const TPlotRec& rec, bool quick) const;

  bool FDrawSelection = false;
};

class TPlotRecSymbolRenderer2 : public TListedLevel<TPlotRecSymbolRenderer1> {
 public:
  using TListedLevel::TListedLevel;
};

// Highlights of selected node, stress-point and anchor symbols: normal pass
// only, pulled forward by a negative polygon offset.
class TPlotRecSelectedSymbolRenderer1 : public TPlotRecSymbolRenderer1 {
 public:
  using TPlotRecSymbolRenderer1::TPlotRecSymbolRenderer1;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override {}
  void RenderSelect(bool) override {}
};

}  // namespace vrk::plot::renderers
