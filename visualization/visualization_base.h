#pragma once
// TVisualizationBase: the builder that turns the current results of one
// view into the records of that view's plot data. Every result builder (3D
// soil model, 2D model, structures, cross sections, forces) derives from it.
// The base owns what they share (drawn positions, result filter, element
// sides of structures, visualization items) and runs the draw pipeline:
// changes gathered by Invalidate are rebuilt in PreparePlot, only as far as
// they reach, and RenderPlot draws. It also draws selections, highlights and
// the model overlays (cluster borders, phreatic surface, bounding box, axes,
// frames, scan line), and the structures with their loads and connections
// that the soil-model builders call for in their BuildPlotData.
//
// The display manager and the project (with its model) are borrowed and must
// outlive the builder; so must the plot data, camera, output settings and
// renderer the view data hands over. The records the builder adds belong to
// the plot data; the references the builder keeps to its batched records are
// valid until the plot data is next emptied. Runs on the user-interface
// thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "geometry/box.h"
#include "geometry/point.h"
#include "model/data_point.h"
#include "model/elem_side.h"
#include "model/mesh/shape_functions.h"
#include "plot/opengl/mpm_renderer_wrapper.h"
#include "plot/plot_annotations.h"
#include "plot/plot_data.h"
#include "plot/plot_world.h"
#include "plot/renderer.h"
#include "plot/visualization_item.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"
#include "visualization/contour_triangle.h"
#include "visualization/deformation_helper.h"
#include "visualization/display_manager.h"
#include "visualization/structure_draw_context.h"
#include "visualization/visualization_sources.h"

namespace vrk::visualization {

using plot::TVisChangeModes;
using plot::TVisChangeModesSet;

using TDrawEvent = std::function<void()>;

class TStructureDrawing;

// The picked item handed to ProcessHitData.
struct THitData {
  model::TModelComponentType ComponentType = model::esNone;
  const model::TSoilElem* SoilElem = nullptr;
  const model::TStructure* Structure = nullptr;
  const model::TNode* Node = nullptr;
  const model::TStressPoint* StressPoint = nullptr;
  std::uint64_t MaterialPoint = 0;
  geometry::TVrkPointRec Location;
  geometry::TVrkPointRec Normal;
  double Xi = 0;
  double Eta = 0;
  double Zeta = 0;
  const plot::TPlotRec* PlotRec = nullptr;
};

// How a structure type is drawn: the model component of its element side
// (none: it gets no side) and its colour slots, undeformed and deformed.
struct TStructureTypeStyle {
  bool HasComponent = false;
  model::TModelComponentType Component = model::esNone;
  int ColorSlot = 0;
  int DeformedColorSlot = 0;
};

// Raises runtime::EIndexOutOfBounds for a type outside the 28.
const TStructureTypeStyle& StructureTypeStyle(model::TStructureType type);
// Plates, interfaces, geogrids and surface drains: drawn as triangulated
// surfaces.
bool IsSurfaceStructureType(model::TStructureType type);

// Hides the results of items that take no part in a safety calculation.
class TResultFilter {
 public:
  using TSoilFilter = std::function<bool(const model::TSoilElem&)>;
  using TStructureFilter = std::function<bool(const model::TStructure&)>;
  TResultFilter(TSoilFilter soilFilter, TStructureFilter structureFilter)
      : FSoilFilter(std::move(soilFilter)), FStructureFilter(std::move(structureFilter)) {}
  // True: the item's results are hidden.
  bool IsHidden(const model::TSoilElem& soilElem) const { return FSoilFilter(soilElem); }
  bool IsHidden(const model::TStructure& structure) const { return FStructureFilter(structure); }

 private:
  TSoilFilter FSoilFilter;
  TStructureFilter FStructureFilter;
};

class TVisualizationBase {
 public:
  // "visibility" may be null (every entity visible). Registers the builder
  // as a multicast subscriber, so subclasses may attach handlers at once.
  TVisualizationBase(TDisplayManager& displayManager, IVisualizationProject& project,
                     const IEntityVisibility* visibility);
  virtual ~TVisualizationBase();
  TVisualizationBase(const TVisualizationBase&) = delete;
  TVisualizationBase& operator=(const TVisualizationBase&) = delete;

  // The program-wide request to repaint every open view, installed by the
  // views layer; an empty handler (the default) requests nothing.
  static void SetRepaintAllViews(std::function<void()> handler);

  // ---- lifecycle ----
  // Dummy structure sides, InitializeData, then a full rebuild request.
  void Initialize();
  virtual void SwitchProject(IVisualizationProject& project);
  void SetPlotAnnotations(plot::TPlotAnnotationList* localAnnotations, plot::TPlotAnnotationList* globalAnnotations);
  // One side per structure of the model (null for types without a model
  // component); nothing when the count already matches.
  void CreateDummyStructureSides();
  // The side of the structure at its global ID; null when there is none,
  // also for an ID beyond the sides made.
  const model::T3DElemSide* GetDummyStructureSide(const model::TStructure& structure) const;

  // ---- change tracking and drawing ----
  // Adds the changes, marks every item changed on vcmAllChanged, and asks
  // for a repaint of all views.
  void Invalidate(TVisChangeModesSet modes);
  // Only a repaint; camera and display changes are picked up when drawing.
  void Invalidate() { Invalidate(0); }
  void DrawPlot();
  // Rebuilds what the gathered changes reach; nothing unless invalidated
  // and the view's parts are assigned.
  void PreparePlot();
  // Renders and forgets the gathered changes.
  void RenderPlot();
  // Makes sure the result groups of the displayed report are loaded.
  void PrepareResultData();

  // ---- visualization items (owned) ----
  // Takes the item over; a change of the item asks for a repaint, and so
  // does adding it.
  plot::TVisualizationItem* AddVisualizationItem(std::unique_ptr<plot::TVisualizationItem> item);
  // The list the renderer reads; valid for the builder's lifetime.
  const std::vector<plot::TVisualizationItem*>& VisualizationItems() const { return FVisualizationItems; }
  // Releases what the renderer prepared for the item, then frees it.
  void RemoveVisualizationItem(plot::TVisualizationItem* item);

  // ---- bounding box ----
  // Every record of the ten layers and of the items; a non-empty box whose
  // diagonal is below 1e-5 grows by 1 on every side. The caller owns it.
  std::unique_ptr<geometry::TBox> CreatePlotBoundingBox() const;
  void UpdatePlotBoundingBox();

  // ---- result filter ----
  const TResultFilter& ResultFilter() const { return *FResultFilter; }
  bool IsHiddenSafetySoilElement(const model::TSoilElem& soilElem) const;
  bool IsHiddenSafetyStructure(const model::TStructure& structure) const;

  // ---- drawn positions ----
  geometry::TVrkPointRec GetSoilNodePosition(const model::TSoilElem* soilElem, const model::TNode& node,
                                             bool useConnectivityOffset);
  geometry::TVrkPointRec GetSoilStressPointPosition(const model::TSoilElem* soilElem,
                                                    const model::TStressPoint& stressPoint) const;
  geometry::TVrkPointRec GetStressPointPosition(const model::TSoilElem* soilElem,
                                                const model::TStressPoint& stressPoint) const;
  geometry::TVrkPointRec GetStructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                                  bool useConnectivityOffset) const;

  // A level line of contouring offered to the scan line: only every
  // (intervals / 27 + 1)-th level, so that at most about 27 are tested.
  void CheckScanLine(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b,
                     const geometry::TVrkPointRec& normal, int iso);
  // CheckScanLine as the level-line event of a contouring object; valid
  // while the builder lives.
  TCheckScanLine CheckScanLineHandler() { return TCheckScanLine::Bind<&TVisualizationBase::CheckScanLine>(this); }

  // ---- selection and highlights ----
  void DrawSelection();
  void DrawSelectedStructures();
  virtual void DrawSelectedCurveNodes();
  void DrawSelectedCurveStressPoints();
  virtual void DrawHighlights();
  // Label cleared unless geometry flag 75 (selection labels) is set and
  // there is a description.
  void DrawSelectedNode(const model::TSoilElem* soilElem, const model::TNode& node, const std::string& description,
                        const geometry::TVrkPoint* normal, plot::TPlotRecLayer layer, plot::TColorValue color);
  void DrawSelectedStressPoint(const model::TSoilElem* soilElem, const model::TStressPoint& stressPoint,
                               const std::string& description, plot::TPlotRecLayer layer, plot::TColorValue color);
  virtual bool GetStructureVisibility(const model::TStructure* structure) const;
  virtual void DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer, plot::TColorValue color);
  void DrawLineStructureSelected(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                 plot::TColorValue color);
  virtual void DrawSurfaceStructureSelected(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                            plot::TColorValue color);
  virtual void DrawSoilElementHighlight(const model::TSoilElem&, plot::TPlotRecLayer, plot::TColorValue) {}

  // ---- structures, loads and connections ----
  // The drawing of structures (TStructureDrawing), loads (TLoadDrawing)
  // and connections (the connection builders) over this builder: its plot
  // data, display manager, colour table, drawn positions, visibility,
  // element sides and batched records, and its model's structure lists and
  // results. Every call needs the plot data assigned (else
  // EVisualizationError); the batched surface records come from
  // CreateStructurePlotRecs, and node symbols go into the plot data's
  // current node collection, so a build makes both before drawing.
  //
  // The context of those drawings; valid while the builder and its plot
  // data live.
  TStructureDrawContext StructureDrawContext() const;
  // Line structures, point supports, surface structures; in a preview or
  // results call also the loads and the connections.
  virtual void DrawStructures();
  void DrawLineStructuresOfType(model::TStructureType structureType);
  // One line structure as pipes; the drawing of every line structure goes
  // through here.
  virtual void DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide);
  void DrawPointSupportsOfType(model::TStructureType structureType);
  void DrawSurfaceStructuresOfType(model::TStructureType structureType);
  // Every connection of the model through the connection builders.
  void DrawConnections();
  void DrawStructureNodes();
  void DrawStructureNodesOfType(model::TStructureType structureType);
  // A soil node as the element sees it ("soilElem" may be null).
  void DrawSoilNode(const model::TNode& node, const model::TSoilElem* soilElem, const geometry::TVrkPoint* normal);
  plot::TColorValue GetStructureColor(const model::TStructure& structure) const;
  plot::TColorValue GetStructureDrawColor(const model::TStructure& structure) const;
  // Loads, prescribed displacements and reaction forces, one kind each.
  void DrawPointLoads();
  void DrawLineLoads();
  void DrawDistributedLoads();
  void DrawPrescribedDisplacements();
  void DrawReactionForces();
  void DrawWaterLoads();
  // The drawn size of a magnitude of that kind; 0 for a kind whose extents
  // are both 0.
  double GetScaledMagnitude(double value, model::TMagnitudeType magnitudeType, model::TScaleGroup group) const;
  geometry::TVrkPointRec ScaleLoadVector(const geometry::TVrkPointRec& vector, model::TMagnitudeType magnitudeType,
                                         model::TScaleGroup group) const;

  // ---- principal directions, stress points and plastic points ----
  // The displayed quantity is the main contour type of the display
  // manager's report; values come from the data model's soil queries with
  // the display manager's state-parameter index (nodal values smoothed when
  // it smooths). Lines go into PrincipalDirectionsLines (nothing is drawn
  // before CreateStructurePlotRecs made it); stress points into the plot
  // data's current stress-point collection.
  //
  // Adds weight x the value of each component of "contourType" at every
  // stress point of the element into the strain or stress record or "p".
  void SumStressPointTensor(results::TStrainRec& strain, results::TStressRec& stress, double& p,
                            model::TContourType contourType, const model::TSoilElem& soilElem, double weight);
  // The same over the element's nodes, node i weighted by shape value i.
  void InterpolateTensorAt(results::TStrainRec& strain, results::TStressRec& stress, double& p,
                           model::TContourType contourType, const model::TSoilElem& soilElem,
                           const model::TShapeArray& shapeValues);
  // The nodal values of the displayed quantity interpolated at "point" in
  // the undeformed element; 1e-100 when the point is not inside.
  double InterpolateNodeValues(const geometry::TVrkPointRec& point, model::TSoilElem& soilElem);
  // The directions of the stress-point average, at the average of the
  // drawn stress-point positions; nothing for an element without stress
  // points.
  void DrawElementCenterPrincipalDirections(const model::TSoilElem& soilElem);
  // The directions of the nodal tensors interpolated at "pos"; nothing when
  // "pos" is not inside the undeformed element.
  void DrawStressPointDirectionAt(const geometry::TVrkPointRec& pos, model::TSoilElem& soilElem);
  // The three directions and values the results give at the stress point;
  // nothing unless it passes the view's filter.
  void DrawStressPointPrincipalDirections(const model::TSoilElem& soilElem, const model::TStressPoint& stressPoint);
  // One principal-direction line through "point" along unit "direction".
  void DrawPrincipalDirection(const geometry::TVrkPointRec& point, const geometry::TVrkPointRec& direction,
                              double value);
  // Its plastic-point symbol when the report has plastic points (in
  // layerGeo), else the stress point when the view shows it.
  void DrawStressPoint(const model::TSoilElem& soilElem, const model::TStressPoint& stressPoint,
                       plot::TColorValue stressPointColor);
  // Whether the symbols DrawStressPoint adds can be made on any thread:
  // not with plastic points, whose status the results give, nor on the
  // deformed mesh, whose displacements they give.
  bool CanPlaceStressPointsOnAnyThread() const;
  // The symbol DrawStressPoint adds for the stress point, false when it
  // adds none (a hidden stress point); for CanPlaceStressPointsOnAnyThread.
  bool PlaceStressPoint(const model::TSoilElem* soilElem, const model::TStressPoint& stressPoint,
                        plot::TStressPointSymbol& symbol) const;
  // Adds "count" symbols made by PlaceStressPoint as DrawStressPoint adds
  // them, in order; symbolAt (i) gives the i-th on any thread.
  void AddStressPointSymbols(int count, const std::function<plot::TStressPointSymbol(int)>& symbolAt,
                             plot::TColorValue stressPointColor);
  // The symbol of the stress point's plastic status at "p" (an elastic
  // point as a stress point in "color"); nothing for a status that is not
  // shown or not finite.
  void DrawPlasticPoint(const model::TSoilElem& soilElem, const model::TStressPoint& stressPoint,
                        const geometry::TVrkPointRec& p, plot::TColorValue color, plot::TPlotRecLayer layer);
  // The same for a status (or plastic-point history value) already known,
  // such as that of an interface stress point.
  void DrawPlasticPointStatus(const model::TStressPoint& stressPoint, double value, const geometry::TVrkPointRec& p,
                              plot::TColorValue color, plot::TPlotRecLayer layer);
  // The running extremes of the displayed quantity over stress points, by
  // stress-point ID; equal values keep the earlier point, non-finite ones
  // change nothing.
  void DetermineMinMaxStressPointValues(const model::TSoilElem& soilElem, const model::TStressPoint& stressPoint,
                                        double& minValue, double& maxValue, std::int32_t& minStressPoint,
                                        std::int32_t& maxStressPoint);

  // ---- model overlays ----
  void DrawClusterBorders();
  void DrawPhreaticSurface();
  virtual void DrawModelContour();
  // A 2D view's axes stand at the lower left corner of the model's
  // geometry, or with "besidePlot" of what the view draws so far (found
  // only when the axes are shown).
  void DrawAxes(bool besidePlot = false);
  void Draw2DModelAxes(const geometry::TBox* bounds = nullptr);
  void DrawLocalAxes(const geometry::TVrkPointRec& origin, const geometry::TVrkPointRec& offsetDirection,
                     const geometry::TVrkPointRec& axis1, const geometry::TVrkPointRec& axis2,
                     const geometry::TVrkPointRec& axis3);
  void DrawFrames();
  // Fills the scan line by the display manager's scan-line type; the
  // caller's extreme points may get the min/max IDs.
  void FillScanline(model::TDataPoint& spMin, model::TDataPoint& spMax, const geometry::TVrkPointRec& normal);
  // P pushed away from the model centre when the explode factor exceeds 1.
  geometry::TVrkPointRec ExplodeOverlayPoint(const geometry::TVrkPointRec& p) const;

  // ---- what subclasses build ----
  virtual void InitializeData() = 0;
  // Empties and refills the plot data.
  virtual void BuildPlotData() = 0;
  // The cut lines of cross sections open in other views; nothing here.
  virtual void DrawCrossSections() {}
  // Adds the cut lines of every cross-section view open in the project's
  // view list to this plot (the model views' DrawCrossSections).
  void DrawOpenCrossSections();
  // Adds the batched records every builder shares; subclasses call this
  // first.
  virtual void CreateStructurePlotRecs();
  virtual void CalcMinMax() = 0;
  virtual void ProcessHitData(THitData& hitData) = 0;
  virtual std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                          std::span<const model::TContourType> contourTypes) = 0;
  virtual bool HasCorrectData() const { return true; }
  virtual void GetValues(std::vector<double>& values) {}

  // ---- parts of the view ----
  TDisplayManager& DisplayManager() const { return FDisplayManager; }
  IVisualizationProject& ProjectManager() const { return *FProjectManager; }
  IVisualizationModel& DataModel() const { return *FDataModel; }
  const IEntityVisibility* VisibilityManager() const { return FVisibilityManager; }
  TDeformationHelper& DeformationHelper() { return *FDeformationHelper; }
  plot::TPlotData* PlotData() const { return FPlotData; }
  void SetPlotData(plot::TPlotData* value) { FPlotData = value; }
  plot::TPlotWorld* PlotWorld() const { return FPlotWorld; }
  void SetPlotWorld(plot::TPlotWorld* value) { FPlotWorld = value; }
  plot::TRenderer* Renderer() const { return FRenderer; }
  void SetRenderer(plot::TRenderer* value) { FRenderer = value; }
  plot::TPlotOutputSettings* PlotOutputSettings() const { return FPlotOutputSettings; }
  void SetPlotOutputSettings(plot::TPlotOutputSettings* value) { FPlotOutputSettings = value; }
  plot::TPlotAnnotationList* LocalPlotAnnotations() const { return FLocalPlotAnnotations; }
  plot::TPlotAnnotationList* GlobalPlotAnnotations() const { return FGlobalPlotAnnotations; }
  TVisChangeModesSet VisualizationChanged() const { return FVisualizationChanged; }
  bool Invalidated() const { return FInvalidated; }
  const TDrawEvent& OnDrawPanels() const { return FOnDrawPanels; }
  void SetOnDrawPanels(TDrawEvent value) { FOnDrawPanels = std::move(value); }
  const TDrawEvent& OnDrawInteractive() const { return FOnDrawInteractive; }
  void SetOnDrawInteractive(TDrawEvent value) { FOnDrawInteractive = std::move(value); }
  const geometry::TVrkPointRec& ModelCenter() const { return FModelCenter; }

  // The batched records of the last CreateStructurePlotRecs; null before it
  // and for types that are not surfaces.
  plot::TPlotRecTris* StructRecTris(model::TStructureType type) const;
  plot::TPlotRecLinePieces* StructRecLines(model::TStructureType type) const;
  plot::TPlotRecTris* PhreaticTris() const { return FPhreaticTris; }
  plot::TPlotRecLinePieces* PhreaticLines() const { return FPhreaticLines; }
  plot::TPlotRecLinePieces* PrincipalDirectionsLines() const { return FPrincipalDirectionsLines; }
  plot::TPlotRecLinePieces* DeformationResultLines() const { return FDeformationResultLines; }
  plot::TPlotRecTris* DeformationResultTris() const { return FDeformationResultTris; }
  plot::TPlotRecScanline* ScanLine() const { return FScanLine; }

 protected:
  // Material points: the renderer's parameters from the display state, and
  // the clusters it shows.
  virtual void SetupMPMRendererParameters();
  virtual void UpdateMPMVisibleClusters();
  // The calls into the renderer's material-point bridge; nothing when the
  // renderer has none.
  virtual void ApplyMPMParameters(std::uint32_t resultIndex, int plotType, int tensorMode,
                                  const plot::TColorMap& colorMap, double legendMin, double legendMax,
                                  double scaleFactor);
  virtual void ApplyVisibleMPMClusters(const std::vector<plot::opengl::TMPMClusterColor>& clusters);

  plot::TColorValue SlotColor(int slot) const;
  bool IsGeometryFlagSet(int flag) const;
  // The side that cluster-border records carry for picking.
  const model::T3DElemSide* ClusterBorderElementSide() const { return FClusterBorderElementSide.get(); }

 private:
  void VisualizeItems(bool& renewBoundingBox);
  // The principal directions of the summed records at "point".
  void DrawSummedPrincipalDirections(const geometry::TVrkPointRec& point, const results::TStrainRec& strain,
                                     const results::TStressRec& stress, double p);
  bool ShowsSelectionLabel(const std::string& description) const;
  // Calls "draw" with every curve point of the selection that the node
  // selection mode shows and the project labels, pre-calculation first.
  void ForEachSelectedCurvePoint(
      const std::function<void(const model::TNodeStressPoint&, const std::string&)>& draw) const;
  bool IsNormalRenderPass() const;
  std::unique_ptr<TResultFilter> CreateResultFilter();
  // Calls "draw" with a structure drawing whose line structures come back
  // to DrawLineStructure.
  void WithStructureDrawing(const std::function<void(TStructureDrawing&)>& draw);
  // Calls "query" with a context over the plot data, or over an empty one
  // when the view has none yet.
  template <class TQuery>
  auto QueryStructureDrawing(const TQuery& query) const;

  bool FInvalidated = false;
  TDrawEvent FOnDrawPanels;
  std::vector<std::unique_ptr<model::T3DElemSide>> FDummyStructures;
  TVisChangeModesSet FVisualizationChanged = 0;
  TDrawEvent FOnDrawInteractive;
  std::unique_ptr<TDeformationHelper> FDeformationHelper;
  std::unique_ptr<TResultFilter> FResultFilter;
  // The model side of structure drawing, over this builder.
  std::unique_ptr<IStructureDrawModel> FStructureDrawModel;
  plot::TPlotAnnotationList* FLocalPlotAnnotations = nullptr;
  plot::TPlotAnnotationList* FGlobalPlotAnnotations = nullptr;
  std::vector<std::unique_ptr<plot::TVisualizationItem>> FOwnedItems;
  std::vector<plot::TVisualizationItem*> FVisualizationItems;
  IVisualizationProject* FProjectManager;
  TDisplayManager& FDisplayManager;
  IVisualizationModel* FDataModel;
  plot::TPlotData* FPlotData = nullptr;
  plot::TPlotWorld* FPlotWorld = nullptr;
  plot::TPlotOutputSettings* FPlotOutputSettings = nullptr;
  plot::TRenderer* FRenderer = nullptr;
  const IEntityVisibility* FVisibilityManager;
  std::unique_ptr<model::T3DElemSide> FPhreaticElementSide;
  std::unique_ptr<model::T3DElemSide> FClusterBorderElementSide;
  std::array<plot::TPlotRecTris*, model::kStructureTypeCount> FStructRecTris{};
  std::array<plot::TPlotRecLinePieces*, model::kStructureTypeCount> FStructRecLines{};
  plot::TPlotRecTris* FPhreaticTris = nullptr;
  plot::TPlotRecLinePieces* FPhreaticLines = nullptr;
  plot::TPlotRecLinePieces* FPrincipalDirectionsLines = nullptr;
  plot::TPlotRecLinePieces* FDeformationResultLines = nullptr;
  plot::TPlotRecTris* FDeformationResultTris = nullptr;
  plot::TPlotRecScanline* FScanLine = nullptr;
  geometry::TVrkPointRec FModelCenter;
};

}  // namespace vrk::visualization
