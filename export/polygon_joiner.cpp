/*
 * Merges polygons by comparing vertex numbers instead of coordinates. AddPolygon turns points into
 * indices of the shared table, cleans the outline and hands it to JoinPolygon, which absorbs the
 * stored polygons that share an edge with it and stores the result. Points are never removed from
 * the table, so indices stay valid throughout. FixAllStraightLines belongs after the last
 * AddPolygon, because it drops vertices that later polygons may need in order to match.
 */
#include "export/polygon_joiner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "export/export_errors.h"

namespace vrk::exports {

namespace {

using geometry::TVrkPointRec;

// The remainder of a negative number is negative in C++, hence the second step: Wrap(-1, 4) is 3.
// n must not be 0.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// The angle between two vectors; 0 when either is shorter than 1e-12.
double JoinAngle(const TVrkPointRec& a, const TVrkPointRec& b) {
  const double la = a.GetVectorLength(), lb = b.GetVectorLength();
  if (la < 1e-12 || lb < 1e-12) return 0;
  const double c = TVrkPointRec::Dot(a, b) / (la * lb);
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}

}  // namespace

void TJoinPoly::Cleanup() {
  std::vector<int>& p = Indices;
  for (;;) {
    // Repeated vertices.
    for (int i = static_cast<int>(p.size()) - 1; i >= 0; --i) {
      // Walking backwards keeps the positions still to be visited in place after an erase.
      const int n = static_cast<int>(p.size());
      if (i < n && p[i] == p[Wrap(i + 1, n)]) p.erase(p.begin() + i);
    }
    // Back and forth: A B A leaves A.
    for (int i = static_cast<int>(p.size()) - 2; i >= 0; --i) {
      const int n = static_cast<int>(p.size());
      if (n < 2) break;
      if (i >= n - 1) continue;
      // For 1 2 3 2 4 this removes 2 3 and leaves 1 2 4.
      if (p[i] == p[Wrap(i + 2, n)]) {
        p.erase(p.begin() + i);
        p.erase(p.begin() + i);
      }
    }
    // Across the start.
    const int n = static_cast<int>(p.size());
    // The loop above never tests the last position, so a spike with its tip at the start is caught
    // here: 5 1 2 3 1 becomes 2 3 1. The cut can create new repeats, so the passes start again.
    if (n > 2 && p[n - 1] == p[1]) {
      p.erase(p.begin());
      p.erase(p.begin());
      continue;
    }
    return;
  }
}

int TPolygonJoiner::AddPoint(const TVrkPointRec& point) {
  // The first match wins and keeps its coordinates.
  for (int i = 0; i < static_cast<int>(FPoints.size()); ++i)
    if (TVrkPointRec::Distance(FPoints[i], point) < 1e-5) return i;
  FPoints.push_back(point);
  return static_cast<int>(FPoints.size()) - 1;
}

void TPolygonJoiner::AddPolygon(const std::vector<TVrkPointRec>& points) {
  TJoinPoly polygon;
  for (const TVrkPointRec& point : points) polygon.Indices.push_back(AddPoint(point));
  polygon.Cleanup();
  if (polygon.Indices.size() < 3) return;
  JoinPolygon(std::move(polygon));
}

bool TPolygonJoiner::SharesEdge(const TJoinPoly& a, const TJoinPoly& b) {
  const int na = static_cast<int>(a.Indices.size()), nb = static_cast<int>(b.Indices.size());
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) {
      const int a0 = a.Indices[i], a1 = a.Indices[Wrap(i + 1, na)];
      const int b0 = b.Indices[j], b1 = b.Indices[Wrap(j + 1, nb)];
      if ((a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0)) return true;
    }
  return false;
}

// Splices b into a at the first shared edge found. For a = 0 1 2 and b = 2 1 3 the edge 1 2 is
// shared, so 3 goes between them and a becomes 0 1 3 2.
bool TPolygonJoiner::MergePolygon(TJoinPoly& a, const TJoinPoly& b) {
  const int na = static_cast<int>(a.Indices.size()), nb = static_cast<int>(b.Indices.size());
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) {
      const int a0 = a.Indices[i], a1 = a.Indices[Wrap(i + 1, na)];
      const int b0 = b.Indices[j], b1 = b.Indices[Wrap(j + 1, nb)];
      const bool same = a0 == b0 && a1 == b1;
      const bool opposite = !same && a0 == b1 && a1 == b0;
      if (!same && !opposite) continue;
      // The rest of b, walked so that it continues a's direction.
      std::vector<int> inserted;
      for (int k = 0; k < nb - 2; ++k)
        inserted.push_back(same ? b.Indices[Wrap(j - 1 - k, nb)] : b.Indices[Wrap(j + 2 + k, nb)]);
      const int at = Wrap(i + 1, na);
      a.Indices.insert(a.Indices.begin() + at, inserted.begin(), inserted.end());
      return true;
    }
  return false;
}

void TPolygonJoiner::JoinPolygon(TJoinPoly polygon) {
  std::vector<int> touching;
  for (int k = 0; k < static_cast<int>(FPolygons.size()); ++k)
    if (SharesEdge(polygon, FPolygons[k])) touching.push_back(k);
  if (!touching.empty()) {
    // From the highest index down, so that an erase does not shift those still to come.
    for (auto k = touching.rbegin(); k != touching.rend(); ++k) {
      if (!MergePolygon(polygon, FPolygons[*k])) throw EExportError("Unable to merge polys");
      FPolygons.erase(FPolygons.begin() + *k);
    }
    // Polygons that share two edges in a row leave a spike: 0 1 2 3 with 3 2 1 5 gives 0 1 5 3 2
    // 3, which is cleaned to 0 1 5 3.
    polygon.Cleanup();
  }
  FPolygons.push_back(std::move(polygon));
}

void TPolygonJoiner::FixStraightLines(TJoinPoly& polygon) const {
  std::vector<int>& p = polygon.Indices;
  for (int i = static_cast<int>(p.size()) - 1; i >= 0; --i) {
    const int n = static_cast<int>(p.size());
    if (i >= n) continue;
    const TVrkPointRec& prev = FPoints[p[Wrap(i - 1, n)]];
    const TVrkPointRec& here = FPoints[p[i]];
    const TVrkPointRec& next = FPoints[p[Wrap(i + 1, n)]];
    const TVrkPointRec in{here.X - prev.X, here.Y - prev.Y, here.Z - prev.Z};
    const TVrkPointRec out{next.X - here.X, next.Y - here.Y, next.Z - here.Z};
    // A zero-length edge also gives angle 0, so its vertex goes too. A full reversal gives pi and
    // stays.
    if (JoinAngle(in, out) < 1e-4) p.erase(p.begin() + i);
  }
}

void TPolygonJoiner::FixAllStraightLines() {
  for (TJoinPoly& polygon : FPolygons) FixStraightLines(polygon);
}

nlohmann::json TPolygonJoiner::Encode() const {
  nlohmann::json polygons = nlohmann::json::array();
  for (const TJoinPoly& polygon : FPolygons) {
    nlohmann::json points = nlohmann::json::array();
    for (const int index : polygon.Indices) points.push_back({{"x", FPoints[index].X}, {"y", FPoints[index].Y}});
    polygons.push_back({{"points", std::move(points)}});
  }
  return {{"polygons", std::move(polygons)}};
}

}  // namespace vrk::exports
