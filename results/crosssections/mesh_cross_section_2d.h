#pragma once
// TMeshCrossSection2D: the cut of a 2D model (XY plane, triangles) by the
// line through two points, limited to the segment between them unless
// infinite (then it reaches the mesh diagonal beyond both points). Per cut
// element it keeps the chain of points where the line runs through the
// element, ordered along the line and subdivided into even steps; the
// elements are ordered by the projection of their first point on the line.
//
// The normal is the unit plan perpendicular of P2 - P1 (its left side seen
// from P1 towards P2 is positive). An element touching the line from the
// positive side is cut, one touching it from the negative side is not, so
// a line along an element edge gives that edge once. A chain that is a
// single point is dropped. Values use the 2D evaluator.

#include <memory>

#include "results/crosssections/mesh_cross_section.h"

namespace vrk::results {

class TMeshCrossSection2D : public TBaseCrossSection {
 public:
  TMeshCrossSection2D(TDataModel& dataModel, int crossSectionNumber, const geometry::TVrkPointRec& startPoint,
                      const geometry::TVrkPointRec& endPoint, bool isInfinite, const TSoilElemFilter* filter);

  model::TCrossSectionType CrossSectionType() const override { return model::cst2D; }
  TCrossSectionPoints GetCSPoints() const override;
  std::unique_ptr<TCrossSectionEvaluator> NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                   model::TSoilElem& soilElem,
                                                                   bool useSmoothing) override;

 protected:
  void CalculatePlane() override;
  // Raises ECrossSection "Local position is invalid!" when an element
  // cannot place a cut point; the list then holds the elements cut so far.
  void DoBuildCrossSectionList(double tolerance) override;

 private:
  bool Straddles(const model::TSoilElem& soilElem, double tolerance) const;
  std::unique_ptr<TCrossSectionSoilElem> CutElement(model::TSoilElem& soilElem, double tolerance) const;
};

}  // namespace vrk::results
