// A chart of cross-section curves kept with the project, tried on the real
// main window under a private X server as a user would: samples/footing2d,
// a line section at x = 9.3, Geometry > "Cross section curves" (the last
// step of each phase), the chart's View > "Table" (closed again with
// Escape, as its "Close" button does), then "Save chart" on the tool bar.
// The model view's Tools > "Curves manager..." lists the chart as the
// chart names itself, "Cross section A-A*" over "Length [m]" with "|u| [m]",
// and shows its preview: a picture of the chart, as the preview file
// beside the project holds it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/section_chart_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "curves/gui/curves_manager_window.h"
#include "curves/gui/form_cs_curves.h"
#include "model/definitions/contour_type.h"
#include "tables/gui/model_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"

namespace vrk::app {
namespace saved_section_chart {
namespace {

TEST(SavedSectionChartWindow, DISABLED_TheManagerListsItAsItNamesItselfWithItsPictureInChild) {
  gui_testing::TSectionChartWindow section;
  ASSERT_TRUE(section.Ok());
  TQovOutMainForm& window = section.Window();
  TOutputProjectManager* project = section.Project;
  curves::gui::TFormCSCurves* chart = section.View.data();
  EXPECT_EQ(chart->Graph().GetChartTitle(), "Cross section A-A*");

  // The table of the curves, and Escape closes it.
  QAction* table = chart->MenuItem("actTable");
  ASSERT_NE(table, nullptr);
  table->trigger();
  gui_testing::Settle(500);
  QPointer<tables::gui::TFrmModelTable> curvesTable = chart->findChild<tables::gui::TFrmModelTable*>();
  ASSERT_FALSE(curvesTable.isNull());
  ASSERT_TRUE(curvesTable->isVisible());
  EXPECT_EQ(curvesTable->windowTitle().toStdString(), "Curve (cross section)");
  curvesTable->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(curvesTable.data()));
  QWidget* focused = curvesTable->focusWidget() != nullptr ? curvesTable->focusWidget() : curvesTable.data();
  QTest::keyClick(focused, Qt::Key_Escape);
  gui_testing::Settle(300);
  EXPECT_TRUE(curvesTable.isNull() || !curvesTable->isVisible()) << "Escape closes the table window";

  // "Save chart" on the tool bar.
  window.MdiArea()->setActiveSubWindow(chart);
  gui_testing::Settle(300);
  QAction* save = nullptr;
  for (QAction* action : window.findChildren<QAction*>("btnSaveChart"))
    if (action->isVisible() && action->isEnabled()) save = action;
  ASSERT_NE(save, nullptr);
  save->trigger();
  gui_testing::Settle(500);
  EXPECT_TRUE(chart->Graph().OnDisk());
  EXPECT_FALSE(chart->Graph().Changed());

  // The curves manager from the model view's Tools menu.
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  model->AdjustMenuToCurrentView();
  QAction* manager = model->MenuItem("mnuCurvesManager");
  ASSERT_NE(manager, nullptr);
  manager->trigger();
  gui_testing::Settle(500);
  curves::gui::TChartMainForm* managerWindow = window.CurvesManagerWindow();
  ASSERT_NE(managerWindow, nullptr);
  ASSERT_TRUE(managerWindow->isVisible());
  QTreeWidget& charts = *managerWindow->CurveList();
  ASSERT_EQ(charts.topLevelItemCount(), 1);
  EXPECT_EQ(charts.topLevelItem(0)->text(0).toStdString(), "Cross section A-A*");
  EXPECT_EQ(charts.topLevelItem(0)->text(1).toStdString(), "Length [m]");
  EXPECT_EQ(charts.topLevelItem(0)->text(2).toStdString(), "|u| [m]");
  const QPixmap preview = managerWindow->Preview()->pixmap();
  ASSERT_FALSE(preview.isNull()) << "the preview stored with the chart";
  EXPECT_GT(gui_testing::DistinctColourCount(preview.toImage()), 4u) << "a picture of the chart, not a white panel";
  managerWindow->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("curves_manager_section.png").string()));

  // The preview file beside the project: a 4-byte count, then the picture.
  std::ifstream in(project->ProjectDir().GPV(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4u);
  std::uint32_t count = 0;
  for (int k = 0; k < 4; ++k) count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
  ASSERT_EQ(count, bytes.size() - 4);
  const QImage stored = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data() + 4), static_cast<int>(count));
  EXPECT_EQ(stored.size(), QSize(800, 800));
  EXPECT_GT(gui_testing::DistinctColourCount(stored), 4u);

  // The chart switched to σ'yy (its Stresses menu) and saved again: the
  // list reads its label as the chart draws it, the Greek letter resolved
  // and no mark-up left.
  window.MdiArea()->setActiveSubWindow(chart);
  gui_testing::Settle(300);
  QAction* sigmaYY = chart->MenuItem(QString("mnuResult%1").arg(static_cast<int>(model::ctSigyyE)));
  ASSERT_NE(sigmaYY, nullptr);
  sigmaYY->trigger();
  gui_testing::Settle(800);
  save->trigger();
  gui_testing::Settle(500);
  ASSERT_EQ(charts.topLevelItemCount(), 1);
  const std::string label = charts.topLevelItem(0)->text(2).toStdString();
  EXPECT_EQ(label.rfind("σ'yy [", 0), 0u) << label;
  EXPECT_EQ(label.find_first_of("@#_^\\"), std::string::npos) << label;
}

TEST(SavedSectionChartWindow, TheManagerListsItAsItNamesItselfWithItsPicture) {
  test_support::RunInPrivateXServer(
      "SavedSectionChartWindow.DISABLED_TheManagerListsItAsItNamesItselfWithItsPictureInChild", "1280x1024x24");
}

}  // namespace
}  // namespace saved_section_chart
}  // namespace vrk::app
