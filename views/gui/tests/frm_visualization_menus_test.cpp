// The model view form's menus by kind of call and dimension, and the
// curve-point items of its pop-up menu.
#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "plot/plot_rec_symbols.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/hint_box_target.h"
#include "views/mousemodes/hint_mode.h"
#include "views/mousemodes/scanline_modes.h"
#include "views/tests/fake_manipulator_view.h"
#include "visualization/display_manager.h"

namespace vrk::views::gui {
namespace {

// Runs a real model view form on stub data, a fake renderer and a counting camera, and checks its
// menus, pop-up items, mouse modes and point panel. A test puts the symbols to be picked into the
// renderer's Hits, calls the form or sends mouse events to its plot panel, then looks the menu
// actions up by name. What the form does in answer comes out through hooks filled with recording
// lambdas, so a hook has to be set before the menu adjustment, pop-up or trigger that depends on
// it. Menu states follow the context given to AdjustMenus and stay until it is called again.
class TMenuFormData : public visualization::TVisualizationDataBase {
 public:
  explicit TMenuFormData(bool is3D) : TVisualizationDataBase(nullptr), FIs3D(is3D) {}
  bool GetIs3D() const override { return FIs3D; }
  void SaveToXML(pugi::xml_node) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return std::make_unique<TMenuFormData>(FIs3D); }

 private:
  bool FIs3D;
};

// A pick returns whatever Hits contains, wherever the cursor is. The pointers are not owned, so
// the symbols a test lists must live until its last pick.
class TPickingRenderer : public test_views::TClientRenderer {
 public:
  using TClientRenderer::TClientRenderer;
  std::vector<plot::TPlotRec*> Hits;
  // Pixels map one to one to world units with y turned upward: pixel (120, 80) becomes (120, -80,
  // 0).
  plot::TVrkPointRec ClientToWorld(int x, int y) override { return {double(x), double(-y), 0}; }

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = Hits; }
};

struct TMenuFormRig {
  explicit TMenuFormRig(bool is3D, model::TCallType call = model::TCallType::CalculationResults)
      : Form(std::make_unique<TMenuFormData>(is3D), nullptr, {TViewModeSet::vmsModel, is3D, static_cast<int>(call)}),
        Render(&Data) {
    if (is3D)
      Camera = std::make_unique<test_views::TCountingCamera3D>();
    else
      Camera = std::make_unique<test_views::TCountingCamera2D>();
    // The form receives plain pointers; the rig keeps ownership of the renderer, the plot data and
    // the camera.
    Form.SetRenderData(&Render, &Data, Camera.get());
    Form.CallType = call;
  }
  // Reads the action's own visible flag, which doesn't need the form to be on screen.
  bool Visible(const char* name) { return Form.MenuItem(name)->isVisible(); }
  bool Enabled(const char* name) { return Form.MenuItem(name)->isEnabled(); }
  TFrmVisualizationModel Form;
  // Must stay declared before Render, which is constructed with its address.
  plot::TPlotData Data;
  TPickingRenderer Render;
  std::unique_ptr<plot::TPlotWorld> Camera;
};

TEST(FrmVisualizationModelMenus, ByKindOfCallAndDimension) {
  {
    TMenuFormRig rig(false, model::TCallType::GeneratedMesh);
    // The third value tells whether there is soil; false here is what disables the filter entry.
    rig.Form.AdjustMenus({model::TCallType::GeneratedMesh, false, false});
    EXPECT_EQ(rig.Form.MenuItem("mnuDisplayElementNumbers")->text(), "Element numbers");
    EXPECT_FALSE(rig.Visible("mnuClusterSubclusterNumbers"));
    EXPECT_FALSE(rig.Enabled("mnuFilter")) << "no soil";
    EXPECT_FALSE(rig.Visible("mnuDisplayPhreaticLevel"));
    EXPECT_FALSE(rig.Visible("mnuDisplayChainNumbers")) << "2D";
    EXPECT_FALSE(rig.Visible("mnuMainForces"));
    EXPECT_FALSE(rig.Visible("mnuForces"));
    EXPECT_TRUE(rig.Visible("mnuDeformations")) << "its item is shown";
  }
  {
    TMenuFormRig rig(false, model::TCallType::GeneratedMeshQOV2D);
    rig.Form.AdjustMenus({model::TCallType::GeneratedMeshQOV2D, false, true});
    for (const char* name : {"mnuDisplayClusterNumbers", "mnuShowSelectionLabels", "mnuTable", "mnuDisplayFixities"})
      EXPECT_FALSE(rig.Visible(name)) << name;
    EXPECT_FALSE(rig.Visible("mnuDeformations")) << "every item hidden: the menu goes";
  }
  {
    // The same call kind hides the fixities but keeps the 3D entries for exploding and chain
    // numbers.
    TMenuFormRig rig(true, model::TCallType::MeshPointSelection);
    rig.Form.AdjustMenus({model::TCallType::MeshPointSelection, true, true});
    EXPECT_FALSE(rig.Visible("mnuDisplayFixities"));
    EXPECT_TRUE(rig.Visible("mnuExplode"));
    EXPECT_TRUE(rig.Visible("mnuDisplayChainNumbers"));
  }
  for (const bool is3D : {true, false}) {
    TMenuFormRig rig(is3D);
    rig.Form.AdjustMenus({model::TCallType::CalculationResults, is3D, false});
    EXPECT_FALSE(rig.Visible("mnuFilter")) << "no filter dialog: the entry is not offered";
    EXPECT_FALSE(rig.Visible("mnuTable")) << "no table view: the entry is not offered";
    EXPECT_FALSE(rig.Visible("mnuForcesView"));
    EXPECT_EQ(rig.Visible("mnuExplode"), is3D) << "exploding is for 3D models";
    // An empty function is enough, since the entry depends on the hook being set and the test
    // never triggers it. The menus must be adjusted again for the new hook to count.
    rig.Form.OnFilter = [] {};
    rig.Form.AdjustMenus({model::TCallType::CalculationResults, is3D, false});
    EXPECT_FALSE(rig.Enabled("mnuFilter"));
    EXPECT_EQ(rig.Visible("mnuFilter"), is3D) << "without soil the filter shows only in 3D";
  }
}

// A menu the adjustments hide is never shown between (a menu bar lays
// itself out anew at every change of one of its menus): adjusting again
// for the same view changes no top-level menu, and a menu that goes is
// changed once.
TEST(FrmVisualizationModelMenus, TopLevelMenusChangeOnlyWhereTheirStateChanges) {
  TMenuFormRig rig(true);
  const TModelMenuContext results{model::TCallType::CalculationResults, true, true};
  const TModelMenuContext mesh{model::TCallType::GeneratedMeshQOV2D, false, true};
  // Brings the menus to the results state before the counters are connected, so that changes from
  // the first adjustment aren't counted.
  rig.Form.AdjustMenus(results);
  std::map<QString, int> changes;
  // QAction::changed fires once per property change, so each count tells how often a menu was
  // really altered, not just its final state.
  for (QMenu* menu : rig.Form.Menus())
    QObject::connect(menu->menuAction(), &QAction::changed, [&changes, menu] { ++changes[menu->objectName()]; });
  rig.Form.AdjustMenus(results);
  // The streamed text is evaluated only if the expectation fails. The map then has an entry, which
  // makes begin() valid to read.
  EXPECT_TRUE(changes.empty()) << changes.size() << " top-level menus changed, "
                               << changes.begin()->first.toStdString();
  const bool deformations = rig.Visible("mnuDeformations");
  rig.Form.AdjustMenus(mesh);
  ASSERT_TRUE(deformations) << "the results view shows the menu";
  EXPECT_FALSE(rig.Visible("mnuDeformations"));
  // One change for hiding and one for disabling make two; showing the menu in between would add a
  // third. Indexing the map also inserts a zero entry if there was no change, so the map has to be
  // cleared before the next emptiness check.
  EXPECT_LE(changes["mnuDeformations"], 2) << "hidden and disabled, not shown between";
  changes.clear();
  rig.Form.AdjustMenus(mesh);
  EXPECT_TRUE(changes.empty()) << changes.size() << " top-level menus changed, "
                               << changes.begin()->first.toStdString();
}

TEST(FrmVisualizationModelMenus, ScanLineItemAndModeFollowThePlotType) {
  TMenuFormRig rig(false);
  TManipulatorList& modes = rig.Form.ManipulatorList();
  ASSERT_TRUE(modes.HasManipulatorType<TManipulatorScanline>());
  EXPECT_FALSE(rig.Enabled("mnuScanLine")) << "a new view without a contour-line plot";
  // The last flag allows the scan line. Clearing CanDisplayScanline below takes that away while
  // the mode is active.
  TModelMenuContext context{model::TCallType::CalculationResults, false, true, false, true};
  rig.Form.AdjustMenus(context);
  // The mode is activated only after the adjustment has enabled its item.
  modes.ActivateManipulatorType<TManipulatorScanline>();
  EXPECT_TRUE(rig.Enabled("mnuScanLine"));
  EXPECT_NE(dynamic_cast<TManipulatorScanline*>(&modes.ActiveManipulator()), nullptr);
  context.CanDisplayScanline = false;
  rig.Form.AdjustMenus(context);
  EXPECT_FALSE(rig.Enabled("mnuScanLine"));
  // Manipulator 0 is the default mode, the one the list falls back to.
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0)) << "a disabled active mode gives way";
  context.StressPointsShowable = true;
  rig.Form.AdjustMenus(context);
  EXPECT_TRUE(rig.Enabled("mnuDisplayStressPointNumbers"));
}

// Any type other than plate and geogrid yields a well, so a further kind in the pop-up cases needs
// its own branch here.
std::unique_ptr<model::TStructure> MakeStructure(int number, model::TStructureType type) {
  switch (type) {
    case model::fsPlate: return std::make_unique<model::TStructurePlate>(number);
    case model::fsGeoGrid: return std::make_unique<model::TStructureGeoGrid>(number);
    default: return std::make_unique<model::TStructureWell>(number, 2);
  }
}

// A move with no button, as Qt delivers it to a widget that tracks the
// mouse.
void HoverMove(QWidget& panel, QPoint to) {
  QMouseEvent move(QEvent::MouseMove, QPointF(to), panel.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent delivers synchronously: the handlers have run when it returns, which is why the
  // event can live on the stack and callers can check results at once.
  QApplication::sendEvent(&panel, &move);
}

// Structures, SoilNode and CanChart are the inputs; the other fields are expectations. An empty
// SubItems means that the menu item has no submenu entries and acts itself. Of the captions only
// the first is compared, the rest count by number.
struct TPopupCase {
  const char* Name;
  std::vector<model::TStructureType> Structures;
  bool SoilNode;
  bool CanChart;
  bool SelectVisible;
  bool ChartVisible;
  std::vector<const char*> SubItems;
};

TEST(FrmVisualizationModelMenus, CurveItemsOverANode) {
  const TPopupCase cases[] = {
      {"plate and geogrid",
       {model::fsPlate, model::fsGeoGrid},
       true,
       true,
       true,
       true,
       {"Node 7 of Soil", "plate", "geogrid"}},
      {"soil node of no structure", {}, true, true, true, true, {}},
      {"well only", {model::fsWell}, true, false, true, false, {"Node 7 of Soil"}},
      {"no soil, no structure", {}, false, true, false, true, {}},
  };
  for (const TPopupCase& c : cases) {
    TMenuFormRig rig(true);
    model::TNode node(7, 0, 0, 0);
    node.SetIsSoilNode(c.SoilNode);
    plot::TPlotRecSymbolNode symbol;
    symbol.SetNode(&node, 7);
    rig.Render.Hits = {&symbol};
    std::vector<std::unique_ptr<model::TStructure>> structures;
    // Structures are numbered from 1 in table order, so in the first case the plate is 1 and the
    // geogrid 2. These numbers come back as the ids of the submenu entries.
    for (std::size_t i = 0; i < c.Structures.size(); ++i)
      structures.push_back(MakeStructure(static_cast<int>(i + 1), c.Structures[i]));
    // The hooks capture this iteration's locals by reference. That holds because the rig is also
    // local to the iteration and nothing calls the hooks after it.
    rig.Form.CurveHooks.StructuresUsingNode = [&](int number) {
      EXPECT_EQ(number, 7);
      std::vector<const model::TStructure*> list;
      // The form gets borrowed pointers; the structures stay owned by the vector above.
      for (const auto& s : structures) list.push_back(s.get());
      return list;
    };
    rig.Form.CurveHooks.CanCreateChart = [&](bool forNodes) {
      EXPECT_TRUE(forNodes);
      return c.CanChart;
    };
    std::vector<std::pair<int, int>> used;
    rig.Form.CurveHooks.UseNodeInCurves = [&](const model::TNode& n, int id, model::TStructureType type) {
      EXPECT_EQ(&n, &node);
      used.push_back({id, static_cast<int>(type)});
    };
    // The hooks are in place by now, as this call picks the node and sets up the curve items from
    // their answers. The position is arbitrary, because the renderer ignores it.
    rig.Form.OnPopupMenuPopup({10, 10});
    QAction* select = rig.Form.MenuItem("mnuUseinCurves");
    QAction* chart = rig.Form.MenuItem("mnuCreateChart");
    EXPECT_EQ(select->isVisible(), c.SelectVisible) << c.Name;
    EXPECT_EQ(chart->isVisible(), c.ChartVisible) << c.Name;
    // An item without a submenu counts as zero entries, the same as an empty one.
    const auto count = [](QAction* item) { return item->menu() ? item->menu()->actions().size() : 0; };
    EXPECT_EQ(count(select), static_cast<qsizetype>(c.SubItems.size())) << c.Name;
    EXPECT_EQ(count(chart), static_cast<qsizetype>(c.SubItems.size())) << c.Name;
    if (!c.SubItems.empty()) {
      EXPECT_EQ(select->menu()->actions()[0]->text(), "Node 7 of Soil");
      // The soil entry carries -1 where a structure's entry carries its number, so the two can't
      // be confused.
      EXPECT_EQ(select->menu()->actions()[0]->data().toInt(), -1);
    }
    if (c.Structures.size() == 2) {
      // Index 0 is the soil entry and 1 the plate, which leaves 2 for the geogrid.
      QAction* geogrid = select->menu()->actions()[2];
      EXPECT_EQ(geogrid->data().toInt(), 2);
      geogrid->trigger();
      ASSERT_EQ(used.size(), 1u);
      EXPECT_EQ(used[0], std::make_pair(2, static_cast<int>(model::fsGeoGrid)));
    }
    // Reached only by the soil node of no structure: with no submenu, triggering the item itself
    // has to use the node.
    if (c.SubItems.empty() && c.SelectVisible) {
      select->trigger();
      ASSERT_EQ(used.size(), 1u) << c.Name;
      EXPECT_EQ(used[0], std::make_pair(0, 0)) << "the item itself: structure 0, type 0";
    }
  }
}

TEST(FrmVisualizationModelMenus, StressPointsActDirectlyAndMeshViewsShowNoCurveItems) {
  {
    TMenuFormRig rig(false);
    model::TStressPoint point(5, 0, 0, 0);
    plot::TPlotRecSymbolStressPoint symbol;
    symbol.SetStressPoint(&point, 5);
    rig.Render.Hits = {&symbol};
    // Allows charts for stress points only. If the form asked on behalf of nodes, the chart item
    // would be hidden and the check below would fail.
    rig.Form.CurveHooks.CanCreateChart = [](bool forNodes) { return !forNodes; };
    int charts = 0;
    // The hook takes a node or a stress point; for a point pick the node argument is null.
    rig.Form.CurveHooks.CreateChart = [&](const model::TNode* n, const model::TStressPoint* p) {
      EXPECT_EQ(n, nullptr);
      EXPECT_EQ(p, &point);
      ++charts;
    };
    rig.Form.OnPopupMenuPopup({10, 10});
    QAction* chart = rig.Form.MenuItem("mnuCreateChart");
    EXPECT_TRUE(rig.Form.MenuItem("mnuUseinCurves")->isVisible());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->menu(), nullptr);
    chart->trigger();
    EXPECT_EQ(charts, 1);
  }
  {
    // A node is under the cursor again, so it is the mesh call that keeps the curve items hidden
    // and leaves no pick behind.
    TMenuFormRig rig(true, model::TCallType::GeneratedMesh);
    model::TNode node(7, 0, 0, 0);
    plot::TPlotRecSymbolNode symbol;
    symbol.SetNode(&node, 7);
    rig.Render.Hits = {&symbol};
    rig.Form.OnPopupMenuPopup({10, 10});
    EXPECT_FALSE(rig.Form.MenuItem("mnuUseinCurves")->isVisible());
    EXPECT_FALSE(rig.Form.MenuItem("mnuCreateChart")->isVisible());
    EXPECT_FALSE(rig.Form.HasCurvesPick());
  }
}

TEST(FrmVisualizationModelMenus, ScanLineAndHintModesReachTheViewThroughThePanel) {
  TMenuFormRig rig(false);
  // The panel needs a real size that contains the mouse positions used below, the rightmost being
  // x = 200.
  rig.Form.resize(600, 400);
  rig.Form.show();
  visualization::TDisplayManager display(nullptr, visualization::TDisplayManProjectData{}, nullptr);
  THintBoxTarget hint;
  hint.Box().SetSource(THintBoxSource{});
  int rebuilds = 0;
  // Adding the bool counts full invalidations only; a partial one adds 0.
  rig.Form.OnInvalidate = [&](bool everything) { rebuilds += everything; };
  // Connects the modes to the display and the hint box before either mode is activated, so that
  // their results can be read from these two objects.
  rig.Form.ConnectModeTargets(&display, &hint, nullptr);
  TManipulatorList& modes = rig.Form.ManipulatorList();
  TPlot& panel = rig.Form.Plot();

  // A plot that can show a scan line.
  rig.Form.AdjustMenus({model::TCallType::CalculationResults, false, true, false, true});
  modes.ActivateManipulatorType<TManipulatorScanline>();
  // The drag runs from x = 200 over 120 to 40. The finished line has two points, ordered by x and
  // not by the time they were set, so the release point comes first.
  QTest::mousePress(&panel, Qt::LeftButton, {}, {200, 50});
  HoverMove(panel, {120, 80});
  QTest::mouseRelease(&panel, Qt::LeftButton, {}, {40, 80});
  ASSERT_EQ(display.UserScanline().Count(), 2);
  EXPECT_DOUBLE_EQ(display.UserScanline().GetItems(0).X(), 40) << "dragged right to left: left end first";
  EXPECT_EQ(display.ScanLineType(), visualization::TScanLineType::sltUser);
  EXPECT_GE(rebuilds, 1);
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0)) << "the view returns to its default mode";

  model::TNode node(21, 3, 4, 0);
  plot::TPlotRecSymbolNode symbol;
  symbol.SetNode(&node, 21);
  // The scan line was drawn with no hits; from here each pick returns the node.
  rig.Render.Hits = {&symbol};
  modes.ActivateManipulatorType<TManipulatorHint>();
  EXPECT_TRUE(hint.Box().isVisible());
  HoverMove(panel, {100, 100});
  ASSERT_GE(hint.Box().TreeMain->topLevelItemCount(), 1);
  EXPECT_EQ(hint.Box().TreeMain->topLevelItem(0)->text(0), "Node data");
  EXPECT_EQ(hint.Box().TreeMain->topLevelItem(0)->child(0)->text(1), "21");
  // Freezes the box on the node. The hits are then cleared and the mouse moved, which would
  // otherwise leave nothing to show, so the remaining entry proves the freeze.
  QTest::mouseDClick(&panel, Qt::LeftButton, {}, {100, 100});
  rig.Render.Hits.clear();
  HoverMove(panel, {140, 100});
  EXPECT_EQ(hint.Box().TreeMain->topLevelItemCount(), 1) << "frozen after a double click: still the node";
  // Closing goes from the box back to the mode list: the hint mode ends and the default mode takes
  // over.
  hint.Box().close();
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0)) << "closing the box ends the mode";
  EXPECT_FALSE(hint.Box().isVisible());
}

// The point panel's content handed over to be made: the view offers the
// panel (and its menu entry) from the start, the content is made once, at
// the panel's first showing, into the hidden panel with its width; docking
// anew lets go of the content and of a maker not yet called.
TEST(FrmVisualizationModelMenus, ThePointPanelMakesItsContentWhenItFirstShows) {
  TMenuFormRig rig(true);
  int made = 0;
  // A QPointer becomes null when its widget is destroyed, which is how the test later sees that
  // the old content is gone.
  QPointer<QWidget> content;
  // The maker reports the wanted width through its reference parameter and returns a widget
  // without a parent; the panel becomes its parent.
  const auto maker = [&made, &content](int& width) {
    ++made;
    width = 123;
    content = new QWidget;
    return content.data();
  };
  rig.Form.DockInPointPanelWhenShown(maker);
  EXPECT_TRUE(rig.Form.OffersPointPanel());
  EXPECT_EQ(rig.Form.PointPanelContent(), nullptr);
  rig.Form.ShowPointPanel(false);
  EXPECT_EQ(made, 0) << "hiding makes nothing";
  rig.Form.ShowPointPanel(true);
  ASSERT_EQ(made, 1);
  EXPECT_EQ(rig.Form.PointPanelContent(), content.data());
  EXPECT_EQ(content->parentWidget(), rig.Form.PointPanel());
  // The form itself is never shown here, so isVisible() would be false throughout. isVisibleTo
  // asks whether the widget would appear if the form did.
  EXPECT_TRUE(rig.Form.PointPanel()->isVisibleTo(&rig.Form));
  EXPECT_TRUE(content->isVisibleTo(&rig.Form));
  EXPECT_EQ(rig.Form.PointPanel()->maximumWidth(), 123);
  // Hiding, showing again and asking for the content directly must all reuse the existing widget.
  rig.Form.ShowPointPanel(false);
  rig.Form.ShowPointPanel(true);
  rig.Form.MakePointPanelContent();
  EXPECT_EQ(made, 1) << "made once";

  // Docking the same maker again starts over: the old widget is deleted at once and the panel is
  // hidden until the next showing.
  rig.Form.DockInPointPanelWhenShown(maker);
  EXPECT_TRUE(content.isNull()) << "the content made before goes";
  EXPECT_FALSE(rig.Form.PointPanel()->isVisibleTo(&rig.Form));
  // Docking null content drops the maker that is still waiting and withdraws the panel, so neither
  // of the calls below can make or show anything.
  rig.Form.DockInPointPanel(nullptr, 0);
  EXPECT_FALSE(rig.Form.OffersPointPanel());
  rig.Form.ShowPointPanel(true);
  rig.Form.MakePointPanelContent();
  EXPECT_EQ(made, 1) << "a maker docked over is never called";
  EXPECT_FALSE(rig.Form.PointPanel()->isVisibleTo(&rig.Form));
}

}  // namespace
}  // namespace vrk::views::gui
