/*
 * Fills in the single geometry records: triangles, area texts, lines, pipes and disks.
 * Constructors and setters store the corner or end points together with the colour, width and
 * flags, and do no drawing themselves. The bounding-box methods feed the stored points to the box,
 * without adding any line or pipe thickness.
 */
#include "plot/plot_rec_geometry.h"

namespace vrk::plot {

TPlotRecTriangle::TPlotRecTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                   TColorValue color, bool isTransparent, bool twoSided, const T3DElemSide* elemSide)
    : TModelPlotRec(elemSide), FP1(p1), FP2(p2), FP3(p3) {
  SetBasicProperties(color, 0.0);
  FIsTransparent = isTransparent;
  FIsTwoSided = twoSided;
  FIsDepthSensitive = true;
  // Needs the element side already stored, which the base constructor has done by now.
  const TElemSideKind kind = TModelPlotRec::GetSideKind();
  // Transparent plate and interface faces must not hide what lies behind.
  FIsDepthLeading = !((kind == model::esPlate || kind == model::esInterface) && isTransparent);
}

// Replaces only the corners; colour and flags stay as they were.
void TPlotRecTriangle::AddPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  FP1 = p1;
  FP2 = p2;
  FP3 = p3;
}

void TPlotRecTriangle::SetElemSide(const T3DElemSide* value) {
  TModelPlotRec::SetElemSide(value);
  // Overwrites a flag given to the constructor or SetTwoSided. A null side makes the triangle
  // one-sided, and the test keeps it from being dereferenced.
  FIsTwoSided = value && IsTwoSidedTriangleKind(value->FSide);
}

void TPlotRecTriangle::DoExpandBoundingBox(TBox& box) const {
  box.ExpandToContain(FP1);
  box.ExpandToContain(FP2);
  box.ExpandToContain(FP3);
}

TPlotRecQuadText::TPlotRecQuadText(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                   const TVrkPointRec& p4, TColorValue color, bool isTransparent, bool twoSided,
                                   const T3DElemSide* elemSide)
    : TPlotRecTriangle(p1, p2, p3, color, isTransparent, twoSided, elemSide), FP4(p4) {}

// This overload hides the three-point one of the base class, hence the qualified call below.
void TPlotRecQuadText::AddPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                 const TVrkPointRec& p4) {
  TPlotRecTriangle::AddPoints(p1, p2, p3);
  FP4 = p4;
}

// Leaves the line width alone, so whether IsLinear holds is decided elsewhere.
void TPlotRecLine::SetLineProperties(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint,
                                     TPenStyle lineStyle) {
  FStartPoint = startPoint;
  FEndPoint = endPoint;
  FLineStyle = lineStyle;
}

void TPlotRecLine::DoExpandBoundingBox(TBox& box) const {
  box.ExpandToContain(FStartPoint);
  box.ExpandToContain(FEndPoint);
}

TPlotRecPipe::TPlotRecPipe(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint, TColorValue color,
                           double lineWidth, const T3DElemSide* elemSide)
    : TModelPlotRec(elemSide), FStartPoint(startPoint), FEndPoint(endPoint) {
  SetBasicProperties(color, lineWidth);
}

void TPlotRecPipe::DoExpandBoundingBox(TBox& box) const {
  box.ExpandToContain(FStartPoint);
  box.ExpandToContain(FEndPoint);
}

TPlotRecSoftClusterPipe::TPlotRecSoftClusterPipe(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint,
                                                 const TVrkPointRec& normal1, const TVrkPointRec& normal2,
                                                 TColorValue color, double lineWidth, const T3DElemSide* elemSide)
    : TPlotRecPipe(startPoint, endPoint, color, lineWidth, elemSide), FNormal1(normal1), FNormal2(normal2) {}

TPlotRecPipeSelected::TPlotRecPipeSelected(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint,
                                           bool isTransparent, TColorValue color, double lineWidth,
                                           const T3DElemSide* elemSide)
    : TPlotRecPipe(startPoint, endPoint, color, lineWidth, elemSide) {
  // An inherited member cannot stand in the initializer list, so it is set once the base is built.
  FIsTransparent = isTransparent;
}

void TPlotRecDisk::SetDiskProperties(const TVrkPointRec& centerPoint, double radius, bool isFilled,
                                     const TVrkPoint* normal, bool asSymbol) {
  const TVrkPointRec& c = centerPoint;
  FCenterPoint = c;
  if (normal) {
    // The normal should have unit length, because its length scales the thickness. With radius 3
    // and normal (0, 0, 1) the offset is 0.5 on each side of the centre, giving a disk 1 thick.
    const double nx = normal->X() * radius / 6, ny = normal->Y() * radius / 6, nz = normal->Z() * radius / 6;
    // Both point objects must already exist, as they are written through and not created here.
    FStartPoint->SetPoint(c.X - nx, c.Y - ny, c.Z - nz);
    FEndPoint->SetPoint(c.X + nx, c.Y + ny, c.Z + nz);
  } else {
    // The points become opposite corners of the square around the circle: centre (10, 10) and
    // radius 3 give (7, 7) and (13, 13).
    FStartPoint->SetPoint(c.X - radius, c.Y - radius, c.Z);
    FEndPoint->SetPoint(c.X + radius, c.Y + radius, c.Z);
  }
  // A later SetRadius changes only this value; the two points keep the old radius until this
  // method runs again.
  FRadius = radius;
  FIsFilled = isFilled;
  FAsSymbol = asSymbol;
}

}  // namespace vrk::plot
