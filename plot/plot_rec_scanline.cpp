/*
 * Builds the scan list and its parallel list of normals, then fills both with points at which iso
 * lines are labelled. One of the three Create methods must run first, because each clears both
 * lists and writes the three head entries that the later steps read by index. Pieces then come in
 * through CheckScanLine, which keeps either plane crossings or thinned midpoints, depending on the
 * scan line type. The Create methods leave that type alone, so the caller sets it to match the
 * head it built.
 */
#include "plot/plot_rec_scanline.h"

#include <cmath>

namespace vrk::plot {

namespace {
constexpr std::int32_t kIdPlane = -1, kIdMin = -2, kIdMax = -3, kIdUser = -4, kIdPosition = -5;
constexpr int kHeadCount = 3;

// The cross product normal x d, perpendicular to both, so the plane it defines contains the scan
// line and the given normal. With normal (0, 0, 1) and d (1, 0, 0) it gives (0, 1, 0).
TVrkPointRec CrossComponents(const TVrkPointRec& normal, const TVrkPointRec& d) {
  return {normal.Y * d.Z - normal.Z * d.Y, normal.Z * d.X - normal.X * d.Z, normal.X * d.Y - normal.Y * d.X};
}
}  // namespace

void TPlotRecScanline::Clear() {
  FScanList.Clear();
  FScanPointNormals.clear();
}

// Expects cleared lists: the points are appended while the normals are replaced, so older points
// would lose their matching normals.
void TPlotRecScanline::AppendHead(const model::TDataPoint& plane, const model::TDataPoint& p1,
                                  const model::TDataPoint& p2, const TVrkPointRec& normal) {
  FScanList.Add(plane);
  FScanList.Add(p1);
  FScanList.Add(p2);
  FScanPointNormals.assign(kHeadCount, normal);
}

void TPlotRecScanline::CreateMinMaxScanLine(model::TDataPoint& spMin, model::TDataPoint& spMax,
                                            const TVrkPointRec& normal) {
  Clear();
  const TVrkPointRec n = CrossComponents(normal, spMax.AsRec() - spMin.AsRec());
  const double d = TVrkPointRec::Dot(n, spMin.AsRec());
  // The IDs are set before AppendHead, so the copies in the list carry them too.
  spMin.ID = kIdMin;
  spMax.ID = kIdMax;
  AppendHead(model::TDataPoint(n, d, kIdPlane), spMin, spMax, n);
}

void TPlotRecScanline::CreateUserDefScanLine(const model::TDataPoint& sp1, const model::TDataPoint& sp2,
                                             const TVrkPointRec& normal) {
  Clear();
  model::TDataPoint p1(sp1), p2(sp2);
  p1.ID = kIdUser;
  p2.ID = kIdUser;
  const TVrkPointRec n = CrossComponents(normal, p2.AsRec() - p1.AsRec());
  AppendHead(model::TDataPoint(n, TVrkPointRec::Dot(n, p1.AsRec()), kIdPlane), p1, p2, n);
}

void TPlotRecScanline::CreateDistanceScanLine(double modelSize) {
  Clear();
  const model::TDataPoint empty(TVrkPointRec{}, 0, kIdPosition);
  // Placeholders keep the head three entries long, so recorded points start at the same index for
  // every type.
  AppendHead(empty, empty, empty, TVrkPointRec{});
  FModelSize = modelSize;
}

// The normal is not scaled to length 1, so s is a distance only up to a common factor; it serves
// for signs and ratios. Entry 0 must exist.
bool TPlotRecScanline::GetPlaneSide(double x, double y, double z, double& s) const {
  const model::TDataPoint& plane = FScanList.GetItems(0);
  s = plane.X() * x + plane.Y() * y + plane.Z() * z - plane.Value;
  return s >= 0;
}

void TPlotRecScanline::CheckScanLine(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& normal,
                                     std::int32_t num, double isoLineValue) {
  if (FScanList.Count() == 0 || FScanLineType == TScanLineType::sltOFF) return;
  if (FScanLineType == TScanLineType::sltPosition) {
    AddPositionPoint(0.5 * a + 0.5 * b, normal, num, isoLineValue);
    return;
  }
  const TVrkPointRec p1 = FScanList.GetItems(1).AsRec(), p2 = FScanList.GetItems(2).AsRec();
  double sa = 0, sb = 0;
  // Coinciding end points give a zero normal, so s is 0 everywhere and nothing is recorded. Past
  // this line one value is negative and the other is not, so the divisor below is above zero.
  if (GetPlaneSide(a.X, a.Y, a.Z, sa) == GetPlaneSide(b.X, b.Y, b.Z, sb)) return;
  // Linear interpolation to the plane: sa = -1 and sb = 3 give t = 0.25, a quarter of the way from
  // a to b.
  const double t = std::fabs(sa) / (std::fabs(sb) + std::fabs(sa));
  const TVrkPointRec x = (1 - t) * a + t * b;
  // The crossing must lie between the end points, axis by axis.
  if ((p1.X - x.X) * (p2.X - x.X) <= 1e-10 && (p1.Y - x.Y) * (p2.Y - x.Y) <= 1e-10 &&
      (p1.Z - x.Z) * (p2.Z - x.Z) <= 1e-10) {
    FScanList.Add(model::TDataPoint(x, isoLineValue, num));
    FScanPointNormals.push_back(normal);
  }
}

void TPlotRecScanline::AddPositionPoint(const TVrkPointRec& m, const TVrkPointRec& normal, std::int32_t id,
                                        double value) {
  // Starts behind the head, whose placeholder points would otherwise suppress labels near the
  // origin. The earlier point wins, so the result depends on the order of the calls. With a model
  // size of 10, a midpoint closer than 2 to one of the same iso line is dropped, or closer than
  // 0.5 to one of another line.
  for (int i = kHeadCount; i < FScanList.Count(); ++i) {
    const model::TDataPoint& entry = FScanList.GetItems(i);
    const double distance = TVrkPointRec::Distance(m, entry.AsRec());
    // Labels of one iso line stay well apart; labels of different lines
    // only must not touch.
    if (distance < (entry.ID == id ? 0.2 : 0.05) * FModelSize) return;
  }
  FScanList.Add(model::TDataPoint(m, value, id));
  FScanPointNormals.push_back(normal);
}

void TPlotRecDirectionGlyph::SetAllColors(TColorValue color) {
  SetColor(color);
  FColor1 = color;
  FColor2 = color;
  FColor3 = color;
}

}  // namespace vrk::plot
