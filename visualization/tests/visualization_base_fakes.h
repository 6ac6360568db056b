/*
 * Stands in for the surroundings of TVisualizationBase, so that its drawing pipeline can run
 * without a real project or any graphics output. TScene wires the parts: the builder asks
 * TFakeProject and its TFakeModel for data and adds records to the shared plot data, which the
 * renderer reads. Most answers come from maps and sets keyed by the address of an entity, so a
 * test must register the very object that is asked for later. Tests set the public fields
 * directly, then read the counters, the log and the records. FirstDraw brings a scene to its drawn
 * state before a test looks at later changes.
 */
#pragma once
// A small opened project, model and scene for the tests of the builder
// base: every query answers from plain fields, the renderer logs what it is
// asked, and the builder counts what its pipeline runs.

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "plot/color_table.h"
#include "plot/renderer.h"
#include "reports/flag_manager.h"
#include "runtime/user_registry.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization::base_test {

using geometry::TVrkPointRec;

// No displacement, no offset: everything is drawn where it stands. The
// structure-node vectors (loads, forces) are whatever a test sets.
class TStillDeformationModel : public IDeformationModel {
 public:
  using TStructureNodeKey = std::tuple<const model::TStructure*, const model::TNode*, model::TContourType>;

  TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType, const model::TSoilElem*,
                                            const model::TNode&) const override {
    return {};
  }
  TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem*,
                                                   const model::TStressPoint&) const override {
    return {};
  }
  // The key is structure, node and quantity together. A missing entry gives a zero vector, unlike
  // the scalar query of TFakeModel, which gives NaN.
  TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node) const override {
    const auto found = StructureNodeVectors.find({&structure, &node, contourType});
    return found == StructureNodeVectors.end() ? TVrkPointRec{} : found->second;
  }
  double GetContourTypeDataAtPosition(model::TContourType, const TVrkPointRec&) const override { return 0; }
  double GetStructureContourTypeDataAtPosition(model::TContourType, model::TStructureType,
                                               const TVrkPointRec&) const override {
    return 0;
  }
  TClusterPlace SoilElemCluster(const model::TSoilElem&) const override { return {}; }
  TVrkPointRec ModelCentre() const override { return {}; }
  TVrkPointRec StructureLocation(const model::TStructure&) const override { return {}; }
  bool PositionQueriesAreExpensive() const override { return false; }

  std::map<TStructureNodeKey, TVrkPointRec> StructureNodeVectors;
};

class TFakeModel : public IVisualizationModel {
 public:
  model::TNodeList& Nodes() override { return NodeList; }
  model::TStructureList& StructureList() override { return Structures; }
  // The first request for a type makes its empty list, so the caller gets a valid reference even
  // when no such structure exists. Map entries do not move, so the reference survives lists added
  // later.
  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) override {
    return TypeLists.try_emplace(structureType, false).first->second;
  }
  model::TStressPoint* GetStressPoint(std::int32_t id) override {
    auto found = StressPoints.find(id);
    return found == StressPoints.end() ? nullptr : found->second.get();
  }
  // Queries that find nothing are counted as well, so a test can check how often the builder asks.
  const model::TSoilElem* GetStressPointSoil(const model::TStressPoint& stressPoint) override {
    ++StressPointSoilQueries;
    const auto found = StressPointSoils.find(&stressPoint);
    return found == StressPointSoils.end() ? nullptr : found->second;
  }
  const geometry::TBox& GeometryBounds() const override { return Bounds; }
  double MeshDiag() const override { return Diag; }
  bool UpdatedMesh() const override { return Updated; }
  // Independent of MaterialPointProject in TFakeProject: nothing keeps the two equal, so a test
  // that needs both must set both.
  bool IsMaterialPointModel() const override { return MaterialPoints; }
  bool ShouldHaveIsoLevel() const override { return IsoLevel; }
  const TClusterBorder3D& ClusterBorder3D() override { return Border; }
  const TPhreaticSurface& PhreaticSurface() override { return Phreatic; }
  const std::vector<TFramePolyline>& Frames() override { return FrameList; }
  model::TContourTypeArray GetCalcContourTypes(std::int32_t) const override { return {}; }
  bool IsSafetyCalculation() const override { return Safety; }
  // Soil elements and structures share one set of addresses, and an empty set lets everything take
  // part. The lookup uses the address as a base class pointer, so entries should be inserted from
  // such a pointer too.
  bool IsParticipating(const model::TSoilElem& soilElem) const override { return !Excluded.contains(&soilElem); }
  bool IsParticipating(const model::TStructure& structure) const override { return !Excluded.contains(&structure); }
  std::vector<TMaterialPointCluster> MaterialPointClusters() override { return Clusters; }
  // The index is written as 7 even when ResultIndexKnown is false; only the return value tells the
  // caller whether it counts. The number of components is recorded on each call.
  bool GetMaterialPointResultIndex(model::TContourType, int components, std::uint32_t& index) override {
    AskedComponents.push_back(components);
    index = 7;
    return ResultIndexKnown;
  }
  // NaN marks a missing result, which keeps it apart from a real value of 0.
  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node) override {
    const auto found = StructureNodeScalars.find({&structure, &node, contourType});
    return found == StructureNodeScalars.end() ? NAN : found->second;
  }
  const model::TMagnitudeExtents& MagnitudeExtents() const override { return Extents; }
  std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const override {
    const auto found = MaterialColors.find(&structure);
    return found == MaterialColors.end() ? std::nullopt : std::optional<plot::TColorValue>(found->second);
  }
  // The element is ignored, so a node shared by several elements has the same value in all of
  // them. Results that differ per element cannot be set up here.
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem&, const model::TNode& node,
                                    std::int32_t, bool) override {
    const auto found = NodeValues.find({&node, contourType});
    return found == NodeValues.end() ? NAN : found->second;
  }
  double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem&,
                                           const model::TStressPoint& stressPoint, std::int32_t) override {
    const auto found = StressPointValues.find({&stressPoint, contourType});
    return found == StressPointValues.end() ? NAN : found->second;
  }
  // A missing point gives NaN in all three components, while the tensor query below falls back to
  // a default-made tensor. A test of principal directions has to fill both maps.
  TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem&,
                                                   const model::TStressPoint& stressPoint, std::int32_t) override {
    const auto found = PrincipalValues.find(&stressPoint);
    return found == PrincipalValues.end() ? TVrkPointRec{NAN, NAN, NAN} : found->second;
  }
  model::TTensor GetSoilStressPointContourTypeTensor(model::TContourType, const model::TSoilElem&,
                                                     const model::TStressPoint& stressPoint, std::int32_t) override {
    const auto found = PrincipalDirections.find(&stressPoint);
    return found == PrincipalDirections.end() ? model::TTensor{} : found->second;
  }
  const IDeformationModel& DeformationModel() const override { return Deformation; }

  // Appends the structure to the model (its global ID its place there) and
  // to the list of its type.
  template <class T>
  T* AddStructure(std::unique_ptr<T> structure) {
    // The bare pointer is taken first because the unique_ptr is empty after the move.
    T* raw = structure.get();
    // The count is read before the structure is added, so the first one gets ID 0 and the third
    // gets ID 2.
    raw->SetGlobalID(Structures.Count());
    Structures.Add(std::move(structure));
    // Structures has taken over the unique_ptr; the list of the type only receives the bare
    // pointer. An existing list is kept and extended, since try_emplace does nothing for a known
    // type.
    TypeLists.try_emplace(raw->StructureType(), false).first->second.Add(raw);
    return raw;
  }

  // Bounds from corner to corner.
  void SetBounds(const TVrkPointRec& low, const TVrkPointRec& high) {
    // The present box is widened, so a second call adds to the bounds and does not replace them.
    Bounds.ExpandToContain(low);
    Bounds.ExpandToContain(high);
  }

  model::TNodeList NodeList;
  model::TStructureList Structures;
  std::map<model::TStructureType, model::TStructureList> TypeLists;
  std::map<TStillDeformationModel::TStructureNodeKey, double> StructureNodeScalars;
  model::TMagnitudeExtents Extents;
  std::map<const model::TStructure*, plot::TColorValue> MaterialColors;
  // Soil results by entity and quantity; missing ones are NaN.
  std::map<std::pair<const model::TNode*, model::TContourType>, double> NodeValues;
  std::map<std::pair<const model::TStressPoint*, model::TContourType>, double> StressPointValues;
  std::map<const model::TStressPoint*, TVrkPointRec> PrincipalValues;
  std::map<const model::TStressPoint*, model::TTensor> PrincipalDirections;
  // Owned here and found by the map key, which a test chooses; nothing compares it with the ID the
  // point itself carries.
  std::map<std::int32_t, std::unique_ptr<model::TStressPoint>> StressPoints;
  geometry::TBox Bounds;
  // A plain value that does not follow Bounds; a test that depends on the mesh size sets it
  // separately.
  double Diag = 10;
  bool Updated = false;
  bool MaterialPoints = false;
  bool IsoLevel = true;
  bool Safety = false;
  bool ResultIndexKnown = true;
  std::set<const void*> Excluded;
  TClusterBorder3D Border;
  TPhreaticSurface Phreatic;
  std::vector<TFramePolyline> FrameList;
  std::vector<TMaterialPointCluster> Clusters;
  std::vector<int> AskedComponents;
  int StressPointSoilQueries = 0;
  std::map<const model::TStressPoint*, const model::TSoilElem*> StressPointSoils;
  TStillDeformationModel Deformation;
};

class TFakeProject : public IVisualizationProject {
 public:
  // Selection takes the address of the model's node list, so Model_ must stay declared before it:
  // members are made in the order of their declaration.
  explicit TFakeProject(runtime::TUserRegistry& registry)
      : Colors(registry), Selection(nullptr, &Model_.NodeList, nullptr, nullptr) {}
  IVisualizationModel& Model() override { return Model_; }
  const plot::TColorManager& ColorManager() const override { return Colors; }
  TSelectionManager* SelectionManager() override { return &Selection; }
  bool Is3D() const override { return ThreeD; }
  bool IsMaterialPointProject() const override { return MaterialPointProject; }
  model::TCallType CallType() const override { return Call; }
  bool HasReactionForces() const override { return ReactionForces; }
  // Only the number of calls is kept, not the quantities asked for.
  void PrepareResultData(std::span<const model::TContourType>) override { ++Prepared; }
  // The origin is part of the key, so one point can carry a different label for each origin. When
  // nothing is found, the label is left untouched.
  bool FindCurvePointLabel(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                           std::string& label) const override {
    const void* item =
        point.IsNode() ? static_cast<const void*>(point.Node()) : static_cast<const void*>(point.StressPoint());
    auto found = CurvePoints.find({item, origin});
    if (found == CurvePoints.end()) return false;
    label = found->second;
    return true;
  }
  std::vector<const model::TStressPoint*> SelectedStressPoints() const override { return SelectedPoints; }
  const IOpenViewList* ViewList() const override { return Views; }

  TFakeModel Model_;
  plot::TColorManager Colors;
  TSelectionManager Selection;
  bool ThreeD = true;
  bool MaterialPointProject = false;
  model::TCallType Call = model::TCallType::CalculationResults;
  bool ReactionForces = true;
  int Prepared = 0;
  std::map<std::pair<const void*, model::TCurvePointCalcOrigin>, std::string> CurvePoints;
  std::vector<const model::TStressPoint*> SelectedPoints;
  // The open views; null: the project has no view list.
  const IOpenViewList* Views = nullptr;
};

// Everything is visible until its address is put into Hidden, which serves all four kinds of
// entity. The filter is separate: a hidden stress point still passes it unless it is in Filtered
// as well.
class TFakeVisibility : public IEntityVisibility {
 public:
  bool IsVisible(const model::TStructure& structure) const override { return !Hidden.contains(&structure); }
  bool IsVisible(const model::TSoilElem& soilElem) const override { return !Hidden.contains(&soilElem); }
  bool IsVisible(const model::TStressPoint& stressPoint) const override { return !Hidden.contains(&stressPoint); }
  bool IsVisible(const model::TNode& node) const override { return !Hidden.contains(&node); }
  bool PassesFilter(const model::TStressPoint& stressPoint) const override { return !Filtered.contains(&stressPoint); }
  bool AreReactionForcesVisible() const override { return ReactionForcesShown; }
  std::set<const void*> Hidden;
  std::set<const void*> Filtered;
  bool ReactionForcesShown = true;
};

// Draws nothing: every record gets a renderer that accepts none.
class TNullRendererFactory : public plot::TPlotRecRendererFactoryAbs {
 public:
  std::unique_ptr<plot::TBasePlotRecRenderer> GetRenderer(const plot::TPlotRec&) override {
    return std::make_unique<plot::TNullPlotRecRenderer>();
  }
};

// Logs Prepare, Render and ClearItem into a shared log.
class TLoggingRenderer : public plot::TRenderer {
 public:
  // The log is held by reference, so it must outlive the renderer.
  TLoggingRenderer(plot::TOpenGLRenderSettings* settings, const std::vector<plot::TVisualizationItem*>* items,
                   std::vector<std::string>& log)
      : TRenderer(settings, nullptr, items), FLog(log) {}
  double GetSymbolDrawFactor() const override { return 1; }
  // The entry is written before the base class runs, so anything the base class causes to be
  // logged comes after it.
  void Prepare(plot::TVisChangeModesSet set) override {
    FLog.push_back("prepare");
    TRenderer::Prepare(set);
  }
  void ClearItem(plot::TVisualizationItem* item) override {
    FLog.push_back("clear item");
    TRenderer::ClearItem(item);
  }

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>&) override {}
  void DoRender() override { FLog.push_back("render"); }
  std::unique_ptr<plot::TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
    return std::make_unique<TNullRendererFactory>();
  }

 private:
  std::vector<std::string>& FLog;
};

// Counts the pipeline's steps; BuildPlotData adds the shared records and
// one arrow per build.
class TCountingVisualization : public TVisualizationBase {
 public:
  using TVisualizationBase::SetupMPMRendererParameters;
  using TVisualizationBase::TVisualizationBase;

  void InitializeData() override { ++Initialized; }
  // Each entry of BuildPoints gives one arrow that starts and ends at the same point. Two points
  // therefore add two arrows to the main layer on each build, and with none only the structure
  // records are made.
  void BuildPlotData() override {
    ++Builds;
    CreateStructurePlotRecs();
    for (const TVrkPointRec& point : BuildPoints) PlotData()->AddArrow(point, point, 0, 1, plot::layerMain);
  }
  void DrawCrossSections() override { ++CrossSections; }
  // Counts and then runs the real highlighting, whereas DrawCrossSections above only counts.
  void DrawHighlights() override {
    ++Highlights;
    TVisualizationBase::DrawHighlights();
  }
  void CalcMinMax() override {}
  void ProcessHitData(THitData&) override {}
  std::vector<double> GetHitDataContourTypeValues(const THitData&, std::span<const model::TContourType>) override {
    return {};
  }

  int Initialized = 0;
  int Builds = 0;
  int CrossSections = 0;
  int Highlights = 0;
  std::vector<TVrkPointRec> BuildPoints;
  std::vector<std::string> MPMCalls;
  std::vector<plot::opengl::TMPMClusterColor> MPMClusters;
  // The value -1 here and in the tensor mode shows that no parameters have been applied yet.
  int MPMPlotKind = -1;
  int MPMTensorMode = -1;

 protected:
  void ApplyMPMParameters(std::uint32_t, int plotType, int tensorMode, const plot::TColorMap&, double, double,
                          double) override {
    MPMCalls.push_back("parameters");
    MPMPlotKind = plotType;
    MPMTensorMode = tensorMode;
  }
  // The clusters of the latest call replace the earlier ones, while MPMCalls keeps growing and so
  // shows the order of the calls.
  void ApplyVisibleMPMClusters(const std::vector<plot::opengl::TMPMClusterColor>& clusters) override {
    MPMCalls.push_back("clusters");
    MPMClusters = clusters;
  }
};

// A per-process folder for the user registry the colour table and render
// settings read.
class TRegistryFolder {
 public:
  // The tag "pan" in process 4711 gives a folder ending in "vrk_visbase_pan_4711". Folders in use
  // at the same time in one process need different tags, because the destructor deletes the whole
  // folder.
  explicit TRegistryFolder(const std::string& tag)
      : FFolder(std::filesystem::temp_directory_path() / ("vrk_visbase_" + tag + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FFolder);
    // Made in the body because Registry is declared before FFolder, so the path is not yet set
    // when the member itself is initialised.
    Registry = std::make_unique<runtime::TUserRegistry>(FFolder / "registry.json");
  }
  ~TRegistryFolder() { std::filesystem::remove_all(FFolder); }
  std::unique_ptr<runtime::TUserRegistry> Registry;

 private:
  std::filesystem::path FFolder;
};

// One view: project, display state, camera, plot data, renderer and the
// builder under test, wired as the view data wires them. "setup" fills the
// model before the builder reads it.
struct TScene {
  explicit TScene(const std::string& tag, bool is3D = true, const std::function<void(TFakeModel&)>& setup = {})
      : Folder(tag),
        Project(*Folder.Registry),
        Display(nullptr, TDisplayManProjectData{}, reports::TFlagManager::Create<reports::TFlagManager>(5, is3D)),
        Settings(Support, *Folder.Registry) {
    // Must be set before the builder is made; the flag manager above got the same value, so the
    // two agree.
    Project.ThreeD = is3D;
    // Selections prepare the report's result groups; a report makes that
    // visible.
    reports::TReportInformation report;
    report.SetOutputType(reports::otImage);
    Display.SetDisplayType(&report);
    if (setup) setup(Project.Model_);
    // The renderer reads the builder's item list and the builder needs the renderer, so the
    // builder is made first and is given the renderer last.
    Builder = std::make_unique<TCountingVisualization>(Display, Project, &Visibility);
    Renderer = std::make_unique<TLoggingRenderer>(&Settings, &Builder->VisualizationItems(), Log);
    // Renderer and builder get the same plot data and camera; otherwise the renderer would not see
    // the records the builder adds.
    Renderer->SetPlotData(&Data);
    Renderer->SetPlotWorld(&Camera);
    Builder->SetPlotData(&Data);
    Builder->SetPlotWorld(&Camera);
    Builder->SetRenderer(Renderer.get());
  }

  // Everything visible is drawn once, as the view's first paint does.
  void FirstDraw() {
    Builder->Initialize();
    Builder->DrawPlot();
    // Only the log is emptied. The builder's counters still include this first draw, so a test
    // compares them with their values after it.
    Log.clear();
  }

  // The order of these members matters: Project reads the registry in Folder, and Settings uses
  // Support.
  TRegistryFolder Folder;
  TFakeProject Project;
  TFakeVisibility Visibility;
  TDisplayManager Display;
  plot::TOpenGLSupport Support;
  plot::TOpenGLRenderSettings Settings;
  plot::TPlotData Data;
  plot::TPlotWorld2D Camera;
  std::vector<std::string> Log;
  // Declared before Renderer so that it is destroyed after it, since the renderer points to this
  // builder's item list.
  std::unique_ptr<TCountingVisualization> Builder;
  std::unique_ptr<TLoggingRenderer> Renderer;
};

// Picks the records of one layer that are of type TRec or derived from it, in the order of the
// list. The pointers still belong to the plot data and are valid only as long as it keeps those
// records.
template <class TRec>
std::vector<const TRec*> RecordsOf(const plot::TPlotData& data, plot::TPlotRecLayer layer) {
  std::vector<const TRec*> result;
  for (const auto& rec : data.GetPlotElementList(layer))
    if (const auto* typed = dynamic_cast<const TRec*>(rec.get())) result.push_back(typed);
  return result;
}

}  // namespace vrk::visualization::base_test
