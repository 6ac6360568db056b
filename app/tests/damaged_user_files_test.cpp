// The files of a user's that the program reads beside a project, damaged or
// outsized as users and other programs leave them, each opened the way the
// program opens it, in a process of its own whose address space may grow by
// at most 2 GB: each is told with the program's message, nothing crashes or
// asks for more than that, and the user's files stay byte for byte as they
// were after opening and closing (or, once something was changed, are kept
// beside the new ones as ".unread"). A project only opened and closed
// leaves its working folder as it was and makes nothing in it.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "curves/charts/curves_manager.h"
#include "curves/data/curve_points.h"
#include "export/avi_writer.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "model/mesh/node.h"
#include "plot/plot_annotations.h"
#include "results/centerlines/center_line_definitions.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/center_line_importer.h"
#include "results/datamodel/data_model.h"
#include "test_support/address_space_limit.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// The address sanitizer's allocator ends a process that runs out of memory
// rather than raise.
#if defined(__SANITIZE_ADDRESS__) || defined(VRK_SANITIZER_RUNTIME)
constexpr bool kAllocatorRaises = false;
#else
constexpr bool kAllocatorRaises = true;
#endif

std::string ReadUserFile(const fs::path& file) { return files::testing::ReadFileBytes(file); }
void WriteUserFile(const fs::path& file, const std::string& text) { files::testing::WriteFileBytes(file, text); }

using test_support::AddressSpaceInUse;
using test_support::RunBounded;

constexpr rlim_t kTwoGigabytes = rlim_t{2} << 30;

std::string ToldTexts(const TFootingCopy& copy) {
  std::string texts;
  for (const auto& entry : copy.Boxes.Entries()) texts += entry.Caption + ": " + entry.Text + "\n";
  return texts;
}

// The folder where the project keeps what it changes (nothing is made).
fs::path ProjectWorkingFolder(const TFootingCopy& copy) {
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(10));
  return project->ProjectDir().ProjectFiler()->WorkingFolder();
}

// Every file and folder of the program's working folders in the user's
// cache, with its bytes.
std::map<std::string, std::string> UserCacheSnapshot() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache == nullptr || !fs::exists(fs::path(cache) / "Gorvan")) return {};
  return files::testing::FolderSnapshot(fs::path(cache) / "Gorvan");
}

// Opened on its last step and closed with nothing changed: the data folder
// and the working folder stay byte for byte, and nothing is made.
void ExpectOnlyLookingChangesNothing(TFootingCopy& copy) {
  const auto project = copy.Snapshot();
  const auto cache = UserCacheSnapshot();
  copy.Open(CallType(10), -1).reset();
  EXPECT_EQ(copy.Snapshot(), project);
  EXPECT_EQ(UserCacheSnapshot(), cache);
}

// Opens the copy, lets "change" act on it, closes it.
void OpenChangeAndClose(const TFootingCopy& copy, const std::function<void(TOutputProjectManager&)>& change) {
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  ASSERT_TRUE(project);
  change(*project);
}

void AddChart(TOutputProjectManager& project) { project.CurvesManager()->GraphList().AddNewGraph().Save(); }

// The working folder's chart file of two charts, as the program writes it.
void WriteTwoCharts(const TFootingCopy& copy) {
  OpenChangeAndClose(copy, [](TOutputProjectManager& project) {
    AddChart(project);
    AddChart(project);
  });
}

// A file Python's struct packs ("packing" a Python expression of bytes).
void PackWithPython(const fs::path& file, const std::string& packing) {
  const std::string command =
      "/usr/bin/python3 -c \"import struct; open('" + file.string() + "', 'wb').write(" + packing + ")\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Two arcs or more of 100000 segments each.
std::string Arcs(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i)
    text += std::string(i > 0 ? ", " : "") +
            R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 90,)"
            R"( "segments": 100000})";
  return text + "]";
}

// The project's tunnel definitions read as the point dialog reads them.
void ExpectTunnelRefused(const TFootingCopy& copy, const std::string& text, const std::string& message) {
  std::string tunnel;
  {
    std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(10));
    tunnel = (copy.Data() / "data.otnl").string();
    WriteUserFile(tunnel, text);
    ASSERT_EQ(project->ProjectDir().OTNL(), tunnel);
  }
  results::TCenterlineImporter importer;
  EXPECT_FALSE(importer.Import(tunnel));
  EXPECT_EQ(importer.ErrorMessage(), message);
  EXPECT_TRUE(importer.Points().empty());
  EXPECT_EQ(ReadUserFile(tunnel), text);
}

// A damaged chart or preview file: told once at opening, left as it is by
// a project only looked at, kept beside the new one once charts change.
void ExpectChartFileKept(TFootingCopy& copy, const fs::path& damaged, const std::string& caption,
                         const std::string& message) {
  const std::string bytes = ReadUserFile(damaged);
  copy.Boxes.Clear();
  ExpectOnlyLookingChangesNothing(copy);
  ASSERT_EQ(copy.Boxes.Entries().size(), 1u) << ToldTexts(copy);
  EXPECT_EQ(copy.Boxes.Entries()[0].Caption, caption);
  EXPECT_EQ(copy.Boxes.Entries()[0].Text, message);
  copy.Boxes.Clear();
  OpenChangeAndClose(copy, AddChart);
  EXPECT_EQ(ReadUserFile(damaged.string() + ".unread"), bytes);
  ASSERT_EQ(copy.Boxes.Entries().size(), 2u) << ToldTexts(copy);
  EXPECT_EQ(copy.Boxes.Entries()[1].Caption, "charts");
  EXPECT_EQ(copy.Boxes.Entries()[1].Text,
            damaged.string() + " could not be read completely when the project was opened; the file as it was is " +
                "kept as " + damaged.string() + ".unread.");
}

// Curve points named as the input program names them, with blanks.
std::string CurvePointsNamedWithBlanks() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NodeStressPointList>\n";
  const struct {
    const char* ID;
    const char* Identification;
    const char* Name;
  } points[] = {{"12", "", "Point A"}, {"431", "Under the footing", "Point B"}};
  for (const auto& point : points)
    text += std::string("  <NodeStressPointNode>\n    <NodeID>") + point.ID +
            "</NodeID>\n    <StructureType>0</StructureType>\n    <StructureNr>0</StructureNr>\n"
            "    <Identification>" +
            point.Identification + "</Identification>\n    <Name>" + point.Name + "</Name>\n    <GUID>{0000000" +
            point.ID[0] +
            "-0000-0000-0000-000000000000}</GUID>\n"
            "  </NodeStressPointNode>\n";
  return text + "</NodeStressPointList>\n";
}

struct TUserFileCase {
  const char* Name;
  std::function<void()> Run;
};

std::vector<TUserFileCase> UserFileCases() {
  return {
      {"a tunnel definition nested 100000 deep",
       [] {
         TFootingCopy copy;
         ExpectTunnelRefused(copy, std::string(100000, '[') + std::string(100000, ']'),
                             "\nUnable to parse centerline-file: it is nested deeper than 1000 levels.");
       }},
      {"a tunnel definition of 2000 arcs of 100000 segments",
       [] {
         TFootingCopy copy;
         ExpectTunnelRefused(copy, Arcs(2000),
                             "\nThe tunnel definition asks for 200004000 points; at most 10000000 are read.");
       }},
      {"a chart file whose first element is a note",
       [] {
         TFootingCopy copy;
         WriteTwoCharts(copy);
         const fs::path charts = ProjectWorkingFolder(copy) / "data.gxl";
         std::string text = ReadUserFile(charts);
         text.insert(text.find("<GraphList>"), "<Note/>\n");
         WriteUserFile(charts, text);
         ExpectChartFileKept(
             copy, charts, "charts",
             "Unable to load the charts\n" + charts.string() + ": it holds an element <Note> before the chart list");
       }},
      {"curve points whose names hold blanks",
       [] {
         TFootingCopy copy;
         const fs::path points = ProjectWorkingFolder(copy) / "data.nsl";
         fs::create_directories(points.parent_path());
         const std::string text = CurvePointsNamedWithBlanks();
         WriteUserFile(points, text);
         {
           std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
           const std::vector<curves::TCurvePoint*> nodes =
               project->CurvePointObjects()->Points(model::cptNode, model::cpcoPostCalc);
           ASSERT_EQ(nodes.size(), 2u);
           // Scripts know them by generated names; the user sees the name.
           EXPECT_EQ(nodes[0]->GetName(), "CN_1");
           EXPECT_EQ(curves::GetCurvePointCaption(*nodes[0]), "Point A");
           EXPECT_EQ(curves::GetCurvePointCaption(*nodes[1]), "Under the footing");
         }
         EXPECT_EQ(ReadUserFile(points), text);
         ExpectOnlyLookingChangesNothing(copy);
         OpenChangeAndClose(copy, [](TOutputProjectManager& project) {
           project.CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project.Data().Nodes().Get(100)));
         });
         EXPECT_FALSE(fs::exists(points.string() + ".unread"));
         pugi::xml_document written;
         ASSERT_TRUE(written.load_file(points.c_str()));
         std::vector<std::string> names;
         for (const pugi::xml_node node : written.child("NodeStressPointList").children("NodeStressPointNode"))
           names.push_back(node.child("Name").text().get());
         EXPECT_EQ(names, (std::vector<std::string>{"Point A", "Point B", "CN_3"}));
         EXPECT_TRUE(copy.Boxes.Entries().empty()) << ToldTexts(copy);
       }},
      {"a preview file whose second picture is cut",
       [] {
         TFootingCopy copy;
         WriteTwoCharts(copy);
         const fs::path previews = ProjectWorkingFolder(copy) / "data.gpv";
         PackWithPython(previews, "struct.pack('<i', 3) + b'PNG' + struct.pack('<i', 300) + b'x' * 100");
         ExpectChartFileKept(copy, previews, "Loading curves",
                             "Unable to load the curves.\nThe chart pictures of " + previews.string() +
                                 " could not be read: picture 2 declares 300 bytes, and 100 are left.");
         // What the program writes for charts without pictures yet: no
         // fault at all.
         TFootingCopy empty;
         WriteTwoCharts(empty);
         const fs::path none = ProjectWorkingFolder(empty) / "data.gpv";
         WriteUserFile(none, "");
         empty.Boxes.Clear();
         ExpectOnlyLookingChangesNothing(empty);
         EXPECT_TRUE(empty.Boxes.Entries().empty()) << ToldTexts(empty);
       }},
      {"cylinder definitions of a number text NaN",
       [] {
         TFootingCopy copy;
         const fs::path file = copy.Data("data.centerlines");
         const std::string command =
             std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/results/tests/write_cylinder_definitions.py '" +
             file.string() +
             "' '[{\"source\": \"{CC2C856D-EE59-5DCA-865F-0F6547A21D04}\", \"name\": \"Pile 1\", \"origin\": [5.3, "
             "4.6, -0.3], \"end\": [5.3, 4.6, -4.7], \"axes\": [[1, 0, 0], [0, 1, 0], [0, 0, -1]]}]' --as-text "
             "--set 1:CylOriginY=NaN";
         ASSERT_EQ(std::system(command.c_str()), 0) << command;
         const std::string text = ReadUserFile(file);
         std::string path;
         {
           std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(10));
           path = project->ProjectDir().ProjectFiler()->GetFileRead("", ".centerlines");
         }
         const results::TCylinderDefinitions read = results::ReadCylinderDefinitions(path);
         EXPECT_TRUE(read.Cylinders.empty());
         EXPECT_EQ(read.Errors.rfind("Entry 1, line ", 0), 0u) << read.Errors;
         EXPECT_NE(read.Errors.find(": CylOriginY is \"NaN\", which is no finite number."), std::string::npos)
             << read.Errors;
         EXPECT_EQ(ReadUserFile(file), text);
       }},
      {"a project only opened and closed",
       [] {
         // The first closing makes none of the working files...
         TFootingCopy copy;
         ExpectOnlyLookingChangesNothing(copy);
         EXPECT_FALSE(fs::exists(ProjectWorkingFolder(copy) / "data.nsl"));
         // ... and later ones leave those an earlier session changed as
         // they are.
         OpenChangeAndClose(copy, [](TOutputProjectManager& project) {
           AddChart(project);
           project.CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project.Data().Nodes().Get(100)));
           auto label = std::make_unique<plot::TLabelAnnotation>();
           label->SetPosition(std::make_unique<plot::TStaticAnnotationPoint>(geometry::TVrkPointRec{4, 5, 0}));
           project.GlobalPlotAnnotations().Add(std::move(label));
           results::TObservableCenterLines& lines = project.CenterLines()->CenterLines();
           lines.Add(results::TCenterLineHelper::PointsToCenterLine({{4, 4.5, 0}, {16, 4.5, 0}},
                                                                    lines.GetObjectManager(),
                                                                    results::TCenterLineType::cltManual, false, 0)
                         .release());
         });
         for (const char* name : {"data.gxl", "data.gpv", "data.nsl", "data.ant", "centerlines.vrkml"})
           EXPECT_TRUE(fs::exists(ProjectWorkingFolder(copy) / name)) << name;
         ExpectOnlyLookingChangesNothing(copy);
         EXPECT_TRUE(copy.Boxes.Entries().empty()) << ToldTexts(copy);
       }},
      {"an animation written under the umask 027",
       [] {
         TFootingCopy copy;
         const fs::path frame = copy.Folder() / "frame.bmp";
         exports::TBitmapFrame picture{4, 4, std::vector<std::uint8_t>(48, 200)};
         exports::WriteBitmapFile(frame, picture);
         const mode_t former = ::umask(027);
         exports::TAviWriter writer;
         writer.BitmapNames = {frame};
         writer.FileName = copy.Folder() / "video.avi";
         EXPECT_EQ(writer.Write(), "");
         struct stat info {};
         ASSERT_EQ(::stat(writer.FileName.c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0640u);
         ::umask(former);
       }},
      {"a tunnel definition that the memory cannot hold",
       [] {
         // Where the allocator raises, the reader tells it as such.
         if (!kAllocatorRaises) return;
         TFootingCopy copy;
         const std::string tunnel = (copy.Data() / "data.otnl").string();
         WriteUserFile(tunnel, Arcs(99));
         // 9.9 million points do not fit into 100 MB more.
         rlimit limit{};
         ::getrlimit(RLIMIT_AS, &limit);
         limit.rlim_cur = AddressSpaceInUse() + (rlim_t{100} << 20);
         ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
         results::TCenterlineImporter importer;
         EXPECT_FALSE(importer.Import(tunnel));
         EXPECT_EQ(importer.ErrorMessage(), "\nThere is not enough memory to read the tunnel definition.");
         EXPECT_TRUE(importer.Points().empty());
       }},
  };
}

TEST(DamagedUserFilesDeathTest, EachIsToldBoundedAndKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const TUserFileCase& c : UserFileCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EXIT(RunBounded(c.Run, kTwoGigabytes), ::testing::ExitedWithCode(0), "") << c.Name;
  }
}

}  // namespace
}  // namespace vrk::app
