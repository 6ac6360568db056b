// The centre-line commands as scripts and the automatic centre-line tool
// send them, on the opened reference footings with a view of the project's
// view list: the soil-cluster proxies they name, "centerlineconfig",
// "set" of the symmetry flags, "add" of criteria and of centre lines, and
// "generate" through a stand-in detection library (and once through the
// real one), also in the plane of a cross-section view.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/center_line_commands.h"
#include "app/center_line_wizard_strategy.h"
#include "app/center_lines_manager.h"
#include "app/project_entity_states.h"
#include "app/project_views.h"
#include "app/tests/opened_project_support.h"
#include "commands/interpreter.h"
#include "curves/crosssection/center_lines_cs_curve_connection.h"
#include "geometry/center_line_detection.h"
#include "materials/base/material.h"
#include "model/entities/json_entities.h"
#include "model/mesh/node.h"
#include "model/stages/calculation_stage.h"
#include "objectmodel/tagged_value.h"
#include "plot/color_table.h"
#include "reports/report_registration.h"
#include "results/centerlines/center_line_detection.h"
#include "results/centerlines/center_line_helper.h"
#include "results/crosssections/cross_section_points.h"
#include "results/datamodel/data_model.h"
#include "views/mdi_view_base.h"
#include "views/observable_plot.h"
#include "views/stored_views.h"
#include "views/view_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"

namespace vrk::app {
namespace {

using geometry::TVrkPointRec;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;
using TLines = std::vector<std::vector<TVrkPointRec>>;

// ---- a stand-in detection library ----

class TStandInLine : public geometry::ICenterLine {
 public:
  explicit TStandInLine(std::vector<TVrkPointRec> points) : FPoints(std::move(points)) {}
  std::int32_t GetPoint(std::uint64_t index, double& x, double& y, double& z, std::int32_t) const override {
    if (index >= FPoints.size()) return -2;
    x = FPoints[index].X, y = FPoints[index].Y, z = FPoints[index].Z;
    return 0;
  }
  std::int32_t GetPointCount(std::uint64_t& count) const override {
    count = FPoints.size();
    return 0;
  }
  std::int32_t GetBranchCount(std::uint64_t& count) const override {
    count = 0;
    return 0;
  }
  std::int32_t GetBranch(std::uint64_t, const geometry::ICenterLine*&) const override { return -2; }

 private:
  std::vector<TVrkPointRec> FPoints;
};

class TStandInLines : public geometry::CenterLinesVector {
 public:
  explicit TStandInLines(const TLines& lines) {
    for (const auto& points : lines) FLines.push_back(std::make_unique<TStandInLine>(points));
  }
  std::int32_t GetCenterLine(std::uint64_t index, const geometry::ICenterLine*& line) const override {
    if (index >= FLines.size()) return -2;
    line = FLines[index].get();
    return 0;
  }
  std::int32_t GetCount(std::uint64_t& count) const override {
    count = FLines.size();
    return 0;
  }

 private:
  std::vector<std::unique_ptr<TStandInLine>> FLines;
};

// Answers "Lines" to every detection (with "Status"), counting the calls
// and noting what "OnCall" says at each; the real library comes back at the
// end of the object's life.
struct TStandInDetection {
  TLines Lines;
  std::int32_t Status = 0;
  int Calls = 0;
  int Freed = 0;
  std::function<void()> OnCall;
  results::TCenterLineDetectionLibrary Before;

  TStandInDetection() {
    Before = results::SetCenterLineDetectionLibrary(
        {[this](const double*, std::uint64_t, const std::int32_t*, std::uint64_t, const std::int32_t*, std::uint64_t,
                bool, bool, geometry::CenterLinesVector*& result) {
           ++Calls;
           if (OnCall) OnCall();
           if (Status < 0) return Status;
           result = new TStandInLines(Lines);
           return Status;
         },
         [this](geometry::CenterLinesVector*& result) {
           if (result != nullptr) ++Freed;
           delete result;
           result = nullptr;
           return std::int32_t{0};
         }});
  }
  ~TStandInDetection() { results::SetCenterLineDetectionLibrary(Before); }
  TStandInDetection(const TStandInDetection&) = delete;
  TStandInDetection& operator=(const TStandInDetection&) = delete;
};

// ---- the project with one model view ----

// A model view of the project's view list without a window.
class TWindowlessModelView : public views::TMDIViewBase {
 public:
  TWindowlessModelView(std::unique_ptr<visualization::TVisualizationDataBase> data,
                       visualization::IVisualizationProject* project)
      : TMDIViewBase(std::move(data), project) {}
  std::string GetDescription() const override { return "model view"; }
  bool IsPlotView() const override { return true; }
  bool IsModelView() const override { return true; }
  void ReInitializeDisplay() override {}
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {}
};

// Records the texts it is given; runs them with the project's interpreter
// unless their command is refused here (then answers false).
class TRecordingInterpreter final : public objectmodel::TVrkInterpreter_Virtual {
 public:
  explicit TRecordingInterpreter(commands::TVrkInterpreter& real) : FReal(real) {}
  std::string MakeCommandText(const std::string& commandName,
                              const std::vector<objectmodel::TVarRec>& parameters) const override {
    return FReal.MakeCommandText(commandName, parameters);
  }
  bool PredictExecuteMaySucceed(const std::string& commandText) override {
    return FReal.PredictExecuteMaySucceed(commandText);
  }
  bool Interpret(const std::string& commandText) override {
    Texts.push_back(commandText);
    if (!Refused.empty() && commandText.rfind(Refused + " ", 0) == 0) return false;
    return FReal.Interpret(commandText);
  }
  std::vector<std::string> Texts;
  std::string Refused;

 private:
  commands::TVrkInterpreter& FReal;
};

class CenterLineCommandsTest : public ::testing::Test {
 protected:
  CenterLineCommandsTest() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
  }
  ~CenterLineCommandsTest() override {
    Project.reset();
    Copy.reset();
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }

  // Opens the footing (its last phase) with its views attached, as the main
  // window does, and one model view in them.
  void Open(bool is3D) {
    Copy = is3D ? std::make_unique<TFootingCopy>("footing3d", "footing3d.v3d") : std::make_unique<TFootingCopy>();
    Project = Copy->NewProject(CallType(10));
    TProjectViews& views = AttachProjectViews(*Project);
    ASSERT_TRUE(Project->InitializeProject(-1));
    auto data =
        std::make_unique<visualization::TVisualizationDataModel>(views.VisualizationProject(), nullptr, nullptr);
    data->Initialize();
    View = data.get();
    ASSERT_TRUE(
        views.Views().AddView(std::make_unique<TWindowlessModelView>(std::move(data), &views.VisualizationProject())));
    Plot = Project->GetPlotFromVisualizationData(View);
    ASSERT_NE(Plot, nullptr);
    Manager = Project->CenterLines();
    ASSERT_NE(Manager, nullptr);
  }

  // A windowless cross-section view of "points" (their text form) in the
  // project's views; answers its plot.
  views::TObservablePlot* OpenSection(const char* points) {
    TProjectViews& views = *ProjectViewsOf(*Project);
    auto data = std::make_unique<visualization::TVisualizationDataCrossSection>(
        views.VisualizationProject(), nullptr, views.Views().ReserveCrossSectionNumber(),
        results::TCrossSectionPoints::FromString(points));
    data->Initialize();
    const visualization::TVisualizationDataCrossSection* raw = data.get();
    EXPECT_TRUE(
        views.Views().AddView(std::make_unique<TWindowlessModelView>(std::move(data), &views.VisualizationProject())));
    return Project->GetPlotFromVisualizationData(raw);
  }

  commands::TVrkInterpreter& Interpreter() { return Project->Interpreter(); }
  // Runs the commands in order, stopping at the first failure as the
  // automatic tool does; the index of the failing one, -1 when all ran.
  int Run(const std::vector<std::string>& commands) {
    for (std::size_t i = 0; i < commands.size(); ++i)
      if (!Interpreter().Interpret(commands[i])) return static_cast<int>(i);
    return -1;
  }
  // The structural-forces lines of the view.
  results::TStructuralForcesCenterLinesList& ViewLines() {
    return View->CenterLineVisualizationData().StructuralForcesCenterLines();
  }
  // What the automatic centre-line tool does when its wizard is accepted
  // with these materials, clusters and symmetry flags (DetectCenterLines,
  // its generation command that of the wizard's plain strategy), through
  // the recording interpreter. Answers the texts it ran.
  std::vector<std::string> Detect(const std::vector<objectmodel::TVrkObject*>& materials,
                                  const std::vector<objectmodel::TVrkObject*>& clusters, const bool (&flags)[4],
                                  const std::string& refused = {}) {
    TCenterLineDetectRequest request;
    request.Materials = materials;
    request.Clusters = clusters;
    for (int i = 0; i < 4; ++i) request.Symmetry[static_cast<std::size_t>(i)] = flags[i];
    request.MakeGenerateCommand = [](objectmodel::TVrkInterpreter_Virtual& interpreter, objectmodel::TVrkObject& phase,
                                     objectmodel::TVrkObject&, objectmodel::TVrkObject& criteria) {
      return interpreter.MakeCommandText("generate",
                                         {objectmodel::ObjectVarRec(&phase), objectmodel::ObjectVarRec(&criteria)});
    };
    Recorder = std::make_unique<TRecordingInterpreter>(Interpreter());
    Recorder->Refused = refused;
    const std::vector<std::string> ran = DetectCenterLines(*Project, *Plot, request, *Recorder);
    EXPECT_EQ(ran, Recorder->Texts);
    return ran;
  }
  objectmodel::TVrkObject* Named(const char* name) const {
    objectmodel::TVrkObject* object = Project->Interpreter().Environment().FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  std::vector<std::string> History() const { return Project->SuccessfulCommands().Texts(); }

  std::unique_ptr<TFootingCopy> Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TRecordingInterpreter> Recorder;
  visualization::TVisualizationDataModel* View = nullptr;
  views::TObservablePlot* Plot = nullptr;
  TCenterLinesManager* Manager = nullptr;
};

TEST_F(CenterLineCommandsTest, SoilClusterProxiesAreNamedObjectsOfEveryStep) {
  Open(false);
  const int undoSteps = Project->ObjectManager().UndoCount();
  // The clusters of the entity file, by their description in Pascal case;
  // the mesh collections beside them.
  const struct {
    const char* Name;
    int Children;
  } clusters[] = {{"SandLayer", 40}, {"ClayLayer", 160}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as opened (step 4)" : "after the change to step 2");
    for (const auto& cluster : clusters) {
      SCOPED_TRACE(cluster.Name);
      auto* proxy = dynamic_cast<results::TEntityProxy*>(Interpreter().Environment().FindObject(cluster.Name));
      ASSERT_NE(proxy, nullptr);
      EXPECT_NE(dynamic_cast<model::TSoilClusterEntity*>(ProjectEntityOf(proxy->Entity())), nullptr);
      EXPECT_EQ(proxy->Count(), cluster.Children);
      // A proxy of a cluster shows its material.
      ASSERT_NE(dynamic_cast<results::TEntityProxyWithMaterial*>(proxy), nullptr);
      EXPECT_NE(proxy->Get(results::TEntityProxyWithMaterial::Material), nullptr);
    }
    EXPECT_EQ(Project->MeshNodesProxy()->Count(), 441);
    EXPECT_EQ(Project->MeshStressPointsProxy()->Count(), 600);
    ASSERT_NE(Project->MeshSoilElementsProxy(), nullptr);
    EXPECT_EQ(Project->MeshSoilElementsProxy()->Count(), 200);
    EXPECT_EQ(Interpreter().Environment().FindObject("MeshNodes"), Project->MeshNodesProxy());
    // Named in a command, the cluster gives its number.
    ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Clay) (ClayLayer, SandLayer)"))
        << Interpreter().LastExtraInfo();
    const results::TCenterLineCriteriaObject& made =
        *Manager->CriteriaObjects().Item(Manager->CriteriaObjects().Count() - 1);
    EXPECT_EQ(made.ClustersIDs(), (results::TClustersIDsList{2, 1}));
    if (round == 0) {
      ASSERT_EQ(Project->ChangeStep(2, 1), ceNone);
    }
  }
  // Undo takes back the commands, never the proxies: their making and
  // freeing is not recorded.
  while (Project->ObjectManager().UndoCount() > undoSteps) Project->ObjectManager().Undo();
  EXPECT_EQ(Manager->CriteriaObjects().Count(), 0);
  ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) (SandLayer)")) << Interpreter().LastExtraInfo();
  // The completions know them.
  Project->RefreshAutoCompleteThesaurus();
  const std::vector<std::string> offered = Project->AutoCompleter().Completions("SandL");
  EXPECT_NE(std::find(offered.begin(), offered.end(), "SandLayer"), offered.end());
}

// The commands of the automatic centre-line tool on both footings: the
// criteria, the symmetry flags (only in 3D), the plot's criteria, the
// detection and each new line added to the plot.
TEST_F(CenterLineCommandsTest, TheAutomaticToolsCommandsRunInOrder) {
  const struct {
    const char* Case;
    bool Is3D;
    TLines Detected;
    // Where the first and last points of the line end up.
    TVrkPointRec First, Last;
  } cases[] = {
      // The open ends of a 2D line reach the model's outline (both ends lie
      // 4 from it).
      {"2D",
       false,
       {{{4, 9, 0}, {6, 9, 0}, {8, 9, 0}, {10, 9, 0}, {12, 9, 0}, {14, 9, 0}, {16, 9, 0}}},
       {0, 9, 0},
       {20, 9, 0}},
      // x min and y min are symmetry planes the sand layer touches: the
      // line moves onto the edge where they meet.
      {"3D", true, {{{0.4, 0.3, -0.2}, {0.5, 0.2, -1}, {0.4, 0.3, -1.8}}}, {0, 0, -0.2}, {0, 0, -1.8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Open(c.Is3D);
    TStandInDetection library;
    library.Lines = c.Detected;
    const std::string criteria = "CenterLineCriteriaObject_1";
    // In 3D the flags go before the plot's criteria; in 2D none.
    std::vector<std::string> expected = {"centerlineconfig Sand SandLayer"};
    if (c.Is3D)
      for (const char* flag :
           {"xmin_symmetry True", "xmax_symmetry False", "ymin_symmetry True", "ymax_symmetry False"})
        expected.push_back("set " + criteria + "." + flag);
    for (const std::string& command :
         {"add Plot_1 " + criteria, "generate Phase_2 " + criteria, std::string("add Plot_1 CenterLine_1")})
      expected.push_back(command);
    EXPECT_EQ(Detect({Named("Sand")}, {Named("SandLayer")}, {true, false, true, false}), expected);
    // All of them ran.
    EXPECT_EQ(History(), expected);

    ASSERT_EQ(Manager->CriteriaObjects().Count(), 1);
    results::TCenterLineCriteriaObject& made = *Manager->CriteriaObjects().Item(0);
    EXPECT_EQ(made.Name(), criteria);
    EXPECT_EQ(made.ClustersIDs(), (results::TClustersIDsList{1}));
    ASSERT_EQ(made.MaterialsIDs().Count(), 1);
    EXPECT_EQ(made.MaterialsIDs().Get(0), Project->Data().MaterialList().GetItem(0)->UniqueID());
    EXPECT_EQ(made.XMinSymmetry(), c.Is3D);
    EXPECT_EQ(made.YMinSymmetry(), c.Is3D);
    EXPECT_FALSE(made.XMaxSymmetry());
    EXPECT_EQ(Manager->CriteriaObjects().GetCriteriaObjectByPlotID(Plot->UniqueID()), &made);

    // One detection over the sand layer (one connected region).
    EXPECT_EQ(library.Calls, 1);
    EXPECT_EQ(library.Freed, 1);
    ASSERT_EQ(Manager->CenterLines().Count(), 1);
    const results::TCenterLine& line = *Manager->CenterLines().CenterLine(0);
    EXPECT_EQ(line.Name(), "CenterLine_1");
    EXPECT_EQ(line.CenterLineType(), results::TCenterLineType::cltAutomatic);
    ASSERT_TRUE(Manager->CenterLines().CenterLinesInfos().ContainsCenterLineID(line.UniqueID()));
    const results::TCenterLineInfo& info = Manager->CenterLines().CenterLinesInfos().GetInfo(line.UniqueID());
    EXPECT_EQ(info.PhaseID, 2);
    EXPECT_EQ(info.CriteriaID, made.UniqueID());
    ASSERT_GE(line.Count(), 3);
    const TVrkPointRec first = line.GetPoint(0), last = line.GetPoint(line.Count() - 1);
    for (const auto& [got, expected] : {std::pair{first, c.First}, std::pair{last, c.Last}}) {
      EXPECT_NEAR(got.X, expected.X, 1e-9);
      EXPECT_NEAR(got.Y, expected.Y, 1e-9);
      EXPECT_NEAR(got.Z, expected.Z, 1e-9);
    }
    ASSERT_EQ(Interpreter().ReturnedObjects().size(), 0u) << "the last command, add, returns nothing";
    // The plot's view shows the line with its segments.
    ASSERT_EQ(ViewLines().Count(), 1);
    EXPECT_FALSE(ViewLines().Item(0)->Segments().empty());
    EXPECT_TRUE(Manager->IsAutomaticCenterLine(*ViewLines().Item(0)));
    Project.reset();
  }
}

TEST_F(CenterLineCommandsTest, AFailingStepStopsTheRest) {
  Open(true);
  TStandInDetection library;
  library.Lines = {{{5, 5, -0.5}, {5, 5, -1.5}}};
  // An entity that is no soil cluster: the tool stops at once.
  const bool flags[4] = {true, true, true, true};
  EXPECT_EQ(Detect({Named("Sand")}, {Named("Soils")}, flags), std::vector<std::string>{"centerlineconfig Sand Soils"});
  EXPECT_EQ(Interpreter().LastExtraInfo(), "Soils is neither a material nor a soil cluster");
  EXPECT_EQ(Manager->CriteriaObjects().Count(), 0);
  EXPECT_EQ(Project->AllCommands().Count(), 1);
  EXPECT_EQ(Project->SuccessfulCommands().Count(), 0);
  // Typed with lists, the same refusal.
  EXPECT_FALSE(Interpreter().Interpret("centerlineconfig (Sand) (Soils)"));
  EXPECT_EQ(Interpreter().LastExtraInfo(), "Soils is no soil cluster");
  EXPECT_EQ(Manager->CriteriaObjects().Count(), 0);

  ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) ()")) << Interpreter().LastExtraInfo();
  const struct {
    const char* Case;
    std::string Command;
    std::int32_t Status;
    const char* Message;
  } refusals[] = {
      {"a detection that fails", "generate Phase_2 CenterLineCriteriaObject_1", -3, "Exception in safecall method"},
      {"a criteria object of no collection", "generate Phase_2 CenterLineCriteriaObject_2", 0,
       "CenterLineCriteriaObject_2 is no criteria object of CenterLineCriteriaObjects"},
      {"a centre line of one point", "add " + Plot->Name() + " CenterLine_9", 0, "fewer than two points"},
  };
  objectmodel::TVrkOwned<results::TCenterLineCriteriaObject> stray =
      objectmodel::VrkNew<results::TCenterLineCriteriaObject>(&Project->ObjectManager(), &Project->Data());
  ASSERT_EQ(stray->Name(), "CenterLineCriteriaObject_2");
  objectmodel::TVrkOwned<results::TCenterLine> dot =
      objectmodel::VrkNew<results::TCenterLine>(&Project->ObjectManager());
  dot->SetName("CenterLine_9");
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.Case);
    library.Status = r.Status;
    EXPECT_FALSE(Interpreter().Interpret(r.Command));
    EXPECT_NE(Interpreter().LastExtraInfo().find(r.Message), std::string::npos) << Interpreter().LastExtraInfo();
    EXPECT_EQ(Manager->CenterLines().Count(), 0);
    EXPECT_EQ(ViewLines().Count(), 0);
  }
  EXPECT_EQ(library.Calls, 1);
}

TEST_F(CenterLineCommandsTest, ARefusedCommandOfTheToolStopsWhatDependsOnIt) {
  Open(true);
  TStandInDetection library;
  library.Lines = {{{5, 5, -0.5}, {5, 5, -1.5}}};
  const bool flags[4] = {false, true, false, true};
  // "centerlineconfig" refused: nothing else is sent.
  EXPECT_EQ(Detect({Named("Sand")}, {Named("SandLayer")}, flags, "centerlineconfig"),
            std::vector<std::string>{"centerlineconfig Sand SandLayer"});
  EXPECT_EQ(Manager->CriteriaObjects().Count(), 0);
  EXPECT_EQ(Project->SuccessfulCommands().Count(), 0);
  // "add" of the criteria refused: the criteria object and its flags are
  // made, no detection runs.
  const std::vector<std::string> ran = Detect({Named("Sand")}, {Named("SandLayer")}, flags, "add");
  const std::string criteria = "CenterLineCriteriaObject_1";
  EXPECT_EQ(ran, (std::vector<std::string>{
                     "centerlineconfig Sand SandLayer", "set " + criteria + ".xmin_symmetry False",
                     "set " + criteria + ".xmax_symmetry True", "set " + criteria + ".ymin_symmetry False",
                     "set " + criteria + ".ymax_symmetry True", "add " + Plot->Name() + " " + criteria}));
  ASSERT_EQ(Manager->CriteriaObjects().Count(), 1);
  EXPECT_TRUE(Manager->CriteriaObjects().Item(0)->XMaxSymmetry());
  EXPECT_EQ(library.Calls, 0);
  EXPECT_EQ(Manager->CenterLines().Count(), 0);
}

TEST_F(CenterLineCommandsTest, AnotherPhaseIsDetectedInItsOwnStage) {
  Open(false);
  TStandInDetection library;
  library.Lines = {{{4, 9, 0}, {10, 9, 0}, {16, 9, 0}}};
  std::vector<int> stepsSeen;
  library.OnCall = [&] { stepsSeen.push_back(Project->Data().Step()); };
  ASSERT_EQ(Project->Data().Step(), 4);
  ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) ()")) << Interpreter().LastExtraInfo();
  ASSERT_TRUE(Interpreter().Interpret("generate Phase_1 CenterLineCriteriaObject_1")) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Interpreter().LastExtraInfo(), "CenterLine_1");
  // Phase 1 ends with step 2; the project is back where it was.
  EXPECT_EQ(stepsSeen, std::vector<int>{2});
  EXPECT_EQ(Project->Data().Step(), 4);
  ASSERT_EQ(Interpreter().ReturnedObjects().size(), 1u);
  auto* line = dynamic_cast<results::TCenterLine*>(Interpreter().ReturnedObjects()[0].Object);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Manager->CenterLines().CenterLinesInfos().GetInfo(line->UniqueID()).PhaseID, 1);
  // The criteria's elements are this step's again: a centre line of them
  // finds its region.
  EXPECT_EQ(Manager->CriteriaObjects().Item(0)->ResultElements().size(), 40u);
  // Nothing found: said so, nothing added.
  library.Lines.clear();
  ASSERT_TRUE(Interpreter().Interpret("generate Phase_2 CenterLineCriteriaObject_1")) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Interpreter().LastExtraInfo(), "No center lines found");
  EXPECT_EQ(Manager->CenterLines().Count(), 1);
}

// The real detection library on the 2D sand layer, a strip 20 wide and 2
// high: one line along its middle, taken to both sides of the model.
TEST_F(CenterLineCommandsTest, TheSandLayerOfTheFootingHasOneCentreLine) {
  Open(false);
  ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) (SandLayer)")) << Interpreter().LastExtraInfo();
  ASSERT_TRUE(Interpreter().Interpret("generate Phase_2 CenterLineCriteriaObject_1")) << Interpreter().LastExtraInfo();
  ASSERT_EQ(Manager->CenterLines().Count(), 1);
  const results::TCenterLine& line = *Manager->CenterLines().CenterLine(0);
  for (int i = 0; i < line.Count(); ++i) EXPECT_NEAR(line.GetPoint(i).Y, 9, 0.05) << "point " << i;
  const double ends[] = {line.GetPoint(0).X, line.GetPoint(line.Count() - 1).X};
  EXPECT_NEAR(std::min(ends[0], ends[1]), 0, 1e-9);
  EXPECT_NEAR(std::max(ends[0], ends[1]), 20, 1e-9);
}

// The cross-section form of "generate" with the real library: the sand
// layer of footing3d (the top 2 m) cut by the vertical plane x = 5 is a
// strip 10 long and 2 high; its centre line runs along the middle of the
// strip, in the plane.
TEST_F(CenterLineCommandsTest, TheSandInAVerticalSectionHasOneCentreLineInItsPlane) {
  Open(true);
  views::TObservablePlot* section = OpenSection("cstVertical 5 0 0 5 10 0");
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) (SandLayer)")) << Interpreter().LastExtraInfo();
  results::TCenterLineCriteriaObject& criteria = *Manager->CriteriaObjects().Item(0);
  // Symmetry planes do not apply to a section.
  ASSERT_TRUE(Interpreter().Interpret("set " + criteria.Name() + ".xmin_symmetry True"));
  const std::string command = "generate " + section->Name() + " Phase_2 " + criteria.Name();
  ASSERT_TRUE(Interpreter().Interpret(command)) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Interpreter().LastExtraInfo(), "CenterLine_1");
  ASSERT_EQ(Manager->CenterLines().Count(), 1);
  const results::TCenterLine& line = *Manager->CenterLines().CenterLine(0);
  EXPECT_EQ(line.CenterLineType(), results::TCenterLineType::cltAutomatic);
  const results::TCenterLineInfo& info = Manager->CenterLines().CenterLinesInfos().GetInfo(line.UniqueID());
  EXPECT_EQ(info.PhaseID, 2);
  EXPECT_EQ(info.CriteriaID, criteria.UniqueID());
  ASSERT_GE(line.Count(), 2);
  double low = 10, high = 0;
  for (int i = 0; i < line.Count(); ++i) {
    const TVrkPointRec p = line.GetPoint(i);
    EXPECT_NEAR(p.X, 5, 1e-9) << "point " << i;
    EXPECT_NEAR(p.Z, -1, 0.05) << "point " << i;
    low = std::min(low, p.Y), high = std::max(high, p.Y);
  }
  EXPECT_LT(low, 2);
  EXPECT_GT(high, 8);
  // The criteria now use the section's plane, keep no section and hold
  // the cut sand elements (x from 4 to 6) with their neighbours.
  EXPECT_TRUE(criteria.IsCrossSectionPlaneUsed());
  EXPECT_FALSE(criteria.IsSymmetryConditionSet());
  EXPECT_EQ(criteria.CrossSection(), nullptr);
  int cut = 0;
  for (const auto& [id, element] : criteria.ResultElements()) {
    EXPECT_LE(id.AsOneBasedIndex(), 300) << "a sand element";
    double minX = 10, maxX = 0;
    for (const model::TNode* node : element->Nodes())
      minX = std::min(minX, node->Coord().X), maxX = std::max(maxX, node->Coord().X);
    if (minX < 5 && maxX > 5) ++cut;
  }
  // Two layers of five boxes of six tetrahedra.
  EXPECT_EQ(cut, 60);
  EXPECT_GT(criteria.ResultElements().size(), 60u);
  // The command as the automatic tool writes it.
  using objectmodel::ObjectVarRec;
  EXPECT_EQ(Interpreter().MakeCommandText(
                "generate", {ObjectVarRec(section), ObjectVarRec(Named("Phase_2")), ObjectVarRec(&criteria)}),
            command);
}

TEST_F(CenterLineCommandsTest, ASectionOfAnotherPhaseIsCutInItsStageAndOnlyPlaneSectionsAreTaken) {
  const struct {
    const char* Case;
    bool Is3D;
    const char* Points;
    const char* Message;  // empty: detected
    std::int32_t Status = 0;
  } cases[] = {
      {"a vertical section of footing3d", true, "cstVertical 5 0 0 5 10 0", ""},
      {"a 3D line", true, "cst3DLine 5 5 0 5 5 -5", " shows a line cross section"},
      {"a 2D line of footing2d", false, "cst2D 9.3 10 0 9.3 0 0", " shows a line cross section"},
      {"the model view", false, nullptr, " shows no cross section"},
      {"a failing detection", true, "cstVertical 5 0 0 5 10 0", "Exception in safecall method", -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Open(c.Is3D);
    TStandInDetection library;
    library.Lines = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
    std::vector<int> stepsSeen;
    library.OnCall = [&] { stepsSeen.push_back(Project->Data().Step()); };
    library.Status = c.Status;
    views::TObservablePlot* plot = c.Points != nullptr ? OpenSection(c.Points) : Plot;
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) ()")) << Interpreter().LastExtraInfo();
    ASSERT_TRUE(Interpreter().Interpret("set CenterLineCriteriaObject_1.ymax_symmetry True"));
    const bool done = Interpreter().Interpret("generate " + plot->Name() + " Phase_1 CenterLineCriteriaObject_1");
    if (*c.Message != '\0') {
      EXPECT_FALSE(done);
      if (c.Status < 0) {
        EXPECT_NE(Interpreter().LastExtraInfo().find(c.Message), std::string::npos) << Interpreter().LastExtraInfo();
        EXPECT_EQ(library.Calls, 1);
      } else {
        EXPECT_EQ(Interpreter().LastExtraInfo(),
                  plot->Name() + c.Message +
                      (c.Points != nullptr ? "; center lines are detected in plane cross sections" : ""));
        EXPECT_EQ(library.Calls, 0);
      }
      EXPECT_EQ(Manager->CenterLines().Count(), 0);
      // The criteria are as they were, the project at its step.
      const results::TCenterLineCriteriaObject& criteria = *Manager->CriteriaObjects().Item(0);
      EXPECT_TRUE(criteria.YMaxSymmetry());
      EXPECT_FALSE(criteria.IsCrossSectionPlaneUsed());
      EXPECT_EQ(Project->Data().Step(), 4);
      Project.reset();
      continue;
    }
    ASSERT_TRUE(done) << Interpreter().LastExtraInfo();
    // Phase 1 ends with step 2: the detection ran there, the project is
    // back at step 4.
    EXPECT_EQ(stepsSeen, std::vector<int>{2});
    EXPECT_EQ(Project->Data().Step(), 4);
    EXPECT_EQ(library.Freed, 1);
    ASSERT_EQ(Manager->CenterLines().Count(), 1);
    const results::TCenterLine& line = *Manager->CenterLines().CenterLine(0);
    EXPECT_EQ(Manager->CenterLines().CenterLinesInfos().GetInfo(line.UniqueID()).PhaseID, 1);
    // The library's plane points come back into the section's plane x = 5.
    for (int i = 0; i < line.Count(); ++i) EXPECT_NEAR(line.GetPoint(i).X, 5, 1e-9) << "point " << i;
    // The criteria's elements are those of this step again: a centre line
    // of the section finds them.
    results::TCenterLineCriteriaObject& criteria = *Manager->CriteriaObjects().Item(0);
    EXPECT_EQ(criteria.CrossSection(), nullptr);
    EXPECT_FALSE(criteria.IsSymmetryConditionSet());
    ASSERT_FALSE(criteria.ResultElements().empty());
    for (const auto& [id, element] : criteria.ResultElements())
      EXPECT_EQ(element, Project->Data().SoilElementList().Items(id.AsZeroBasedIndex())) << id.AsOneBasedIndex();
    Project.reset();
  }
}

// ---- structural forces in a free cross section ----

// The geostatic footing (phase 0) at depth d: the total vertical and
// horizontal stresses. Effective vertical -17 d in the sand above the water
// table at d = 2, -(34 + 9 (d - 2)) in the clay below; K0 0.5 in the sand,
// 0.6 in the clay; pore pressure -10 (d - 2) below the water table.
double FootingTotalVertical(double d) { return d <= 2 ? -17 * d : -(34 + 9 * (d - 2)) - 10 * (d - 2); }
double FootingTotalHorizontal(double d) { return d <= 2 ? -8.5 * d : -0.6 * (34 + 9 * (d - 2)) - 10 * (d - 2); }

TEST_F(CenterLineCommandsTest, ForcesInAFreeSectionKeepWorkingWhenTheirSourceCloses) {
  Open(true);
  ASSERT_EQ(Project->ChangeStep(0, 0), ceNone);
  TProjectViews& views = *ProjectViewsOf(*Project);
  // The source: a free section through the x axis, sloping down towards +y
  // (4 in y for 5 in z).
  views::TObservablePlot* sourcePlot = OpenSection("cstFree 0 3 0 10 3 0 0 7 -5");
  ASSERT_NE(sourcePlot, nullptr);
  auto* source = dynamic_cast<visualization::TVisualizationDataCrossSection*>(
      views.Views().VisualisationData(views.Views().Count() - 1));
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(static_cast<int>(source->CrossSectionType()), static_cast<int>(model::cstFree));
  auto data = std::make_unique<visualization::TVisualizationDataStructuralForcesCrossSection>(
      views.VisualizationProject(), views.Views().ReserveCrossSectionNumber(), *source);
  data->Initialize();
  visualization::TVisualizationDataStructuralForcesCrossSection* forces = data.get();
  ASSERT_TRUE(
      views.Views().AddView(std::make_unique<TWindowlessModelView>(std::move(data), &views.VisualizationProject())));
  EXPECT_EQ(forces->OriginalCrossSectionData(), &source->CrossSectionData());
  EXPECT_NE(&forces->CrossSectionData(), &source->CrossSectionData()) << "a cut of its own";
  EXPECT_EQ(forces->GetContourType(), model::ctPlaneStructureN11);
  auto* builder = dynamic_cast<visualization::TVisualizationStructuralForcesCrossSection*>(forces->Visualization());
  ASSERT_NE(builder, nullptr);
  EXPECT_TRUE(builder->HasCorrectData()) << "the section's soil is cut";

  // A manual line down the slope at x = 5.3, added by the command a script
  // writes: its segment lies in the view's plane.
  objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
      {{5.3, 3.24, -0.3}, {5.3, 6.76, -4.7}}, Manager->CenterLines().GetObjectManager(),
      results::TCenterLineType::cltManual, true, 0);
  results::TCenterLine* centerLine = made.release();
  Manager->CenterLines().Add(centerLine);
  views::TObservablePlot* plot = Project->GetPlotFromVisualizationData(forces);
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(Interpreter().Interpret("add " + plot->Name() + " " + centerLine->Name()))
      << Interpreter().LastExtraInfo();
  ASSERT_EQ(forces->GetCenterLines().Count(), 1);
  results::TStructuralForcesCenterLine& line = *forces->GetCenterLines().Item(0);
  ASSERT_EQ(line.Segments().size(), 1u);
  auto* segment = dynamic_cast<results::TCenterLineSegment3D*>(line.Segments()[0].get());
  ASSERT_NE(segment, nullptr);
  ASSERT_TRUE(segment->CrossSectionPlane().has_value());
  const geometry::TVector4d plane = *segment->CrossSectionPlane();
  // The plane 5 y + 4 z = 15.
  EXPECT_NEAR(plane[0], 0, 1e-12);
  EXPECT_NEAR(plane[2] / plane[1], 0.8, 1e-12);
  EXPECT_NEAR(plane[3] / plane[1], -3, 1e-12);
  // The section keeps its soil (a 3D model view would hide it).
  for (const model::TSoilElem* element : Project->Data().SoilElementList())
    if (element != nullptr) {
      EXPECT_TRUE(forces->EntityVisibility().IsVisible(*element));
    }

  // N_1 is the stress along the line, (16 s_yy + 25 s_zz) / 41, integrated
  // across the model's width of 10 m.
  const auto n1 = [](double d) { return 10 * (16 * FootingTotalHorizontal(d) + 25 * FootingTotalVertical(d)) / 41; };
  const auto checkN1 = [&line, &n1] {
    int checked = 0;
    for (const auto& each : line.Segments())
      for (const auto& polygon : each->GetCrossSection().CrossSectionSoilElemList().Items())
        for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
          // At the layer boundary d = 2 either layer's value.
          const double d = -point.Coord().Z, value = point.GetValue(0);
          if (std::fabs(d - 2) < 1e-9 && std::fabs(value - n1(2 + 1e-12)) < 1e-6) continue;
          EXPECT_NEAR(value, n1(d), 1e-8 * 800) << "at z = " << point.Coord().Z;
          ++checked;
        }
    return checked;
  };
  forces->GetCenterLines().CalculateCenterlines();
  EXPECT_GT(checkN1(), 4);
  builder->HandleInvalidation();
  EXPECT_EQ(builder->CenterLineItems().size(), 2u);
  double low = 0, high = 0;
  ASSERT_TRUE(forces->GetCenterLines().CalcMinMax(low, high));
  EXPECT_NEAR(low, n1(4.7), 1e-5);
  EXPECT_NEAR(high, n1(0.3), 1e-5);

  // M_12 shows a copy of its report restricted to free sections; the
  // catalogue's report keeps its modes.
  forces->SetContourType(model::ctPlaneStructureM12);
  const reports::TReportInformation* shown = forces->DisplayManager().DisplayType();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetMainContourType(), model::ctPlaneStructureM12);
  model::TCrossSectionSet freeOnly;
  freeOnly.Include(model::cstFree);
  EXPECT_TRUE(shown->CrossSectionModeSet() == freeOnly);
  const reports::TReportInformationList& catalogue = views.VisualizationProject().ReportCatalogue();
  const int index = catalogue.IndexOfID(shown->ID());
  ASSERT_GE(index, 0);
  EXPECT_NE(catalogue.Items(index), shown);
  EXPECT_EQ(forces->GetContourTitle().rfind("M_12#"), forces->GetContourTitle().size() - 5)
      << forces->GetContourTitle();
  const visualization::TTitleTextArray title = forces->DetermineTitleText();
  EXPECT_EQ(title[0].rfind(forces->GetContourTitle(), 0), 0u) << title[0];
  EXPECT_EQ(title[0].find("Cross section"), std::string::npos) << title[0];
  EXPECT_EQ(forces->DisplayManager().GetScaleGroup(), model::sgStructuralForcesBendingMoment);

  // The source view closes: the reference is cleared, the view still
  // computes its lines and redraws on its own cut.
  views::TMDIViewBase* sourceView = nullptr;
  for (int i = 0; i < views.Views().Count(); ++i)
    if (views.Views().VisualisationData(i) == source) sourceView = views.Views().Views(i);
  ASSERT_NE(sourceView, nullptr);
  ASSERT_TRUE(views.Views().RemoveView(sourceView));
  EXPECT_EQ(forces->OriginalCrossSectionData(), nullptr);
  EXPECT_EQ(forces->OriginalView(), nullptr);
  forces->SetContourType(model::ctPlaneStructureN11);
  forces->ReInitialize();
  forces->GetCenterLines().CalculateCenterlines();
  EXPECT_GT(checkN1(), 4);
  forces->Initialize();
  builder = dynamic_cast<visualization::TVisualizationStructuralForcesCrossSection*>(forces->Visualization());
  ASSERT_NE(builder, nullptr);
  builder->DrawPlot();
  EXPECT_TRUE(builder->HasCorrectData());
  EXPECT_EQ(builder->CenterLineItems().size(), 2u);
  EXPECT_NE(forces->GetDescription().find("Structural forces in volume plates"), std::string::npos)
      << forces->GetDescription();

  // Another step: the lines are evaluated anew (the footing's load of
  // phase 2 changes the stresses along the line).
  ASSERT_EQ(Project->ChangeStep(4, 2), ceNone);
  views.Views().ReInitializeViews();
  forces->GetCenterLines().CalculateCenterlines();
  EXPECT_TRUE(line.IsCalculated());
  double change = 0;
  for (const auto& each : line.Segments())
    for (const auto& polygon : each->GetCrossSection().CrossSectionSoilElemList().Items())
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points())
        change = std::max(change, std::fabs(point.GetValue(0) - n1(-point.Coord().Z)));
  EXPECT_GT(change, 1e-3);

  // Stored: "ForceType" below "DisplayManager", read back; a node without
  // one reads as ctNone (200).
  forces->SetContourType(model::ctPlaneStructureQ23);
  pugi::xml_document stored;
  forces->SaveToXML(stored.append_child("View"));
  const pugi::xml_node forceType = stored.child("View").child("DisplayManager").child("ForceType");
  ASSERT_TRUE(forceType);
  EXPECT_EQ(forceType.text().as_int(), static_cast<int>(model::ctPlaneStructureQ23));
  forces->SetContourType(model::ctPlaneStructureN11);
  forces->LoadFromXML(stored.child("View"));
  EXPECT_EQ(forces->GetContourType(), model::ctPlaneStructureQ23);
  stored.child("View").child("DisplayManager").remove_child("ForceType");
  forces->LoadFromXML(stored.child("View"));
  EXPECT_EQ(static_cast<int>(forces->GetContourType()), 200);
}

TEST_F(CenterLineCommandsTest, OnlyAFreeSectionOpensTheForcesInItsPlane) {
  Open(true);
  TProjectViews& views = *ProjectViewsOf(*Project);
  views::TOutputViewList& list = views.Views();
  const auto lastData = [&list] { return list.VisualisationData(list.Count() - 1); };
  ASSERT_NE(OpenSection("cstVertical 5 0 0 5 10 0"), nullptr);
  auto* vertical = dynamic_cast<visualization::TVisualizationDataCrossSection*>(lastData());
  ASSERT_NE(OpenSection("cstFree 0 3 0 10 3 0 0 7 -5"), nullptr);
  auto* free = dynamic_cast<visualization::TVisualizationDataCrossSection*>(lastData());
  ASSERT_TRUE(vertical != nullptr && free != nullptr);
  EXPECT_TRUE(views::TViewFactory::OffersSoilStructureForcesView(*View));
  EXPECT_FALSE(views::TViewFactory::OffersSoilStructureForcesView(*vertical));
  EXPECT_TRUE(views::TViewFactory::OffersSoilStructureForcesView(*free));
  // Without a form: no view, and the number is free again.
  views::TViewFactory::ClearViewCreators();
  const int count = list.Count();
  EXPECT_FALSE(views::TViewFactory::AddSoilStructureForcesView(list, &views.VisualizationProject(), *free, nullptr));
  EXPECT_EQ(list.Count(), count);
  const int next = list.ReserveCrossSectionNumber();
  list.FreeCrossectionNumber(next);
  views::TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructuralForcesCrossSection>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        return std::make_unique<TWindowlessModelView>(std::move(data), project);
      },
      true);
  EXPECT_FALSE(
      views::TViewFactory::AddSoilStructureForcesView(list, &views.VisualizationProject(), *vertical, nullptr));
  EXPECT_FALSE(views::TViewFactory::AddSoilStructureForcesView(list, nullptr, *free, nullptr));
  EXPECT_EQ(list.Count(), count);
  ASSERT_TRUE(views::TViewFactory::AddSoilStructureForcesView(list, &views.VisualizationProject(), *free, nullptr));
  ASSERT_EQ(list.Count(), count + 1);
  auto* forces = dynamic_cast<visualization::TVisualizationDataStructuralForcesCrossSection*>(lastData());
  ASSERT_NE(forces, nullptr);
  EXPECT_EQ(forces->CrossSectionData().CrossSectionNumber(), next);
  EXPECT_EQ(forces->OriginalView(), free);
  EXPECT_TRUE(forces->CrossSectionData().GetCSPoints() == free->CrossSectionData().GetCSPoints());
  // No view of its kind opens from it, nor from a stored view.
  EXPECT_FALSE(views::TViewFactory::OffersSoilStructureForcesView(*forces));
  EXPECT_FALSE(views::TViewFactory::AddSoilStructureForcesView(list, &views.VisualizationProject(), *forces, nullptr));
  views::TStoredView stored;
  stored.SetVisualizationDataBase(forces->Clone());
  EXPECT_FALSE(views::TViewFactory::AddFromStoredView(list, stored, nullptr));
  EXPECT_EQ(list.Count(), count + 1);
  views::TViewFactory::ClearViewCreators();
}

TEST_F(CenterLineCommandsTest, TheAutomaticToolsCommandsGiveTheForcesOfASectionLinesInItsPlane) {
  Open(true);
  TProjectViews& views = *ProjectViewsOf(*Project);
  ASSERT_NE(OpenSection("cstFree 0 3 0 10 3 0 0 7 -5"), nullptr);
  auto* source = dynamic_cast<visualization::TVisualizationDataCrossSection*>(
      views.Views().VisualisationData(views.Views().Count() - 1));
  ASSERT_NE(source, nullptr);
  auto data = std::make_unique<visualization::TVisualizationDataStructuralForcesCrossSection>(
      views.VisualizationProject(), views.Views().ReserveCrossSectionNumber(), *source);
  data->Initialize();
  visualization::TVisualizationDataStructuralForcesCrossSection* forces = data.get();
  ASSERT_TRUE(
      views.Views().AddView(std::make_unique<TWindowlessModelView>(std::move(data), &views.VisualizationProject())));
  views::TObservablePlot* plot = Project->GetPlotFromVisualizationData(forces);
  ASSERT_NE(plot, nullptr);
  // The wizard of the forces view takes the cross-section strategy; the
  // section it came from has no wizard.
  EXPECT_EQ(CenterLineWizardStrategyTypeOf(*forces), cws3DCrossSection);
  EXPECT_THROW(CenterLineWizardStrategyTypeOf(*source), std::runtime_error);
  // What the automatic tool sends: the criteria, its use by the plot, the
  // detection in the plot's plane and the "add" of the line found.
  ASSERT_TRUE(Interpreter().Interpret("centerlineconfig (Sand) (SandLayer)")) << Interpreter().LastExtraInfo();
  const std::string criteria = Manager->CriteriaObjects().Item(0)->Name();
  ASSERT_TRUE(Interpreter().Interpret("add " + plot->Name() + " " + criteria)) << Interpreter().LastExtraInfo();
  ASSERT_TRUE(Interpreter().Interpret("generate " + plot->Name() + " Phase_2 " + criteria))
      << Interpreter().LastExtraInfo();
  ASSERT_EQ(Manager->CenterLines().Count(), 1);
  const std::string name = Manager->CenterLines().CenterLine(0)->Name();
  ASSERT_TRUE(Interpreter().Interpret("add " + plot->Name() + " " + name)) << Interpreter().LastExtraInfo();
  ASSERT_EQ(forces->GetCenterLines().Count(), 1);
  results::TStructuralForcesCenterLine& line = *forces->GetCenterLines().Item(0);
  ASSERT_FALSE(line.Segments().empty());
  const geometry::TVector4d plane = forces->CutPlane();
  for (const auto& segment : line.Segments()) {
    auto* inPlane = dynamic_cast<results::TCenterLineSegment3D*>(segment.get());
    ASSERT_NE(inPlane, nullptr);
    ASSERT_TRUE(inPlane->CrossSectionPlane().has_value());
    for (int k = 0; k < 4; ++k) EXPECT_NEAR((*inPlane->CrossSectionPlane())[k], plane[k], 1e-12) << k;
  }
  forces->GetCenterLines().CalculateCenterlines();
  EXPECT_TRUE(line.IsCalculated());
  int finite = 0;
  for (const auto& segment : line.Segments())
    for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
        // The line runs in the sand, on the plane.
        EXPECT_NEAR(plane[0] * point.Coord().X + plane[1] * point.Coord().Y + plane[2] * point.Coord().Z + plane[3], 0,
                    1e-9);
        EXPECT_GT(point.Coord().Z, -2 - 1e-9);
        if (std::isfinite(point.GetValue(0))) ++finite;
      }
  EXPECT_GT(finite, 2);
}

// ---- centre lines to cross-section curves ----

TEST_F(CenterLineCommandsTest, CenterLinesGiveCrossSectionCurvesPerStep) {
  Open(false);
  TProjectViews& views = *ProjectViewsOf(*Project);
  auto data = std::make_unique<visualization::TVisualizationDataStructuralForces2D>(views.VisualizationProject());
  data->Initialize();
  visualization::TVisualizationDataStructuralForces2D* forces = data.get();
  ASSERT_TRUE(
      views.Views().AddView(std::make_unique<TWindowlessModelView>(std::move(data), &views.VisualizationProject())));
  views::TObservablePlot* plot = Project->GetPlotFromVisualizationData(forces);
  ASSERT_NE(plot, nullptr);
  // Two manual lines across the plate, added as the manual tool does.
  for (const double y : {5.5, 3.5}) {
    objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
        {{4, y, 0}, {16, y, 0}}, Manager->CenterLines().GetObjectManager(), results::TCenterLineType::cltManual, false,
        0);
    results::TCenterLine* centerLine = made.release();
    Manager->CenterLines().Add(centerLine);
    ASSERT_TRUE(Interpreter().Interpret("add " + plot->Name() + " " + centerLine->Name()))
        << Interpreter().LastExtraInfo();
  }
  results::TStructuralForcesCenterLinesList& lines = forces->GetCenterLines();
  ASSERT_EQ(lines.Count(), 2);
  lines.CalculateCenterlines();
  // What the view shows before: its component and values.
  const model::TContourType viewType = forces->GetContourType();
  const auto viewValues = [&lines] {
    std::vector<double> values;
    for (int i = 0; i < lines.Count(); ++i)
      for (const auto& segment : lines.Item(i)->Segments())
        for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
          for (const results::TCrossSectionSoilElemPoint& point : polygon->Points())
            values.push_back(point.GetValue(0));
    return values;
  };
  const std::vector<double> before = viewValues();
  ASSERT_FALSE(before.empty());

  std::vector<std::int32_t> stepsSeen;
  curves::TCenterLinesCsCurvesConnectionData connection(
      lines, {"mnuMainForces"}, [this, &stepsSeen](std::int32_t step) {
        stepsSeen.push_back(step);
        ASSERT_EQ(Project->ChangeStep(step, Project->PhaseList()->DeterminePhaseIDOfStep(step)), ceNone);
      });
  EXPECT_EQ(connection.ResultMenus, std::vector<std::string>{"mnuMainForces"});
  ASSERT_EQ(connection.CenterLines().Count(), 2);
  EXPECT_NE(connection.CenterLines().Item(0), lines.Item(0)) << "copies";
  // Later edits of the view do not reach the copies.
  const double radius = lines.Item(1)->Segments()[0]->GetRadius(0);
  lines.Item(1)->Segments()[0]->SetRadius(0, 0.5);
  const curves::TCrossSectionCurveStepGroups result = connection.Factory()({0, 2, 4}, model::ct2DNx);
  EXPECT_EQ(stepsSeen, (std::vector<std::int32_t>{0, 2, 4}));
  ASSERT_EQ(result.size(), 3u);
  for (std::size_t s = 0; s < result.size(); ++s) {
    ASSERT_EQ(result[s].size(), 2u) << "a group per line, step list " << s;
    for (std::size_t g = 0; g < 2; ++g) {
      const curves::TCrossSectionCurveSegmentGroup& group = result[s][g];
      ASSERT_FALSE(group.Segments.empty());
      // The plane through the start of the line's cut, across it.
      const results::TBaseCrossSection& cut =
          connection.CenterLines().Item(static_cast<int>(g))->Segments()[0]->GetCrossSection();
      EXPECT_NEAR(group.Plane[0] * cut.P1().X + group.Plane[1] * cut.P1().Y + group.Plane[3], 0, 1e-9);
      for (const auto& segment : group.Segments)
        for (const curves::TCrossSectionCurvePoint& point : segment) {
          EXPECT_TRUE(std::isfinite(point.Value));
          EXPECT_NEAR(point.Position.Y, g == 0 ? 5.5 : 3.5, 1e-9);
        }
    }
  }
  // Steps 0 and 2 carry the same stresses, step 4 the footing's.
  const auto flat = [](const curves::TCrossSectionCurveGroups& groups) {
    std::vector<double> values;
    for (const auto& group : groups)
      for (const auto& segment : group.Segments)
        for (const auto& point : segment) values.push_back(point.Value);
    return values;
  };
  const std::vector<double> step0 = flat(result[0]), step2 = flat(result[1]), step4 = flat(result[2]);
  ASSERT_EQ(step0.size(), step2.size());
  for (std::size_t i = 0; i < step0.size(); ++i) EXPECT_NEAR(step0[i], step2[i], 1e-9) << i;
  ASSERT_EQ(step0.size(), step4.size()) << "the same cuts";
  double differs = 0;
  for (std::size_t i = 0; i < step0.size(); ++i) differs = std::max(differs, std::fabs(step0[i] - step4[i]));
  EXPECT_GT(differs, 1) << "the footing's load at step 4";
  // The geostatic normal force of the first line (-265 kN/m at y = 5.5).
  double most = 0;
  for (const auto& segment : result[0][0].Segments)
    for (const auto& point : segment) most = std::max(most, std::fabs(point.Value));
  EXPECT_NEAR(most, 265, 1);
  // The view's lines are untouched: their component and values.
  EXPECT_EQ(forces->GetContourType(), viewType);
  for (int i = 0; i < lines.Count(); ++i)
    for (const auto& segment : lines.Item(i)->Segments()) EXPECT_EQ(segment->SampleEvaluator().ContourType(), viewType);
  EXPECT_EQ(connection.CenterLines().Item(1)->Segments()[0]->GetRadius(0), radius);
  // A clone shares the copies and the menus.
  std::unique_ptr<curves::TCsCurvesConnectionData> clone = connection.Clone();
  auto* sameLines = dynamic_cast<curves::TCenterLinesCsCurvesConnectionData*>(clone.get());
  ASSERT_NE(sameLines, nullptr);
  EXPECT_EQ(&sameLines->CenterLines(), &connection.CenterLines());
  EXPECT_EQ(sameLines->ResultMenus, connection.ResultMenus);
}

// A material whose identification holds a quote and a semicolon still
// arrives in "centerlineconfig" as the one material it is: the text names
// it by its object name, one word, whatever its identification says.
TEST_F(CenterLineCommandsTest, AMaterialOfAnOddIdentificationArrivesAsOneName) {
  Open(false);
  TStandInDetection library;
  library.Lines = {{{4, 9, 0}, {10, 9, 0}, {16, 9, 0}}};
  auto* sand = dynamic_cast<materials::TVrkMaterial*>(Named("Sand"));
  ASSERT_NE(sand, nullptr);
  sand->SetIdentification("Sa\"nd; Clay");
  sand->SetName("Sa\"nd; Clay");
  const std::vector<std::string> ran = Detect({sand}, {Named("SandLayer")}, {false, false, false, false});
  ASSERT_FALSE(ran.empty());
  EXPECT_EQ(ran[0], "centerlineconfig " + sand->Name() + " SandLayer");
  ASSERT_EQ(Manager->CriteriaObjects().Count(), 1);
  const results::TCenterLineCriteriaObject& made = *Manager->CriteriaObjects().Item(0);
  ASSERT_EQ(made.MaterialsIDs().Count(), 1);
  EXPECT_EQ(made.MaterialsIDs().Get(0), sand->UniqueID());
  EXPECT_EQ(made.ClustersIDs(), (results::TClustersIDsList{1}));
  EXPECT_EQ(Manager->CenterLines().Count(), 1);
}

// The wizard's kind follows the view the tool works in; a view of no
// structural forces has none. Nothing chosen in the wizard: the commands
// stop at "centerlineconfig", which says why.
TEST_F(CenterLineCommandsTest, TheWizardKindFollowsTheViewAndNothingChosenStopsAtOnce) {
  Open(false);
  try {
    CenterLineWizardStrategyTypeOf(*View);
    ADD_FAILURE() << "a model view has no wizard";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Fatal error: automatic centerline wizard can only work with structural forces views");
  }
  EXPECT_EQ(Detect({}, {}, {false, false, false, false}), std::vector<std::string>{"centerlineconfig"});
  EXPECT_EQ(Interpreter().LastExtraInfo().rfind("No form of \"centerlineconfig\" takes these arguments", 0), 0u)
      << Interpreter().LastExtraInfo();
  EXPECT_EQ(Manager->CriteriaObjects().Count(), 0);
}

// Lines made one after the other, by the manual tool (one run, then two),
// an empty finish, two more runs and one made by hand, each take a name no
// other line of the project holds, and every line stays in the project's list
// and the view. Enough is recorded for undo meanwhile that the oldest steps
// (with copies of the list holding the first lines) fall off the stack.
TEST_F(CenterLineCommandsTest, EveryNewCentreLineTakesANameOfItsOwn) {
  Open(false);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::vector<geometry::TVrkPointRecList> batches = {
      {{4, 5.5, 0}, {16, 5.5, 0}},
      {{4, 5.5, 0}, {16, 5.5, 0}, {kNaN, kNaN, kNaN}, {4, 3.5, 0}, {10, 3.5, 0}, {16, 3.5, 0}},
      {},
      {{4, 6, 0}, {16, 6, 0}, {kNaN, kNaN, kNaN}, {4, 7, 0}, {10, 7, 0}, {16, 7, 0}, {kNaN, kNaN, kNaN}},
  };
  for (const geometry::TVrkPointRecList& points : batches) CreateCenterLinesFromPoints(*Project, *Plot, points);
  ASSERT_EQ(Project->ObjectManager().UndoCount(), Project->ObjectManager().MaxRevertStack()) << "a full stack";
  objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
      {{4, 4.5, 0}, {16, 4.5, 0}}, Manager->CenterLines().GetObjectManager(), results::TCenterLineType::cltAutomatic,
      false, 0);
  results::TCenterLine* automatic = made.release();
  Manager->CenterLines().Add(automatic);
  EXPECT_EQ(automatic->Name(), "CenterLine_6");
  ASSERT_TRUE(Interpreter().Interpret("add " + Plot->Name() + " " + automatic->Name()))
      << Interpreter().LastExtraInfo();
  // A line made after another was taken out takes the free name.
  Manager->CenterLines().Remove(Manager->CenterLines().CenterLine(0));
  CreateCenterLinesFromPoints(*Project, *Plot, {{4, 2, 0}, {16, 2, 0}});
  std::vector<std::string> names;
  for (int i = 0; i < Manager->CenterLines().Count(); ++i)
    names.push_back(Manager->CenterLines().CenterLine(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"CenterLine_2", "CenterLine_3", "CenterLine_4", "CenterLine_5",
                                             "CenterLine_6", "CenterLine_1"}));
  ASSERT_EQ(ViewLines().Count(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ViewLines().Item(i)->CenterLineUniqueID(), Manager->CenterLines().CenterLine(i)->UniqueID()) << i;
}

}  // namespace
}  // namespace vrk::app
