// Prototype: the centre-line curves of the 3D piles view against the view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "curves/charts/graph.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_import_center_lines.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "visualization/visualization_data_structural_forces.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

using TPositionKey = std::tuple<long, long, long>;
TPositionKey KeyOf(const geometry::TVrkPointRec& p) {
  return {std::lround(p.X * 1e6), std::lround(p.Y * 1e6), std::lround(p.Z * 1e6)};
}

void ShowStep(TQovOutMainForm& window, int step) {
  gui::TStepsToolBar& bar = *window.StepsToolBar();
  if (!bar.Box().StepMode()) QTest::mouseClick(bar.StepPhasesButton(), Qt::LeftButton);
  gui_testing::Settle(300);
  ASSERT_TRUE(bar.Box().StepMode());
  int index = -1;
  const std::vector<TStepsBoxItem>& items = bar.Box().Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[i].Step && items[i].Step->Step() == step) index = i;
  ASSERT_GE(index, 0) << "step " << step;
  QComboBox* steps = bar.StepsCombo();
  ASSERT_TRUE(steps->isEnabled());
  steps->setCurrentIndex(index);
  emit steps->activated(index);
  gui_testing::Settle(1500);
  ASSERT_EQ(window.GetActiveProject()->GetStep(), step);
}

void ChooseStepsWhenAsked(std::set<int> steps) {
  QTimer::singleShot(200, [steps] {
    auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ChooseStepsWhenAsked(steps);
      return;
    }
    dialog->StyleBox()->setCurrentIndex(1);
    dialog->Frame()->SelectNone();
    QStandardItemModel& model = *dialog->Frame()->Model();
    for (int p = 0; p < model.rowCount(); ++p) {
      QStandardItem* phase = model.item(p, 0);
      for (int r = 0; r < phase->rowCount(); ++r)
        if (steps.contains(phase->child(r, 0)->data(Qt::UserRole + 1).toInt()))
          phase->child(r, 0)->setCheckState(Qt::Checked);
    }
    dialog->accept();
  });
}

const char* const kCylinders =
    R"([{"source": "{3F96FA9D-5922-5013-80DB-20D14488270B}", "name": "Pile in all soil", "origin": [5.3, 4.6, -0.3],)"
    R"( "end": [5.3, 4.6, -4.7], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]},)"
    R"( {"source": "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "name": "Pile in sand", "origin": [2.5, 2.5, -0.2],)"
    R"( "end": [2.5, 2.5, -1.8], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]}])";

std::map<TPositionKey, double> LineValues(results::TStructuralForcesCenterLinesList& lines) {
  std::map<TPositionKey, double> values;
  for (int i = 0; i < lines.Count(); ++i)
    for (const auto& segment : lines.Item(i)->Segments())
      for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
        for (const results::TCrossSectionSoilElemPoint& point : polygon->Points())
          values[KeyOf(point.Coord())] = point.GetValue(0);
  return values;
}

void Piles() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  auto* open = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(open, nullptr);
  open->trigger();
  gui_testing::Settle(1200);
  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualizationStructuralForces3D*>();
  ASSERT_NE(form, nullptr);
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  const fs::path dataFolder = sample.Project.Path() / "footing3d.v3ddat";
  const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR +
                              "/results/tests/write_cylinder_definitions.py '" +
                              (dataFolder / "data.centerlines").string() + "' '" + kCylinders + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int index = -1;
  for (int i = 0; i < form->ManipulatorList().Count(); ++i)
    if (form->ManipulatorList().GetManipulator(i).HintDescription() == "Import centerlines") index = i;
  ASSERT_GE(index, 0);
  QTimer::singleShot(300, [] {
    auto* dialog = qobject_cast<views::gui::TFrmImportCenterLines*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    for (int i = 0; i < dialog->clbStrings->count(); ++i)
      dialog->clbStrings->item(i)->setCheckState(dialog->clbStrings->item(i)->text() == "Sand layer" ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    dialog->btnOK->click();
  });
  window->ManipulatorPanel()->Button(index)->click();
  gui_testing::Settle(3000);
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  ShowStep(*window, 1);
  QAction* curvesEntry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  ChooseStepsWhenAsked({0, 3, 4});
  curvesEntry->trigger();
  gui_testing::Settle(3000);
  auto* chart = window->MdiArea()->findChild<curves::gui::TFormCSCurves*>();
  ASSERT_NE(chart, nullptr);
  const curves::TCrossSectionCurvesData& stored = chart->Graph().CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(stored.CrossSectionGeometries.size(), 3u);
  const std::vector<int> steps = {0, 3, 4};
  std::vector<std::map<TPositionKey, double>> curves(3);
  for (std::size_t s = 0; s < 3; ++s)
    for (const auto& group : stored.CrossSectionGeometries[s])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) curves[s][KeyOf(sample.Position)] = sample.Value;
  for (const std::size_t s : {2u, 0u, 1u}) {
    window->MdiArea()->setActiveSubWindow(form);
    gui_testing::Settle(300);
    ShowStep(*window, steps[s]);
    const std::map<TPositionKey, double> shown = LineValues(data->GetCenterLines());
    ASSERT_FALSE(shown.empty());
    int compared = 0;
    for (const auto& [key, value] : shown) {
      const auto found = curves[s].find(key);
      ASSERT_NE(found, curves[s].end());
      EXPECT_NEAR(found->second, value, 1e-9 * (1 + std::fabs(value))) << "step " << steps[s];
      ++compared;
    }
    EXPECT_GT(compared, 3);
  }
}

TEST(CurvesOverStepsWindow, DISABLED_PilesInChild) { Piles(); }
TEST(CurvesOverStepsWindow, Piles) {
  test_support::RunInPrivateXServer("CurvesOverStepsWindow.DISABLED_PilesInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
