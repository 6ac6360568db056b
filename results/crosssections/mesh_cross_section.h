#pragma once
// TBaseCrossSection: the cut of the loaded mesh (of a data model) by a plane
// or a line. It keeps one cut polygon or chain per cut soil element, the cut
// structures and the cut phreatic level, a letter label, the bounding box of
// the cut, the lazy evaluation of result values at the cut points and the
// integration of sampled values over the cut. Five kinds:
//   cstHorizontal  THorizontalMeshCrossSection  the plane Z = height
//   cstVertical    TVerticalCrossSection        the vertical plane through two
//                                               points in plan, limited to the
//                                               stretch between them unless
//                                               infinite
//   cstFree        TFreeMeshCrossSection        the plane through three points
//   cst2D          TMeshCrossSection2D          a line through a 2D model
//   cst3DLine      TCrossSectionLine            a line walked through the
//                                               elements of a 3D model
// (plane_cross_sections.h, mesh_cross_section_2d.h, cross_section_line.h).
//
// Use: the factory CreateFromCSPoints, BuildCrossSectionList (1e-12),
// BuildStructureList when structures are wanted,
// CalculateValuesForCrossSectionSoilElemList for the contour types to show,
// then read the point values (value k of a point belongs to type k). A
// change of the definition (Move, SetHeightValue) empties the lists; the
// owner builds again. Values are computed once per list of types, smoothing
// and parameter index at the data model's values (its StepValuesVersion):
// asking the same again does nothing, asking another list, or the same
// after the model moved to another step (told or not) or loaded other
// results, evaluates anew. InvalidateEvaluation forgets them.
//
// A section reads its data model and the model's result store only; it is
// used by one thread at a time, and distinct sections may be built and
// evaluated on different threads at once while the model is not changed.
// The data model must outlive the section.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "geometry/poly.h"
#include "model/definitions/contour_type.h"
#include "model/structures/structure.h"
#include "results/crosssections/cross_section_evaluator.h"
#include "results/crosssections/cross_section_points.h"
#include "results/crosssections/cross_section_soil_elem.h"
#include "results/crosssections/cross_section_structure.h"
#include "results/crosssections/soil_elem_filter.h"
#include "results/store/result_filter.h"

namespace vrk::results {

class TDataModel;
class TMaterialPointToolsWithCache;

// The cut phreatic level: pieces of two points each.
class TCSPhreaticLine {
 public:
  int NrLines() const { return static_cast<int>(FLines.size()); }
  void AddLinepiece(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2);
  // Index errors raise runtime::EIndexOutOfBounds.
  const geometry::TPoly& GetLine(int index) const;

 private:
  std::vector<std::unique_ptr<geometry::TPoly>> FLines;
};

// The integrand of an integration: a value per cut point.
using TFunctionSampler = std::function<double(const TCrossSectionSoilElemPoint&)>;
using TStructureFunctionSampler = std::function<double(const TCSStructurePoint&)>;

// The structure types that cross sections cut.
bool IsCrossSectionStructureType(model::TStructureType type);

class TBaseCrossSection {
 public:
  // A new, unbuilt section of the record's kind; null for cstNone (and any
  // value outside the kinds). The filter (may be null: the plain filter) is
  // cloned.
  static std::unique_ptr<TBaseCrossSection> CreateFromCSPoints(TDataModel& dataModel, int crossSectionNumber,
                                                               const TCrossSectionPoints& csPoints,
                                                               TCSDataMode dataMode, const TSoilElemFilter* filter);

  virtual ~TBaseCrossSection();
  TBaseCrossSection(const TBaseCrossSection&) = delete;
  TBaseCrossSection& operator=(const TBaseCrossSection&) = delete;

  // ---- definition ----
  virtual model::TCrossSectionType CrossSectionType() const = 0;
  virtual TCrossSectionPoints GetCSPoints() const = 0;
  // The record the factory was made with (cstNone otherwise).
  const TCrossSectionPoints& Source() const { return FSource; }
  TDataModel& DataModel() const { return *FDataModel; }
  TCSDataMode DataMode() const { return FCSDataMode; }
  void SetDataMode(TCSDataMode value) { FCSDataMode = value; }
  int CrossSectionNumber() const { return FCrossSectionNumber; }
  // Also sets the label: 'A' for 0, 'B' for 1, ...
  void SetCrossSectionNumber(int value);
  // The code point 65 + number, and the same as UTF-8 text.
  char32_t ID() const { return FID; }
  std::string IDText() const;
  const geometry::TVrkPointRec& StartPoint() const { return FP1; }
  const geometry::TVrkPointRec& EndPoint() const { return FP2; }
  const geometry::TVrkPointRec& P1() const { return FP1; }
  const geometry::TVrkPointRec& P2() const { return FP2; }
  const geometry::TVrkPointRec& P3() const { return FP3; }
  // Store the point, then recompute the plane.
  void SetP1(const geometry::TVrkPointRec& value);
  void SetP2(const geometry::TVrkPointRec& value);
  void SetP3(const geometry::TVrkPointRec& value);
  const geometry::TVrkPointRec& Normal() const { return FNormal; }
  double Gamma() const { return FGamma; }
  bool IsInfinite() const { return FIsInfinite; }
  void SetIsInfinite(bool value) { FIsInfinite = value; }
  double HeightValue() const { return FHeightValue; }
  // The points of the plane Y = h ((0, h, 0), (1, h, 0), (0, h, 1)); the
  // lists are emptied; the plane is not recomputed.
  void SetHeightValue(double value);
  int ActiveValueIndex() const { return FActiveValueIndex; }
  void SetActiveValueIndex(int value) { FActiveValueIndex = value; }
  TResultFilter& ResultFilter() { return *FResultFilter; }
  const TSoilElemFilter& Filter() const { return *FFilter; }
  // Replaces the data model only; the owner builds again.
  void SwitchDataModel(TDataModel& dataModel);

  // ---- building ----
  // Cuts the soil elements, then forgets the evaluated values.
  void BuildCrossSectionList(double tolerance = 1e-12);
  // Cuts the structures of a cut type that have shape data: faces with the
  // face cut (the pieces of a structure joined into chains), one node with
  // the point cut, two or more with a line cut per segment.
  void BuildStructureList(std::span<model::TStructure* const> structures);
  // Frees the cut elements, the structure cuts, the phreatic line and the
  // material-point cache; the evaluated types are kept.
  void EmptyCrossSectionLists();
  // Adds distance times the normal to the defining points, recomputes the
  // plane and empties the lists.
  virtual void Move(double distance);

  // ---- results ----
  // Fills value k of every point with contourTypes[k] (see the header).
  void CalculateValuesForCrossSectionSoilElemList(std::span<const model::TContourType> contourTypes, bool useSmoothing,
                                                  std::int32_t stateParameterIndex);
  void InvalidateEvaluation();
  const std::vector<model::TContourType>& EvaluatedResultTypes() const { return FEvaluatedResultTypes; }
  // An evaluator for one cut element reading the section's node results;
  // the caller owns it.
  std::unique_ptr<TCrossSectionEvaluator> CreateCrossSectionEvaluator(model::TSoilElem& soilElem, bool useSmoothing) {
    return NewCrossSectionEvaluator(*FNodeResults, soilElem, useSmoothing);
  }
  // The same over other node results (the evaluation's per-thread
  // readers); the kind decides the evaluator.
  virtual std::unique_ptr<TCrossSectionEvaluator> NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                           model::TSoilElem& soilElem,
                                                                           bool useSmoothing);
  ICrossSectionNodeResults& NodeResults() { return *FNodeResults; }

  // ---- what was cut ----
  TCrossSectionSoilElemList& CrossSectionSoilElemList() { return FCrossSectionSoilElemList; }
  const TCrossSectionSoilElemList& CrossSectionSoilElemList() const { return FCrossSectionSoilElemList; }
  TCrossSectionStructureList& CrossSectionStructureList() { return FCSStructureList; }
  // Made on first request (the horizontal kind has none: null).
  virtual TCSPhreaticLine* PhreaticLine();
  double MinX() const { return FMinX; }
  double MaxX() const { return FMaxX; }
  double MinY() const { return FMinY; }
  double MaxY() const { return FMaxY; }
  double MinZ() const { return FMinZ; }
  double MaxZ() const { return FMaxZ; }
  // The outline of the cut and a drawable plane around it; the caller owns
  // them (empty in the base).
  virtual std::unique_ptr<geometry::TPoly> GetCrossSectionContour() const;
  virtual std::unique_ptr<geometry::TPoly> GetCrossSectionPlane() const;
  // The least and greatest plane offset over the corners of the model's box
  // and the current offset (the range widened to include it).
  void GetBorders(double& minGamma, double& maxGamma, double& currentGamma) const;
  // The node's position in the mesh the step uses (updated when the
  // calculation updates the mesh).
  geometry::TVrkPointRec GetNodeCoord(const model::TNode& node) const;

  // ---- integration (exact for values varying linearly between points) ----
  // Along the point chains of the cut elements that are not filtered and
  // are active (the chains are not closed); with axisymmetry weighted by
  // the radius X.
  double IntegrateLineValuesForce(const TFunctionSampler& sampler) const;
  // Along the points of every cut structure of the list.
  double IntegrateLineValuesForce(const TCrossSectionStructureList& structures,
                                  const TStructureFunctionSampler& sampler) const;
  // The moment about "armAnchor" with the arm measured along P2 - P1.
  double IntegrateLineValuesMoment(const geometry::TVrkPointRec& armAnchor, const TFunctionSampler& sampler) const;
  // Over the sub-triangles of the cut polygons.
  double IntegratePlaneValuesForce(const TFunctionSampler& sampler) const;
  // The moment about "armAnchor" with the arm measured along "armDir" (not
  // normalised).
  double IntegratePlaneValuesMoment(const geometry::TVrkPointRec& armAnchor, const geometry::TVrkPointRec& armDir,
                                    const TFunctionSampler& sampler) const;

 protected:
  // The base part; the kind's constructor computes its plane afterwards.
  TBaseCrossSection(TDataModel& dataModel, int crossSectionNumber, const geometry::TVrkPointRec& p1,
                    const geometry::TVrkPointRec& p2, const TSoilElemFilter* filter);

  // Sets FNormal and FGamma from the defining points.
  virtual void CalculatePlane() = 0;
  virtual std::unique_ptr<TCSPhreaticLine> CreatePhreaticLine();
  virtual void AddPointStructureCut(model::TStructure& structure) {}
  virtual void AddLineStructureCut(model::TStructure& structure, int firstNode) {}
  virtual void AddStructureFaceCut(model::TStructure& structure, int face) {}
  virtual void DoBuildCrossSectionList(double tolerance) = 0;

  // The values of every contour type at a point between structure nodes a
  // and b (t from a to b); all NaN for a soil-only section.
  TStructureResults InterpolateStructureResults(model::TStructure& structure, int a, int b, double t) const;
  // Adds a cut of "count" points to the structure list; returns it.
  TCrossSectionStructure& AddStructureCut(model::TStructure& structure, int count);
  void ResetBounds();
  void CalculateBounds();
  // The coordinates of the cut points from their local positions through
  // the element's shape functions (nothing for a structure-only section).
  void ReEvaluatePointCoordinates();
  // The same for one cut element, whatever the data mode; "updated": the
  // step's mesh is the updated one (CalcInfo().UpdatedMesh).
  static void ReEvaluatePointCoordinates(TCrossSectionSoilElem& elem, bool updated);
  // The box around the cut points, found by the caller.
  void SetBounds(const geometry::TVrkPointRec& low, const geometry::TVrkPointRec& high);

  // The structure cuts and the phreatic line of the plane kinds, by the
  // signed distance from the plane and whether a point lies within the
  // section's stretch (plane_cross_sections.cpp).
  using TPlaneDistance = std::function<double(const geometry::TVrkPointRec&)>;
  using TWithinStretch = std::function<bool(const geometry::TVrkPointRec&)>;
  void AddPlanePointStructureCut(model::TStructure& structure, const TPlaneDistance& distance,
                                 const TWithinStretch& within);
  void AddPlaneLineStructureCut(model::TStructure& structure, int firstNode, const TPlaneDistance& distance,
                                const TWithinStretch& within);
  void AddPlaneFaceStructureCut(model::TStructure& structure, int face, const TPlaneDistance& distance,
                                const TWithinStretch& within);
  std::unique_ptr<TCSPhreaticLine> CreatePlanePhreaticLine(const TPlaneDistance& distance,
                                                           const TWithinStretch& within);

  TDataModel* FDataModel;
  std::unique_ptr<TSoilElemFilter> FFilter;
  std::unique_ptr<TResultFilter> FResultFilter;
  std::unique_ptr<ICrossSectionNodeResults> FNodeResults;
  TCrossSectionPoints FSource{};
  geometry::TVrkPointRec FP1{};
  geometry::TVrkPointRec FP2{};
  geometry::TVrkPointRec FP3{};
  geometry::TVrkPointRec FNormal{};
  double FGamma = 0;
  double FMinX = 1e200, FMaxX = -1e200, FMinY = 1e200, FMaxY = -1e200, FMinZ = 1e200, FMaxZ = -1e200;
  TCrossSectionSoilElemList FCrossSectionSoilElemList;
  double FHeightValue = 0;
  std::unique_ptr<TCSPhreaticLine> FPhreaticLine;
  TCrossSectionStructureList FCSStructureList;
  bool FIsInfinite = false;
  TCSDataMode FCSDataMode = csdmSoil;

 private:
  void BuildMaterialPointCache();
  void RebindNodeResults();

  int FActiveValueIndex = 0;
  std::vector<model::TContourType> FEvaluatedResultTypes;
  bool FEvaluatedSmoothing = false;
  std::int32_t FEvaluatedParameterIndex = 0;
  std::uint64_t FEvaluatedStepValues = 0;
  char32_t FID = U'A';
  int FCrossSectionNumber = 0;
  std::unique_ptr<TMaterialPointToolsWithCache> FMaterialPointToolsWithCache;
};

}  // namespace vrk::results
