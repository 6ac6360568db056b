/*
 * Gathers change requests for one view and turns them into plot records, rebuilding only the parts
 * those changes touch. Invalidate collects change bits and asks for a repaint. PreparePlot then
 * adds camera, zoom and display changes, lets the renderer drop stale records and calls the
 * subclass hooks to refill them. RenderPlot draws and clears the bits, so it has to follow
 * PreparePlot. A subclass object is first constructed, then Initialize is called, and a renderer,
 * plot data and plot world must be set before anything is built. The batched record pointers are
 * shared state, valid only from one full rebuild to the next.
 */
#include "visualization/visualization_base.h"

#include <utility>

#include "model/definitions/contour_type_classes.h"
#include "plot/checked_index.h"
#include "plot/opengl/opengl_renderer.h"
#include "runtime/multicast_event.h"
#include "visualization/structure_draw_model.h"

namespace vrk::visualization {

namespace {

using model::TModelComponentType;

// The two numbers are colour slots, undeformed before deformed. For example, fsBeam becomes {true,
// esBeam, 25, 43}, while fsWall uses the plate slots 24 and 42 but has no component, so
// CreateDummyStructureSides stores null for it.
constexpr TStructureTypeStyle kNoSide(int slot, int deformedSlot) { return {false, model::esNone, slot, deformedSlot}; }
constexpr TStructureTypeStyle kSide(TModelComponentType side, int slot, int deformedSlot) {
  return {true, side, slot, deformedSlot};
}

// Indexed by TStructureType.
constexpr std::array<TStructureTypeStyle, model::kStructureTypeCount> kStructureTypeStyles = {{
    kNoSide(0, 0),                              // fsNone
    kNoSide(0, 0),                              // fsSoil
    kSide(model::esBeam, 25, 43),               // fsBeam
    kSide(model::esPlate, 24, 42),              // fsPlate
    kSide(model::esPlate, 107, 108),            // fsPlate2D
    kNoSide(24, 42),                            // fsWall
    kSide(model::esInterface, 23, 41),          // fsInterface
    kSide(model::esGeoGrid, 96, 97),            // fsGeoGrid
    kNoSide(132, 132),                          // fsDistLoad
    kNoSide(131, 131),                          // fsLineLoad
    kNoSide(130, 130),                          // fsPointLoad
    kSide(model::esPointSupport, 29, 29),       // fsPointSupport
    kNoSide(61, 61),                            // fsWDistLoad
    kNoSide(99, 99),                            // fsPrediscDispl
    kSide(model::esWell, 100, 100),             // fsWell
    kSide(model::esDrain, 101, 101),            // fsDrain
    kNoSide(28, 28),                            // fsHeatpipe
    kSide(model::esEmbeddedPile, 20, 38),       // fsEmbeddedPile
    kSide(model::esVolumePile, 21, 39),         // fsVolumePile
    kSide(model::esFixedNodeAnchor, 26, 44),    // fsFixedAnchor
    kSide(model::esNodeToNodeAnchor, 26, 44),   // fsNodeToNodeAnchor
    kSide(model::esAnchorGroutBody, 27, 45),    // fsAnchorGroutBody
    kSide(model::esPlate, 24, 42),              // fsFloor
    kSide(model::esGeoGrid, 96, 97),            // fsGeoGrid2D
    kSide(model::esHingePoint, 136, 136),       // fsHingePoint
    kSide(model::esDrain, 101, 101),            // fsSurfaceDrain
    kSide(model::esEmbeddedPileRow, 138, 139),  // fsEmbeddedPileRow
    kNoSide(143, 143),                          // fsRigidBody
}};

// Levels offered to the scan line: at most about this many per plot.
constexpr int kScanLineLevels = 27;

// One handler serves all builders. As a function-local static it is constructed on first use, so
// installing it does not depend on the initialization order of other globals.
std::function<void()>& RepaintAllViewsHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

// A row's position is the enum value, so a new structure type needs its row at the matching place.
// Too few rows would still compile: the tail would silently get the default style, without side
// and with slot 0.
const TStructureTypeStyle& StructureTypeStyle(model::TStructureType type) {
  return plot::CheckedAt(kStructureTypeStyles, static_cast<int>(type), "structure type");
}

// CreateStructurePlotRecs makes batched records for exactly these types. Sharing a style is not
// enough: fsFloor has the same row as fsPlate but gives false here.
bool IsSurfaceStructureType(model::TStructureType type) {
  return type == model::fsPlate || type == model::fsInterface || type == model::fsGeoGrid ||
         type == model::fsSurfaceDrain;
}

// Nothing here calls InitializeData: during base construction a virtual call cannot reach the
// subclass, which is why that step waits for Initialize.
TVisualizationBase::TVisualizationBase(TDisplayManager& displayManager, IVisualizationProject& project,
                                       const IEntityVisibility* visibility)
    : FProjectManager(&project),
      FDisplayManager(displayManager),
      FDataModel(&project.Model()),
      FVisibilityManager(visibility) {
  runtime::TMulticastEventManager::Register(this);
  FClusterBorderElementSide = model::T3DElemSide::CreateClusterBorderSide();
  FPhreaticElementSide = model::T3DElemSide::CreatePhreaticSide();
  const geometry::TBox& bounds = FDataModel->GeometryBounds();
  // An empty box has no usable corners, so the centre then keeps its default. Otherwise it is the
  // midpoint: corners (0, 0, 0) and (10, 4, 2) give (5, 2, 1).
  if (!bounds.IsEmpty()) FModelCenter = 0.5 * (bounds.Min().AsRec() + bounds.Max().AsRec());
  FDeformationHelper = std::make_unique<TDeformationHelper>(FDisplayManager, FDataModel->DeformationModel());
  FResultFilter = CreateResultFilter();
  FStructureDrawModel = std::make_unique<TVisualizationStructureDrawModel>(*this);
}

// The draw model goes first because it refers back to this builder, and the list of raw item
// pointers is emptied before the items themselves are freed. Unregistering comes last, mirroring
// the registration that opens the constructor.
TVisualizationBase::~TVisualizationBase() {
  FStructureDrawModel.reset();
  FResultFilter.reset();
  FClusterBorderElementSide.reset();
  FPhreaticElementSide.reset();
  FDummyStructures.clear();
  FDeformationHelper.reset();
  FVisualizationItems.clear();
  FOwnedItems.clear();
  runtime::TMulticastEventManager::Unregister(this);
}

void TVisualizationBase::SetRepaintAllViews(std::function<void()> handler) {
  RepaintAllViewsHandler() = std::move(handler);
}

// The sides are made first so that InitializeData can already look them up, and the full
// invalidation comes last so that a repaint it triggers finds initialized data.
void TVisualizationBase::Initialize() {
  CreateDummyStructureSides();
  InitializeData();
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

void TVisualizationBase::SwitchProject(IVisualizationProject& project) {
  FProjectManager = &project;
  FDataModel = &project.Model();
  // The drawn positions read the model, so they follow it.
  FDeformationHelper = std::make_unique<TDeformationHelper>(FDisplayManager, FDataModel->DeformationModel());
}

void TVisualizationBase::SetPlotAnnotations(plot::TPlotAnnotationList* localAnnotations,
                                            plot::TPlotAnnotationList* globalAnnotations) {
  FLocalPlotAnnotations = localAnnotations;
  FGlobalPlotAnnotations = globalAnnotations;
}

void TVisualizationBase::CreateDummyStructureSides() {
  const model::TStructureList& structures = FDataModel->StructureList();
  // Only the counts are compared: replacing one structure by another without changing the count
  // keeps the old sides.
  if (static_cast<int>(FDummyStructures.size()) == structures.Count()) return;
  FDummyStructures.clear();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    // Each structure takes one place, with null for a type without component, so that the index
    // stays usable as global ID. A beam, a line load and a plate give {side, null, side}; skipping
    // the load would shift the plate to place 1.
    if (StructureTypeStyle(structure.StructureType()).HasComponent)
      FDummyStructures.push_back(model::T3DElemSide::CreateDummyStructuralElementSide(structure, i));
    else
      FDummyStructures.push_back(nullptr);
  }
}

const model::T3DElemSide* TVisualizationBase::GetDummyStructureSide(const model::TStructure& structure) const {
  // The sides are renewed only when the count of structures changes, so a
  // structure may name a place they do not have: it is drawn without side.
  const std::int32_t id = structure.GlobalID();
  if (id < 0 || id >= static_cast<std::int32_t>(FDummyStructures.size())) return nullptr;
  return FDummyStructures[static_cast<std::size_t>(id)].get();
}

// ---- change tracking and drawing ----

void TVisualizationBase::Invalidate(TVisChangeModesSet modes) {
  // Bits accumulate over several calls until RenderPlot clears them, so a selection change
  // followed by an interaction change is handled in one pass.
  FVisualizationChanged |= modes;
  if (plot::Has(modes, plot::vcmAllChanged))
    for (plot::TVisualizationItem* item : FVisualizationItems) item->Invalidate();
  // Set before the handler runs: a handler that draws at once would otherwise find PreparePlot
  // returning early. The item handlers attached in AddVisualizationItem pass mode 0, so they
  // cannot start the item loop above again.
  FInvalidated = true;
  if (RepaintAllViewsHandler()) RepaintAllViewsHandler()();
}

// When nothing was invalidated, PreparePlot returns at once and the existing records are simply
// rendered again.
void TVisualizationBase::DrawPlot() {
  PreparePlot();
  RenderPlot();
}

// A missing renderer or missing settings counts as a normal pass.
bool TVisualizationBase::IsNormalRenderPass() const {
  const plot::TOpenGLRenderSettings* settings = FRenderer ? FRenderer->RenderSettings() : nullptr;
  return !settings || settings->FRenderQuality == plot::TRenderQuality::rqNormal;
}

void TVisualizationBase::PreparePlot() {
  if (!FInvalidated || !FProjectManager || !FRenderer || !FPlotData || !FPlotWorld) return;
  // Camera, zoom and display changes do not arrive through Invalidate with a mode; they are polled
  // here and merged before the decision what to rebuild.
  if (FPlotWorld->Changed()) FVisualizationChanged |= plot::VisChange(plot::vcmCameraChanged);
  if (FPlotWorld->ZoomChanged()) FVisualizationChanged |= plot::VisChange(plot::vcmZoomChanged);
  if (FDisplayManager.ChangedDisplaySettings()) FVisualizationChanged |= plot::VisChange(plot::vcmAllChanged);
  // The pass works on this copy, so bits added while records are being built cannot make its later
  // steps disagree with what the renderer was told to free.
  const TVisChangeModesSet changes = FVisualizationChanged;
  const bool all = plot::Has(changes, plot::vcmAllChanged);

  // Must precede all building below, because it empties what the changes affect; run later, it
  // would discard the new records.
  FRenderer->Prepare(changes);
  bool renewBoundingBox = false;
  if (all) {
    // The renderer freed every record, the batched ones included.
    FStructRecTris.fill(nullptr);
    FStructRecLines.fill(nullptr);
    FPhreaticTris = nullptr;
    FPhreaticLines = nullptr;
    FPrincipalDirectionsLines = nullptr;
    FDeformationResultLines = nullptr;
    FDeformationResultTris = nullptr;
    FScanLine = nullptr;
    // The pointers were cleared first, so a subclass that skips CreateStructurePlotRecs leaves
    // them null, which CheckScanLine tests for, instead of pointing at freed records.
    BuildPlotData();
    renewBoundingBox = true;
  }
  // Picking, quick and export passes reuse the interactive records as they
  // stand.
  if (IsNormalRenderPass()) {
    // A full change includes each partial one, since its records were freed as well; otherwise
    // each group is redrawn only for its own bit.
    if (all || plot::Has(changes, plot::vcmCrossSectionChanged)) DrawCrossSections();
    if (all || plot::Has(changes, plot::vcmSelectionChanged)) DrawSelection();
    const bool interaction = plot::Has(changes, plot::vcmInteractionChanged);
    if (all || interaction) DrawHighlights();
    if (FDataModel->IsMaterialPointModel()) {
      // The renderer parameters depend on display settings and are sent only on a full change. The
      // list of visible clusters is also renewed on an interaction change.
      if (all) {
        SetupMPMRendererParameters();
        UpdateMPMVisibleClusters();
      } else if (interaction) {
        UpdateMPMVisibleClusters();
      }
    }
  }
  // May raise the flag when an item has changed, so a partial pass can renew the bounding box too.
  // The box is computed afterwards because it measures the records the items have just built.
  VisualizeItems(renewBoundingBox);
  if (renewBoundingBox) UpdatePlotBoundingBox();
  FPlotWorld->SetMeshDiag(FDataModel->MeshDiag());
  // The active mode paints into the interaction layer, which the renderer
  // emptied for this pass (picking, quick and export passes keep it).
  if (FOnDrawInteractive && IsNormalRenderPass() && (all || plot::Has(changes, plot::vcmInteractionChanged)))
    FOnDrawInteractive();
  if (FOnDrawPanels) FOnDrawPanels();
  // Clears the flag for requests made during this pass as well, so the callbacks above cannot
  // count on Invalidate to get another rebuild.
  FInvalidated = false;
}

void TVisualizationBase::RenderPlot() {
  if (FRenderer) FRenderer->Render();
  // Cleared only after drawing, as PreparePlot reads both the gathered bits and the display
  // manager's flag. This happens even without a renderer.
  FVisualizationChanged = 0;
  FDisplayManager.SetChangedDisplaySettings(false);
}

void TVisualizationBase::VisualizeItems(bool& renewBoundingBox) {
  for (plot::TVisualizationItem* item : FVisualizationItems) {
    // The flag is only ever raised here, so a renewal already requested by a full rebuild survives
    // unchanged items.
    if (item->IsChanged()) renewBoundingBox = true;
    item->VisualizeData();
  }
}

void TVisualizationBase::PrepareResultData() {
  const reports::TReportInformation* report = FDisplayManager.DisplayType();
  if (!report) return;
  // A calculated parameter depends on the selected state-parameter index, so its contour types
  // come from the model; other reports list their own.
  const model::TContourTypeArray contourTypes =
      report->GetMainContourType() == model::ctCalcParameter
          ? FDataModel->GetCalcContourTypes(FDisplayManager.StateParameterIndex())
          : report->GetContourTypes();
  FProjectManager->PrepareResultData(contourTypes);
}

// ---- visualization items ----

plot::TVisualizationItem* TVisualizationBase::AddVisualizationItem(std::unique_ptr<plot::TVisualizationItem> item) {
  // Taken before the move below, which leaves the unique pointer empty.
  plot::TVisualizationItem* raw = item.get();
  // The item belongs to this builder from now on, so its handler never
  // outlives it.
  raw->OnInvalidated().push_back([this] { Invalidate(); });
  FOwnedItems.push_back(std::move(item));
  FVisualizationItems.push_back(raw);
  Invalidate();
  return raw;
}

void TVisualizationBase::RemoveVisualizationItem(plot::TVisualizationItem* item) {
  // The renderer has to let go while the item is still alive. The raw entry is erased before the
  // owner frees the item, and the caller's pointer is invalid afterwards. No repaint is requested
  // here.
  if (FRenderer) FRenderer->FreeRenderer(item);
  std::erase(FVisualizationItems, item);
  std::erase_if(FOwnedItems, [item](const auto& owned) { return owned.get() == item; });
}

// ---- bounding box ----

std::unique_ptr<geometry::TBox> TVisualizationBase::CreatePlotBoundingBox() const {
  auto box = std::make_unique<geometry::TBox>();
  if (FPlotData)
    for (int layer = 0; layer < plot::kPlotRecLayerCount; ++layer)
      for (const auto& rec : FPlotData->GetPlotElementList(static_cast<plot::TPlotRecLayer>(layer)))
        rec->ExpandBoundingBox(*box);
  for (const plot::TVisualizationItem* item : FVisualizationItems)
    for (const auto& rec : item->PlotRecs()) rec->ExpandBoundingBox(*box);
  // A plot that is one point still needs room to be looked at.
  if (!box->IsEmpty() && box->Diagonal() < 1e-5) {
    // A single point at (2, 3, 4) gives a box from (1, 2, 3) to (3, 4, 5). A box that is still
    // empty is returned as it is.
    const geometry::TVrkPointRec one{1, 1, 1};
    const geometry::TVrkPointRec low = box->Min().AsRec() - one;
    const geometry::TVrkPointRec high = box->Max().AsRec() + one;
    box->ExpandToContain(low);
    box->ExpandToContain(high);
  }
  return box;
}

void TVisualizationBase::UpdatePlotBoundingBox() {
  if (!FPlotWorld) return;
  const std::unique_ptr<geometry::TBox> box = CreatePlotBoundingBox();
  FPlotWorld->SetBoundingBox(*box);
}

// ---- result filter ----

std::unique_ptr<TResultFilter> TVisualizationBase::CreateResultFilter() {
  // The filters capture the builder and read its project and model at each call, so they follow
  // SwitchProject without being recreated. They exempt material-point projects, which the two
  // IsHiddenSafety methods do not do when called directly.
  return std::make_unique<TResultFilter>(
      [this](const model::TSoilElem& soilElem) {
        return !FProjectManager->IsMaterialPointProject() && IsHiddenSafetySoilElement(soilElem);
      },
      [this](const model::TStructure& structure) {
        return !FProjectManager->IsMaterialPointProject() && IsHiddenSafetyStructure(structure);
      });
}

// Hidden only if all three hold: inactive clusters are switched off, the calculation is a safety
// calculation, and the element takes no part in it.
bool TVisualizationBase::IsHiddenSafetySoilElement(const model::TSoilElem& soilElem) const {
  return !FDisplayManager.ShouldShowInactiveSafetyClusters() && FDataModel->IsSafetyCalculation() &&
         !FDataModel->IsParticipating(soilElem);
}

bool TVisualizationBase::IsHiddenSafetyStructure(const model::TStructure& structure) const {
  return !FDisplayManager.ShouldShowInactiveSafetyClusters() && FDataModel->IsSafetyCalculation() &&
         !FDataModel->IsParticipating(structure);
}

// ---- positions ----

geometry::TVrkPointRec TVisualizationBase::GetSoilNodePosition(const model::TSoilElem* soilElem,
                                                               const model::TNode& node, bool useConnectivityOffset) {
  return FDeformationHelper->GetSoilNodePosition(soilElem, node, useConnectivityOffset);
}

geometry::TVrkPointRec TVisualizationBase::GetSoilStressPointPosition(const model::TSoilElem* soilElem,
                                                                      const model::TStressPoint& stressPoint) const {
  return FDeformationHelper->GetSoilStressPointPosition(soilElem, stressPoint);
}

geometry::TVrkPointRec TVisualizationBase::GetStressPointPosition(const model::TSoilElem* soilElem,
                                                                  const model::TStressPoint& stressPoint) const {
  return FDeformationHelper->GetStressPointPosition(soilElem, stressPoint);
}

geometry::TVrkPointRec TVisualizationBase::GetStructureNodePosition(const model::TStructure& structure,
                                                                    const model::TNode& node,
                                                                    bool useConnectivityOffset) const {
  return FDeformationHelper->GetStructureNodePosition(structure, node, useConnectivityOffset);
}

// ---- batched records ----

void TVisualizationBase::CreateStructurePlotRecs() {
  for (int type = 0; type < model::kStructureTypeCount; ++type) {
    // Skipped types keep their null entries, which StructRecTris and StructRecLines then return.
    if (!IsSurfaceStructureType(static_cast<model::TStructureType>(type))) continue;
    plot::TPlotRecTris* tris = FPlotData->AddPlotRecTris(plot::layerStructures, false, true, false);
    tris->SetUsePolygonOffset(true);
    // Offset 2 pushes these surfaces further back than the 1 given to interfaces below, which
    // settles the order where both lie at the same depth.
    tris->SetPolygonOffsetValue(2);
    FStructRecTris[type] = tris;
    FStructRecLines[type] = FPlotData->AddPlotRecLinePieces(plot::layerStructures);
  }
  // Interfaces lie on plates and soil: they win the depth test.
  FStructRecTris[model::fsInterface]->SetPolygonOffsetValue(1);
  FPhreaticTris = FPlotData->AddPlotRecTris(plot::layerAboveStructures, true, true, false);
  FPhreaticTris->SetIsDepthLeading(false);
  FPhreaticLines = FPlotData->AddPlotRecLinePieces(plot::layerAboveStructures);
  FPhreaticLines->SetElemSide(FPhreaticElementSide.get());
  FPrincipalDirectionsLines = FPlotData->AddPlotRecLinePieces(plot::layerGeo);
  FDeformationResultTris = FPlotData->AddPlotRecTris(plot::layerGeo, false, true, false);
  FDeformationResultLines = FPlotData->AddPlotRecLinePieces(plot::layerGeo);
  FScanLine = FPlotData->AddScanline(plot::layerScanLine);
}

plot::TPlotRecTris* TVisualizationBase::StructRecTris(model::TStructureType type) const {
  return plot::CheckedAt(FStructRecTris, static_cast<int>(type), "structure type");
}

plot::TPlotRecLinePieces* TVisualizationBase::StructRecLines(model::TStructureType type) const {
  return plot::CheckedAt(FStructRecLines, static_cast<int>(type), "structure type");
}

// ---- scan line ----

void TVisualizationBase::CheckScanLine(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b,
                                       const geometry::TVrkPointRec& normal, int iso) {
  if (!FScanLine) return;
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  // Integer division: 26 intervals give step 1 and all levels pass; 53 give step 2, so levels 0,
  // 2, 4 up to 52 remain, which is 27.
  const int step = legend.NumberIntervals() / kScanLineLevels + 1;
  if (iso % step != 0) return;
  const double low = plot::CheckedAt(legend.ContourIntervalArray(), iso, "contour interval").Low;
  // The scan line gets consecutive numbers, while the value is looked up by the original level:
  // with step 2, level 4 is passed as 2 together with the lower bound of interval 4.
  FScanLine->CheckScanLine(a, b, normal, iso / step, low);
}

// ---- material points ----

void TVisualizationBase::SetupMPMRendererParameters() {
  namespace gl = plot::opengl;
  gl::TMPMRenderPlotType plotKind = gl::PlotTypeToMPMPlotType(FDisplayManager.PlotType());
  const model::TContourType main = FDisplayManager.MainContourType();
  model::TContourType contourType = main;
  int tensorMode = 4;
  // A tensor result is stored under its parent type, so the lookup uses the parent, and the
  // displayed component is passed separately as its index.
  if (plotKind == gl::mpmrptTensor) {
    contourType = gl::MPMComponentParentType(main);
    tensorMode = gl::MPMComponentIndex(main);
  }
  const int components = plotKind == gl::mpmrptVector ? 3 : plotKind == gl::mpmrptTensor ? 9 : 1;
  std::uint32_t resultIndex = 0;
  // The lookup needs the component count, so the kind is changed only after it. Without a result
  // the parameters are still sent, now with the no-result kind, so the renderer does not stay on
  // the previous quantity.
  if (!FDataModel->GetMaterialPointResultIndex(contourType, components, resultIndex)) plotKind = gl::mpmrptNoResult;
  double legendMin = 0;
  double legendMax = 0;
  // Also fills legendMin and legendMax, so it has to run before they are passed on.
  const plot::TColorMap colorMap = FDisplayManager.LegendData().GetMPMColorMap(legendMin, legendMax);
  const double scaleFactor = FDisplayManager.ScaleFactors().GetScaleFactor(FDisplayManager.GetScaleGroup());
  ApplyMPMParameters(resultIndex, plotKind, tensorMode, colorMap, legendMin, legendMax, scaleFactor);
}

void TVisualizationBase::UpdateMPMVisibleClusters() {
  const bool pointsOnly =
      FDisplayManager.IsConnectivityPlot() || model::IsMeshQualityContourType(FDisplayManager.MainContourType());
  std::vector<plot::opengl::TMPMClusterColor> clusters;
  for (const TMaterialPointCluster& cluster : FDataModel->MaterialPointClusters()) {
    // The first soil element stands for its whole cluster: if it is missing, is no material-point
    // element or is hidden, the cluster is left out.
    if (!cluster.FirstSoilElem || !cluster.FirstIsMaterialPointElem) continue;
    if (FVisibilityManager && !FVisibilityManager->IsVisible(*cluster.FirstSoilElem)) continue;
    // These plots additionally require a first stress point that is present and visible; without a
    // visibility manager, being present is enough.
    if (pointsOnly && (!cluster.FirstStressPoint ||
                       (FVisibilityManager && !FVisibilityManager->IsVisible(*cluster.FirstStressPoint))))
      continue;
    clusters.push_back({cluster.ClusterID, cluster.Color});
  }
  // Sent even when the list is empty, so that clusters shown before can disappear.
  ApplyVisibleMPMClusters(clusters);
}

void TVisualizationBase::ApplyMPMParameters(std::uint32_t resultIndex, int plotType, int tensorMode,
                                            const plot::TColorMap& colorMap, double legendMin, double legendMax,
                                            double scaleFactor) {
  // The cast gives null both for another kind of renderer and for none at all, so either case does
  // nothing.
  if (auto* renderer = dynamic_cast<plot::opengl::TOpenGLRenderer*>(FRenderer))
    renderer->SetMPMParameters(resultIndex, plotType, tensorMode, colorMap, legendMin, legendMax, scaleFactor);
}

void TVisualizationBase::ApplyVisibleMPMClusters(const std::vector<plot::opengl::TMPMClusterColor>& clusters) {
  if (auto* renderer = dynamic_cast<plot::opengl::TOpenGLRenderer*>(FRenderer))
    renderer->SetVisibleClustersForMPMRenderer(clusters);
}

// ---- helpers ----

plot::TColorValue TVisualizationBase::SlotColor(int slot) const {
  return FProjectManager->ColorManager().GetColor(slot);
}

// Without a flag manager each flag counts as not set.
bool TVisualizationBase::IsGeometryFlagSet(int flag) const {
  const reports::TFlagManager* flags = FDisplayManager.FlagManager();
  return flags && flags->IsGeometryFlagSet(flag);
}

}  // namespace vrk::visualization
