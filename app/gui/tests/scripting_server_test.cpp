// The remote-scripting server tried as a new user would, in the main window
// under a private X server on the 2D reference project: the Expert menu's
// "Configure remote scripting server", its "&Start server", the caption's
// note, curl's view of the road, and a script (Python's http.client with
// pycryptodome) that lists the project's phases through the envelope while
// the main window goes on with its messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/gui/input_request_server.h"
#include "app/gui/main_window.h"
#include "app/gui/single_instance.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/single_instance_identity.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "app/working_copy_folder.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "server/app_server.h"
#include "server/gui/server_config_form.h"
#include "server/socket_owner.h"
#include "server/tests/child_client.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {
// Named apart from the helpers of the other tests of the unity batch.
namespace scripting_server_testing {

namespace fs = std::filesystem;

QAction* ExpertEntry(const TQovOutMainForm& window, const QString& caption) {
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text().remove('&') != "Expert" || !menu->isVisible() || menu->menu() == nullptr) continue;
    for (QAction* entry : menu->menu()->actions())
      if (entry->text() == caption) return entry;
  }
  return nullptr;
}

struct TProcessResult {
  bool Finished = false;
  int ExitCode = -1;
  std::string Output;
  std::string Errors;
};

// Runs a client program while the main thread goes on with its messages:
// the server's main-thread handlers run from them.
TProcessResult RunClient(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  TProcessResult result;
  if (!process.waitForStarted(10000)) return result;
  for (int waited = 0; process.state() != QProcess::NotRunning && waited < 120000; waited += 50) QTest::qWait(50);
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  result.Finished = process.exitStatus() == QProcess::NormalExit;
  result.ExitCode = process.exitCode();
  result.Output = process.readAllStandardOutput().toStdString();
  result.Errors = process.readAllStandardError().toStdString();
  return result;
}

void CheckServerStartedFromTheExpertMenu() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  window->MdiArea()->setActiveSubWindow(window->MdiArea()->subWindowList().front());
  QTest::qWait(300);

  // Made with the window, not started.
  server::TVrkAppServer* server = window->ScriptingServer();
  ASSERT_NE(server, nullptr);
  EXPECT_FALSE(server->Active());
  EXPECT_EQ(window->windowTitle().indexOf("SERVER ACTIVE"), -1);
  // A password of this user's own, made at random on this first start and
  // kept in a file only the user can read; not this computer's derived one,
  // and not in the settings.
  const std::string password = server->Password();
  EXPECT_EQ(password.size(), 24u);
  EXPECT_NE(password, DefaultServerPassword("GORVAN 2D"));
  const fs::path passwordFile = settings.Path() / "server-password";
  ASSERT_EQ(ServerPasswordFile(), passwordFile);
  std::string kept;
  std::getline(std::ifstream(passwordFile), kept);
  EXPECT_EQ(kept, password);
  struct stat info {};
  ASSERT_EQ(::stat(passwordFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream registry(settings.Path() / "registry.json");
  const std::string registryText{std::istreambuf_iterator<char>(registry), std::istreambuf_iterator<char>()};
  EXPECT_EQ(registryText.find(password), std::string::npos);

  QAction* entry = ExpertEntry(*window, "Configure remote scripting server");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  entry->trigger();
  server::gui::TfrmConfigureServer* form = window->ServerConfigurationForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_EQ(form->PortEdit()->value(), 10000);
  // The password is there to be given to a client: hidden until asked for,
  // copied with a click, and where a client reads it is said.
  EXPECT_EQ(form->PasswordEdit()->text().toStdString(), password);
  EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->PasswordStrength()->text(), "strong");
  EXPECT_TRUE(form->PasswordNote()->text().contains(QString::fromStdString(passwordFile.string())))
      << form->PasswordNote()->text().toStdString();
  // Whose programs the server serves is said.
  const auto* notice = form->findChild<QLabel*>("Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains("closes at once a connection from another user account"))
      << notice->text().toStdString();
  QTest::mouseClick(form->CopyPasswordButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), password);
  QTest::mouseClick(form->ShowPasswordBox(), Qt::LeftButton);
  EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Normal);
  // Another program (or a test running beside this one) may hold the
  // default port: the window then finds the next free one, as a user would.
  if (!server->CheckPortAvailable(10000)) QTest::mouseClick(form->FindAvailableButton(), Qt::LeftButton);
  const int port = form->PortEdit()->value();
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(server->Active()) << server->LastStartError();
  EXPECT_EQ(server->Port(), port);
  const std::string state = form->StateText()->text().toStdString();
  EXPECT_NE(state.find("A server password has been configured."), std::string::npos) << state;
  EXPECT_NE(state.find("The server runs on port " + std::to_string(port)), std::string::npos) << state;
  EXPECT_EQ(state.find(server->Password()), std::string::npos) << "never in the clear";
  EXPECT_FALSE(form->StartButton()->isEnabled());
  EXPECT_TRUE(form->StopButton()->isEnabled());
  QTest::qWait(100);
  const QImage shot = form->grab().toImage();
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("configure_server.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u) << "a drawn window";
  // The program's caption is the main window's title (a maximised view
  // adds its own title behind it in the window's title bar).
  const QString caption = window->windowTitle();
  EXPECT_TRUE(caption.contains(QString(" --- SERVER ACTIVE on port %1 (SECURED)").arg(port))) << caption.toStdString();
  EXPECT_FALSE(caption.contains(QString::fromStdString(password)));

  // Another user's client (uid 65534, where the test may switch to it) is
  // closed before the server reads a byte of it: curl gets no answer.
  if (::geteuid() == 0 && fs::exists("/usr/bin/setpriv") && fs::exists("/usr/bin/curl")) {
    TProcessResult other =
        RunClient("/usr/bin/setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/curl", "-s", "-i", "-H",
                   "Content-Type: application/json", "-d", R"({"Code":"AAAAAAAAAAA=","RequestData":"AAAAAAAAAAA="})",
                   QString("http://127.0.0.1:%1/commands").arg(port)});
    ASSERT_TRUE(other.Finished);
    EXPECT_NE(other.ExitCode, 0) << other.Output;
    EXPECT_EQ(other.Output, "") << "another user's client was answered";
    EXPECT_GE(server->ForeignConnectionsClosed(), 1);
  }

  // curl, a client of its own: without an envelope an unknown path gets
  // nothing but the refusal, like a known one; an envelope that does not
  // open is refused with the road's reason phrase.
  if (VRK_AVAILABLE(fs::exists("/usr/bin/curl"), "curl")) {
    const QString base = QString("http://127.0.0.1:%1").arg(port);
    TProcessResult dump = RunClient("/usr/bin/curl", {"-s", "-i", base + "/nothing"});
    ASSERT_TRUE(dump.Finished);
    EXPECT_EQ(dump.ExitCode, 0) << dump.Errors;
    EXPECT_EQ(dump.Output.rfind("HTTP/1.1 400 Request is missing \"Code\" key needed for decryption.", 0), 0u)
        << dump.Output;
    EXPECT_NE(dump.Output.find("Cache-Control: no-cache"), std::string::npos) << dump.Output;
    EXPECT_EQ(dump.Output.find("Default handler"), std::string::npos) << dump.Output;
    TProcessResult forged = RunClient(
        "/usr/bin/curl", {"-s", "-i", "-H", "Content-Type: application/json", "-d",
                          R"({"Code":"AAAAAAAAAAA=","RequestData":"AAAAAAAAAAA="})", base + "/../../etc/passwd"});
    ASSERT_TRUE(forged.Finished);
    EXPECT_EQ(forged.Output.rfind("HTTP/1.1 401 The server failed to decrypt the request.", 0), 0u) << forged.Output;
    EXPECT_EQ(forged.Output.find("passwd"), std::string::npos) << forged.Output;
    TProcessResult plain =
        RunClient("/usr/bin/curl", {"-s", "-i", "-H", "Content-Type: application/json", "-d",
                                    R"({"action":{"namedobjects":["Phases"]}})", base + "/namedobjects"});
    ASSERT_TRUE(plain.Finished);
    EXPECT_EQ(plain.Output.rfind("HTTP/1.1 400 Request is missing \"Code\" key needed for decryption.", 0), 0u)
        << plain.Output;
  }

  // A script lists the phases through the envelope; another one without
  // the password gets nothing through, with the derived password neither,
  // and a command sealed with the password runs once per request.
  if (VRK_AVAILABLE(
          fs::exists(VRK_PYTHON) && std::system(VRK_PYTHON " -c 'import Cryptodome.Cipher.Blowfish' 2>/dev/null") == 0,
          "python3 with pycryptodome")) {
    TOutputProjectManager* project = window->GetActiveProject();
    ASSERT_NE(project, nullptr);
    const std::size_t before = project->AllCommands().Count();
    TProcessResult attack = RunClient(
        VRK_PYTHON, {VRK_SERVER_CHECKS, "authentication", QString::number(port), QString::fromStdString(password),
                     QString::fromStdString(DefaultServerPassword("GORVAN 2D")), "set Plot_1.DrawLegend False"});
    ASSERT_TRUE(attack.Finished);
    EXPECT_EQ(attack.ExitCode, 0) << attack.Errors;
    EXPECT_NE(attack.Output.find("\"extrainfo\": \"OK\""), std::string::npos) << attack.Output;
    EXPECT_EQ(project->AllCommands().Count(), before + 2) << "two requests sealed the right way, each run once";

    TProcessResult script = RunClient(
        VRK_PYTHON, {VRK_SERVER_CHECKS, "phases", QString::number(port), QString::fromStdString(server->Password())});
    ASSERT_TRUE(script.Finished);
    EXPECT_EQ(script.ExitCode, 0) << script.Errors;
    EXPECT_EQ(script.Output, "[\"InitialPhase\", \"Phase_1\", \"Phase_2\"]\n") << script.Errors;
  }

  // "&Stop server": the caption loses its note.
  QTest::mouseClick(form->StopButton(), Qt::LeftButton);
  EXPECT_FALSE(server->Active());
  EXPECT_EQ(window->windowTitle().indexOf("SERVER ACTIVE"), -1) << window->windowTitle().toStdString();
  EXPECT_EQ(QApplication::applicationDisplayName().indexOf("SERVER ACTIVE"), -1);
  window.reset();
}

// Opens the 2D sample in a new main window, as the program does at its
// start, and starts the server from its window as a user would; answers
// the port (0 when it did not start).
struct TStartedProgram {
  std::unique_ptr<TQovOutMainForm> Window;
  int Port = 0;
};

// A new main window with the 2D sample opened, as the program does at its
// start (as the input program starts it: no start page; opening a project
// clears the flag); nil when it does not open.
std::unique_ptr<TQovOutMainForm> OpenFootingWindow(const opened_project_testing::TFootingCopy& footing) {
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1000, 700);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  if (!files::TProjectDir::CanGetProjectFile(path, step, callType) ||
      !window->CheckProjectBeforeOpen(path, step, callType) || !window->OpenSelectedProject(path, step, callType))
    return nullptr;
  window->MdiArea()->setActiveSubWindow(window->MdiArea()->subWindowList().front());
  return window;
}

TStartedProgram StartProgramWithServer(const opened_project_testing::TFootingCopy& footing) {
  TStartedProgram program;
  program.Window = OpenFootingWindow(footing);
  if (!program.Window) return program;
  TQovOutMainForm& window = *program.Window;
  QAction* entry = ExpertEntry(window, "Configure remote scripting server");
  if (entry == nullptr) return program;
  entry->trigger();
  server::gui::TfrmConfigureServer* form = window.ServerConfigurationForm();
  if (form == nullptr || !QTest::qWaitForWindowExposed(form)) return program;
  if (!window.ScriptingServer()->CheckPortAvailable(static_cast<server::TServerPort>(form->PortEdit()->value())))
    QTest::mouseClick(form->FindAvailableButton(), Qt::LeftButton);
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  if (window.ScriptingServer()->Active()) program.Port = window.ScriptingServer()->Port();
  return program;
}

// What a user of the computer without the password can do to the program,
// tried on the program itself: a captured request does not run again after
// the program started anew, a thousand half-open connections do not keep
// the client with the password out, and a stray key in the password field
// replaces nothing.
void CheckNoStrangerGetsIn() {
  if (!VRK_AVAILABLE(
          fs::exists(VRK_PYTHON) && std::system(VRK_PYTHON " -c 'import Cryptodome.Cipher.Blowfish' 2>/dev/null") == 0,
          "python3 with pycryptodome"))
    return;
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  files::testing::TTempFolder out;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  TStartedProgram first = StartProgramWithServer(footing);
  ASSERT_NE(first.Port, 0) << (first.Window ? first.Window->ScriptingServer()->LastStartError() : "no window");
  const std::string password = first.Window->ScriptingServer()->Password();

  // A stray key typed into the password field, then "Start server" again
  // after a stop: the working password stays, in the server and the file.
  server::gui::TfrmConfigureServer* form = first.Window->ServerConfigurationForm();
  ASSERT_NE(form, nullptr);
  QTest::mouseClick(form->StopButton(), Qt::LeftButton);
  form->PasswordEdit()->setFocus();
  form->PasswordEdit()->selectAll();
  QTest::keyClicks(form->PasswordEdit(), "e");
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  EXPECT_FALSE(first.Window->ScriptingServer()->Active());
  EXPECT_EQ(first.Window->ScriptingServer()->Password(), password);
  std::string kept;
  std::getline(std::ifstream(ServerPasswordFile()), kept);
  EXPECT_EQ(kept, password);
  const std::string state = form->StateText()->text().toStdString();
  EXPECT_NE(state.find("The password was not changed: The server password is shorter than 16 characters."),
            std::string::npos)
      << state;
  form->PasswordEdit()->setText(QString::fromStdString(password));
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(first.Window->ScriptingServer()->Active());
  first.Port = first.Window->ScriptingServer()->Port();
  const QString port = QString::number(first.Port);

  // A thousand half-open clients (another user's when this runs as root)
  // while the client with the password asks for a plot by name.
  TProcessResult crowd = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "halfopen", port, QString::fromStdString(password),
                                                "1000", "10", "/namedobjects"});
  ASSERT_TRUE(crowd.Finished);
  EXPECT_EQ(crowd.ExitCode, 0) << crowd.Errors;
  ::testing::Test::RecordProperty("half_open_figures", crowd.Output);
  std::cout << "1000 half-open clients against the program: " << crowd.Output;

  // A picture exported by a request, which someone captured.
  const fs::path picture = out.Path() / "captured.png";
  const fs::path body = out.Path() / "captured-request.json";
  const QString action =
      QString::fromStdString("{\"commands\": [\"exportimage Plot_1 \\\"" + picture.string() + "\\\" 200 150 True\"]}");
  TProcessResult sent = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "send", port, QString::fromStdString(password),
                                               "/commands", action, QString::fromStdString(body.string())});
  ASSERT_TRUE(sent.Finished);
  EXPECT_EQ(sent.ExitCode, 0) << sent.Errors;
  EXPECT_NE(sent.Output.find("\"status\": 200"), std::string::npos) << sent.Output;
  ASSERT_TRUE(fs::exists(picture)) << sent.Output;
  fs::remove(picture);
  TProcessResult copy = RunClient(
      VRK_PYTHON, {VRK_SERVER_CHECKS, "replay", port, "-", "/commands", QString::fromStdString(body.string())});
  EXPECT_NE(copy.Output.find("\"status\": 401"), std::string::npos) << copy.Output;
  EXPECT_FALSE(fs::exists(picture));

  // The program quits and starts again with the same password: the copy
  // is refused and draws nothing.
  first.Window.reset();
  TStartedProgram second = StartProgramWithServer(footing);
  ASSERT_NE(second.Port, 0);
  EXPECT_EQ(second.Window->ScriptingServer()->Password(), password);
  TProcessResult again = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "replay", QString::number(second.Port), "-",
                                                "/commands", QString::fromStdString(body.string())});
  ASSERT_TRUE(again.Finished);
  EXPECT_NE(again.Output.find("\"status\": 401"), std::string::npos) << again.Output;
  EXPECT_FALSE(fs::exists(picture)) << "the captured request ran again after the restart";
  struct stat info {};
  ASSERT_EQ(::stat(ServerReplyCodeFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The password has noted as many reply codes as the server keeps (here
  // made small): the next request does not run, the program makes a new
  // password, keeps it in the file and says so in the window.
  server::TVrkAppServer& server = *second.Window->ScriptingServer();
  server.ReplyCodes().SetCapacity(server.ReplyCodes().Count() + 1);
  const QString peek = "{\"name\": \"peeklast\"}";
  const QString throwaway = QString::fromStdString((out.Path() / "request.json").string());
  const QString secondPort = QString::number(second.Port);
  TProcessResult last = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "send", secondPort, QString::fromStdString(password),
                                               "/exceptions", peek, throwaway});
  EXPECT_NE(last.Output.find("\"status\": 200"), std::string::npos) << last.Output << last.Errors;
  TProcessResult spent = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "send", secondPort, QString::fromStdString(password),
                                                "/exceptions", peek, throwaway});
  EXPECT_NE(spent.Output.find("\"status\": 503"), std::string::npos) << spent.Output << spent.Errors;
  const std::string renewed = server.Password();
  EXPECT_NE(renewed, password);
  EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", renewed), "");
  std::getline(std::ifstream(ServerPasswordFile()), kept);
  EXPECT_EQ(kept, renewed);
  const std::string told = second.Window->ServerConfigurationForm()->StateText()->text().toStdString();
  EXPECT_NE(told.find("The server made a new password.\nThe password served "), std::string::npos) << told;
  EXPECT_NE(told.find(" requests, as many as the server notes under one.\nClient programs read the new one from its "
                      "file."),
            std::string::npos)
      << told;
  TProcessResult fresh = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "send", secondPort, QString::fromStdString(renewed),
                                                "/exceptions", peek, throwaway});
  EXPECT_NE(fresh.Output.find("\"status\": 200"), std::string::npos) << fresh.Output << fresh.Errors;
  // The window grew to show the longer state (the window system resizes
  // it on its own time).
  server::gui::TfrmConfigureServer* grown = second.Window->ServerConfigurationForm();
  EXPECT_TRUE(QTest::qWaitFor([&] { return grown->height() >= grown->sizeHint().height(); }, 5000))
      << grown->height() << " < " << grown->sizeHint().height();
  grown->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("configure_server_new_password.png").string()));
  second.Window.reset();
}

// A script of one opened project never writes over another one: with a
// second project opened through the environment endpoint, exports over the
// first one's data and project file, at the name of the program's private
// temporary folder and working-copy folder (not made yet), into a working
// copy and over the program's live sockets are refused and change nothing.
void CheckOtherProjectsAreLeftAlone() {
  if (!VRK_AVAILABLE(
          fs::exists(VRK_PYTHON) && std::system(VRK_PYTHON " -c 'import Cryptodome.Cipher.Blowfish' 2>/dev/null") == 0,
          "python3 with pycryptodome"))
    return;
  opened_project_testing::TFootingCopy first;
  opened_project_testing::TFootingCopy second;
  files::testing::TTempFolder settings;
  files::testing::TTempFolder out;
  files::testing::TTempFolder temp;
  // The temporary folder of this run: the program's own folder in it is
  // not made yet.
  ::setenv("TMPDIR", temp.Path().c_str(), 1);
  const fs::path privateTemp = temp.Path() / ("gorvan-" + std::to_string(::geteuid()));
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  TStartedProgram program = StartProgramWithServer(first);
  ASSERT_NE(program.Port, 0) << (program.Window ? program.Window->ScriptingServer()->LastStartError() : "no window");
  const QString port = QString::number(program.Port);
  const QString password = QString::fromStdString(program.Window->ScriptingServer()->Password());
  const QString throwaway = QString::fromStdString((out.Path() / "request.json").string());
  const auto send = [&](const char* path, const std::string& action) {
    TProcessResult sent = RunClient(
        VRK_PYTHON, {VRK_SERVER_CHECKS, "send", port, password, path, QString::fromStdString(action), throwaway});
    EXPECT_TRUE(sent.Finished);
    EXPECT_NE(sent.Output.find("\"status\": 200"), std::string::npos) << sent.Output << sent.Errors;
    return sent.Output;
  };
  const auto exportTo = [&](const fs::path& file) {
    return send("/commands", "{\"commands\": [\"exportimage Plot_1 \\\"" + file.string() + "\\\" 200 150 True\"]}");
  };
  send("/environment", "{\"name\": \"open\", \"filename\": \"" + second.ProjectFile() + "\"}");
  ASSERT_EQ(program.Window->MdiArea()->subWindowList().size(), 2);
  TOutputProjectManager* active = program.Window->GetActiveProject();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->CompleteProjectFileName().rfind(second.Folder().string() + "/", 0), 0u)
      << active->CompleteProjectFileName() << " is not the second project's";

  const std::map<std::string, std::string> before = first.Snapshot();
  ASSERT_TRUE(fs::exists(first.Data("data.inp")));
  for (const fs::path& target :
       {first.Data("data.inp"), fs::path(first.ProjectFile()), first.Data("new.png"), privateTemp}) {
    SCOPED_TRACE(target.string());
    const std::string answer = exportTo(target);
    EXPECT_EQ(answer.find("\"extrainfo\": \"OK\""), std::string::npos) << answer;
    const std::map<std::string, std::string> now = first.Snapshot();
    for (const auto& [name, bytes] : now) {
      const auto was = before.find(name);
      EXPECT_TRUE(was != before.end() && was->second == bytes) << name << " was written";
    }
    EXPECT_EQ(now.size(), before.size());
  }
  EXPECT_FALSE(fs::exists(privateTemp)) << "the program's folder keeps its name";

  // The working-copy folder, at its name and with a copy in it, and the
  // program's live sockets (the input program's and the single-instance
  // one), which an export replaced before.
  std::string listenError;
  ASSERT_TRUE(program.Window->StartRequestServer(listenError)) << listenError;
  gui::TSingleInstance instance(
      SingleInstanceSocketName("Gorvan2DOutput", SingleInstanceIdentity(temp.Path().string())));
  instance.Start([] {});
  ASSERT_TRUE(instance.IsFirst());
  const fs::path requestSocket = gui::TInputRequestServer::SocketPathForProcess(QCoreApplication::applicationPid());
  const fs::path workingCopies = WorkingCopyFolderName();
  ASSERT_EQ(workingCopies, temp.Path() / ("vrk-output-" + std::to_string(::getuid())));
  struct TOwnTarget {
    fs::path File;
    std::string Refusal;
  };
  const std::string socketRefusal = "it is the name of one of the program's sockets";
  const TOwnTarget ownTargets[] = {
      {workingCopies, "it is the name of one of the program's own folders"},
      {requestSocket, socketRefusal},
      {instance.SocketPath(), socketRefusal},
      {instance.SocketPath() + ".lock", socketRefusal},
  };
  for (const TOwnTarget& target : ownTargets) {
    SCOPED_TRACE(target.File.string());
    const std::string answer = exportTo(target.File);
    EXPECT_NE(answer.find(target.Refusal), std::string::npos) << answer;
  }
  EXPECT_FALSE(fs::exists(workingCopies));
  for (const fs::path& socket : {requestSocket, fs::path(instance.SocketPath())}) {
    struct stat info {};
    ASSERT_EQ(::lstat(socket.c_str(), &info), 0) << socket;
    EXPECT_TRUE(S_ISSOCK(info.st_mode)) << socket << " was replaced";
  }
  const std::string copy = CreateWorkingCopyFolder();
  const std::string inside = exportTo(fs::path(copy) / "copied.png");
  EXPECT_NE(inside.find("it lies in the program's own folder"), std::string::npos) << inside;
  EXPECT_TRUE(fs::is_empty(copy));
  RemoveWorkingCopyFolder(copy);
  // The export itself works: beside the projects a picture is written.
  exportTo(out.Path() / "second.png");
  EXPECT_TRUE(fs::exists(out.Path() / "second.png"));
  program.Window.reset();
}

// The file of reply codes made a link (a trap, or a restore that went
// wrong): the server does not start, and its window says why, what could
// happen otherwise and how to mend it; mended, it starts. A password in
// force before is refused in the window, and replaced at a start that finds
// it restored; a password another start put in force is taken up.
void CheckTheReplyCodesAreKeptOrNothingIsServed() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  const fs::path codes = settings.Path() / "server-reply-codes";
  fs::create_symlink(settings.Path() / "elsewhere", codes);
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  TStartedProgram program = StartProgramWithServer(footing);
  ASSERT_NE(program.Window, nullptr);
  EXPECT_EQ(program.Port, 0) << "started without its reply codes";
  server::TVrkAppServer& server = *program.Window->ScriptingServer();
  server::gui::TfrmConfigureServer* form = program.Window->ServerConfigurationForm();
  ASSERT_NE(form, nullptr);
  const std::string reason = "The reply codes cannot be kept in \"" + codes.string() +
                             "\": it is a symbolic link. Until it can, the server serves no request (a copied "
                             "request could run again): remove \"" +
                             codes.string() + "\", or make it a file of your own with mode 0600 (chmod 600).";
  const std::string state = form->StateText()->text().toStdString();
  // Said when the program started, and not twice after the start failed.
  ASSERT_NE(state.find(reason), std::string::npos) << state;
  EXPECT_EQ(state.find(reason, state.find(reason) + 1), std::string::npos) << state;
  EXPECT_EQ(server.LastStartError(), reason);
  EXPECT_EQ(program.Window->windowTitle().indexOf("SERVER ACTIVE"), -1);
  EXPECT_FALSE(fs::exists(settings.Path() / "elsewhere"));
  QTest::qWait(200);
  form->grab().save(QString::fromStdString(gui_testing::TestPictureFile("configure_server_codes_link.png").string()));

  // Mended as the window says: the server starts.
  fs::remove(codes);
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(server.Active()) << server.LastStartError();
  EXPECT_TRUE(program.Window->windowTitle().contains("(SECURED)")) << program.Window->windowTitle().toStdString();
  QTest::mouseClick(form->StopButton(), Qt::LeftButton);

  // The password replaced in the window, then the first one typed again.
  const std::string first = server.Password();
  runtime::TMessageBoxRecorder answers;
  answers.DefaultAnswer = runtime::IDYES;
  const auto typeAndSet = [&](const std::string& password) {
    form->PasswordEdit()->setFocus();
    form->PasswordEdit()->selectAll();
    QTest::keyClicks(form->PasswordEdit(), QString::fromStdString(password));
    QTest::mouseClick(form->SetPasswordButton(), Qt::LeftButton);
  };
  typeAndSet("a second password of the user's own");
  ASSERT_EQ(server.Password(), "a second password of the user's own") << form->StateText()->text().toStdString();
  typeAndSet(first);
  EXPECT_EQ(server.Password(), "a second password of the user's own");
  std::string kept;
  std::getline(std::ifstream(ServerPasswordFile()), kept);
  EXPECT_EQ(kept, "a second password of the user's own");
  const std::string refused = form->StateText()->text().toStdString();
  EXPECT_NE(refused.find("The password was not changed: This password was in force before: requests sent under it "
                         "could run again. Choose one never used."),
            std::string::npos)
      << refused;
  QTest::qWait(200);
  form->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("configure_server_password_in_force_before.png").string()));
  program.Window.reset();

  // The first password's file restored from a backup: the next start
  // replaces it before serving anything, and says so.
  std::ofstream(ServerPasswordFile(), std::ios::trunc) << first << "\n";
  TStartedProgram restored = StartProgramWithServer(footing);
  ASSERT_NE(restored.Port, 0) << restored.Window->ScriptingServer()->LastStartError();
  const std::string renewed = restored.Window->ScriptingServer()->Password();
  EXPECT_NE(renewed, first);
  std::getline(std::ifstream(ServerPasswordFile()), kept);
  EXPECT_EQ(kept, renewed);
  const std::string told = restored.Window->ServerConfigurationForm()->StateText()->text().toStdString();
  EXPECT_NE(told.find("The server made a new password.\nThe server password was in force before and was replaced: "
                      "requests sent under it could run again."),
            std::string::npos)
      << told;

  // Another start of the program replaces the password in its file and
  // takes it into force (retiring this one): the running program serves
  // the old one no more, takes up the new one and says so.
  if (VRK_AVAILABLE(
          fs::exists(VRK_PYTHON) && std::system(VRK_PYTHON " -c 'import Cryptodome.Cipher.Blowfish' 2>/dev/null") == 0,
          "python3 with pycryptodome")) {
    const std::string another = "the password another start of the program made";
    std::string error;
    ASSERT_TRUE(StoreServerPassword("GORVAN 2D", another, error)) << error;
    {
      server::TReplayGuard otherStart;
      otherStart.SetPassword(renewed);
      ASSERT_TRUE(otherStart.SetFile(ServerReplyCodeFile(), error)) << error;
      otherStart.SetPassword(another);
      ASSERT_EQ(otherStart.Check(error), server::TReplayGuard::TAdmission::Admitted) << error;
    }
    files::testing::TTempFolder out;
    const QString port = QString::number(restored.Port);
    const QString throwaway = QString::fromStdString((out.Path() / "request.json").string());
    const auto peek = [&](const std::string& password) {
      return RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "send", port, QString::fromStdString(password), "/exceptions",
                                    "{\"name\": \"peeklast\"}", throwaway})
          .Output;
    };
    const std::string old = peek(renewed);
    EXPECT_NE(old.find("\"status\": 503"), std::string::npos) << old;
    server::TVrkAppServer& server = *restored.Window->ScriptingServer();
    EXPECT_EQ(server.Password(), another);
    const std::string now = restored.Window->ServerConfigurationForm()->StateText()->text().toStdString();
    EXPECT_NE(now.find("Another start of the program put a new server password in force (\"" +
                       ServerReplyCodeFile().string() +
                       "\" keeps its reply codes): the one before serves no more requests.\nThe server now serves "
                       "the password in its file."),
              std::string::npos)
        << now;
    const std::string served = peek(another);
    EXPECT_NE(served.find("\"status\": 200"), std::string::npos) << served;
    std::getline(std::ifstream(ServerPasswordFile()), kept);
    EXPECT_EQ(kept, another) << "not replaced in turn";
    restored.Window->ServerConfigurationForm()->grab().save(QString::fromStdString(
        gui_testing::TestPictureFile("configure_server_password_of_another_start.png").string()));
  }

  // The list of retired passwords grown to 300 MB: "New random password"
  // does not read it, and the window says why nothing is served.
  const fs::path retired = server::TReplayGuard::RetiredPasswordFile(ServerReplyCodeFile());
  fs::resize_file(retired, std::uintmax_t(300) << 20);
  server::gui::TfrmConfigureServer* window = restored.Window->ServerConfigurationForm();
  QTest::mouseClick(window->NewPasswordButton(), Qt::LeftButton);
  const std::string bounded = window->StateText()->text().toStdString();
  EXPECT_NE(bounded.find("The retired passwords cannot be kept in \"" + retired.string() +
                         "\": it holds 314572800 bytes, more than the 2162688 that 65536 retired passwords take."),
            std::string::npos)
      << bounded;
  QTest::qWait(300);
  window->grab().save(QString::fromStdString(
      gui_testing::TestPictureFile("configure_server_retired_passwords_too_large.png").string()));
  fs::remove(retired);
  restored.Window.reset();
}

// Another account's program (uid 65534) listens on a port first, and the
// user aims the window at it: the port's availability names that account,
// a start there fails saying what it means, "&Find available" takes the
// next port and the server runs there, and the window keeps saying that
// scripts aimed at the held port would talk to that account's program. A
// script sends a sealed export to the held port; that program keeps it,
// answers 503 and hands it to the server through a connection it resets:
// nothing is drawn. The same request sent by the user then runs.
void CheckAHeldPortIsTold() {
  if (::geteuid() != 0) {
    ::testing::Test::RecordProperty("skipped", "another user needs a test run as root");
    return;
  }
  if (!VRK_AVAILABLE(
          fs::exists(VRK_PYTHON) && std::system(VRK_PYTHON " -c 'import Cryptodome.Cipher.Blowfish' 2>/dev/null") == 0,
          "python3 with pycryptodome"))
    return;
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  files::testing::TTempFolder out;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  std::unique_ptr<TQovOutMainForm> window = OpenFootingWindow(footing);
  ASSERT_NE(window, nullptr);
  server::TVrkAppServer& server = *window->ScriptingServer();
  const server::TServerPort held = server.GetAvailablePort(26500);

  server::testing::TChildProcess squatter([&](int report, int told) {
    const int listener = server::testing::ListenOn(held);
    if (listener < 0) return server::testing::ReportLine(report, "not listening");
    server::testing::ReportLine(report, "listening");
    // The script's request, kept whole.
    const int script = ::accept(listener, nullptr, nullptr);
    std::string request;
    char buffer[4096];
    for (;;) {
      const std::size_t head = request.find("\r\n\r\n");
      const std::size_t field = request.find("Content-Length: ");
      if (head != std::string::npos && field != std::string::npos &&
          request.size() >= head + 4 + std::stoul(request.substr(field + 16)))
        break;
      const ssize_t received = ::recv(script, buffer, sizeof buffer, 0);
      if (received <= 0) break;
      request.append(buffer, static_cast<std::size_t>(received));
    }
    server::testing::SendAll(script, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
    ::close(script);
    // Handed on to the server through a connection reset at once.
    const int port = std::stoi("0" + server::testing::ReadLineFrom(told));
    const int handed = server::testing::ConnectToAddress("127.0.0.1", port);
    if (handed >= 0) {
      server::testing::SendAll(handed, request);
      server::testing::CloseWithReset(handed);
    }
    server::testing::ReportLine(report, handed >= 0 ? "handed on" : "not handed on");
    ::pause();
  });
  ASSERT_EQ(squatter.ReadLine(), "listening");

  QAction* entry = ExpertEntry(*window, "Configure remote scripting server");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  server::gui::TfrmConfigureServer* form = window->ServerConfigurationForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->PortEdit()->setFocus();
  form->PortEdit()->selectAll();
  QTest::keyClicks(form->PortEdit(), QString::number(held));
  ASSERT_EQ(form->PortEdit()->value(), held);
  const std::string name = server::UserAccountName(server::testing::kOtherUser);
  EXPECT_EQ(form->PortAvailability()->text().toStdString(), "held by another user account (" + name + ")");
  const std::string heldText = server::PortHeldText(held, server::testing::kOtherUser);
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  EXPECT_FALSE(server.Active());
  std::string state = form->StateText()->text().toStdString();
  EXPECT_NE(state.find("The last start failed: Cannot listen on 127.0.0.1 port " + std::to_string(held) +
                       ": Address already in use. " + heldText),
            std::string::npos)
      << state;
  QTest::qWait(200);
  form->grab().save(QString::fromStdString(gui_testing::TestPictureFile("configure_server_port_held.png").string()));

  QTest::mouseClick(form->FindAvailableButton(), Qt::LeftButton);
  EXPECT_EQ(form->PortAvailability()->text(), "available");
  QTest::mouseClick(form->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(server.Active()) << server.LastStartError();
  const int port = server.Port();
  EXPECT_NE(port, held);
  state = form->StateText()->text().toStdString();
  EXPECT_NE(state.find("The server runs on port " + std::to_string(port)), std::string::npos) << state;
  EXPECT_NE(state.find(heldText), std::string::npos) << state;
  QTest::qWait(200);
  const QImage shot = form->grab().toImage();
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("configure_server_port_held_running.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u) << "a drawn window";

  // A script aimed at the held port.
  const fs::path picture = out.Path() / "squatted.png";
  const fs::path body = out.Path() / "squatted-request.json";
  const QString action =
      QString::fromStdString("{\"commands\": [\"exportimage Plot_1 \\\"" + picture.string() + "\\\" 200 150 True\"]}");
  TProcessResult sent = RunClient(
      VRK_PYTHON, {VRK_SERVER_CHECKS, "send", QString::number(held), QString::fromStdString(server.Password()),
                   "/commands", action, QString::fromStdString(body.string())});
  ASSERT_TRUE(sent.Finished);
  EXPECT_NE(sent.Output.find("\"status\": 503"), std::string::npos) << sent.Output << sent.Errors;
  const int closedBefore = server.ForeignConnectionsClosed();
  squatter.Tell(std::to_string(port));
  EXPECT_EQ(squatter.ReadLine(), "handed on");
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.ForeignConnectionsClosed() > closedBefore; }, 5000));
  QTest::qWait(300);
  EXPECT_FALSE(fs::exists(picture)) << "the request handed on by another account ran";

  // The user sends the same request to the server: it runs.
  TProcessResult own = RunClient(VRK_PYTHON, {VRK_SERVER_CHECKS, "replay", QString::number(port), "-", "/commands",
                                              QString::fromStdString(body.string())});
  ASSERT_TRUE(own.Finished);
  EXPECT_NE(own.Output.find("\"status\": 200"), std::string::npos) << own.Output << own.Errors;
  EXPECT_TRUE(fs::exists(picture));
  QTest::mouseClick(form->StopButton(), Qt::LeftButton);
  window.reset();
}

}  // namespace scripting_server_testing

TEST(ScriptingServerInProgram, DISABLED_StartedFromTheExpertMenuInChild) {
  scripting_server_testing::CheckServerStartedFromTheExpertMenu();
}

TEST(ScriptingServerInProgram, StartedFromTheExpertMenu) {
  test_support::RunInPrivateXServer("ScriptingServerInProgram.DISABLED_StartedFromTheExpertMenuInChild", "1024x768x24");
}

TEST(ScriptingServerInProgram, DISABLED_TheReplyCodesAreKeptOrNothingIsServedInChild) {
  scripting_server_testing::CheckTheReplyCodesAreKeptOrNothingIsServed();
}

TEST(ScriptingServerInProgram, TheReplyCodesAreKeptOrNothingIsServed) {
  test_support::RunInPrivateXServer("ScriptingServerInProgram.DISABLED_TheReplyCodesAreKeptOrNothingIsServedInChild",
                                    "1024x768x24");
}

TEST(ScriptingServerInProgram, DISABLED_OtherProjectsAreLeftAloneInChild) {
  scripting_server_testing::CheckOtherProjectsAreLeftAlone();
}

TEST(ScriptingServerInProgram, OtherProjectsAreLeftAlone) {
  test_support::RunInPrivateXServer("ScriptingServerInProgram.DISABLED_OtherProjectsAreLeftAloneInChild",
                                    "1024x768x24");
}

TEST(ScriptingServerInProgram, DISABLED_NoStrangerGetsInInChild) { scripting_server_testing::CheckNoStrangerGetsIn(); }

TEST(ScriptingServerInProgram, DISABLED_AHeldPortIsToldInChild) { scripting_server_testing::CheckAHeldPortIsTold(); }

TEST(ScriptingServerInProgram, AHeldPortIsTold) {
  test_support::RunInPrivateXServer("ScriptingServerInProgram.DISABLED_AHeldPortIsToldInChild", "1024x768x24");
}

TEST(ScriptingServerInProgram, NoStrangerGetsIn) {
  test_support::RunInPrivateXServer("ScriptingServerInProgram.DISABLED_NoStrangerGetsInInChild", "1024x768x24");
}

}  // namespace
}  // namespace vrk::app
