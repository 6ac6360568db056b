#pragma once
// TVisualizationStructures2D: the plot of a structure result view of a 2D
// project. The soil is not drawn; every shown structure (plates, geogrids,
// anchors, embedded beam rows, drains, wells, interfaces, rigid bodies) is
// a chain of pipes through its nodes in node-list order with the current
// result along it: a filled, banded or open distribution diagram, an
// envelope, a deformed line with arrows, arrows or node labels. Around it
// come fixities, the foot forces of embedded beam rows, dashed capacity
// lines where a force comes close to the material's strength, the local
// axes of each plane group, the "-" and "+" markers of the legend extremes
// and node symbols.
//
// Positions: a node is drawn at its coordinates, moved along its
// connectivity vector when the first shown structure is an interface
// (interfaces with linked nodes back along their normal), displaced when
// the deformed mesh is shown, and at its updated coordinates on an
// updated-mesh calculation with the deformed mesh off. A diagram lies
// along the structure's second axis (towards the centre of a circular
// structure); its end point, where the markers sit, along the first axis
// for ctUrel1.
//
// The legend range is searched over the enabled shown structures (first
// found extreme wins) and sets the automatic scale to half of what other
// views take, so that a diagram reaches about 6 % of the model.
//
// The display manager, project, visibility, 2D results and structure
// results are borrowed and must outlive the builder. Structures are the
// project model's; a number outside its structure list is skipped (and
// logged once per call) rather than raising. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/definitions/data_model_types.h"
#include "model/elem_side.h"
#include "plot/plot_annotations.h"
#include "visualization/structure_results.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization {

class TVisualizationStructures2D : public TVisualizationModel2D {
 public:
  TVisualizationStructures2D(TDisplayManager& displayManager, IVisualizationProject& project,
                             const IEntityVisibility* visibility, IModel2DResults& results,
                             IStructureResults& structureResults, model::TModelComponentSet structureTypes);
  ~TVisualizationStructures2D() override;

  // The shown structures by their global numbers, in order (repeats
  // stay); numbers that name no structure of the model are left out. The
  // dummy element sides are made anew for the whole structure list.
  void CreateElementsFromStructureIndices(std::span<const std::int32_t> structureIndices);
  const std::vector<const model::TStructure*>& Structures() const { return FStructures; }
  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }
  // Whether the structures' local axes are drawn with this quantity: with
  // moments, forces, stresses, local displacements and flows, whose
  // directions the axes explain.
  static bool DrawsLocalAxesWith(model::TContourType quantity);
  bool ShowsInterfaces() const { return FShowsInterfaces; }
  bool AllDisabled() const { return FAllDisabled; }
  // The side that identifies the structure in picking: the one at its
  // place in the model's structure list; null when it is not there.
  const model::T3DElemSide* GetDummyElementSide(const model::TStructure& structure) const;

  void BuildPlotData() override;
  // Shown by the view's visibility and one of the shown structures.
  bool GetStructureVisibility(const model::TStructure* structure) const override;
  // The structure's base line: pipes between its displayed nodes (only
  // when the view shows the structure).
  void DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide) override;
  void CalcMinMax() override;
  void ProcessHitData(THitData& hitData) override;
  std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                  std::span<const model::TContourType> contourTypes) override;
  void GetValues(std::vector<double>& values) override;
  // Where a label annotation on a node of a structure moves with the drawn
  // result of value "resultValue" (the label's GetResultValue); zero for
  // other annotations and plot types, and for a structure number outside
  // the model's list.
  geometry::TVrkPointRec GetAnnotationOffset(const plot::TLabelAnnotation& annotation, double resultValue) const;

  // ---- positions ----
  geometry::TVrkPointRec GetDisplayedNodePosition(const model::TStructure& structure, const model::TNode& node) const;
  geometry::TVrkPointRec GetDistributionDirection(const model::TStructure& structure, const model::TNode& node) const;
  geometry::TVrkPointRec GetResultVectorPosition(const model::TStructure& structure, const model::TNode& node) const;
  geometry::TVrkPointRec GetDistributionEndPoint(const model::TStructure& structure, const model::TNode& node) const;
  // The value of the quantity at a structure node with the display
  // manager's smoothing.
  double GetNodeValue(model::TContourType contourType, const model::TStructure& structure,
                      const model::TNode& node) const;

  // ---- decorations ----
  // Dashed lines at plus and minus the capacity; only for the quantities
  // and kinds that have one (HasCapacityLines).
  bool HasCapacityLines() const;
  double GetCapacityAtNode(const model::TStructure& structure, const model::TNode& node) const;

 protected:
  // Every shown structure drawn for the plot type.
  void DrawShownStructures();
  void DrawStructureForPlotType(const model::TStructure& structure, const model::T3DElemSide* side);
  // The legend extremes over the enabled shown structures whose result is
  // not filtered.
  void CalcMinMaxOfContourType(model::TContourType contourType, double& minValue, double& maxValue,
                               std::int32_t& minNode, std::int32_t& maxNode, std::int32_t& minStructure,
                               std::int32_t& maxStructure) const;
  void DrawStructureFixities();
  void DrawFootForces();
  void DrawCapacityLines();
  void DrawLocalAxesOfStructures();
  void DrawMinMaxMarkers();
  void DrawShownStructureNodes();
  void DrawStructureNodeLabels();

 private:
  bool IsShown(const model::TStructure& structure) const;
  bool IsFiltered(const model::TStructure& structure) const;
  const model::TStructure* FindExtremeStructure(std::int32_t elementNumber) const;
  void DrawMinMaxMarker(std::int32_t elementNumber, std::int32_t nodeNumber, const char* text, int size);
  // The node positions of a structure for locating a pick on its drawing.
  bool CalculateHitPointFactors(const model::TStructure& structure, THitData& hitData) const;
  void BuildDummyElementSides();

  IStructureResults& FStructureResults;
  model::TModelComponentSet FStructureTypes;
  std::vector<const model::TStructure*> FStructures;
  std::vector<std::unique_ptr<model::T3DElemSide>> FDummyElementSideList;
  bool FShowsInterfaces = false;
  bool FAllDisabled = true;
};

}  // namespace vrk::visualization
