// Opening the reference project for each kind of call: the phase and step
// chosen, the fallbacks of a project without results, the working copy of
// a running calculation, step and phase changes against the values the
// reference project was written with, and the files written at closing.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/tests/opened_project_support.h"
#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "curves/data/curve_points.h"
#include "files/binary_file.h"
#include "files/project/phase_results.h"
#include "model/stages/calculation_stage.h"
#include "plot/plot_annotation_persistence.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// Compares with whatever step the project has loaded; the step argument merely picks the expected
// values. The caller must therefore have changed to that step first. Just X and Y are compared, as
// the model is two-dimensional.
void ExpectNodeDisplacements(TOutputProjectManager& project, const nlohmann::json& expected, int step) {
  const results::TResultData& store = project.Data().ResultData();
  for (const auto& [name, node] : expected["nodes"].items()) {
    const std::vector<double> total = node["by_step"][std::to_string(step)]["total"].get<std::vector<double>>();
    const geometry::TVrkPointRec value = store.GetVectorContourBuffer(model::ctUtot).GetVector(node["id"].get<int>());
    EXPECT_NEAR(value.X, total[0], 1e-9) << name << " step " << step;
    EXPECT_NEAR(value.Y, total[1], 1e-9) << name << " step " << step;
  }
}

TEST(OpenedProjectLoad, EachCallTypeOpensItsPhaseAndStep) {
  struct Case {
    int CallType;
    // Read as a phase or as a step depending on the call type: 1 with call type 10 means phase 1
    // and opens its last step, 2, while 3 with call type 5 means step 3 and opens its phase, 2.
    int StepOrPhase;
    int OpenedCallType;
    int Phase;
    int Step;
    const char* StepName;
  };
  // Call type 10 ends up as 5 once opened. The preview and the mesh have no step, so GetStep gives
  // -1 while the step name is still filled, with 001 and 0.
  const Case cases[] = {
      {10, -1, 5, 2, 4, "004"},                           // the last step of the last phase with results
      {10, 1, 5, 1, 2, "002"},                            // a phase given: its last step
      {5, 3, 5, 2, 3, "003"},   {4, 1, 4, 1, -1, "001"},  // the preview of phase 1
      {1, 0, 1, 0, -1, "0"},
  };
  TFootingCopy copy;
  for (const Case& c : cases) {
    SCOPED_TRACE("call type " + std::to_string(c.CallType) + " with " + std::to_string(c.StepOrPhase));
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(c.CallType), c.StepOrPhase);
    EXPECT_EQ(static_cast<int>(project->GetCallType()), c.OpenedCallType);
    EXPECT_EQ(project->GetPhase(), c.Phase);
    EXPECT_EQ(project->GetStep(), c.Step);
    EXPECT_EQ(project->GetStepName(), c.StepName);
  }
  // The same opening as the first case, now held against the phase, step and call type that the
  // reference project itself records.
  const nlohmann::json& opened = copy.Expected["opened_without_step"];
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  EXPECT_EQ(project->GetPhase(), opened["phase"].get<int>());
  EXPECT_EQ(project->GetStep(), opened["step"].get<int>());
  EXPECT_EQ(static_cast<int>(project->GetCallType()), opened["call_type"].get<int>());
  EXPECT_EQ(project->Data().GenInfo().Title, copy.Expected["project"]["title"].get<std::string>());
  ExpectNodeDisplacements(*project, copy.Expected, 4);
  EXPECT_TRUE(copy.Boxes.Entries().empty());
}

// The opening leaves the command thesaurus to its first use: the
// completer, first asked after the opening, offers the project's named
// lists and its entity proxies.
TEST(OpenedProjectLoad, TheCompleterFirstAskedAfterTheOpeningKnowsTheProjectsObjects) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  // Looks for the exact word among the completions of the prefix. The lower-case prefix phas must
  // still offer Phases, so the match of the prefix ignores case.
  const auto offers = [&](const char* prefix, const char* word) {
    const std::vector<std::string> offered = project->AutoCompleter().Completions(prefix);
    return std::find(offered.begin(), offered.end(), word) != offered.end();
  };
  EXPECT_TRUE(offers("phas", "Phases"));
  EXPECT_TRUE(offers("Steps", "Steps"));
  EXPECT_TRUE(offers("MeshSoil", "MeshSoilElements"));
  EXPECT_TRUE(offers("ResultT", "ResultTypes"));
}

TEST(OpenedProjectLoad, CopiesWithoutResultsFallBackToPreviewThenMesh) {
  TFootingCopy copy;
  // Takes away the files of steps 0 to 4, so no phase has results left and the opening falls back
  // to the preview of the last phase.
  for (int step = 0; step <= 4; ++step) copy.Remove("data.00" + std::to_string(step));
  {
    // The block closes this project before the next files are removed, so the second opening
    // starts from the folder alone.
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    EXPECT_EQ(project->GetCallType(), model::TCallType::Preview);
    EXPECT_EQ(project->GetPhase(), 2);
    EXPECT_EQ(project->FileListText(), "");
  }
  // Without the files of phases 0 to 2 there is nothing to preview either, and the generated mesh
  // is what remains.
  for (int phase = 0; phase <= 2; ++phase) copy.Remove("data.l0" + std::to_string(phase));
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  EXPECT_EQ(project->GetCallType(), model::TCallType::GeneratedMesh);
  EXPECT_EQ(project->GetStepName(), "0");
}

TEST(OpenedProjectLoad, RunningCalculationOpensTheWrittenPhaseInAWorkingCopy) {
  TFootingCopy copy;
  {
    // The kernel's curve-result file of its first step names the phase it
    // is calculating.
    files::TBinaryFile curves;
    curves.SetIntValue("GENERAL", 0, 2);
    curves.SetIntValue("GENERAL", 1, 0);
    curves.SaveAsBinary(copy.Data("data.001.cxx").string());
  }
  // Taken after the curve file is written, so that file counts as part of the project and not as a
  // change made by the opening.
  const auto before = copy.Snapshot();
  std::string workingCopy;
  {
    std::unique_ptr<TOutputProjectManager> project = copy.Open(model::TCallType::PreviewIntermediateResults, -1);
    EXPECT_EQ(project->GetPhase(), 2);
    EXPECT_EQ(project->GetCallType(), model::TCallType::PreviewIntermediateResults);
    workingCopy = project->WorkingCopyFolder();
    // An empty name has to stop the test here: a path that is empty does not exist either, so the
    // check after closing would pass without having looked at any folder.
    ASSERT_FALSE(workingCopy.empty());
    EXPECT_NE(workingCopy.find("GorvanOutputTemp-"), std::string::npos);
    // Masking out the group bits and then those of others must leave nothing, so the folder is
    // open to its owner alone.
    EXPECT_EQ(fs::status(workingCopy).permissions() & fs::perms::group_all, fs::perms::none);
    EXPECT_EQ(fs::status(workingCopy).permissions() & fs::perms::others_all, fs::perms::none);
    // A second project gets a folder of its own.
    std::unique_ptr<TOutputProjectManager> second = copy.NewProject(model::TCallType::PreviewIntermediateResults);
    EXPECT_NE(second->WorkingCopyFolder(), workingCopy);
  }
  // Closing removes the working copy, and the project folder is the same as before the opening:
  // the running calculation's files were not touched.
  EXPECT_FALSE(fs::exists(workingCopy));
  EXPECT_EQ(copy.Snapshot(), before);
}

TEST(OpenedProjectLoad, StepAndPhaseChangesLoadTheirValues) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  EXPECT_EQ(project->SetStep(3), ceNone);
  EXPECT_EQ(project->GetPhase(), 2);
  EXPECT_EQ(project->GetStep(), 3);
  ExpectNodeDisplacements(*project, copy.Expected, 3);
  EXPECT_EQ(project->SetPhase(1), ceNone);
  EXPECT_EQ(project->GetPhase(), 1);
  EXPECT_EQ(project->GetStep(), 2);
  ExpectNodeDisplacements(*project, copy.Expected, 2);
  EXPECT_EQ(project->GetPhaseStepDescription(), "Settlement [Phase_1] (1/2)");
  // The current phase, a step without file, a phase without that number.
  EXPECT_EQ(project->SetPhase(1), ceNone);
  // No file belongs to step 9, so the change is refused with an error of its own, and step 2 of
  // the change before stays current.
  EXPECT_EQ(project->SetStep(9), ceStepNotFound);
  EXPECT_EQ(project->GetStep(), 2);
  // With the cached step list switched on, a step of another phase must still be found: step 0
  // takes the project to phase 0.
  project->EnableCachedStepList();
  EXPECT_EQ(project->SetStep(0), ceNone);
  EXPECT_EQ(project->GetPhase(), 0);
  project->DisableCachedStepList();
  // The highest step of the project, not of the current phase: step 0 is current here and the
  // answer is still 4.
  EXPECT_EQ(project->GetMaxStep(), 4);
}

TEST(OpenedProjectLoad, PhaseResultsAreMadeOnceOnATaskThread) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  files::TPhaseResults* table = project->GetPhaseResults();
  ASSERT_NE(table, nullptr);
  // Steps 0 to 4 give five entries, so the table covers all phases and not just the opened one.
  EXPECT_EQ(table->Steps().Count(), 5);
  ASSERT_NE(table->GetStepResults(2), nullptr);
  EXPECT_EQ(table->GetStepResults(2)->Reached()->SumMStage,
            copy.Expected["steps"][2]["reached"]["SumMStage"].get<double>());
  // The second call returns the same table, so it is not built again and a pointer kept from the
  // first call still refers to it.
  EXPECT_EQ(project->GetPhaseResults(), table);
  EXPECT_TRUE(copy.Boxes.Entries().empty());
}

TEST(OpenedProjectLoad, ChangedPhaseListOnDiskStopsTheStepChange) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  // The file stays as it is and the list in memory is altered instead. The two differ just the
  // same, which is what the check before a step change looks at.
  project->PhaseDataList()[1].ParameterStrings().Desc = "Renamed [Phase_1]";
  EXPECT_TRUE(project->IsProjectModified());
  EXPECT_EQ(project->SetStep(3), ceProjectModified);
  EXPECT_EQ(project->GetStep(), 4);
}

// The step change reads the phase list again only when a file it comes
// from was written since the last check. A rewrite that keeps the size and
// puts the modification time back, or a file renamed over the old one, is
// still a change; the project's files lie an hour back so that the first
// check's stamps are trusted.
TEST(OpenedProjectLoad, PhaseListRewrittenBetweenStepChangesStopsTheNext) {
  // All three rewrites keep the file size. The first also puts the time back, the second does so
  // in a different file that takes over the name, and the third leaves the new time in place. A
  // check of size and modification time alone would miss the first two.
  enum TRewrite { rwInPlaceTimeKept, rwRenamedOver, rwInPlace };
  struct Case {
    const char* Name;
    TRewrite Rewrite;
  };
  const Case cases[] = {{"rewritten in place, time put back", rwInPlaceTimeKept},
                        {"another file renamed over it, time put back", rwRenamedOver},
                        {"rewritten in place", rwInPlace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TFootingCopy copy;
    const fs::path information = copy.Data("data.opi");
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(copy.Folder()))
      fs::last_write_time(file.path(), old);
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    // Two changes that go through make the project check the unchanged list and remember what it
    // saw. They end at step 4 again, so the later request for step 3 is a real change and not the
    // current step.
    ASSERT_EQ(project->SetStep(3), ceNone);
    ASSERT_EQ(project->SetStep(4), ceNone);
    std::string text;
    {
      std::ifstream in(information, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = text.find("Settlement [Phase_1]");
    ASSERT_NE(at, std::string::npos);
    // Replaces the ten letters of Settlement by ten others, so the text differs while its length,
    // and with it the file size, stays the same.
    text.replace(at, 10, "Settlemenu");
    // The replacement is written beside the original in the same folder, so that the rename can
    // put it in place in one step.
    const fs::path written = c.Rewrite == rwRenamedOver ? copy.Data("data.opi.new") : information;
    {
      // The block closes the stream before the time is set. Text written out at a later closing
      // would give the file a new time again.
      std::ofstream out(written, std::ios::binary | std::ios::trunc);
      out << text;
    }
    // For the renamed file the time is set before the rename, which carries it along to the final
    // name.
    if (c.Rewrite != rwInPlace) fs::last_write_time(written, old);
    if (written != information) fs::rename(written, information);
    EXPECT_EQ(project->SetStep(3), ceProjectModified);
    EXPECT_EQ(project->GetStep(), 4);
  }
}

TEST(OpenedProjectLoad, CommandLineObjectsInOrder) {
  TFootingCopy copy;
  // The query answers yes to this one name and no to every other. It has to be set before the
  // opening, when the command-line objects are made, and is taken back right after it because it
  // holds for the whole process.
  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "OUTPUT_USE_DEBUGGING_TOOLS"; });
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  runtime::SetHiddenToggleQuery(nullptr);
  // Class and name of each object; the first four are given no name of
  // their own.
  struct Expected {
    const char* ClassName;
    const char* Name;
  };
  const Expected expected[] = {{"TProjectHelper", ""},
                               {"TDataDumpHelper", ""},
                               {"TPlotFactory", ""},
                               {"TVrkDebugger", ""},
                               {"TVrkObservableObjectList", "Plots"},
                               {"TPlasticPointTypes", "PlasticPointTypes"},
                               {"TDefaultColors", "Colours"},
                               {"TEnvironmentHelper", "EnvironmentHelper"},
                               {"TMemoryHelper", "MemoryHelper"},
                               {"TThreadingHelper", "ThreadingHelper"},
                               {"TExceptionHelper", "ExceptionHelper"},
                               {"TListifier", "Listifier"},
                               {"TGroupInfoGetter", "GroupInfoGetter"},
                               {"TTabulateHelper", "TabulateHelper"},
                               {"TResultTypes", "ResultTypes"},
                               {"TObservablePlotTypes", "PlotTypes"},
                               {"TVrkObservableObjectList", "Phases"},
                               {"TVrkObservableObjectList", "Steps"},
                               {"TCurvePoints", "CurvePoints"}};
  const std::vector<objectmodel::TVrkObject*>& objects = project->InterpreterObjects();
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(objects.size(), std::size(expected));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]->ClassType().ClassName(), expected[i].ClassName) << "object " << i + 1;
    // The first four objects are compared by class alone; from the fifth on, index 4, the name has
    // to match as well.
    if (i >= 4) {
      EXPECT_EQ(objects[i]->GetName(), expected[i].Name) << "object " << i + 1;
    }
  }
  const std::vector<model::TCalculationStep*> steps = project->Steps();
  ASSERT_EQ(steps.size(), 5u);
  for (int step = 0; step < 5; ++step) EXPECT_EQ(steps[step]->GetName(), "Step_" + std::to_string(step));
  ASSERT_EQ(project->Phases().size(), 3u);
  EXPECT_EQ(project->Phases()[1]->Steps().Count(), 2);
  // The lookup gives the very object of the list, not an equal one, and the same holds for the
  // phase in the next check.
  EXPECT_EQ(project->GetCalculationStep(3), steps[3]);
  EXPECT_EQ(project->GetCalculationPhase(project->PhaseDataList()[2]), project->Phases()[2]);
  EXPECT_EQ(&TOutputProjectManager::GetInstance(&project->ObjectManager()), project.get());
  objectmodel::TVrkObjectManager stranger;
  // An object manager that belongs to no project makes the lookup throw, so callers do not get a
  // null to test for.
  EXPECT_THROW(TOutputProjectManager::GetInstance(&stranger), runtime::ERuntimeError);
  EXPECT_EQ(project->GetNameOfPhase(2), "Phase_2");
}

// ---- closing ----

TEST(OpenedProjectClose, WritesAnnotationsAndCurvePointsThatXmlReadersParse) {
  TFootingCopy copy;
  // These outlive the block because the files are written when the project closes, and their paths
  // can be asked for only while it is open.
  std::string annotations;
  std::string curvePoints;
  std::string recentFile;
  {
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    project->SetOnUpdateMRUFileList([&recentFile](TProjectManager* closing) { recentFile = closing->FileListText(); });
    annotations = project->ProjectDir().ANT();
    curvePoints = project->ProjectDir().NSL();
    // One node and one stress point, numbers 431 and 89. Both numbers are looked for again in the
    // written file, and the node's once more after the next opening.
    project->CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project->Data().Nodes().Get(431)));
    project->CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project->Data().StressPoints().Get(89)));
    // The command-line points follow the list; one is renamed by a script.
    ASSERT_EQ(project->CurvePointObjects()->Points(model::cptNode, model::cpcoPostCalc).size(), 1U);
    curves::TCurvePoint* stressPoint =
        project->CurvePointObjects()->Points(model::cptStressPoint, model::cpcoPostCalc).at(0);
    EXPECT_EQ(stressPoint->GetName(), "CS_1");
    // Changes the descriptive text and leaves the name alone: the file and the next opening must
    // show the new text together with CS_1.
    stressPoint->SetIdentification("Under the footing");
    auto label = std::make_unique<plot::TLabelAnnotation>();
    label->SetPosition(std::make_unique<plot::TStaticAnnotationPoint>(geometry::TVrkPointRec{1, 2, 0}));
    project->GlobalPlotAnnotations().Add(std::move(label));
  }
  EXPECT_EQ(recentFile, (copy.Folder() / "footing2d.v2dx").string() + " (step 004)");
  ASSERT_TRUE(fs::exists(annotations));
  ASSERT_TRUE(fs::exists(curvePoints));
  // Python's own XML parser reads both files, so the check does not depend on the project's
  // reader. The script prints twelve numbers. A GUID that is malformed makes uuid.UUID throw, and
  // the last line also requires that the two points have different ones.
  const auto parsed = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "a = ET.parse(r'''" +
      annotations +
      "''').getroot()\n"
      "n = ET.parse(r'''" +
      curvePoints +
      "''').getroot()\n"
      "print(1 if a.tag == 'PlotAnnotations' else 0)\n"
      "print(1 if n.tag == 'NodeStressPointList' else 0)\n"
      "print(len(a))\n"
      "print(len(n), int(n[0].find('NodeID').text), int(n[1].find('StressPointID').text))\n"
      "import uuid\n"
      "print(int([e.tag for e in n[0]] == ['NodeID', 'StructureType', 'StructureNr', 'Identification', 'Name', "
      "'GUID']))\n"
      "print(int(n[0].find('Identification').text == 'Node 431'), int(n[0].find('Name').text == 'CN_1'))\n"
      "print(int(n[1].find('Identification').text == 'Under the footing'), int(n[1].find('Name').text == "
      "'CS_1'))\n"
      "print(int(str(uuid.UUID(n[0].find('GUID').text)) != str(uuid.UUID(n[1].find('GUID').text))))\n");
  if (VRK_AVAILABLE(parsed.has_value(), "/usr/bin/python3 with numpy")) {
    // In order: both root tags are right, one annotation, two curve points, node 431, stress point
    // 89, and then six answers of yes for the tag order, the texts, the names and the GUIDs.
    EXPECT_EQ(*parsed, (std::vector<double>{1, 1, 1, 2, 431, 89, 1, 1, 1, 1, 1, 1}));
  }
  // Read again on the next opening.
  std::unique_ptr<TOutputProjectManager> again = copy.Open(CallType(10), -1);
  ASSERT_EQ(again->CurvePoints()->PostCalc().Count(), 2);
  EXPECT_EQ(again->CurvePoints()->PostCalc().GetNodeStresspoint(0).ID(), 431);
  // The texts and identities come back with the points.
  const curves::TCurvePoint* stressPoint =
      again->CurvePointObjects()->Points(model::cptStressPoint, model::cpcoPostCalc).at(0);
  EXPECT_EQ(stressPoint->GetIdentification(), "Under the footing");
  EXPECT_EQ(stressPoint->GetName(), "CS_1");
}

TEST(OpenedProjectClose, FailedLoadLeavesTheProjectFolderAsItWas) {
  TFootingCopy copy;
  copy.Remove("data.msh");
  // Taken after the mesh file is removed, so its absence is not counted as a change. The
  // comparison follows the closing, which means that neither the failed load nor the closing may
  // write into the folder.
  const auto before = copy.Snapshot();
  {
    std::unique_ptr<TOutputProjectManager> project = copy.NewProject(model::TCallType::CalculationResults);
    EXPECT_FALSE(project->InitializeProject(4));
    ASSERT_FALSE(copy.Boxes.Entries().empty());
    EXPECT_EQ(copy.Boxes.Entries().back().Caption, "Data model status");
  }
  EXPECT_EQ(copy.Snapshot(), before);
}

TEST(OpenedProjectClose, UnwritableAnnotationsKeepTheOldFile) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  const std::string annotations = project->ProjectDir().ANT();
  const std::string old = "<?xml version=\"1.0\"?>\n<PlotAnnotations/>\n";
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // project tries to replace it.
  std::ofstream(annotations) << old;
  // A change the project is to write at closing.
  auto label = std::make_unique<plot::TLabelAnnotation>();
  label->SetPosition(std::make_unique<plot::TStaticAnnotationPoint>(geometry::TVrkPointRec{1, 2, 0}));
  project->GlobalPlotAnnotations().Add(std::move(label));
  project->CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project->Data().Nodes().Get(431)));
  // A file-size limit makes every write past a few bytes fail, also for a
  // process that may write anywhere.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Passing the file-size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, which is the case wanted here, so this comes
  // before the limit is lowered.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Just the soft limit goes down to 8 bytes. The hard limit is kept, so that the process may
  // raise the soft one again without special rights.
  rlimit small = previous;
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Closing happens while the limit is in force, so the writing of the annotations and of the
  // curve points both run into it. The limit and the signal handler are put back before anything
  // is checked.
  project.reset();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  // The old text is longer than the 8 bytes allowed, so opening the file itself for writing would
  // have lost it. Finding it unchanged shows that the failed write never touched it.
  EXPECT_EQ(files::testing::ReadFileBytes(annotations), old);
  // Each file that could not be written is told of, the curve points too.
  std::vector<std::string> captions;
  for (const auto& entry : copy.Boxes.Entries()) captions.push_back(entry.Caption);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Plot annotations"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Curve points"), captions.end());
}

}  // namespace
}  // namespace vrk::app

namespace vrk::app {
namespace {

// Reached values of the curve file that a stand-in reader hands out.
class TCountedCurveRecords : public IPhaseCurveRecords {
 public:
  explicit TCountedCurveRecords(int records) : FRecords(records) {}
  bool Load(files::TProjectDir&, int) override { return true; }
  int RecordCount() const override { return FRecords; }
  // The value tells which record was copied: record 0 gives 10, record 1 gives 11. Load reports
  // success without reading anything, and the index is not checked here.
  void CopyRecord(int index, model::TReached& reached) const override { reached.SumMStage = 10.0 + index; }

 private:
  int FRecords;
};

TEST(OpenedProjectLoad, SettingsAndReachedValuesOfAnotherStep) {
  opened_project_testing::TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(opened_project_testing::CallType(10), -1);
  objectmodel::TVrkOwned<model::TCalcInfo> info;
  objectmodel::TVrkOwned<model::TReached> reached;
  project->CreateCalculationInfoAndReached(3, 2, info, reached);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->SumMStage, copy.Expected["steps"][3]["reached"]["SumMStage"].get<double>());
  // The settings refer to the same reached object that the caller receives, not to a copy of it.
  EXPECT_EQ(info->Reached(), reached.get());
  EXPECT_EQ(reached->GetName(), reached->GetObjectTypeName() + "_3");
  EXPECT_EQ(project->GetStep(), 4);  // the current step stays

  // Without the step file the phase's curve record is used, when it lies
  // within the records read.
  copy.Remove("data.003");
  std::ofstream(copy.Data("data.c02")) << "curves";
  // Phase 2 has steps 3 and 4, and the last of two records belongs to step 4, so step 3 gets
  // record 0. With a single record, step 3 would need the one before record 0, and reached comes
  // back null.
  SetPhaseCurveRecordsFactory([] { return std::make_unique<TCountedCurveRecords>(2); });
  project->CreateCalculationInfoAndReached(3, 2, info, reached);
  // The info filled by the first call is cleared, so a caller that reuses its variables does not
  // keep the settings of an earlier step.
  EXPECT_EQ(info, nullptr);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->SumMStage, 10.0);  // record 0 of 2 for step 3 of steps up to 4
  SetPhaseCurveRecordsFactory([] { return std::make_unique<TCountedCurveRecords>(1); });
  project->CreateCalculationInfoAndReached(3, 2, info, reached);
  EXPECT_EQ(reached, nullptr);
  SetPhaseCurveRecordsFactory(nullptr);
  project->CreateCalculationInfoAndReached(3, 2, info, reached);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(reached, nullptr);
}

}  // namespace
}  // namespace vrk::app
