#pragma once
// TCrossSectionLine: a straight line through the volume elements of a 3D
// model, from P1 to P2 or along the infinite line through them. Per element
// the line runs through it keeps a three-point chain (entry, middle, exit)
// with local element coordinates.
//
// The line is not intersected with every element: it enters the active
// region at border sides (sides without an active, unfiltered neighbour)
// and, from each entry (and from the start point when it lies inside the
// mesh), is walked from element to neighbour through the sides it leaves
// by, until it leaves the region or reaches P2. Where it leaves through
// several sides at once (through a node or along an edge) it goes on into
// the neighbour furthest along the line and comes back for the others.
// Clean-up passes then remove pieces covered by others, pieces shorter than
// 1e-5 (joining their neighbours) and repeated pieces, and consistency
// checks raise ELineCrossSectionCheck listing what failed. All positions are
// the undeformed ones.
//
// Hidden toggles, read when the library starts (TCrossSectionLineToggles):
// "USE_CROSSSECTION_NONCURVED_OPTIMIZATION" (a straight element's 6-node
// side is tested as one triangle, crossings snapped to its corners),
// "DUMP_CROSSSECTIONS" (writes "crosssections.dump" after every build, in
// a new private folder "gorvan-dump-XXXXXX" of the log folder, whose name
// the log tells), "NO_LINECROSSSECTION_EXCEPTIONS" (no checks) and
// "LINECROSS_SECTION_REFERENCE_CHECK" (also checks every cut element against
// a test of the line against all elements).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "results/crosssections/mesh_cross_section.h"

namespace vrk::results {

struct TCrossSectionLineToggles {
  static bool UseNonCurvedOptimization;
  static bool DumpCrossSections;
  static bool NoLineCrossSectionExceptions;
  static bool LineCrossSectionReferenceCheck;
  // Reads the four hidden toggles.
  static void ReadHiddenToggles();
};

enum TBorderType : std::uint8_t { btEnterSoil, btExitSoil, btStart, btEnd };

struct TBorderPoint {
  // Measured along the line from the offset point well before P1.
  double Distance = 0;
  geometry::TVrkPointRec Point{};
  model::TSoilElem* SoilElem = nullptr;
  // The side entered through; 0 for a start point.
  int ElementSide = 0;
  TBorderType BorderType = btEnterSoil;
};

// Numbers for the end points of a line's pieces such that two points
// within kSame of each other (distance <= kSame) share a number: a point
// takes the number of the first point numbered before it within kSame, or
// a new one (0, 1, 2, ...). Points are filed in cells kSame wide and looked
// for in their own and the 26 adjacent cells, so points either side of a
// cell boundary meet. The line's duplicate clean-up compares pieces by the
// numbers of their ends.
class TLineEndNumbering {
 public:
  static constexpr double kSame = 1e-5;

  int NumberOf(const geometry::TVrkPointRec& point);

 private:
  struct TCellKey {
    std::int64_t X, Y, Z;
    bool operator==(const TCellKey&) const = default;
  };
  struct TCellHash {
    std::size_t operator()(const TCellKey& k) const {
      return static_cast<std::size_t>(k.X * 73856093) ^ static_cast<std::size_t>(k.Y * 19349663) ^
             static_cast<std::size_t>(k.Z * 83492791);
    }
  };
  std::unordered_map<TCellKey, std::vector<std::pair<geometry::TVrkPointRec, int>>, TCellHash> FCells;
  int FNextNumber = 0;
};

// An evaluator for an element of a line (centre-line segments set one).
using TEvaluatorFactory = std::function<std::unique_ptr<TCrossSectionEvaluator>(
    ICrossSectionNodeResults& results, model::TSoilElem& soilElem, bool useSmoothing)>;

class TCrossSectionLine : public TBaseCrossSection {
 public:
  TCrossSectionLine(TDataModel& dataModel, int crossSectionNumber, const geometry::TVrkPointRec& startPoint,
                    const geometry::TVrkPointRec& endPoint, bool isInfinite, const TSoilElemFilter* filter);

  model::TCrossSectionType CrossSectionType() const override { return model::cst3DLine; }
  TCrossSectionPoints GetCSPoints() const override;
  std::unique_ptr<TCrossSectionEvaluator> NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                   model::TSoilElem& soilElem,
                                                                   bool useSmoothing) override;

  const TEvaluatorFactory& EvaluatorFactory() const { return FEvaluatorFactory; }
  void SetEvaluatorFactory(TEvaluatorFactory value) { FEvaluatorFactory = std::move(value); }
  // Keep a single border point (the one nearer the middle of P1-P2 of the
  // first and the last): one walk only.
  bool UseOnlyTheClosestBorderPoint() const { return FUseOnlyTheClosestBorderPoint; }
  void SetUseOnlyTheClosestBorderPoint(bool value) { FUseOnlyTheClosestBorderPoint = value; }
  const geometry::TVrkPointRec& Direction() const { return FDirection; }
  const geometry::TVrkPointRec& OffSetPoint() const { return FOffSetPoint; }
  const std::vector<TBorderPoint>& BorderList() const { return FBorderList; }
  // The distance of a point along the line from the offset point.
  double DistanceOf(const geometry::TVrkPointRec& point) const;
  // The line enters the element through one of its side triangles and
  // leaves it through another.
  bool IsCrossedByLine(const model::TSoilElem& soilElem) const;

 protected:
  void CalculatePlane() override;
  // The walk, the clean-up and the checks.
  void DoBuildCrossSectionList(double tolerance) override;

 private:
  friend class TPartCrosser;

  void CalculateLineCrossSection();
  void CollectBorderPoints();
  void AddBorderPoint(const TBorderPoint& point);
  // The point where the line enters the soil through the side, if it does
  // (appended to "found").
  void FindEntryBorderPoint(model::TSoilElem& soilElem, int side, std::vector<TBorderPoint>& found) const;
  void AddStartBorderPoint();
  void TrimBorderPoints();
  void RemoveDuplicateBorderPoints();
  void AddPiece(model::TSoilElem& soilElem, const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b);
  void RemoveCoveredSegments();
  void RemoveTinySegments();
  void CleanupDuplicateSegments();
  void CheckLineCrossSection() const;
  void DumpCrossSections() const;
  bool ReferenceAccepts(const model::TSoilElem& soilElem) const;
  // The triangles a side is tested with (node coordinates, undeformed).
  void SideTriangles(const model::TSoilElem& soilElem, int side,
                     std::vector<std::array<geometry::TVrkPointRec, 3>>& triangles, bool& singleCornerTriangle) const;

  geometry::TVrkPointRec FDirection{};
  geometry::TVrkPointRec FOffSetPoint{};
  std::vector<TBorderPoint> FBorderList;
  TEvaluatorFactory FEvaluatorFactory;
  bool FUseOnlyTheClosestBorderPoint = false;
};

}  // namespace vrk::results
