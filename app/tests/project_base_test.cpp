// The project base's tables: step times read from writer-made step files,
// the curve-record position of a step, the texts of a project per kind of
// call, file-name rules, the working-copy folder and the graphics report.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "app/graphics_report.h"
#include "app/tests/opened_project_support.h"
#include "app/working_copy_folder.h"
#include "files/binary_file.h"
#include "model/entities/entity_model.h"
#include "model/mesh/node.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/private_folder.h"
#include "runtime/version_info.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// Puts multipn[i] at index i of the MULTIPN block, so a position in the vector is the position the
// reader looks up. The returned path can go straight to ReadStepInfo; a file of the same name in
// the folder is replaced.
std::string WriteStepFile(const fs::path& folder, const std::string& name, const std::string& header,
                          std::vector<double> multipn) {
  files::TBinaryFile file;
  file.SetHeader(header);
  for (std::size_t i = 0; i < multipn.size(); ++i) file.SetDblValue("MULTIPN", static_cast<int>(i), multipn[i]);
  // An empty vector still gives a file with one block, so the case tests a well-formed file that
  // lacks MULTIPN, not an empty file.
  if (multipn.empty()) file.SetIntValue("OTHERBK", 0, 1);
  const std::string path = (folder / name).string();
  file.SaveAsBinary(path);
  return path;
}

// Fills the block with 0.5 and sets the entries the reader depends on: 3, 15 (static time) and 17
// (dynamic time). An entry past the end is dropped: Multipn(17, 1.0, 3.0, 0) has indices 0 to 16,
// so 3.0 is stored and the dynamic time is not. No case expects 0.5, so a read from a wrong index
// shows up.
std::vector<double> Multipn(std::size_t count, double stage, double staticTime, double dynamicTime) {
  std::vector<double> values(count, 0.5);
  if (count > 3) values[3] = stage;
  if (count > 15) values[15] = staticTime;
  if (count > 17) values[17] = dynamicTime;
  return values;
}

TEST(ProjectBase, StepInfoFromStepFiles) {
  struct Case {
    const char* What;
    const char* Header;
    std::vector<double> Values;
    bool Dynamic;
    double Time;  // NaN: no time
  };
  const double nan = std::nan("");
  // The static cases carry 99.0 at index 17 as a decoy, and the dynamic one 12.5 at index 15. A
  // static step has a time only when value 3 is not zero, and 1e-13 counts as zero; a dynamic step
  // gets its time even with 0.0 there. A block too short for its index gives NaN: the dynamic file
  // with seventeen values does not fall back on the static time 3.0.
  const Case cases[] = {
      {"static", "GORVAN 2D STEP", Multipn(20, 1.0, 12.5, 99.0), false, 12.5},
      {"static, value 3 zero", "GORVAN 2D STEP", Multipn(20, 0.0, 12.5, 99.0), false, nan},
      {"static, value 3 nearly zero", "GORVAN 2D STEP", Multipn(20, 1e-13, 12.5, 99.0), false, nan},
      {"dynamic", "GORVAN 2D DYNA STEP", Multipn(20, 0.0, 12.5, 0.75), true, 0.75},
      {"ten values", "GORVAN 2D STEP", Multipn(10, 1.0, 0, 0), false, nan},
      {"dynamic, seventeen values", "GORVAN 2D DYNA", Multipn(17, 1.0, 3.0, 0), true, nan},
      {"no MULTIPN block", "GORVAN 2D STEP", {}, false, nan},
  };
  files::testing::TTempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case rewrites the same step.000, so the expectations hold only if ReadStepInfo reads
    // the file again on each call and keeps nothing by path.
    const TStepInfo info = ReadStepInfo(WriteStepFile(folder.Path(), "step.000", c.Header, c.Values));
    EXPECT_EQ(info.IsDynamic, c.Dynamic);
    // NaN compares unequal even to itself, so a missing time needs its own check.
    if (std::isnan(c.Time))
      EXPECT_TRUE(std::isnan(info.Time)) << info.Time;
    else
      EXPECT_DOUBLE_EQ(info.Time, c.Time);
  }
  // A file that is missing or has no block structure is answered with NaN, not with an exception.
  EXPECT_TRUE(std::isnan(ReadStepInfo((folder.Path() / "missing.000").string()).Time));
  const std::string damaged = (folder.Path() / "damaged.000").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is read.
  std::ofstream(damaged) << "not a block file";
  EXPECT_TRUE(std::isnan(ReadStepInfo(damaged).Time));
}

TEST(ProjectBase, StepTimesAreCachedAndFormatted) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(5));
  // Written before the first question about step 3, because the answer is kept from then on.
  WriteStepFile(copy.Data(), "data.003", "GORVAN 2D DYNA", Multipn(20, 1.0, 0.0, 2.5));
  EXPECT_TRUE(project->IsStepDynamic(3));
  EXPECT_EQ(project->GetStepTime(3), 2.5);
  EXPECT_FALSE(project->GetFormattedStepTime(3, "").empty());
  // Four digits, in the unit of a dynamic step.
  EXPECT_EQ(project->GetFormattedStepTime(3, "%s|%s"), "2.500|s");
  // With the file gone, the next answer can only come from what the project remembered.
  fs::remove(copy.Data("data.003"));
  EXPECT_EQ(project->GetStepTime(3), 2.5);  // read once per project
  // A step without a time gives NaN as a number but an empty text when formatted, so "nan" never
  // reaches the user here.
  EXPECT_TRUE(std::isnan(project->GetStepTime(9)));
  EXPECT_EQ(project->GetFormattedStepTime(9, ""), "");
}

TEST(ProjectBase, CurveRecordOfAStep) {
  struct Case {
    int Records, LastStep, Step, Index;
  };
  // The records belong to the last steps up to LastStep, one per step. With 5 records and last
  // step 10 they cover steps 6 to 10: step 6 is index 0, step 10 is index 4, and steps 5 and 11
  // give -1. No records also give -1, as does a negative step before the first record.
  const Case cases[] = {{5, 10, 10, 4},  {5, 10, 6, 0},  {5, 10, 5, -1}, {5, 10, 11, -1},
                        {0, 10, 10, -1}, {3, 2, -4, -1}, {1, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CurveRecordIndex(c.Records, c.LastStep, c.Step), c.Index)
        << c.Records << " records, last step " << c.LastStep << ", step " << c.Step;
}

TEST(ProjectBase, TextsPerCallType) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(5));
  ASSERT_TRUE(project->ReadProjectFile());
  struct Case {
    int CallType;
    int Phase;
    int Step;
    const char* StepName;
    const char* Description;
    bool InRecentFiles;
  };
  // Types 3 and 4 take the step name from the phase, so phase 1 gives "001" though the step is -1.
  // Types 5, 10 and 11 use the step in three digits, or "XXX" for -1. Phase 9 is not in the
  // project, which leaves the description empty but not the step name.
  const Case cases[] = {
      {1, 0, 4, "0", "", false},
      {2, 0, 4, "0", "", false},
      {3, 1, -1, "001", "Settlement [Phase_1]", false},
      {4, 2, -1, "002", "Footing load [Phase_2]", false},
      {5, 2, 7, "007", "Footing load [Phase_2] (2/7)", true},
      {5, 2, -1, "XXX", "Footing load [Phase_2] (2/-1)", true},
      {5, 9, 3, "003", "", true},
      {6, 2, 4, "004", "", false},
      {10, 2, 4, "004", "", true},
      {11, 1, 12, "012", "Settlement [Phase_1] (1/12)", true},
  };
  const std::string projectFile =
      (fs::path(project->HomeProjectDirectoryName()) / ("footing2d" + project->ProjectFileExtension())).string();
  for (const Case& c : cases) {
    SCOPED_TRACE("call type " + std::to_string(c.CallType));
    // Only the data model's fields change and nothing is reloaded, so the texts must be worked out
    // from the current values at each call.
    project->Data().SetCallType(CallType(c.CallType));
    project->Data().SetPhase(c.Phase);
    project->Data().SetStep(c.Step);
    EXPECT_EQ(project->GetStepName(), c.StepName);
    EXPECT_EQ(project->GetPhaseStepDescription(), c.Description);
    EXPECT_EQ(project->FileListText(), c.InRecentFiles ? projectFile + " (step " + c.StepName + ")" : std::string());
  }
  EXPECT_EQ(project->ProjectName(), "footing2d");
  EXPECT_EQ(project->ProjectFileExtension(), ".v2dx");
  EXPECT_EQ(project->CompleteProjectFileName(), copy.ProjectFile());
  EXPECT_EQ(project->Title(), copy.Expected["project"]["title"].get<std::string>());
}

TEST(ProjectBase, QueriesWithoutDataModelAnswerDefaults) {
  TFootingCopy copy;
  // A project type the folder does not tell: taken from the file itself.
  TProjectManager base(nullptr, "tester", copy.ProjectFile(), model::TCallType::CalculationResults);
  EXPECT_EQ(base.GetPhase(), -1);
  EXPECT_EQ(base.GetStep(), -1);
  // The constructor was given CalculationResults, yet the answer is Undefined: the call type is
  // read from the data model, which the base class lacks.
  EXPECT_EQ(base.GetCallType(), model::TCallType::Undefined);
  EXPECT_FALSE(base.GetIs3D());
  EXPECT_EQ(base.GetAnalysisType(), model::atUndefined);
  EXPECT_EQ(base.GetStepName(), "XXX");
  EXPECT_EQ(base.GetMaxStep(), 0);
  // SetStep reports an error without a data model, whereas ChangeStep below has nothing to do and
  // returns ceNone.
  EXPECT_EQ(base.SetStep(3), ceStepNotFound);
  EXPECT_NE(base.ProjectType(), model::ptUndefined);
  EXPECT_EQ(base.ChangeStep(1, 1), ceNone);
}

TEST(ProjectBase, FileNameRules) {
  EXPECT_EQ(TProjectManager::CheckProjectSpecifications("/p/name"), "/p/name");
  // The name is cut at its first dot, so ".part" goes along with the extension.
  EXPECT_EQ(TProjectManager::CheckProjectSpecifications("/p/name.part.v2dx"), "/p/name");
  EXPECT_EQ(TProjectManager::CheckProjectSpecifications("/p/XXSNFXX.v2dx"), "/p/XXSNFXX.DF3/XXSNFXX");
  EXPECT_EQ(TProjectManager::GetProjectFileNameInDirectory("/p/footing.v2dx"), "/p/footing.v2dxdat/footing.v2dx");
}

TEST(ProjectBase, FileInformationOfTheRunningProgram) {
  // Both start as "x", so an output left unwritten fails the comparisons.
  std::string version = "x";
  std::string name = "x";
  TProjectManager::GetFileInformation(version, name);
  // Every program of this build carries the build's version stamp.
  EXPECT_EQ(version, runtime::ProgramVersion().AsText());
  EXPECT_EQ(name, std::filesystem::path(runtime::ExecutableFileName()).filename().string());
  // Ties the test to the name of the test executable; renaming that target means changing this
  // text.
  EXPECT_EQ(name, "app_tests");
}

TEST(ProjectBase, TheEntityModelIsTheLoadedDataModelsOwn) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(model::TCallType::CalculationResults, 4);
  model::TModel* entities = project->Model();
  ASSERT_NE(entities, nullptr);
  // Made once and kept; built over the loaded step's mesh.
  EXPECT_EQ(project->Model(), entities);
  ASSERT_NE(entities->Root(), nullptr);
  EXPECT_NE(entities->NodesEntity(), nullptr);
  // Entity indices start at zero with the soil elements, so with n elements the first node has
  // index n.
  EXPECT_EQ(entities->EntityRegistry().GetInternalEntity(project->Data().Nodes()[0])->Idx(),
            project->Data().SoilElementList().Count());
  EXPECT_EQ(project->SetPhase(1), ceNone);
  // A phase change keeps the model's address, so held pointers stay valid. Asking for it here also
  // comes before the check that it is up to date.
  EXPECT_EQ(project->Model(), entities);
  EXPECT_FALSE(entities->IsOutOfDate());
  // Without a data model there is none.
  TProjectManager base(nullptr, "tester", copy.ProjectFile(), model::TCallType::CalculationResults);
  EXPECT_EQ(base.Model(), nullptr);
}

TEST(WorkingCopyFolder, PrivateRandomFoldersAndUnsafeParentsLeftAlone) {
  files::testing::TTempFolder root;
  const std::string first = CreateWorkingCopyFolder(root.Path().string());
  const std::string second = CreateWorkingCopyFolder(root.Path().string());
  EXPECT_NE(first, second);
  struct stat info {};
  // lstat does not follow links, so a link in place of the folder would be seen as a link.
  ASSERT_EQ(::lstat(first.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const std::string parent = WorkingCopyParentFolder(root.Path().string());
  EXPECT_EQ(parent, (root.Path() / ("vrk-output-" + std::to_string(::getuid()))).string() + "/");
  ASSERT_EQ(::lstat(parent.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  RemoveWorkingCopyFolder(first);
  EXPECT_FALSE(fs::exists(first));

  // A parent that is a link, or open to others, is left alone: the copies
  // go to a private folder made beside it.
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link" : "open to others");
    files::testing::TTempFolder shared;
    files::testing::TTempFolder elsewhere;
    const fs::path name = shared.Path() / ("vrk-output-" + std::to_string(::getuid()));
    if (link) {
      fs::create_directory_symlink(elsewhere.Path(), name);
    } else {
      fs::create_directory(name);
      // Set separately because the process's umask limits the permissions create_directory gives.
      fs::permissions(name, fs::perms::all);
    }
    const std::string copy = CreateWorkingCopyFolder(shared.Path().string());
    const fs::path substitute = fs::path(copy).parent_path().parent_path();
    EXPECT_EQ(substitute.parent_path(), shared.Path());
    EXPECT_NE(substitute, name);
    // An empty refusal text means the substitute folder is accepted as private.
    EXPECT_EQ(runtime::PrivateFolderRefusal(substitute), "");
    // Nothing was written through the link, and the next check shows the link itself was not
    // replaced.
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    EXPECT_EQ(fs::is_symlink(name), link);
    // Asking again finds the same substitute instead of making another one.
    EXPECT_EQ(WorkingCopyParentFolder(shared.Path().string()), substitute.string() + "/");
    RemoveWorkingCopyFolder(copy);
  }
}

TEST(GraphicsReport, SectionsAndLayout) {
  std::vector<std::string> report = {"[System Summary]", "OS=Linux", "[Network]", "eth0", "[Display]", "card"};
  KeepSummaryAndDisplaySections(report);
  EXPECT_EQ(report, (std::vector<std::string>{"[System Summary]", "OS=Linux", "[Display]", "card"}));
  // With neither of the two wanted sections present, the report stays whole, all three lines of
  // it, instead of becoming empty.
  std::vector<std::string> whole = {"[Network]", "eth0", "plain line"};
  KeepSummaryAndDisplaySections(whole);
  EXPECT_EQ(whole.size(), 3u);
  const std::vector<std::string> lines =
      GraphicsReportLines(plot::TAAModes::aa4q, 5, "GL 4.5", {"[Display]", "renderer: llvmpipe"});
  const std::string rule(65, '=');
  EXPECT_EQ(lines,
            (std::vector<std::string>{rule, "Used settings:", "AA mode = 4q", "Render mode = 5", rule,
                                      "Card support:", "GL 4.5", rule, "MSInfo:", "[Display]", "renderer: llvmpipe"}));
}

}  // namespace
}  // namespace vrk::app
