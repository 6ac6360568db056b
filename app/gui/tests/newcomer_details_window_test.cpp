// The small things a newcomer meets in the main window, each on the real
// window under a private X server: plot titles that name the component;
// the steps box that shows its phase and step whole; the curve-point panel
// whose search shows its group's whole title; the scan line's entry and
// mode button that say why they are disabled (and are not offered in a 3D
// model view); a tool-tip on every mode and tool-bar button, no two alike;
// Reset view left disabled by selecting clicks that tremble; every click
// on the drawn geogrid of wall2d selecting it; a 2D section's diagram in
// the middle of its view; and 3D vertical and free sections seen from the
// side where they run from left to right.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "curves/gui/curve_points_frame.h"
#include "geometry/box.h"
#include "model/structures/structure.h"
#include "plot/plot_data.h"
#include "plot/plot_world.h"
#include "plot/renderer.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {
namespace {
namespace newcomer {

using gui_testing::BarReport;

std::string Title(gui_testing::TOpenedMainWindow& opened) { return opened.ActiveData().TitleDrawer().TitleText()[0]; }

QToolButton* PanelButton(TQovOutMainForm& window, const QString& hint) {
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith(hint)) return panel.Button(i);
  return nullptr;
}

void Footing2D() {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  TQovOutMainForm& window = *opened.Window;

  // Titles: the component after the quantity.
  QAction* total = BarReport(window, {"Total displacements", "|u|"});
  QAction* vertical = BarReport(window, {"Total displacements", "u", "y"});
  QAction* stress = BarReport(window, {"Cartesian effective stresses", "yy"});
  ASSERT_TRUE(total != nullptr && vertical != nullptr && stress != nullptr);
  total->trigger();
  gui_testing::Settle(300);
  const std::string magnitude = Title(opened);
  EXPECT_EQ(magnitude.rfind("Total displacements |u|", 0), 0u) << magnitude;
  vertical->trigger();
  gui_testing::Settle(300);
  const std::string component = Title(opened);
  EXPECT_EQ(component.rfind("Total displacements u", 0), 0u) << component;
  EXPECT_NE(component, magnitude);
  stress->trigger();
  gui_testing::Settle(300);
  EXPECT_NE(Title(opened).find("yy"), std::string::npos) << Title(opened);

  // The scan line: disabled with its reason in a shading, enabled for
  // contour lines.
  QAction* scanLine = gui_testing::MenuBarEntry(window, "Geometry", "mnuScanLine");
  ASSERT_NE(scanLine, nullptr);
  EXPECT_TRUE(scanLine->isVisible());
  EXPECT_FALSE(scanLine->isEnabled());
  EXPECT_NE(scanLine->toolTip().indexOf("Contour lines"), -1) << scanLine->toolTip().toStdString();
  QToolButton* draw = PanelButton(window, "Draw scanline");
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->isEnabled());
  EXPECT_NE(draw->toolTip().indexOf("Contour lines"), -1) << "says why: " << draw->toolTip().toStdString();
  bool contoured = false;
  for (QToolButton* button : window.findChildren<QToolButton*>())
    if (button->isVisible() && button->toolTip() == "Contour lines") {
      button->click();
      contoured = true;
      break;
    }
  ASSERT_TRUE(contoured) << "the plot type bar offers contour lines";
  gui_testing::Settle(500);
  EXPECT_TRUE(scanLine->isEnabled());
  EXPECT_EQ(scanLine->toolTip().indexOf("Contour lines"), -1) << scanLine->toolTip().toStdString();
  EXPECT_TRUE(draw->isEnabled());
  EXPECT_EQ(draw->toolTip().toStdString(), "Draw scanline");

  // Every button says what it does, no two alike.
  std::map<QString, QString> tips;
  for (QToolBar* bar : window.findChildren<QToolBar*>())
    for (QAction* action : bar->actions()) {
      if (!action->isVisible() || action->isSeparator() || bar->widgetForAction(action) == nullptr) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      if (button == nullptr) continue;
      const QString name = bar->objectName() + "/" + action->objectName() + "/" + button->objectName();
      EXPECT_FALSE(button->toolTip().isEmpty()) << name.toStdString();
      // The steps box's up and down arrows are one control with one hint.
      if (button->arrowType() != Qt::NoArrow) continue;
      const auto [at, fresh] = tips.emplace(button->toolTip(), name);
      EXPECT_TRUE(fresh) << name.toStdString() << " and " << at->second.toStdString() << ": "
                         << button->toolTip().toStdString();
    }
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount; ++i)
    if (panel.Button(i)->isVisible()) {
      EXPECT_FALSE(panel.Button(i)->toolTip().isEmpty()) << "mode button " << i;
    }
  EXPECT_EQ(panel.Button(0)->toolTip().toStdString(), "Select");

  // The curve-point panel: its search's group boxes show their titles.
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  QAction* points = model->MenuItem("mnuSelectPointsForCurves");
  ASSERT_TRUE(points != nullptr && points->isVisible() && points->isEnabled());
  points->trigger();
  gui_testing::Settle(500);
  ASSERT_TRUE(model->PointPanel()->isVisible());
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("curve_point_panel.png").string()));
  int titled = 0;
  for (QGroupBox* box : model->PointPanel()->findChildren<QGroupBox*>()) {
    if (!box->isVisible() || box->title().isEmpty()) continue;
    const int needed = QFontMetrics(box->font()).horizontalAdvance(box->title().trimmed());
    EXPECT_GE(box->width(), needed + 8) << box->title().toStdString();
    ++titled;
  }
  EXPECT_GE(titled, 2);
}

// The lower left and upper right client pixels of the box.
QRect ClientRect(plot::TRenderer& renderer, const geometry::TBox& box) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  renderer.WorldToClient({box.MinX(), box.MinY(), box.MinZ()}, x0, y0);
  renderer.WorldToClient({box.MaxX(), box.MaxY(), box.MaxZ()}, x1, y1);
  return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
}

// The model view's section entry "entry", then OK in the section's
// points: the section's view, active and drawn.
void OpenSection(gui_testing::TOpenedMainWindow& opened, views::gui::TFrmVisualizationModel& model, const char* entry,
                 views::gui::TFrmVisualizationCrossSection*& section) {
  model.MenuItem(entry)->trigger();
  ASSERT_NE(model.NewSectionForm(), nullptr);
  QTest::mouseClick(model.NewSectionForm()->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(opened.ActiveForm());
  ASSERT_NE(section, nullptr);
  (void)opened.Frame();
}

void SectionViews() {
  // 2D: the diagram of a line section in the middle of its view.
  {
    gui_testing::TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
    ASSERT_TRUE(opened.Open());
    gui_testing::Settle(500);
    views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(*opened.Window);
    views::gui::TFrmVisualizationCrossSection* section = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSection(opened, *model, "mnuLineCrossSection", section));
    geometry::TBox diagram;
    for (const auto& rec : opened.ActiveData().PlotData().GetPlotElementList(plot::layerMain))
      rec->ExpandBoundingBox(diagram);
    ASSERT_FALSE(diagram.IsEmpty());
    plot::TRenderer* renderer = section->Plot().Renderer();
    ASSERT_NE(renderer, nullptr);
    const QRect drawn = ClientRect(*renderer, diagram);
    const int width = section->Plot().width();
    EXPECT_LT(std::abs(drawn.center().x() - width / 2), width / 10)
        << "the diagram at " << drawn.center().x() << " of " << width;
    opened.Window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("section_2d_centred.png").string()));
  }
  // 3D: the vertical and the free section from A on the left to A* on the
  // right.
  gui_testing::TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(*opened.Window);
  for (const char* entry : {"mnuCrossSection", "mnuDiagonalCrossSection"}) {
    SCOPED_TRACE(entry);
    opened.Window->MdiArea()->setActiveSubWindow(model);
    gui_testing::Settle(400);
    views::gui::TFrmVisualizationCrossSection* section = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSection(opened, *model, entry, section));
    const results::TBaseCrossSection& cut = section->CrossSectionData()->CrossSectionData();
    plot::TRenderer* renderer = section->Plot().Renderer();
    ASSERT_NE(renderer, nullptr);
    int ax = 0, ay = 0, bx = 0, by = 0;
    renderer->WorldToClient(cut.P1(), ax, ay);
    renderer->WorldToClient(cut.P2(), bx, by);
    EXPECT_LT(ax, bx) << "A at " << ax << ", A* at " << bx;
    opened.Window->grab().save(
        QString::fromStdString(gui_testing::TestPictureFile(std::string("section_3d_") + entry + ".png").string()));
  }
}

void Wall2D() {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  TQovOutMainForm& window = *opened.Window;

  // The steps box shows its phase and step whole.
  QComboBox* steps = window.StepsToolBar()->StepsCombo();
  ASSERT_FALSE(steps->currentText().isEmpty());
  QStyleOptionComboBox option;
  option.initFrom(steps);
  const QRect field = steps->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, steps);
  EXPECT_GE(field.width(), QFontMetrics(steps->font()).horizontalAdvance(steps->currentText()))
      << steps->currentText().toStdString();

  // Clicks on the drawn geogrid in the structure-selection mode, each a
  // press, a tremble of a pixel and a release, a little above, on and
  // below the line: each selects the geogrid, and the view is not moved.
  views::gui::TFrmVisualization* model = opened.ActiveForm();
  QToolButton* selectStructures = PanelButton(window, "Select structures");
  ASSERT_NE(selectStructures, nullptr);
  QTest::mouseClick(selectStructures, Qt::LeftButton);
  ASSERT_FALSE(window.Menus().btnZoomReset->isEnabled());
  (void)opened.Frame();
  plot::TRenderer* renderer = model->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  geometry::TBox geogrid;
  for (int layer = 0; layer < plot::kPlotRecLayerCount; ++layer)
    for (const auto& rec : opened.ActiveData().PlotData().GetPlotElementList(static_cast<plot::TPlotRecLayer>(layer)))
      if (rec->ElemSide() != nullptr && rec->ElemSide()->Structure() != nullptr &&
          rec->ElemSide()->Structure()->StructureType() == model::fsGeoGrid2D)
        rec->ExpandBoundingBox(geogrid);
  ASSERT_FALSE(geogrid.IsEmpty());
  const QRect line = ClientRect(*renderer, geogrid);
  TOutputProjectManager* project = window.GetActiveProject();
  visualization::TSelectionManager* selection = ProjectViewsOf(*project)->SelectionManager();
  int clicks = 0;
  // Beyond the anchor, which lies over the geogrid up to x = 12.
  int from = 0, unused = 0;
  renderer->WorldToClient({12.5, 13, 0}, from, unused);
  for (int x = from; x < line.right() - 2; x += 7)
    for (int dy = -2; dy <= 2; ++dy) {
      selection->RemoveAllElements();
      const QPoint at(x, line.center().y() + dy);
      QTest::mousePress(&model->Plot(), Qt::LeftButton, {}, at);
      QTest::mouseMove(&model->Plot(), at + QPoint(1, 0));
      QTest::mouseRelease(&model->Plot(), Qt::LeftButton, {}, at + QPoint(1, 0));
      ASSERT_EQ(selection->GetElementCount() > 0 && selection->GetElementWithIndex(0).Structure() != nullptr
                    ? selection->GetElementWithIndex(0).Structure()->StructureType()
                    : model::fsNone,
                model::fsGeoGrid2D)
          << "a click at (" << at.x() << ", " << at.y() << "), the line at y " << line.center().y();
      ++clicks;
    }
  EXPECT_GT(clicks, 20);
  // And clicks on the soil beside the structures, which select nothing and
  // leave the press to the camera.
  for (const geometry::TVrkPointRec& soil : {geometry::TVrkPointRec{4, 8, 0}, geometry::TVrkPointRec{16, 8, 0}}) {
    int x = 0, y = 0;
    renderer->WorldToClient(soil, x, y);
    QTest::mousePress(&model->Plot(), Qt::LeftButton, {}, {x, y});
    QTest::mouseMove(&model->Plot(), {x + 1, y + 1});
    QTest::mouseRelease(&model->Plot(), Qt::LeftButton, {}, {x + 1, y + 1});
  }
  gui_testing::Settle(200);
  EXPECT_FALSE(window.Menus().btnZoomReset->isEnabled()) << "selecting moved nothing";
}

void ThreeDModel() {
  gui_testing::TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  // A 3D model view draws no scan line: not offered.
  for (QAction* top : opened.Window->menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr)
      for (QAction* entry : top->menu()->actions())
        if (entry->objectName() == "mnuScanLine") {
          EXPECT_FALSE(entry->isVisible()) << top->text().toStdString();
        }
  EXPECT_EQ(PanelButton(*opened.Window, "Draw scanline"), nullptr);
  // The component of a 3D displacement.
  QAction* uz = BarReport(*opened.Window, {"Total displacements", "u", "z"});
  ASSERT_NE(uz, nullptr);
  uz->trigger();
  gui_testing::Settle(300);
  EXPECT_EQ(Title(opened).rfind("Total displacements u", 0), 0u) << Title(opened);
  EXPECT_NE(Title(opened).find('z'), std::string::npos) << Title(opened);
}

TEST(NewcomerDetails, DISABLED_Footing2DInChild) { Footing2D(); }
TEST(NewcomerDetails, DISABLED_SectionViewsInChild) { SectionViews(); }
TEST(NewcomerDetails, DISABLED_Wall2DInChild) { Wall2D(); }
TEST(NewcomerDetails, DISABLED_ThreeDModelInChild) { ThreeDModel(); }

TEST(NewcomerDetails, TitlesScanLineToolTipsAndTheCurvePointPanel) {
  test_support::RunInPrivateXServer("NewcomerDetails.DISABLED_Footing2DInChild", "1280x1024x24");
}
TEST(NewcomerDetails, SectionViewsShowTheirSectionCentredAndFromTheLeft) {
  test_support::RunInPrivateXServer("NewcomerDetails.DISABLED_SectionViewsInChild", "1280x1024x24");
}
TEST(NewcomerDetails, TheStepsBoxAndSelectingTheGeogridOfWall2D) {
  test_support::RunInPrivateXServer("NewcomerDetails.DISABLED_Wall2DInChild", "1280x1024x24");
}
TEST(NewcomerDetails, TheThreeDModelViewOffersNoScanLineAndNamesTheComponent) {
  test_support::RunInPrivateXServer("NewcomerDetails.DISABLED_ThreeDModelInChild", "1280x1024x24");
}

}  // namespace newcomer
}  // namespace
}  // namespace vrk::app
