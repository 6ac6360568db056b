#pragma once
// The three plane kinds of cross section of 3D models (Z is vertical):
//   THorizontalMeshCrossSection  the plane Z = height; normal (0, 0, 1);
//                                distance d(c) = c.Z - height; no phreatic
//                                line;
//   TVerticalCrossSection        the vertical plane through P1, P2 (plan);
//                                normal the plan perpendicular of P2 - P1;
//                                limited to the stretch between the points
//                                unless infinite: an element the plane cuts
//                                partly outside the stretch is left out;
//   TFreeMeshCrossSection        the plane through P1, P2, P3; normal
//                                (P2 - P1) x (P3 - P1), with local axes.
// Each element whose corners lie on both sides (or touch from the positive
// side) is cut by the face walk of soil_cs_helper.h; every polygon gets the
// section's orientation. Coincident defining points give a normal without
// direction, which cuts nothing.
//
// Structures are cut at their nodes' stored positions; a node within 1e-5
// of the plane lies on it, and every point of a cut is found once. A
// segment of a line structure gives its crossing, or both nodes when it
// lies in the plane; a node on the plane is cut by one segment only. A
// face (linear sub-triangle) of a surface structure gives the piece
// between its corners on the plane (taken at the nodes, with their values)
// and its crossed edges; a face touching the plane at one corner only, or
// lying in it, gives none, an edge in the plane between two faces gives
// its piece once, and the pieces of a structure are then joined into
// chains (TCrossSectionStructureList::MergeStructure).
//
// Horizontal sections evaluate like free sections through the same plane
// (generic evaluator, axes x, y, z), so that the normal and shear stresses
// on them are the z-row of the stress tensor.

#include <memory>

#include "results/crosssections/mesh_cross_section.h"

namespace vrk::results {

class THorizontalMeshCrossSection : public TBaseCrossSection {
 public:
  THorizontalMeshCrossSection(TDataModel& dataModel, int crossSectionNumber, double height,
                              const TSoilElemFilter* filter);

  model::TCrossSectionType CrossSectionType() const override { return model::cstHorizontal; }
  TCrossSectionPoints GetCSPoints() const override;
  std::unique_ptr<TCrossSectionEvaluator> NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                   model::TSoilElem& soilElem,
                                                                   bool useSmoothing) override;
  void Move(double distance) override;
  // Always null.
  TCSPhreaticLine* PhreaticLine() override { return FPhreaticLine.get(); }
  std::unique_ptr<geometry::TPoly> GetCrossSectionContour() const override;
  std::unique_ptr<geometry::TPoly> GetCrossSectionPlane() const override;

 protected:
  void CalculatePlane() override;
  void DoBuildCrossSectionList(double tolerance) override;
  void AddPointStructureCut(model::TStructure& structure) override;
  void AddLineStructureCut(model::TStructure& structure, int firstNode) override;
  void AddStructureFaceCut(model::TStructure& structure, int face) override;

 private:
  void SetHeight(double height);
};

class TVerticalCrossSection : public TBaseCrossSection {
 public:
  TVerticalCrossSection(TDataModel& dataModel, int crossSectionNumber, const geometry::TVrkPointRec& startPoint,
                        const geometry::TVrkPointRec& endPoint, bool isInfinite, const TSoilElemFilter* filter);

  model::TCrossSectionType CrossSectionType() const override { return model::cstVertical; }
  TCrossSectionPoints GetCSPoints() const override;
  std::unique_ptr<geometry::TPoly> GetCrossSectionContour() const override;
  std::unique_ptr<geometry::TPoly> GetCrossSectionPlane() const override;
  // The element's polygon, or null.
  virtual std::unique_ptr<TCrossSectionSoilElem> CutSoilElem(model::TSoilElem& soilElem);

 protected:
  void CalculatePlane() override;
  void DoBuildCrossSectionList(double tolerance) override;
  std::unique_ptr<TCSPhreaticLine> CreatePhreaticLine() override;
  void AddPointStructureCut(model::TStructure& structure) override;
  void AddLineStructureCut(model::TStructure& structure, int firstNode) override;
  void AddStructureFaceCut(model::TStructure& structure, int face) override;

 private:
  double Distance(const geometry::TVrkPointRec& c) const;
  // Along the line: (s - a)(b - s) with s the point's coordinate along it.
  double StretchTest(const geometry::TVrkPointRec& c) const;
  bool WithinStretch(const geometry::TVrkPointRec& c) const { return FIsInfinite || StretchTest(c) >= 0; }
};

class TFreeMeshCrossSection : public TBaseCrossSection {
 public:
  TFreeMeshCrossSection(TDataModel& dataModel, int crossSectionNumber, const geometry::TVrkPointRec& p1,
                        const geometry::TVrkPointRec& p2, const geometry::TVrkPointRec& p3,
                        const TSoilElemFilter* filter);

  // By the normal: vertical or horizontal (within 1e-12) or free; the
  // record of GetCSPoints stays cstFree.
  model::TCrossSectionType CrossSectionType() const override;
  TCrossSectionPoints GetCSPoints() const override;
  std::unique_ptr<TCrossSectionEvaluator> NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                   model::TSoilElem& soilElem,
                                                                   bool useSmoothing) override;
  // The outline of the plane within the model's box; empty when it misses.
  std::unique_ptr<geometry::TPoly> GetCrossSectionContour() const override;
  // The outline enlarged by 10 % about its centre.
  std::unique_ptr<geometry::TPoly> GetCrossSectionPlane() const override;
  const TLocalAxes& LocalAxes() const { return FLocalAxes; }

 protected:
  void CalculatePlane() override;
  void DoBuildCrossSectionList(double tolerance) override;
  std::unique_ptr<TCSPhreaticLine> CreatePhreaticLine() override;
  void AddPointStructureCut(model::TStructure& structure) override;
  void AddLineStructureCut(model::TStructure& structure, int firstNode) override;
  void AddStructureFaceCut(model::TStructure& structure, int face) override;

 private:
  double Distance(const geometry::TVrkPointRec& c) const { return geometry::TVrkPointRec::Dot(FNormal, c) - FGamma; }
  TLocalAxes FLocalAxes;
};

}  // namespace vrk::results
