#include "plot/plot_data.h"

namespace vrk::plot {

THitPlane::THitPlane() : FP1{0, 0, 0}, FP2{1, 0, 0}, FP3{0, 0, 1} {}

void THitPlane::SetYPlane(double y) { SetPoints({0, y, 0}, {1, y, 0}, {0, y, 1}); }
void THitPlane::SetZPlane(double z) { SetPoints({0, 0, z}, {1, 0, z}, {0, 1, z}); }
void THitPlane::SetPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  FP1 = p1;
  FP2 = p2;
  FP3 = p3;
}
TVrkPointRec THitPlane::Normal() const { return TVrkPointRec::TriNormal(FP1, FP2, FP3); }

void TPlotData::Add2DModelAxes() { Append(std::make_unique<TPlotRec2DModelAxis>(), layerTopMost); }
void TPlotData::Add3DModelAxes() { Append(std::make_unique<TPlotRec3DModelAxis>(), layerTopMost); }

TPlotRecArrow* TPlotData::AddArrow(const TVrkPointRec& p1, const TVrkPointRec& p2, TColorValue color,
                                   double lineWidth, TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecArrow>();
  rec->SetBasicProperties(color, lineWidth);
  rec->SetHelperObjectProperties(p1, p2);
  return Append(std::move(rec), layer);
}

TPlotRecLine* TPlotData::AddLine(const TVrkPointRec& pointA, const TVrkPointRec& pointB, TColorValue color,
                                 TPenStyle style, double lineWidth, TPlotRecLayer layer,
                                 const T3DElemSide* elemSide) {
  auto rec = std::make_unique<TPlotRecLine>();
  rec->SetBasicProperties(color, lineWidth);
  rec->SetElemSide(elemSide);
  rec->SetLineProperties(pointA, pointB, style);
  return Append(std::move(rec), layer);
}

void TPlotData::AddPolyLine(const std::vector<TVrkPointRec>& poly, TColorValue color, TPenStyle style,
                            TPlotRecLayer layer, const T3DElemSide* elemSide) {
  const std::size_t n = poly.size();
  if (n < 2) return;
  for (std::size_t i = 0; i + 1 < n; ++i) AddLine(poly[i], poly[i + 1], color, style, 0, layer, elemSide);
  AddLine(poly[n - 1], poly[0], color, style, 0, layer, elemSide);
}

TPlotRecPipe* TPlotData::AddPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB, TColorValue color,
                                 double lineWidth, TPlotRecLayer layer, const T3DElemSide* elemSide) {
  return Append(std::make_unique<TPlotRecPipe>(pointA, pointB, color, lineWidth, elemSide), layer);
}

void TPlotData::AddPolyPipes(const std::vector<TVrkPointRec>& poly, TColorValue color, int lineWidth,
                             TPlotRecLayer layer, const T3DElemSide* elemSide) {
  for (std::size_t i = 0; i + 1 < poly.size(); ++i)
    AddPipe(poly[i], poly[i + 1], color, static_cast<double>(lineWidth), layer, elemSide);
}

TPlotRecTriangle* TPlotData::AddTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                         TColorValue color, TPlotRecLayer layer, const T3DElemSide* elemSide,
                                         bool isTransparent, bool twoSided) {
  if (p1 == p2 || p2 == p3 || p1 == p3) return nullptr;
  return Append(std::make_unique<TPlotRecTriangle>(p3, p2, p1, color, isTransparent, twoSided, elemSide), layer);
}

void TPlotData::AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                        const TVrkPointRec& p4, TColorValue color, TPlotRecLayer layer,
                        const T3DElemSide* elemSide, bool isTransparent, bool twoSided) {
  AddTriangle(p1, p2, p3, color, layer, elemSide, isTransparent, twoSided);
  AddTriangle(p1, p3, p4, color, layer, elemSide, isTransparent, twoSided);
}

}  // namespace vrk::plot
