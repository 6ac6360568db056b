// The program itself, started as users and the input program start it:
// save keys, a key without value, "@", and command lines naming the sample
// project, a step of it, a missing file or a damaged project.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/tests/test_support.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// One run of the program in its own configuration, cache and runtime
// folders, on the offscreen platform, with message boxes on standard error.
class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"config", "cache", "runtime"}) fs::create_directory(FHome.Path() / name);
    ::chmod((FHome.Path() / "runtime").c_str(), 0700);
  }

  QProcessEnvironment Environment(const char* platform = "offscreen") const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((FHome.Path() / "config").string()));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString((FHome.Path() / "cache").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((FHome.Path() / "runtime").string()));
    environment.insert("GORVAN_UNATTENDED", "1");
    environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    return environment;
  }

  void Start(const QStringList& arguments, const QProcessEnvironment& environment,
             const char* program = VRK_PROGRAM_2D) {
    FProcess.setProcessEnvironment(environment);
    FProcess.setWorkingDirectory(QString::fromStdString(FHome.Path().string()));
    // "@" stays first, as the input program puts it.
    FProcess.start(program, arguments + QStringList{"--language=en", "--NO_DISCLAIMER"});
    ASSERT_TRUE(FProcess.waitForStarted(20000));
  }
  // Waits for the end; false when the program still runs.
  bool Finished(int milliseconds) { return FProcess.waitForFinished(milliseconds); }
  std::string StdErr() { return FProcess.readAllStandardError().toStdString(); }
  void Stop() {
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.kill();
    FProcess.waitForFinished(20000);
  }
  void TearDown() override { Stop(); }

  // A fresh copy of the sample project; its project file.
  std::string CopySample() {
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples/footing2d", FHome.Path() / "footing2d", fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(FHome.Path() / "footing2d"))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    return (FHome.Path() / "footing2d/footing2d.v2dx").string();
  }
  // The recent-files entry the program wrote for an opened project: empty
  // until it has opened one (polled while the program runs).
  std::string WaitForRecentEntry(int seconds) {
    const fs::path registry = FHome.Path() / "config/Gorvan/registry.json";
    for (int i = 0; i < seconds * 10; ++i) {
      if (fs::exists(registry)) {
        std::ifstream in(registry);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("footing2d.v2dx (");
        if (at != std::string::npos) return text.substr(at, text.find('"', at) - at);
      }
      if (FProcess.state() == QProcess::NotRunning) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  files::testing::TTempFolder FHome;
  QProcess FProcess;
};

TEST_F(ProgramStartTest, SaveKeysWriteBothFilesAndEndWithoutWindow) {
  const std::string commands = (FHome.Path() / "commands.txt").string();
  const std::string objects = (FHome.Path() / "objects.txt").string();
  // No display at all: a window would end the program with an error.
  QProcessEnvironment environment = Environment("xcb");
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  Start({QString::fromStdString("--savecommands=" + commands), QString::fromStdString("--saveobjects=" + objects)},
        environment);
  ASSERT_TRUE(Finished(120000)) << StdErr();
  EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FProcess.exitCode(), 0) << StdErr();
  // No class registers commands yet: the table is written empty.
  EXPECT_TRUE(fs::exists(commands));
  EXPECT_GT(fs::file_size(objects), 100u);
}

TEST_F(ProgramStartTest, KeyWithoutValueStartsNormally) {
  Start({"--savecommands"}, Environment());
  // The program runs on (its open dialog waits for the user).
  EXPECT_FALSE(Finished(8000)) << StdErr();
  EXPECT_FALSE(fs::exists(FHome.Path() / "commands.txt"));
}

TEST_F(ProgramStartTest, StartedByTheInputProgramWaitsForItsRequest) {
  const std::string project = CopySample();
  // "@" first: neither the start page nor the command line's project.
  Start({"@", QString::fromStdString(project)}, Environment());
  EXPECT_FALSE(Finished(8000)) << StdErr();
  EXPECT_EQ(WaitForRecentEntry(1), "");
}

TEST_F(ProgramStartTest, OpensTheSampleAtItsLastStep) {
  const std::string project = CopySample();
  Start({QString::fromStdString(project)}, Environment());
  EXPECT_EQ(WaitForRecentEntry(180), "footing2d.v2dx (step 004)") << StdErr();
}

TEST_F(ProgramStartTest, OpensTheStepTheCommandLineNames) {
  const std::string project = CopySample();
  Start({"--calltype=CalculationResults", "--step=3", QString::fromStdString(project)}, Environment());
  EXPECT_EQ(WaitForRecentEntry(180), "footing2d.v2dx (step 003)") << StdErr();
}

// A project of the other product is refused by the compatibility check
// and leaves no recent-files entry behind (none that would name a step).
TEST_F(ProgramStartTest, AProjectOfTheOtherProductIsRefusedAndLeavesNoRecentEntry) {
  fs::copy(fs::path(VRK_SOURCE_DIR) / "samples/footing3d", FHome.Path() / "footing3d", fs::copy_options::recursive);
  const std::string project = (FHome.Path() / "footing3d/footing3d.v3d").string();
  Start({QString::fromStdString(project)}, Environment());
  ASSERT_TRUE(Finished(120000));
  EXPECT_EQ(FProcess.exitCode(), 1);
  const std::string error = StdErr();
  EXPECT_NE(error.find("Cannot open the project \"" + project + "\":\nCompatibility error."), std::string::npos)
      << error;
  const fs::path registry = FHome.Path() / "config/Gorvan/registry.json";
  if (fs::exists(registry)) {
    std::ifstream in(registry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("footing3d"), std::string::npos) << text;
  }
}

TEST_F(ProgramStartTest, MissingProjectEndsWithStatusOneAndTheReason) {
  const std::string missing = (FHome.Path() / "nowhere/missing.v2dx").string();
  Start({QString::fromStdString(missing)}, Environment());
  ASSERT_TRUE(Finished(120000));
  EXPECT_EQ(FProcess.exitCode(), 1);
  const std::string error = StdErr();
  EXPECT_NE(error.find("Cannot open the project \"" + missing + "\""), std::string::npos) << error;
  EXPECT_NE(error.find("The file does not exist."), std::string::npos) << error;
}

TEST_F(ProgramStartTest, AFolderOrAMissingDataFolderIsNamedAsTheCause) {
  const std::string project = CopySample();
  const fs::path sample = fs::path(project).parent_path();
  struct TCase {
    const char* Name;
    std::string Argument;
    std::string Reason;
  };
  const std::vector<TCase> cases = {
      {"folder", sample.string(), "It is a folder; name the project file in it."},
      {"no data folder", (FHome.Path() / "alone/footing2d.v2dx").string(),
       "The data folder \"" + (FHome.Path() / "alone/footing2d.v2dxdat").string() + "\" of the project"},
  };
  fs::create_directory(FHome.Path() / "alone");
  fs::copy_file(project, FHome.Path() / "alone/footing2d.v2dx");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start({QString::fromStdString(c.Argument)}, Environment());
    ASSERT_TRUE(Finished(120000));
    EXPECT_EQ(FProcess.exitCode(), 1);
    const std::string error = StdErr();
    EXPECT_NE(error.find("Cannot open the project \"" + c.Argument + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    EXPECT_EQ(error.find("mesh has not been generated"), std::string::npos) << error;
  }
}

TEST_F(ProgramStartTest, CutMeshEndsWithStatusOneAndTheReason) {
  const std::string project = CopySample();
  const fs::path mesh = FHome.Path() / "footing2d/footing2d.v2dxdat/data.msh";
  fs::resize_file(mesh, fs::file_size(mesh) / 2);
  Start({QString::fromStdString(project)}, Environment());
  ASSERT_TRUE(Finished(180000));
  EXPECT_EQ(FProcess.exitCode(), 1);
  const std::string error = StdErr();
  EXPECT_NE(error.find("Cannot open the project \"" + project + "\""), std::string::npos) << error;
  EXPECT_NE(error.find("data.msh"), std::string::npos) << error;
}

// Every socket below "folder" (links not followed).
std::vector<fs::path> SocketsBelow(const fs::path& folder) {
  std::vector<fs::path> sockets;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->is_socket()) sockets.push_back(entry->path());
  }
  return sockets;
}

// Runs a command as another account (uid 65534); true when it succeeded.
bool AsAnotherUser(const QStringList& command) {
  QProcess process;
  process.start("/usr/bin/setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + command);
  return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A login without XDG_RUNTIME_DIR and with a shared sticky temporary
// folder (su, cron, some remote logins), in which another account (a real
// second user) made the names the program would use first: its private
// folder "<temp>/gorvan-<uid>", Qt's runtime folder "<temp>/runtime-<user>"
// where the sockets go, the working-copy folder "<temp>/vrk-output-<uid>",
// as folders of its own or as links to one. The program starts, opens its
// project, says what it left alone, and makes its sockets only in a private
// folder of the user's own; the other account's folders stay as they were.
TEST_F(ProgramStartTest, AnotherAccountsFoldersAtTheProgramsNamesDoNotStopTheStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "another account is made by switching from root";
  const std::string project = CopySample();
  const std::string uid = std::to_string(::geteuid());
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  const std::string runtime = std::string("runtime-") + user->pw_name;
  const std::vector<std::string> all{"gorvan-" + uid, runtime, "vrk-output-" + uid};
  struct TCase {
    const char* What;
    std::vector<std::string> Names;
    bool Links;
  };
  const TCase cases[] = {
      {"folders of the other account", all, false},
      {"links to the other account's folder", all, true},
      {"only Qt's runtime folder", {runtime}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<std::string>& names = c.Names;
    const bool links = c.Links;
    // A folder every account may reach, as the shared one is.
    std::string pattern = "/tmp/vrk-shared-temp-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path temp = pattern;
    ::chmod(temp.c_str(), 01777);
    const fs::path theirs = temp / "theirs";
    ASSERT_TRUE(AsAnotherUser({"mkdir", "-m", "0777", QString::fromStdString(theirs.string())}));
    for (const std::string& name : names) {
      const QString at = QString::fromStdString((temp / name).string());
      ASSERT_TRUE(links ? AsAnotherUser({"ln", "-s", QString::fromStdString(theirs.string()), at})
                        : AsAnotherUser({"mkdir", "-m", "0700", at}))
          << name;
    }
    fs::remove(FHome.Path() / "config/Gorvan/registry.json");
    QProcessEnvironment environment = Environment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", QString::fromStdString(temp.string()));
    Start({QString::fromStdString(project)}, environment);
    EXPECT_EQ(WaitForRecentEntry(180), "footing2d.v2dx (step 004)") << StdErr();
    // The request socket of the process and the single-instance one, in a
    // private folder of the user's own; none in the file system's root.
    const std::vector<fs::path> sockets = SocketsBelow(temp);
    const std::string pid = std::to_string(FProcess.processId());
    bool request = false;
    bool instance = false;
    for (const fs::path& socket : sockets) {
      SCOPED_TRACE(socket.string());
      struct stat folder {};
      ASSERT_EQ(::lstat(socket.parent_path().c_str(), &folder), 0);
      EXPECT_TRUE(S_ISDIR(folder.st_mode));
      EXPECT_EQ(folder.st_uid, ::geteuid());
      EXPECT_EQ(folder.st_mode & 077, 0u);
      request = request || socket.filename() == "gorvan-output-" + pid;
      instance = instance || socket.filename().string().rfind("gorvan-output-instance-", 0) == 0;
    }
    EXPECT_TRUE(request && instance) << sockets.size() << " sockets";
    EXPECT_FALSE(fs::exists(fs::symlink_status("/gorvan-output-" + pid)));
    for (const fs::path& socket : SocketsBelow("/tmp"))
      EXPECT_TRUE(socket.string().rfind(temp.string() + "/", 0) == 0 || socket.filename() != "gorvan-output-" + pid)
          << socket;
    Stop();
    const std::string told = StdErr();
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      if (name.rfind("vrk-output-", 0) != 0) {
        EXPECT_NE(told.find("\"" + (temp / name).string() + "\" is left alone"), std::string::npos) << told;
      }
      struct stat left {};
      ASSERT_EQ(::lstat((temp / name).c_str(), &left), 0);
      EXPECT_EQ(left.st_uid, 65534u);
      EXPECT_EQ(S_ISLNK(left.st_mode), links);
    }
    EXPECT_TRUE(fs::is_empty(theirs)) << "nothing made through the other account's links";
    fs::remove_all(temp);
  }
}

}  // namespace
}  // namespace vrk::app
