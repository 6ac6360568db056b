/*
 * Holds the work behind cross-section curves: their XML form, the threaded factory, the menus for
 * choosing a quantity, and the joining of loose cut pieces into ordered curves. Joining sorts the
 * groups by average position, turns each into the xy plane, chains its open segments there, turns
 * it back and finally accumulates distances along all groups. Two tolerances matter: end points
 * meet within 1e-10 per coordinate, while positions are ranked with 1e-5. Segments must hold at
 * least one point once they reach the joining helpers, so empty ones are removed beforehand.
 */
#include "curves/crosssection/cs_curve_connection.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

#include "curves/curves_errors.h"
#include "geometry/matrix.h"
#include "reports/menu_tree.h"
#include "reports/report_manager.h"
#include "results/datamodel/data_model.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

using geometry::TVrkPointRec;
using TSegmentIndex = std::size_t;

// -1, 0 or 1: equal within "tolerance".
int CsCompareValue(double a, double b, double tolerance) {
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

// The default tolerance: max(min(|a|, |b|) 1e-12, 1e-12).
int CsCompareValueDefault(double a, double b) {
  // For 1000 and 2000 the tolerance is 1e-9; for values below 1 in size the floor of 1e-12
  // applies, so that comparing with 0 still leaves some room.
  return CsCompareValue(a, b, std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12));
}

// Compares coordinate by coordinate, not by distance. The joiner applies it to rotated points, so
// ends that met before the rotation must still agree within 1e-10 after it.
bool CsSamePoint(const TVrkPointRec& a, const TVrkPointRec& b) {
  return std::fabs(a.X - b.X) <= 1e-10 && std::fabs(a.Y - b.Y) <= 1e-10 && std::fabs(a.Z - b.Z) <= 1e-10;
}

// z, then y, then x.
int CsComparePositions(const TVrkPointRec& a, const TVrkPointRec& b) {
  // A later coordinate counts only when the earlier ones tie: (1, 5, 0) comes before (0, 0, 2),
  // because z decides at once.
  if (int c = CsCompareValue(a.Z, b.Z, 1e-5)) return c;
  if (int c = CsCompareValue(a.Y, b.Y, 1e-5)) return c;
  return CsCompareValue(a.X, b.X, 1e-5);
}

// y, then -x: the greater is higher, or as high and further left.
int CsCompareTopLeft(const TVrkPointRec& a, const TVrkPointRec& b) {
  if (int c = CsCompareValue(a.Y, b.Y, 1e-5)) return c;
  return CsCompareValue(-a.X, -b.X, 1e-5);
}

// Neither this nor CsLast checks for an empty segment, for which front() and back() are undefined.
const TVrkPointRec& CsFirst(const TCrossSectionCurveSegment& segment) { return segment.front().Position; }
const TVrkPointRec& CsLast(const TCrossSectionCurveSegment& segment) { return segment.back().Position; }

// A single point counts as closed, as does a ring whose ends meet; ConnectSegments leaves both
// out.
bool CsIsClosed(const TCrossSectionCurveSegment& segment) {
  return segment.size() == 1 || CsSamePoint(CsFirst(segment), CsLast(segment));
}

TVrkPointRec CsAveragePosition(const std::vector<const TCrossSectionCurveSegment*>& segments) {
  TVrkPointRec sum{0, 0, 0};
  std::size_t count = 0;
  for (const TCrossSectionCurveSegment* segment : segments)
    for (const TCrossSectionCurvePoint& point : *segment) {
      sum.X += point.Position.X;
      sum.Y += point.Position.Y;
      sum.Z += point.Position.Z;
      ++count;
    }
  // Without points the result is the origin, which avoids dividing by zero. Otherwise all points
  // weigh the same, so a densely sampled piece pulls the average towards itself.
  if (count == 0) return sum;
  const double f = 1.0 / static_cast<double>(count);
  return TVrkPointRec{sum.X * f, sum.Y * f, sum.Z * f};
}

TVrkPointRec CsGroupAverage(const TCrossSectionCurveSegmentGroup& group) {
  std::vector<const TCrossSectionCurveSegment*> segments;
  for (const TCrossSectionCurveSegment& segment : group.Segments) segments.push_back(&segment);
  return CsAveragePosition(segments);
}

TVrkPointRec CsTopLeftPoint(const TCrossSectionCurveSegment& segment) {
  TVrkPointRec best = segment.front().Position;
  for (const TCrossSectionCurvePoint& point : segment)
    if (CsCompareTopLeft(point.Position, best) > 0) best = point.Position;
  return best;
}

// Halfway between the two ends, not halfway along the curve.
TVrkPointRec CsMidPoint(const TCrossSectionCurveSegment& segment) {
  const TVrkPointRec& a = CsFirst(segment);
  const TVrkPointRec& b = CsLast(segment);
  return TVrkPointRec{(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
}

void CsTransform(TCrossSectionCurveSegmentGroup& group, const geometry::TMatrix4d& matrix) {
  for (TCrossSectionCurveSegment& segment : group.Segments)
    for (TCrossSectionCurvePoint& point : segment) {
      const geometry::TVector3d p =
          geometry::Vector3dTransform({point.Position.X, point.Position.Y, point.Position.Z}, matrix);
      point.Position = TVrkPointRec{p[0], p[1], p[2]};
    }
}

// The joining of one group: the segments live in "All" (so that a segment
// walked again by a later path is the one object), paths are lists of
// indices into it.
class TCsSegmentJoiner {
 public:
  // Compares all pairs of segments, so the cost grows with the square of their number. The
  // neighbour lists hold indices, which stay valid when UnloopPath later appends to All.
  explicit TCsSegmentJoiner(std::vector<TCrossSectionCurveSegment> segments) : All(std::move(segments)) {
    Neighbours.resize(All.size());
    for (TSegmentIndex i = 0; i < All.size(); ++i)
      for (TSegmentIndex j = 0; j < All.size(); ++j)
        if (i != j && ShareEndPoint(All[i], All[j])) Neighbours[i].push_back(j);
    Processed.assign(All.size(), false);
  }

  // Each round takes one start, walks a path from it, and marks the path's segments as processed.
  // The start is always an unprocessed segment, so every round makes progress and the loop ends.
  std::vector<TCrossSectionCurveSegment> Join() {
    std::vector<TSegmentIndex> order;
    while (std::optional<TSegmentIndex> start = FindNextStartSegment()) {
      std::vector<TSegmentIndex> path = WalkPath(*start);
      OrientPathSegments(path);
      // UnloopPath picks its opening by these angles, so they must be computed before it runs.
      ComputeAnglesInXYPlane(path);
      // Two joined segments always share an end point and would look like a ring, hence the demand
      // for more than two.
      if (path.size() > 2 && ShareEndPoint(All[path.front()], All[path.back()])) UnloopPath(path);
      for (TSegmentIndex index : path) {
        // WalkPath may cross segments that an earlier path has taken. Skipping them keeps each
        // index once in the order, which the moves below rely on: a second move would yield an
        // empty segment.
        if (index < Processed.size() && Processed[index]) continue;
        // A piece cut off by UnloopPath has an index past the end of Processed. With five segments
        // the first such piece is number 5, and Processed grows to six.
        if (index >= Processed.size()) Processed.resize(index + 1, false);
        Processed[index] = true;
        order.push_back(index);
      }
    }
    std::vector<TCrossSectionCurveSegment> result;
    result.reserve(order.size());
    for (TSegmentIndex index : order) result.push_back(std::move(All[index]));
    return result;
  }

 private:
  // The pieces still run in arbitrary directions, so either end may meet either end.
  static bool ShareEndPoint(const TCrossSectionCurveSegment& a, const TCrossSectionCurveSegment& b) {
    return CsSamePoint(CsFirst(a), CsFirst(b)) || CsSamePoint(CsFirst(a), CsLast(b)) ||
           CsSamePoint(CsLast(a), CsFirst(b)) || CsSamePoint(CsLast(a), CsLast(b));
  }

  bool IsProcessed(TSegmentIndex index) const { return index < Processed.size() && Processed[index]; }

  // The greatest unprocessed segment by its top-left point, then by its
  // midpoint; none when every candidate is processed.
  std::optional<TSegmentIndex> FindTopLeftUnprocessedSegment(const std::vector<TSegmentIndex>& candidates) const {
    std::optional<TSegmentIndex> best;
    for (TSegmentIndex index : candidates) {
      if (IsProcessed(index)) continue;
      if (!best) {
        best = index;
        continue;
      }
      // Segments that share their top-left point tie here and the midpoint decides. From (0, 2),
      // one to (2, 2) has midpoint (1, 2) and one to (0, 0) has (0, 1), so the first wins. If that
      // ties too, the earlier candidate stays.
      int c = CsCompareTopLeft(CsTopLeftPoint(All[index]), CsTopLeftPoint(All[*best]));
      if (c == 0) c = CsCompareTopLeft(CsMidPoint(All[index]), CsMidPoint(All[*best]));
      if (c > 0) best = index;
    }
    return best;
  }

  // Follows a chain away from "from" until no unvisited neighbour is left, and returns the last
  // segment; none when the chain branches. Processed segments count as visited. In a ring 0-1-2-3,
  // going from 0 through 1 ends at 3, the other neighbour of 0.
  std::optional<TSegmentIndex> FindChainEnd(TSegmentIndex from, TSegmentIndex firstNeighbour) const {
    std::vector<bool> visited = Processed;
    visited.resize(All.size(), false);
    visited[from] = true;
    TSegmentIndex current = firstNeighbour;
    while (true) {
      visited[current] = true;
      std::vector<TSegmentIndex> next;
      for (TSegmentIndex n : Neighbours[current])
        if (!visited[n]) next.push_back(n);
      if (next.size() >= 2) return std::nullopt;
      if (next.empty()) return current;
      current = next.front();
    }
  }

  // Starts from the top-left segment, but when it lies inside a chain (exactly two open
  // neighbours) moves to the better of the chain's two ends, so that one walk can cover the whole
  // chain. For 0-1-2 with 1 on top, the choice is between 0 and 2. At a branch the top-left
  // segment itself is kept.
  std::optional<TSegmentIndex> FindNextStartSegment() const {
    // Sized by Neighbours, not All: pieces appended by UnloopPath have no neighbour list and are
    // already processed in the same round.
    std::vector<TSegmentIndex> all(Neighbours.size());
    for (TSegmentIndex i = 0; i < all.size(); ++i) all[i] = i;
    const std::optional<TSegmentIndex> s = FindTopLeftUnprocessedSegment(all);
    if (!s) return std::nullopt;
    std::vector<TSegmentIndex> open;
    for (TSegmentIndex n : Neighbours[*s])
      if (!IsProcessed(n)) open.push_back(n);
    if (open.size() != 2) return s;
    const std::optional<TSegmentIndex> end1 = FindChainEnd(*s, open[0]);
    const std::optional<TSegmentIndex> end2 = FindChainEnd(*s, open[1]);
    if (!end1 || !end2) return s;
    return FindTopLeftUnprocessedSegment({*end1, *end2});
  }

  // A the far end of the current segment, B the shared point, C the far
  // end of the candidate; positive for a clockwise (right) turn at B.
  double TriangularArea(TSegmentIndex current, TSegmentIndex candidate) const {
    const TCrossSectionCurveSegment& cur = All[current];
    const TCrossSectionCurveSegment& can = All[candidate];
    // These values fit the case where the end of "cur" meets the start of "can"; the tests below
    // replace them for the other three. When the segments share both ends, the last match wins.
    TVrkPointRec a = CsFirst(cur), b = CsLast(cur), c = CsLast(can);
    if (CsSamePoint(CsFirst(cur), CsFirst(can))) {
      a = CsLast(cur);
      b = CsFirst(cur);
      c = CsLast(can);
    }
    if (CsSamePoint(CsFirst(cur), CsLast(can))) {
      a = CsLast(cur);
      b = CsFirst(cur);
      c = CsFirst(can);
    }
    if (CsSamePoint(CsLast(cur), CsLast(can))) {
      a = CsFirst(cur);
      b = CsLast(cur);
      c = CsFirst(can);
    }
    // Signed area by the trapezoid rule, ignoring z, which is why the group is turned into the xy
    // plane first. For A (0, 0), B (1, 0) and C (1, -1), a right turn, it gives 0.5; with C (1, 1)
    // it gives -0.5.
    return 0.5 * ((b.X - a.X) * (a.Y + b.Y) + (c.X - b.X) * (b.Y + c.Y) + (a.X - c.X) * (c.Y + a.Y));
  }

  std::optional<TSegmentIndex> FindNextElement(TSegmentIndex current, const std::vector<bool>& visited) const {
    std::vector<std::pair<double, TSegmentIndex>> candidates;
    for (TSegmentIndex n : Neighbours[current]) candidates.emplace_back(TriangularArea(current, n), n);
    // Sorted upwards and read from the back, so the unvisited neighbour with the greatest signed
    // area comes first. Among equal areas the one later in the neighbour list is taken. Lengths
    // count too, so this is not purely the sharpest right turn.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& x, const auto& y) { return CsCompareValueDefault(x.first, y.first) < 0; });
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
      if (!visited[it->second]) return it->second;
    return std::nullopt;
  }

  std::vector<TSegmentIndex> WalkPath(TSegmentIndex start) const {
    std::vector<TSegmentIndex> path;
    // The marks belong to this walk alone and Processed is not consulted, so the path may pass
    // through segments of earlier paths; Join filters those out.
    std::vector<bool> visited(All.size(), false);
    std::optional<TSegmentIndex> current = start;
    while (current && !visited[*current]) {
      visited[*current] = true;
      path.push_back(*current);
      current = FindNextElement(*current, visited);
    }
    return path;
  }

  // Turns segments so that the end of one meets the start of the next. If a runs (1, 0) to (0, 0)
  // and b runs (1, 0) to (2, 0), their starts meet; a is reversed and the path reads (0, 0), (1,
  // 0), (2, 0).
  void OrientPathSegments(const std::vector<TSegmentIndex>& path) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      TCrossSectionCurveSegment& a = All[path[i - 1]];
      TCrossSectionCurveSegment& b = All[path[i]];
      if (CsSamePoint(CsFirst(a), CsFirst(b))) std::reverse(a.begin(), a.end());
      if (CsSamePoint(CsFirst(a), CsLast(b))) {
        std::reverse(b.begin(), b.end());
        if (i == 1) std::reverse(a.begin(), a.end());
      }
      if (CsSamePoint(CsLast(a), CsLast(b))) std::reverse(b.begin(), b.end());
    }
  }

  void ComputeAnglesInXYPlane(const std::vector<TSegmentIndex>& path) {
    if (path.empty()) return;
    std::vector<const TCrossSectionCurveSegment*> segments;
    for (TSegmentIndex index : path) segments.push_back(&All[index]);
    // The centre is that of this path, so a segment walked again by a later path gets new angles.
    const TVrkPointRec origin = CsAveragePosition(segments);
    constexpr double kTwoPi = 2 * std::numbers::pi;
    for (TSegmentIndex index : path)
      for (TCrossSectionCurvePoint& point : All[index]) {
        // With x and y swapped in atan2, the angle starts at the top and grows clockwise: a point
        // straight above the centre has 0, one to the right 90 and, after the shift below, one to
        // the left 270 degrees.
        double angle = std::atan2(point.Position.X - origin.X, point.Position.Y - origin.Y);
        if (angle < 0) angle += kTwoPi;
        // A point a hair left of the top, say at -1e-13, would otherwise end up at almost 360
        // degrees and be missed as the smallest angle.
        if (std::fabs(angle - kTwoPi) <= 1e-12 || angle >= kTwoPi) angle = 0;
        point.Angle = angle * 180 / std::numbers::pi;
      }
  }

  // Opens a ring at its point of smallest angle. The segment holding that point moves to the
  // front; if the point lies inside it, the part before is cut off and becomes the last segment of
  // the path. Angles 350, 355, 2, 10 leave 2, 10 in front and put 350, 355 at the end.
  void UnloopPath(std::vector<TSegmentIndex>& path) {
    if (path.empty())
      throw ECurvesError("Fatal error: empty segment loop found during cross section curves path unlooping algorithm");
    std::size_t chosen = 0;
    double chosenMin = 0, chosenMean = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const TCrossSectionCurveSegment& segment = All[path[i]];
      if (segment.empty())
        throw ECurvesError("Fatal error: empty segment found during cross section curves path unlooping algorithm");
      double minimum = segment.front().Angle, sum = 0;
      for (const TCrossSectionCurvePoint& point : segment) {
        minimum = std::min(minimum, point.Angle);
        sum += point.Angle;
      }
      const double mean = sum / static_cast<double>(segment.size());
      // Neighbours may share the smallest point, and then the greater mean wins. Of segments with
      // angles 2, 20 (mean 11) and 340, 2 (mean 171) the second is chosen; it is then cut so that
      // 340 goes to the end of the path.
      if (i == 0 || minimum < chosenMin || (minimum == chosenMin && mean > chosenMean)) {
        chosen = i;
        chosenMin = minimum;
        chosenMean = mean;
      }
    }
    // Rotating keeps the cyclic order, so the segments still follow one another round the ring.
    std::rotate(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(chosen), path.end());
    TCrossSectionCurveSegment& first = All[path.front()];
    std::size_t k = 0;
    for (std::size_t i = 1; i < first.size(); ++i)
      if (first[i].Angle < first[k].Angle) k = i;
    if (k == 0) return;
    TCrossSectionCurveSegment head(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(k));
    first.erase(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(k));
    // Appending may reallocate All and leave "first" dangling, so it must not be used after this;
    // the path's indices remain valid.
    All.push_back(std::move(head));
    path.push_back(All.size() - 1);
  }

  std::vector<TCrossSectionCurveSegment> All;
  // For each original segment, the segments that share an end point with it; fixed after
  // construction.
  std::vector<std::vector<TSegmentIndex>> Neighbours;
  std::vector<bool> Processed;
};

double CsNumber(const pugi::xml_node& parent, const char* name) {
  const pugi::xml_node child = parent.child(name);
  // A missing element reads as 0, just like one without text.
  return child ? child.text().as_double(0) : 0;
}

void CsWriteNumber(pugi::xml_node& parent, const char* name, double value) {
  parent.append_child(name).text().set(value);
}

}  // namespace

// ---- records and their XML ----

void TCrossSectionCurvePoint::SaveToXML(pugi::xml_node& parent) const {
  CsWriteNumber(parent, "Angle", Angle);
  CsWriteNumber(parent, "Distance", Distance);
  CsWriteNumber(parent, "Value", Value);
  pugi::xml_node position = parent.append_child("Position");
  CsWriteNumber(position, "X", Position.X);
  CsWriteNumber(position, "Y", Position.Y);
  CsWriteNumber(position, "Z", Position.Z);
}

// A missing number becomes 0, but a missing "Position" leaves the position as it was.
void TCrossSectionCurvePoint::LoadFromXML(const pugi::xml_node& parent) {
  Angle = CsNumber(parent, "Angle");
  Distance = CsNumber(parent, "Distance");
  Value = CsNumber(parent, "Value");
  if (const pugi::xml_node position = parent.child("Position"))
    Position = TVrkPointRec{CsNumber(position, "X"), CsNumber(position, "Y"), CsNumber(position, "Z")};
}

TCrossSectionCurveSegmentGroup TCrossSectionCurveSegmentGroup::FromXML(const pugi::xml_node& parent) {
  TCrossSectionCurveSegmentGroup group;
  group.LoadFromXML(parent);
  return group;
}

void TCrossSectionCurveSegmentGroup::SaveToXML(pugi::xml_node& parent) const {
  pugi::xml_node plane = parent.append_child("Plane");
  CsWriteNumber(plane, "X", Plane[0]);
  CsWriteNumber(plane, "Y", Plane[1]);
  CsWriteNumber(plane, "Z", Plane[2]);
  CsWriteNumber(plane, "W", Plane[3]);
  pugi::xml_node segments = parent.append_child("CrossSectionSegments");
  for (const TCrossSectionCurveSegment& segment : Segments) {
    pugi::xml_node segmentNode = segments.append_child("CrossSectionSegment");
    for (const TCrossSectionCurvePoint& point : segment) {
      pugi::xml_node pointNode = segmentNode.append_child("CrossSectionPoint");
      point.SaveToXML(pointNode);
    }
  }
}

// Segments are appended to those already present; FromXML avoids a mixture by starting from a new
// group. Without a "Plane" element all four components become 0.
void TCrossSectionCurveSegmentGroup::LoadFromXML(const pugi::xml_node& parent) {
  const pugi::xml_node plane = parent.child("Plane");
  Plane = {CsNumber(plane, "X"), CsNumber(plane, "Y"), CsNumber(plane, "Z"), CsNumber(plane, "W")};
  const pugi::xml_node segments = parent.child("CrossSectionSegments");
  if (!segments) return;
  for (const pugi::xml_node segmentNode : segments.children("CrossSectionSegment")) {
    TCrossSectionCurveSegment& segment = Segments.emplace_back();
    for (const pugi::xml_node pointNode : segmentNode.children("CrossSectionPoint"))
      segment.emplace_back().LoadFromXML(pointNode);
  }
}

// ---- connection data ----

TCsCurvesConnectionData::TCsCurvesConnectionData(TCrossSectionCurveDataFactory factory)
    : FFactory(std::make_shared<const TCrossSectionCurveDataFactory>(std::move(factory))) {}

TCrossSectionCurveDataFactory TCsCurvesConnectionData::CrossSectionCurveDataFactory() const {
  // The closure holds the stored factory itself, not this object, and can therefore outlive the
  // connection data.
  std::shared_ptr<const TCrossSectionCurveDataFactory> stored = FFactory;
  return [stored](const std::vector<std::int32_t>& steps, model::TContourType contourType) {
    TCrossSectionCurveStepGroups result;
    // The task writes to a local through a reference, so it must have finished before "result" is
    // returned.
    runtime::TVrkTaskController::ExecuteThreaded(runtime::TranslateUiText("Creating cross section curves"),
                                                 [&] { result = (*stored)(steps, contourType); });
    return result;
  };
}

// The copy shares the factory through its pointer. It is a plain base object, so a derived class
// has to override this to keep its own type and members.
std::unique_ptr<TCsCurvesConnectionData> TCsCurvesConnectionData::Clone() const {
  auto copy = std::make_unique<TCsCurvesConnectionData>(*this);
  return copy;
}

namespace {

bool IsHiddenCsCurvesQuantity(std::int32_t tag) {
  // The range test relies on the order of the enum: a value inserted between these two is hidden
  // as well.
  return tag == model::ctPlasticPoint ||
         (tag >= model::ctPlasticPointHistoryMohrCoulomb && tag <= model::ctPlasticPointHistoryLiquefaction);
}

constexpr std::int32_t kPlasticPointHistoryReportID = 645;

TCsCurvesResultMenuItem CopyCsCurvesResultMenuItem(const reports::TVrkMenuItem& source) {
  TCsCurvesResultMenuItem item;
  item.Caption = source.Caption();
  item.ImageIndex = source.ImageIndex();
  item.Visible = source.Visible();
  // A report item takes its tag from its report's main quantity; other items use the tag they
  // carry.
  const auto* report = dynamic_cast<const reports::TReportMenuItem*>(&source);
  if (report != nullptr) {
    const reports::TReportInformation* information = report->ReportInformation();
    item.Tag = information != nullptr ? static_cast<std::int32_t>(information->GetMainContourType()) : 0;
    if (information != nullptr && information->ID() == kPlasticPointHistoryReportID) item.Visible = false;
  } else {
    item.Tag = source.Tag();
  }
  const bool quantity = item.Tag != model::ctUndefined && item.Tag != model::ctNone;
  if (IsHiddenCsCurvesQuantity(item.Tag)) item.Visible = false;
  // A leaf that names no quantity (a display switch of the view, a report
  // without information) would switch the curves to nothing: not offered.
  if (source.Count() == 0 && !quantity && item.Caption != "-") item.Visible = false;
  // A parent without a quantity just opens its submenu, while a parent that names one can also be
  // chosen itself.
  item.Clickable = source.Count() == 0 || quantity;
  for (int i = 0; i < source.Count(); ++i) item.Items.push_back(CopyCsCurvesResultMenuItem(*source.Items(i)));
  // Comes after the recursion, so hiding works upwards: a submenu whose children all became hidden
  // disappears too, and so may its parent.
  if (!item.Items.empty() &&
      std::none_of(item.Items.begin(), item.Items.end(), [](const TCsCurvesResultMenuItem& c) { return c.Visible; }))
    item.Visible = false;
  return item;
}

}  // namespace

// The result follows the order of "names", not that of the main menu. The first menu matching by
// name or caption is taken, and a name without a match is passed over silently.
std::vector<TCsCurvesResultMenuItem> CopyCsCurvesResultMenus(const reports::TVrkMenuItem& mainMenu,
                                                             const std::vector<std::string>& names) {
  std::vector<TCsCurvesResultMenuItem> menus;
  for (const std::string& name : names)
    for (int i = 0; i < mainMenu.Count(); ++i) {
      const reports::TVrkMenuItem& menu = *mainMenu.Items(i);
      if (menu.Name() != name && !reports::SameMenuCaption(menu.Caption(), name)) continue;
      menus.push_back(CopyCsCurvesResultMenuItem(menu));
      break;
    }
  return menus;
}

void PrepareCsCurveResultData(const results::TDataModel& dataModel,
                              const std::function<void(std::span<const model::TContourType>)>& prepareResultData,
                              model::TContourType contourType, std::int32_t calcParameterIndex) {
  if (!prepareResultData) return;
  if (contourType == model::ctCalcParameter) {
    // A calculated parameter is derived from other quantities, so those are prepared instead of
    // the parameter itself. The span merely views this local array, so the callback must not keep
    // it.
    const model::TContourTypeArray needed = dataModel.GetCalcContourTypes(calcParameterIndex);
    prepareResultData(std::span<const model::TContourType>(needed.data(), needed.size()));
  } else {
    prepareResultData(std::span<const model::TContourType>(&contourType, 1));
  }
}

// ---- joining ----

geometry::TVector4d OrientCrossSectionPlane(const geometry::TVector4d& plane) {
  constexpr double third = 1.0 / 3.0;
  // An axis-parallel normal ends up along +x, -y or +z whichever way the cut was made: (0, 0, -1)
  // becomes (0, 0, 1) and (0, 1, 0) becomes (0, -1, 0). Top-left then means the same for both
  // directions of such a cut.
  if (plane[0] < -third || plane[1] > third || plane[2] < -third) return {-plane[0], -plane[1], -plane[2], plane[3]};
  return plane;
}

// Expects the group already turned into the xy plane, as angles and turns use x and y only. Empty,
// single-point and closed segments are dropped, so the group may come out without any segment.
void ConnectSegments(TCrossSectionCurveSegmentGroup& group) {
  std::vector<TCrossSectionCurveSegment> open;
  for (TCrossSectionCurveSegment& segment : group.Segments)
    if (!segment.empty() && !CsIsClosed(segment)) open.push_back(std::move(segment));
  group.Segments.clear();
  if (open.empty()) return;
  group.Segments = TCsSegmentJoiner(std::move(open)).Join();
}

namespace {

double CsSquaredDistance(const TVrkPointRec& a, const TVrkPointRec& b) {
  const double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
  return dx * dx + dy * dy + dz * dz;
}

// A group of a line section runs from the end nearer its start point: the
// joining walks from the top-left end, which for a section drawn upwards
// or from right to left is its far end.
void OrientFromStart(TCrossSectionCurveSegmentGroup& group) {
  if (!group.Start || group.Segments.empty()) return;
  const TVrkPointRec& head = CsFirst(group.Segments.front());
  const TVrkPointRec& tail = CsLast(group.Segments.back());
  // Squared distances suffice for a comparison, and a tie keeps the present direction. With the
  // start at (0, 0, 0), a head at (0, 5, 0) and a tail at the start, 0 is less than 25 and the
  // group is turned.
  if (CsSquaredDistance(tail, *group.Start) >= CsSquaredDistance(head, *group.Start)) return;
  // Both the list and the points inside each segment are reversed; doing just one would break the
  // joints.
  std::reverse(group.Segments.begin(), group.Segments.end());
  for (TCrossSectionCurveSegment& segment : group.Segments) std::reverse(segment.begin(), segment.end());
}

}  // namespace

// The distance runs on through segments and groups. Points (0, 0, 0) and (3, 4, 0) get 0 and 5,
// and a second group then starts at 5. A group's first segment must not be empty if others hold
// points, because its first point is looked up to detect the start of the group.
void ComputeCurveDistances(TCrossSectionCurveGroups& groups) {
  const TCrossSectionCurvePoint* previous = nullptr;
  for (TCrossSectionCurveSegmentGroup& group : groups) {
    for (TCrossSectionCurveSegment& segment : group.Segments) {
      for (TCrossSectionCurvePoint& point : segment) {
        if (previous == nullptr) {
          point.Distance = 0;
        } else if (&point == &group.Segments.front().front()) {
          // A new group continues at the distance reached: the gap between
          // groups does not count.
          point.Distance = previous->Distance;
        } else {
          const double dx = point.Position.X - previous->Position.X;
          const double dy = point.Position.Y - previous->Position.Y;
          const double dz = point.Position.Z - previous->Position.Z;
          point.Distance = previous->Distance + std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        previous = &point;
      }
    }
  }
}

void OrderCrossSectionCurveGroups(TCrossSectionCurveGroups& groups) {
  // Pieces without points cannot be joined or measured: drop them first.
  for (TCrossSectionCurveSegmentGroup& group : groups)
    std::erase_if(group.Segments, [](const TCrossSectionCurveSegment& segment) { return segment.empty(); });
  std::erase_if(groups, [](const TCrossSectionCurveSegmentGroup& group) { return group.Segments.empty(); });
  std::vector<std::pair<TVrkPointRec, TCrossSectionCurveSegmentGroup>> sorted;
  // The average is computed before the group is emptied: std::move is only a cast, and the actual
  // move happens inside emplace_back.
  for (TCrossSectionCurveSegmentGroup& group : groups) sorted.emplace_back(CsGroupAverage(group), std::move(group));
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return CsComparePositions(a.first, b.first) < 0; });
  groups.clear();
  for (auto& entry : sorted) groups.push_back(std::move(entry.second));
  const geometry::TVector4d xyPlane{0, 0, 1, 0};
  for (TCrossSectionCurveSegmentGroup& group : groups) {
    // The turned plane is stored, because the way back below rebuilds its matrix from it.
    group.Plane = OrientCrossSectionPlane(group.Plane);
    CsTransform(group, geometry::PlaneToPlaneMatrix(group.Plane, xyPlane));
  }
  for (TCrossSectionCurveSegmentGroup& group : groups) ConnectSegments(group);
  for (TCrossSectionCurveSegmentGroup& group : groups) {
    // Same planes as on the way in, so the inverse restores the original positions up to rounding.
    geometry::TMatrix4d back = geometry::PlaneToPlaneMatrix(group.Plane, xyPlane);
    geometry::Matrix4dInvert(back);
    CsTransform(group, back);
    // Needs the positions back in their original coordinates to compare them with the group's
    // start, and must precede the distances, which depend on the final direction.
    OrientFromStart(group);
  }
  ComputeCurveDistances(groups);
}

// Steps are handled independently, so the distance begins at 0 again for each of them.
void OrderCrossSectionCurveSegments(TCrossSectionCurveStepGroups& lists) {
  for (TCrossSectionCurveGroups& groups : lists) OrderCrossSectionCurveGroups(groups);
}

}  // namespace vrk::curves
