// Damaged copies of the reference project opened, stepped and closed as the
// program does it: every damage is refused with a message that names what
// is wrong, a refused phase change leaves the project on the step it was,
// the files of the project and the user's working copies are written only
// when something changed, and a file that was not read cleanly is never
// lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "files/binary_file.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "model/entities/entity_model.h"
#include "plot/color_table.h"
#include "plot/plot_annotations.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/call_type_loaders.h"
#include "results/store/result_groups.h"
#include "views/view_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

std::string ReadText(const fs::path& file) { return files::testing::ReadFileBytes(file); }
// The stream is a temporary, so it is closed at the end of the statement and a read right after
// sees the whole text. Binary mode keeps line ends as given, which the byte comparisons below
// depend on.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}
// Changes the first occurrence only. With from = "ref": "1", the first reference to 1 in the
// entity file becomes -0 and later ones keep their value.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadText(file);
  const std::size_t at = text.find(from);
  // A text that is not found fails the test before anything is written. In a helper, ASSERT
  // returns from the helper alone, not from the test that called it.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  WriteText(file, text);
}
// Loads the block file, changes one value and writes the file back under its own name. The flag
// picks the integer or the double block of that name. Indexes count from 0: with two coordinates a
// node, index 5 of NODECOO is the second coordinate of node 3, the node the expected message
// names.
void SetBlockValue(const fs::path& file, const std::string& block, int index, double value, bool integer) {
  files::TBinaryFile blocks(file.string(), true);
  if (integer)
    blocks.SetIntValue(block, index, static_cast<std::int32_t>(value));
  else
    blocks.SetDblValue(block, index, value);
  blocks.SaveAsBinary(file.string());
}

// Gives null for an id that is not in the list. The fixture's constructor initializes the reports
// before a test body can ask.
const reports::TReportInformation* Report(int id) {
  const reports::TReportInformationList& list = reports::OutputReportInfoManager()->ReportInformationList();
  const int index = list.IndexOfID(id);
  return index >= 0 ? list.Items(index) : nullptr;
}

// Every file below the user's cache (the working copies of .ant and .nsl
// files) with its bytes.
std::map<std::string, std::string> CacheSnapshot() {
  // An unset variable or a folder not there yet gives an empty map, so files that a session
  // creates later show up as a difference between two snapshots.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::map<std::string, std::string> files;
  if (cache == nullptr || !fs::exists(cache)) return files;
  // The map is ordered by path, so two snapshots compare equal whatever order the folder is walked
  // in.
  for (const auto& entry : fs::recursive_directory_iterator(cache))
    if (entry.is_regular_file()) files[entry.path().string()] = ReadText(entry.path());
  return files;
}

// Holds one project copy and what is opened on it. Each member is built on the one declared before
// it: the project on the copy, the adapter on the project, the view on the adapter. Tests that
// loop over independent damages make local copies instead and leave these pointers empty.
class DamagedProject : public ::testing::Test {
 protected:
  DamagedProject() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
  }
  // Members would be destroyed only after this body, when the settings and reports are already
  // gone. So the view, the adapter and the project are released here first, dependents before what
  // they refer to.
  ~DamagedProject() override {
    View.reset();
    Adapter.reset();
    Project.reset();
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }
  // Opens the copy on its last step with a model view, as the main window
  // does.
  void OpenWithView() {
    Project = Copy.Open(CallType(10), -1);
    ASSERT_TRUE(Project);
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
    View = std::make_unique<visualization::TVisualizationDataModel>(*Adapter, nullptr,
                                                                    Report(views::kReportTotalDisplacements));
    View->Initialize();
    View->Visualization()->DrawPlot();
  }
  std::string BoxTexts() const { return BoxTexts(Copy); }
  // The static form serves tests that work on a local copy, whose boxes are not those of the
  // fixture's Copy.
  static std::string BoxTexts(const TFootingCopy& copy) {
    std::string texts;
    for (const auto& entry : copy.Boxes.Entries()) texts += entry.Caption + ": " + entry.Text + "\n";
    return texts;
  }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::unique_ptr<visualization::TVisualizationDataModel> View;
};

TEST_F(DamagedProject, NonsenseIsRefusedAtLoadingNamingWhereItIs) {
  struct TCase {
    const char* Name;
    std::function<void(const TFootingCopy&)> Damage;
    std::string Expected;
  };
  // Every case has a distinct text to look for, so a refusal for another reason fails the test.
  // -2147483648 is the smallest 32-bit integer and lies far below -1, the lowest step number the
  // message allows.
  const std::vector<TCase> cases = {
      {"negative stress points per element",
       [](const TFootingCopy& copy) { SetBlockValue(copy.Data("data.inp"), "GENERAL", 3, -3, true); },
       "Invalid value -3 at position 3 of INP.GENERALI: elements of 6 nodes have 3 stress points"},
      {"inflated stress points per element",
       [](const TFootingCopy& copy) { SetBlockValue(copy.Data("data.inp"), "GENERAL", 3, 3000000, true); },
       "Invalid value 3000000 at position 3 of INP.GENERALI"},
      {"coordinate that is no number",
       [](const TFootingCopy& copy) { SetBlockValue(copy.Data("data.msh"), "NODECOO", 5, std::nan(""), false); },
       "Coordinate NAN of node 3 in MSH.NODECOOR is not a finite number"},
      {"cluster reference -0",
       [](const TFootingCopy& copy) { Replace(copy.Data("data.e02"), "\"ref\": \"1\"", "\"ref\": \"-0\""); },
       "The entities of phase 2 could not be read from \""},
      {"step number no step file can have",
       [](const TFootingCopy& copy) {
         // Both files carry the start step of the phase. Changing both leaves no file with the
         // sound value 3 to be read instead.
         Replace(copy.Data("data.opi"), "StartStep=3", "StartStep=-2147483648");
         Replace(copy.ProjectFile(), "StartStep=3", "StartStep=-2147483648");
       },
       "the value -2147483648 of StartStep in [Phase2] is no step number (-1 to 999999)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A copy of its own for each case, so that the damages do not add up.
    TFootingCopy copy;
    c.Damage(copy);
    // Taken after the damage was written: equality at the end then means that opening and closing
    // wrote nothing, not that the files are undamaged.
    const auto project = copy.Snapshot();
    const auto cache = CacheSnapshot();
    {
      std::unique_ptr<TOutputProjectManager> opened = copy.NewProject(CallType(10));
      std::string recent;
      // The callback writes to a local string by reference. That string is declared after the
      // project and would be destroyed before it, so the project has to be closed while the string
      // still lives.
      opened->SetOnUpdateMRUFileList([&recent](TProjectManager* p) { recent = p->FileListText(); });
      EXPECT_FALSE(opened->InitializeProject(-1));
      ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
      EXPECT_NE(copy.Boxes.Entries()[0].Text.find(c.Expected), std::string::npos) << copy.Boxes.Entries()[0].Text;
      // Closing explicitly lets the check below cover an update made at closing, and ends the
      // callback's use of the string before the scope does.
      opened.reset();
      // Refused: no recent entry either.
      EXPECT_EQ(recent, "");
    }
    // Compared outside the block, after the project is gone, so that writes made while closing
    // count too.
    EXPECT_EQ(copy.Snapshot(), project);
    EXPECT_EQ(CacheSnapshot(), cache);
  }
}

// The damages of the entity file of phase 1, met at the change to it.
struct TEntityDamage {
  const char* Name;
  std::function<void(const fs::path&)> Damage;
};
// Three ways for the file to be unreadable: its text ends early, its text is no longer valid JSON,
// or its path is no file at all. Each function gets the path of an intact file, which the caller
// has to put back afterwards.
std::vector<TEntityDamage> EntityDamages() {
  return {
      {"cut", [](const fs::path& file) { WriteText(file, ReadText(file).substr(0, 200)); }},
      {"a line missing",
       [](const fs::path& file) {
         std::string text = ReadText(file);
         const std::size_t line = text.find("\"type\": \"Phase\",");
         // Erases from the key up to and including its line end, hence the + 1. With the key at 40
         // and the line end at 55, 16 characters go: 40 to 55.
         text.erase(line, text.find('\n', line) - line + 1);
         // Takes away just the opening quote of the key, which breaks the JSON syntax as well.
         text.erase(text.find("\"description\""), 1);
         WriteText(file, text);
       }},
      {"a folder in its place",
       [](const fs::path& file) {
         // The file has to go first, since a folder cannot be created under a name that a file
         // holds.
         fs::remove(file);
         fs::create_directory(file);
       }},
  };
}

// Opens on phase 2, damages the entity file of phase 1 and asks for that phase. The rounds share
// the fixture's copy, so each one clears the boxes at its start and closes the project and
// restores the file at its end.
TEST_F(DamagedProject, AnEntityFileThatCannotBeReadRefusesThePhaseAndTheViewStaysOnItsStep) {
  for (const TEntityDamage& damage : EntityDamages()) {
    SCOPED_TRACE(damage.Name);
    Copy.Boxes.Clear();
    OpenWithView();
    // Kept to show after the refusal that the mesh data are those of the step shown before.
    const int nodes = Project->Data().Nodes().Count();
    damage.Damage(Copy.Data("data.e01"));
    EXPECT_EQ(Project->SetPhase(1), ceDataModelError);
    ASSERT_EQ(Copy.Boxes.Entries().size(), 1u) << BoxTexts();
    EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Data model status");
    EXPECT_NE(Copy.Boxes.Entries()[0].Text.find(Copy.Data("data.e01").string()), std::string::npos);
    EXPECT_NE(Copy.Boxes.Entries()[0].Text.find("Could not build the entity-hierarchy."), std::string::npos)
        << Copy.Boxes.Entries()[0].Text;
    EXPECT_EQ(Project->GetPhase(), 2);
    EXPECT_EQ(Project->GetStep(), 4);
    // The view draws its step again over the tree of phase 2 (under the
    // address sanitizer: no entity of the abandoned build is touched).
    View->ReInitialize();
    View->Visualization()->DrawPlot();
    ASSERT_NE(Project->Model(), nullptr);
    EXPECT_FALSE(Project->Model()->IsOutOfDate());
    EXPECT_EQ(Project->Data().Nodes().Count(), nodes);
    // Another phase still opens.
    EXPECT_EQ(Project->SetPhase(0), ceNone);
    EXPECT_EQ(Project->GetStep(), 0);
    View.reset();
    Adapter.reset();
    Project.reset();
    // The last damage leaves a folder here. remove_all takes a file or a folder, and the copy that
    // follows needs the path to be free.
    fs::remove_all(Copy.Data("data.e01"));
    fs::copy_file(opened_project_testing::FootingSource() / "footing2d.v2dxdat/data.e01", Copy.Data("data.e01"));
  }
}

TEST_F(DamagedProject, AStateModelWhoseTreeFailsAsksForItOncePerStep) {
  OpenWithView();
  // Refers to the project's data and model without owning them. As a local it is gone before the
  // fixture releases the project.
  TProjectStateModel states(Project->Data(), *Project->Model());
  ASSERT_NE(states.Root(), nullptr);
  ASSERT_NE(states.GetNodeEntity(0), nullptr);
  // The tree of phase 1 cannot be built: the state entities go with the
  // tree they stood for, and the lookups answer null without building again.
  WriteText(Copy.Data("data.e01"), "{");
  // With the update locked, the phase change succeeds although the tree of phase 1 cannot be
  // built; without the lock, such a change is refused with ceDataModelError. The failure is
  // thereby left to the first lookup of the state model.
  Project->LockUpdateOnChangeStep(true);
  ASSERT_EQ(Project->SetPhase(1), ceNone);
  EXPECT_THROW(states.Root(), std::exception);
  EXPECT_EQ(states.EntityCount(), 0);
  fs::copy_file(opened_project_testing::FootingSource() / "footing2d.v2dxdat/data.e01", Copy.Data("data.e01"),
                fs::copy_options::overwrite_existing);
  // Repaired on disk meanwhile, the tree would build now: that the lookup
  // answers null shows it was not tried again for the same step.
  EXPECT_EQ(states.GetNodeEntity(0), nullptr);
  EXPECT_EQ(states.GetSoilElementEntity(0), nullptr);
  // The next step tries again.
  ASSERT_EQ(Project->SetPhase(2), ceNone);
  // Unlocked only once the project is back on phase 2, whose entity file is intact.
  Project->LockUpdateOnChangeStep(false);
  EXPECT_NE(states.GetNodeEntity(0), nullptr);
}

TEST_F(DamagedProject, AStateModelFollowsATreeThatAnotherBuilt) {
  OpenWithView();
  TProjectStateModel states(Project->Data(), *Project->Model());
  ASSERT_NE(states.Root(), nullptr);
  const model::IStateEntity* before = states.GetNodeEntity(0);
  ASSERT_NE(before, nullptr);
  // Copied as a string, because the entity is freed with its tree and its pointer must not be
  // followed after the phase change.
  const std::string description = before->Description();
  // Another phase, whose tree someone else builds first (a table, the
  // status check): the state entities follow that build, and none stands
  // for the freed tree.
  Project->LockUpdateOnChangeStep(true);
  ASSERT_EQ(Project->SetPhase(1), ceNone);
  // Asks the project's model directly and not the state model, which therefore has to notice by
  // itself that the tree was replaced.
  ASSERT_NE(Project->Model()->Root(), nullptr);
  // No call of states.Root() comes before this one: the lookup alone has to bring the state
  // entities up to date.
  const model::IStateEntity* after = states.GetNodeEntity(0);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->Description(), description);
  // One state entity for each entity of the new tree; leftovers of the old tree would make the
  // counts differ.
  EXPECT_EQ(states.EntityCount(), Project->Model()->EntityCount());
  ASSERT_EQ(Project->SetPhase(2), ceNone);
  Project->LockUpdateOnChangeStep(false);
  EXPECT_NE(states.Root(), nullptr);
}

TEST_F(DamagedProject, AFailedPhaseChangeLeavesTheDataModelAsItWas) {
  OpenWithView();
  // The reference is kept across the refused change, so the checks below read the same list object
  // and not a fresh one.
  const materials::TVrkMaterialList& materials = Project->Data().MaterialList();
  ASSERT_EQ(materials.Count(), 2);
  // A copy of the text, since loading phase 1 clears the materials it comes from.
  const std::string firstMaterial = materials.GetMaterial(0)->GetName();
  WriteText(Copy.Data("data.m01"), "damaged");
  EXPECT_EQ(Project->SetPhase(1), ceDataModelError);
  ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
  EXPECT_NE(Copy.Boxes.Entries()[0].Text.find("data.m01"), std::string::npos);
  EXPECT_EQ(Project->GetPhase(), 2);
  EXPECT_EQ(Project->GetStep(), 4);
  // The materials the loader cleared for phase 1 are those of phase 2 again.
  ASSERT_EQ(materials.Count(), 2);
  EXPECT_EQ(materials.GetMaterial(0)->GetName(), firstMaterial);
  View->ReInitialize();
  View->Visualization()->DrawPlot();
  // A view of another quantity than the one shown so far, to show that the project still serves
  // new views after the refusal. The new view is built before the assignment destroys the old one.
  View = std::make_unique<visualization::TVisualizationDataModel>(*Adapter, nullptr,
                                                                  Report(views::kReportSteadyStatePorePressures));
  View->Initialize();
  View->Visualization()->DrawPlot();
  // Still the one box of the refusal: neither the redrawing nor the new view reported anything
  // more.
  EXPECT_EQ(Copy.Boxes.Entries().size(), 1u) << BoxTexts();
}

// The 2D results loader, whose result groups the data model cannot take.
class TRaisingGroupsLoader : public results::TDataLoader2DCalculationResults {
 public:
  using TDataLoader2DCalculationResults::TDataLoader2DCalculationResults;

 protected:
  // Throws whatever groups are asked for. The text of the exception is what the status box has to
  // contain.
  void LoadResultGroupFiles(results::TResultGroupSet) override {
    throw runtime::EMathError("node vector buffer size -3000 overflows");
  }
};

TEST_F(DamagedProject, ResultGroupsTheDataModelCannotTakeStayUnloadedWithTheStatusBox) {
  Project = Copy.NewProject(CallType(10));
  // Set before the project is initialized, so that its data are loaded by this loader.
  Project->SetDataLoaderFactory([](results::TDataModel& dataModel, files::TProjectDir& projectDir) {
    return std::make_unique<TRaisingGroupsLoader>(dataModel, projectDir);
  });
  ASSERT_TRUE(Project->InitializeProject(-1));
  // The groups present after opening. They are taken out of both sides of the last comparison, so
  // that it looks only at what the request added.
  const results::TResultGroupSet before = Project->Data().LoadedResultGroups();
  model::TContourType unloaded = model::ctUtot;
  for (std::size_t i = 1; i < model::kContourTypeCount; ++i) {
    const auto contourType = static_cast<model::TContourType>(i);
    try {
      // Looks for the first contour type that needs a group not loaded yet, since a request for
      // groups already there would not reach the loader. Types for which CreateContourList throws
      // are passed over.
      if (!(results::CreateContourList({contourType}) - before).Empty()) {
        unloaded = contourType;
        break;
      }
    } catch (const std::exception&) {
    }
  }
  const model::TContourType asked[] = {unloaded};
  EXPECT_NO_THROW(Project->PrepareResultData(asked));
  ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_NE(Copy.Boxes.Entries()[0].Text.find("node vector buffer size -3000 overflows"), std::string::npos);
  // If the asked type needs group G, which was not loaded before, the right side is {G}. The left
  // side is {G} only while G is not listed as loaded; if the failed load had marked it, the left
  // side would be empty.
  EXPECT_TRUE((results::CreateContourList(asked) - before - Project->Data().LoadedResultGroups()) ==
              (results::CreateContourList(asked) - before));
}

TEST_F(DamagedProject, OpeningAndClosingLeavesNoLockFile) {
  files::testing::TTempFolder runtimeFolder;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied before the variable is set, because setenv may invalidate the pointer that getenv
  // returned.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_RUNTIME_DIR", runtimeFolder.Path().c_str(), 1);
  OpenWithView();
  ASSERT_EQ(Project->SetPhase(1), ceNone);
  // Closed before the folder is listed, dependents first, as in the fixture's destructor.
  View.reset();
  Adapter.reset();
  Project.reset();
  std::vector<std::string> left;
  // The iterator throws for a folder that does not exist, so the test also requires that the
  // session created the lock folder.
  for (const auto& entry : fs::directory_iterator(runtimeFolder.Path() / "gorvan-locks"))
    left.push_back(entry.path().filename().string());
  // The environment belongs to the whole process and later tests use it. A variable that was unset
  // is removed again, which is not the same as setting it to an empty text.
  if (old != nullptr)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  // The message is built only on failure, when there is a first entry to name.
  EXPECT_TRUE(left.empty()) << left.size() << " lock files, the first " << left.front();
}

// ---- files written at closing ----

// Four curve points with their texts; the third one is damaged when asked.
std::string CurvePointsFile(bool damaged) {
  // Builds the file entry by entry. When damaged, the stress point's number, in the last entry,
  // becomes the word "seven" while the XML stays well-formed. The counter n fills one digit of
  // each GUID, so the list may hold at most nine points.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NodeStressPointList>\n";
  const struct {
    const char* Kind;
    const char* ID;
  } points[] = {{"NodeID", "12"}, {"NodeID", "431"}, {"NodeID", "5"}, {"StressPointID", damaged ? "seven" : "7"}};
  int n = 0;
  for (const auto& point : points) {
    ++n;
    text += std::string("  <NodeStressPointNode>\n    <") + point.Kind + ">" + point.ID + "</" + point.Kind +
            ">\n    <StructureType>0</StructureType>\n    <StructureNr>0</StructureNr>\n"
            "    <Identification>Point " +
            std::to_string(n) + "</Identification>\n    <Name>CN_" + std::to_string(n) + "</Name>\n    <GUID>{0000000" +
            std::to_string(n) + "-0000-0000-0000-000000000000}</GUID>\n  </NodeStressPointNode>\n";
  }
  return text + "</NodeStressPointList>\n";
}

// Three annotations; the second one is damaged when asked.
std::string AnnotationsFile(bool damaged) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PlotAnnotations>\n";
  for (int n = 1; n <= 3; ++n) {
    // Only the X of label 2 becomes a word. The XML stays well-formed, so the damage lies in one
    // value and not in the file's structure.
    const std::string x = (damaged && n == 2) ? "one" : std::to_string(n);
    text += "  <Annotation type=\"label\">\n    <Caption>Label " + std::to_string(n) +
            "</Caption>\n    <Position type=\"static\"><Point><X>" + x +
            "</X><Y>2</Y><Z>0</Z></Point></Position>\n  </Annotation>\n";
  }
  return text + "</PlotAnnotations>\n";
}

// Runs two sessions for each case: one without a change, which must leave both files as they are,
// and one that adds a point and a label, which must write both. Only files that were not read
// cleanly may then have an .unread companion.
TEST_F(DamagedProject, FilesNotReadCleanlyAreNeverOverwritten) {
  struct TCase {
    const char* Name;
    std::string Annotations;
    std::string CurvePoints;
    bool Clean;
  };
  const std::vector<TCase> cases = {
      {"one unreadable entry each", AnnotationsFile(true), CurvePointsFile(true), false},
      {"not well-formed", "<PlotAnnotations><Annotation", "<NodeStressPointList><NodeStressPointNode><NodeID>1", false},
      {"read cleanly", AnnotationsFile(false), CurvePointsFile(false), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFootingCopy copy;
    std::string annotations;
    std::string curvePoints;
    {
      // This project serves only to learn the paths of the two working files. It is closed before
      // the test writes them.
      std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(10));
      annotations = project->ProjectDir().ANT();
      curvePoints = project->ProjectDir().NSL();
    }
    WriteText(annotations, c.Annotations);
    WriteText(curvePoints, c.CurvePoints);
    // Opened and closed without a change: both stay byte for byte.
    copy.Open(CallType(10), -1).reset();
    EXPECT_EQ(ReadText(annotations), c.Annotations);
    EXPECT_EQ(ReadText(curvePoints), c.CurvePoints);
    EXPECT_FALSE(fs::exists(annotations + ".unread"));
    EXPECT_FALSE(fs::exists(curvePoints + ".unread"));

    // Changed: files not read cleanly are kept beside the new ones, and
    // the user told.
    copy.Boxes.Clear();
    {
      std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
      // Each file needs a change of its own to be written: the added point for the curve points,
      // the label for the annotations.
      project->CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project->Data().Nodes().Get(100)));
      auto label = std::make_unique<plot::TLabelAnnotation>();
      label->SetPosition(std::make_unique<plot::TStaticAnnotationPoint>(geometry::TVrkPointRec{4, 5, 0}));
      project->GlobalPlotAnnotations().Add(std::move(label));
    }
    EXPECT_EQ(fs::exists(annotations + ".unread"), !c.Clean);
    EXPECT_EQ(fs::exists(curvePoints + ".unread"), !c.Clean);
    EXPECT_NE(ReadText(annotations), c.Annotations);
    EXPECT_NE(ReadText(curvePoints).find("<NodeID>100</NodeID>"), std::string::npos);
    if (!c.Clean) {
      // The companion holds the damaged bytes exactly as the user's file had them, not a cleaned
      // form of what could be read.
      EXPECT_EQ(ReadText(annotations + ".unread"), c.Annotations);
      EXPECT_EQ(ReadText(curvePoints + ".unread"), c.CurvePoints);
      // Both damages were told at opening already, with the file.
      ASSERT_EQ(copy.Boxes.Entries().size(), 4u) << BoxTexts(copy);
      // Entries 0 and 1 come from opening and 2 and 3 from closing, annotations before curve
      // points both times. rfind with position 0 gives 0 only if the text starts with the expected
      // words.
      EXPECT_EQ(
          copy.Boxes.Entries()[0].Text.rfind("Unable to load the global plot annotations.\n" + annotations + ": ", 0),
          0u)
          << copy.Boxes.Entries()[0].Text;
      EXPECT_EQ(copy.Boxes.Entries()[1].Caption, "Curve points");
      EXPECT_NE(copy.Boxes.Entries()[1].Text.find(curvePoints), std::string::npos);
      EXPECT_NE(copy.Boxes.Entries()[2].Text.find(annotations + ".unread"), std::string::npos);
      EXPECT_EQ(copy.Boxes.Entries()[3].Caption, "Curve points");
      EXPECT_NE(copy.Boxes.Entries()[3].Text.find(curvePoints + ".unread"), std::string::npos);
    }
  }
}

TEST_F(DamagedProject, CurvePointsKeepEveryFieldAcrossSessions) {
  std::string curvePoints;
  {
    std::unique_ptr<TOutputProjectManager> project = Copy.NewProject(CallType(10));
    curvePoints = project->ProjectDir().NSL();
  }
  const std::string written = CurvePointsFile(false);
  WriteText(curvePoints, written);
  {
    std::unique_ptr<TOutputProjectManager> project = Copy.Open(CallType(10), -1);
    ASSERT_EQ(project->CurvePoints()->PostCalc().Count(), 4);
    // The added point makes the session write the file at closing. Without a change the file would
    // stay as it was and the check would only read back the test's own text.
    project->CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project->Data().Nodes().Get(100)));
  }
  EXPECT_FALSE(fs::exists(curvePoints + ".unread"));
  // Python's parser reads every field back: nodes first, then the stress
  // point, each with the texts it was read with.
  const auto parsed = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse(r'''" +
      curvePoints +
      "''').getroot()\n"
      "points = root.findall('NodeStressPointNode')\n"
      "print(len(points))\n"
      "for p in points:\n"
      "    i = p.find('NodeID') if p.find('NodeID') is not None else p.find('StressPointID')\n"
      "    print(int(i.text))\n"
      "    print(int(p.find('Identification').text.split()[-1]))\n"
      "    name = p.find('Name').text or ''\n"
      "    print(int(name[3:]) if name.startswith('CN_') else 0)\n"
      "    print(len(p.find('GUID').text))\n");
  // The list starts with the count, 5, followed by four numbers a point: ID, last word of the
  // identification, number in the name, length of the GUID. Node 12 gives 12, 1, 1, 38; the new
  // node gives 100, 100, 5, 38, as CN_1 to CN_4 are taken. It was added last but stands before
  // stress point 7. A GUID has 32 digits, 4 hyphens and 2 braces, thus 38 characters.
  if (!VRK_AVAILABLE(parsed.has_value(), "/usr/bin/python3 with numpy")) return;
  // The new point has its kind and number and the first free generated
  // name.
  EXPECT_EQ(*parsed, (std::vector<double>{5, 12, 1, 1, 38, 431, 2, 2, 38, 5, 3, 3, 38, 100, 100, 5, 38, 7, 4, 4, 38}));
  // The list above compares only the length of a GUID; this shows that the digits of the first one
  // were kept as well.
  EXPECT_NE(ReadText(curvePoints).find("<GUID>{00000001-0000-0000-0000-000000000000}</GUID>"), std::string::npos);
}

}  // namespace
}  // namespace vrk::app
