/*
 * Cuts the soil mesh with a straight line into pieces, at most one per element, each holding an
 * entry, a middle and an exit point. Building follows a fixed order: set the direction and offset
 * point, collect the entries into the soil sorted by distance, walk from each entry through
 * neighbouring elements, then drop covered, tiny and duplicate pieces. Positions along the line
 * are distances from the offset point, so DistanceOf has no use before that point is set. The
 * walks share the line's piece list and look in it for elements already cut, so they run one after
 * another. A final check gathers the broken rules into one exception, unless a toggle turns it
 * off.
 */
#include "results/crosssections/cross_section_line.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "objectmodel/hidden_toggles.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/datamodel/data_model.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/process.h"
#include "runtime/replace_file.h"

namespace vrk::results {

using geometry::TVrkPointRec;

// Shared by all lines and read without a lock, also from the threads that collect border points,
// so these must not change while a cross section is being built.
bool TCrossSectionLineToggles::UseNonCurvedOptimization = false;
bool TCrossSectionLineToggles::DumpCrossSections = false;
bool TCrossSectionLineToggles::NoLineCrossSectionExceptions = false;
bool TCrossSectionLineToggles::LineCrossSectionReferenceCheck = false;

void TCrossSectionLineToggles::ReadHiddenToggles() {
  UseNonCurvedOptimization = objectmodel::HiddenSettingEnabled("USE_CROSSSECTION_NONCURVED_OPTIMIZATION");
  DumpCrossSections = objectmodel::HiddenSettingEnabled("DUMP_CROSSSECTIONS");
  NoLineCrossSectionExceptions = objectmodel::HiddenSettingEnabled("NO_LINECROSSSECTION_EXCEPTIONS");
  LineCrossSectionReferenceCheck = objectmodel::HiddenSettingEnabled("LINECROSS_SECTION_REFERENCE_CHECK");
}

namespace {

// The walk and the border search look at side kinds 4 to 12 only. Side 0 lies outside this range
// and therefore serves as "no entry side": it excludes no side from the search.
constexpr int kFirstWalkSide = 4;
constexpr int kLastWalkSide = 12;
// The crossing tests of a whole element try side kinds 0 to 39, a wider range than the walk uses.
constexpr int kLastSideKind = 39;
// Elements looked at together on one thread for the soil's outer sides.
constexpr int kBorderBlock = 2048;

using TLineTriangle = std::array<TVrkPointRec, 3>;

// The local coordinates of a point of the element: by point location, or,
// for a point the location misses by rounding, by the barycentric
// coordinates of the corner tetrahedron.
TVrkPointRec LineLocalPosition(model::TSoilElem& soilElem, const TVrkPointRec& p) {
  double xi = 0, eta = 0, zeta = 0;
  if (soilElem.GetPointFactors(p, xi, eta, zeta, false, false)) return {xi, eta, zeta};
  const model::TShapeData& shape = soilElem.ShapeData();
  // Without four nodes there is no tetrahedron to fall back on, so the coordinates go back as the
  // failed location left them.
  if (shape.NrNodeIndices() < 4) return {xi, eta, zeta};
  TVrkPointRec corner[4], local[4];
  for (int i = 0; i < 4; ++i) {
    const int node = shape.GetNodeIndices(i);
    corner[i] = soilElem.Nodes().at(static_cast<std::size_t>(node))->Coord();
    local[i] = shape.GetShapeLocations(node);
  }
  // Cramer's rule solves r = l1 a + l2 b + l3 c, and the same weights are applied to the corners'
  // local coordinates. For p a quarter of the way from corner 0 to corner 1, l1 = 0.25 and l2 = l3
  // = 0, giving 0.75 local[0] + 0.25 local[1]. The mapping is linear, so mid-side nodes have no
  // influence.
  const TVrkPointRec a = corner[1] - corner[0], b = corner[2] - corner[0], c = corner[3] - corner[0];
  const TVrkPointRec r = p - corner[0];
  const double det = TVrkPointRec::Dot(a, TVrkPointRec::Cross(b, c));
  // A flat corner tetrahedron has no volume to divide by.
  if (det == 0) return {xi, eta, zeta};
  const double l1 = TVrkPointRec::Dot(r, TVrkPointRec::Cross(b, c)) / det;
  const double l2 = TVrkPointRec::Dot(a, TVrkPointRec::Cross(r, c)) / det;
  const double l3 = TVrkPointRec::Dot(a, TVrkPointRec::Cross(b, r)) / det;
  return (1 - l1 - l2 - l3) * local[0] + l1 * local[1] + l2 * local[2] + l3 * local[3];
}

// Measures to the nearest point of the segment, not of its infinite line. With a = (0,0,0), b =
// (2,0,0) and p = (3,0,0), t = 6/4 is clamped to 1 and the distance is 1. A segment of zero length
// counts as the point a.
bool PointOnSegment(const TVrkPointRec& p, const TVrkPointRec& a, const TVrkPointRec& b, double tolerance) {
  const TVrkPointRec ab = b - a;
  const double length2 = ab.GetSqrVectorLength();
  double t = length2 > 0 ? TVrkPointRec::Dot(p - a, ab) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return TVrkPointRec::Distance(p, a + t * ab) <= tolerance;
}

}  // namespace

// ---- the walk of one entry ----

class TPartCrosser {
 public:
  // The line's offset point and direction must already be set, because the end distance is
  // measured here. An infinite line gets an infinite end, so no finite crossing ever stops its
  // walk at P2.
  TPartCrosser(const TBorderPoint& borderPoint, TCrossSectionLine& line)
      : FLine(line),
        FStartPoint(borderPoint.Point),
        FStartSoil(borderPoint.SoilElem),
        FStartSide(borderPoint.ElementSide),
        FEndDistance(line.IsInfinite() ? std::numeric_limits<double>::infinity() : line.DistanceOf(line.P2())) {}

  void Execute();

 private:
  void FindSideCrossings(const model::TSoilElem& soilElem, int entrySide);
  void ResolveMultipleCrossings(const model::TSoilElem& soilElem);

  TCrossSectionLine& FLine;
  TVrkPointRec FStartPoint;
  model::TSoilElem* FStartSoil;
  int FStartSide;
  double FEndDistance;
  // Indexed directly by side kind, so the first four entries stay unused.
  std::array<bool, kLastWalkSide + 1> FCrossPresent{};
  std::array<TVrkPointRec, kLastWalkSide + 1> FCrossPoint{};
  // Neighbours passed over at an ambiguous crossing, kept as a way on if the chosen path stops.
  // They outlive the element they came from, until they are popped or the next ambiguous element
  // clears them.
  std::vector<model::TSoilElem*> FTestSoils;
};

// Records at most one crossing per side, from the first triangle that is hit. The entry side is
// left out, since the line would otherwise be found leaving where it came in.
void TPartCrosser::FindSideCrossings(const model::TSoilElem& soilElem, int entrySide) {
  FCrossPresent.fill(false);
  std::vector<TLineTriangle> triangles;
  for (int side = kFirstWalkSide; side <= kLastWalkSide; ++side) {
    if (side == entrySide || !soilElem.SupportsSideType(side)) continue;
    bool single = false;
    FLine.SideTriangles(soilElem, side, triangles, single);
    for (const TLineTriangle& t : triangles) {
      TVrkPointRec hit;
      if (!TVrkPointRec::TriCross(t[0], t[1], t[2], FLine.OffSetPoint(), FLine.Direction(), hit, true, 1e-10)) continue;
      if (single) {
        // Snap to a corner the line passes through.
        for (const TVrkPointRec& corner : t)
          if (TVrkPointRec::Cross(FLine.Direction(), corner - FLine.OffSetPoint()).GetSqrVectorLength() < 1e-20) {
            hit = corner;
            break;
          }
      }
      FCrossPresent[static_cast<std::size_t>(side)] = true;
      FCrossPoint[static_cast<std::size_t>(side)] = hit;
      break;
    }
  }
}

// Reduces several crossings, as when the line runs through an edge or corner, to at most one. The
// survivor is the side whose neighbour has its centre furthest along the line; the other
// neighbours become fallbacks.
void TPartCrosser::ResolveMultipleCrossings(const model::TSoilElem& soilElem) {
  FTestSoils.clear();
  const auto neighbour = [&](int side) {
    return soilElem.GetAdjacentElement(static_cast<model::TModelComponentType>(side));
  };
  const auto hasPiece = [&](const model::TSoilElem* element) {
    for (const auto& piece : FLine.CrossSectionSoilElemList())
      if (piece->SoilElem() == element) return true;
    return false;
  };
  // Never walk back into an element that already has a piece, from this walk or an earlier one.
  // This may clear every side, and the walk then adds no piece for the current element.
  for (int side = kFirstWalkSide; side <= kLastWalkSide; ++side) {
    const auto s = static_cast<std::size_t>(side);
    if (FCrossPresent[s] && neighbour(side) != nullptr && hasPiece(neighbour(side))) FCrossPresent[s] = false;
  }
  const auto projection = [&](const model::TSoilElem* element) {
    return TVrkPointRec::Dot(element->GetCenterPoint() - FLine.OffSetPoint(), FLine.Direction());
  };
  // Each comparison drops one of the two sides. With neighbour centres at 5, 7 and 6 for sides 4,
  // 6 and 9, side 4 loses to 6, then 9 loses to 6, so 6 remains and the neighbour at 9 is the
  // first fallback to be popped. A side without a neighbour loses to any other, but is kept when
  // it stands alone, so the line can still leave the soil there.
  for (int i = kFirstWalkSide; i <= kLastWalkSide; ++i) {
    if (!FCrossPresent[static_cast<std::size_t>(i)]) continue;
    for (int j = i + 1; j <= kLastWalkSide; ++j) {
      if (!FCrossPresent[static_cast<std::size_t>(j)]) continue;
      model::TSoilElem* ni = neighbour(i);
      if (ni == nullptr) {
        FCrossPresent[static_cast<std::size_t>(i)] = false;
        break;
      }
      model::TSoilElem* nj = neighbour(j);
      if (nj == nullptr) {
        FCrossPresent[static_cast<std::size_t>(j)] = false;
        continue;
      }
      if (projection(nj) >= projection(ni)) {
        FTestSoils.push_back(ni);
        FCrossPresent[static_cast<std::size_t>(i)] = false;
        break;
      }
      FTestSoils.push_back(nj);
      FCrossPresent[static_cast<std::size_t>(j)] = false;
    }
  }
}

// Moves from element to element, adding a piece from the last reached point to the exit of the
// current element. It ends at P2, outside the active soil with no fallback left, or when a
// crossing lies behind the point already reached.
void TPartCrosser::Execute() {
  model::TSoilElem* current = FStartSoil;
  int entrySide = FStartSide;
  TVrkPointRec point = FStartPoint;
  double reached = FLine.DistanceOf(point);
  bool done = false;
  // A walk visits every element at most a few times; the bound only
  // guards against a cycle in a broken neighbour table.
  std::size_t guard = 4 * static_cast<std::size_t>(FLine.DataModel().SoilElementList().Count()) + 16;
  while (current != nullptr && current->IsActive() && !done && guard-- > 0) {
    FindSideCrossings(*current, entrySide);
    int flagged = 0;
    for (bool present : FCrossPresent) flagged += present;
    if (flagged > 1) ResolveMultipleCrossings(*current);
    model::TSoilElem* next = nullptr;
    int nextSide = 0;
    for (int side = kFirstWalkSide; side <= kLastWalkSide; ++side) {
      if (!FCrossPresent[static_cast<std::size_t>(side)]) continue;
      next = current->GetAdjacentElement(static_cast<model::TModelComponentType>(side));
      // The side of the next element that faces the current one, to be skipped there as its entry
      // side.
      if (next != nullptr && next->IsActive()) nextSide = next->IsAdjacentSoil(current);
      const TVrkPointRec& hit = FCrossPoint[static_cast<std::size_t>(side)];
      const double h = FLine.DistanceOf(hit);
      // The line ends inside this element, so the piece is cut off at P2 instead of running to the
      // exit.
      if (h >= FEndDistance) {
        FLine.AddPiece(*current, point, FLine.P2());
        done = true;
      } else if (h > reached - 1e-6) {
        FLine.AddPiece(*current, point, hit);
        point = hit;
        reached = h;
      } else {
        done = true;
      }
      break;
    }
    // A dead end may come from having chosen the wrong neighbour at an edge or corner. The
    // fallback is entered with side 0 because its entry side is unknown, so all its walk sides are
    // tested.
    if ((next == nullptr || !next->IsActive()) && !done && !FTestSoils.empty()) {
      next = FTestSoils.back();
      FTestSoils.pop_back();
      nextSide = 0;
    }
    if (next == current) done = true;
    current = next;
    entrySide = nextSide;
  }
}

// ---- the line ----

TCrossSectionLine::TCrossSectionLine(TDataModel& dataModel, int crossSectionNumber, const TVrkPointRec& startPoint,
                                     const TVrkPointRec& endPoint, bool isInfinite, const TSoilElemFilter* filter)
    : TBaseCrossSection(dataModel, crossSectionNumber, startPoint, endPoint, filter) {
  CalculatePlane();
  FIsInfinite = isInfinite;
}

// The normal is a perpendicular of the line, built with the Y axis, or with Z when the line is so
// close to Y that the cross product would nearly vanish. Direction (1,0,0) gives normal (0,0,1);
// direction (0,-1,0) uses Z and gives (-1,0,0).
void TCrossSectionLine::CalculatePlane() {
  FDirection = (FP2 - FP1).Normalized();
  const TVrkPointRec u =
      std::fabs(TVrkPointRec::Dot(FDirection, {0, 1, 0})) < 0.9 ? TVrkPointRec{0, 1, 0} : TVrkPointRec{0, 0, 1};
  FNormal = TVrkPointRec::Cross(FDirection, u).Normalized();
}

TCrossSectionPoints TCrossSectionLine::GetCSPoints() const {
  return TCrossSectionPoints::Create3DLineCSPoints(FP1, FP2, FIsInfinite);
}

std::unique_ptr<TCrossSectionEvaluator> TCrossSectionLine::NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                                    model::TSoilElem& soilElem,
                                                                                    bool useSmoothing) {
  // A factory set on the line takes precedence over the base class's choice of evaluator.
  if (FEvaluatorFactory) return FEvaluatorFactory(results, soilElem, useSmoothing);
  return TBaseCrossSection::NewCrossSectionEvaluator(results, soilElem, useSmoothing);
}

// Signed distance along the line from the offset point, not from P1. It is a true length only
// because the direction is a unit vector.
double TCrossSectionLine::DistanceOf(const TVrkPointRec& point) const {
  return TVrkPointRec::Dot(point - FOffSetPoint, FDirection);
}

// Replaces the contents of the list, so callers can reuse one vector for many sides. The flag
// tells them that the single triangle's points are the side's corners.
void TCrossSectionLine::SideTriangles(const model::TSoilElem& soilElem, int side, std::vector<TLineTriangle>& triangles,
                                      bool& singleCornerTriangle) const {
  triangles.clear();
  const model::TShapeData& shape = soilElem.GetSideShapeData(static_cast<model::TModelComponentType>(side));
  const auto coordOf = [&](int index) { return soilElem.Nodes().at(static_cast<std::size_t>(index))->Coord(); };
  // On a straight six-node side the triangle of the first three nodes covers the same area as the
  // side's faces, so one test does the work of several. A curved side needs all its faces.
  singleCornerTriangle =
      TCrossSectionLineToggles::UseNonCurvedOptimization && !soilElem.IsCurved() && shape.NrNodeIndices() == 6;
  if (singleCornerTriangle) {
    triangles.push_back(
        {coordOf(shape.GetNodeIndices(0)), coordOf(shape.GetNodeIndices(1)), coordOf(shape.GetNodeIndices(2))});
    return;
  }
  for (int f = 0; f < shape.NrFaces(); ++f)
    triangles.push_back(
        {coordOf(shape.GetFaceNode(f, 0)), coordOf(shape.GetFaceNode(f, 1)), coordOf(shape.GetFaceNode(f, 2))});
}

// Demands both an entry and an exit, so an element the line merely touches in one sense is not
// crossed. The line is taken beyond P1 and P2 here, whether or not it is infinite.
bool TCrossSectionLine::IsCrossedByLine(const model::TSoilElem& soilElem) const {
  bool entry = false, exit = false;
  std::vector<TLineTriangle> triangles;
  for (int side = 0; side <= kLastSideKind && !(entry && exit); ++side) {
    if (!soilElem.SupportsSideType(side)) continue;
    bool single = false;
    SideTriangles(soilElem, side, triangles, single);
    for (const TLineTriangle& t : triangles) {
      switch (TVrkPointRec::TriCross(t[0], t[1], t[2], FOffSetPoint, FDirection, true, 1e-10)) {
        case geometry::TIntersectionType::itEntry: entry = true; break;
        case geometry::TIntersectionType::itExit: exit = true; break;
        default: break;
      }
    }
  }
  return entry && exit;
}

void TCrossSectionLine::DoBuildCrossSectionList(double) {
  CalculateLineCrossSection();
  CheckLineCrossSection();
}

void TCrossSectionLine::CalculateLineCrossSection() {
  FBorderList.clear();
  FCrossSectionSoilElemList.Clear();
  // A line this short has no usable direction. Both lists stay empty, which the later check
  // expects.
  if (TVrkPointRec::Distance(FP1, FP2) < 1e-5) return;
  FDirection = (FP2 - FP1).Normalized();
  FOffSetPoint = FP1 - 2 * FDataModel->MeshDiag() * FDirection;
  CollectBorderPoints();
  const std::vector<TBorderPoint> borders = FBorderList;
  for (const TBorderPoint& border : borders) TPartCrosser(border, *this).Execute();
  // The tiny pass may move the ends of neighbouring pieces, so duplicates are compared last, on
  // the final end points.
  RemoveCoveredSegments();
  RemoveTinySegments();
  CleanupDuplicateSegments();
}

// Keeps the list sorted by distance. A point equal to existing ones goes after them, so insertion
// order decides ties and must not depend on threads.
void TCrossSectionLine::AddBorderPoint(const TBorderPoint& point) {
  const auto at = std::upper_bound(FBorderList.begin(), FBorderList.end(), point.Distance,
                                   [](double d, const TBorderPoint& p) { return d < p.Distance; });
  FBorderList.insert(at, point);
}

void TCrossSectionLine::CollectBorderPoints() {
  // The soil's outer sides in blocks on all cores, each block's entries in
  // list order; then filed block by block as one pass in list order would.
  const model::TSoilElemList& elements = FDataModel->SoilElementList();
  const int count = elements.Count();
  // Rounds up: 5000 elements make 3 blocks, the last one holding 4096 to 4999. Each block writes
  // only its own vector, so no lock is needed, but the filter is called from several threads at
  // once.
  const int blocks = (count + kBorderBlock - 1) / kBorderBlock;
  std::vector<std::vector<TBorderPoint>> found(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Line cross-section borders", blocks, [&](int block) {
    std::vector<TBorderPoint>& entries = found[static_cast<std::size_t>(block)];
    for (int i = block * kBorderBlock; i < std::min(count, (block + 1) * kBorderBlock); ++i) {
      model::TSoilElem* soilElem = elements.Items(i);
      if (soilElem == nullptr || !soilElem->IsActive() || FFilter->ShouldSkip(*soilElem)) continue;
      for (int side = kFirstWalkSide; side <= kLastWalkSide; ++side) {
        if (!soilElem->SupportsSideType(side)) continue;
        const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(static_cast<model::TModelComponentType>(side));
        // A side counts as outer also when its neighbour is inactive or skipped by the filter, so
        // the line enters anew behind such a gap.
        if (neighbour == nullptr || !neighbour->IsActive() || FFilter->ShouldSkip(*neighbour))
          FindEntryBorderPoint(*soilElem, side, entries);
      }
    }
  });
  for (const std::vector<TBorderPoint>& entries : found)
    for (const TBorderPoint& point : entries) AddBorderPoint(point);
  // The list is sorted, so only its first and last entries are compared with the line's middle; at
  // equal distance the last is kept. This comes before the start point is added, which can
  // therefore still join the one kept.
  if (FUseOnlyTheClosestBorderPoint && FBorderList.size() >= 2) {
    const TVrkPointRec middle = 0.5 * (FP1 + FP2);
    const TBorderPoint kept = TVrkPointRec::Distance(FBorderList.back().Point, middle) >
                                      TVrkPointRec::Distance(FBorderList.front().Point, middle)
                                  ? FBorderList.front()
                                  : FBorderList.back();
    FBorderList.assign(1, kept);
  }
  if (!FIsInfinite) {
    AddStartBorderPoint();
    TrimBorderPoints();
  }
  RemoveDuplicateBorderPoints();
}

// Adds at most one entry for the side. The triangle normal must point against the direction: for
// direction (1,0,0), normal (-1,0,0) gives angle pi and is an entry, while (1,0,0) gives 0 and is
// passed over. This relies on side triangles being wound with their normals outward.
void TCrossSectionLine::FindEntryBorderPoint(model::TSoilElem& soilElem, int side,
                                             std::vector<TBorderPoint>& found) const {
  std::vector<TLineTriangle> triangles;
  bool single = false;
  SideTriangles(soilElem, side, triangles, single);
  for (const TLineTriangle& t : triangles) {
    TVrkPointRec hit;
    if (!TVrkPointRec::TriCross(t[0], t[1], t[2], FOffSetPoint, FDirection, hit, false, 1e-10)) continue;
    if (TVrkPointRec::Angle(TVrkPointRec::TriNormal(t[0], t[1], t[2]), FDirection) <= std::numbers::pi / 2) continue;
    found.push_back({DistanceOf(hit), hit, &soilElem, side, btEnterSoil});
    return;
  }
}

// Gives a finite line that begins inside the soil its first entry, since no outer side is crossed
// there.
void TCrossSectionLine::AddStartBorderPoint() {
  // Chooses between elements that share P1: one the line does not cross is ruled out, and of two
  // crossed ones the larger sum of node distances from the offset point wins, which favours the
  // element ahead. On a tie the current one stays.
  const auto select = [this](model::TSoilElem* current, model::TSoilElem* candidate) -> model::TSoilElem* {
    if (candidate != nullptr && !IsCrossedByLine(*candidate)) candidate = nullptr;
    if (current == nullptr) return candidate;
    if (candidate == nullptr) return current;
    const auto spread = [this](const model::TSoilElem* element) {
      double sum = 0;
      for (const model::TNode* node : element->Nodes()) sum += TVrkPointRec::Distance(node->Coord(), FOffSetPoint);
      return sum;
    };
    return spread(candidate) > spread(current) ? candidate : current;
  };
  model::TSoilElem* found = nullptr;
  if (FDataModel->FindSoilElementAt(FP1, found, select, false) && found != nullptr && !FFilter->ShouldSkip(*found))
    AddBorderPoint({DistanceOf(FP1), FP1, found, 0, btStart});
}

// Drops entries outside the stretch from P1 to P2, ends included. The start point is exempt, so
// rounding can never remove it.
void TCrossSectionLine::TrimBorderPoints() {
  const double first = DistanceOf(FP1), last = DistanceOf(FP2);
  std::erase_if(FBorderList, [&](const TBorderPoint& p) {
    return p.BorderType != btStart && (p.Distance < first || p.Distance > last);
  });
}

// Sorting has put equal distances side by side. Of two points within 1e-9 the start point is kept,
// because its side 0 leaves every side open to the walk; otherwise the earlier one stays. Going
// backwards keeps the lower indices valid after an erase.
void TCrossSectionLine::RemoveDuplicateBorderPoints() {
  for (int n = static_cast<int>(FBorderList.size()) - 2; n >= 0; --n) {
    const auto i = static_cast<std::size_t>(n);
    if (i + 1 >= FBorderList.size()) continue;
    if (std::fabs(FBorderList[i].Distance - FBorderList[i + 1].Distance) >= 1e-9) continue;
    if (FBorderList[i + 1].BorderType == btStart) {
      FBorderList.erase(FBorderList.begin() + n);
    } else {
      FBorderList.erase(FBorderList.begin() + n + 1);
    }
  }
}

// The first point must be the entry and the last the exit: the cleanup passes and checks read them
// by position. A filtered element gets no piece, but the walk still goes on through it.
void TCrossSectionLine::AddPiece(model::TSoilElem& soilElem, const TVrkPointRec& a, const TVrkPointRec& b) {
  if (FFilter->ShouldSkip(soilElem)) return;
  auto piece = std::make_unique<TCrossSectionSoilElem>(&soilElem);
  for (const TVrkPointRec& p : {a, 0.5 * (a + b), b}) {
    TCrossSectionSoilElemPoint point(&soilElem, p);
    point.SetLocalPos(LineLocalPosition(soilElem, p));
    piece->AddPoint(std::move(point));
  }
  FCrossSectionSoilElemList.Add(std::move(piece));
}

// Removes a piece when another one belongs to the same element or contains both its ends. Working
// from the back, with removed pieces no longer compared, keeps the earliest of several pieces of
// one element and one of two equal segments.
void TCrossSectionLine::RemoveCoveredSegments() {
  auto& items = FCrossSectionSoilElemList.Items();
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const TCrossSectionSoilElem& piece = *items[static_cast<std::size_t>(i)];
    const TVrkPointRec& a = piece.GetPoint(0).Coord();
    const TVrkPointRec& b = piece.GetPoint(piece.NrPoints() - 1).Coord();
    bool covered = false;
    for (std::size_t j = 0; j < items.size() && !covered; ++j) {
      if (j == static_cast<std::size_t>(i)) continue;
      const TCrossSectionSoilElem& other = *items[j];
      covered = other.SoilElem() == piece.SoilElem() ||
                (PointOnSegment(a, other.GetPoint(0).Coord(), other.GetPoint(other.NrPoints() - 1).Coord(), 1e-12) &&
                 PointOnSegment(b, other.GetPoint(0).Coord(), other.GetPoint(other.NrPoints() - 1).Coord(), 1e-12));
    }
    if (covered) items.erase(items.begin() + i);
  }
}

// Removes pieces up to 1e-5 long and pulls the facing ends of the adjacent elements' pieces to the
// removed piece's ends, so that no larger gap opens there. Neighbours in the list that are not
// adjacent in the mesh are left alone, as that gap is real.
void TCrossSectionLine::RemoveTinySegments() {
  auto& items = FCrossSectionSoilElemList.Items();
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    TCrossSectionSoilElem& piece = *items[static_cast<std::size_t>(i)];
    const TVrkPointRec entry = piece.GetPoint(0).Coord();
    const TVrkPointRec exit = piece.GetPoint(piece.NrPoints() - 1).Coord();
    if (TVrkPointRec::Distance(entry, exit) > 1e-5) continue;
    if (i > 0) {
      TCrossSectionSoilElem& previous = *items[static_cast<std::size_t>(i - 1)];
      TCrossSectionSoilElemPoint& last = previous.GetPoint(previous.NrPoints() - 1);
      if (TVrkPointRec::Distance(last.Coord(), entry) > 1e-10 &&
          previous.SoilElem()->IsAdjacentSoil(piece.SoilElem()) != 0)
        last.SetCoord(entry);
    }
    if (i + 1 < static_cast<int>(items.size())) {
      TCrossSectionSoilElem& next = *items[static_cast<std::size_t>(i + 1)];
      TCrossSectionSoilElemPoint& first = next.GetPoint(0);
      if (TVrkPointRec::Distance(first.Coord(), exit) > 1e-10 && next.SoilElem()->IsAdjacentSoil(piece.SoilElem()) != 0)
        first.SetCoord(exit);
    }
    items.erase(items.begin() + i);
  }
}

// Returns the number of a known point within kSame, or registers the point under a new number.
// Later matches are measured against the first point of a number, so a chain of close points
// cannot drift.
int TLineEndNumbering::NumberOf(const TVrkPointRec& point) {
  // Rounding down, not towards zero, keeps all cells the same size across the origin: -0.3 cells
  // is cell -1, not 0.
  const auto cellOf = [](double v) { return static_cast<std::int64_t>(std::floor(v / kSame)); };
  const TCellKey key{cellOf(point.X), cellOf(point.Y), cellOf(point.Z)};
  // Close points can lie on either side of a cell border: 0.9999 and 1.0001 cells fall into cells
  // 0 and 1. Cells are kSame wide, so a match lies in the point's own cell or one of the 26 around
  // it.
  for (std::int64_t dx = -1; dx <= 1; ++dx)
    for (std::int64_t dy = -1; dy <= 1; ++dy)
      for (std::int64_t dz = -1; dz <= 1; ++dz) {
        const auto found = FCells.find({key.X + dx, key.Y + dy, key.Z + dz});
        if (found == FCells.end()) continue;
        for (const auto& [q, number] : found->second)
          if (TVrkPointRec::Distance(point, q) <= kSame) return number;
      }
  FCells[key].emplace_back(point, FNextNumber);
  return FNextNumber++;
}

void TCrossSectionLine::CleanupDuplicateSegments() {
  // End points are numbered in list order; two are the same within 1e-5.
  TLineEndNumbering ends;
  const auto numberOf = [&ends](const TVrkPointRec& p) { return ends.NumberOf(p); };
  std::vector<std::pair<int, int>> seen;
  auto& items = FCrossSectionSoilElemList.Items();
  std::vector<std::unique_ptr<TCrossSectionSoilElem>> kept;
  for (auto& item : items) {
    // The pair is ordered, so a segment and its reverse are different. Of the pairs (1,2), (2,3),
    // (1,2) the third is dropped, and the first piece with given ends is the one kept.
    const std::pair<int, int> segment{numberOf(item->GetPoint(0).Coord()),
                                      numberOf(item->GetPoint(item->NrPoints() - 1).Coord())};
    if (std::find(seen.begin(), seen.end(), segment) != seen.end()) continue;
    seen.push_back(segment);
    kept.push_back(std::move(item));
  }
  items = std::move(kept);
}

// ---- checks ----

bool TCrossSectionLine::ReferenceAccepts(const model::TSoilElem& soilElem) const {
  if (soilElem.IsFiltered() || !IsCrossedByLine(soilElem)) return false;
  // Measured from the origin, unlike DistanceOf; the hits below use the same measure, so the two
  // can be compared.
  const double start = TVrkPointRec::Dot(FP1, FDirection), end = TVrkPointRec::Dot(FP2, FDirection);
  bool inRange = FIsInfinite;
  double low = std::numeric_limits<double>::infinity(), high = -low;
  std::vector<TLineTriangle> triangles;
  for (int side = 0; side <= kLastSideKind; ++side) {
    if (!soilElem.SupportsSideType(side)) continue;
    bool single = false;
    SideTriangles(soilElem, side, triangles, single);
    for (const TLineTriangle& t : triangles) {
      TVrkPointRec hit;
      if (!TVrkPointRec::TriCross(t[0], t[1], t[2], FOffSetPoint, FDirection, hit, false, 1e-10)) continue;
      double along = TVrkPointRec::Dot(hit, FDirection);
      if (along - start > -1e-6 && along - end < 1e-6) inRange = true;
      // With ends at 10 and 20, hits at 8 and 13 become 10 and 13, leaving a length of 3. Without
      // any hit, high - low is minus infinity and the element is rejected.
      if (!FIsInfinite) along = std::clamp(along, start, end);
      low = std::min(low, along);
      high = std::max(high, along);
    }
  }
  return inRange && high - low > 1e-5;
}

// Writes next to the log file, or to the temporary folder when there is no named logger. A failed
// write is only logged, so it does not stop the checks.
void TCrossSectionLine::DumpCrossSections() const {
  std::string folder = runtime::GetTempDirectory();
  if (const runtime::TLogger* logger = runtime::GlobalLogger(); logger != nullptr && !logger->Name().empty())
    folder = std::filesystem::path(logger->Name()).parent_path().string();
  std::string text;
  for (const auto& piece : FCrossSectionSoilElemList) {
    text += runtime::FormatDot("Element  %d", {piece->SoilElem()->GlobalID().AsOneBasedIndex()}) + "\n";
    for (const TCrossSectionSoilElemPoint& p : piece->Points())
      text +=
          runtime::FormatDot("  (%f %f %f) %f", {p.Coord().X, p.Coord().Y, p.Coord().Z, DistanceOf(p.Coord())}) + "\n";
    text += "\n";
  }
  // A new file in a folder of its own: never through a link at a name
  // known beforehand.
  std::string error;
  const std::string file =
      runtime::WriteFileInNewPrivateFolder(folder, "gorvan-dump", "crosssections.dump", text, error);
  if (file.empty())
    runtime::LogFailureNoThrow("The cross sections cannot be dumped in \"" + folder + "\"", error);
  else
    runtime::LogInfo("The cross sections were dumped to \"" + file + "\"");
}

void TCrossSectionLine::CheckLineCrossSection() const {
  // Comes before the early return, so a dump is written even when the checks are turned off.
  if (TCrossSectionLineToggles::DumpCrossSections) DumpCrossSections();
  if (TCrossSectionLineToggles::NoLineCrossSectionExceptions) return;
  std::string report;
  const auto fail = [&report](const char* message) { report += std::string("\r\n") + message; };
  const auto& items = FCrossSectionSoilElemList.Items();
  if (TVrkPointRec::Distance(FP1, FP2) < 1e-5) {
    if (!items.empty()) fail("CheckDuplicateSoilElements: Duplicate elements found!");
  } else {
    std::vector<std::int32_t> ids;
    for (const auto& piece : items) ids.push_back(piece->SoilElem()->GlobalID().AsOneBasedIndex());
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
      fail("CheckDuplicateSoilElements: Duplicate elements found!");
    // Every point must lie no more than 1e-5 before the furthest end of the pieces ahead of it in
    // the list.
    double reached = -std::numeric_limits<double>::infinity();
    bool ordered = true;
    for (const auto& piece : items) {
      for (const TCrossSectionSoilElemPoint& p : piece->Points())
        if (DistanceOf(p.Coord()) < reached - 1e-5) ordered = false;
      reached = std::max(reached, DistanceOf(piece->GetPoint(piece->NrPoints() - 1).Coord()));
    }
    if (!ordered) fail("CheckDistanceOrdering: Intersection-distances are not ordered!");
    if (std::any_of(items.begin(), items.end(),
                    [this](const auto& piece) { return !IsCrossedByLine(*piece->SoilElem()); }))
      fail("CheckEntryExit: Some soil elements are not intersected!");
    const auto direction = [](const TCrossSectionSoilElem& piece) {
      return (piece.GetPoint(piece.NrPoints() - 1).Coord() - piece.GetPoint(0).Coord()).Normalized();
    };
    // Compares each piece with the one before it; their directions may differ by at most one
    // degree.
    for (std::size_t i = 1; i < items.size(); ++i)
      if (TVrkPointRec::Angle(direction(*items[i - 1]), direction(*items[i])) > std::numbers::pi / 180) {
        fail("CheckCurvature: The intersection-points are not colinear!");
        break;
      }
    if (std::any_of(items.begin(), items.end(), [](const auto& piece) {
          return TVrkPointRec::Distance(piece->GetPoint(0).Coord(), piece->GetPoint(piece->NrPoints() - 1).Coord()) <
                 1e-5;
        }))
      fail("The line cross-section still contains very small segments!");
    // Asks the reference only about elements that have a piece, at the cost of a full side test
    // for each.
    if (TCrossSectionLineToggles::LineCrossSectionReferenceCheck &&
        std::any_of(items.begin(), items.end(),
                    [this](const auto& piece) { return !ReferenceAccepts(*piece->SoilElem()); }))
      fail("The optimized implementation does not match the reference implementation!");
  }
  if (report.empty()) return;
  std::string text = "Error in line cross-section for line " +
                     runtime::FormatDot("(%f, %f, %f)-(%f, %f, %f)", {FP1.X, FP1.Y, FP1.Z, FP2.X, FP2.Y, FP2.Z});
  if (FIsInfinite) text += " [Infinite]";
  // The pieces stay in the list when this is thrown; nothing is cleared here.
  throw ELineCrossSectionCheck(text + report);
}

}  // namespace vrk::results
