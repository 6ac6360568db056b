// The model view of the opened sample project reaches the project through
// its hooks: the hint box shows the hovered node's and stress point's
// values of the loaded step (checked against the reference project's
// expected values), the ruler measures the view's displayed range, and
// "Select for curves" with the curve-point selector records points in the
// project's curve points. Picks are scripted: the offscreen platform draws
// no OpenGL.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/beta_build.h"
#include "app/curves_project.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/model_view_wiring.h"
#include "app/gui/task_progress.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/window_pictures.h"
#include "app/model_view_hooks.h"
#include "app/project_entity_states.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curve_generation_wizard.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/gui/curve_table_windows.h"
#include "curves/gui/curves_manager_window.h"
#include "files/calculated_results.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_lines_2d.h"
#include "plot/color_table.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "plot/plot_types.h"
#include "reports/report_registration.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/entity_proxy.h"
#include "results/loaders/data_loader.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "test_support/numpy_check.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/hint_box_target.h"
#include "views/gui/select_structure_form.h"
#include "views/mousemodes/hint_mode.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/node_selector_mode.h"
#include "views/mousemodes/ruler_mode.h"
#include "views/mousemodes/ruler_scale.h"

namespace vrk::app {
namespace {

void PrepareHooksProgram() { gui_testing::PrepareTestProgram(); }

// Answers every pick with the scripted records.
class TScriptedPicks : public plot::TRenderer {
 public:
  // The three null arguments leave the base without anything of a real view to draw on. Drawn is
  // declared in this class and so does not exist yet while the base is constructed; its address is
  // handed over in the body, after the members have been built, and not through the base
  // constructor.
  TScriptedPicks() : plot::TRenderer(nullptr, nullptr, nullptr) { SetPlotData(&Drawn); }
  // A constant factor keeps symbol sizes independent of zoom and of the window's size.
  double GetSymbolDrawFactor() const override { return 1; }
  // A tenth of a metre a pixel, y upwards from 10 m at the top.
  geometry::TVrkPointRec ClientToWorld(int x, int y) override { return {0.1 * x, 10 - 0.1 * y, 0}; }
  // Plain pointers that this class does not own. A test keeps its symbols alive itself and assigns
  // Hits anew before the next mouse event once a symbol has gone out of scope, as the loops over
  // several nodes do at the start of each pass.
  std::vector<plot::TPlotRec*> Hits;
  // Receives what a mouse mode draws through this renderer, so that a test can read it back as
  // records instead of pixels; the ruler test looks through its interaction layer.
  plot::TPlotData Drawn;

 protected:
  // The position and the third number are ignored: every pixel hits the same records. Which node
  // or stress point counts as hovered or clicked is thus decided by Hits alone, and a pixel
  // matters just where a mode converts it with ClientToWorld. An empty Hits stands for a click on
  // empty space.
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = Hits; }
};

// A move with no button, as Qt delivers it to a panel that tracks the mouse.
void HoverMove(QWidget& panel, QPoint to) {
  // The first button argument is the one that caused the event, the second those held down; with
  // both empty the mode sees a hover and not a drag. Compare the drags of the structure tests,
  // which pass the left button as held.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), panel.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent delivers synchronously, so the panel's handlers have run when HoverMove returns and
  // a test may read the hint box on its next line.
  QApplication::sendEvent(&panel, &move);
}

// The value row of a hint group by its caption; null when absent.
const views::THintInfoNode* Row(const views::THintInfoNode* group, const std::string& caption) {
  // A null group gives a null row, and Value and Unit turn that into a text. Calls such as
  // Value(Row(moved, ...)) can therefore be chained without a check in between.
  return group != nullptr ? group->Find(caption) : nullptr;
}

// Index 1 of a row's texts is the value and index 2 the unit. For an absent row the placeholder
// makes the comparison fail with a readable message where a null pointer would end the whole
// program.
std::string Value(const views::THintInfoNode* row) { return row != nullptr ? row->Texts.at(1) : "<no row>"; }
std::string Unit(const views::THintInfoNode* row) { return row != nullptr ? row->Texts.at(2) : "<no row>"; }
std::string Caption(model::TContourType type) { return model::ContourTypeCaptions()[type]; }
// Expected numbers go through a formatter before they are compared, so the hint box and ruler
// tests compare texts as a user reads them. Two values that differ beyond the shown digits count
// as equal.
std::string Shown(double value) { return reports::FloatToRichText(value, 4); }

// Makes the copy's clay a user-defined soil model with two state
// parameters at every stress point (the script's "read" prints what the
// step files then hold).
const std::string& StateParameterScript() {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid. The constructor below runs the script with "write", and the state parameter test runs
  // it with "read".
  static const std::string script = std::string(VRK_SOURCE_DIR) + "/results/tests/data/footing2d_state_parameters.py";
  return script;
}

// Opens a private copy of the sample project in a new main window for each case and keeps pointers
// to the project, its model view and that view's data. The members are public because the checks
// shared by the offscreen and the drawn cases are free functions that take the fixture by
// reference.
class ModelViewHooksTest : public ::testing::Test {
 public:
  // A constructor cannot hold gtest's ASSERT macros, as these return a value-less result from the
  // function. Failures here are recorded with EXPECT or an early return, which leaves Form null,
  // and so each case starts by asserting that Form is set. The default argument lets TEST_F
  // construct the fixture, while StateParameterCurvesTest passes true.
  explicit ModelViewHooksTest(bool stateParameters = false) {
    if (stateParameters) {
      // The script changes the copied project's files, so it has to finish before the project is
      // opened further down; the loaded steps would otherwise lack the state parameters. A result
      // of 0 means that both the shell and the script succeeded.
      const std::string command = "/usr/bin/python3 " + StateParameterScript() + " write " + Footing.Data().string();
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Settings are redirected into the temporary folder before the program is prepared and the
    // window is created, so that a case neither depends on the settings of the person running it
    // nor changes them.
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    PrepareHooksProgram();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(800, 600);
    Window->show();
    std::string path = Footing.ProjectFile();
    // Opened with step -1, the sample comes up at its last step, 4, which the first hint test
    // asserts before it compares any values.
    int step = -1;
    int callType = 6;
    EXPECT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
    EXPECT_TRUE(Window->CheckProjectBeforeOpen(path, step, callType));
    EXPECT_TRUE(Window->OpenSelectedProject(path, step, callType));
    // Without exactly one open project there is nothing to point at; Project, Form and Data stay
    // null and the case ends at its first assertion.
    if (Window->ProjectCount() != 1) return;
    Project = Window->Project(0);
    TProjectViews* views = ProjectViewsOf(*Project);
    // The one view expected here is the model view, at place 0. Later cases build on this count:
    // after one "Create chart" they expect two views, with the chart at place 1.
    if (views == nullptr || views->Views().Count() != 1) return;
    Form = dynamic_cast<views::gui::TFrmVisualizationModel*>(views->Views().Views(0));
    if (Form == nullptr) return;
    Data = dynamic_cast<visualization::TVisualizationDataModel*>(Form->VisualizationData());
  }
  // The modes pick from the scripted records from now on.
  void ScriptPicks() { Form->SetRenderData(&Picks, &Data->PlotData(), &Data->PlotWorld()); }
  // The window goes first, while the scripted records, the project copy and the registry folder of
  // this class still exist. Project, Form and Data are plain pointers into what the window opened
  // and must not be used after this.
  ~ModelViewHooksTest() override { Window.reset(); }

  // The result is dereferenced unchecked, so the number has to belong to a node of the loaded
  // mesh. Cases take it from the expected values or, in the structure tests, compute it from the
  // mesh's regular numbering.
  model::TNode& Node(int id) { return *Project->Data().Nodes().GetNodeByID(id); }
  const nlohmann::json& ExpectedNode(const char* name) { return Footing.Expected["nodes"][name]; }
  // The symbol of a node of the loaded mesh, as the view's builder draws it.
  std::unique_ptr<plot::TPlotRecSymbolNode> NodeSymbol(int id) {
    // The caller owns the symbol. Hits keeps just its address, so the returned pointer has to be
    // stored in a variable that outlives the mouse events, and not passed on as a temporary.
    auto symbol = std::make_unique<plot::TPlotRecSymbolNode>();
    symbol->SetNode(&Node(id), id);
    return symbol;
  }
  std::vector<int> CurvePointIDs() {
    // The order is that of the project's list and is part of what the cases check. A node that is
    // taken out and chosen again comes back at the end: from first, second the list goes to
    // second, and then to second, first.
    std::vector<int> ids;
    for (const auto& entry : Project->CurvePoints()->PostCalc()) ids.push_back(entry->ID());
    return ids;
  }

  // Members are destroyed in reverse order of declaration. The folder, the project copy and the
  // picks stand before Window so that they outlast it even without the explicit reset in the
  // destructor; keep this order when adding a member that the window uses.
  files::testing::TTempFolder FFolder;
  opened_project_testing::TFootingCopy Footing;
  TScriptedPicks Picks;
  std::unique_ptr<TQovOutMainForm> Window;
  TOutputProjectManager* Project = nullptr;
  views::gui::TFrmVisualizationModel* Form = nullptr;
  visualization::TVisualizationDataModel* Data = nullptr;
};

TEST_F(ModelViewHooksTest, HintBoxShowsTheHoveredNodeOfTheLoadedStep) {
  ASSERT_NE(Form, nullptr);
  // From here on the view asks Picks for hits. The rest of the case needs no drawn picture, just
  // the real hint mode, the real hooks and the loaded step.
  ScriptPicks();
  ASSERT_EQ(Project->GetStep(), 4);
  views::gui::TFormHintBox* box = gui::ModelViewHintBoxOf(*Form);
  ASSERT_NE(box, nullptr);
  views::TManipulatorList& modes = Form->ManipulatorList();
  modes.ActivateManipulatorType<views::TManipulatorHint>();
  EXPECT_TRUE(box->isVisible());

  for (const char* name : {"surface_centre", "mid_depth_left"}) {
    SCOPED_TRACE(name);
    const nlohmann::json& expected = ExpectedNode(name);
    const int id = expected["id"];
    std::unique_ptr<plot::TPlotRecSymbolNode> symbol = NodeSymbol(id);
    // Replaces the record of the previous pass, whose symbol has been destroyed by now. The move
    // on the next line then makes the box look up this node.
    Picks.Hits = {symbol.get()};
    HoverMove(Form->Plot(), {100 + id % 50, 80});
    // The tree is searched again after every move, because the groups found for the previous node
    // say nothing about the content the box holds now.
    const views::THintInfoNode& root = box->Tree().Root;
    const views::THintInfoNode* title = root.Find("Node data");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Value(Row(title, "Node number")), std::to_string(id));
    EXPECT_EQ(Value(Row(title, "X")), Shown(expected["x"]));
    EXPECT_EQ(Value(Row(title, "Y")), Shown(expected["y"]));
    EXPECT_EQ(Unit(Row(title, "X")), "m");
    EXPECT_EQ(Row(title, "Z"), nullptr) << "a 2D project";
    const nlohmann::json& total = expected["by_step"]["4"]["total"];
    // The file holds the two components, and the magnitude is derived from them: components of 3
    // and -4 must show as 3, -4 and 5. The components keep their sign, the total has none.
    const double ux = total[0], uy = total[1];
    const views::THintInfoNode* moved = root.Find("Displacements");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Value(Row(moved, Caption(model::ctUx))), Shown(ux));
    EXPECT_EQ(Value(Row(moved, Caption(model::ctUy))), Shown(uy));
    EXPECT_EQ(Value(Row(moved, Caption(model::ctUtot))), Shown(std::hypot(ux, uy)));
    EXPECT_EQ(Unit(Row(moved, Caption(model::ctUx))), "m");
    EXPECT_FALSE(box->ChartVisible()) << "no chart for nodes";
  }
}

TEST_F(ModelViewHooksTest, HintBoxFollowsTheShownStep) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  views::gui::TFormHintBox* box = gui::ModelViewHintBoxOf(*Form);
  ASSERT_NE(box, nullptr);
  Form->ManipulatorList().ActivateManipulatorType<views::TManipulatorHint>();
  const nlohmann::json& expected = ExpectedNode("surface_centre");
  struct TCase {
    // Phase comes first here, while ChangeStep takes the step first: TCase{1, 2, true} is step 2
    // of phase 1 and becomes ChangeStep(2, 1).
    int Phase, Step;
    bool Displacements;  // none in the initial phase
  };
  // Raised with each pass, so that the second move goes to another pixel than the first and is a
  // real movement of the mouse.
  int x = 100;
  for (const TCase& c : {TCase{1, 2, true}, TCase{0, 0, false}}) {
    SCOPED_TRACE(c.Step);
    Project->ChangeStep(c.Step, c.Phase);
    ASSERT_EQ(Project->GetStep(), c.Step);
    // Made after the change of step, because Node looks the number up in the data that is loaded
    // at that moment.
    std::unique_ptr<plot::TPlotRecSymbolNode> symbol = NodeSymbol(expected["id"]);
    Picks.Hits = {symbol.get()};
    HoverMove(Form->Plot(), {x++, 90});
    ASSERT_NE(box->Tree().Root.Find("Node data"), nullptr);
    const views::THintInfoNode* moved = box->Tree().Root.Find("Displacements");
    // Checks both directions at once: the group has to be there for step 2 and has to be absent
    // for step 0. The line after it then skips the comparison of values where absence was the
    // right answer.
    ASSERT_EQ(moved != nullptr, c.Displacements);
    if (moved == nullptr) continue;
    const nlohmann::json& total = expected["by_step"][std::to_string(c.Step)]["total"];
    EXPECT_EQ(Value(Row(moved, Caption(model::ctUy))), Shown(total[1]));
  }
}

TEST_F(ModelViewHooksTest, HintBoxShowsTheStressPointWithItsChart) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  views::gui::TFormHintBox* box = gui::ModelViewHintBoxOf(*Form);
  ASSERT_NE(box, nullptr);
  const nlohmann::json& expected = Footing.Expected["stress_points"]["sand_under_footing_edge"];
  // Looked up by the number in the expected values and checked before use, since the symbol below
  // takes its number from the point itself.
  model::TStressPoint* point = Project->Data().StressPoints().Get(expected["id"]);
  ASSERT_NE(point, nullptr);
  plot::TPlotRecSymbolStressPoint symbol;
  symbol.SetStressPoint(point, point->ID());
  Picks.Hits = {&symbol};
  Form->ManipulatorList().ActivateManipulatorType<views::TManipulatorHint>();
  HoverMove(Form->Plot(), {200, 100});

  const views::THintInfoNode* title = box->Tree().Root.Find("Stress point data");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(Value(Row(title, "Stress point number")), std::to_string(int(expected["id"])));
  EXPECT_EQ(Value(Row(title, "Soil element number")), std::to_string(int(expected["element"])));
  EXPECT_EQ(Value(Row(title, "X")), Shown(expected["x"]));
  EXPECT_EQ(Value(Row(title, "Y")), Shown(expected["y"]));
  // Principal effective stresses of the step's stress record, in closed
  // form: the in-plane pair and the out-of-plane stress, most compressive
  // first.
  const nlohmann::json& stress = expected["by_step"]["4"]["stress"];
  // The in-plane pair is the centre of the stress circle minus and plus its radius. With Sxx -20,
  // Syy -60 and Sxy 15 the centre is -40 and the radius hypot(20, 15) = 25, which gives -65 and
  // -15. With Szz -24 the ascending sort yields -65, -24, -15: compression is negative, so the
  // most compressive stress comes first.
  const double sxx = stress["Sxx"], syy = stress["Syy"], szz = stress["Szz"], sxy = stress["Sxy"];
  const double centre = (sxx + syy) / 2, radius = std::hypot((sxx - syy) / 2, sxy);
  std::vector<double> principal = {centre - radius, centre + radius, szz};
  std::sort(principal.begin(), principal.end());
  const views::THintInfoNode* values = box->Tree().Root.Find("Stress point values");
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(Value(Row(values, Caption(model::ctSigmaEffective1))), Shown(principal[0]));
  EXPECT_EQ(Value(Row(values, Caption(model::ctSigmaEffective2))), Shown(principal[1]));
  EXPECT_EQ(Value(Row(values, Caption(model::ctSigmaEffective3))), Shown(principal[2]));
  // A search from the end that may start no later than position 0 is a test for a prefix. The text
  // after "kN/m" is left open, because the way the square is written is not what is checked here.
  EXPECT_EQ(Unit(Row(values, Caption(model::ctSigmaEffective1))).rfind("kN/m", 0), 0u) << "the project's stress unit";
  EXPECT_EQ(Value(Row(values, Caption(model::ctE))), Shown(expected["by_step"]["4"]["stiffness"]));
  EXPECT_EQ(Value(Row(values, Caption(model::ctC))), Shown(expected["by_step"]["4"]["cohesion"]))
      << "the sand has friction strength";
  EXPECT_TRUE(box->ChartVisible()) << "a Mohr-Coulomb material in a results view";
  EXPECT_EQ(box->Tree().Root.Find("Current value"), nullptr)
      << "the shown total displacement has no value at a stress point: no row, and nothing raised";
}

TEST_F(ModelViewHooksTest, RulerMeasuresTheDisplayedRangeOfTheView) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  // The hooks are the link between view and project that the ruler measures through; without them
  // the ruler created below would have no range, unit or value at a node.
  TModelViewHooks* hooks = gui::ModelViewHooksOf(*Form);
  ASSERT_NE(hooks, nullptr);
  // Offscreen nothing paints, so the range is found here as a build would.
  Data->Visualization()->CalcMinMax();
  const visualization::TDisplayManager& display = hooks->DisplayManager();
  const nlohmann::json& total = ExpectedNode("surface_centre")["by_step"]["4"]["total"];
  // The view shows total displacements, so the range is compared with the magnitude at this node
  // and not with a component. The small margins allow for rounding in the last digits.
  const double settled = std::hypot(double(total[0]), double(total[1]));
  EXPECT_GE(display.MaxDisplayedValue(), settled - 1e-12) << "the range holds every node's displacement";
  EXPECT_GE(display.MinDisplayedValue(), -1e-12);
  EXPECT_EQ(hooks->UnitText(), "m");

  // This ruler is made by hand for the view's panel and is not one of the view's own modes, so the
  // case itself gives it the hooks as target and makes each call that the view would make.
  views::TManipulatorIRuler ruler(&Form->Plot());
  ruler.SetTarget(hooks);
  std::unique_ptr<plot::TPlotRecSymbolNode> symbol = NodeSymbol(ExpectedNode("surface_centre")["id"]);
  Picks.Hits = {symbol.get()};
  // The order matters: the ruler has to be active before the move, and the move has to come before
  // painting so that the node under the mouse is known when the third label is drawn. Offscreen
  // nothing asks for a repaint, hence the direct call to Paint.
  ruler.Activate();
  ruler.MouseMove(30, 40);
  ruler.Paint();
  // Texts are collected in drawing order, and the checks rely on it: the zero label, the label at
  // the top of the bar, then the value at the hovered node.
  std::vector<const plot::TPlotRecText*> labels;
  int pipes = 0;
  for (const auto& rec : Picks.Drawn.GetPlotElementList(plot::layerInteraction)) {
    if (dynamic_cast<const plot::TPlotRecPipe*>(rec.get())) ++pipes;
    if (const auto* text = dynamic_cast<const plot::TPlotRecText*>(rec.get())) labels.push_back(text);
  }
  // Computes the scale a second time from the same range, so the labels are checked against the
  // ruler's rule and not against fixed numbers that would depend on the sample.
  const views::TRulerScale scale = views::RulerScale(display.MinDisplayedValue(), display.MaxDisplayedValue());
  EXPECT_EQ(pipes, 5) << "five segments above zero for a range of magnitudes";
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->FText, Shown(0) + " m");
  EXPECT_EQ(labels[1]->FText, Shown(5 * scale.Tick) + " m");
  // The top of the bar, five ticks, has to reach at least 1.2 times the largest value. For a
  // maximum of 0.05 m that is 0.06 m, so a tick must be 0.012 m or more.
  EXPECT_GE(5 * scale.Tick, 1.2 * display.MaxDisplayedValue() - 1e-12) << "the bar covers the range";
  EXPECT_EQ(labels[2]->FText, Shown(settled) + " m") << "the value at the hovered node";
  // Drawn from the node, to the view's scale.
  const double length = display.ScaleValue(5 * scale.Tick);
  EXPECT_GT(length, 0);
  EXPECT_NEAR(labels[1]->Position().X(), 10, 1e-9);
  EXPECT_NEAR(labels[1]->Position().Y(), 10, 1e-9);
  EXPECT_EQ(labels[2]->FBackgroundColor, plot::DefaultSlotColor(50));
  // Ends the ruler's work while the symbol it picked still exists. The symbol is declared after
  // the ruler and would otherwise be destroyed before it.
  ruler.DeActivate();
}

TEST_F(ModelViewHooksTest, SelectForCurvesRecordsNodesInOrderAndTheSelectorTogglesThem) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  ASSERT_NE(Project->CurvePoints(), nullptr);
  ASSERT_EQ(Project->CurvePoints()->PostCalc().Count(), 0);
  views::TManipulatorList& modes = Form->ManipulatorList();
  // Taken before the first use, because the selector is added on demand. After two nodes have been
  // selected the count must have risen by one: the second use finds the selector that the first
  // one added.
  const int builtModes = modes.Count();
  const int first = ExpectedNode("surface_centre")["id"];
  const int second = ExpectedNode("mid_depth_left")["id"];
  std::unique_ptr<plot::TPlotRecSymbolNode> firstSymbol = NodeSymbol(first);
  std::unique_ptr<plot::TPlotRecSymbolNode> secondSymbol = NodeSymbol(second);
  for (plot::TPlotRecSymbolNode* symbol : {firstSymbol.get(), secondSymbol.get()}) {
    Picks.Hits = {symbol};
    // Opening the pop-up makes the view pick at that point and adapt the items to what it hit, so
    // Hits has to be set before this call and the item's visibility read after it.
    Form->OnPopupMenuPopup({150, 150});
    QAction* select = Form->MenuItem("mnuUseinCurves");
    ASSERT_TRUE(select->isVisible());
    ASSERT_EQ(select->menu(), nullptr) << "a soil node of no structure: the item acts directly";
    select->trigger();
  }
  EXPECT_EQ(CurvePointIDs(), (std::vector<int>{first, second}));
  EXPECT_EQ(modes.Count(), builtModes + 1) << "the selector joined the view's modes at its first use";
  ASSERT_NE(dynamic_cast<views::TManipulatorNodeStressPointSelector*>(&modes.ActiveManipulator()), nullptr);

  // A click on the first node takes it out, a second click puts it back.
  Form->Plot().setFocus();
  // The same record serves two clicks in a row. Since the selector toggles, the first click
  // removes the node from the list and the second one appends it behind the other.
  Picks.Hits = {firstSymbol.get()};
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, {}, {150, 150});
  EXPECT_EQ(CurvePointIDs(), (std::vector<int>{second}));
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, {}, {150, 150});
  EXPECT_EQ(CurvePointIDs(), (std::vector<int>{second, first}));

  QTest::keyClick(Form, Qt::Key_Escape);
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0)) << "Escape returns to the default mode";
  // A click that would have removed the second node a moment ago. The unchanged list shows that
  // Escape really took the selector out of the path of the mouse events.
  Picks.Hits = {secondSymbol.get()};
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, {}, {150, 150});
  EXPECT_EQ(CurvePointIDs(), (std::vector<int>{second, first})) << "the default mode toggles nothing";
}

// While the curve-point selector is active the view shows its nodes and
// stress points, so that they can be clicked; leaving it hides again what
// was hidden before, and keeps what the user had shown.
TEST_F(ModelViewHooksTest, TheCurvePointSelectorShowsNodesAndStressPointsWhileActive) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  const model::TNode& node = Node(ExpectedNode("surface_centre")["id"]);
  const model::TStressPoint& point =
      *Project->Data().StressPoints().Get(Footing.Expected["stress_points"]["sand_under_footing_edge"]["id"]);
  // Asks for the visibility object again at each call and gives nodes first, stress points second.
  // One node and one stress point stand for all of their kind.
  const auto shown = [&] {
    const visualization::IEntityVisibility& visibility = Data->EntityVisibility();
    return std::pair{visibility.IsVisible(node), visibility.IsVisible(point)};
  };
  ASSERT_EQ(shown(), std::pair(false, false)) << "a new view hides nodes and stress points";
  views::TManipulatorList& modes = Form->ManipulatorList();
  std::unique_ptr<plot::TPlotRecSymbolNode> symbol = NodeSymbol(node.ID());
  // The assertion at its end returns from this lambda and not from the case, which is why what is
  // shown is compared again after every call.
  const auto selectForCurves = [&] {
    Picks.Hits = {symbol.get()};
    Form->OnPopupMenuPopup({150, 150});
    Form->MenuItem("mnuUseinCurves")->trigger();
    ASSERT_NE(dynamic_cast<views::TManipulatorNodeStressPointSelector*>(&modes.ActiveManipulator()), nullptr);
  };
  selectForCurves();
  EXPECT_EQ(shown(), std::pair(true, true));
  QTest::keyClick(Form, Qt::Key_Escape);
  EXPECT_EQ(shown(), std::pair(false, false));

  // This change is made as the user's own, while the selector is inactive. The selector then has
  // to put back the state it found and not simply hide both kinds: nodes stay, stress points go,
  // so the pair ends as true, false. The reference cast throws if the states are of another class,
  // which also fails the case.
  auto& states = dynamic_cast<TProjectVisibilityStates&>(Data->VisibilityManager().States());
  states.SetVisibilityOf(plot::TGlobalEntityKind::gekNodeGroups, true);
  selectForCurves();
  EXPECT_EQ(shown(), std::pair(true, true));
  QTest::keyClick(Form, Qt::Key_Escape);
  EXPECT_EQ(shown(), std::pair(true, false)) << "the nodes the user showed stay";
}

// Runs under the private X server (see the next test): the view draws the
// step with OpenGL and the hint mode picks from the drawing.
TEST_F(ModelViewHooksTest, DISABLED_HintBoxOnTheDrawnModelInChild) {
  ASSERT_NE(Form, nullptr);
  // Picking here reads what OpenGL has drawn, so the case waits until the window is exposed and
  // then gives the view another half second to build and paint the step. ScriptPicks is
  // deliberately not called.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  QTest::qWait(500);
  views::gui::TFormHintBox* box = gui::ModelViewHintBoxOf(*Form);
  ASSERT_NE(box, nullptr);
  Form->ManipulatorList().ActivateManipulatorType<views::TManipulatorHint>();
  QWidget& panel = Form->Plot();
  const views::THintInfoNode* title = nullptr;
  // Tries up to eight points along a slanted line from the middle of the view, from (0, 0) to (49,
  // 21) pixels off it, and stops at the first that gives soil data. One pixel that happens to hit
  // something else therefore does not fail the case.
  for (int step = 0; step < 8 && title == nullptr; ++step) {
    HoverMove(panel, {panel.width() / 2 + 7 * step, panel.height() / 2 + 3 * step});
    title = box->Tree().Root.Find("Soil data");
  }
  ASSERT_NE(title, nullptr) << "the model under the middle of the view";
  // For an absent row the text is "<no row>", on which stoi throws, so the case fails there and
  // goes no further with a made-up number.
  const int element = std::stoi(Value(Row(title, "Soil element number")));
  EXPECT_GE(element, 1);
  EXPECT_LE(element, 200);
  // A picture of the box for a look at it.
  const std::string picture = ::testing::TempDir() + "model_view_hint_box.png";
  EXPECT_TRUE(box->grab().save(QString::fromStdString(picture))) << picture;
}

// The cases drawn on a private X server start a child of this program
// that runs the fixture's case there; the starting case itself needs
// neither a window nor an opened project of its own.
TEST(ModelViewHooksOnScreen, HintBoxOnTheDrawnModel) {
  // The child is started with this exact suite and case name, so renaming the disabled case above
  // means changing the text here as well. The same holds for the other cases of this suite.
  test_support::RunInPrivateXServer("ModelViewHooksTest.DISABLED_HintBoxOnTheDrawnModelInChild", "800x600x24");
}

// "Create chart" on a node of the deformed mesh: a chart view opens beside
// the model view with one curve of the node's total displacement over the
// steps (the reference project's values), its menus join the main window's
// and "Save chart" writes the chart into the project's chart file.
void CheckCreateChartOpensAChartView(ModelViewHooksTest& test, bool drawn) {
  TOutputProjectManager& project = *test.Project;
  // Used in the drawn variant too: the window is then really painted, but the node under the
  // pop-up still comes from the scripted record and not from the picture.
  test.ScriptPicks();
  const nlohmann::json& expected = test.ExpectedNode("surface_centre");
  const int id = expected["id"];
  std::unique_ptr<plot::TPlotRecSymbolNode> symbol = test.NodeSymbol(id);
  test.Picks.Hits = {symbol.get()};
  test.Form->OnPopupMenuPopup({150, 150});
  QAction* create = test.Form->MenuItem("mnuCreateChart");
  ASSERT_TRUE(create->isVisible()) << "the deformed mesh charts displacements of nodes";
  create->trigger();
  // Creating a chart also records the node among the project's curve points. The curves manager
  // checks further down rely on this one entry.
  EXPECT_EQ(test.CurvePointIDs(), (std::vector<int>{id}));
  views::TOutputViewList& list = ProjectViewsOf(project)->Views();
  ASSERT_EQ(list.Count(), 2);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(list.Views(1));
  ASSERT_NE(chart, nullptr);
  curves::TGraph& graph = chart->Graph();
  ASSERT_EQ(graph.NrCurves(), 1);
  const curves::TCurve& curve = graph.Curve(0);
  ASSERT_EQ(curve.Points.size(), 5u) << "steps 0 to 4";
  // Each point carries its step number, which selects the expected values; the check does not
  // assume that the points are stored in step order. The horizontal coordinate is the step number
  // itself, the vertical one the magnitude of the displacement.
  for (const curves::TPointRec& point : curve.Points) {
    const nlohmann::json& total = expected["by_step"][std::to_string(point.FStepNo)]["total"];
    EXPECT_NEAR(point.FCoordinates[1], std::hypot(double(total[0]), double(total[1])), 1e-9)
        << "step " << point.FStepNo;
    EXPECT_EQ(point.FCoordinates[0], point.FStepNo);
  }
  // Lets pending events run, so that the new sub-window has become the active one and the menus
  // have been merged before either is looked at.
  QApplication::processEvents();
  EXPECT_EQ(qobject_cast<curves::gui::TFrmChart*>(test.Window->findChild<QMdiArea*>()->currentSubWindow()), chart)
      << "the new chart is the active window";
  bool editMenu = false;
  for (QAction* entry : test.Window->menuBar()->actions()) editMenu = editMenu || entry->text() == "&Edit";
  EXPECT_TRUE(editMenu) << "the chart's menus join the main window's";
  // Develop > "Export menu", a beta build's developer aid: the main
  // window's menus with the chart's, once, in front of the Window menu.
  QAction* exportMenu = chart->MenuItem("mnuExportmenu");
  ASSERT_NE(exportMenu, nullptr);
  // The item itself exists in every build, and the visibility of its menu is what depends on the
  // kind of build. The export below is run where a user could reach it.
  EXPECT_EQ(chart->MenuItem("mnuDevelop")->isVisible(), IsBetaBuild());
  if (IsBetaBuild()) {
    // Emptied first, so that the text read afterwards can come from this export alone and not from
    // an earlier copy.
    QGuiApplication::clipboard()->clear();
    exportMenu->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The number of plus signs is the depth in the menu tree: "+File" is a menu of the bar,
    // "++Export menu" an entry inside one. Comparing line numbers is thus enough to tell that the
    // chart's menus stand before the Window menu.
    EXPECT_EQ(lines.front().toStdString(), "+File");
    EXPECT_EQ(lines.count("+Edit"), 1) << lines.join('|').toStdString();
    EXPECT_EQ(lines.count("++Export menu"), 1);
    const qsizetype window = lines.indexOf("+Window");
    ASSERT_GE(window, 0);
    EXPECT_LT(lines.indexOf("+Edit"), window);
    EXPECT_LT(lines.indexOf("++Export menu"), window);
    EXPECT_LT(lines.indexOf("++Settings..."), window) << "the chart's Format menu";
  }
  // The active chart decides the view buttons: "Save chart" is offered,
  // "Reset view" follows the chart's zoom.
  QAction* save = test.Window->Menus().btnSaveChart;
  ASSERT_TRUE(save->isVisible());
  ASSERT_TRUE(save->isEnabled());
  QAction* reset = test.Window->Menus().btnZoomReset;
  // Visible but disabled: the button belongs to an active chart, and it has nothing to undo until
  // the chart is zoomed.
  EXPECT_TRUE(reset->isVisible());
  EXPECT_FALSE(reset->isEnabled());
  const QRectF plot = chart->Chart().PlotRect();
  // Zooms to about the upper left quarter of the plot: from 10 pixels inside its corner to its
  // centre. The button has to follow at once in both directions, with no event processing in
  // between.
  chart->Chart().ZoomToRect(QRectF(plot.topLeft() + QPointF(10, 10), plot.center()));
  EXPECT_TRUE(reset->isEnabled());
  reset->trigger();
  EXPECT_FALSE(chart->Chart().Zoomed());
  EXPECT_FALSE(reset->isEnabled());
  if (drawn) {
    QTest::qWait(300);
    const QImage shot = chart->Chart().grab().toImage();
    // Pictures go to the folder named by this variable when it is set, and to gtest's temporary
    // folder otherwise; the latter already ends with a separator, the former gets one added.
    const char* folder = std::getenv("VRK_TEST_PICTURES");
    const std::string picture =
        (folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) + "created_chart.png";
    shot.save(QString::fromStdString(picture));
    // The curve's line (its colour) between the first two steps.
    const QPointF a = chart->Chart().ValueToPixel(curve.Points[1].FCoordinates[0], curve.Points[1].FCoordinates[1]);
    const QPointF b = chart->Chart().ValueToPixel(curve.Points[2].FCoordinates[0], curve.Points[2].FCoordinates[1]);
    const QPoint middle = ((a + b) / 2).toPoint();
    // Counts pixels in a square of 5 x 5 around the middle of the segment from step 1 to step 2.
    // One bluish pixel is enough, because a thin smoothed line covers just a few of the 25 and its
    // position is rounded to whole pixels.
    int bluish = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = shot.pixelColor(middle + QPoint(dx, dy));
        if (c.blue() > 150 && c.red() < 150 && c.green() < 150) ++bluish;
      }
    EXPECT_GT(bluish, 0) << picture << ": the line between steps 1 and 2";
  }
  // Both flags have to change with the save: the chart now exists on disk, and nothing in it is
  // unsaved. The file is then read with an independent XML parser, so the check does not depend on
  // the program's own reader.
  save->trigger();
  EXPECT_TRUE(graph.OnDisk());
  EXPECT_FALSE(graph.Changed());
  const std::filesystem::path chartFile = project.ProjectDir().GXL();
  ASSERT_TRUE(std::filesystem::exists(chartFile)) << chartFile;
  pugi::xml_document written;
  ASSERT_TRUE(written.load_file(chartFile.c_str()));
  EXPECT_EQ(written.child("GraphList").select_nodes("Graph").size(), 1u);

  // The chart's buttons on the main window's tool bar: "Table", "Extreme
  // values" and "Settings" act on the active chart; "Arias" is for charts
  // of Arias intensities only.
  gui::TMainWindowMenus& menus = test.Window->Menus();
  EXPECT_FALSE(menus.tbAriasDuration->isVisible());
  ASSERT_TRUE(menus.btnTable->isVisible());
  ASSERT_TRUE(menus.btnTable->isEnabled());
  menus.btnTable->trigger();
  // Asked of the class and not of this chart: there is one table of points, shared by the charts.
  // The table of extreme values below is asked of the chart itself.
  curves::gui::TFrmTable* points = curves::gui::TFrmChart::PointTable();
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(points->isVisible());
  ASSERT_EQ(points->Table().RowCount(), 5) << "steps 0 to 4";
  EXPECT_EQ(points->Table().Row(4).FYValue, curve.Points[4].FCoordinates[1]);
  ASSERT_TRUE(menus.tbExtremeValuesTable->isVisible());
  menus.tbExtremeValuesTable->trigger();
  curves::gui::TFrmExtremeValueTable& extremes = *chart->ExtremeValueTable();
  EXPECT_TRUE(extremes.isVisible());
  EXPECT_GE(extremes.Table().RowCount(), 2) << "a minimum and a maximum at least";
  if (drawn) {
    const char* folder = std::getenv("VRK_TEST_PICTURES");
    const std::string base = folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir();
    QTest::qWait(200);
    points->grab().save(QString::fromStdString(base + "chart_points_table.png"));
    extremes.grab().save(QString::fromStdString(base + "chart_extreme_values.png"));
    test.Window->grab().save(QString::fromStdString(base + "chart_main_window.png"));
  }
  ASSERT_TRUE(menus.btnChartSettings->isVisible());
  ASSERT_TRUE(menus.btnChartSettings->isEnabled());
  bool dialogShown = false;
  // The settings dialog is modal and trigger() does not return until it is closed, so the answer
  // is scheduled beforehand. The timer fires in the dialog's own event loop, fills in the title
  // and presses OK. Were another window or none active, dialogShown would stay false.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<curves::gui::TfrmCurveOpt*>(QApplication::activeModalWidget());
    dialogShown = dialog != nullptr;
    if (dialog == nullptr) return;
    dialog->edGraphTitle->setText("Settlement of the footing");
    if (drawn) {
      const char* folder = std::getenv("VRK_TEST_PICTURES");
      const std::string base = folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir();
      dialog->grab().save(QString::fromStdString(base + "chart_settings.png"));
      // Tab 0 holds the chart's settings and tab 1 those of its first curve. The first tab is
      // selected again so that OK is pressed in the same state as in the variant without pictures.
      dialog->CurveTab()->setCurrentIndex(1);
      dialog->grab().save(QString::fromStdString(base + "chart_settings_curve.png"));
      dialog->CurveTab()->setCurrentIndex(0);
    }
    QTest::mouseClick(dialog->btOk, Qt::LeftButton);
  });
  menus.btnChartSettings->trigger();
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(graph.SettingsStrings.ChartTitle, "Settlement of the footing");
  EXPECT_NE(chart->windowTitle().toStdString().find("Settlement of the footing"), std::string::npos);
  // The new title changed the chart after its first save, so it is saved again before the curves
  // manager is opened on it.
  save->trigger();
  // Another view activated: the chart's tool windows go.
  test.Window->findChild<QMdiArea*>()->setActiveSubWindow(test.Form);
  QApplication::processEvents();
  EXPECT_FALSE(points->isVisible());
  EXPECT_FALSE(extremes.isVisible());
  EXPECT_FALSE(menus.btnChartSettings->isVisible()) << "a model view has no chart settings";
  EXPECT_FALSE(menus.tbExtremeValuesTable->isVisible());

  // The curves manager window, from the model view's Tools menu, lists the
  // saved chart with its preview; a copy follows it, a deletion takes the
  // copy away again, "Show" opens it.
  test.Form->AdjustMenuToCurrentView();
  // Read after AdjustMenuToCurrentView, which brings the item's visibility up to date for the now
  // active model view.
  QAction* manager = test.Form->MenuItem("mnuCurvesManager");
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->isVisible());
  EXPECT_EQ(manager->text().toStdString(), "&Curves manager...");
  manager->trigger();
  curves::gui::TChartMainForm* window = test.Window->CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  QTreeWidget& charts = *window->CurveList();
  ASSERT_EQ(charts.topLevelItemCount(), 1);
  EXPECT_EQ(charts.topLevelItem(0)->text(0).toStdString(), graph.SettingsStrings.ChartTitle);
  EXPECT_EQ(charts.topLevelItem(0)->text(1).toStdString(), "Step") << "no empty unit brackets";
  EXPECT_FALSE(window->Preview()->pixmap().isNull()) << "the preview stored with the chart";
  ASSERT_TRUE(window->CopyButton()->isEnabled());
  QTest::mouseClick(window->CopyButton(), Qt::LeftButton);
  ASSERT_EQ(charts.topLevelItemCount(), 2);
  // Counted from zero, so 1 is the second entry, the copy. Delete acts on the selected chart, and
  // this is what makes the next click remove the copy and leave the original in place.
  EXPECT_EQ(window->ActiveGraph(), 1) << "the copy is selected";
  QTest::mouseClick(window->DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(charts.topLevelItemCount(), 1);
  // The document still holds the content of the first reading. Loading the file again shows that
  // the deletion reached the disk and that the original chart is still in it.
  written.reset();
  ASSERT_TRUE(written.load_file(chartFile.c_str()));
  EXPECT_EQ(written.child("GraphList").select_nodes("Graph").size(), 1u) << "the list on disk follows";
  // The chart already has a view of its own, and "Show" adds a further one: the model view and two
  // chart views make three.
  QTest::mouseClick(window->ShowButton(), Qt::LeftButton);
  EXPECT_EQ(list.Count(), 3) << "the chart opens in another view";

  // "Curve points": the chart's point, renamed (a cancelled box keeps the
  // name) and deleted from the project's selection.
  window->Pages()->setCurrentWidget(window->CurvePointsFrame());
  // In this tree column 0 is the point's name, column 3 tells when it was chosen and column 4
  // names the soil its data come from.
  curves::gui::TFrameCurvePoints& points_ = *window->CurvePointsFrame();
  QTreeWidget& chosen = *points_.Points();
  ASSERT_EQ(chosen.topLevelItemCount(), 1);
  EXPECT_EQ(chosen.topLevelItem(0)->text(3).toStdString(), "Post-calc");
  EXPECT_EQ(chosen.headerItem()->columnCount(), 5) << "no Z column in 2D";
  // "Data from": the surface node lies in the sand, the soil the entity
  // file describes as "Sand layer".
  std::string sand;
  // The expected name is looked up from the entity's description and not written out here, so the
  // case does not depend on how the project names its proxies.
  for (results::TEntityProxy* proxy : project.EntityProxies())
    if (proxy->Entity() != nullptr && proxy->Entity()->Description() == "Sand layer") sand = proxy->GetName();
  ASSERT_FALSE(sand.empty()) << "a proxy of the sand";
  EXPECT_EQ(chosen.topLevelItem(0)->text(4).toStdString(), sand);
  ASSERT_TRUE(points_.RenameButton()->isEnabled());
  const std::string name = chosen.topLevelItem(0)->text(0).toStdString();
  // The box for the new name is modal, so it is closed from a timer that fires in its event loop.
  // Closing it counts as cancelling, and the name must stay as it was.
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  QTest::mouseClick(points_.RenameButton(), Qt::LeftButton);
  EXPECT_EQ(chosen.topLevelItem(0)->text(0).toStdString(), name) << "cancelled";
  // Calls the method that takes the new name directly, without going through the box again.
  points_.RenameSelectedPoint("Footing centre");
  EXPECT_EQ(chosen.topLevelItem(0)->text(0).toStdString(), "Footing centre");
  QTest::mouseClick(points_.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(chosen.topLevelItemCount(), 0);
  EXPECT_EQ(test.CurvePointIDs(), std::vector<int>{}) << "the point left the project's selection";
  EXPECT_FALSE(points_.DeleteButton()->isEnabled());
  EXPECT_FALSE(points_.RenameButton()->isEnabled());

  // "Select points" (a model view is active): the node by its number and
  // the nearest points to its position; ticking chooses the point.
  curves::gui::TFrameCurveSelectPoints& search = *window->SelectPointsFrame();
  // A negative index means that the page is not among the window's pages at the moment, although
  // the frame object itself exists. Activating the model view adds the page, which the next check
  // confirms with the same frame.
  EXPECT_LT(window->Pages()->indexOf(&search), 0) << "a chart view searches for no points";
  test.Window->findChild<QMdiArea*>()->setActiveSubWindow(test.Form);
  QApplication::processEvents();
  ASSERT_GE(window->Pages()->indexOf(&search), 0) << "the model view searches its model";
  // Asks whether the field would show if its page did. Plain isVisible would be false for any
  // field on a page that is not in front and would prove nothing here.
  EXPECT_FALSE(search.CoordinateZ()->isVisibleTo(&search)) << "no z in 2D";
  search.SearchIdEdit()->setText(QString::number(id));
  QTest::mouseClick(search.SearchIdButton(), Qt::LeftButton);
  QTreeWidget& found = *search.Found();
  ASSERT_GE(found.topLevelItemCount(), 1);
  EXPECT_EQ(found.topLevelItem(0)->text(0).toStdString(), "Node " + std::to_string(id));
  EXPECT_EQ(found.topLevelItem(0)->text(3).toStdString(), sand) << "data from";
  EXPECT_EQ(found.topLevelItem(0)->checkState(0), Qt::Unchecked);
  // Ticking and unticking a found row goes straight to the project's selection. The list was
  // emptied by the deletion above, so the node is its one entry after the tick and it is empty
  // again afterwards.
  found.topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(test.CurvePointIDs(), std::vector<int>{id});
  found.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(test.CurvePointIDs(), std::vector<int>{});
  // Searches at the exact position of the node, so its distance is zero and it has to lead the
  // list. The number of rows is limited to 50.
  search.SetSelectedPoint({double(expected["x"]), double(expected["y"]), 0});
  QTest::mouseClick(search.SearchPointsButton(), Qt::LeftButton);
  ASSERT_GE(found.topLevelItemCount(), 1);
  EXPECT_LE(found.topLevelItemCount(), 50);
  EXPECT_EQ(found.topLevelItem(0)->text(0).toStdString(), "Node " + std::to_string(id)) << "the nearest first";
  window->close();
}

TEST_F(ModelViewHooksTest, CreateChartOpensAChartView) {
  ASSERT_NE(Form, nullptr);
  CheckCreateChartOpensAChartView(*this, false);
}

TEST_F(ModelViewHooksTest, CreateChartOnAPointListedBeforeChartsThatPoint) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  const nlohmann::json& first = ExpectedNode("surface_centre");
  const nlohmann::json& second = ExpectedNode("mid_depth_left");
  std::unique_ptr<plot::TPlotRecSymbolNode> firstSymbol = NodeSymbol(first["id"]);
  std::unique_ptr<plot::TPlotRecSymbolNode> secondSymbol = NodeSymbol(second["id"]);
  views::TOutputViewList& list = ProjectViewsOf(*Project)->Views();
  // The first node is picked again at the end, when the second is the last one in the list. A
  // chart made from the last listed point would show the wrong node here, though with a single
  // point the two could not be told apart.
  for (plot::TPlotRecSymbolNode* symbol : {firstSymbol.get(), secondSymbol.get(), firstSymbol.get()}) {
    Picks.Hits = {symbol};
    Form->OnPopupMenuPopup({150, 150});
    Form->MenuItem("mnuCreateChart")->trigger();
  }
  // Three charts but two entries: a node that is in the list already is not added a second time.
  EXPECT_EQ(CurvePointIDs(), (std::vector<int>{first["id"], second["id"]}));
  ASSERT_EQ(list.Count(), 4);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(list.Views(3));
  ASSERT_NE(chart, nullptr);
  const curves::TCurve& curve = chart->Graph().Curve(0);
  ASSERT_EQ(curve.Points.size(), 5u);
  const nlohmann::json& total = first["by_step"]["4"]["total"];
  EXPECT_NEAR(curve.Points[4].FCoordinates[1], std::hypot(double(total[0]), double(total[1])), 1e-9)
      << "the picked node, not the one listed last";
}

// "Add curve from current project" of a chart: the curve generation wizard
// offers the chart's point with the quantities of the first curve's data
// groups (displacements over the step); u_x of the node becomes the second
// curve with the reference project's values.
TEST_F(ModelViewHooksTest, AddCurveFromCurrentProjectChartsAnotherQuantity) {
  ASSERT_NE(Form, nullptr);
  ScriptPicks();
  const nlohmann::json& expected = ExpectedNode("surface_centre");
  std::unique_ptr<plot::TPlotRecSymbolNode> symbol = NodeSymbol(expected["id"]);
  Picks.Hits = {symbol.get()};
  Form->OnPopupMenuPopup({150, 150});
  Form->MenuItem("mnuCreateChart")->trigger();
  views::TOutputViewList& list = ProjectViewsOf(*Project)->Views();
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(list.Views(list.Count() - 1));
  ASSERT_NE(chart, nullptr);
  // "&Regenerate..." of the chart's only curve: redefining it offers every
  // group, and "Project" on the y axis the project's quantities by group.
  QStringList projectQuantities;
  bool regenerated = false;
  // Two modal windows are nested here. This timer fires in the loop of the settings dialog, and
  // the one it schedules fires in the loop of the wizard that the dialog opens. Both refer to
  // local variables of the case, which remain valid because ShowSettings does not return before
  // the dialog has closed.
  QTimer::singleShot(0, [&] {
    auto* settings = qobject_cast<curves::gui::TfrmCurveOpt*>(QApplication::activeModalWidget());
    if (settings == nullptr) return;
    settings->CurveTab()->setCurrentIndex(1);
    // Without the button there would be no wizard to answer. The dialog is dismissed so that
    // ShowSettings returns and the assertion after it reports the problem; an open modal dialog
    // would stop the case for good.
    if (!settings->btnRegenerate->isVisible()) {
      settings->reject();
      return;
    }
    QTimer::singleShot(0, [&] {
      auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
      regenerated = wizard != nullptr;
      if (wizard == nullptr) return;
      curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
      // Entry 0 of the y data is "Project" itself, the entries after it are the points.
      page.YData()->setCurrentIndex(0);
      for (int i = 0; i < page.YTree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = page.YTree()->topLevelItem(i);
        QString entry = item->text(0);
        // Flattens a group to one text: a heading with its children becomes "Force: F_X, F_Y,
        // F_Z", and a node without children is just its own name, as "Step" is. One comparison
        // then covers names, grouping and order.
        for (int c = 0; c < item->childCount(); ++c) entry += (c == 0 ? ": " : ", ") + item->child(c)->text(0);
        projectQuantities << entry;
      }
      QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
    });
    // Blocks until the wizard has been cancelled, so the line after it dismisses a settings dialog
    // that is in front again.
    QTest::mouseClick(settings->btnRegenerate, Qt::LeftButton);
    settings->reject();
  });
  chart->ShowSettings(false);
  ASSERT_TRUE(regenerated) << "the Settings dialog regenerates a curve of the project";
  // A group of one quantity is a top node, a group of several a heading.
  EXPECT_EQ(projectQuantities.join(" | ").toStdString(),
            "Step | Multiplier: \u03A3Mweight, \u03A3Marea, \u03A3Mstage, \u03A3Msf, CSP, Global error | "
            "Force: F_X, F_Y, F_Z");
  EXPECT_EQ(chart->Graph().NrCurves(), 1) << "the wizard was cancelled";

  QAction* add = chart->MenuItem("mnuAddCurve");
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(add->isVisible());
  EXPECT_TRUE(chart->MenuItem("mnuPopupChartAddFromCurrentProject")->isVisible());
  bool shown = false;
  QStringList xQuantities, yHeadings;
  // Scheduled before the menu item is triggered, for the same reason as above: trigger() returns
  // when the wizard has been closed by one of its buttons.
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    shown = wizard != nullptr;
    if (wizard == nullptr) return;
    curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
    EXPECT_EQ(page.XData()->currentIndex(), 0) << "x: the project's step, as in the chart's curve";
    EXPECT_EQ(page.YData()->count(), 2) << "\"Project\" and the chart's point";
    EXPECT_EQ(page.YData()->currentIndex(), 1);
    // Collected here and compared after the wizard has closed, since the page and its trees belong
    // to the wizard.
    for (int i = 0; i < page.XTree()->topLevelItemCount(); ++i) xQuantities << page.XTree()->topLevelItem(i)->text(0);
    EXPECT_TRUE(wizard->OkButton()->isEnabled()) << "the chart's own curve again";
    // A heading cannot be chosen; u_x of the node can.
    QTreeWidgetItem* heading = nullptr;
    QTreeWidgetItem* ux = nullptr;
    for (QTreeWidgetItemIterator it(page.YTree()); *it != nullptr; ++it) {
      if ((*it)->childCount() > 0) {
        if (heading == nullptr) heading = *it;
        yHeadings << (*it)->text(0);
      }
      // A quantity carries a list of three values under the user role, the first of them its type;
      // a node without such a list is not a quantity. The state parameter and calculated result
      // cases also use the third value, as the index of the parameter or result.
      const QVariantList values = (*it)->data(0, Qt::UserRole).toList();
      if (values.size() == 3 && values[0].toInt() == model::ctUx) ux = *it;
    }
    ASSERT_NE(heading, nullptr);
    // Choosing a heading has to disable OK, and choosing u_x has to enable it again. The order
    // shows that the button follows the current item and not just the first choice.
    page.YTree()->setCurrentItem(heading);
    EXPECT_FALSE(wizard->OkButton()->isEnabled()) << "a heading";
    ASSERT_NE(ux, nullptr) << "u_x among the displacements";
    page.YTree()->setCurrentItem(ux);
    EXPECT_TRUE(wizard->OkButton()->isEnabled());
    QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
  });
  add->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(xQuantities, QStringList{"Step"}) << "the step group of the first curve's x axis only";
  EXPECT_FALSE(yHeadings.contains("Stresses")) << "no stresses beside displacements";
  // "&New" of the curves manager window: a cancelled wizard leaves the
  // charts and views as they were; OK keeps the new chart in a view.
  curves::gui::TChartMainForm* window = Window->ShowCurvesManager(Project);
  ASSERT_NE(window, nullptr);
  curves::TGraphList& charts = Project->CurvesManager()->GraphList();
  // Both counts are taken once and serve both passes: the cancelled pass must leave them
  // unchanged, so the accepted one is expected to end exactly one above them.
  const int chartsBefore = charts.Count(), viewsBefore = list.Count();
  for (const bool accept : {false, true}) {
    bool asked = false;
    QTimer::singleShot(0, [&] {
      auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
      asked = wizard != nullptr;
      if (wizard == nullptr) return;
      // With OK the wizard is accepted as it was proposed, without choosing anything, so its
      // initial choice has to be a complete one.
      QTest::mouseClick(accept ? wizard->OkButton() : wizard->CancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window->NewButton(), Qt::LeftButton);
    EXPECT_TRUE(asked);
    QApplication::processEvents();
    EXPECT_EQ(charts.Count(), chartsBefore + (accept ? 1 : 0)) << accept;
    EXPECT_EQ(list.Count(), viewsBefore + (accept ? 1 : 0)) << accept;
  }
  EXPECT_EQ(charts.GetGraph(charts.Count() - 1).NrCurves(), 1) << "the new chart's first curve";

  curves::TGraph& graph = chart->Graph();
  // Back to the chart that "Add curve" was used on. It has its original curve and u_x as the
  // second; the charts made through "&New" are separate and must not have changed it.
  ASSERT_EQ(graph.NrCurves(), 2);
  const curves::TCurve& curve = graph.Curve(1);
  EXPECT_EQ(curve.PointY().FContourType, model::ctUx);
  EXPECT_EQ(curve.DataOrigin, curves::cdoOutput);
  ASSERT_EQ(curve.Points.size(), 5u);
  for (const curves::TPointRec& point : curve.Points)
    EXPECT_NEAR(point.FCoordinates[1], double(expected["by_step"][std::to_string(point.FStepNo)]["total"][0]), 1e-9)
        << "step " << point.FStepNo;
  EXPECT_TRUE(graph.Changed());
}

// "From another project (all)...": a project with a saved chart lends the
// chart's point; u_y of that point becomes a curve from the other project.
TEST_F(ModelViewHooksTest, AddCurveFromAnotherProjectTakesItsPoints) {
  ASSERT_NE(Form, nullptr);
  // Records message boxes so that they do not wait for an answer. Any message that appears while
  // the other project is opened is reported as a failure further down, with its text.
  runtime::TMessageBoxRecorder Messages;
  ScriptPicks();
  const nlohmann::json& expected = ExpectedNode("surface_centre");
  std::unique_ptr<plot::TPlotRecSymbolNode> symbol = NodeSymbol(expected["id"]);
  Picks.Hits = {symbol.get()};
  Form->OnPopupMenuPopup({150, 150});
  Form->MenuItem("mnuCreateChart")->trigger();
  views::TOutputViewList& list = ProjectViewsOf(*Project)->Views();
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(list.Views(list.Count() - 1));
  ASSERT_NE(chart, nullptr);
  // The project opened once more, as another project, finds the saved
  // chart's point among its curve points.
  chart->SaveChart();
  // The same project file plays the part of the other project, so the values expected of the new
  // curve are those of the sample itself.
  const std::string otherFile = Footing.ProjectFile();
  TOutputCurvesProject& curvesProject = ProjectViewsOf(*Project)->CurvesProject();
  ASSERT_TRUE(curvesProject.CanChooseOtherProject()) << "the program offers the choice";
  // Stands in for the file dialog. The path is captured by value, so the function stays usable for
  // as long as the curves project keeps it.
  curvesProject.ChooseProjectFile = [otherFile] { return otherFile; };
  // Brings the visibility of the menu items up to date before they are read.
  chart->UpdateMenusForGraphType();
  QAction* fromOther = chart->MenuItem("mnuPopupChartAddFromAnotherProjectAll");
  ASSERT_NE(fromOther, nullptr);
  ASSERT_TRUE(fromOther->isVisible());
  EXPECT_TRUE(chart->MenuItem("AddCurvefromAnotherProject1")->isVisible());
  bool shown = false;
  // The other project loads first (its progress runs an event loop): the
  // wizard is awaited.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    // The poll also runs while the other project is loading, when no wizard is up, and then it
    // just waits for its next turn. Once the wizard has been found the timer is stopped, so a
    // wizard that is already being answered is not answered a second time.
    if (wizard == nullptr || shown) return;
    shown = true;
    poll.stop();
    curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
    EXPECT_EQ(page.YData()->count(), 2) << "\"Project\" and the other project's point";
    page.YData()->setCurrentIndex(1);
    QTreeWidgetItem* uy = nullptr;
    for (QTreeWidgetItemIterator it(page.YTree()); *it != nullptr; ++it) {
      const QVariantList values = (*it)->data(0, Qt::UserRole).toList();
      if (values.size() == 3 && values[0].toInt() == model::ctUy) uy = *it;
    }
    // Closes the wizard even when the quantity is not offered, so that trigger() returns and the
    // case can report the failure.
    if (uy == nullptr) {
      ADD_FAILURE() << "no u_y";
      wizard->reject();
      return;
    }
    page.YTree()->setCurrentItem(uy);
    QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
  });
  poll.start();
  fromOther->trigger();
  // Needed when no wizard came up: the timer would otherwise go on looking for one during the rest
  // of the case and could answer the one opened later for regenerating.
  poll.stop();
  for (const auto& entry : Messages.Entries()) ADD_FAILURE() << "message: " << entry.Text;
  ASSERT_TRUE(shown);
  curves::TGraph& graph = chart->Graph();
  ASSERT_EQ(graph.NrCurves(), 2);
  const curves::TCurve& curve = graph.Curve(1);
  EXPECT_EQ(curve.DataOrigin, curves::cdoOtherOutput);
  // Both paths are brought to one form first, as the same file can be written in different ways.
  EXPECT_EQ(std::filesystem::weakly_canonical(curve.ProjectPath), std::filesystem::weakly_canonical(otherFile));
  ASSERT_EQ(curve.Points.size(), 5u);
  for (const curves::TPointRec& point : curve.Points)
    EXPECT_NEAR(point.FCoordinates[1], double(expected["by_step"][std::to_string(point.FStepNo)]["total"][1]), 1e-9)
        << "step " << point.FStepNo;
  EXPECT_EQ(Project->CurvesManager()->ExternalProjectCount(), 1);

  // "&Regenerate..." of that curve: the wizard redefines it over the other
  // project's points, its quantity chosen; u_x instead of u_y takes that
  // project's values.
  bool regenerated = false;
  QTimer::singleShot(0, [&] {
    auto* settings = qobject_cast<curves::gui::TfrmCurveOpt*>(QApplication::activeModalWidget());
    if (settings == nullptr) return;
    // Tab 0 is the chart and each curve has a tab after it, so 2 is the second curve, the one from
    // the other project.
    settings->CurveTab()->setCurrentIndex(2);
    if (!settings->btnRegenerate->isVisible()) {
      settings->reject();
      return;
    }
    QTimer::singleShot(0, [&] {
      auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
      regenerated = wizard != nullptr;
      if (wizard == nullptr) return;
      curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
      EXPECT_EQ(page.YData()->count(), 2) << "\"Project\" and the other project's point";
      EXPECT_EQ(page.YData()->currentIndex(), 1) << "the curve's point";
      // The wizard opens on the curve as it is now, with its point and u_y chosen. That is checked
      // before u_x is selected, since a wizard that started empty would pass the later checks as
      // well.
      QTreeWidgetItem* current = page.YTree()->currentItem();
      ASSERT_NE(current, nullptr);
      EXPECT_EQ(current->data(0, Qt::UserRole).toList().value(0).toInt(), model::ctUy) << "the curve's quantity";
      for (QTreeWidgetItemIterator it(page.YTree()); *it != nullptr; ++it)
        if ((*it)->data(0, Qt::UserRole).toList().value(0).toInt() == model::ctUx) page.YTree()->setCurrentItem(*it);
      QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
    });
    // Returns after the wizard's OK. The settings dialog is then confirmed and not rejected,
    // unlike in the case above, because the redefined curve is to be kept.
    QTest::mouseClick(settings->btnRegenerate, Qt::LeftButton);
    QTest::mouseClick(settings->btOk, Qt::LeftButton);
  });
  chart->ShowSettings(false);
  ASSERT_TRUE(regenerated) << "another project's curve regenerates";
  ASSERT_EQ(graph.NrCurves(), 2);
  const curves::TCurve& redefined = graph.Curve(1);
  EXPECT_EQ(redefined.DataOrigin, curves::cdoOtherOutput);
  EXPECT_EQ(redefined.PointY().FContourType, model::ctUx);
  ASSERT_EQ(redefined.Points.size(), 5u);
  for (const curves::TPointRec& point : redefined.Points)
    EXPECT_NEAR(point.FCoordinates[1], double(expected["by_step"][std::to_string(point.FStepNo)]["total"][0]), 1e-9)
        << "step " << point.FStepNo;
  // Still one after two uses: regenerating reuses the project that adding the curve had opened.
  EXPECT_EQ(Project->CurvesManager()->ExternalProjectCount(), 1) << "the project opened once";
}

TEST_F(ModelViewHooksTest, DISABLED_CreateChartDrawnInChild) {
  ASSERT_NE(Form, nullptr);
  // The check takes pictures and looks at pixels, so the window has to be on the screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  CheckCreateChartOpensAChartView(*this, true);
}

TEST(ModelViewHooksOnScreen, CreateChartDrawn) {
  test_support::RunInPrivateXServer("ModelViewHooksTest.DISABLED_CreateChartDrawnInChild", "1024x768x24");
}

// ---- structure selection ----

// The view's client point (x, y) lies at (x / 20, 15 - y / 20) in the model.
class TScriptedWorld : public TScriptedPicks {
 public:
  // Here a metre is 20 pixels, while the inherited ClientToWorld keeps its 10 pixels a metre. The
  // client point (150, 80) is x 7.5 and y 11 in the model by this conversion, which the rectangles
  // below are laid out with.
  geometry::TVrkPointRec ClientToWorldNoHit(int x, int y) override { return {x / 20.0, 15 - y / 20.0, 0}; }
};

// The sample has no structures: the selection tests put three 3-node plates
// on its ground surface (y = 10) and a geogrid half a metre below the
// first, on the mesh's nodes, with the data model's groups. Plate A runs
// from x = 8 to 10, plate B from 12 to 14, plate C from 16 to 18, the
// geogrid from 8 to 10; none touches another.
class StructureSelectionTest : public ModelViewHooksTest {
 protected:
  // Runs after the constructor and returns nothing, so assertions can be used here; when one fails
  // gtest does not run the case itself.
  void SetUp() override {
    ASSERT_NE(Form, nullptr);
    results::TDataModel& model = Project->Data();
    // Row 20 is the ground surface, y = 20 / 2 = 10, and row 19 lies at 9.5. Each AddLine returns
    // the place in the structure list, and the cases name the structures by these places.
    A = AddLine(std::make_unique<model::TStructurePlate2D>(1, 3), 8, 20);
    B = AddLine(std::make_unique<model::TStructurePlate2D>(2, 3), 12, 20);
    C = AddLine(std::make_unique<model::TStructurePlate2D>(3, 3), 16, 20);
    G = AddLine(std::make_unique<model::TStructureGeoTextile2D>(1, 3), 8, 19);
    // Comes after the last AddLine: the type list and the groups are made from the structures in
    // the model at this moment, and a line added later would be in neither.
    model.FillStructureTypeList();
    model.BuildStructureGroups();
    Selection = ProjectViewsOf(*Project)->SelectionManager();
    ASSERT_NE(Selection, nullptr);
    // The rectangles are compared with node positions that are given to a tenth of a metre. With
    // the undeformed mesh these are the mesh's own coordinates.
    Data->DisplayManager().SetShowDeformedMesh(false);
    // Replaces the view's renderer by World and not by the Picks of the base class, so from here
    // on records have to be put into World.Hits.
    Form->SetRenderData(&World, &Data->PlotData(), &Data->PlotWorld());
    Form->Plot().setFocus();
  }
  // A line structure over nodes x0, x0 + 1, x0 + 2 of mesh row "row"
  // (y = row / 2); its place in the structure list.
  int AddLine(std::unique_ptr<model::TStructure> line, int x0, int row) {
    // The mesh has 21 nodes to a row, half a metre apart in height and a metre apart in width,
    // numbered from 1. Plate A (x0 = 8, row 20) gets 21 * 20 + 8 + 1 = 429, then 430 and 431.
    for (int k = 0; k < 3; ++k) line->SetNode(k, &Node(21 * row + x0 + k + 1));
    line->SetEnabled(true);
    model::TStructureList& list = Project->Data().StructureList();
    // The list takes over the line, so it is reached through the list from here on. Its local
    // coordinates are computed after the nodes have been set, as they follow from the node
    // positions.
    list.Add(std::move(line))->InitializeLocalCoords();
    // Keeps a side for each line in step with the structure list. Selected depends on the index in
    // Sides being the place in the list, which holds because the sample starts without structures
    // and lines are added here alone.
    Sides.push_back(
        model::T3DElemSide::CreateDummyStructuralElementSide(*list.Items(list.Count() - 1), list.Count() - 1));
    return list.Count() - 1;
  }
  // The structure-list places of the selected elements, in selection order.
  std::vector<int> Selected() const {
    std::vector<int> places;
    for (int i = 0; i < Selection->GetElementCount(); ++i) {
      const model::T3DElemSide& side = Selection->GetElementWithIndex(i);
      // Compares what the sides describe and not their addresses, because the selection need not
      // hold the very objects made by AddLine. A side that matches none of them adds nothing to
      // the result, so the comparison in the case then fails.
      for (std::size_t k = 0; k < Sides.size(); ++k)
        if (side.IsIdenticalTo(Sides[k].get())) places.push_back(static_cast<int>(k));
      EXPECT_EQ(side.Structure(), Project->Data().StructureList().Items(side.Elem())) << "the side names its structure";
    }
    return places;
  }
  // A left drag in the structure rectangle mode from one client point to
  // another, as the user makes it; the view returns to its default mode
  // after each.
  void Drag(QPoint from, QPoint to) {
    // Activated for each drag, since the view falls back to its default mode when a drag is over.
    Form->ManipulatorList().ActivateManipulatorType<views::TManipulatorStructureSelectRect>();
    QTest::mousePress(&Form->Plot(), Qt::LeftButton, {}, from);
    // No button caused the move but the left one is held, which is how Qt reports a drag. Without
    // the held button the mode would see a hover between press and release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Form->Plot().mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Form->Plot(), &move);
    QTest::mouseRelease(&Form->Plot(), Qt::LeftButton, {}, to);
  }
  // What the chooser showed when a drag opened it; the button "answer"
  // closes it.
  struct TChooserSeen {
    bool Shown = false;
    QStringList Items;
    int Current = -1;
  };
  void AnswerChooser(const char* answer, TChooserSeen& seen) {
    // Call this before the drag that may open the chooser: the timer fires in the chooser's own
    // loop. "seen" is captured by reference and has to live until the timer has fired. When no
    // chooser comes up the timer fires at the next event processing and leaves Shown false.
    QTimer::singleShot(0, [answer, &seen] {
      auto* chooser = dynamic_cast<views::gui::TSelectStructureForm*>(QApplication::activeModalWidget());
      if (chooser == nullptr) return;
      seen.Shown = true;
      seen.Current = chooser->lbStructures->currentRow();
      for (int i = 0; i < chooser->lbStructures->count(); ++i) seen.Items << chooser->lbStructures->item(i)->text();
      // The button is found by its object name. It is pressed last, after the items and the
      // current row have been read, because it closes the chooser.
      chooser->findChild<QPushButton*>(answer)->click();
    });
  }

  TScriptedWorld World;
  visualization::TSelectionManager* Selection = nullptr;
  std::vector<std::unique_ptr<model::T3DElemSide>> Sides;
  int A = -1, B = -1, C = -1, G = -1;
};

TEST_F(StructureSelectionTest, ClicksSelectInTheProjectsSelectionAndEscapeClearsIt) {
  // The rest of the case reads Selection, so the panel has to write to this same object.
  EXPECT_EQ(Form->Plot().SelectionManager(), Selection) << "the panel's modes select in the project's selection";
  views::TManipulatorList& modes = Form->ManipulatorList();
  modes.ActivateManipulatorType<views::TManipulatorStructureSelection>();
  ASSERT_NE(dynamic_cast<views::TManipulatorStructureSelection*>(&modes.ActiveManipulator()), nullptr);
  plot::TPlotRecLine plateA, plateB;
  // A hit line stands for a structure through its side. The two records are given the sides that
  // SetUp made, so Selected can translate a click back to a place in the list.
  plateA.SetElemSide(Sides[A].get());
  plateB.SetElemSide(Sides[B].get());

  World.Hits = {&plateA};
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, {}, {150, 150});
  EXPECT_EQ(Selected(), (std::vector<int>{A})) << "a click takes the plate (its curved group is itself)";
  World.Hits = {&plateB};
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, Qt::ControlModifier, {150, 150});
  EXPECT_EQ(Selected(), (std::vector<int>{A, B})) << "Ctrl+click adds";
  World.Hits = {&plateA};
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, Qt::ControlModifier, {150, 150});
  EXPECT_EQ(Selected(), (std::vector<int>{B})) << "Ctrl+click on a selected plate takes it out";
  // Hits still holds plate A from the Ctrl+click before. B is selected at this point and A is not,
  // so the result shows that B was dropped and A taken.
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, {}, {150, 150});
  EXPECT_EQ(Selected(), (std::vector<int>{A})) << "a plain click replaces the selection";
  World.Hits = {};
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, Qt::ControlModifier, {150, 150});
  EXPECT_EQ(Selected(), (std::vector<int>{A})) << "a Ctrl+click on empty space keeps the selection";
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, {}, {150, 150});
  EXPECT_TRUE(Selected().empty()) << "a plain click on empty space clears the selection (a drag there pans)";

  // By kind: every plate of the step, in list order, the geogrid not.
  World.Hits = {&plateB};
  // Shift and Ctrl together extend a click on plate B to every structure of its kind. A comes
  // first in the result although B was clicked, so the order is that of the list and not of the
  // click.
  QTest::mouseClick(&Form->Plot(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {150, 150});
  EXPECT_EQ(Selected(), (std::vector<int>{A, B, C}));

  // Escape clears the selection and keeps the mode; the next one returns
  // to the default mode.
  QTest::keyClick(Form, Qt::Key_Escape);
  // The two presses of Escape act differently: with something selected it empties the selection
  // and the mode stays, with nothing selected it leaves the mode.
  EXPECT_EQ(Selection->GetElementCount(), 0);
  EXPECT_NE(dynamic_cast<views::TManipulatorStructureSelection*>(&modes.ActiveManipulator()), nullptr);
  QTest::keyClick(Form, Qt::Key_Escape);
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0));
}

TEST_F(StructureSelectionTest, RectanglesTakeWhatTheDragDirectionSays) {
  // x 10.5 .. 13, y 9.75 .. 11: plate A's last node is outside, plate B's
  // two first nodes inside.
  struct TCase {
    QPoint From, To;
    std::vector<int> Selected;
    const char* What;
  };
  // The first window runs from x 7.5, y 11 to x 13, y 9.75. Plate A (8 to 10) lies inside it,
  // plate B (12 to 14) sticks out on the right. The geogrid at y 9.5 is below every window here,
  // so one kind of structure is hit and no chooser opens. The windows from 324 to 336 cover x 16.2
  // to 16.8, between plate C's nodes at 16 and 17.
  const TCase cases[] = {
      {{150, 80}, {260, 105}, {A}, "left to right: A wholly inside, B partly"},
      {{260, 80}, {150, 105}, {A, B}, "right to left: also B"},
      {{260, 105}, {150, 80}, {A, B}, "right to left, dragged upwards"},
      {{150, 80}, {150, 105}, {}, "no width: nothing"},
      {{324, 80}, {336, 105}, {}, "left to right between C's nodes: nothing"},
      {{336, 80}, {324, 105}, {C}, "right to left between C's nodes: C's edge crosses"},
      {{300, 80}, {400, 105}, {C}, "a wider window over C alone"},
  };
  for (const TCase& c : cases) {
    // The selection outlives a drag, so it is emptied before each window to keep the results
    // independent of the order of the cases.
    Selection->RemoveAllElements();
    Drag(c.From, c.To);
    EXPECT_EQ(Selected(), c.Selected) << c.What;
    EXPECT_EQ(&Form->ManipulatorList().ActiveManipulator(), &Form->ManipulatorList().GetManipulator(0));
  }
}

// The soil rectangle hides the soil elements wholly inside a window dragged
// left to right; with Ctrl it hides everything else, so that exactly those
// stay. The window is x 5.6 .. 10.4, y 7.3 .. 9.7 of the model.
TEST_F(StructureSelectionTest, TheSoilRectangleHidesTheSoilItTakesOrAllElse) {
  // The test's own idea of "wholly inside": all nodes of the element lie in the window, the
  // midside ones included. In x 5.6 to 10.4 fit the cells 6 to 8 and 8 to 10, in y 7.3 to 9.7 just
  // the row 8 to 9, so there are two cells and four triangles.
  const auto inside = [](const model::TSoilElem& e) {
    for (const model::TNode* node : e.Nodes()) {
      const auto& p = node->Coord();
      if (p.X < 5.6 || p.X > 10.4 || p.Y < 7.3 || p.Y > 9.7) return false;
    }
    return true;
  };
  const model::TSoilElemList& elements = Project->Data().SoilElementList();
  std::vector<const model::TSoilElem*> wholly;
  for (const model::TSoilElem* e : elements)
    if (e != nullptr && inside(*e)) wholly.push_back(e);
  ASSERT_EQ(wholly.size(), 4u) << "two 2 m x 1 m cells of two triangles each";
  auto& states = dynamic_cast<TProjectVisibilityStates&>(Data->VisibilityManager().States());
  const auto shown = [&] {
    std::vector<const model::TSoilElem*> visible;
    for (const model::TSoilElem* e : elements)
      if (e != nullptr && Data->EntityVisibility().IsVisible(*e)) visible.push_back(e);
    return visible;
  };
  // By World's conversion (112, 106) is x 5.6, y 9.7 and (208, 154) is x 10.4, y 7.3. The drag
  // runs left to right, the direction that takes what is wholly inside.
  const QPoint from{112, 106}, to{208, 154};
  for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    // Undoes the hiding of the previous pass, and the assertion after it makes sure that each pass
    // starts with all the soil shown.
    states.SetSoilVisible(true);
    ASSERT_EQ(static_cast<int>(shown().size()), elements.Count());
    Form->ManipulatorList().ActivateManipulatorType<views::TManipulatorSoilSelectRect>();
    // The same modifiers go with press, move and release, so that the mode finds Ctrl held at
    // whichever of them it looks.
    QTest::mousePress(&Form->Plot(), Qt::LeftButton, keys, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Form->Plot().mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, keys);
    QApplication::sendEvent(&Form->Plot(), &move);
    QTest::mouseRelease(&Form->Plot(), Qt::LeftButton, keys, to);
    const std::vector<const model::TSoilElem*> visible = shown();
    if (keys == Qt::NoModifier) {
      EXPECT_EQ(visible.size() + wholly.size(), static_cast<std::size_t>(elements.Count()));
      for (const model::TSoilElem* e : wholly)
        EXPECT_EQ(std::count(visible.begin(), visible.end(), e), 0) << "an element inside stays shown";
    } else {
      // The vectors can be compared directly, because both were gathered by walking the element
      // list from front to back.
      EXPECT_EQ(visible, wholly) << "with Ctrl only the elements inside stay";
    }
  }
}

TEST_F(StructureSelectionTest, ARectangleOverTwoKindsAsksForOneUnlessOneIsSelected) {
  Form->ManipulatorList().ActivateManipulatorType<views::TManipulatorStructureSelectRect>();
  // The mode object belongs to the view's list and is used again each time the type is activated,
  // so the handler set here also counts for the later drags of this case.
  auto& rectangle = dynamic_cast<views::TManipulatorStructureSelectRect&>(Form->ManipulatorList().ActiveManipulator());
  int selectionEvents = 0;
  rectangle.SetOnSelection([&selectionEvents](plot::TManipulatorBase&) { ++selectionEvents; });
  // x 7.5 .. 10.5, y 9.25 .. 11: plate A and the geogrid below it.
  const QPoint from{150, 80}, to{210, 115};

  // By World's conversion the drag covers y 9.25 and up, so it reaches the geogrid at 9.5 as well
  // as plate A at 10; this is what brings up the question of the kind.
  TChooserSeen seen;
  AnswerChooser("btnOK", seen);
  Drag(from, to);
  ASSERT_TRUE(seen.Shown);
  const QString plateCaption = QString::fromStdString(model::StructureTypeCaptions()[model::fsPlate2D]);
  const QString gridCaption = QString::fromStdString(model::StructureTypeCaptions()[model::fsGeoGrid2D]);
  EXPECT_EQ(seen.Items, (QStringList{plateCaption, gridCaption}));
  EXPECT_EQ(seen.Current, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{A})) << "\"Select\" takes the first type, the plates";
  // "Select" changes the selection without raising the event; at the end of the case "View" is
  // seen to do both.
  EXPECT_EQ(selectionEvents, 0);

  // With a plate selected only plates join, and no chooser opens.
  TChooserSeen unexpected;
  // An answer is prepared although no chooser is expected: should one come up, it is closed and
  // Shown tells of it, where an unanswered modal window would halt the case.
  AnswerChooser("btnCancel", unexpected);
  Selection->RemoveAllElements();
  Selection->AddElement(*Sides[C]);
  Drag(from, to);
  // Lets the prepared timer fire now, while "unexpected" is in scope and before the next chooser
  // opens, which it would otherwise cancel.
  QApplication::processEvents();
  EXPECT_FALSE(unexpected.Shown);
  EXPECT_EQ(Selected(), (std::vector<int>{C, A}));

  // Cancel selects nothing; "View" selects and asks for the view.
  Selection->RemoveAllElements();
  TChooserSeen cancelled;
  AnswerChooser("btnCancel", cancelled);
  Drag(from, to);
  EXPECT_TRUE(cancelled.Shown);
  EXPECT_EQ(Selection->GetElementCount(), 0);
  TChooserSeen viewed;
  AnswerChooser("btnView", viewed);
  Drag(from, to);
  EXPECT_TRUE(viewed.Shown);
  EXPECT_EQ(Selected(), (std::vector<int>{A}));
  // Counted over all four drags: one for "View", and none for "Select", the drag without a
  // question, or "Cancel".
  EXPECT_EQ(selectionEvents, 1);
}

// Tools - "&Select points for curves" of a model view of results: the
// point picker becomes the mouse mode and the view's point panel shows the
// project's curve points above the search; a point ticked among the found
// ones and a node clicked in the view both join the list, a double click
// hands its position to the search, and another mouse mode hides the panel.
void CheckSelectPointsForCurves(ModelViewHooksTest& test, bool drawn) {
  views::gui::TFrmVisualizationModel* form = test.Form;
  // The item is offered for views of results; the call brings its visibility up to date before it
  // is read.
  form->AdjustMenuToCurrentView();
  QAction* select = form->MenuItem("mnuSelectPointsForCurves");
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->isVisible());
  EXPECT_EQ(select->text().toStdString(), "&Select points for curves");
  // isVisibleTo asks whether the panel would show together with the view, so the answer does not
  // depend on whether the window itself is on the screen.
  EXPECT_FALSE(form->PointPanel()->isVisibleTo(form)) << "hidden at first";
  select->trigger();
  ASSERT_TRUE(form->PointPanel()->isVisibleTo(form));
  auto* choice = qobject_cast<curves::gui::TFormSelectPoints*>(form->PointPanelContent());
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->windowTitle().toStdString(), "Select points");
  EXPECT_EQ(form->PointPanel()->width(), choice->DesiredParentWidth());
  if (drawn) {
    // The mesh drawn beside the panel, the panel's lists and buttons.
    form->showMaximized();
    // Gives the maximized window time to lay itself out and paint before the picture is taken and
    // the positions of panel and plot are read.
    QTest::qWait(500);
    const QImage shot = test.Window->grab().toImage();
    const std::filesystem::path picture = gui_testing::TestPictureFile("select_points_panel.png");
    shot.save(QString::fromStdString(picture.string()));
    // Both rectangles are expressed in the main window's coordinates, the ones of the picture, so
    // they can be compared with each other and cut out of it.
    const QRect panel(form->PointPanel()->mapTo(test.Window.get(), QPoint(0, 0)), form->PointPanel()->size());
    const QRect plot(form->Plot().mapTo(test.Window.get(), QPoint(0, 0)), form->Plot().size());
    EXPECT_FALSE(panel.intersects(plot)) << picture << ": the panel beside the plot";
    EXPECT_GT(gui_testing::DistinctColourCount(shot.copy(plot)), 2U) << picture << ": the mesh";
    EXPECT_GT(gui_testing::DistinctColourCount(shot.copy(panel)), 2U) << picture << ": the panel";
  }
  // Called after the picture has been taken, so that the mesh in it is drawn by the view's own
  // renderer. From here on clicks hit what the case puts into Hits.
  test.ScriptPicks();
  QTreeWidget& chosen = *choice->CurvePointsFrame()->Points();
  QTreeWidget& found = *choice->SelectPointsFrame()->Found();
  EXPECT_EQ(chosen.topLevelItemCount(), 0);

  const nlohmann::json& first = test.ExpectedNode("surface_centre");
  const nlohmann::json& second = test.ExpectedNode("mid_depth_left");
  curves::gui::TFrameCurveSelectPoints& search = *choice->SelectPointsFrame();
  search.SearchIdEdit()->setText(QString::number(int(first["id"])));
  QTest::mouseClick(search.SearchIdButton(), Qt::LeftButton);
  ASSERT_GE(found.topLevelItemCount(), 1);
  found.topLevelItem(0)->setCheckState(0, Qt::Checked);
  // The tick is followed in two places: the project's selection and the list in the upper part of
  // the panel, which shows the node under its default name.
  EXPECT_EQ(test.CurvePointIDs(), std::vector<int>{first["id"]});
  ASSERT_EQ(chosen.topLevelItemCount(), 1) << "the list follows the selection";
  EXPECT_EQ(chosen.topLevelItem(0)->text(0).toStdString(), "Node " + std::to_string(int(first["id"])));
  // Renamed elsewhere (a script, the curves manager window): the list shows
  // the new name.
  curves::TCurvePoint* named = test.Project->CurvePointObjects()->Points(model::cptNode, model::cpcoPostCalc).at(0);
  // The name is set on the project's object and not through the panel. The list has to follow
  // without being refreshed by the case.
  named->SetIdentification("Footing centre");
  EXPECT_EQ(chosen.topLevelItem(0)->text(0).toStdString(), "Footing centre");

  // A click on a node in the view toggles it; the found point's tick
  // follows the selection.
  std::unique_ptr<plot::TPlotRecSymbolNode> symbol = test.NodeSymbol(second["id"]);
  test.Picks.Hits = {symbol.get()};
  QTest::mouseClick(&form->Plot(), Qt::LeftButton, Qt::NoModifier, {120, 80});
  EXPECT_EQ(test.CurvePointIDs(), (std::vector<int>{first["id"], second["id"]}));
  EXPECT_EQ(chosen.topLevelItemCount(), 2);
  std::unique_ptr<plot::TPlotRecSymbolNode> firstSymbol = test.NodeSymbol(first["id"]);
  test.Picks.Hits = {firstSymbol.get()};
  QTest::mouseClick(&form->Plot(), Qt::LeftButton, Qt::NoModifier, {121, 80});
  // The first node was chosen by a tick in the search list and is taken out by a click in the
  // view, so both ways work on one selection. Its row stays among the found points and loses the
  // tick.
  EXPECT_EQ(test.CurvePointIDs(), std::vector<int>{second["id"]});
  EXPECT_EQ(found.topLevelItem(0)->checkState(0), Qt::Unchecked) << "unticked with the point";
  ASSERT_EQ(chosen.topLevelItemCount(), 1);

  // A double click off the points: its position, for the nearest points.
  test.Picks.Hits = {};
  // By the conversion of the scripted picks, 100 pixels across are x = 10 and 50 pixels down are y
  // = 10 - 5 = 5. Hits is empty, so neither click of the pair toggles a point.
  QTest::mouseDClick(&form->Plot(), Qt::LeftButton, Qt::NoModifier, {100, 50});
  EXPECT_EQ(search.CoordinateX()->text().toStdString(), "10");
  EXPECT_EQ(search.CoordinateY()->text().toStdString(), "5");

  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorHint>();
  EXPECT_FALSE(form->PointPanel()->isVisibleTo(form)) << "another mouse mode";
  // The panel is hidden by the change of mode and not taken away: the same menu item brings it
  // back.
  select->trigger();
  EXPECT_TRUE(form->PointPanel()->isVisibleTo(form));
}

TEST_F(ModelViewHooksTest, SelectPointsForCurvesDocksTheChoiceOfPoints) {
  ASSERT_NE(Form, nullptr);
  CheckSelectPointsForCurves(*this, false);
}

TEST_F(ModelViewHooksTest, DISABLED_SelectPointsForCurvesDrawnInChild) {
  ASSERT_NE(Form, nullptr);
  // As in the other drawn cases, the window has to be on the screen before it is maximized and
  // photographed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  CheckSelectPointsForCurves(*this, true);
}

TEST(ModelViewHooksOnScreen, SelectPointsForCurvesDrawn) {
  test_support::RunInPrivateXServer("ModelViewHooksTest.DISABLED_SelectPointsForCurvesDrawnInChild", "1024x768x24");
}

// Calculated results of the project: a new chart from the curves manager
// ("&New") offers, for a stress point, one quantity per calculated result
// under a heading (the first result holds there, so the report is taken); the curve of the second one (half the
// effective vertical stress) has the reference project's values at every step.
TEST_F(ModelViewHooksTest, NewChartOfACalculatedResultOfAStressPoint) {
  ASSERT_NE(Form, nullptr);
  const nlohmann::json& expected = Footing.Expected["stress_points"]["clay_mid_depth"];
  const int id = expected["id"];
  // In a formula the letter A stands for the first variable of the result, so "A/2" over the
  // effective vertical stress gives half of it. The results are added to the loaded data before
  // any chart is made, so the wizard finds them when it lists the quantities.
  const auto add = [&](const std::string& description, const std::string& formula, model::TContourType variable) {
    auto result = std::make_unique<files::TCalculatedResult>();
    result->Description = description;
    result->Formula = formula;
    result->Enabled = true;
    result->Variables.Add(std::make_unique<files::TExtendedContourType>(variable, 0));
    Project->Data().CalculatedResults().Add(std::move(result));
  };
  add("Horizontal stress in MPa", "A/1000", model::ctSigxxE);
  add("Half vertical stress", "A/2", model::ctSigyyE);
  ScriptPicks();
  model::TStressPoint* point = Project->Data().StressPoints().Get(id);
  ASSERT_NE(point, nullptr);
  plot::TPlotRecSymbolStressPoint symbol;
  symbol.SetStressPoint(point, point->ID());
  Picks.Hits = {&symbol};
  Form->OnPopupMenuPopup({150, 150});
  // The chart made here is not looked at itself. Creating it puts the stress point among the
  // project's curve points, and from there the wizard can offer it.
  Form->MenuItem("mnuCreateChart")->trigger();
  views::TOutputViewList& list = ProjectViewsOf(*Project)->Views();
  ASSERT_EQ(list.Count(), 2) << "the chart of the stress point";
  // The new chart has become the active view, while the menu item for the curves manager is taken
  // from the model view, so that one is activated again.
  Window->findChild<QMdiArea*>()->setActiveSubWindow(Form);
  Form->AdjustMenuToCurrentView();
  QAction* manager = Form->MenuItem("mnuCurvesManager");
  ASSERT_NE(manager, nullptr);
  manager->trigger();
  curves::gui::TChartMainForm* window = Window->CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  QStringList results;
  QString heading;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    shown = wizard != nullptr;
    if (wizard == nullptr) return;
    curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
    // The entry is found by the point's number in its text, so neither its place nor the exact
    // wording matters. Choosing it fills the tree that is searched next.
    for (int i = 0; i < page.YData()->count(); ++i)
      if (page.YData()->itemText(i).contains(QString::number(id))) page.YData()->setCurrentIndex(i);
    QTreeWidgetItem* second = nullptr;
    for (QTreeWidgetItemIterator it(page.YTree()); *it != nullptr; ++it) {
      const QVariantList values = (*it)->data(0, Qt::UserRole).toList();
      // Keeps the calculated results alone. For these the third value is the index in the
      // project's list, so the second result is the one with 1. Name and index are recorded
      // together and compared after the wizard has closed.
      if (values.size() != 3 || values[0].toInt() != model::ctCalcParameter) continue;
      results << (*it)->text(0) + "=" + values[2].toString();
      if ((*it)->parent() != nullptr) heading = (*it)->parent()->text(0);
      if (values[2].toInt() == 1) second = *it;
    }
    // Cancels so that the click on "New" returns; the checks after it then show which quantities
    // were offered.
    if (second == nullptr) {
      QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
      return;
    }
    page.YTree()->setCurrentItem(second);
    EXPECT_TRUE(wizard->OkButton()->isEnabled());
    QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(window->NewButton(), Qt::LeftButton);
  ASSERT_TRUE(shown);
  EXPECT_EQ(results.join(", ").toStdString(), "Horizontal stress in MPa=0, Half vertical stress=1");
  EXPECT_FALSE(heading.isEmpty()) << "under a heading";
  QApplication::processEvents();
  ASSERT_EQ(list.Count(), 3) << "the new chart in its view";
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(list.Views(2));
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->Graph().NrCurves(), 1);
  const curves::TCurve& curve = chart->Graph().Curve(0);
  EXPECT_EQ(curve.PointY().FContourType, model::ctCalcParameter);
  // The curve must remember which of the results it shows, as the type is the same for both.
  EXPECT_EQ(curve.PointY().FStateParam, 1);
  ASSERT_EQ(curve.Points.size(), 5u);
  for (const curves::TPointRec& value : curve.Points) {
    const double syy = expected["by_step"][std::to_string(value.FStepNo)]["stress"]["Syy"];
    // The margin grows with the stress and does not fall below 1e-9: for Syy = -100 the curve has
    // to give -50 within 1e-7.
    EXPECT_NEAR(value.FCoordinates[1], syy / 2, 1e-9 * std::max(1.0, std::fabs(syy))) << "step " << value.FStepNo;
  }
  window->close();
}

// The footing whose clay is a user-defined soil model with two state
// parameters: a new chart from the curves manager ("&New") offers, for a
// clay stress point, one quantity per state parameter; the curve of the
// second one has, at every step, the value the step files hold (read back
// by Python from the blocks).
class StateParameterCurvesTest : public ModelViewHooksTest {
 public:
  // Asks the base fixture to write the state parameters into the copied project before it is
  // opened.
  StateParameterCurvesTest() : ModelViewHooksTest(true) {}
};

TEST_F(StateParameterCurvesTest, NewChartOfAStateParameterOfAStressPoint) {
  ASSERT_NE(Form, nullptr);
  const int id = Footing.Expected["stress_points"]["clay_mid_depth"]["id"];
  // The script's "read" is run inside the numpy helper, which turns the printed numbers into a
  // list. The values thus come from the step files by another path than the program's own loader.
  const auto stored =
      test_support::RunNumpy("import subprocess, sys\nsys.stdout.write(subprocess.check_output(['/usr/bin/python3', '" +
                             StateParameterScript() + "', 'read', '" + Footing.Data().string() + "', '" +
                             std::to_string(id) + "']).decode())");
  if (!stored) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  // Fifteen numbers are five steps of three each.
  ASSERT_EQ(stored->size(), 15U);
  ScriptPicks();
  model::TStressPoint* point = Project->Data().StressPoints().Get(id);
  ASSERT_NE(point, nullptr);
  plot::TPlotRecSymbolStressPoint symbol;
  symbol.SetStressPoint(point, point->ID());
  Picks.Hits = {&symbol};
  Form->OnPopupMenuPopup({150, 150});
  // As in the calculated result case, this chart serves to get the stress point into the list that
  // the wizard offers.
  Form->MenuItem("mnuCreateChart")->trigger();
  views::TOutputViewList& list = ProjectViewsOf(*Project)->Views();
  ASSERT_EQ(list.Count(), 2) << "the chart of the stress point";

  Window->findChild<QMdiArea*>()->setActiveSubWindow(Form);
  Form->AdjustMenuToCurrentView();
  QAction* manager = Form->MenuItem("mnuCurvesManager");
  ASSERT_NE(manager, nullptr);
  manager->trigger();
  curves::gui::TChartMainForm* window = Window->CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  QStringList parameters;
  QString heading;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    shown = wizard != nullptr;
    if (wizard == nullptr) return;
    curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
    for (int i = 0; i < page.YData()->count(); ++i)
      if (page.YData()->itemText(i).contains(QString::number(id))) page.YData()->setCurrentIndex(i);
    QTreeWidgetItem* second = nullptr;
    for (QTreeWidgetItemIterator it(page.YTree()); *it != nullptr; ++it) {
      const QVariantList values = (*it)->data(0, Qt::UserRole).toList();
      // Keeps the state parameters alone; the third value of a quantity is the parameter's index
      // from 0, so "State parameter 2" has index 1.
      if (values.size() != 3 || values[0].toInt() != model::ctStateParameter) continue;
      parameters << (*it)->text(0) + "=" + values[2].toString();
      if ((*it)->parent() != nullptr) heading = (*it)->parent()->text(0);
      if (values[2].toInt() == 1) second = *it;
    }
    if (second == nullptr) {
      QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
      return;
    }
    page.YTree()->setCurrentItem(second);
    EXPECT_TRUE(wizard->OkButton()->isEnabled());
    QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(window->NewButton(), Qt::LeftButton);
  ASSERT_TRUE(shown);
  EXPECT_EQ(parameters.join(", ").toStdString(), "[ClayModel] State parameter 1=0, [ClayModel] State parameter 2=1");
  EXPECT_FALSE(heading.isEmpty()) << "under a heading";
  QApplication::processEvents();
  ASSERT_EQ(list.Count(), 3) << "the new chart in its view";
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(list.Views(2));
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->Graph().NrCurves(), 1);
  const curves::TCurve& curve = chart->Graph().Curve(0);
  EXPECT_EQ(curve.PointY().FContourType, model::ctStateParameter);
  EXPECT_EQ(curve.PointY().FStateParam, 1);
  ASSERT_EQ(curve.Points.size(), 5u);
  for (std::size_t row = 0; row < 5; ++row) {
    // Each row of three starts with the step number, and its last number is compared with the
    // curve of the second parameter. For row 3 these are the numbers at 9 and 11. Unlike in the
    // other cases, the points are expected in the order of the rows.
    EXPECT_EQ(curve.Points[row].FStepNo, static_cast<int>((*stored)[3 * row]));
    EXPECT_NEAR(curve.Points[row].FCoordinates[1], (*stored)[3 * row + 2], 1e-9) << "step " << row;
  }
  window->close();
}

}  // namespace
}  // namespace vrk::app
