#pragma once
// The Python items of the Expert menu: the fixed tools in the Python menu,
// the tool scripts found in tool folders (rebuilt each time the tools menu
// opens), and "&Open..." with the recently run scripts (at most ten, kept
// per user in "RecentScripts.settings.xml"). Items whose program, module or
// starter is missing are disabled when the Python menu opens. See
// app/python_tools.h for how tools are started.

#include <QObject>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

#include "app/python_tools.h"
#include "objectmodel/settings_stack.h"

class QAction;
class QMenu;

namespace vrk::app::gui {

class TPythonMenu : public QObject {
  Q_OBJECT

 public:
  // "toolSearchPaths": absolute folders, or folders below paths.RootPath.
  // "appIdentifier": the application identifier of the recent-scripts file.
  TPythonMenu(QMenu* pythonMenu, QMenu* toolsMenu, QMenu* scriptMenu, TPollServerFunction pollServer,
              TAppServerType serverType, const std::string& password, const std::vector<std::string>& toolSearchPaths,
              TPythonToolPaths paths, const std::string& appIdentifier);
  ~TPythonMenu() override;

  TPythonToolStarter& Starter() { return FStarter; }
  const std::vector<std::string>& ToolSearchPaths() const { return FToolSearchPaths; }
  void SetPassword(const std::string& value) { FStarter.SetPassword(value); }

  // Rebuilds the tools menu from the tool folders.
  void FillToolsMenu();
  // Enables the fixed items whose program, module or starter exists.
  void UpdateAvailability();
  // Runs a script chosen with "&Open..." and keeps it among the recent ones.
  void RunChosenScript(const std::string& fileName);
  // What the item of a tool or recent script runs (empty: not such an item).
  std::string ScriptPathOf(const QAction* action) const;

  QAction* InterpreterItem() const { return FInterpreter; }
  QAction* EditorItem() const { return FEditor; }
  QAction* CommandPromptItem() const { return FCommandPrompt; }
  QAction* JupyterItem() const { return FJupyter; }

  // Starts a launch as a detached process (QProcess, no shell).
  static bool StartDetached(const TToolLaunch& launch);

 private:
  QAction* AddPythonMenuItem(QMenu* parent, const QString& caption, std::function<void()> handler);
  void LoadRecentScripts();
  void AddRecentScriptItem(const std::string& path);
  void RunScript();
  void StartJupyter();
  void RunToolsScript(QAction* action);

  TPythonToolStarter FStarter;
  std::vector<std::string> FToolSearchPaths;
  QPointer<QMenu> FPythonMenu;
  QPointer<QMenu> FToolsMenu;
  QPointer<QMenu> FScriptMenu;
  std::map<const QAction*, std::string> FScriptPaths;
  objectmodel::TVrkOwned<objectmodel::TVrkSettingsStackNoDuplicateStrings> FRecentScripts;
  std::string FAppIdentifier;
  QAction* FInterpreter = nullptr;
  QAction* FEditor = nullptr;
  QAction* FCommandPrompt = nullptr;
  QAction* FJupyter = nullptr;
};

}  // namespace vrk::app::gui
