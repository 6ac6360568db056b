// Scripted image export: the print record and a file that is replaced only
// by a finished picture.
#include "views/plot_image_export.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vrk::views {
namespace {

std::string ReadExported(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

TEST(ExportPrintRecord, FontsFollowTheHeight) {
  TImageExportSwitches switches;
  switches.DrawRulers = true;
  switches.ProjectDescription = "Footing";
  const visualization::TPrintRecord record = ExportPrintRecord(switches, 800);
  EXPECT_EQ(record.FontScaling, 100);
  EXPECT_EQ(ExportPrintRecord(switches, 801).FontScaling, 101);
  EXPECT_EQ(ExportPrintRecord(switches, 1).FontScaling, 1);
  EXPECT_TRUE(record.PrintFrame && record.PrintTitle && record.PrintLegend && record.PrintRulers);
  EXPECT_FALSE(record.PrintProjectDirectory || record.PrintCompanyLogo);
  EXPECT_EQ(record.ProjectDescription, "Footing");
}

class ExportImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = std::filesystem::path(::testing::TempDir()) / "export_image";
    std::filesystem::create_directories(FFolder);
    FFile = FFolder / "plot.png";
    std::ofstream(FFile) << "earlier image";
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  // Only the exported file is in the folder: no temporary is left behind.
  int FilesInFolder() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder)) ++count;
    return count;
  }
  std::filesystem::path FFolder;
  std::filesystem::path FFile;
};

// Replacing.
TImageExportTarget Over(const std::filesystem::path& file) { return {file, true, {}}; }

TEST_F(ExportImageFileTest, AFinishedPictureReplacesTheFile) {
  int asked = 0;
  std::string error;
  EXPECT_TRUE(ExportImageFile(
      Over(FFile), 1800, 1250,
      [&](int width, int height) {
        ++asked;
        return std::optional<std::string>(std::to_string(width) + "x" + std::to_string(height));
      },
      error))
      << error;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadExported(FFile), "1800x1250");
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(ExportImageFileTest, AFailedExportLeavesTheEarlierImage) {
  int asked = 0;
  const TImageRenderer counting = [&](int, int) {
    ++asked;
    return std::optional<std::string>("new");
  };
  std::string error;
  for (const auto& [width, height] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {16385, 10}, {10, 1 << 30}}) {
    EXPECT_FALSE(ExportImageFile(Over(FFile), width, height, counting, error)) << width << " x " << height;
    EXPECT_EQ(error,
              "the size " + std::to_string(width) + " x " + std::to_string(height) + " pixels lies outside 1 to 16384");
  }
  EXPECT_EQ(asked, 0);  // refused before drawing
  EXPECT_TRUE(ExportImageFile(Over(FFolder / "edge.png"), 16384, 1, counting, error)) << error;

  EXPECT_FALSE(ExportImageFile(
      Over(FFile), 10, 10, [](int, int) { return std::optional<std::string>(); }, error));
  EXPECT_EQ(error, "the picture could not be drawn");
  EXPECT_FALSE(ExportImageFile(
      Over(FFile), 10, 10, [](int, int) -> std::optional<std::string> { throw std::runtime_error("no context"); },
      error));
  EXPECT_EQ(error, "the picture could not be drawn: no context");
  EXPECT_EQ(ReadExported(FFile), "earlier image");
  EXPECT_FALSE(ExportImageFile(Over(FFolder / "missing" / "plot.png"), 10, 10, counting, error));
  EXPECT_EQ(error, "its folder \"" + (FFolder / "missing").string() + "\" does not exist");
  EXPECT_EQ(FilesInFolder(), 2);
}

// Every entry below "folder": its kind, its bytes or where it links to.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink())
      entries[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      entries[name] = "folder";
    else
      entries[name] = ReadExported(entry.path());
  }
  return entries;
}

// A script names the file: the opened project and its data folder are left
// alone however they are named, an existing file stays unless the script
// says so, and a link at a name is replaced, never written through.
TEST_F(ExportImageFileTest, TheProjectAndExistingFilesAreLeftAlone) {
  namespace fs = std::filesystem;
  const fs::path project = FFolder / "footing2d.v2dx";
  const fs::path data = FFolder / "footing2d.v2dxdat";
  fs::create_directories(data);
  std::ofstream(project, std::ios::binary) << "project bytes";
  std::ofstream(data / "data.inp", std::ios::binary) << "input bytes";
  std::ofstream(FFolder / "victim.txt", std::ios::binary) << "victim bytes";
  fs::create_symlink(project, FFolder / "project-link.png");
  fs::create_hard_link(project, FFolder / "project-hard.png");
  fs::create_directory_symlink(data, FFolder / "data-link");
  fs::create_symlink(FFolder / "victim.txt", FFolder / "victim-link.png");
  // The name the export once wrote through: a link planted there.
  fs::create_symlink(FFolder / "victim.txt", FFolder / (".plot.png.part-" + std::to_string(::getpid())));
  const TProtectedPaths protect{{project}, {data}, {}, {}};

  struct TCase {
    fs::path File;
    bool Overwrite;
    std::string Reason;
  };
  const std::string projectFile = "it is the opened project's file";
  const std::string inData = "it lies in the opened project's data folder \"" + data.string() + "\"";
  const std::string exists = "it exists already; give True after the size to replace it";
  const TCase cases[] = {
      {project, true, projectFile},
      {FFolder / "." / "footing2d.v2dx", true, projectFile},
      {FFolder / "data-link" / ".." / "footing2d.v2dx", true, projectFile},
      {FFolder / "project-link.png", true, projectFile},
      {FFolder / "project-hard.png", true, projectFile},
      {data / "picture.png", false, inData},
      {data / "data.inp", true, inData},
      {FFolder / "data-link" / "picture.png", false, inData},
      {data, true, inData},
      {FFile, false, exists},
      {FFolder / "victim-link.png", false, exists},
      {FFolder, true, "it is a folder"},
      {"", true, "it names no file"},
      {FFolder / "project.png" / "", true, "it names no file"},
  };
  const auto before = Snapshot(FFolder);
  int asked = 0;
  const TImageRenderer counting = [&](int, int) {
    ++asked;
    return std::optional<std::string>("picture");
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.string());
    std::string error;
    EXPECT_FALSE(ExportImageFile({c.File, c.Overwrite, protect}, 20, 10, counting, error));
    EXPECT_EQ(error, c.Reason);
    EXPECT_EQ(Snapshot(FFolder), before) << "something changed";
  }
  EXPECT_EQ(asked, 0) << "refused before drawing";

  // Replacing where the script says so: the links at the names go, what
  // they pointed to stays.
  const mode_t umask = ::umask(027);
  std::string error;
  EXPECT_TRUE(ExportImageFile({FFile, true, protect}, 20, 10, counting, error)) << error;
  EXPECT_TRUE(ExportImageFile({FFolder / "victim-link.png", true, protect}, 20, 10, counting, error)) << error;
  EXPECT_TRUE(ExportImageFile({FFolder / "new.png", false, protect}, 20, 10, counting, error)) << error;
  ::umask(umask);
  auto after = before;
  after["plot.png"] = "picture";
  after["victim-link.png"] = "picture";
  after["new.png"] = "picture";
  EXPECT_EQ(Snapshot(FFolder), after);
  for (const char* name : {"plot.png", "victim-link.png", "new.png"}) {
    struct stat info {};
    ASSERT_EQ(::lstat((FFolder / name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
    EXPECT_EQ(info.st_mode & 0777, 0640u) << name << ": 0666 less the umask";
  }
}

// A folder on the way that a link names, re-pointed at the project's
// data folder while the picture is drawn: the picture still goes where the
// checked folder is, and nothing in the data folder changes.
class ExportFolderSwapTest : public ExportImageFileTest {
 protected:
  void SetUp() override {
    ExportImageFileTest::SetUp();
    FProject = FFolder / "footing2d.v2dx";
    FData = FFolder / "footing2d.v2dxdat";
    FOutside = FFolder / "pictures";
    std::filesystem::create_directories(FData);
    std::filesystem::create_directories(FOutside);
    std::ofstream(FProject, std::ios::binary) << "project bytes";
    std::ofstream(FData / "data.inp", std::ios::binary) << "input bytes";
    PointLink(FOutside);
  }
  // Re-points "pics" in one step (a new link renamed over the old one).
  void PointLink(const std::filesystem::path& to) const {
    const std::filesystem::path next = FFolder / "pics.next";
    std::filesystem::remove(next);
    std::filesystem::create_directory_symlink(to, next);
    std::filesystem::rename(next, FFolder / "pics");
  }
  TImageExportTarget Target() const { return {FFolder / "pics" / "data.inp", true, {{FProject}, {FData}, {}, {}}}; }
  std::filesystem::path FProject;
  std::filesystem::path FData;
  std::filesystem::path FOutside;
};

TEST_F(ExportFolderSwapTest, ALinkRePointedWhileTheyDrawCannotSendThePictureIntoTheDataFolder) {
  const auto data = Snapshot(FData);
  std::string error;
  EXPECT_TRUE(ExportImageFile(
      Target(), 20, 10,
      [&](int, int) {
        PointLink(FData);
        return std::optional<std::string>("picture");
      },
      error))
      << error;
  EXPECT_EQ(Snapshot(FData), data);
  EXPECT_EQ(ReadExported(FOutside / "data.inp"), "picture") << "the folder that was checked";
  // Now that the link names the data folder, the export is refused.
  EXPECT_FALSE(ExportImageFile(
      Target(), 20, 10, [](int, int) { return std::optional<std::string>("picture"); }, error));
  EXPECT_EQ(error, "it lies in the opened project's data folder \"" + FData.string() + "\"");
  EXPECT_EQ(Snapshot(FData), data);
  EXPECT_EQ(ReadExported(FProject), "project bytes");
}

// A thread flips the link as fast as it can while exports run: whatever
// each export finds, the data folder and the project stay as they were,
// with no temporary file left in them.
TEST_F(ExportFolderSwapTest, ALinkFlippedAllTheTimeNeverWritesIntoTheDataFolder) {
  const auto data = Snapshot(FData);
  std::atomic<bool> done{false};
  std::thread flipper([&] {
    for (bool toData = true; !done.load(); toData = !toData) PointLink(toData ? FData : FOutside);
  });
  int written = 0;
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::string error;
    if (ExportImageFile(
            Target(), 20, 10, [](int, int) { return std::optional<std::string>(std::string(4096, 'p')); }, error))
      ++written;
    else
      ++refused;
  }
  done = true;
  flipper.join();
  EXPECT_EQ(Snapshot(FData), data);
  EXPECT_EQ(ReadExported(FProject), "project bytes");
  EXPECT_EQ(written + refused, 300);
  RecordProperty("written", written);
  RecordProperty("refused", refused);
}

// The program's own folders (its settings, with the server's password) are
// no place for a picture either.
TEST_F(ExportImageFileTest, TheProgramsOwnFoldersAreLeftAlone) {
  namespace fs = std::filesystem;
  const fs::path settings = FFolder / "config" / "Gorvan";
  fs::create_directories(settings / "sub");
  std::ofstream(settings / "server-password", std::ios::binary) << "a secret of the user's own\n";
  fs::create_directory_symlink(settings, FFolder / "settings-link");
  const TProtectedPaths protect{{}, {}, {settings}, {}};
  const auto before = Snapshot(FFolder);
  const std::string inside = "it lies in the program's own folder \"" + settings.string() + "\"";
  for (const fs::path& file : {settings / "server-password", settings / "sub" / "x.png",
                               FFolder / "settings-link" / "server-password", settings / ".." / "Gorvan" / "a.png"}) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_FALSE(ExportImageFile(
        {file, true, protect}, 20, 10, [](int, int) { return std::optional<std::string>("PNG"); }, error));
    EXPECT_EQ(error, inside);
  }
  EXPECT_EQ(Snapshot(FFolder), before);
}

// A protected folder that does not exist yet (the program's private
// temporary folder before its first use, a data folder not made yet) keeps
// its name, and so does each missing folder on its way: a picture there
// would keep the folder from being made.
TEST_F(ExportImageFileTest, TheNameOfAFolderNotMadeYetIsLeftAlone) {
  namespace fs = std::filesystem;
  const fs::path temp = FFolder / "tmp";
  fs::create_directories(temp);
  const fs::path own = temp / "gorvan-1000";
  const fs::path deep = FFolder / "cache" / "Gorvan" / "work";
  fs::create_directories(FFolder / "cache");
  const fs::path data = FFolder / "Project.data";
  const TProtectedPaths protect{{}, {data}, {own, deep}, {}};
  const auto before = Snapshot(FFolder);
  struct TCase {
    fs::path File;
    std::string Refusal;
  };
  const std::string program = "it is the name of one of the program's own folders";
  const TCase cases[] = {
      {own, program},
      {temp / "." / "gorvan-1000", program},
      {FFolder / "cache" / "Gorvan", program},
      {data, "it is the name of the opened project's data folder"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.string());
    std::string error;
    EXPECT_FALSE(ExportImageFile(
        {c.File, true, protect}, 20, 10, [](int, int) { return std::optional<std::string>("PNG"); }, error));
    EXPECT_EQ(error, c.Refusal);
  }
  EXPECT_EQ(Snapshot(FFolder), before);
  // Beside them a picture goes.
  std::string error;
  EXPECT_TRUE(ExportImageFile(
      {temp / "gorvan-1000.png", false, protect}, 20, 10, [](int, int) { return std::optional<std::string>("PNG"); },
      error))
      << error;
}

// The program's sockets lie in a folder it shares with other programs of
// the user: their names (and their lock files'), live or not made yet, are
// left alone, also through a linked folder; beside them a picture goes.
TEST_F(ExportImageFileTest, TheProgramsSocketsAreLeftAlone) {
  namespace fs = std::filesystem;
  const fs::path sockets = FFolder / "runtime";
  fs::create_directories(sockets);
  const fs::path live = sockets / "gorvan-output-instance-00112233aabbccdd";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(live.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, live.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::ofstream(sockets / "gorvan-output-instance-00112233aabbccdd.lock") << "4242\n";
  fs::create_directory_symlink(sockets, FFolder / "runtime-link");
  const TProtectedPaths protect{{}, {}, {}, {{sockets, "gorvan-output-"}}};
  const auto before = Snapshot(FFolder);
  for (const fs::path& file : {live, sockets / "gorvan-output-instance-00112233aabbccdd.lock",
                               sockets / "gorvan-output-4242", FFolder / "runtime-link" / live.filename()}) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_FALSE(ExportImageFile(
        {file, true, protect}, 20, 10, [](int, int) { return std::optional<std::string>("PNG"); }, error));
    EXPECT_EQ(error, "it is the name of one of the program's sockets");
  }
  EXPECT_EQ(Snapshot(FFolder), before);
  struct stat info {};
  ASSERT_EQ(::lstat(live.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  ::close(listening);
  std::string error;
  EXPECT_TRUE(ExportImageFile(
      {sockets / "gorvan-output.png", false, protect}, 20, 10,
      [](int, int) { return std::optional<std::string>("PNG"); }, error))
      << error;
}

}  // namespace
}  // namespace vrk::views
