/*
 * Keeps a project's centre lines in step with the structural-forces lines that open views draw for
 * them. Views report their lines through events. Each line is remembered with its view, matched to
 * its centre line by unique ID, given segments and entered in a map from centre line to
 * counterparts. Changes of a centre line travel back through that map: a visibility change is
 * copied to the counterparts, a deletion removes them from their views. The maps hold raw
 * pointers, so entries must go when a view or centre line goes. The manager is stored through a
 * wrapper object that serves as the root of the storage tree.
 */
#include "app/center_lines_manager.h"

#include "visualization/visualization_data_structural_forces_cross_section.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <typeindex>

#include "app/output_project_manager.h"
#include "commands/interpreter.h"
#include "objectmodel/storage/binary_storage.h"
#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/persister.h"
#include "objectmodel/storage/simple_value_persisters.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/center_line_persisters.h"
#include "results/datamodel/data_model.h"
#include "views/output_view_list.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"

namespace vrk::app {

using results::TCenterLine;
using results::TStructuralForcesCenterLine;

// The manager as the root of its storage tree.
class TCenterLinesManagerStore : public objectmodel::TBaseSimpleValueObject {
  VRK_CLASS(TCenterLinesManagerStore)
 public:
  // The base class keeps the manager as its value pointer, which Manager() casts back, so the
  // store must not outlive the manager. Infos takes the address of the infos inside the
  // centre-line list, so that list must exist before the store is made and be freed after it.
  explicit TCenterLinesManagerStore(TCenterLinesManager* manager)
      : TBaseSimpleValueObject(manager), Infos(&manager->CenterLines().CenterLinesInfos()) {}
  TCenterLinesManager& Manager() const { return *static_cast<TCenterLinesManager*>(FPValue); }

  results::TCenterLinesInfosStore Infos;
};

namespace {

// Writes nothing itself: the centre lines, the criteria and the infos.
class THPCenterLinesManager : public objectmodel::THPCustomObject {
 public:
  // Ties this persister to the store class, which is what SaveToFile, StoredForm, ComparableForm
  // and LoadFromFile hand over as the root.
  const objectmodel::TClassDescriptor* SupportedClass() const override {
    return &TCenterLinesManagerStore::StaticClass();
  }
  std::string GetDefaultStorageName(objectmodel::TRootObject*) const override { return "CenterLinesManager"; }
  void GetAdditionalPersistObjects(objectmodel::TRootObject* object,
                                   objectmodel::TAdditionalPersistObjects& list) const override {
    // The reference cast raises std::bad_cast for an object of another class, so a wrong root
    // cannot be read as a store.
    auto& store = dynamic_cast<TCenterLinesManagerStore&>(*object);
    TCenterLinesManager& manager = store.Manager();
    // The first two nodes are named after the objects, "CenterLines" and
    // "CenterLineCriteriaObjects" as the manager's constructor sets them. Renaming either object
    // changes the names in the storage tree.
    list.Add(manager.CenterLines().Name(), &manager.CenterLines());
    list.Add(manager.CriteriaObjects().Name(), &manager.CriteriaObjects());
    list.Add("CenterLinesInfos", &store.Infos);
  }
};

}  // namespace

// ---- the project as segments see it ----

TProjectStructuralForces::TProjectStructuralForces(TOutputProjectManager& project) : FProject(project) {
  runtime::TMulticastEventManager::Register(this);
  // The handler is bound to this object's address, which is why the class is not copyable and
  // unregisters in its destructor.
  FProject.OnStepChanged().AddHandler(TStepChangedEvent::Bind<&TProjectStructuralForces::ProjectStepChanged>(this));
}

TProjectStructuralForces::~TProjectStructuralForces() { runtime::TMulticastEventManager::Unregister(this); }

results::TDataModel& TProjectStructuralForces::DataModel() { return FProject.Data(); }

void TProjectStructuralForces::PrepareResultData(std::span<const model::TContourType> contourTypes) {
  FProject.PrepareResultData(contourTypes);
}

// Passes the project's step change on to the segments' listeners with the step and phase alone;
// the model argument is dropped.
void TProjectStructuralForces::ProjectStepChanged(model::TModel*, int step, int phase) {
  FOnStepChanged.Notify()(step, phase);
}

// ---- the manager ----

TCenterLinesManager::TCenterLinesManager(objectmodel::TVrkObjectManager* objectManager,
                                         commands::TVrkInterpreter* interpreter, results::TDataModel& dataModel,
                                         views::TOutputViewList* viewList,
                                         results::IStructuralForcesProject* forcesProject)
    : FObjectManager(objectManager),
      FInterpreter(interpreter),
      FDataModel(dataModel),
      FViewList(viewList),
      FForcesProject(forcesProject) {
  runtime::TMulticastEventManager::Register(this);
  results::RegisterCenterLineTypeNames();
  FCriteriaObjects = objectmodel::VrkNew<results::TCenterLineCriteriaObjects>(objectManager, &dataModel);
  FCriteriaObjects->SetName("CenterLineCriteriaObjects");
  FCenterLines = objectmodel::VrkNew<results::TObservableCenterLines>(objectManager, true, dataModel.Is3D());
  FCenterLines->SetName("CenterLines");
  // Without an interpreter the lists still work; they are just not offered as default objects. The
  // destructor makes the same test before it removes them.
  if (FInterpreter != nullptr) {
    FInterpreter->Environment().AddDefaultObject(FCriteriaObjects.get());
    FInterpreter->Environment().AddDefaultObject(FCenterLines.get());
  }
  // Events cover views opened or closed from now on, and the loop after them takes in the views
  // that are already open.
  if (FViewList != nullptr) {
    FViewList->OnAddedVisualizationData().AddHandler(
        views::TOutputViewList::TVisualizationDataCallback::Bind<&TCenterLinesManager::HandleVisualizationDataAdded>(
            this));
    FViewList->OnRemovedVisualizationData().AddHandler(
        views::TOutputViewList::TVisualizationDataCallback::Bind<&TCenterLinesManager::HandleVisualizationDataRemoved>(
            this));
    // Views open before the manager came are followed too.
    for (int i = 0; i < FViewList->Count(); ++i) HandleVisualizationDataAdded(FViewList->VisualisationData(i));
  }
  // These handlers must be on before LoadFromFile runs: local axes are not stored, and a loaded
  // line gets its axes only through HandleCenterLineAdded.
  FCenterLines->CenterLineAdded().AddHandler(
      results::TCenterLinesEvent::Bind<&TCenterLinesManager::HandleCenterLineAdded>(this));
  FCenterLines->CenterLineDeleted().AddHandler(
      results::TCenterLinesEvent::Bind<&TCenterLinesManager::HandleCenterLineDeleted>(this));
  // Made last because the store's constructor reaches into FCenterLines, which has to exist by
  // then.
  FStore = std::make_unique<TCenterLinesManagerStore>(this);
}

TCenterLinesManager::~TCenterLinesManager() {
  // Handlers first: freeing the list raises CenterLineDeleted for every
  // centre line, which must not reach the maps below.
  runtime::TMulticastEventManager::Unregister(this);
  if (FInterpreter != nullptr) {
    FInterpreter->Environment().RemoveDefaultObject(FCenterLines.get());
    FInterpreter->Environment().RemoveDefaultObject(FCriteriaObjects.get());
  }
  // The store points into the centre-line list, so it is freed before the list.
  FStore.reset();
  FCenterLines.reset();
  FCriteriaObjects.reset();
  FVisibleElements.clear();
  FCenterLinesToSFCenterLines.clear();
  FSFCenterLinesViews.clear();
}

// The map is asked first, so a line whose centre line has no entry answers false without a search
// of the list. A centre line that is not in the list also gives false.
bool TCenterLinesManager::IsAutomaticCenterLine(const TStructuralForcesCenterLine& line) const {
  if (FCenterLinesToSFCenterLines.count(line.CenterLineUniqueID()) == 0) return false;
  const TCenterLine* centerLine = FCenterLines->FindCenterLine(line.CenterLineUniqueID());
  return centerLine != nullptr && centerLine->CenterLineType() == results::TCenterLineType::cltAutomatic;
}

// The result points into the map itself. It changes as views report or drop lines and dangles once
// the centre line is deleted, so callers should not keep it.
const std::vector<TStructuralForcesCenterLine*>* TCenterLinesManager::GetSFCenterLines(
    const TCenterLine& centerLine) const {
  const auto found = FCenterLinesToSFCenterLines.find(centerLine.UniqueID());
  return found == FCenterLinesToSFCenterLines.end() ? nullptr : &found->second;
}

void TCenterLinesManager::SaveToFile(const std::string& fileName) {
  objectmodel::THierarchicPersisters::PersistObject(FStore.get(), fileName,
                                                    &objectmodel::THSVrkBinaryXML::StaticClass());
}

// Gives the same binary format as SaveToFile, but as bytes in memory; the string may contain zero
// bytes and is not text.
std::string TCenterLinesManager::StoredForm() {
  std::ostringstream bytes(std::ios::binary);
  objectmodel::THierarchicPersisters::PersistObject(FStore.get(), bytes, &objectmodel::THSVrkBinaryXML::StaticClass());
  return std::move(bytes).str();
}

std::string TCenterLinesManager::ComparableForm() {
  std::ostringstream text;
  objectmodel::THierarchicPersisters::PersistObject(FStore.get(), text, &objectmodel::THSJSON::StaticClass());
  return std::move(text).str();
}

// The error-code form of the test does not raise on a file system error. A missing file, a folder
// or a path that cannot be examined all return here, before the lists are touched.
void TCenterLinesManager::LoadFromFile(const std::string& fileName, objectmodel::THPReadErrorList* errors) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(fileName, ignored)) return;
  objectmodel::THierarchicPersisters::LoadObject(FStore.get(), fileName, &objectmodel::THSVrkBinaryXML::StaticClass(),
                                                 errors);
}

// A view may be passed in more than once: it gets one handler, as the search in FWatchedViews
// shows, and its lines are walked again without doubling their entries. Views that are not a
// TVisualizationData are ignored.
void TCenterLinesManager::HandleVisualizationDataAdded(visualization::TVisualizationDataBase* base) {
  auto* data = dynamic_cast<visualization::TVisualizationData*>(base);
  if (data == nullptr) return;
  if (std::find(FWatchedViews.begin(), FWatchedViews.end(), data) == FWatchedViews.end()) {
    FWatchedViews.push_back(data);
    data->StructuralForcesCenterLineAdded().AddHandler(
        visualization::TVisualizationData::TCenterLineAddedEvent::Bind<
            &TCenterLinesManager::HandleStructuralForcesCenterLineAdded>(this));
  }
  // The event reports only lines added after the handler was attached, so those the view already
  // holds are sent through the same handler here.
  results::TStructuralForcesCenterLinesList& lines = data->CenterLineVisualizationData().StructuralForcesCenterLines();
  for (int i = 0; i < lines.Count(); ++i) HandleStructuralForcesCenterLineAdded(data, lines.Item(i));
}

// Must run while the view and its lines still exist, since both are read here. Afterwards neither
// map refers to the view's lines, so a later visibility change or deletion of a centre line does
// not reach them.
void TCenterLinesManager::HandleVisualizationDataRemoved(visualization::TVisualizationDataBase* base) {
  auto* data = dynamic_cast<visualization::TVisualizationData*>(base);
  if (data == nullptr) return;
  const auto watched = std::find(FWatchedViews.begin(), FWatchedViews.end(), data);
  if (watched != FWatchedViews.end()) {
    data->StructuralForcesCenterLineAdded().RemoveHandler(
        visualization::TVisualizationData::TCenterLineAddedEvent::Bind<
            &TCenterLinesManager::HandleStructuralForcesCenterLineAdded>(this));
    FWatchedViews.erase(watched);
  }
  results::TStructuralForcesCenterLinesList& lines = data->CenterLineVisualizationData().StructuralForcesCenterLines();
  for (int i = 0; i < lines.Count(); ++i) {
    TStructuralForcesCenterLine* line = lines.Item(i);
    FSFCenterLinesViews.erase(line);
    const auto found = FCenterLinesToSFCenterLines.find(line->CenterLineUniqueID());
    if (found != FCenterLinesToSFCenterLines.end()) std::erase(found->second, line);
  }
}

void TCenterLinesManager::HandleStructuralForcesCenterLineAdded(visualization::TVisualizationData* data,
                                                                TStructuralForcesCenterLine* added) {
  if (data == nullptr || added == nullptr) return;
  TStructuralForcesCenterLine& line = *added;
  // A line reported again (its view re-announces it) keeps one entry.
  FSFCenterLinesViews[&line] = data;
  // A line whose centre line is not in the list keeps its view entry but gets no segments and no
  // counterpart entry.
  TCenterLine* centerLine = FCenterLines->FindCenterLine(line.CenterLineUniqueID());
  if (centerLine == nullptr) return;
  // Segments are made before the soil is hidden below. Without criteria the filter is built from
  // the elements the view shows, and hiding them first would leave it empty.
  GenerateSegmentsFor(*data, line, *centerLine);
  std::vector<TStructuralForcesCenterLine*>& counterparts = FCenterLinesToSFCenterLines[centerLine->UniqueID()];
  if (std::find(counterparts.begin(), counterparts.end(), &line) == counterparts.end()) counterparts.push_back(&line);
  // The forces are drawn inside the structure: the view hides its soil. A
  // cross section keeps its soil, which its cut is made of.
  if (FDataModel.Is3D() && dynamic_cast<visualization::TVisualizationDataCrossSection*>(data) == nullptr) {
    plot::IVisibilityStates& states = data->VisibilityManager().States();
    states.BeginUpdate();
    states.SetVisibilityOfLeaves(false);
    states.EndUpdate(true);
  }
}

// Chooses the soil filters, the cut plane and the end-point mode, then has the line compute its
// segments. A line that already has segments is left as it is, so a repeated report costs no new
// computation.
void TCenterLinesManager::GenerateSegmentsFor(visualization::TVisualizationData& data,
                                              TStructuralForcesCenterLine& line, TCenterLine& centerLine) {
  results::TCenterLineCriteriaObject* criteria = nullptr;
  const results::TCenterLinesInfos& infos = FCenterLines->CenterLinesInfos();
  // Criteria stay null when the centre line has no info entry or when its criteria ID finds no
  // object; both cases fall back to the visible soil.
  if (infos.ContainsCenterLineID(centerLine.UniqueID()))
    criteria = FCriteriaObjects->FindCriteriaObject(infos.GetInfo(centerLine.UniqueID()).CriteriaID);
  if (!line.Segments().empty()) return;
  std::unique_ptr<results::TSoilElemFilter> primary;
  std::unique_ptr<results::TSoilElemFilter> secondary;
  if (criteria != nullptr) {
    primary = criteria->CreateCenterLineFilter(centerLine);
    // Each role gets its own filter object with the same conditions; in the other branch the
    // primary filter stays null.
    secondary = primary->Clone();
  } else {
    auto visible = std::make_unique<results::TSoilElementMap>();
    const visualization::IEntityVisibility& visibility = data.EntityVisibility();
    for (model::TSoilElem* element : FDataModel.SoilElementList())
      if (element != nullptr && visibility.IsVisible(*element)) (*visible)[element->GlobalID()] = element;
    secondary = std::make_unique<results::TCriteriaSoilElemFilter>(*visible);
    // Moving the unique_ptr leaves the map at its address, so the filter just built over it stays
    // valid while the manager keeps the map.
    FVisibleElements.push_back(std::move(visible));
  }
  // The lines of a cross section's view lie in its plane, whether their
  // criteria use it or they were drawn by hand.
  std::optional<geometry::TVector4d> plane;
  if (const auto* section = dynamic_cast<const visualization::TVisualizationDataStructuralForcesCrossSection*>(&data))
    plane = section->CutPlane();
  // True only for an automatic line in a 3D model, in a view without a cut plane, and with
  // criteria that are missing or set no symmetry condition. A line drawn by hand, a 2D model, a
  // cross section or a symmetry condition each makes it false.
  const bool endPointsOnly = !plane && (criteria == nullptr || !criteria->IsSymmetryConditionSet()) &&
                             FDataModel.Is3D() && centerLine.CenterLineType() == results::TCenterLineType::cltAutomatic;
  line.GenerateSegments(centerLine, FForcesProject, data.DisplayManager().UseSmoothing(), plane, primary.get(),
                        secondary.get(), endPointsOnly);
  // The view and the line's listeners are told only now, when the segments they will read exist.
  data.ReInitialize();
  line.OnInvalidated().Notify()();
}

// Runs for a line drawn, generated or loaded. The axes are set before the invalidation handler is
// attached, and from then on visibility changes reach the counterparts.
void TCenterLinesManager::HandleCenterLineAdded(TCenterLine* centerLine) {
  const results::TLocalAxesList axes =
      results::TCenterLineHelper::CreateLocalAxes(centerLine->Points(), FCenterLines->Is3D());
  centerLine->LocalAxes() = axes;
  centerLine->OnInvalidated().AddHandler(
      results::TCenterLineEvent::Bind<&TCenterLinesManager::HandleCenterLineInvalidated>(this));
}

void TCenterLinesManager::HandleCenterLineDeleted(TCenterLine* centerLine) {
  const auto found = FCenterLinesToSFCenterLines.find(centerLine->UniqueID());
  if (found == FCenterLinesToSFCenterLines.end()) return;
  // Works on a copy, since the map entry is erased before the views are touched; anything that
  // asks for the counterparts during a removal finds none.
  const std::vector<TStructuralForcesCenterLine*> lines = found->second;
  FCenterLinesToSFCenterLines.erase(found);
  for (TStructuralForcesCenterLine* line : lines) {
    const auto view = FSFCenterLinesViews.find(line);
    // A line without a view entry has already been dropped, so its pointer is not used any
    // further.
    if (view == FSFCenterLinesViews.end()) continue;
    visualization::TVisualizationData* data = view->second;
    // The entry goes before Remove, because the pointer that serves as its key may be dead after
    // it.
    FSFCenterLinesViews.erase(view);
    data->CenterLineVisualizationData().StructuralForcesCenterLines().Remove(line);
  }
}

// The event does not say what changed, so the current visibility is simply copied to each
// counterpart; repeating it gives the same result.
void TCenterLinesManager::HandleCenterLineInvalidated(TCenterLine* centerLine) {
  const auto found = FCenterLinesToSFCenterLines.find(centerLine->UniqueID());
  if (found == FCenterLinesToSFCenterLines.end()) return;
  for (TStructuralForcesCenterLine* line : found->second) line->SetIsVisible(centerLine->IsVisible());
}

void TCenterLinesManager::RegisterPersisters() {
  objectmodel::THierarchicPersisters::RegisterPersister(std::make_unique<THPCenterLinesManager>());
}

void TCenterLinesManager::UnregisterPersisters() {
  // The persister is found by its type. That class is local to this file, so registering and
  // unregistering both have to be done here.
  objectmodel::THierarchicPersisters::UnregisterPersister(std::type_index(typeid(THPCenterLinesManager)));
}

}  // namespace vrk::app
