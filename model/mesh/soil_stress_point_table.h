#pragma once
// TSoilStressPointTable: the soil elements' stress points by element
// position. For each position it keeps where the element's first stress
// point lies in the stress-point list, so that the passes of a step over
// every element (on all cores) find an element's points by position
// instead of asking the element for each point by ID.
//
// Point(e, k) answers what Items(e)->GetStressPoint(k) answers. The table
// is made for one mesh: Fits tells whether it was made for these lists as
// they are now (their counts), and an owner that changes a mesh in place
// (new element IDs at the same counts) rebuilds it.

#include <cstdint>
#include <span>
#include <vector>

#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"

namespace vrk::model {

class TSoilStressPointTable {
 public:
  // Fills the table for the elements' current global IDs and stress-point
  // counts, on all cores. Both lists must outlive the table's use.
  void Build(const TSoilElemList& elements, const TStressPointList& points);
  // Whether the table was built for these lists with their present counts
  // (and the stress-point positions where they were).
  bool Fits(const TSoilElemList& elements, const TStressPointList& points) const {
    return FElements == &elements && FPoints == &points && FElementCount == elements.Count() &&
           FPointCount == points.Count() && FItems.data() == points.Positions().data();
  }
  void Clear();

  // The stress point k of the element at "position" (0 .. Count - 1 of the
  // element list; k >= 0), or null, as the element's GetStressPoint(k).
  TStressPoint* Point(int position, int k) const {
    const std::int64_t first = FFirst[static_cast<std::size_t>(position)];
    if (first == kAskElement) return FElements->Items(position)->GetStressPoint(k);
    const std::int64_t at = first + k;
    return at >= 0 && at < FPointCount ? FItems[static_cast<std::size_t>(at)] : nullptr;
  }
  // The ID of Point(position, k), 0 for none, found without reading the
  // point where the list knows it (TStressPointList::IDAt).
  std::int32_t PointID(int position, int k) const {
    const std::int64_t first = FFirst[static_cast<std::size_t>(position)];
    if (first == kAskElement) return FElements->Items(position)->GetStressPointID(k);
    const std::int64_t at = first + k;
    return at >= 0 && at < FPointCount ? FPoints->IDAt(static_cast<std::size_t>(at)) : 0;
  }
  // True when, as the table was built, every position held an element
  // with "perElement" stress points of the table's list, all of them
  // there and each in its place: point k of the element at position e is
  // the one with ID e * perElement + k + 1. A stress point is never taken
  // out of its list, so this holds as long as the table fits. A pass over
  // such a mesh needs neither to look up nor to check any point's ID.
  bool PointsByPlace(int perElement) const { return perElement > 0 && FByPlace == perElement; }
  // PointsByPlace, and every point made in its place of the list's reserved
  // block: the point at place p keeps its plastic code and history at p of
  // TStressPointList::PlasticCodes and PlasticHistories.
  bool StatesByPlace(int perElement) const { return PointsByPlace(perElement) && FStatesByPlace; }

 private:
  // An element whose points the table leaves to the element itself (its
  // own list is another one, or its ID cannot be a position).
  static constexpr std::int64_t kAskElement = INT64_MIN;
  // An empty position or an element without a list: no points.
  static constexpr std::int64_t kNone = INT64_MIN / 2;

  const TSoilElemList* FElements = nullptr;
  const TStressPointList* FPoints = nullptr;
  int FElementCount = -1;
  int FPointCount = -1;
  std::span<TStressPoint* const> FItems;
  std::vector<std::int64_t> FFirst;
  // The stress points per element when every element's lie in their
  // places (see PointsByPlace); 0 otherwise.
  int FByPlace = 0;
  bool FStatesByPlace = false;
};

}  // namespace vrk::model
