// The structure view form's menus on the real form: which of its own items
// and result menus a 2D or 3D view shows for each kind of call and the
// structure kinds it shows, the table command and table reports handed to
// their hooks, and the curve items of its pop-up menu rebuilt for every
// pick.
#include "views/gui/frm_visualization_structures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_lines_2d.h"
#include "plot/plot_rec_symbols.h"
#include "reports/report_information.h"
#include "reports/report_registration.h"
#include "views/tests/fake_manipulator_view.h"
#include "visualization/tests/structure_view_fake_project.h"

namespace vrk::views::gui {
namespace {

using visualization::structure_test::TStructureViewFakeProject;

class TStructurePickingRenderer : public test_views::TClientRenderer {
 public:
  using TClientRenderer::TClientRenderer;
  std::vector<plot::TPlotRec*> Hits;

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = Hits; }
};

// A structure view form of the fake project for the kinds, with the menu
// situation of a project of that dimension and call.
struct TStructureFormRig {
  TStructureFormRig(bool is3D, model::TCallType call, model::TModelComponentSet types) : Project(is3D), Render(&Data) {
    auto data = std::make_unique<visualization::TVisualizationDataStructures>(Project, nullptr, types, nullptr);
    Form = std::make_unique<TFrmVisualizationStructures>(
        std::move(data), &Project, TViewModeContext{TViewModeSet::vmsStructures, is3D, static_cast<int>(call)});
    if (is3D)
      Camera = std::make_unique<test_views::TCountingCamera3D>();
    else
      Camera = std::make_unique<test_views::TCountingCamera2D>();
    Form->SetRenderData(&Render, &Data, Camera.get());
    Form->CallType = call;
    Form->MenuVisibilityData = [is3D, call, types]() -> std::optional<reports::TMenuVisibiltyData> {
      reports::TMenuVisibiltyData situation;
      situation.ProjectType = is3D ? model::pt3DKindD : model::pt2DKindE;
      situation.CallType = call;
      situation.StructureTypeSet = model::ComponentsToStructureTypes(is3D, types);
      situation.OutputTypes = {reports::otNone,          reports::otImage,    reports::otTable,
                               reports::otNameValuePair, reports::otMetafile, reports::otCustomForm};
      situation.SoilModelTypes = {model::smNone};
      situation.IsAxissymetricDependent = is3D;
      return situation;
    };
    Form->OnCrossSectionCurves = [this] { ++CrossSectionCurves; };
    Form->AdjustMenuToCurrentView();
  }
  bool Visible(const char* name) const {
    QAction* item = Form->MenuItem(name);
    EXPECT_NE(item, nullptr) << name;
    return item != nullptr && item->isVisible();
  }
  // The first visible report entry below a menu whose caption starts with
  // "caption" (at any depth); null for none.
  static QAction* Entry(QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
      if (!action->isVisible() || action->isSeparator()) continue;
      if (action->menu() != nullptr) {
        if (QAction* found = Entry(action->menu(), caption)) return found;
      } else if (action->text().startsWith(caption)) {
        return action;
      }
    }
    return nullptr;
  }

  TStructureViewFakeProject Project;
  plot::TPlotData Data;
  TStructurePickingRenderer Render;
  std::unique_ptr<plot::TPlotWorld> Camera;
  std::unique_ptr<TFrmVisualizationStructures> Form;
  int CrossSectionCurves = 0;
};

class FrmVisualizationStructures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model::InitializeDataModelTexts();
    reports::InitializeOutputReports();
  }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
};

TEST_F(FrmVisualizationStructures, MenuStatesByDimensionCallAndShownKinds) {
  using model::TCallType;
  struct TCase {
    const char* Name;
    bool Is3D;
    TCallType Call;
    model::TModelComponentSet Types;
    bool Forces, InterfaceStresses, Deformations, CrossSectionCurves, Explode;
  };
  const TCase cases[] = {
      {"2D plates", false, TCallType::CalculationResults, {model::esPlate}, true, false, true, true, false},
      {"2D interfaces", false, TCallType::CalculationResults, {model::esInterface}, false, true, true, true, false},
      {"2D plates, intermediate results",
       false,
       TCallType::PreviewIntermediateResults,
       {model::esPlate},
       true,
       false,
       true,
       true,
       false},
      {"2D plates, mesh", false, TCallType::GeneratedMesh, {model::esPlate}, false, false, false, true, false},
      {"2D plates, preview", false, TCallType::Preview, {model::esPlate}, false, false, false, true, false},
      // The catalogue has no deformations of a mesh-point selection: the
      // empty menu goes.
      {"2D plates, mesh points",
       false,
       TCallType::MeshPointSelection,
       {model::esPlate},
       false,
       false,
       false,
       true,
       false},
      {"3D plates", true, TCallType::CalculationResults, {model::esPlate}, true, false, true, false, true},
      {"3D plates and a beam",
       true,
       TCallType::CalculationResults,
       {model::esPlate, model::esBeam},
       true,
       false,
       true,
       true,
       true},
      {"3D interfaces", true, TCallType::CalculationResults, {model::esInterface}, false, true, true, false, true},
  };
  for (const TCase& c : cases) {
    TStructureFormRig rig(c.Is3D, c.Call, c.Types);
    EXPECT_EQ(rig.Visible("mnuMainForces"), c.Forces) << c.Name;
    EXPECT_EQ(rig.Visible("mnuMainInterfaceStresses"), c.InterfaceStresses) << c.Name;
    EXPECT_EQ(rig.Visible("mnuDeformations"), c.Deformations) << c.Name;
    EXPECT_EQ(rig.Visible("mnuCSCurve"), c.CrossSectionCurves) << c.Name;
    EXPECT_EQ(rig.Visible("mnuExplode"), c.Explode) << c.Name;
    // Never in a structure view: the soil's stresses, its numbering and
    // levels, and the cross-section items.
    for (const char* hidden :
         {"mnuMainStresses", "mnuDisplayPhreaticLevel", "mnuDisplayFrostLine", "mnuDisplayClusterNumbers",
          "mnuClusterSubclusterNumbers", "mnuCrossSectionHeight", "mnuCrossSectionPoints", "mnuShowWholeStructures",
          "mnuShowStructureonCrossSection", "mnuCrosssectionStructures", "mnuForces"})
      EXPECT_FALSE(rig.Visible(hidden)) << c.Name << ": " << hidden;
    // The structures' local axes and the smoothing switch are offered.
    EXPECT_TRUE(rig.Visible("mnuStructureAxes")) << c.Name;
    EXPECT_TRUE(rig.Visible("mnuIgnoreDiscontinuities")) << c.Name;
    EXPECT_EQ(rig.Form->MenuItem("mnuIgnoreDiscontinuities")->text(), "Ignore discontinuities") << c.Name;
    // No table command without its hook.
    EXPECT_FALSE(rig.Visible("mnuTable")) << c.Name;
  }
  // Without its view the cross-section curves entry is not offered; with
  // it the entry asks for the curves.
  TStructureFormRig rig(false, TCallType::CalculationResults, {model::esPlate});
  rig.Form->MenuItem("mnuCSCurve")->trigger();
  EXPECT_EQ(rig.CrossSectionCurves, 1);
  rig.Form->OnCrossSectionCurves = nullptr;
  rig.Form->AdjustMenuToCurrentView();
  EXPECT_FALSE(rig.Visible("mnuCSCurve"));
}

TEST_F(FrmVisualizationStructures, ForcesMenuShowsItsReportAndTablesGoToTheirHooks) {
  TStructureFormRig rig(false, model::TCallType::CalculationResults, {model::esPlate});
  // Without the table hooks no table entry is offered.
  QMenu* forces = rig.Form->MenuItem("mnuMainForces")->menu();
  ASSERT_NE(forces, nullptr);
  EXPECT_EQ(TStructureFormRig::Entry(forces, "Table"), nullptr);
  int tables = 0;
  std::vector<const reports::TReportInformation*> reports;
  rig.Form->OnTableClick = [&tables] { ++tables; };
  rig.Form->OnTableReport = [&reports](const reports::TReportInformation& report) { reports.push_back(&report); };
  rig.Form->AdjustMenuToCurrentView();
  ASSERT_TRUE(rig.Visible("mnuTable"));
  rig.Form->MenuItem("mnuTable")->trigger();
  EXPECT_EQ(tables, 1);
  // The bending moments of the Forces menu: the view shows them.
  forces = rig.Form->MenuItem("mnuMainForces")->menu();
  QAction* moments = TStructureFormRig::Entry(forces, "Bending moment");
  ASSERT_NE(moments, nullptr);
  moments->trigger();
  const reports::TReportInformation* shown = rig.Form->StructureData().DisplayManager().DisplayType();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetMainContourType(), model::ct2DM);
  EXPECT_TRUE(reports.empty());
  // A table entry of the menu: its report to the hook, the view unchanged.
  forces = rig.Form->MenuItem("mnuMainForces")->menu();
  QAction* table = TStructureFormRig::Entry(forces, "Table");
  ASSERT_NE(table, nullptr);
  table->trigger();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->OutputType(), reports::otTable);
  EXPECT_EQ(rig.Form->StructureData().DisplayManager().DisplayType(), shown);
}

TEST_F(FrmVisualizationStructures, APopUpAfterANodePickNamesOnlyTheStressPointsStructure) {
  TStructureFormRig rig(false, model::TCallType::CalculationResults, {model::esPlate, model::esInterface});
  model::TNode& a = rig.Project.Node(0, 0);
  model::TNode& b = rig.Project.Node(2, 0);
  auto& plate = rig.Project.Add(std::make_unique<model::TStructurePlate2D>(1, 2), {&a, &b});
  auto& other = rig.Project.Add(std::make_unique<model::TStructurePlate2D>(2, 2), {&a, &b});
  rig.Form->CurveHooks.StructuresUsingNode = [&](int) { return std::vector<const model::TStructure*>{&plate, &other}; };
  model::TStressPoint point(12, 1, 0, 0);
  rig.Form->StructureUsingStressPoint = [&](const model::TStressPoint&) -> const model::TStructure* { return &other; };
  std::vector<std::pair<int, int>> nodes, points;
  rig.Form->CurveHooks.UseNodeInCurves = [&](const model::TNode&, int id, model::TStructureType type) {
    nodes.push_back({id, static_cast<int>(type)});
  };
  rig.Form->UseStructureStressPointInCurves = [&](const model::TStressPoint& p, int id, model::TStructureType type) {
    EXPECT_EQ(&p, &point);
    points.push_back({id, static_cast<int>(type)});
  };
  QAction* select = rig.Form->StructureMenuItem("mnuUseinCurves");
  ASSERT_NE(select, nullptr);
  // The plot view's own pop-up items stay beside the curve items.
  EXPECT_NE(rig.Form->StructureMenuItem("mnuPopupScale"), nullptr);
  EXPECT_TRUE(rig.Form->StructurePopupMenu()->actions().contains(select));

  plot::TPlotRecSymbolNode nodeSymbol;
  nodeSymbol.SetNode(&a, a.ID());
  rig.Render.Hits = {&nodeSymbol};
  rig.Form->OnPopupMenuPopup({10, 10});
  ASSERT_TRUE(select->isVisible());
  ASSERT_NE(select->menu(), nullptr);
  ASSERT_EQ(select->menu()->actions().size(), 2);
  select->menu()->actions()[1]->trigger();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0], std::make_pair(2, static_cast<int>(model::fsPlate2D)));

  // A stress point of the second plate next: one item, for that plate.
  plot::TPlotRecSymbolStressPoint pointSymbol;
  pointSymbol.SetStressPoint(&point, 12);
  rig.Render.Hits = {&pointSymbol};
  rig.Form->OnPopupMenuPopup({10, 10});
  ASSERT_TRUE(select->isVisible());
  ASSERT_NE(select->menu(), nullptr);
  ASSERT_EQ(select->menu()->actions().size(), 1);
  EXPECT_EQ(select->menu()->actions()[0]->text().toStdString(),
            "Stress point 12 of " + model::StructureTypeCaptions()[model::fsPlate2D] + " 2");
  select->menu()->actions()[0]->trigger();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], std::make_pair(2, static_cast<int>(model::fsPlate2D)));
  EXPECT_EQ(nodes.size(), 1u);
  // Charts are made of nodes only.
  EXPECT_FALSE(rig.Form->StructureMenuItem("mnuCreateChart")->isVisible());
}

}  // namespace
}  // namespace vrk::views::gui
