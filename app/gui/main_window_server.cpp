// The main window's remote-scripting server: made inactive with the window,
// with the password kept for this user in the password file (a random one
// made on the first start, or the one the user chose; see
// ServerPasswordAtStart); its adapters answer for the active project
// through that project's interpreter; its window "Configure remote
// scripting server" and the Python tools of the Expert menu start it. The
// caption shows while it runs.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <filesystem>
#include <string>
#include <utility>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/python_menu.h"
#include "app/gui/qt_main_thread_dispatcher.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "runtime/version_info.h"
#include "server/app_server.h"
#include "server/gui/server_config_form.h"
#include "server/interpreter_adapter.h"
#include "server/random_password.h"

namespace vrk::app {

struct TQovOutMainForm::TServerParts {
  std::shared_ptr<gui::TQtMainThreadDispatcher> Dispatcher;
  std::shared_ptr<server::TInterpreterServerAdapter> Adapters;
  std::unique_ptr<server::TVrkAppServer> Server;
  QPointer<server::gui::TfrmConfigureServer> Form;
  std::unique_ptr<gui::TPythonMenu> Python;
  // Why the password could not be read or kept at the start.
  std::string PasswordError;
};

void TQovOutMainForm::TServerPartsDeleter::operator()(TServerParts* parts) const {
  // The server stops (its connection threads end) before what its handlers
  // reach goes.
  parts->Python.reset();
  delete parts->Form.data();
  if (parts->Server) parts->Server->OnActiveChange = nullptr;
  parts->Server.reset();
  parts->Adapters.reset();
  parts->Dispatcher.reset();
  delete parts;
}

void TQovOutMainForm::CreateScriptingServer() {
  FServerParts.reset(new TServerParts);
  TServerParts& parts = *FServerParts;
  const TStartValues& start = StartValues();
  parts.Dispatcher = std::make_shared<gui::TQtMainThreadDispatcher>();
  bool madeNow = false;
  const std::string password = ServerPasswordAtStart(start.ApplicationName, parts.PasswordError, &madeNow);
  parts.Server = std::make_unique<server::TVrkAppServer>(
      start.ApplicationName, start.ModuleName, server::TVrkAppServer::DefaultServerPort(), password, parts.Dispatcher);
  // The reply codes of the requests served live as long as the password,
  // in the file beside it; where it cannot be used the server does not
  // start until it is mended (its window says why).
  std::string codesError;
  parts.Server->SetReplyCodeFile(ServerReplyCodeFile(), codesError, madeNow);
  parts.Server->OnPasswordSpent = [this](const std::string& why) { ReplaceSpentServerPassword(why); };
  // A password that serves nothing (its codes damaged, or one in force
  // before, from a restored file) is replaced before the first request.
  if (!password.empty() && parts.Server->ReplyCodes().Check(codesError) == server::TReplayGuard::TAdmission::Spent) {
    const std::string told = parts.PasswordError;
    ReplaceSpentServerPassword(codesError);
    if (!told.empty()) parts.PasswordError = told + "\n" + parts.PasswordError;
  }

  server::TInterpreterAdapterHost host;
  host.ActiveInterpreter = [this]() -> commands::TVrkInterpreter* {
    TOutputProjectManager* project = GetActiveProject();
    return project != nullptr ? &project->Interpreter() : nullptr;
  };
  host.ActiveUIDRegister = [this]() -> objectmodel::TUniqueIDRegister* {
    TOutputProjectManager* project = GetActiveProject();
    return project != nullptr ? &project->ObjectManager().DefaultUIDRegister() : nullptr;
  };
  host.CloseActiveProject = [this] { return CloseActiveProject(false); };
  host.OpenProjectFile = [this](const std::string& fileName) {
    std::string path = fileName;
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType)) return false;
    if (!CheckProjectBeforeOpen(path, step, callType) || !OpenSelectedProject(path, step, callType)) return false;
    // Scripts go on with the project they opened.
    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
    if (!windows.empty()) FMdiArea->setActiveSubWindow(windows.back());
    return GetActiveProject() != nullptr;
  };
  parts.Adapters = std::make_shared<server::TInterpreterServerAdapter>(std::move(host));
  parts.Server->AddServerInterface(parts.Adapters);
  parts.Server->OnActiveChange = [this](server::TVrkAppServer_Virtual&) { ServerActiveChanged(); };
  if (!ScriptingServerActive)
    ScriptingServerActive = [this] { return FServerParts && FServerParts->Server && FServerParts->Server->Active(); };

  // The Python tools talk to the server: a tool started while it is
  // stopped starts it, or opens its window, which says why it cannot run.
  TPythonToolPaths paths;
  paths.RootPath = std::filesystem::path(runtime::ExecutableFileName()).parent_path().string() + "/";
  paths.DataFolder = paths.RootPath;
  parts.Python = std::make_unique<gui::TPythonMenu>(
      FMenus->PythonMenu, FMenus->PythonToolsMenu, FMenus->PythonScriptsMenu,
      [this]() -> std::uint16_t {
        server::TVrkAppServer& server = *FServerParts->Server;
        if (!server.Active()) server.SetActive(true);
        if (server.Active()) return server.Port();
        ShowServerConfiguration();
        return 0;
      },
      TAppServerType::astOutput, parts.Server->Password(), std::vector<std::string>{"python/tools/"}, paths,
      start.ApplicationName);
  connect(FMenus->ConfigureServer, &QAction::triggered, this, &TQovOutMainForm::ShowServerConfiguration);
}

void TQovOutMainForm::DestroyScriptingServer() { FServerParts.reset(); }

server::TVrkAppServer* TQovOutMainForm::ScriptingServer() const {
  return FServerParts ? FServerParts->Server.get() : nullptr;
}

server::gui::TfrmConfigureServer* TQovOutMainForm::ServerConfigurationForm() const {
  return FServerParts ? FServerParts->Form.data() : nullptr;
}

gui::TPythonMenu* TQovOutMainForm::PythonToolsMenu() const {
  return FServerParts ? FServerParts->Python.get() : nullptr;
}

void TQovOutMainForm::ShowServerConfiguration() {
  TServerParts& parts = *FServerParts;
  if (parts.Form.isNull()) {
    server::gui::TServerConfigHooks hooks;
    const std::string applicationName = StartValues().ApplicationName;
    hooks.CheckPassword = [this, applicationName](const std::string& password) {
      const std::string refusal = ServerPasswordRefusal(applicationName, password);
      if (!refusal.empty() || !FServerParts->Server->ReplyCodes().WasRetired(password)) return refusal;
      return std::string(
          "This password was in force before: requests sent under it could run again. Choose one never used.");
    };
    hooks.KeepPassword = [applicationName](const std::string& password) {
      std::string error;
      StoreServerPassword(applicationName, password, error);
      return error;
    };
    hooks.NewPassword = [applicationName](std::string& error) -> std::string {
      std::string password;
      try {
        password = server::MakeRandomServerPassword();
      } catch (const std::exception& failure) {
        error = failure.what();
        return {};
      }
      return StoreServerPassword(applicationName, password, error) ? password : std::string();
    };
    hooks.PasswordChanged = [this](const std::string& password) {
      if (FServerParts->Python) FServerParts->Python->SetPassword(password);
      UpdateCaption();
    };
    hooks.PasswordFile = ServerPasswordFile().string();
    hooks.ServingProblem = [this]() -> std::string {
      std::string problem;
      const bool failed = FServerParts->Server->ReplyCodes().Check(problem) == server::TReplayGuard::TAdmission::Failed;
      return failed ? problem : std::string();
    };
    hooks.PasswordError = parts.PasswordError;
    parts.Form = new server::gui::TfrmConfigureServer(*parts.Server, std::move(hooks), this);
    parts.Form->setWindowFlag(Qt::Window);
  }
  parts.Form->RefreshState();
  parts.Form->show();
  parts.Form->raise();
  parts.Form->activateWindow();
}

void TQovOutMainForm::ReplaceSpentServerPassword(const std::string& why) {
  if (!FServerParts || !FServerParts->Server) return;
  TServerParts& parts = *FServerParts;
  // Another start put a new password in force (its file names it, and the
  // reply codes are kept for it): this program serves that one, rather
  // than replacing it in turn.
  const auto serve = [&parts](const std::string& password, std::string told) {
    parts.Server->SetPassword(password);
    parts.PasswordError = std::move(told);
    if (parts.Python) parts.Python->SetPassword(password);
  };
  const std::string inForce = ServerPasswordInFile(StartValues().ApplicationName);
  if (!inForce.empty() && inForce != parts.Server->Password() && parts.Server->ReplyCodes().KeepsCodesFor(inForce)) {
    serve(inForce, why + "\nThe server now serves the password in its file.");
  } else {
    std::string message;
    std::string password;
    try {
      password = server::MakeRandomServerPassword();
    } catch (const std::exception& failure) {
      message = failure.what();
    }
    if (!password.empty() && !StoreServerPassword(StartValues().ApplicationName, password, message)) password.clear();
    if (password.empty())
      parts.PasswordError = "The server's password is spent and no new one could be made: " + message + "\n" + why;
    else
      serve(password, "The server made a new password.\n" + why + "\nClient programs read the new one from its file.");
  }
  UpdateCaption();
  if (!parts.Form.isNull()) parts.Form->PasswordReplaced(parts.PasswordError);
}

void TQovOutMainForm::ServerActiveChanged() {
  UpdateCaption();
  if (!FServerParts) return;
  if (!FServerParts->Form.isNull()) FServerParts->Form->RefreshState();
  if (FServerParts->Python) FServerParts->Python->SetPassword(FServerParts->Server->Password());
}

TQovOutMainForm::TCaptionServerFields TQovOutMainForm::ServerCaptionFields() const {
  TCaptionServerFields fields;
  if (const server::TVrkAppServer* server = ScriptingServer()) {
    fields.Port = server->Port();
    fields.HasPassword = !server->Password().empty();
  }
  return fields;
}

}  // namespace vrk::app
