#include "app/output_project_manager.h"

#include "curves/curves_errors.h"

#include "app/center_lines_manager.h"
#include "app/project_entity_states.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "app/result_type_probe_models.h"
#include "commands/project_helpers.h"
#include "commands/values_list.h"
#include "curves/data/curve_point_files.h"
#include "files/project/project_dir.h"
#include "files/project/project_filer.h"
#include "files/value_storage.h"
#include "materials/pages/default_colors.h"
#include "model/entities/entity_adapters.h"
#include "model/entities/entity_model.h"
#include "model/entities/json_entities.h"
#include "model/mesh/node.h"
#include "model/stages/calculation_stage.h"
#include "objectmodel/command_line.h"
#include "plot/plot_annotation_persistence.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"
#include "results/materialpoints/material_points_in_sphere.h"
#include "results/rodkin/rodkin_library.h"
#include "results/store/result_groups.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/replace_file.h"
#include "runtime/task_controller.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"
#include "runtime/write_back.h"
#include "views/debug_point_markers.h"
#include "views/observable_plot_types.h"
#include "views/output_view_list.h"
#include "views/plastic_point_types.h"
#include "views/stored_views.h"
#include "visualization/result_type_tree.h"

namespace vrk::app {

namespace fs = std::filesystem;

namespace {

std::string TrOutput(std::string_view text) { return runtime::TranslateUiText(text); }

// Reads the global plot annotations file into "list" (cleared first); why
// it was not read completely, empty when it was: a text that is no XML,
// another root than "PlotAnnotations", an element or text after it (bytes
// after its end are no part of it), annotations that could not be read.
std::string ReadAnnotationsFile(plot::TPlotAnnotationList& list, const std::string& fileName,
                                const plot::IAnnotationNodeList& nodes) {
  list.Clear();
  // Far more than any user places: a larger file is not read at all.
  constexpr std::uintmax_t kMaxAnnotationsBytes = 32u << 20;
  std::error_code error;
  if (const std::uintmax_t size = fs::file_size(fileName, error); !error && size > kMaxAnnotationsBytes)
    return "it holds " + std::to_string(size) + " bytes; at most " + std::to_string(kMaxAnnotationsBytes) + " are read";
  std::ifstream in(fileName, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) return "it cannot be read";
  pugi::xml_document document;
  // As a fragment the document keeps the text outside its root, which is
  // how bytes after the end show.
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_fragment);
  if (!parsed) return std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  pugi::xml_node root;
  std::string problem;
  for (const pugi::xml_node node : document.children()) {
    if (node.type() == pugi::node_element && !root) {
      root = node;
    } else if (problem.empty() && node.type() == pugi::node_element) {
      problem = "it holds an element <" + std::string(node.name()) + "> after the plot annotations";
    } else if (problem.empty() && node.type() == pugi::node_pcdata) {
      problem = root ? "it holds bytes after the end of the plot annotations" : "it holds text before them";
    }
  }
  if (!root || std::string_view(root.name()) != "PlotAnnotations") return "it holds no plot annotations";
  const int skipped = plot::TPlotAnnotationListPersister::LoadFromXML(list, root, nodes, "");
  if (skipped > 0 && problem.empty())
    problem = std::to_string(skipped) + (skipped == 1 ? " annotation" : " annotations") + " could not be read";
  // The list holds annotations only: another element among them is not
  // read, and would be lost if the file were written again.
  for (const pugi::xml_node child : root.children())
    if (problem.empty() && child.type() == pugi::node_element && std::string_view(child.name()) != "Annotation")
      problem = "it holds an element <" + std::string(child.name()) + "> among the plot annotations, which is not read";
  return problem;
}

void LogProjectWarning(const std::string& text) {
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning, text);
}

// A project's closing cannot be refused and runs in its destructor: a step
// of it that fails (the memory ran out while the settings are saved or the
// recent files listed) is noted, and the closing goes on with the next one.
template <class TStep>
void ClosingStep(const char* what, TStep&& step) noexcept {
  try {
    step();
  } catch (const std::exception& error) {
    runtime::LogFailureNoThrow(what, error.what());
  }
}

// Leaves the object manager's high-performance mode also when building the
// objects raises.
class THighPerformanceScope {
 public:
  explicit THighPerformanceScope(objectmodel::TVrkObjectManager& manager) : FManager(manager) {
    FManager.BeginHighPerformanceMode();
  }
  ~THighPerformanceScope() { FManager.EndHighPerformanceMode(); }
  THighPerformanceScope(const THighPerformanceScope&) = delete;
  THighPerformanceScope& operator=(const THighPerformanceScope&) = delete;

 private:
  objectmodel::TVrkObjectManager& FManager;
};

// Every open project by the object manager of its named objects.
struct TProjectDictionary {
  std::mutex Lock;
  std::map<objectmodel::TVrkObjectManager*, TOutputProjectManager*> Projects;
};
TProjectDictionary& OpenProjectDictionary() {
  static TProjectDictionary dictionary;
  return dictionary;
}

// The data model's nodes as the annotation reader binds node points to them.
class TDataModelAnnotationNodes final : public plot::IAnnotationNodeList {
 public:
  explicit TDataModelAnnotationNodes(model::TNodeList& nodes) : FNodes(nodes) {}
  int NodeCount() const override { return FNodes.Count(); }
  const model::TNode* NodeAt(int position) const override { return &FNodes[position]; }
  std::int32_t NodeIDAt(int position) const override { return FNodes[position].ID(); }
  const model::TNode* GetNodeByID(std::int32_t id) const override { return FNodes.GetNodeByID(id); }

 private:
  model::TNodeList& FNodes;
};

// A UTF-8 XML document with its declaration and an empty root element.
pugi::xml_node NewXmlDocument(pugi::xml_document& document, const char* root) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  return document.append_child(root);
}

// The material-point trees built over the library mesh keep that mesh and
// the result set of their step alive; the project forgets them when the
// step's results give way to others and when it closes.
void ForgetMaterialPointTrees(const results::rodkin::TRodkinMeshInterface* mesh) {
  if (mesh != nullptr) results::TMaterialPointsTemporaryInterface::ClearCache(mesh);
}

// Nothing done to the manager's objects while it exists is recorded for
// undo, also when it ends by an exception.
class TRevertLock {
 public:
  explicit TRevertLock(objectmodel::TVrkObjectManager& manager) : FManager(manager) { FManager.LockRevert(); }
  ~TRevertLock() { FManager.UnlockRevert(); }
  TRevertLock(const TRevertLock&) = delete;
  TRevertLock& operator=(const TRevertLock&) = delete;

 private:
  objectmodel::TVrkObjectManager& FManager;
};

// The mesh counts the collection proxies index.
class TProjectProxyCounts final : public results::IEntityProxyDataModel {
 public:
  explicit TProjectProxyCounts(results::TDataModel& dataModel) : FDataModel(dataModel) {}
  int NodeCount() const override { return FDataModel.Nodes().Count(); }
  int StressPointCount() const override { return FDataModel.StressPoints().Count(); }
  int SoilElementCount() const override { return FDataModel.SoilElementList().Count(); }

 private:
  results::TDataModel& FDataModel;
};

}  // namespace

// ---- view factory ----

namespace {
std::atomic<IProjectViewFactory*>& ViewFactorySlot() {
  static std::atomic<IProjectViewFactory*> slot{nullptr};
  return slot;
}
}  // namespace

void SetProjectViewFactory(IProjectViewFactory* factory) { ViewFactorySlot() = factory; }
IProjectViewFactory* ProjectViewFactory() { return ViewFactorySlot(); }

// ---- curves ----

namespace {

// What the project's charts use of the opened project.
class TOutputGraphProject : public curves::IGraphProject {
 public:
  explicit TOutputGraphProject(TOutputProjectManager& project) : FProject(project) {}
  results::TDataModel* DataModel() override { return &FProject.Data(); }
  const model::TPhaseDataList* PhaseList() override { return &FProject.PhaseDataList(); }
  model::TProjectType ProjectType() override { return FProject.ProjectType(); }
  files::TProjectDir* ProjectDir() override { return &FProject.ProjectDir(); }
  bool PhaseTimeSteps(const model::TPhaseData& phase, double& mTime, double& mDynTime) override {
    model::TCalculationPhase* object = FProject.GetCalculationPhase(phase);
    const model::TCalcInfo* info = object != nullptr ? object->Info() : nullptr;
    if (info == nullptr) return false;
    mTime = info->MTime;
    mDynTime = info->MDynTime;
    return true;
  }

 private:
  TOutputProjectManager& FProject;
};

}  // namespace

// ---- the project ----

TOutputProjectManager::TOutputProjectManager(void* owner, std::string userName, const std::string& projectFileName,
                                             model::TCallType callType, TOpenMode openMode,
                                             TNodeSelectionMode nodeSelectionMode)
    : TProjectManager(owner, std::move(userName), projectFileName, callType),
      FUIDRegister(std::make_unique<objectmodel::TUniqueIDRegister>()),
      FObjectManager(std::make_unique<objectmodel::TVrkObjectManager>(FUIDRegister.get())),
      FOpenMode(openMode),
      FNodeSelectionMode(nodeSelectionMode == nsmNone ? nsmPostCalc : nodeSelectionMode) {
  FDataModel = std::make_unique<results::TDataModel>(&PhaseDataList(), FObjectManager.get());
  FDataModel->SetIs3D(ProjectType() == model::pt3DKindD || ProjectType() == model::pt3DKindH);
  FDataModel->SetCallType(callType);
  FDataModel->GenInfo().ProjectType = ProjectType();
  FDataModel->CalcInfo().UpdatedMesh = results::TDataModel::GetIsMPM() && !FDataModel->IsPreviewMode();
  FDataModel->SetOnPrepareResultData(
      [this](std::span<const model::TContourType> contourTypes) { PrepareResultData(contourTypes); });
  SetDataModel(FDataModel.get());
  FStructuralForces = std::make_unique<TProjectStructuralForces>(*this);
  FResultTypeProbeModels = StubResultTypeProbeModels();

  FViewList = std::make_unique<TOutputViewListStandIn>();
  FStoredViewList = std::make_unique<views::TStoredViewList>();
  auto master = std::make_unique<TProjectPrintSettings>(nullptr);
  master->SetProjectManager(this);
  FPrintSettingsList.Add(std::move(master));
  commands::TVrkValuesList::InitializeInstance(FObjectManager.get());
  FInterpreter = std::make_unique<commands::TVrkInterpreter>(FObjectManager.get());
  FInterpreter->SetOnCommandRun([this](const std::string& text, bool success) {
    FAllCommands.Add(text);
    if (success) FSuccessfulCommands.Add(text);
  });

  objectmodel::TVrkObjectManager* manager = FObjectManager.get();
  AddInterpreterObject(objectmodel::VrkNew<TProjectHelper>(manager, this));
  AddInterpreterObject(objectmodel::VrkNew<commands::TDataDumpHelper>(
      manager, static_cast<model::IProjectManager*>(this), FDataModel.get()));
  FPlotFactoryProject = std::make_unique<TOutputPlotFactoryProject>(*this);
  AddInterpreterObject(objectmodel::VrkNew<views::TPlotFactory>(manager, FPlotFactoryProject.get()));
  if (runtime::IsHiddenToggleOn(views::kDebuggingToolsToggle))
    FDebugger = AddInterpreterObject(objectmodel::VrkNew<views::TVrkDebugger>(manager, FViewList->ViewList()));
  FPlots = AddInterpreterObject(objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(manager, true));
  FPlots->SetName("Plots");
  AddInterpreterObject(objectmodel::VrkNew<views::TPlasticPointTypes>(manager))->SetName("PlasticPointTypes");
  AddInterpreterObject(objectmodel::VrkNew<materials::TDefaultColors>(manager));
  for (const objectmodel::TClassDescriptor* helperClass : commands::ProjectHelperClasses())
    AddInterpreterObject(commands::NewHelperObject(*helperClass));

  std::lock_guard guard(OpenProjectDictionary().Lock);
  OpenProjectDictionary().Projects[FObjectManager.get()] = this;
}

TOutputProjectManager::~TOutputProjectManager() {
  if (FCenterLinesManager && ProjectType() != model::ptUndefined && FCenterLinesAsRead.Read) {
    ClosingStep("The center lines were not saved", [this] {
      // The binary form holds the time it was written: what it stores is
      // compared.
      const std::string form = FCenterLinesManager->ComparableForm();
      if (form != FCenterLinesAsRead.Text)
        WriteBackAtClosing([this] { return ProjectDir().GetCenterLines(".vrkml"); }, FCenterLinesManager->StoredForm(),
                           FCenterLinesAsRead, TrOutput("Center lines"), form);
    });
  }
  FCenterLinesManager.reset();
  {
    std::lock_guard guard(OpenProjectDictionary().Lock);
    OpenProjectDictionary().Projects.erase(FObjectManager.get());
  }
  // A project refused while loading leaves nothing behind, not even a
  // recent-files entry that could not be opened either.
  const int callType = static_cast<int>(GetCallType());
  if (FLoaded && OnUpdateMRUFileList() && callType != 1 && callType != 3 && callType != 4 && callType != 9)
    ClosingStep("The recent files were not updated", [this] { OnUpdateMRUFileList()(this); });
  if (FViewList) FViewList->CloseAllViews();
  // Stored views are not written (they are only read); their view data go
  // before the views' project does.
  FStoredViewList->DeleteAll();
  if (FDebugger != nullptr) FDebugger->SetViewList(nullptr);
  FViewList.reset();
  // The views' centre-line segments listened to it.
  FStructuralForces.reset();
  // A project that never finished loading writes nothing back.
  if (FLoaded) ClosingStep("The global plot annotations were not saved", [this] { SaveGlobalPlotAnnotations(); });
  FGlobalPlotAnnotations.Clear();
  if (FLoaded && FCurvesManager && FCurvePointObjects != nullptr && !FCurvesManager->IsExternal() &&
      ProjectType() != model::ptUndefined && FCurvePointsAsRead.Read) {
    // A point file that was read only in part is kept beside the new one:
    // the points read lack the rest of the user's points.
    ClosingStep("The curve points were not saved", [this] {
      SyncCurvePointObjects();
      WriteBackAtClosing([this] { return ProjectDir().NSL(); }, curves::PostCalcPointsXML(*FCurvePointObjects),
                         FCurvePointsAsRead, TrOutput("Curve points"));
    });
  }
  if (FCurvesManager) FCurvesManager->PostCalc().OnChanged = nullptr;
  if (FCurvesManager) FCurvesManager->PreCalc().OnChanged = nullptr;
  FCurvesManager.reset();
  FPhaseResults.reset();
  FreeEntityProxies();
  // Later objects refer to earlier ones (steps to their phases): free them
  // in the reverse order of making.
  FInterpreter.reset();
  FInterpreterObjectOrder.clear();
  while (!FInterpreterObjects.empty()) FInterpreterObjects.pop_back();
  FResultTypeMapper.reset();
  FDataLoader.reset();
  ForgetMaterialPointTrees(FDataModel->RodkinMesh().get());
  commands::TVrkValuesList::UninitializeInstance(FObjectManager.get());
  SetDataModel(nullptr);
  FDataModel.reset();
}

template <class T>
T* TOutputProjectManager::AddInterpreterObject(objectmodel::TVrkOwned<T> object) {
  T* raw = object.get();
  FInterpreterObjects.emplace_back(std::move(object));
  FInterpreterObjectOrder.push_back(raw);
  FInterpreter->Environment().AddNamedObject(raw);
  return raw;
}

void TOutputProjectManager::RefreshAutoCompleteThesaurus() {
  commands::TOutputAutoCompleteThesaurusProvider(FInterpreter->Environment()).ClearAndPopulateThesaurus(FAutoCompleter);
  FThesaurusFilled = true;
}

const commands::TAutoCompleter& TOutputProjectManager::AutoCompleter() {
  if (!FThesaurusFilled) RefreshAutoCompleteThesaurus();
  return FAutoCompleter;
}

void TOutputProjectManager::AttachViewList(std::unique_ptr<IOutputViewList> viewList) {
  // Stored views read for the views' project going now go with it.
  FStoredViewList->DeleteAll();
  FViewList = std::move(viewList);
  if (FDebugger != nullptr) FDebugger->SetViewList(FViewList ? FViewList->ViewList() : nullptr);
}

std::string TOutputProjectManager::StoredViewsFile() { return ProjectDir().WorkingFileToRead(".SVS"); }

void TOutputProjectManager::LoadStoredViews() {
  views::TOutputViewList* views = FViewList ? FViewList->ViewList() : nullptr;
  if (views == nullptr || views->ProjectManager() == nullptr) return;
  FStoredViewList->LoadFromFile(StoredViewsFile(), views->ProjectManager());
}

void TOutputProjectManager::ForEachOpenProject(const std::function<void(TOutputProjectManager&)>& visit) {
  std::vector<TOutputProjectManager*> projects;
  {
    std::lock_guard guard(OpenProjectDictionary().Lock);
    for (const auto& [manager, project] : OpenProjectDictionary().Projects) projects.push_back(project);
  }
  // Opened and closed on the main thread only, as "visit" runs.
  for (TOutputProjectManager* project : projects) visit(*project);
}

TOutputProjectManager& TOutputProjectManager::GetInstance(objectmodel::TVrkObjectManager* objectManager) {
  std::lock_guard guard(OpenProjectDictionary().Lock);
  auto found = OpenProjectDictionary().Projects.find(objectManager);
  if (found == OpenProjectDictionary().Projects.end())
    throw runtime::ERuntimeError("The object manager belongs to no open project");
  return *found->second;
}

void TOutputProjectManager::ShowDataModelStatus(const std::string& raised) {
  std::string text = FDataLoader ? FDataLoader->LoadProblems() : std::string();
  if (!raised.empty()) text += (text.empty() ? "" : "\r\n") + raised;
  runtime::ShowInfoMessage(text, TrOutput("Data model status"));
}

// ---- loading ----

bool TOutputProjectManager::ReadProjectFile() {
  const bool ok = TProjectManager::ReadProjectFile();
  if (ok) {
    model::TGenInfo& info = FDataModel->GenInfo();
    if (files::TProjectFiler* filer = ProjectDir().ProjectFiler()) {
      info.Filename = files::RemoveLongPathPrefix(filer->GetProjectDirectory()) + filer->GetProjectName() +
                      runtime::LowerCase(ProjectFileExtension());
    } else {
      info.Filename.clear();
    }
    info.Title = ProjectData().Title;
    try {
      info.SetUnitL(ProjectData().UnitLength);
      info.SetUnitF(ProjectData().UnitForce);
      info.SetUnitT(ProjectData().UnitTime);
      info.SetUnitTemp(ProjectData().UnitTemperature);
      info.SetUnitMass(ProjectData().UnitMass);
      info.SetUnitEnergy(ProjectData().UnitEnergy);
      info.SetUnitPower(ProjectData().UnitPower);
    } catch (const runtime::ERuntimeError& error) {
      // A unit the program does not know: no value could be shown in it.
      runtime::ShowErrorMessage(error.what(), TrOutput("Error"));
      return false;
    }
  }
  return ok;
}

bool TOutputProjectManager::InitializeProject(int stepOrPhase) {
  bool loaded = false;
  if (runtime::IsHiddenToggleOn("OUTPUT_RODKIN")) {
    loaded = LoadProjectData(stepOrPhase);
  } else {
    runtime::TVrkTaskController::ExecuteThreaded(TrOutput("Loading project"),
                                                 [&] { loaded = LoadProjectData(stepOrPhase); });
  }
  if (loaded) AttachCenterLinesManager();
  // The value storage pooled by the opening is marked: what the next step
  // change does not take again (the mesh file's, read once) is freed then.
  files::ReleaseUnusedValueStorage();
  return loaded;
}

results::IStructuralForcesProject& TOutputProjectManager::StructuralForces() { return *FStructuralForces; }

results::IStructuralForcesProject* TOutputProjectManager::StructuralForcesIfAny() { return FStructuralForces.get(); }

TCenterLinesManager* TOutputProjectManager::CenterLines() const {
  return dynamic_cast<TCenterLinesManager*>(FCenterLinesManager.get());
}

void TOutputProjectManager::AttachCenterLinesManager() {
  if (FCenterLinesManager) return;
  auto manager =
      std::make_unique<TCenterLinesManager>(FObjectManager.get(), FInterpreter.get(), *FDataModel,
                                            FViewList ? FViewList->ViewList() : nullptr, FStructuralForces.get());
  const std::string fileName = ProjectDir().CenterLinesToRead(".vrkml");
  objectmodel::THPReadErrorList errors;
  FCenterLinesAsRead = TFileAsRead();
  std::string problem;
  try {
    manager->LoadFromFile(fileName, &errors);
  } catch (const std::bad_alloc&) {
    problem = "there is not enough memory to read it";
  } catch (const std::exception& error) {
    // What was read lacks the rest of the user's centre lines: the file is
    // kept beside the new one if the lines are written.
    problem = error.what();
  }
  for (int i = 0; i < errors.Count(); ++i) {
    LogProjectWarning("The center lines file " + fileName + ": " + errors.Items(i).Error());
    if (problem.empty()) problem = errors.Items(i).Error();
  }
  if (!problem.empty()) {
    FCenterLinesAsRead.Clean = false;
    LogProjectWarning("The center lines file " + fileName + " could not be read: " + problem);
    TellDamagedWorkingFile(TrOutput("Unable to load the center lines."), fileName, problem, TrOutput("Center lines"));
  }
  try {
    FCenterLinesAsRead.Text = manager->ComparableForm();
    FCenterLinesAsRead.Read = true;
  } catch (const std::exception& error) {
    LogProjectWarning(std::string("The center lines cannot be written back: ") + error.what());
  }
  FCenterLinesManager = std::move(manager);
}

bool TOutputProjectManager::LoadProjectData(int stepOrPhase) {
  if (!ReadProjectFile()) return false;
  const model::TPhaseDataList& phases = PhaseDataList();
  model::TCallType callType = FDataModel->CallType();
  int step = stepOrPhase;
  int phase = stepOrPhase;
  const auto previewPhase = [&](int number) { return phases.GetPhase(number < 0 ? 0 : number); };
  if (static_cast<int>(callType) == 10) {
    if (stepOrPhase < 0) stepOrPhase = phases.GetLastPhaseIdWithResults();
    step = phases.DetermineLastStepOfPhase(stepOrPhase);
    const model::TPhaseData* holder = phases.GetPhaseOfStep(step);
    phase = holder != nullptr ? holder->ID() : stepOrPhase;
    callType = model::TCallType::CalculationResults;
    if (stepOrPhase < 0 || step < 0) {
      callType = model::TCallType::Preview;
      phase = phases.GetLastPhaseIDforPreview();
      step = -1;
      if (phase < 0) {
        callType = model::TCallType::GeneratedMesh;
        phase = 0;
        step = 0;
      }
    }
  } else if ((callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview) &&
             previewPhase(stepOrPhase) != nullptr) {
    phase = stepOrPhase < 0 ? 0 : stepOrPhase;
    step = -1;
  } else if (callType == model::TCallType::PreviewIntermediateResults) {
    phase = ProjectDir().PreviewIntermediateResultsPhaseID();
    if (phase < 0) {
      // The kernel's file of the first step names the phase it calculates
      // (a file not there has no working copy to name: the data folder's).
      std::string curves = ProjectDir().GetXXXCXX(-1, 1);
      if (curves.empty()) curves = (fs::path(CompleteProjectFileName() + "dat") / "data.001.cxx").string();
      runtime::ShowErrorMessage(runtime::Format(TrOutput("The phase being calculated could not be read from %s"),
                                                {files::RemoveLongPathPrefix(curves)}),
                                TrOutput("Data model status"));
      return false;
    }
    step = phases.DetermineLastStepOfPhase(phase);
  } else {
    const model::TPhaseData* holder = phases.GetPhaseOfStep(stepOrPhase);
    phase = holder != nullptr ? holder->ID() : stepOrPhase;
    step = stepOrPhase;
  }
  FDataModel->SetCallType(callType);
  if (!LoadStepData(step, phase)) return false;
  // Every view keeps its entity states on this tree: a project whose tree
  // cannot be built is refused here, as a step change to it would be.
  if (const std::string failure = EntityModelFailure(); !failure.empty()) {
    runtime::ShowInfoMessage(failure, TrOutput("Data model status"));
    return false;
  }
  InitializeCurvePoints();
  LoadGlobalPlotAnnotations();
  FOnStepChanged.Notify()(Model(), FDataModel->Step(), FDataModel->Phase());
  FResultTypeMapper = std::make_unique<visualization::TResultTypeMapper>(
      FDataModel->Is3D(), FDataModel->CallType(), results::TDataModel::GetIsMPM(), FDataModel->ResultData(),
      FResultTypeProbeModels);
  BuildInterpreterObjects();
  // After the named lists, so that no proxy takes one of their names.
  RebuildEntityProxies();
  // The thesaurus waits for its first use: a sort of every word of the
  // project that no one may ask for.
  FThesaurusFilled = false;
  // The curve points as they would be written right now: the file is
  // written back at closing only when that changes.
  if (FCurvesManager && FCurvePointObjects != nullptr) {
    SyncCurvePointObjects();
    FCurvePointsAsRead = TFileAsRead();
    FCurvePointsAsRead.Read = true;
    // A list not read completely is told (and its file never written back).
    const auto readWhole = [this](const model::TNodeStressPointList& list, const std::string& file) {
      if (list.ReadCleanly()) return true;
      const std::string& why = list.ReadProblem();
      TellDamagedWorkingFile(TrOutput("Unable to load every curve point."), file,
                             TrOutput("the file could not be read completely") + (why.empty() ? "" : ": " + why),
                             TrOutput("Curve points"));
      return false;
    };
    FCurvePointsAsRead.Clean = readWhole(FCurvesManager->PostCalc(), ProjectDir().WorkingFileToRead(".nsl"));
    FCurvePointsAsRead.Text = curves::PostCalcPointsXML(*FCurvePointObjects);
    // The points chosen before the calculation, the same way.
    FPreCalcPointsFileClean =
        readWhole(FCurvesManager->PreCalc(), files::RemoveLongPathPrefix(ProjectDir().WorkingFileToRead(".cps")));
  }
  // The points as read are no change.
  FSaveHISAndSISNodes = false;
  FLoaded = true;
  return true;
}

bool TOutputProjectManager::LoadStepData(int step, int phase) {
  FDataLoader = FDataLoaderFactory ? FDataLoaderFactory(*FDataModel, ProjectDir())
                                   : results::TDataLoader::GetDataLoader(*FDataModel, ProjectDir());
  FDataLoader->SetMaterialList(&FDataModel->MaterialList());
  std::string raised;
  try {
    if (FDataLoader->Load(step, phase)) return true;
  } catch (const std::exception& error) {
    // What the data model raises on values the loaders let through: the
    // project is refused as for a damaged file.
    raised = error.what();
  }
  ShowDataModelStatus(raised);
  return false;
}

void TOutputProjectManager::InitializeCurvePoints() {
  FCurvePointObjectsToAdd = objectmodel::VrkNew<curves::TCurvePoints>(FObjectManager.get(), FDataModel.get());
  curves::TCurvePoints* objects = FCurvePointObjectsToAdd.get();
  FCurvePointObjects = objects;
  FGraphProject = std::make_unique<TOutputGraphProject>(*this);
  const curves::TCurvePointAddedCallback added = [objects](model::TNodeStressPoint& point,
                                                           model::TCurvePointCalcOrigin origin,
                                                           const model::TNodeStressPointDescription& description) {
    if (objects->GetPoint(point, origin) == nullptr)
      objects->AddPoint(point, origin, description.Identification, description.Name, description.GUID);
  };
  FCurvesManager = std::make_unique<curves::TCurvesManager>(FGraphProject.get(), ProjectDir(), *FDataModel, added,
                                                            FIncludeOutputCurvePoints);
  // The selection of the views changes the lists; the command-line points
  // follow.
  FCurvesManager->PostCalc().OnChanged = [this](model::TNodeStressPointList&) { SyncCurvePointObjects(); };
  FCurvesManager->PreCalc().OnChanged = [this](model::TNodeStressPointList&) {
    if (FNodeSelectionMode == nsmPreCalc) MarkPreCalcCurvePointsChanged();
    SyncCurvePointObjects();
  };
  if (FNodeSelectionMode == nsmPreCalc)
    objects->OnCurvePointsChanged.push_back([this] { MarkPreCalcCurvePointsChanged(); });
  // The project's stored charts; their output curve points join the list.
  FCurvesManager->PrepareGraphs();
  // Curves from another project: it is opened without a window for its
  // curve data (its last step, as calculation results), the way this one
  // was read.
  const std::string userName = SavedByUserName();
  const TDataLoaderFactory loaders = FDataLoaderFactory;
  const visualization::TResultTypeProbeModelFactory probes = FResultTypeProbeModels;
  FCurvesManager->ExternalProjectOpener = [userName, loaders, probes](
                                              const std::string& file,
                                              bool includeOutput) -> std::unique_ptr<curves::IExternalCurveProject> {
    return OpenExternalCurveProject(userName, file, includeOutput, loaders, probes);
  };
}

namespace {

// Another project opened for its curves.
class TExternalOutputProject final : public curves::IExternalCurveProject {
 public:
  explicit TExternalOutputProject(std::unique_ptr<TOutputProjectManager> project) : FProject(std::move(project)) {}
  curves::TCurveDataContainer* CurveDataContainer() override {
    curves::TCurvesManager* manager = FProject->CurvesManager();
    return manager != nullptr ? manager->CurveDataContainerLoader(curves::cdlmCurrent, "") : nullptr;
  }
  const curves::TCurvePoints* CurvePoints() override { return FProject->CurvePointObjects(); }

 private:
  std::unique_ptr<TOutputProjectManager> FProject;
};

}  // namespace

std::unique_ptr<curves::IExternalCurveProject> OpenExternalCurveProject(
    const std::string& userName, const std::string& projectFile, bool includeOutputPoints,
    const TDataLoaderFactory& loaders, const visualization::TResultTypeProbeModelFactory& probes) {
  // The project file and its last step, as a path handed to the program.
  std::string file = projectFile;
  int step = -1;
  int callType = static_cast<int>(model::TCallType::CurveResults);
  if (!files::TProjectDir::CanGetProjectFile(file, step, callType))
    throw curves::ECurvesError("No project file was found for \"" + projectFile + "\"");
  auto project = std::make_unique<TOutputProjectManager>(
      nullptr, userName, file, static_cast<model::TCallType>(callType), smAutomation, nsmNone);
  project->SetIncludeOutputCurvePoints(includeOutputPoints);
  if (loaders) project->SetDataLoaderFactory(loaders);
  if (probes) project->SetResultTypeProbeModelFactory(probes);
  if (!project->InitializeProject(step))
    throw curves::ECurvesError("The project \"" + projectFile + "\" could not be loaded");
  return std::make_unique<TExternalOutputProject>(std::move(project));
}

void TOutputProjectManager::SyncCurvePointObjects() {
  if (!FCurvesManager || FCurvePointObjects == nullptr) return;
  const auto sync = [this](model::TNodeStressPointList& list, curves::TNodeSelectionMode mode) {
    std::vector<const model::TNodeStressPoint*> points;
    for (const auto& point : list) points.push_back(point.get());
    for (model::TCurvePointType type : {model::cptNode, model::cptStressPoint, model::cptMaterialPoint})
      curves::SyncCurvePoints(*FCurvePointObjects, type, mode, points);
  };
  sync(FCurvesManager->PreCalc(), curves::nsmPreCalc);
  sync(FCurvesManager->PostCalc(), curves::nsmPostCalc);
  InitializeCurvePointsDataFrom();
}

std::string TOutputProjectManager::SaveCurvePointsPreCalc() {
  if (!FSaveHISAndSISNodes || !FCurvesManager || FCurvePointObjects == nullptr) return "unchanged";
  std::string fileName;
  try {
    SyncCurvePointObjects();
    files::TProjectDir& dir = ProjectDir();
    fileName = files::RemoveLongPathPrefix(dir.CPS());
    if (fileName.empty()) throw runtime::ERuntimeError("the project has no folder for it");
    std::string error;
    // What the file held beyond the points read is not lost: the file as
    // it was is kept beside the one written (or removed).
    std::string kept;
    if (!FPreCalcPointsFileClean && !runtime::KeepUnreadCopy(fileName, kept, error))
      throw runtime::ERuntimeError("it could not be read completely when the project was opened and " + error +
                                   ", so it is not changed");
    std::string done = "written";
    if (FCurvesManager->PreCalc().Count() == 0) {
      const files::TProjectFiler* filer = dir.ProjectFiler();
      const std::string own = filer != nullptr && filer->DataFolder() != filer->WorkingFolder()
                                  ? filer->DataFolder() + fs::path(fileName).filename().string()
                                  : std::string();
      std::error_code probe;
      if (!own.empty() && fs::exists(own, probe)) {
        if (!runtime::ReplaceFileContents(fileName, curves::PreCalcPointsText(*FCurvePointObjects), error))
          throw runtime::ERuntimeError(error);
      } else {
        dir.DeleteFile(fileName);
        if (fs::exists(fs::symlink_status(fileName, probe)))
          throw runtime::ERuntimeError("the file could not be removed");
      }
      done = "removed";
    } else if (!runtime::ReplaceFileContents(fileName, curves::PreCalcPointsText(*FCurvePointObjects), error)) {
      throw runtime::ERuntimeError(error);
    }
    FSaveHISAndSISNodes = false;
    FPreCalcPointsFileClean = true;
    if (!kept.empty())
      runtime::ShowWarningMessage(runtime::KeptUnreadMessage(fileName, kept), TrOutput("Curve points"));
    return done;
  } catch (const std::exception& failure) {
    std::string text = TrOutput("Unable to save the CPS file");
    text += "\n" + (fileName.empty() ? std::string(failure.what())
                                     : runtime::Format(TrOutput("%s: %s"), {fileName, failure.what()}));
    runtime::ShowErrorMessage(text, TrOutput("Saving CPS"));
    return {};
  }
}

results::TEntityProxy* TOutputProjectManager::FindCurvePointEntityProxy(const model::TNodeStressPoint& point) const {
  if (FProxyStates == nullptr || FEntityProxies.empty() || !point.Point().IsAssigned()) return nullptr;
  const model::TStructureType structureType = point.StructureType();
  model::IStateEntity* entity = nullptr;
  if (structureType == model::fsNone || structureType == model::fsSoil) {
    const results::TSoilElementSetUp& soil = FDataModel->SoilSetUp();
    if (point.IsNode()) {
      model::TNodeList& nodes = FDataModel->Nodes();
      model::TNode* node = nodes.Get(point.ID());
      if (node == nullptr) node = nodes.GetNodeByID(point.ID());
      if (model::TSoilElem* element = node != nullptr ? soil.GetNodeSoil(node) : nullptr)
        entity = FProxyStates->GetInternalEntity(element);
    } else if (point.IsStressPoint()) {
      model::TStressPoint* stressPoint = FDataModel->StressPoints().Get(point.ID());
      if (model::TSoilElem* element = stressPoint != nullptr ? soil.GetStressPointSoil(stressPoint) : nullptr)
        entity = FProxyStates->GetInternalEntity(element);
    } else if (!point.IsMaterialPoint()) {
      throw runtime::ERuntimeError(runtime::FormatDot("Invalid point type: %d", {static_cast<int>(point.NSPMPType())}));
    }
  } else if (model::TStructure* structure =
                 FDataModel->StructureList().FindElement(structureType, point.StructureID())) {
    entity = FProxyStates->GetInternalEntity(structure);
  }
  if (entity == nullptr) return nullptr;
  const std::vector<model::IStateEntity*> parents = entity->GetParents();
  if (parents.empty()) return nullptr;
  const std::vector<results::TEntityProxy*> proxies = EntityProxies();
  return results::FindEntityProxy(proxies, parents.front());
}

void TOutputProjectManager::InitializeCurvePointsDataFrom() {
  if (!FCurvesManager || FCurvePointObjects == nullptr) return;
  const auto initialize = [this](model::TNodeStressPointList& list, model::TCurvePointCalcOrigin origin) {
    for (const auto& point : list)
      if (curves::TCurvePoint* named = FCurvePointObjects->GetPoint(*point, origin))
        named->SetDataFrom(FindCurvePointEntityProxy(*point));
  };
  initialize(FCurvesManager->PreCalc(), model::cpcoPreCalc);
  initialize(FCurvesManager->PostCalc(), model::cpcoPostCalc);
}

void TOutputProjectManager::TellDamagedWorkingFile(const std::string& what, const std::string& fileName,
                                                   const std::string& problem, const std::string& caption) {
  runtime::ShowErrorMessage(what + "\n" + runtime::Format(TrOutput("%s: %s"), {fileName, problem}), caption);
}

void TOutputProjectManager::LoadGlobalPlotAnnotations() {
  const std::string fileName = ProjectDir().WorkingFileToRead(".ant");
  std::error_code error;
  FAnnotationsAsRead = TFileAsRead();
  FAnnotationsAsRead.Read = true;
  if (fs::exists(fileName, error)) {
    std::string problem;
    try {
      TDataModelAnnotationNodes nodes(FDataModel->Nodes());
      problem = ReadAnnotationsFile(FGlobalPlotAnnotations, fileName, nodes);
    } catch (const std::bad_alloc&) {
      FGlobalPlotAnnotations.Clear();
      problem = "there is not enough memory to read it";
    } catch (const std::exception& failure) {
      problem = failure.what();
    }
    if (!problem.empty()) {
      // What was read lacks the rest: the file is kept beside the new one
      // if the annotations are written.
      FAnnotationsAsRead.Clean = false;
      LogProjectWarning("Global plot annotations: " + fileName + ": " + problem);
      TellDamagedWorkingFile(TrOutput("Unable to load the global plot annotations."), fileName, problem,
                             TrOutput("Plot annotations"));
    }
  }
  FAnnotationsAsRead.Text = GlobalPlotAnnotationsXML();
}

std::string TOutputProjectManager::GlobalPlotAnnotationsXML() const {
  pugi::xml_document document;
  plot::TPlotAnnotationListPersister::SaveToXML(FGlobalPlotAnnotations, NewXmlDocument(document, "PlotAnnotations"),
                                                "");
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

void TOutputProjectManager::SaveGlobalPlotAnnotations() {
  if (!FAnnotationsAsRead.Read || ProjectType() == model::ptUndefined) return;
  std::string text;
  try {
    text = GlobalPlotAnnotationsXML();
  } catch (const std::exception& failure) {
    LogProjectWarning(std::string("The global plot annotations were not saved: ") + failure.what());
    return;
  }
  WriteBackAtClosing([this] { return ProjectDir().ANT(); }, text, FAnnotationsAsRead, TrOutput("Plot annotations"));
}

void TOutputProjectManager::WriteBackAtClosing(const std::function<std::string()>& fileName, const std::string& text,
                                               TFileAsRead& asRead, const std::string& caption,
                                               const std::optional<std::string>& form) {
  const runtime::TWriteBackResult result = runtime::WriteBackFile(fileName, text, form ? *form : text, asRead);
  if (result.Ok) {
    if (!result.Kept.empty()) runtime::ShowWarningMessage(runtime::KeptUnreadMessage(fileName(), result.Kept), caption);
    return;
  }
  // The old file stays as it was; the user is told that the changes are not
  // kept.
  std::string path;
  try {
    path = fileName();
  } catch (const std::exception&) {
  }
  LogProjectWarning("Not written: " + path + ": " + result.Error);
  if (result.CopyFailed) {
    runtime::ShowWarningMessage(runtime::Format(TrOutput("%s could not be read completely when the project was "
                                                         "opened and no copy of it could be kept, so the changes "
                                                         "are not saved."),
                                                {path}),
                                caption);
    return;
  }
  runtime::ShowWarningMessage(runtime::Format(TrOutput("Unable to save %s: %s"), {path, result.Error}), caption);
}

// ---- command-line objects of the loaded project ----

objectmodel::TVrkObservableObject* TOutputProjectManager::CreateCalculationPhase(const model::TPhaseData& phase) {
  if (!phase.HasResults() && !phase.HasPreviewData()) return nullptr;
  objectmodel::TVrkOwned<model::TCalculationPhase> object =
      objectmodel::VrkNew<model::TCalculationPhase>(FObjectManager.get(), this, &phase);
  if (phase.HasResults()) {
    for (int step = std::max(phase.FirstStep(), 0); step <= phase.LastStep(); ++step) {
      objectmodel::TVrkOwned<model::TCalculationStep> stepObject =
          objectmodel::VrkNew<model::TCalculationStep>(FObjectManager.get(), this, object.get(), step);
      stepObject->SetName(runtime::FormatDot("Step_%d", {step}));
      object->Steps().Add(stepObject.get());
      // "Steps" owns the step objects; the phase only lists them.
      if (FSteps != nullptr) FSteps->Add(stepObject.release());
    }
  }
  return object.release();
}

void TOutputProjectManager::BuildInterpreterObjects() {
  const THighPerformanceScope highPerformance(*FObjectManager);
  AddInterpreterObject(visualization::TResultTypes::CreateHierarchy("ResultTypes", FObjectManager.get(),
                                                                    &FDataModel->StateParameters().Declarations(),
                                                                    *FResultTypeMapper, FDataModel->Is3D()));
  AddInterpreterObject(objectmodel::VrkNew<views::TObservablePlotTypes>(FObjectManager.get()))->SetName("PlotTypes");
  FPhases =
      AddInterpreterObject(objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(FObjectManager.get(), true));
  FPhases->SetName("Phases");
  FSteps = AddInterpreterObject(objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(FObjectManager.get(), true));
  FSteps->SetName("Steps");
  const model::TPhaseDataList& phases = PhaseDataList();
  for (int i = 0; i < phases.Count(); ++i) {
    if (objectmodel::TVrkObservableObject* phase = CreateCalculationPhase(phases[i])) FPhases->Add(phase);
  }
  if (FCurvePointObjectsToAdd) {
    curves::TCurvePoints* objects = AddInterpreterObject(std::move(FCurvePointObjectsToAdd));
    objects->SetName("CurvePoints");
  }
  // The thesaurus is filled at its first use, with the entity proxies named
  // too (see AutoCompleter).
}

std::vector<results::TEntityProxy*> TOutputProjectManager::EntityProxies() const {
  std::vector<results::TEntityProxy*> proxies;
  proxies.reserve(FEntityProxies.size());
  for (const auto& proxy : FEntityProxies) proxies.push_back(proxy.get());
  return proxies;
}

void TOutputProjectManager::FreeEntityProxies() {
  // No curve point keeps a proxy that goes.
  if (FCurvePointObjects != nullptr)
    for (model::TCurvePointType type : {model::cptNode, model::cptStressPoint, model::cptMaterialPoint})
      for (model::TCurvePointCalcOrigin origin : {model::cpcoPreCalc, model::cpcoPostCalc})
        for (curves::TCurvePoint* point : FCurvePointObjects->Points(type, origin)) point->SetDataFrom(nullptr);
  const TRevertLock locked(*FObjectManager);
  // Children first: the collection proxies and the list own proxies of
  // their own, all registered by name.
  FSoilElementsProxy.reset();
  FStressPointsProxy.reset();
  FNodesProxy.reset();
  while (!FEntityProxies.empty()) FEntityProxies.pop_back();
  FProxyStates.reset();
}

bool TOutputProjectManager::KeepsEntityTree() {
  model::TModel* entities = Model();
  return FProxyStates != nullptr && entities != nullptr && !entities->IsOutOfDate();
}

void TOutputProjectManager::RebuildEntityProxies() {
  FreeEntityProxies();
  model::TModel* entities = Model();
  if (entities == nullptr) return;
  FProxyStates = std::make_unique<TProjectStateModel>(*FDataModel, *entities);
  bool built = false;
  try {
    FProxyStates->Root();
    built = true;
  } catch (const std::bad_alloc&) {
    // Not the step's fault: the step change that asked is refused.
    FProxyStates.reset();
    throw;
  } catch (const std::exception&) {
  }
  if (!built) {
    // No tree for this step: no proxies until a step has one.
    FProxyStates.reset();
    return;
  }
  if (!FProxyCounts) FProxyCounts = std::make_unique<TProjectProxyCounts>(*FDataModel);
  objectmodel::TVrkObjectManager* manager = FObjectManager.get();
  TProjectStateModel& states = *FProxyStates;
  // The project owns its proxies: an undo step that made or freed them
  // would free them under its feet, so nothing of this is recorded.
  const TRevertLock locked(*manager);
  {
    const auto add = [&](model::TEntity* entity, bool withMaterial) {
      model::IStateEntity* state = states.StateEntityOf(entity);
      if (state == nullptr) return;
      try {
        FEntityProxies.push_back(withMaterial
                                     ? results::TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(manager, state)
                                     : objectmodel::VrkNew<results::TEntityProxy>(manager, state));
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& error) {
        // One entity that cannot be shown (a cluster of no material) costs
        // only its own proxy.
        LogProjectWarning("No script object for the entity \"" + entity->GetDescription() + "\": " + error.what());
      }
    };
    // The entities of the entity file: the mesh entities are none of them.
    for (model::TEntity* entity : entities->CurrentRegistry().ObjectEntities())
      if (dynamic_cast<model::TJSONEntity*>(entity) != nullptr && !entity->GetParents().empty()) add(entity, true);
    const auto collection = [&](objectmodel::TVrkOwned<results::TEntityCollectionProxy> proxy, const char* name) {
      // Named as made, with nothing recorded for undo (a collection proxy
      // has no copy to revert to).
      const objectmodel::TVrkObject::TLockGuard lock(*proxy);
      proxy->SetName(name);
      return proxy;
    };
    FNodesProxy = collection(objectmodel::VrkNew<results::TEntityNodesProxy>(
                                 manager, states.StateEntityOf(entities->NodesEntity()), FProxyCounts.get(), &states),
                             "MeshNodes");
    FStressPointsProxy =
        collection(objectmodel::VrkNew<results::TEntityStressPointsProxy>(
                       manager, states.StateEntityOf(entities->StressPointsEntity()), FProxyCounts.get(), &states),
                   "MeshStressPoints");
    model::TEntity* root = entities->Root();
    for (model::TEntity* child : root->GetChildren()) {
      if (child->GetDescription() != "Soils") continue;
      FSoilElementsProxy = collection(objectmodel::VrkNew<results::TEntitySoilElementsProxy>(
                                          manager, states.StateEntityOf(child), FProxyCounts.get(), &states),
                                      "MeshSoilElements");
      break;
    }
    for (model::TEntity* child : root->GetChildren())
      if (dynamic_cast<model::TJSONEntity*>(child) == nullptr &&
          dynamic_cast<model::TNodeGroupEntity*>(child) == nullptr &&
          dynamic_cast<model::TStressPointGroupEntity*>(child) == nullptr)
        add(child, false);
  }
  InitializeCurvePointsDataFrom();
}

model::TCalculationPhase* TOutputProjectManager::GetCalculationPhase(const model::TPhaseData& phase) {
  if (FPhases == nullptr) return nullptr;
  for (model::TCalculationPhase* object : Phases())
    if (object->ID() == phase.ID()) return object;
  // Made on demand for a phase the list lacks; its steps stay out of
  // "Steps".
  objectmodel::TVrkObservableObjectList* steps = FSteps;
  FSteps = nullptr;
  objectmodel::TVrkObservableObject* made = CreateCalculationPhase(phase);
  FSteps = steps;
  if (made == nullptr) return nullptr;
  FPhases->Add(made);
  return static_cast<model::TCalculationPhase*>(made);
}

model::TCalculationStep* TOutputProjectManager::GetCalculationStep(int step) const {
  for (model::TCalculationStep* object : Steps())
    if (object->ID() == step) return object;
  return nullptr;
}

namespace {
// The items of a list of stage objects, which holds only objects of T.
template <class T>
std::vector<T*> StageObjects(const objectmodel::TVrkObservableObjectList* list) {
  std::vector<T*> answer;
  if (list != nullptr)
    for (int i = 0; i < list->Count(); ++i) answer.push_back(static_cast<T*>(list->GetItem(i)));
  return answer;
}
}  // namespace

std::vector<model::TCalculationPhase*> TOutputProjectManager::Phases() const {
  return StageObjects<model::TCalculationPhase>(FPhases);
}

std::vector<model::TCalculationStep*> TOutputProjectManager::Steps() const {
  return StageObjects<model::TCalculationStep>(FSteps);
}

std::string TOutputProjectManager::GetNameOfPhase(int phase) const {
  if (PhaseList()->Count() == 0 || GetCallType() == model::TCallType::GeneratedMesh) return {};
  const model::TPhaseData* data = PhaseList()->GetPhase(phase);
  return data == nullptr ? std::string() : model::TPhaseData::ExtractBracketedText(data->Description());
}

// ---- step changes and result groups ----

TChangeStepErrorType TOutputProjectManager::ChangeStep(int step, int phase) {
  if (step == FDataModel->Step()) return ceNone;
  if (IsProjectModified()) return ceProjectModified;
  const int oldPhase = FDataModel->Phase();
  // What a reload takes to go back: in a preview the phase stands in the
  // place of the step.
  const model::TCallType callType = FDataModel->CallType();
  const bool preview = callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview;
  const int oldStep = preview ? oldPhase : FDataModel->Step();
  // Memory that runs out anywhere in the change (reading, the entity tree,
  // the views building on the new step and the result groups they read)
  // refuses the change as a whole.
  bool outOfMemory = false;
  const auto refuse = [&](bool tellViews, const std::string& reason) {
    // The return builds the proxies again on the tree it reads.
    FreeEntityProxies();
    if (outOfMemory)
      runtime::ShowErrorMessage(NotEnoughMemoryText(step, phase), TrOutput("Data model status"));
    else if (!reason.empty())
      runtime::ShowErrorMessage(reason, TrOutput("Data model status"));
    ReturnToStep(oldStep, oldPhase, tellViews);
    return ceDataModelError;
  };
  const TStepChangeScope changing(*this, true);
  try {
    FDataModel->SetPhase(phase);
    // Held across the reload, so that the trees of the mesh it replaces are
    // found again, also when the reload fails half-way.
    const std::shared_ptr<results::rodkin::TRodkinMeshInterface> meshBefore = FDataModel->RodkinMesh();
    const auto reload = [&](int toStep, int toPhase) {
      bool reloaded = false;
      try {
        // A step's data replace the former step's: nothing to undo.
        const TRevertLock locked(*FObjectManager);
        ++FReloadCount;
        reloaded = FDataLoader->Reload(toStep, toPhase);
        if (!reloaded && FDataLoader->OutOfMemory()) outOfMemory = true;
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
      } catch (const std::exception& error) {
        // The loaders answer damaged files with problems; what the data
        // model raises on nonsense it was given ends up here.
        FReloadFailure = error.what();
      }
      ForgetMaterialPointTrees(meshBefore.get());
      return reloaded;
    };
    FReloadFailure.clear();
    // The proxies stand for the entity tree of the step before: they go
    // when the reload makes the tree go (before it is built again), and
    // stay with a tree the new step keeps.
    bool keepProxies = false;
    const auto afterReload = [&] {
      keepProxies = KeepsEntityTree();
      if (!keepProxies) FreeEntityProxies();
    };
    if (FLockUpdateOnChangeStep) {
      if (!reload(step, phase)) return refuse(false, {});
      afterReload();
      FHoldsNoStep = false;
      if (!keepProxies) RebuildEntityProxies();
      files::ReleaseUnusedValueStorage();
      return ceNone;
    }
    FOnBeforeStepChange.Notify()(Model(), step, phase);
    if (!reload(step, phase)) {
      if (!outOfMemory) ShowDataModelStatus(FReloadFailure);
      return refuse(true, {});
    }
    afterReload();
    // The views build their entity states on the new step's tree: one that
    // cannot be built is refused here, before anything is told of the step.
    if (const std::string failure = EntityModelFailure(); !failure.empty()) {
      if (FEntityTreeOutOfMemory) outOfMemory = true;
      return refuse(true, failure);
    }
    FHoldsNoStep = false;
    if (!keepProxies) RebuildEntityProxies();
    FOnStepChanged.Notify()(Model(), FDataModel->Step(), FDataModel->Phase());
    if (FViewList) FViewList->ReInitializeViews();
    if (OnUpdate()) OnUpdate()(this);
    // The views read their quantities of the new step as they were built.
    if (FResultReadOutOfMemory) {
      outOfMemory = true;
      return refuse(true, {});
    }
    // A step that lacks what a view shows is not shown with zeros.
    if (std::string failure = TakeResultReadFailure(); !failure.empty()) return refuse(true, failure);
    // Pooled value storage this change did not take again (the mesh file's,
    // read once at opening) goes back to the heap for other data.
    files::ReleaseUnusedValueStorage();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
    return refuse(!FLockUpdateOnChangeStep, {});
  } catch (const std::exception& error) {
    // What a view raised building on the new step: the former step is shown
    // again rather than a half-built one.
    return refuse(!FLockUpdateOnChangeStep, error.what());
  }
  return ceNone;
}

TOutputProjectManager::TStepChangeScope::TStepChangeScope(TOutputProjectManager& project, bool changing)
    : FProject(project), FFormer(project.FChangingStep) {
  FProject.FChangingStep = changing;
  FProject.FResultReadOutOfMemory = false;
  FProject.TakeResultReadFailure();
}

TOutputProjectManager::TStepChangeScope::~TStepChangeScope() {
  FProject.FChangingStep = FFormer;
  FProject.FResultReadOutOfMemory = false;
  FProject.TakeResultReadFailure();
}

std::string TOutputProjectManager::TakeResultReadFailure() {
  std::lock_guard guard(FMonitor);
  return std::exchange(FResultReadFailure, {});
}

std::uint64_t TOutputProjectManager::StepFileBytes(int step, int phase) {
  files::TProjectDir& folder = ProjectDir();
  std::uint64_t bytes = 0;
  for (const std::string& name :
       {folder.GetXXX(step), folder.GetEXX(phase), folder.GetLXX(phase), folder.GetWXX(phase)}) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(files::RemoveLongPathPrefix(name), error);
    if (!error) bytes += size;
  }
  return bytes;
}

std::string TOutputProjectManager::NotEnoughMemoryText(int step, int phase) {
  // An estimate: the step's files that are read, as they are on disk.
  std::uint64_t megabytes = 1;
  try {
    megabytes = std::max<std::uint64_t>(1, (StepFileBytes(step, phase) + (1U << 20) - 1) >> 20);
  } catch (const std::exception&) {
    // No estimate without memory to make it.
  }
  return runtime::Format(TrOutput("Not enough memory to read step %d of phase %d (needs about %d MB)"),
                         {step, phase, static_cast<int>(std::min<std::uint64_t>(megabytes, 1U << 30))});
}

std::string TOutputProjectManager::EntityModelFailure() {
  FEntityTreeOutOfMemory = false;
  model::TModel* entities = Model();
  if (entities == nullptr) return {};
  try {
    entities->Root();
    return {};
  } catch (const std::bad_alloc&) {
    FEntityTreeOutOfMemory = true;
    return NotEnoughMemoryText(FDataModel->Step(), FDataModel->Phase());
  } catch (const std::exception& error) {
    return runtime::Format(TrOutput("The entities of phase %d could not be read from \"%s\":"),
                           {FDataModel->Phase(), ProjectDir().GetEXX(FDataModel->Phase())}) +
           "\n" + error.what();
  }
}

void TOutputProjectManager::ReturnToStep(int step, int phase, bool tellViews) {
  // The step it came from is loaded again in full, whatever the refused
  // reload left, so that nothing of the refused one stays in the data
  // model.
  FReloadFailure.clear();
  FDataModel->SetStep(-1);
  bool back = false;
  try {
    const TRevertLock locked(*FObjectManager);
    ++FReloadCount;
    back = FDataLoader->Reload(step, phase);
    if (back) back = EntityModelFailure().empty();
    if (back) RebuildEntityProxies();
  } catch (const std::exception& error) {
    back = false;
    FReloadFailure = error.what();
  }
  const auto holdNoStep = [&] {
    // Not even the former step loads (its files changed meanwhile, or the
    // memory is still short): the next change loads whatever it goes to in
    // full.
    LogProjectWarning("Returning to step " + std::to_string(step) + " failed: " + FDataLoader->LoadProblems() +
                      FReloadFailure);
    FDataModel->SetStep(-1);
    FDataModel->SetPhase(-1);
    FHoldsNoStep = true;
  };
  if (!back) {
    holdNoStep();
    return;
  }
  if (!tellViews) return;
  // The views build again on the step they showed; a result read that
  // runs out of memory now tells so itself.
  const TStepChangeScope returning(*this, false);
  try {
    FOnStepChanged.Notify()(Model(), FDataModel->Step(), FDataModel->Phase());
    if (FViewList) FViewList->ReInitializeViews();
    if (OnUpdate()) OnUpdate()(this);
  } catch (const std::exception& error) {
    FReloadFailure = error.what();
    holdNoStep();
  }
}

void TOutputProjectManager::PrepareResultData(std::span<const model::TContourType> contourTypes) {
  std::lock_guard guard(FMonitor);
  bool loaded = false;
  bool outOfMemory = false;
  std::string raised;
  results::TResultGroupSet missing;
  try {
    // Groups the step was found to lack are not asked for again: their
    // quantities are not there to show (and were told).
    const results::TResultGroupSet needed =
        results::CreateContourList(contourTypes) - FDataModel->ResultData().LackingResultGroups();
    missing = needed - FDataModel->LoadedResultGroups();
    FDataModel->SetLoadedResultGroups(needed);
    if (missing.Empty() || !FDataLoader) return;
    loaded = FDataLoader->LoadResultGroups(missing);
    outOfMemory = !loaded && FDataLoader->OutOfMemory();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::exception& error) {
    // Values the loaders let through that the data model cannot work with:
    // the groups stay unloaded, and the caller reads what is loaded.
    raised = error.what();
  }
  if (loaded) return;
  // Marked loaded above: take them out again so that the next request
  // loads them instead of reading empty buffers.
  FDataModel->ResultData().ForgetResultGroups(missing);
  if (!outOfMemory) {
    // Within a step change the change is refused with the reason; the
    // first one tells it.
    if (FChangingStep) {
      if (FResultReadFailure.empty()) {
        FResultReadFailure = FDataLoader ? FDataLoader->LoadProblems() : std::string();
        if (!raised.empty()) FResultReadFailure += (FResultReadFailure.empty() ? "" : "\r\n") + raised;
        if (FResultReadFailure.empty()) FResultReadFailure = TrOutput("The results of the step could not be read.");
      }
      return;
    }
    ShowDataModelStatus(raised);
    return;
  }
  // Within a step change the change is refused as a whole and says so.
  FResultReadOutOfMemory = true;
  if (!FChangingStep) {
    runtime::ShowErrorMessage(NotEnoughMemoryText(FDataModel->Step(), FDataModel->Phase()),
                              TrOutput("Data model status"));
  }
}

// ---- text commands ----

std::string TOutputProjectManager::HandleCommand(const std::string& command) {
  const std::vector<std::string> words = objectmodel::SplitCommandLine(command);
  if (words.empty()) return "Unknown Command";
  const std::string& verb = words[0];
  IProjectViewFactory* factory = ProjectViewFactory();
  if (runtime::SameText(verb, "ADDMODELVIEW")) {
    if (factory != nullptr) factory->AddModelView(*this);
    return {};
  }
  if (runtime::SameText(verb, "ADDFORCESVIEW")) {
    if (factory != nullptr) factory->AddForcesView(*this);
    return {};
  }
  if (runtime::SameText(verb, "ADDSTRUCTURESVIEW")) {
    if (factory != nullptr) factory->AddStructuresView(*this);
    return {};
  }
  if (runtime::SameText(verb, "ADDCROSSSECTIONVIEW")) {
    if (words.size() < 2) return "ADDCROSSSECTIONVIEW needs the cross-section points";
    // The points as one quoted word, or the rest of the line.
    std::string points = words[1];
    for (std::size_t i = 2; i < words.size(); ++i) points += " " + words[i];
    if (factory != nullptr) return factory->AddCrossSectionView(*this, points);
    return {};
  }
  return "Unknown Command";
}

}  // namespace vrk::app
