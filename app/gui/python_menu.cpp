#include "app/gui/python_menu.h"

#include <unistd.h>
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

#include "runtime/format.h"
#include "runtime/gui/translate_component.h"
#include "runtime/translation.h"

namespace vrk::app::gui {

using runtime::gui::Tr;

namespace fs = std::filesystem;

namespace {
constexpr int kMaxRecentScripts = 10;
}  // namespace

bool TPythonMenu::StartDetached(const TToolLaunch& launch) {
  QProcess process;
  process.setProgram(QString::fromStdString(launch.Program));
  QStringList arguments;
  for (const std::string& a : launch.Arguments) arguments << QString::fromStdString(a);
  process.setArguments(arguments);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : launch.Environment)
    environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  process.setProcessEnvironment(environment);
  if (!launch.WorkingFolder.empty()) process.setWorkingDirectory(QString::fromStdString(launch.WorkingFolder));
  return process.startDetached();
}

TPythonMenu::TPythonMenu(QMenu* pythonMenu, QMenu* toolsMenu, QMenu* scriptMenu, TPollServerFunction pollServer,
                         TAppServerType serverType, const std::string& password,
                         const std::vector<std::string>& toolSearchPaths, TPythonToolPaths paths,
                         const std::string& appIdentifier)
    : FStarter(std::move(paths), std::move(pollServer), serverType, password, &TPythonMenu::StartDetached),
      FPythonMenu(pythonMenu),
      FToolsMenu(toolsMenu),
      FScriptMenu(scriptMenu),
      FRecentScripts(objectmodel::VrkNew<objectmodel::TVrkSettingsStackNoDuplicateStrings>(nullptr)),
      FAppIdentifier(appIdentifier) {
  for (const std::string& folder : toolSearchPaths)
    FToolSearchPaths.push_back(ToolSearchPath(FStarter.Paths().RootPath, folder));
  FRecentScripts->SetMaxStackSize(kMaxRecentScripts);
  FRecentScripts->SetCaseSensitive(true);
  if (FPythonMenu) {
    FInterpreter = AddPythonMenuItem(FPythonMenu, Tr("&Interpreter..."), [this] { FStarter.StartInterpreter(); });
    FEditor = AddPythonMenuItem(FPythonMenu, Tr("&Editor..."), [this] { FStarter.StartEditor(); });
    FCommandPrompt =
        AddPythonMenuItem(FPythonMenu, Tr("&Command prompt..."), [this] { FStarter.StartCommandPrompt(); });
    FJupyter = AddPythonMenuItem(FPythonMenu, Tr("&Jupyter notebook..."), [this] { StartJupyter(); });
    FPythonMenu->addSeparator();
    connect(FPythonMenu, &QMenu::aboutToShow, this, [this] { UpdateAvailability(); });
  }
  if (FToolsMenu) connect(FToolsMenu, &QMenu::aboutToShow, this, [this] { FillToolsMenu(); });
  if (FScriptMenu) {
    FScriptMenu->addSeparator();
    AddPythonMenuItem(FScriptMenu, Tr("&Open..."), [this] { RunScript(); });
    FScriptMenu->addSeparator();
  }
  LoadRecentScripts();
}

TPythonMenu::~TPythonMenu() = default;

QAction* TPythonMenu::AddPythonMenuItem(QMenu* parent, const QString& caption, std::function<void()> handler) {
  QAction* item = parent->addAction(caption);
  if (handler) connect(item, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  return item;
}

void TPythonMenu::LoadRecentScripts() {
  FRecentScripts->LoadFromDefault(FAppIdentifier, "RecentScripts", true);
  for (int i = 0; i < kMaxRecentScripts; ++i) {
    const std::string path = FRecentScripts->GetString(i, "");
    if (path.empty()) break;
    if (fs::is_regular_file(path)) AddRecentScriptItem(path);
  }
}

void TPythonMenu::AddRecentScriptItem(const std::string& path) {
  if (!FScriptMenu) return;
  QAction* item = FScriptMenu->addAction(QString::fromStdString(ScriptCaption(path)));
  connect(item, &QAction::triggered, this, [this, item] { RunToolsScript(item); });
  FScriptPaths[item] = path;
}

std::string TPythonMenu::ScriptPathOf(const QAction* action) const {
  const auto it = FScriptPaths.find(action);
  return it == FScriptPaths.end() ? std::string() : it->second;
}

void TPythonMenu::FillToolsMenu() {
  if (!FToolsMenu) return;
  for (QAction* action : FToolsMenu->actions()) {
    FScriptPaths.erase(action);
    FToolsMenu->removeAction(action);
    action->deleteLater();
  }
  const std::vector<std::string> scripts = CollectToolScripts(FToolSearchPaths);
  int position = 0;
  for (const std::string& script : scripts) {
    QAction* item = FToolsMenu->addAction(QString::fromStdString(ScriptCaption(script)));
    connect(item, &QAction::triggered, this, [this, item] { RunToolsScript(item); });
    FScriptPaths[item] = script;
    if (++position <= 9) item->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + position)));
  }
  if (scripts.empty()) FToolsMenu->addAction(Tr("No scripts found"))->setEnabled(false);
}

void TPythonMenu::UpdateAvailability() {
  const TPythonToolPaths& paths = FStarter.Paths();
  const bool interpreter = ::access(paths.Interpreter.c_str(), X_OK) == 0;
  if (FInterpreter) FInterpreter->setEnabled(interpreter && fs::is_regular_file(paths.InteractiveScript()));
  if (FEditor) FEditor->setEnabled(interpreter && PythonModuleAvailable(paths.Interpreter, "idlelib"));
  if (FCommandPrompt) FCommandPrompt->setEnabled(interpreter && ::access(paths.Terminal.c_str(), X_OK) == 0);
  if (FJupyter)
    FJupyter->setEnabled(interpreter && fs::is_regular_file(paths.JupyterStarter()) &&
                         PythonModuleAvailable(paths.Interpreter, "notebook"));
}

void TPythonMenu::RunToolsScript(QAction* action) {
  const std::string path = ScriptPathOf(action);
  if (!path.empty()) FStarter.StartPythonTool(path, true);
}

void TPythonMenu::RunChosenScript(const std::string& fileName) {
  FStarter.StartPythonTool(fileName, true);
  for (int i = 0; i < FRecentScripts->Count(); ++i)
    if (FRecentScripts->GetString(i, "") == fileName) return;
  FRecentScripts->PushString(fileName);
  FRecentScripts->SaveToDefault(FAppIdentifier, "RecentScripts", true);
  AddRecentScriptItem(fileName);
}

void TPythonMenu::RunScript() {
  // Qt's filter form: "<description> (<masks>)".
  const QString filter = QString::fromStdString(runtime::Format(runtime::TranslateUiText("%s files"), {"Python"})) +
                         " (*.py *.pyw *.ipynb)";
  const QString name = QFileDialog::getOpenFileName(nullptr, Tr("Select a script to run"),
                                                    QString::fromStdString(FStarter.Paths().RootPath), filter);
  if (!name.isEmpty()) RunChosenScript(name.toStdString());
}

void TPythonMenu::StartJupyter() {
  const QString filter = QString::fromStdString(runtime::Format(runtime::TranslateUiText("%s files"),
                                                                {runtime::TranslateUiText("Jupyter notebook")})) +
                         " (*.ipynb)";
  const QString name = QFileDialog::getSaveFileName(nullptr, Tr("Create or open existing Jupyter notebook"), QString(),
                                                    filter, nullptr, QFileDialog::DontConfirmOverwrite);
  if (!name.isEmpty()) FStarter.StartPythonTool(ForceNotebookSuffix(name.toStdString()), false);
}

}  // namespace vrk::app::gui
