#pragma once
// TOutputProjectManager: one opened project of the viewer. On top of the
// project base it owns the object manager of the project's named objects,
// the data model with its result store, the data loader, the view list,
// the print settings, the curve points, the global plot annotations and
// the objects it offers to scripts.
//
// Life: construct (nothing read), InitializeProject (the threaded load of
// the project file and the chosen step; false leaves the project unloaded
// and the caller frees it), then step and phase changes and result groups
// on demand, then destruction, which closes the views and writes back the
// annotations, curve points and centre lines of a completed load when they
// changed since they were read (each through a temporary file, so a failed
// write keeps the old file; a file not read cleanly is first kept beside
// it). Reading them copies and makes nothing in the working folder.
//
// Step changes, construction and destruction run on the main thread;
// PrepareResultData may be called from any thread and serialises on the
// project's own lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/output_project_services.h"
#include "app/plot_factory_project.h"
#include "app/project_manager.h"
#include "app/project_print_settings.h"
#include "commands/command_history.h"
#include "commands/interpreter.h"
#include "curves/charts/curves_manager.h"
#include "curves/data/curve_points.h"
#include "model/definitions/contour_type.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/unique_id.h"
#include "plot/plot_annotations.h"
#include "results/datamodel/entity_proxy.h"
#include "views/plot_image_export.h"
#include "visualization/result_type_mapper.h"

namespace vrk::views {
class TObservablePlot;
class TStoredViewList;
class TVrkDebugger;
}  // namespace vrk::views
namespace vrk::visualization {
class TVisualizationDataBase;
}
namespace vrk::results {
class IStructuralForcesProject;
}

namespace vrk::app {

class TCenterLinesManager;
class TProjectStateModel;
class TProjectStructuralForces;

enum TOpenMode { smStandalone, smAutomation };
enum TNodeSelectionMode { nsmNone, nsmPreCalc, nsmPostCalc, nsmPostCalcStructures };

// Makes the data loader of a project (the data loaders' own choice unless
// a test or tool puts another in).
using TDataLoaderFactory = std::function<std::unique_ptr<results::TDataLoader>(results::TDataModel& dataModel,
                                                                               files::TProjectDir& projectDir)>;

// The scripting handle on a project.
class TProjectHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TProjectHelper)
 public:
  TProjectHelper(objectmodel::TVrkObjectManager* manager, TProjectManager* project)
      : TVrkObject(manager), FProject(project) {}
  TProjectManager* Project() const { return FProject; }

 private:
  TProjectManager* FProject;
};

class TOutputProjectManager;

// Opens another project for its curves (no window; its last step as
// calculation results) with the same loaders; raises ECurvesError when it
// cannot be loaded.
std::unique_ptr<curves::IExternalCurveProject> OpenExternalCurveProject(
    const std::string& userName, const std::string& projectFile, bool includeOutputPoints,
    const TDataLoaderFactory& loaders, const visualization::TResultTypeProbeModelFactory& probes);

class TOutputProjectManager : public TProjectManager {
 public:
  TOutputProjectManager(void* owner, std::string userName, const std::string& projectFileName,
                        model::TCallType callType, TOpenMode openMode, TNodeSelectionMode nodeSelectionMode);
  ~TOutputProjectManager() override;

  // Replaces the data loader choice; before InitializeProject.
  void SetDataLoaderFactory(TDataLoaderFactory factory) { FDataLoaderFactory = std::move(factory); }
  // The probe model from which the result-type mapper learns the
  // quantities of each kind of entity; before InitializeProject. Without
  // one, only a store of the in-house results library maps quantities.
  void SetResultTypeProbeModelFactory(visualization::TResultTypeProbeModelFactory factory) {
    FResultTypeProbeModels = std::move(factory);
  }

  // Loads the project: a step number, a phase number for call types 3, 4
  // and 10 (negative: the last phase with results), ignored for 11.
  bool InitializeProject(int stepOrPhase);
  bool ReadProjectFile() override;
  // A change that cannot be loaded (or whose entity tree cannot be built)
  // answers ceDataModelError and loads the step it came from again; only
  // when even that fails does the project hold no step (HoldsNoStep) until
  // a change succeeds.
  TChangeStepErrorType ChangeStep(int step, int phase) override;
  bool HoldsNoStep() const { return FHoldsNoStep; }
  // "Not enough memory to read step %d of phase %d (needs about %d MB)":
  // the sizes of the step's files that a reload reads, rounded up.
  std::string NotEnoughMemoryText(int step, int phase);
  void LockUpdateOnChangeStep(bool value) { FLockUpdateOnChangeStep = value; }
  // How many times the data model was loaded anew for another step (also
  // while the views are not told, and by a reload that failed): what the
  // views built on it must be built again for when it changed.
  std::uint64_t ReloadCount() const { return FReloadCount; }
  // Loads the result groups the contour types need that are not loaded
  // yet, once, for the current step. A failed load leaves them unloaded, so
  // the next request tries again.
  void PrepareResultData(std::span<const model::TContourType> contourTypes);

  // Text commands of the main window ("ADDMODELVIEW", ...): empty after a
  // known command, else an error text.
  std::string HandleCommand(const std::string& command);
  // The project of an object manager; raises runtime::ERuntimeError when it
  // belongs to no open project.
  static TOutputProjectManager& GetInstance(objectmodel::TVrkObjectManager* objectManager);
  // Calls "visit" for each open project; on the main thread, where projects
  // are opened and closed.
  static void ForEachOpenProject(const std::function<void(TOutputProjectManager&)>& visit);

  std::string GetNameOfPhase(int phase) const;
  bool IsPostCalc() const { return FNodeSelectionMode == nsmPostCalc || FNodeSelectionMode == nsmPostCalcStructures; }
  std::vector<model::TCalculationPhase*> Phases() const override;
  std::vector<model::TCalculationStep*> Steps() const override;
  model::TCalculationPhase* GetCalculationPhase(const model::TPhaseData& phase);
  model::TCalculationStep* GetCalculationStep(int step) const;

  TOpenMode OpenMode() const { return FOpenMode; }
  TNodeSelectionMode NodeSelectionMode() const { return FNodeSelectionMode; }
  objectmodel::TVrkObjectManager& ObjectManager() { return *FObjectManager; }
  results::TDataModel& Data() { return *FDataModel; }
  IOutputViewList& ViewList() { return *FViewList; }
  // Puts the main window's view list in place of the stand-in without
  // views that the project starts with; the debugger, when there is one,
  // then acts on the list's views.
  void AttachViewList(std::unique_ptr<IOutputViewList> viewList);
  // The project's stored views: empty until LoadStoredViews, reopened as
  // views from the "Stored views" dialog. They are never written; closing
  // frees them once the views are closed.
  views::TStoredViewList& StoredViewList() { return *FStoredViewList; }
  // The stored-views file (".SVS") as read: the working folder's copy when
  // there is one, else the data folder's; asking copies nothing.
  std::string StoredViewsFile();
  // Reads the stored views from StoredViewsFile for the project of the
  // attached views (the main window calls it once the first view was
  // added); without a view list of views nothing is read. A missing file
  // leaves the list empty; an unreadable one is told and keeps the views
  // read before the fault.
  void LoadStoredViews();
  // The plot factory's view of the project; the main window lends it its
  // views and selection.
  TOutputPlotFactoryProject& PlotFactoryProject() { return *FPlotFactoryProject; }
  // Null until loaded.
  const visualization::TResultTypeMapper* ResultTypeMapper() const { return FResultTypeMapper.get(); }
  TProjectPrintSettingsList& PrintSettingsList() { return FPrintSettingsList; }
  plot::TPlotAnnotationList& GlobalPlotAnnotations() { return FGlobalPlotAnnotations; }
  // The curves of the project: its curve points by origin, its charts and
  // curve data; null until loaded.
  curves::TCurvesManager* CurvePoints() const { return FCurvesManager.get(); }
  curves::TCurvesManager* CurvesManager() const { return FCurvesManager.get(); }
  // The command-line object "CurvePoints": one named object per curve
  // point, kept equal to the manager's point lists.
  curves::TCurvePoints* CurvePointObjects() const { return FCurvePointObjects; }
  // Makes the command-line curve points follow the manager's lists.
  void SyncCurvePointObjects();
  // Whether the points chosen before the calculation changed since the
  // project was read or last saved; only a project opened to choose them
  // (node selection mode nsmPreCalc) notes changes: of its selection and
  // of its curve points.
  bool PreCalcCurvePointsChanged() const { return FSaveHISAndSISNodes; }
  // Writes the points chosen before the calculation, when they changed,
  // into the project's ".cps" (the working folder's copy, both sections);
  // without any such point the working copy is removed instead (when the
  // data folder has a ".cps" of its own, which the program never changes,
  // an empty list is written in its place, so that the points stay
  // removed). A file that was not read completely when the project was
  // opened is first kept beside it as ".unread" (".unread2", ...) and the
  // user told where; when no copy can be made nothing is written. A
  // failure shows "Unable to save the CPS file" ("Saving CPS") with the
  // file and the reason, and keeps the mark. Answers what was done:
  // "written", "removed", "unchanged" (nothing to save), or empty after a
  // failure.
  std::string SaveCurvePointsPreCalc();
  ICenterLinesManager* CenterLinesManager() const { return FCenterLinesManager.get(); }
  void SetCenterLinesManager(std::unique_ptr<ICenterLinesManager> manager) { FCenterLinesManager = std::move(manager); }
  // The project's centre lines, made once it is loaded (and read from its
  // "centerlines.vrkml"); null before or when another manager was set.
  TCenterLinesManager* CenterLines() const;
  // The project as the segments of structural-forces centre lines see it.
  results::IStructuralForcesProject& StructuralForces();
  // Null while no project is open.
  results::IStructuralForcesProject* StructuralForcesIfAny();
  bool IncludeOutputCurvePoints() const { return FIncludeOutputCurvePoints; }
  void SetIncludeOutputCurvePoints(bool value) { FIncludeOutputCurvePoints = value; }
  // The top-level command-line objects in the order they were made.
  const std::vector<objectmodel::TVrkObject*>& InterpreterObjects() const { return FInterpreterObjectOrder; }
  // The project's command interpreter: its object manager, with the
  // command-line objects named (also those made without the manager).
  // Every command it runs goes to AllCommands, a successful one also to
  // SuccessfulCommands.
  commands::TVrkInterpreter& Interpreter() { return *FInterpreter; }
  const commands::TCommandHistory& AllCommands() const { return FAllCommands; }
  const commands::TCommandHistory& SuccessfulCommands() const { return FSuccessfulCommands; }
  // The completions of the project's objects, properties and commands:
  // filled at the first call after the loaded project's objects were made
  // (not by the opening itself: the completion refills it at every use),
  // and by every RefreshAutoCompleteThesaurus.
  const commands::TAutoCompleter& AutoCompleter();
  void RefreshAutoCompleteThesaurus();
  objectmodel::TVrkObservableObjectList* PlotsList() const { return FPlots; }
  // The plots of the views: a view whose data is a plot view's data
  // (TVisualizationData) gets a plot in "Plots" when it opens, with the
  // current phase's object, the plot types its display manager offers and
  // the one it shows; the plot goes when the view's data goes. Other view
  // data get none.
  void AddPlotFromVisualizationData(visualization::TVisualizationDataBase* data);
  void RemovePlotFromVisualizationData(visualization::TVisualizationDataBase* data);
  // The plot of the view data; null when it has none.
  views::TObservablePlot* GetPlotFromVisualizationData(const visualization::TVisualizationDataBase* data) const;
  // What the plots' scripted exports leave alone: the files of every open
  // project (as opened and beside its data folder), their data and working
  // folders, and the program's own folders, also those not made yet.
  static views::TProtectedPaths ProtectedPaths();
  // This project's files and folders among them.
  void AddOwnProtectedPaths(views::TProtectedPaths& paths);
  // The view switched its result or plot type: its plot takes the view's
  // main quantity (a quantity it already shows keeps its state index), the
  // plot types offered and the one shown, announcing nothing, so that a
  // script reads what the user picked. Nothing for view data without plot.
  void PlotFollowsView(const visualization::TVisualizationDataBase* data);
  // The entity proxies of the loaded step's entity tree, named objects of
  // the object manager: one for every entity of the entity file that has a
  // parent (with its material where the entity carries one, so the soil
  // clusters are among them) and one for every other child of the root
  // except the node and stress-point groups. Beside them "MeshNodes",
  // "MeshStressPoints" and "MeshSoilElements" index the mesh. Made after
  // the load and again after every step change; empty while the tree
  // cannot be built.
  std::vector<results::TEntityProxy*> EntityProxies() const;
  // The proxy of the model object a curve point lies in ("Data from"): the
  // first parent entity of the soil element of a soil node or stress
  // point, or of the point's structure; null for a material point, a point
  // outside the mesh, an entity without parent or while there are no
  // proxies.
  results::TEntityProxy* FindCurvePointEntityProxy(const model::TNodeStressPoint& point) const;
  results::TEntityCollectionProxy* MeshNodesProxy() const { return FNodesProxy.get(); }
  results::TEntityCollectionProxy* MeshStressPointsProxy() const { return FStressPointsProxy.get(); }
  results::TEntityCollectionProxy* MeshSoilElementsProxy() const { return FSoilElementsProxy.get(); }
  objectmodel::TVrkObservableObjectList* PhasesList() const { return FPhases; }
  objectmodel::TVrkObservableObjectList* StepsList() const { return FSteps; }

 private:
  bool LoadProjectData(int stepOrPhase);
  bool LoadStepData(int step, int phase);
  void LoadGlobalPlotAnnotations();
  void SaveGlobalPlotAnnotations();
  std::string GlobalPlotAnnotationsXML() const;
  // Writes a file of the project at closing: nothing when "text" is what
  // the project held right after reading it (the path is not even asked,
  // so no working folder is made); when it was not read cleanly, the file
  // as it was is first kept beside it (".unread") and the user told. A
  // failure leaves the old file and is told. With "form", that is what is
  // compared (runtime::WriteBackFile).
  void WriteBackAtClosing(const std::function<std::string()>& fileName, const std::string& text, TFileAsRead& asRead,
                          const std::string& caption, const std::optional<std::string>& form = std::nullopt);
  void InitializeCurvePoints();
  void MarkPreCalcCurvePointsChanged() { FSaveHISAndSISNodes = true; }
  // Every curve point of the selection takes the proxy it lies in (none
  // while there are no proxies).
  void InitializeCurvePointsDataFrom();
  void BuildInterpreterObjects();
  // Frees the entity proxies and makes them anew over the current tree
  // (EntityProxies); a tree that cannot be built leaves none.
  void RebuildEntityProxies();
  void FreeEntityProxies();
  // The proxies' entity tree stands for the data model's step (a step
  // change within the phase that kept it).
  bool KeepsEntityTree();
  // Makes the centre-lines manager over the project's views and reads the
  // project's centre-lines file; a file that cannot be read completely is
  // kept beside the new one if the lines are written at closing.
  void AttachCenterLinesManager();
  objectmodel::TVrkObservableObject* CreateCalculationPhase(const model::TPhaseData& phase);
  template <class T>
  T* AddInterpreterObject(objectmodel::TVrkOwned<T> object);
  // The loader's problems, and what the data model raised, in the box
  // "Data model status".
  void ShowDataModelStatus(const std::string& raised = {});
  // Why the entity tree of the loaded step cannot be built; empty when it
  // can.
  std::string EntityModelFailure();
  std::uint64_t StepFileBytes(int step, int phase);
  // Marks the project as changing its step (or not) for its lifetime and
  // forgets a result read's memory failure on both ends.
  class TStepChangeScope {
   public:
    TStepChangeScope(TOutputProjectManager& project, bool changing);
    ~TStepChangeScope();
    TStepChangeScope(const TStepChangeScope&) = delete;
    TStepChangeScope& operator=(const TStepChangeScope&) = delete;

   private:
    TOutputProjectManager& FProject;
    bool FFormer;
  };
  // Loads "step" of "phase" again after a refused change; with "tellViews"
  // the step events fire and the views build again on it.
  void ReturnToStep(int step, int phase, bool tellViews);
  // The message at opening of a working file not read completely (as the
  // charts tell theirs): "what", then the file and the problem.
  static void TellDamagedWorkingFile(const std::string& what, const std::string& fileName, const std::string& problem,
                                     const std::string& caption);
  // FResultReadFailure, which is then empty.
  std::string TakeResultReadFailure();

  std::unique_ptr<objectmodel::TUniqueIDRegister> FUIDRegister;
  std::unique_ptr<objectmodel::TVrkObjectManager> FObjectManager;
  std::unique_ptr<results::TDataModel> FDataModel;
  TOpenMode FOpenMode;
  TNodeSelectionMode FNodeSelectionMode;
  plot::TPlotAnnotationList FGlobalPlotAnnotations;
  TFileAsRead FAnnotationsAsRead;
  // The load ran to its end: only then are files written at closing.
  bool FLoaded = false;
  std::unique_ptr<IOutputViewList> FViewList;
  // Their view data read the project of FViewList's views.
  std::unique_ptr<views::TStoredViewList> FStoredViewList;
  TProjectPrintSettingsList FPrintSettingsList;
  std::unique_ptr<curves::IGraphProject> FGraphProject;
  std::unique_ptr<curves::TCurvesManager> FCurvesManager;
  objectmodel::TVrkOwned<curves::TCurvePoints> FCurvePointObjectsToAdd;
  curves::TCurvePoints* FCurvePointObjects = nullptr;
  std::unique_ptr<ICenterLinesManager> FCenterLinesManager;
  // The centre-lines file and the post-calculation curve points as read.
  TFileAsRead FCenterLinesAsRead;
  TFileAsRead FCurvePointsAsRead;
  // The pre-calculation curve points changed (MarkPreCalcCurvePointsChanged).
  bool FSaveHISAndSISNodes = false;
  // The pre-calculation point file (".cps") was read whole, or has been
  // written since: it can be written over without a copy of it.
  bool FPreCalcPointsFileClean = true;
  std::unique_ptr<TProjectStructuralForces> FStructuralForces;
  bool FIncludeOutputCurvePoints = true;
  bool FLockUpdateOnChangeStep = false;
  std::uint64_t FReloadCount = 0;
  // What the data model raised during the last reload; empty when nothing.
  std::string FReloadFailure;
  bool FHoldsNoStep = false;
  // A step change is under way: a result read that runs out of memory
  // refuses it (FResultReadOutOfMemory) instead of telling the user itself.
  std::atomic<bool> FChangingStep{false};
  std::atomic<bool> FResultReadOutOfMemory{false};
  // Why a result read of the step change under way failed (the step lacks
  // what a view shows): the change is refused with it. Under FMonitor.
  std::string FResultReadFailure;
  // The last EntityModelFailure was memory running out.
  bool FEntityTreeOutOfMemory = false;
  TDataLoaderFactory FDataLoaderFactory;
  visualization::TResultTypeProbeModelFactory FResultTypeProbeModels;
  std::unique_ptr<visualization::TResultTypeMapper> FResultTypeMapper;
  // Before the command-line objects: the plot factory borrows it.
  std::unique_ptr<TOutputPlotFactoryProject> FPlotFactoryProject;
  std::recursive_mutex FMonitor;
  // Owns the top-level command-line objects; FInterpreterObjectOrder lists
  // them in the order they were made.
  std::vector<objectmodel::TVrkOwned<objectmodel::TVrkObject>> FInterpreterObjects;
  std::vector<objectmodel::TVrkObject*> FInterpreterObjectOrder;
  std::unique_ptr<commands::TVrkInterpreter> FInterpreter;
  commands::TCommandHistory FAllCommands;
  commands::TCommandHistory FSuccessfulCommands;
  commands::TAutoCompleter FAutoCompleter;
  bool FThesaurusFilled = false;
  views::TVrkDebugger* FDebugger = nullptr;
  objectmodel::TVrkObservableObjectList* FPlots = nullptr;
  objectmodel::TVrkObservableObjectList* FPhases = nullptr;
  objectmodel::TVrkObservableObjectList* FSteps = nullptr;
  // The entity proxies read the tree through a state model of their own,
  // made anew with them.
  std::unique_ptr<results::IEntityProxyDataModel> FProxyCounts;
  std::unique_ptr<TProjectStateModel> FProxyStates;
  std::vector<objectmodel::TVrkOwned<results::TEntityProxy>> FEntityProxies;
  objectmodel::TVrkOwned<results::TEntityCollectionProxy> FNodesProxy;
  objectmodel::TVrkOwned<results::TEntityCollectionProxy> FStressPointsProxy;
  objectmodel::TVrkOwned<results::TEntityCollectionProxy> FSoilElementsProxy;
};

}  // namespace vrk::app
