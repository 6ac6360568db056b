#pragma once
// The cut of one structural element by a cross section: a point, a chain of
// points in chain order, or for a surface structure the pieces of its faces
// joined into chains. Each point carries its coordinate and the value of
// every contour type there (NaN where the quantity has no value at
// structure nodes, or when the section evaluates soil only).

#include <array>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/structures/structure.h"

namespace vrk::results {

// One value per contour type, by ordinal.
using TStructureResults = std::array<double, model::kContourTypeCount>;

class TCSStructurePoint {
 public:
  // All values NaN.
  TCSStructurePoint();
  geometry::TVrkPointRec Coord{};
  TStructureResults StructureResults;
};

class TCrossSectionStructure {
 public:
  TCrossSectionStructure(model::TStructure* structure, int nrPoints);

  model::TStructure* Structure() const { return FStructure; }
  int NrPoints() const { return static_cast<int>(FPoints.size()); }
  // Index errors raise runtime::EIndexOutOfBounds.
  TCSStructurePoint& GetPoint(int index);
  const TCSStructurePoint& GetPoint(int index) const;
  // Joins another cut of the same structure onto this one when an end
  // meets one of its ends (closer than 1e-5): its points (cloned, without
  // the shared one) are appended, this chain reversed first when its first
  // point is the one that meets. False, and nothing changed, otherwise.
  bool TryMerge(const TCrossSectionStructure& other);

 private:
  model::TStructure* FStructure;
  std::vector<TCSStructurePoint> FPoints;
};

class TCrossSectionStructureList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TCrossSectionStructure& GetCrossSectionStructure(int index) const {
    return *FItems.at(static_cast<std::size_t>(index));
  }
  void Add(std::unique_ptr<TCrossSectionStructure> item) { FItems.push_back(std::move(item)); }
  void Clear() { FItems.clear(); }
  // Joins the cuts of "structure" onto its first cut in the list: three
  // passes over the later cuts, from the last down, each joined cut
  // removed. Pieces that never meet the growing chain stay separate.
  void MergeStructure(const model::TStructure* structure);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TCrossSectionStructure>> FItems;
};

}  // namespace vrk::results
