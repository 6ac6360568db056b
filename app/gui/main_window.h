#pragma once
// TQovOutMainForm: the program's multi-document main window. Every result
// view of every opened project is a sub-window of its multi-document area.
// It decides at start what to open (the command line, the start page, or
// nothing while the input program is to send its request), opens projects
// by every road (open dialog, start page, recent files, dropped files,
// command line, requests of other programs) and closes them again; it keeps
// the recent-files list and the work directory per user.
//
// Its project list owns the opened projects: taking a project out of it
// closes the project, its views first. A project without views left is
// closed after the change that removed its last view.
//
// Its controls follow the active result view: the steps box (tool bar 2),
// the plot-type buttons (tool bar 3) of the active plot view, the panel of
// mouse-mode buttons on the left with its tool-bar mirrors, and the menus,
// where the active model view's menus join the main menu before the
// "&View" group. The project manager window lists the projects and their
// views. Scripts reach the views through the plot factory, for which the
// main window finds and closes views (IPlotFactoryViews).
//
// Hook points: OnProjectsChanged and OnActiveProjectChanged, and the
// call-type question of CheckProjectBeforeOpen. Main thread only.

#include <QDesktopServices>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/gui/active_plot_view.h"
#include "app/gui/project_manager_dialog.h"
#include "app/input_program_request.h"
#include "app/main_window_host.h"
#include "app/output_project_manager.h"
#include "app/plot_factory_project.h"
#include "app/project_manager_list.h"
#include "app/recent_files.h"
#include "files/project/compatibility_checker.h"
#include "views/view_factory.h"
#include "visualization/print_record.h"

class QMdiArea;
class QPrinter;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace vrk::curves::gui {
class TChartMainForm;
}
namespace vrk::commands::gui {
class TfrmRunCommands;
}
namespace vrk::objectmodel {
class TParametersParser;
}
namespace vrk::server {
class TVrkAppServer;
}
namespace vrk::server::gui {
class TfrmConfigureServer;
}
namespace vrk::plot {
class TColorManager;
class TOpenGLRenderSettings;
}  // namespace vrk::plot
namespace vrk::views {
class TMDIViewBase;
}
namespace vrk::views::gui {
class TFrmMDIViewBase;
class TFrmVisualization;
}  // namespace vrk::views::gui

namespace vrk::runtime::gui {
class TdmUnitsSelector;
}  // namespace vrk::runtime::gui

namespace vrk::app {

class TDragDropFilesHandler;
class TVrkCommandMacroList;
class TProjectViews;
namespace gui {
class TInputRequestServer;
class TMainWindowMenus;
class TManipulatorPanel;
class TPythonMenu;
class TPlotTypeToolBar;
class TStepsToolBar;
struct TActiveChildInfo;
}  // namespace gui

class TQovOutMainForm : public QMainWindow,
                        public views::IMainWindowRedraw,
                        public IMainWindowHost,
                        public IInputProgramRequestHost,
                        public gui::IProjectManagerWindowHost,
                        public IPlotFactoryViews {
  Q_OBJECT

 public:
  explicit TQovOutMainForm(QWidget* parent = nullptr);
  ~TQovOutMainForm() override;

  // ---- opening ----
  // Opens the project (call types 1 to 6 and 9 to 11; another one raises
  // "Unexpected CallType: %d") in automation mode when the called-from-
  // input flag is set, else standalone, and clears that flag. True when
  // the project opened.
  bool OpenSelectedProject(const std::string& projectFile, int step, int callType);
  // Loads the project and shows its first model view; false (the project
  // freed) when it cannot be loaded.
  bool LoadAndShowProject(const std::string& projectFile, int step, int callType, TOpenMode openMode);
  // Adds an already loaded project to the project list.
  void AddProject(std::unique_ptr<TOutputProjectManager> project);
  // The status check before opening: may change the call type and step;
  // true when the project is to be opened.
  bool CheckProjectBeforeOpen(std::string& path, int& step, int& callType);
  // The open dialog; true with the chosen project when one is accepted.
  bool AskProjectToOpen(std::string& path, int& step, int& callType);
  void OpenDroppedFiles(const std::vector<std::string>& names);
  // A click on a recent-files entry.
  void OpenRecentFile(const std::string& entry);
  // The start page (modal), only while the scripting server is inactive.
  void ShowQuickSelectStart();
  // The start decision, run once the message loop runs.
  void DeferredStart();
  void ProcessCommandLine(const objectmodel::TParametersParser& parser);

  // ---- projects and views ----
  int ProjectCount() const { return FProjectList.Count(); }
  TOutputProjectManager* Project(int index) const;
  TProjectManagerList& ProjectList() { return FProjectList; }
  // The project of the active sub-window when it is a result view.
  TOutputProjectManager* GetActiveProject() const;
  bool HasActiveProject() const { return GetActiveProject() != nullptr; }
  // Closes the active project once each of its views may close (a changed
  // chart asks whether to save it; Cancel keeps the project open). False
  // when the project stays open so.
  bool CloseActiveProject(bool exitWhenEmpty);
  // Asks the views of every project whether they may close (a changed
  // chart asks); false at the first that stays open.
  bool MayCloseAllProjects();
  // Closes every project without asking (see MayCloseAllProjects).
  void CloseAllProjects();
  // Closes the view through the view list that holds it.
  void CloseView(views::gui::TFrmMDIViewBase* view);
  // Closes the view later, from the message loop.
  void DelayedCloseView(views::gui::TFrmMDIViewBase* view);
  // Takes the project out of the list, which closes it.
  void RemoveProject(TOutputProjectManager* project) override;

  QMdiArea* MdiArea() const { return FMdiArea; }
  // The menus and tool bar 1.
  gui::TMainWindowMenus& Menus() const { return *FMenus; }
  QToolBar* MainToolBar() const;
  QMenu* FileMenu() const;
  QMenu* WindowMenu() const;
  QMenu* HelpMenu() const;
  gui::TPlotTypeToolBar* PlotTypeToolBar() const { return FPlotTypeToolBar; }
  gui::TManipulatorPanel* ManipulatorPanel() const { return FManipulatorPanel; }
  gui::TFrmOutputProjectManagerDialog* ProjectManagerDialog() const { return FProjectManagerDialog; }
  // The curves manager window of "project" (null: the active project),
  // made at the first call and shown; null without a project.
  curves::gui::TChartMainForm* ShowCurvesManager(TOutputProjectManager* project = nullptr);
  curves::gui::TChartMainForm* CurvesManagerWindow() const { return FCurvesManagerWindow; }
  // The curves manager window's point search follows the active view.
  void UpdateCurvePointSearch();
  runtime::gui::TdmUnitsSelector* UnitsSelector() const { return FUnitsSelector; }
  // The active child window when it is a plot view; null otherwise.
  views::gui::TFrmVisualization* ActivePlotForm() const;
  const TRecentFilesList& RecentFiles() const { return *FRecentFiles; }
  const std::string& WorkDirectory() const { return FWorkDirectory; }
  const std::string& CurrentWorkDirectory() const { return FCurrentWorkDirectory; }
  files::TProductType ProductType() const { return FProductType; }

  // ---- the Expert menu's command tools (main_window_expert.cpp) ----
  // The macro library (read from and written to the user's settings
  // folder) and its menu under "Macro library...".
  TVrkCommandMacroList& CommandMacros() const;
  QMenu* MacrosMenu() const;
  // "Run commands...": the window over the active project's interpreter
  // (made on first use; null before).
  commands::gui::TfrmRunCommands* RunCommandsForm() const;
  void ShowRunCommands();
  // Runs macro code through the active project's interpreter; a failure
  // stops it and is shown with its line. False without a project.
  bool RunMacro(const std::string& code, const std::string& selectionText);

  // ---- the remote-scripting server (main_window_server.cpp) ----
  // Made inactive with the window and freed with it; its window
  // "Configure remote scripting server" (Expert menu) starts and stops it.
  // The caption and ScriptingServerActive follow it.
  server::TVrkAppServer* ScriptingServer() const;
  void ShowServerConfiguration();

  // ---- the self-checks (main_window_diagnostics.cpp) ----
  // "Run tests" (Ctrl+Alt+U, hidden): the runner window, modal, on the
  // program's registry; nothing runs until the user asks.
  void ShowSelfCheckRunner();
  // A beta build's key "run-testsuite": runs every self-check, writes the
  // results file beside the program and ends the event loop with the exit
  // code (failures and a results file that cannot be written go to
  // standard error). False when the key does not apply.
  bool RunCommandLineSelfChecks(const objectmodel::TParametersParser& parser);
  // Null until first shown.
  server::gui::TfrmConfigureServer* ServerConfigurationForm() const;
  gui::TPythonMenu* PythonToolsMenu() const;

  // ---- hooks ----
  // The call type to open a project of a status below 5 with (0: none).
  // Without a handler only a mesh without phase files opens (as the
  // generated mesh); other states are refused with an error box.
  std::function<int(int status, const std::string& fileName)> AskCallTypeForStatus;
  // After every change of the project list or of a project.
  std::function<void()> OnProjectsChanged;
  // After the active view (and so perhaps the active project) changed.
  std::function<void(TOutputProjectManager* project)> OnActiveProjectChanged;
  // Whether the scripting server runs (the start page and the open dialog
  // are then not shown).
  std::function<bool()> ScriptingServerActive;
  // Opens a document or web address with the user's program for it (the
  // Help entries); false when none could be started.
  std::function<bool(const QUrl& address)> OpenExternal = [](const QUrl& address) {
    return QDesktopServices::openUrl(address);
  };

  // views::IMainWindowRedraw
  void LockMainWindowRedraw() override;
  void UnlockMainWindowRedraw() override;

  // IMainWindowHost: what the steps box, the plot-type buttons and the text
  // commands ask.
  TOutputProjectManager* ActiveProject() override { return GetActiveProject(); }
  IActivePlotView* ActivePlotView() override;
  std::vector<TOutputProjectManager*> Projects() override;
  bool OpenSelectedProject(const std::string& projectFile, int step, model::TCallType callType) override {
    return OpenSelectedProject(projectFile, step, static_cast<int>(callType));
  }
  void FocusActiveView() override;
  bool IsModalFormOpen() override;
  std::string ActiveChildCaption() override;
  TModifiedProjectAnswer AskModifiedProject() override;

  // IInputProgramRequestHost: the requests of the input program.
  void ShowInputRequestError(const std::string& message) override;
  void OpenRequestedProject(const std::string& path, std::int32_t step, model::TCallType callType,
                            std::function<void(bool opened)> done) override;
  void StartNewProjectAutomation() override;

  // The text commands of scripts: empty after success, else the error.
  std::string HandleCommand(const std::string& command);
  // Listens for the input program's requests on this process's socket;
  // false with the reason in "error".
  bool StartRequestServer(std::string& error);
  // Brings the window to the front (restored when minimised).
  void BringToFront();
  // The caption (app/main_window_caption.h) with the active view's title.
  void UpdateCaption();
  gui::TStepsToolBar* StepsToolBar() const { return FStepsToolBar; }

  // A view was made for a project: the drawing goes in and the view joins
  // the multi-document area.
  void ViewCreated(views::TMDIViewBase& view, TProjectViews& owner);
  // The modal "Stored views" dialog of the project of "owner", over
  // "parent" (the view it was asked from); "Open view" adds the views as
  // the window's own.
  void ShowStoredViews(TProjectViews& owner, QWidget* parent);

  // ---- the active child window ----
  // The active project, the view lists, the buttons and the menus follow
  // the active child window.
  void OnActiveFormChanged();
  // The plot-type box and buttons of the active plot view.
  void OnUpdatePlotTypeComboBox();
  // The mouse-mode panel and its mirrors for the active view.
  void UpdateManipulatorButtons();
  void UpdateManipulatorButtonStates();
  // The view buttons of tool bar 1 (reset view, scale factor, table, the
  // soil-structure forces and cross-section curves) as the active view
  // offers them.
  void UpdateViewButtons();

  // ---- pictures of the active view (main_window_print.cpp) ----
  // "Copy to clipboard", "Print" with File > "&Print..." (Ctrl+P), and
  // "Export to file" with its File entry: the active view's PrintDisplay
  // with that destination. A printout asks the print dialog first (Cancel
  // prints nothing); its choices are kept in the project's print settings
  // of plots, which copies and exports draw too. Nothing happens for a
  // view without picture; the five controls are shown and enabled exactly
  // while the active view makes pictures (UpdatePrintControls).
  void PrintOrCopy(visualization::TCopyDestination destination);
  void UpdatePrintControls();
  // The active view when it makes pictures; null otherwise.
  views::gui::TFrmMDIViewBase* PrintableView() const;
  // The printer printouts go to: the system's default, made at the first
  // use (a test may point it at a PDF file).
  QPrinter& Printer();

  // ---- settings and units ----
  // "&Settings...": the settings dialog (modal); OK writes the colour
  // table, the render settings, the mouse settings and the global settings
  // to the per-user store.
  void ShowSettingsDialog();
  // The dialog's Apply (and OK): the colour table and render settings go to
  // every opened project's views.
  void ApplySettings(plot::TColorManager& colors, plot::TOpenGLRenderSettings* renderSettings, bool justView);
  // The units button: the units pop-up for the active project at "where"
  // (screen coordinates).
  void ShowUnitsSelector(const QPoint& where);
  // The display units of the active project changed in the pop-up.
  void ApplyUnitsChange();

  // IProjectManagerWindowHost
  std::vector<TProjectViewEntry> ProjectViews(TOutputProjectManager& project) override;
  void ShowView(const void* view) override;
  void AddModelView(TOutputProjectManager& project) override;
  void CloseView(TOutputProjectManager& project, const void* view) override;
  void CloseAllViews(TOutputProjectManager& project) override;
  bool MayCloseProject(TOutputProjectManager& project) override;
  void OfferToSaveProject(TOutputProjectManager& project) override;
  void ShowGeneralInformation(TOutputProjectManager& project, QWidget* owner) override;
  bool ShowLoadInformation(TOutputProjectManager& project, QWidget* owner) override;
  void ShowMaterialInformation(TOutputProjectManager& project, QWidget* owner) override;
  void ShowCalculationInformation(TOutputProjectManager& project, QWidget* owner) override;

  // IPlotFactoryViews: the views of scripted plots. Structure views cannot
  // be made through scripted plots yet: those requests add no view.
  void SelectOnly(std::span<model::TStructure* const> structures) override;
  bool SelectionHasElementTypes() const override { return false; }
  bool AddStructuresView() override { return false; }
  // The structural-forces view fitting the parent view (3D model views
  // only so far).
  bool AddSoilStructureForcesView(visualization::TVisualizationData& parent) override;
  bool IsStructuresViewData(const visualization::TVisualizationData&) const override { return false; }
  int AddCSStructureView(visualization::TVisualizationData&, const views::TPlotCrossSectionPoints&, bool,
                         std::string&) override {
    return -1;
  }
  // A soil cross section of the parent view's project, with the parent's
  // display state and visibility, without message box (the reason of a
  // refusal goes to "reason").
  int AddCrossSectionView(visualization::TVisualizationData& parent, const views::TPlotCrossSectionPoints& points,
                          std::string& reason) override;
  views::TMDIViewBase* FindOpenView(const visualization::TVisualizationDataBase* data) const override;
  void DelayedCloseView(views::TMDIViewBase& view) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void CreateMenus();
  void ConnectMenus();
  void CreateExpertTools();
  void CreateScriptingServer();
  void CreateDiagnostics();
  void DestroyScriptingServer();
  void ServerActiveChanged();
  // The server's password served as many requests as it keeps the reply
  // codes of: a new random one is made, kept and shown.
  void ReplaceSpentServerPassword(const std::string& why);
  struct TCaptionServerFields {
    int Port = 0;
    bool HasPassword = false;
  };
  TCaptionServerFields ServerCaptionFields() const;
  void CreateManipulatorPanel();
  // The plot-type and mouse-mode buttons, made once.
  void CreateViewButtons();
  // The active model view's menus join the main menu before "&View".
  void MergeChildMenus(views::gui::TFrmMDIViewBase* view);
  // A developer aid: the main window's own menus with the view's menus in
  // front of the Window menu, as text on the clipboard.
  void ExportViewMenu(const views::gui::TFrmMDIViewBase& view);
  // The child windows listed at the end of the "&Window" menu.
  void UpdateWindowList();
  // "Tile horizontally" (Qt::Horizontal): the child windows one above the
  // other, each as wide as the area; "Tile vertically": side by side, each
  // as high as the area. Minimized windows stay where they are.
  void TileSubWindows(Qt::Orientation orientation);
  // Window > "Cascade": the views (not minimised) one below and beside the
  // other by a title bar's height, each as large as most of the area, the
  // active one in front.
  void CascadeSubWindows();
  gui::TActiveChildInfo ActiveChildInfo() const;
  // After a plot type was chosen for a view: its scripting plot follows.
  void PlotTypeChosen(views::gui::TFrmVisualization& form, plot::TPlotType plotType);
  void ApplyGlobalSettingsChanges();
  void RefreshPlotViews(TOutputProjectManager& project, const plot::TOpenGLRenderSettings* renderSettings);
  void RecreatePlotViews(TOutputProjectManager& project, const plot::TOpenGLRenderSettings& renderSettings);
  void ResetLanguageChoice();
  void OnUpdateMainForm();
  void PostUpdateMainForm();
  void CloseProjectsWithoutViews();
  void UpdateMRUFileList(TProjectManager* project);
  void RebuildRecentMenu();
  void ReadWorkDirectory();
  void ChooseWorkDirectory();
  void OpenProjectFromMenu();
  void SubWindowActivated(QMdiSubWindow* window);
  bool NoChildFormVisible() const;
  bool ServerActive() const { return ScriptingServerActive && ScriptingServerActive(); }
  // The command line named a project that cannot be opened: says why and
  // ends the program with status 1.
  void FailCommandLine(const std::string& path, const std::string& reason);
  // Runs one road's opening of a project: "open" does the status check and
  // the load, sets "loading" once the load itself starts and answers
  // whether the project opened. Nothing "open" raises leaves; the notices
  // shown meanwhile are held back: shown afterwards when the project
  // opened, else they are the "reasons" (with the text of what was
  // raised).
  bool RunOpening(const std::function<bool(bool& loading)>& open, std::string& reasons, bool& loading);
  // RunOpening for the roads of a running program: a project that does not
  // open is told in one box naming "path" and the reasons (none when the
  // user declined it before its load), and the program goes on.
  bool OpenOnRoad(const std::string& path, const std::function<bool(bool& loading)>& open);
  static std::string OpenFailureText(const std::string& path, const std::string& reasons);
  void RestorePlacement();
  void SavePlacement();

  files::TProductType FProductType;
  std::string FUserName;
  std::string FWorkDirectory;
  std::string FCurrentWorkDirectory;
  TProjectManagerList FProjectList;
  TOutputProjectManager* FActiveProject = nullptr;
  std::unique_ptr<TRecentFilesList> FRecentFiles;
  QMdiArea* FMdiArea;
  TDragDropFilesHandler* FDropHandler;
  gui::TStepsToolBar* FStepsToolBar;
  gui::TPlotTypeToolBar* FPlotTypeToolBar;
  gui::TMainWindowMenus* FMenus;
  gui::TManipulatorPanel* FManipulatorPanel = nullptr;
  gui::TFrmOutputProjectManagerDialog* FProjectManagerDialog = nullptr;
  curves::gui::TChartMainForm* FCurvesManagerWindow = nullptr;
  runtime::gui::TdmUnitsSelector* FUnitsSelector = nullptr;
  gui::TActivePlotView FActivePlotView;
  // The view whose mouse-mode list the panel follows.
  // The view whose mouse-mode list the panel follows (its window; a window
  // being destroyed is no plot view any more).
  QPointer<QMdiSubWindow> FManipulatorWindow;
  // The views shown maximised now: when one of them goes, the view that
  // becomes active takes its place maximised, as a closed view does in
  // the area (a view leaves by being freed, not by the area's close).
  std::set<const QObject*> FMaximizedViews;
  void MaximizeActiveViewLater();
  views::gui::TFrmVisualization* ManipulatorView() const;
  // The active model view's menus in the main menu.
  std::vector<QPointer<QAction>> FMergedMenus;
  std::vector<QAction*> FWindowListActions;
  bool FViewButtonsCreated = false;
  gui::TInputRequestServer* FRequestServer = nullptr;
  std::unique_ptr<QPrinter> FPrinter;
  QPointer<QDialog> FStartupForm;
  bool FUpdatePosted = false;
  bool FStarted = false;
  // Where the user's formulas were read from, and why they were not (empty
  // when they were), told at the start.
  std::string FUserFormulasFile;
  std::string FUserFormulasProblem;
  int FRedrawLocks = 0;
  bool FF5Down = false;
  bool FF9Down = false;
  struct TExpertTools;
  struct TExpertToolsDeleter {
    void operator()(TExpertTools* tools) const;
  };
  std::unique_ptr<TExpertTools, TExpertToolsDeleter> FExpertTools;
  struct TServerParts;
  struct TServerPartsDeleter {
    void operator()(TServerParts* parts) const;
  };
  std::unique_ptr<TServerParts, TServerPartsDeleter> FServerParts;
};

}  // namespace vrk::app
