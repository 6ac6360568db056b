#pragma once
// TVisualizationStructures: the plot of a structure result view of a 3D
// project. Plates, interfaces, geogrids and surface drains are drawn from
// the triangular faces of their shape data (plain, with contour lines,
// shadings, gradients, as a deformed surface, as the plane of their
// distribution, as an envelope, or with coloured stress points); beams,
// piles, anchors and the other line structures as pipes with their
// deformation or distribution diagrams along a direction of their local
// axes. Around them come the markers of the legend extremes, node labels,
// node and fixity symbols, stress points, one set of local axes per plane
// group and the foot forces of embedded piles; a scan line can run over a
// plane group of surfaces.
//
// The kind of the first shown structure (the first of the view's numbers
// that names a structure) decides between surface and line drawing, the
// scan line and the hit plane for all of them. Nodes are drawn at their
// coordinates, moved along the connectivity vector when the view shows
// interfaces, displaced on the deformed mesh, or at their updated
// coordinates on an updated-mesh calculation with the deformed mesh off.
// The legend range is searched over the enabled shown structures whose
// result is shown; ties go to the lowest structure ID, then the lowest
// node or stress-point ID, whatever the order of the shown set.
//
// The display manager, project, visibility and structure results are
// borrowed and must outlive the builder. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "model/definitions/data_model_types.h"
#include "model/definitions/structure_records.h"
#include "model/elem_side.h"
#include "visualization/structure_results.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

class TContourTriangle;

class TVisualizationStructures : public TVisualizationBase {
 public:
  // A node with the normal averaged over the shown structures that use it.
  struct TNodeData {
    const model::TNode* Node = nullptr;
    geometry::TVrkPointRec Normal;
  };

  TVisualizationStructures(TDisplayManager& displayManager, IVisualizationProject& project,
                           const IEntityVisibility* visibility, IStructureResults& structureResults,
                           model::TModelComponentSet structureTypes);
  ~TVisualizationStructures() override;

  // The shown structures by their global numbers; a number given twice is
  // shown once, at its first place, and numbers that name no structure of
  // the model are left out (logged once per call). The dummy element
  // sides are made anew for the whole structure list.
  void CreateElementsFromStructureIndices(std::span<const std::int32_t> structureIndices);
  // The shown structures in the order they are visited.
  const std::vector<const model::TStructure*>& Structures() const { return FStructures; }
  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }
  bool AllDisabled() const { return FAllDisabled; }
  bool ShowsInterfaces() const { return FShowsInterfaces; }
  const model::TStructureFootDataArray& FootForces() const { return FFootForces; }
  // Null when nothing is shown.
  const model::TStructure* GetFirstStructure() const;
  // The side at the structure's place in the model's list; null when it
  // is not there.
  const model::T3DElemSide* GetDummyElementSide(const model::TStructure& structure) const;
  // A scan line needs contour lines over shown surfaces of one plane group
  // and a legend with a valid range.
  bool CanDisplayScanline() const;

  void InitializeData() override { PrepareData(); }
  // The foot forces of the shown embedded piles.
  void PrepareData();
  void BuildPlotData() override;
  bool GetStructureVisibility(const model::TStructure* structure) const override;
  // The highlighted faces of a surface (and, on the deformed plane, the
  // faces at their deformed place).
  void DrawSurfaceStructureSelected(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                    plot::TColorValue color) override;
  // The pipes of a line structure (DrawLinearStructure).
  void DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide) override;
  void CalcMinMax() override;
  void ProcessHitData(THitData& hitData) override;
  std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                  std::span<const model::TContourType> contourTypes) override;
  void GetValues(std::vector<double>& values) override;

  // ---- positions ----
  geometry::TVrkPointRec StructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                               bool withInterfaceOffset) const;
  geometry::TVrkPointRec GetDeformedNodePosition(const model::TStructure& structure, const model::TNode& node) const;
  geometry::TVrkPointRec GetDistributionDirection(const model::TStructure& structure) const;
  geometry::TVrkPointRec GetStructureDistributionPoint(const model::TStructure& structure,
                                                       const model::TNode& node) const;
  geometry::TVrkPointRec GetSurfaceEnvelopePoint(const model::TStructure& structure, const model::TNode& node,
                                                 model::TContourType contourType) const;
  bool IsPileForceInElasticSoil(const model::TStructure& structure, model::TContourType contourType) const;
  double NodeValue(model::TContourType contourType, const model::TStructure& structure, const model::TNode& node) const;
  // Every face corner's node, in node-list order of the structure's faces;
  // null when the shape data names a node the structure lacks.
  const model::TNode* FaceNode(const model::TStructure& structure, int face, int corner) const;

 protected:
  void DrawStructureResults();
  void DetermineMinMax(bool atNodes);
  void FillStructureScanline();
  void SetHitPlaneFromStructure();

  // ---- surfaces ----
  void DrawSurfaceStructureResults();
  void DrawPlainSurface(const model::TStructure& structure, const model::T3DElemSide* side);
  void FillSurfaceFaces(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawSurfaceInnerEdges(const model::TStructure& structure, plot::TColorValue color);
  void DrawSurfaceOutline(const model::TStructure& structure);
  bool IsSurfaceTwoSided(const model::TStructure& structure) const;
  void FillSurfaceFacesAbove(const model::TStructure& structure, const model::T3DElemSide* side, bool twoSided);
  void DrawSurfaceUnderlay(const model::TStructure& structure, const model::T3DElemSide* side);
  void AddMaterialInfoText(const model::TStructure& structure, const model::T3DElemSide* side, bool twoSided,
                           bool deformed);
  void DrawSurfaceArrows(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawSurfaceContourLines(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawSurfaceGradient(const model::TStructure& structure, const model::T3DElemSide* side, bool shading);
  void DrawSurfaceDeformedPlane(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawSurfaceDistributionPlane(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawSurfaceEnvelope(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawSurfaceValueFaces(const model::TStructure& structure, model::TContourType contourType,
                             plot::TColorValue color, bool withFaces);
  void DrawSurfaceStressPointColours(const model::TStructure& structure, const model::T3DElemSide* side);
  // The corner positions and values of a face into the contour triangle;
  // false when a corner has no node.
  bool FillFaceDataPoints(const model::TStructure& structure, int face, TContourTriangle& triangle) const;

  // ---- lines ----
  void DrawLineStructureResults();
  void DrawLinearStructure(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawLineDeformation(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawLineDistribution(const model::TStructure& structure, const model::T3DElemSide* side);
  void DrawLineEnvelope(const model::TStructure& structure, const model::T3DElemSide* side, bool filled);

  // ---- markers, labels, nodes, axes and foot forces ----
  void DrawDeformationExtremes();
  void DrawDistributionExtremes();
  void DrawNodeLabels();
  void DrawShownStructureNodes();
  void DrawFixities();
  void DrawStructureStressPoints();
  void DrawStructureLocalAxes();
  void CollectFootForces();
  void DrawFootForces();

  // The node data of the shown structures by node ID.
  std::map<std::int32_t, TNodeData> BuildNodeData() const;

 private:
  bool IsShown(const model::TStructure& structure) const;
  bool ResultFiltered(const model::TStructure& structure) const;
  void UpdateShowsInterfaces();
  // The structure and node of an extreme of the display manager.
  bool FindExtreme(bool maximum, const model::TStructure*& structure, const model::TNode*& node) const;
  void AddExtremeText(const geometry::TVrkPointRec& p, bool maximum);
  void BuildDummyElementSides();

  IStructureResults& FStructureResults;
  model::TModelComponentSet FStructureTypes;
  std::vector<const model::TStructure*> FStructures;
  std::vector<std::unique_ptr<model::T3DElemSide>> FDummyElementSideList;
  bool FShowsInterfaces = false;
  bool FAllDisabled = false;
  model::TStructureFootDataArray FFootForces;
};

// A colour with each of its red, green and blue bytes times 0.9, rounded
// to the nearest integer, halves to even (inner edges of surfaces).
plot::TColorValue NinetyPercentColor(plot::TColorValue color);

// The line-structure types of 3D structure views (beams, piles, anchors,
// grout bodies, and the line-shaped 2D plates, geogrids and beam rows).
bool IsLineStructureType3D(model::TStructureType type);

}  // namespace vrk::visualization
