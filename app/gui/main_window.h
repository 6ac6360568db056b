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
// Hook points for the parts built elsewhere (steps box, plot types, menus
// by group, caption, project manager window, request server): the tool bar
// and menus below, OnProjectsChanged and OnActiveProjectChanged, and the
// call-type question of CheckProjectBeforeOpen. Main thread only.

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/input_program_request.h"
#include "app/main_window_host.h"
#include "app/output_project_manager.h"
#include "app/recent_files.h"
#include "files/project/compatibility_checker.h"
#include "views/view_factory.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace vrk::objectmodel {
class TParametersParser;
}
namespace vrk::views {
class TMDIViewBase;
}
namespace vrk::views::gui {
class TFrmMDIViewBase;
}

namespace vrk::app {

class TDragDropFilesHandler;
class TProjectViews;
namespace gui {
class TInputRequestServer;
class TStepsToolBar;
}  // namespace gui

class TQovOutMainForm : public QMainWindow,
                        public views::IMainWindowRedraw,
                        public IMainWindowHost,
                        public IInputProgramRequestHost {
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
  int ProjectCount() const { return static_cast<int>(FProjects.size()); }
  TOutputProjectManager* Project(int index) const { return FProjects.at(static_cast<std::size_t>(index)).get(); }
  // The project of the active sub-window when it is a result view.
  TOutputProjectManager* GetActiveProject() const;
  bool HasActiveProject() const { return GetActiveProject() != nullptr; }
  void CloseActiveProject(bool exitWhenEmpty);
  void CloseAllProjects();
  // Closes the view through its project's view list.
  void CloseView(views::gui::TFrmMDIViewBase* view);
  // Closes the view later, from the message loop.
  void DelayedCloseView(views::gui::TFrmMDIViewBase* view);
  // Takes the project out of the list, which closes it.
  void RemoveProject(TOutputProjectManager* project) override;

  QMdiArea* MdiArea() const { return FMdiArea; }
  // Where the steps box and the plot-type and view buttons go.
  QToolBar* MainToolBar() const { return FToolBar; }
  QMenu* FileMenu() const { return FFileMenu; }
  QMenu* WindowMenu() const { return FWindowMenu; }
  QMenu* HelpMenu() const { return FHelpMenu; }
  const TRecentFilesList& RecentFiles() const { return *FRecentFiles; }
  const std::string& WorkDirectory() const { return FWorkDirectory; }
  const std::string& CurrentWorkDirectory() const { return FCurrentWorkDirectory; }
  files::TProductType ProductType() const { return FProductType; }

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

  // views::IMainWindowRedraw
  void LockMainWindowRedraw() override;
  void UnlockMainWindowRedraw() override;

  // IMainWindowHost: what the steps box and the text commands ask. Plot
  // views answer no plot types yet (ActivePlotView is null).
  TOutputProjectManager* ActiveProject() override { return GetActiveProject(); }
  IActivePlotView* ActivePlotView() override { return nullptr; }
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
  void UpdateCaption();
  gui::TStepsToolBar* StepsToolBar() const { return FStepsToolBar; }

  // A view was made for a project: the drawing goes in and the view joins
  // the multi-document area.
  void ViewCreated(views::TMDIViewBase& view, TProjectViews& owner);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void CreateMenus();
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
  void RestorePlacement();
  void SavePlacement();

  files::TProductType FProductType;
  std::string FUserName;
  std::string FWorkDirectory;
  std::string FCurrentWorkDirectory;
  std::vector<std::unique_ptr<TOutputProjectManager>> FProjects;
  TOutputProjectManager* FActiveProject = nullptr;
  std::unique_ptr<TRecentFilesList> FRecentFiles;
  QMdiArea* FMdiArea;
  QToolBar* FToolBar;
  QMenu* FFileMenu;
  QMenu* FRecentMenu;
  QMenu* FWindowMenu;
  QMenu* FHelpMenu;
  TDragDropFilesHandler* FDropHandler;
  gui::TStepsToolBar* FStepsToolBar;
  gui::TInputRequestServer* FRequestServer = nullptr;
  QPointer<QDialog> FStartupForm;
  bool FUpdatePosted = false;
  bool FStarted = false;
  int FRedrawLocks = 0;
  bool FF5Down = false;
  bool FF9Down = false;
};

}  // namespace vrk::app
