#pragma once
// Renderers of the numbers written on quadrilateral faces
// (TPlotRecQuadText), one class per hardware level 1 to 5 (5 also serves
// 6): immediate mode, a display list around it, client arrays, a display
// list around those, buffer objects. Face numbers are not picked.

#include "plot/renderers/face_text.h"

namespace vrk::plot::renderers {

class TPlotRecQuadTextRenderer1 : public TFaceTextRenderer {
 public:
  using TFaceTextRenderer::TFaceTextRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

  // The face's centre and room (its smaller centre-to-edge distance) for
  // corners A, B, C, D; false when the centre lines are parallel.
  static bool FaceCentre(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c, const TVrkPointRec& d,
                         TVrkPointRec& centre, double& room);
  // The unit normal of the face A, B, C, D (degenerate first corners
  // skipped).
  static TVrkPointRec FaceNormal(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c,
                                 const TVrkPointRec& d);

 protected:
  void PlaceRecord(const TPlotRecTriangle& face, const std::string& text, bool reversed,
                   const TCharQuadSink& sink) const override;
};

class TPlotRecQuadTextRenderer2 : public TNormalListLevel<TPlotRecQuadTextRenderer1> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecQuadTextRenderer3 : public TFaceTextArrays<TPlotRecQuadTextRenderer1> {
 public:
  using TFaceTextArrays::TFaceTextArrays;
};

class TPlotRecQuadTextRenderer4 : public TNormalListLevel<TPlotRecQuadTextRenderer3> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecQuadTextRenderer5 : public TFaceTextBuffers<TPlotRecQuadTextRenderer3> {
 public:
  using TFaceTextBuffers::TFaceTextBuffers;
};

}  // namespace vrk::plot::renderers
