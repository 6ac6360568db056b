#pragma once
// Renderers of the numbers written on triangular faces (TPlotRecTriText):
// the text centred on the triangle's inscribed circle and sized to fit it,
// one class per hardware level 1 to 5 (5 also serves 6) as for quad faces.

#include "plot/renderers/face_text.h"

namespace vrk::plot::renderers {

class TPlotRecTriTextRenderer1 : public TFaceTextRenderer {
 public:
  using TFaceTextRenderer::TFaceTextRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

 protected:
  void PlaceRecord(const TPlotRecTriangle& face, const std::string& text, bool reversed,
                   const TCharQuadSink& sink) const override;
};

class TPlotRecTriTextRenderer2 : public TNormalListLevel<TPlotRecTriTextRenderer1> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecTriTextRenderer3 : public TFaceTextArrays<TPlotRecTriTextRenderer1> {
 public:
  using TFaceTextArrays::TFaceTextArrays;
};

class TPlotRecTriTextRenderer4 : public TNormalListLevel<TPlotRecTriTextRenderer3> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecTriTextRenderer5 : public TFaceTextBuffers<TPlotRecTriTextRenderer3> {
 public:
  using TFaceTextBuffers::TFaceTextBuffers;
};

}  // namespace vrk::plot::renderers
