// "Cross section curves" tried as a user would, in the main window under a
// private X server: samples/footing2d opened, a line section at x = 9.3
// made by the scripts' command (and samples/footing3d with a vertical 3D
// line), Geometry > "Cross section curves" with every step chosen
// ("Individual steps"): a cross-section curves view of one curve per step
// opens, the curve of the project's own step is what the section shows,
// the first step (no load yet) is flat, the settlement grows with the
// load, its table lists every sample position with a column per step, and
// the project and the section stay at their step. Cancelling the step
// choice makes no view. The view's result menu cuts every step again for
// another quantity (|u_x| never exceeds |u| at a sample); the stored view
// reopens with the same steps and values, and the chart saved with the
// project reopens from the curves manager without a section.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/main_window_commands.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "curves/charts/curves_manager.h"
#include "curves/charts/graph.h"
#include "curves/crosssection/cs_curves_table.h"
#include "curves/gui/cs_curves_frame.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "reports/report_result_data.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/user_registry.h"
#include "tables/gui/model_table_form.h"
#include "test_support/numpy_check.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/stored_views.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Answers the step dialog once it is up: every step, one by one (style 1)
// or the last of each phase (style 0), or cancelled.
void AnswerStepDialog(bool choose, int style = 1) {
  QTimer::singleShot(200, [choose, style] {
    auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      AnswerStepDialog(choose, style);
      return;
    }
    if (!choose) {
      dialog->reject();
      return;
    }
    dialog->StyleBox()->setCurrentIndex(style);
    dialog->Frame()->SelectAll();
    dialog->accept();
  });
}

// The quantities the view's result menus offer: their visible entries of
// a quantity (the entries are named after the quantity they switch to).
std::set<std::string> CsCurvesOfferedQuantities(const curves::gui::TFormCSCurves& form) {
  const QString noQuantities[] = {QString("mnuResult%1").arg(static_cast<int>(model::ctUndefined)),
                                  QString("mnuResult%1").arg(static_cast<int>(model::ctNone))};
  std::set<std::string> names;
  std::vector<QMenu*> menus(form.ResultMenus().begin(), form.ResultMenus().end());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (!menus[i]->menuAction()->isVisible()) continue;
    for (QAction* action : menus[i]->actions()) {
      if (!action->isVisible() || action->isSeparator()) continue;
      if (action->menu() != nullptr)
        menus.push_back(action->menu());
      else if (action->objectName() != noQuantities[0] && action->objectName() != noQuantities[1])
        names.insert(menus[i]->title().remove('&').toStdString() + " > " + action->text().remove('&').toStdString());
    }
  }
  return names;
}

// A sample's position rounded to a micrometre, the key of its value.
std::tuple<long, long, long> CsKey(const geometry::TVrkPointRec& p) {
  return {std::lround(p.X * 1e6), std::lround(p.Y * 1e6), std::lround(p.Z * 1e6)};
}

struct TCsCurvesRun {
  const char* Sample;
  const char* ProjectFile;
  files::TProductType Type;
  const char* Points;  // a vertical line at (X, Y) from the top down
  double X, Y;
  double Length;  // the model's depth along it
  const char* Picture;
};

void CheckCrossSectionCurves(const TCsCurvesRun& run) {
  gui_testing::TOpenedSampleWindow sampleWindow(run.Type, run.Sample);
  ASSERT_TRUE(sampleWindow.Open(run.ProjectFile));
  TQovOutMainForm* window = sampleWindow.Window.get();
  ASSERT_EQ(HandleMainWindowCommand(*window, std::string("ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"") + run.Points + "\""),
            "");
  gui_testing::Settle(1200);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr);
  visualization::TVisualizationDataCrossSection* data = section->CrossSectionData();
  ASSERT_NE(data, nullptr);
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  const int stepBefore = opened->GetStep();

  QAction* entry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
  const auto charts = [&window] { return window->MdiArea()->findChildren<curves::gui::TFormCSCurves*>().size(); };

  // Cancelled: no chart.
  AnswerStepDialog(false);
  entry->trigger();
  gui_testing::Settle(300);
  EXPECT_EQ(charts(), 0);

  AnswerStepDialog(true);
  entry->trigger();
  gui_testing::Settle(1200);
  ASSERT_EQ(charts(), 1);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->CurvesData().ContourType(), model::ctUtot);
  EXPECT_NE(chart->windowTitle().toStdString().find("cross section curves"), std::string::npos)
      << chart->windowTitle().toStdString();
  EXPECT_EQ(chart->ResultMenus().size(), 2) << "Deformations and Stresses";
  EXPECT_FALSE(window->StepsToolBar()->StepsCombo()->isEnabled()) << "the view's steps are its own";
  for (const char* name : {"btnSaveChart", "btnChartSettings", "tbExtremeValuesTable", "btnTable"}) {
    const QList<QAction*> found = window->findChildren<QAction*>(name);
    ASSERT_FALSE(found.empty()) << name;
    EXPECT_TRUE(found.front()->isVisible() && found.front()->isEnabled()) << name;
  }
  curves::TGraph& graph = chart->Graph();
  EXPECT_EQ(graph.GraphType(), curves::gtCrossSectionCurves);
  ASSERT_EQ(graph.NrCurves(), 5) << "steps 0 to 4";
  EXPECT_EQ(graph.Curve(4).CurveTitle.rfind(" S4"), graph.Curve(4).CurveTitle.size() - 3) << graph.Curve(4).CurveTitle;
  EXPECT_EQ(graph.GetChartTitle(), "Cross section A-A*");
  EXPECT_EQ(opened->GetStep(), stepBefore) << "the project is back at its step";
  window->grab().save(QString::fromStdString(
      (fs::path(std::getenv("VRK_TEST_PICTURES") != nullptr ? std::getenv("VRK_TEST_PICTURES") : ::testing::TempDir()) /
       run.Picture)
          .string()));

  // The section's own values at the project's step (total displacement,
  // the quantity it shows).
  results::TBaseCrossSection& cut = data->CrossSectionData();
  const std::vector<model::TContourType>& types = cut.EvaluatedResultTypes();
  const auto shown = std::find(types.begin(), types.end(), model::ctUtot);
  ASSERT_NE(shown, types.end());
  const int valueIndex = static_cast<int>(shown - types.begin());
  std::map<std::tuple<long, long, long>, double> sectionValues;
  for (const auto& element : cut.CrossSectionSoilElemList())
    for (const results::TCrossSectionSoilElemPoint& point : element->Points())
      sectionValues[CsKey(point.Coord())] = point.GetValue(valueIndex);
  ASSERT_FALSE(sectionValues.empty());
  // The samples of each step's curve by position, from the chart's stored
  // cut; the line variable runs from 0 down the section.
  const curves::TCrossSectionCurvesData& stored = graph.CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(stored.CrossSectionGeometries.size(), 5U);
  std::vector<double> largest;
  for (std::size_t s = 0; s < 5; ++s) {
    double most = 0, shortest = 1e9, longest = -1e9;
    int compared = 0;
    for (const auto& group : stored.CrossSectionGeometries[s])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) {
          most = std::max(most, std::fabs(sample.Value));
          shortest = std::min(shortest, sample.Distance);
          longest = std::max(longest, sample.Distance);
          EXPECT_NEAR(sample.Position.X, run.X, 1e-9);
          if (run.Type == files::pt3D) {
            EXPECT_NEAR(sample.Position.Y, run.Y, 1e-9);
          }
          if (static_cast<int>(s) == stepBefore) {
            const auto found = sectionValues.find(CsKey(sample.Position));
            ASSERT_NE(found, sectionValues.end()) << sample.Position.Y;
            EXPECT_NEAR(sample.Value, found->second, 1e-12) << "y = " << sample.Position.Y;
            ++compared;
          }
        }
    EXPECT_NEAR(shortest, 0, 1e-9) << "step " << s;
    EXPECT_NEAR(longest, run.Length, 1e-6) << "step " << s << ": the section runs through the model's depth";
    if (static_cast<int>(s) == stepBefore) {
      EXPECT_GT(compared, 10);
    }
    largest.push_back(most);
  }
  EXPECT_LT(largest[0], 1e-12) << "no load yet";
  for (std::size_t s = 1; s < 5; ++s) EXPECT_GT(largest[s], largest[s - 1]) << "step " << s;
  // The chart draws each curve's samples; its table lists every sample
  // position once, with a value column per step.
  EXPECT_GT(graph.Curve(4).ComputedCurveData.size(), 10U);
  chart->OnTableClick();
  gui_testing::Settle(300);
  const QList<tables::gui::TFrmModelTable*> tables = chart->findChildren<tables::gui::TFrmModelTable*>();
  ASSERT_EQ(tables.size(), 1);
  EXPECT_TRUE(tables[0]->isVisible());
  tables::TTabelDataModel& table = tables[0]->Table();
  ASSERT_EQ(table.NrTabels(), 1);
  tables::TColumnList& columns = table.TableManager(0).ColumnList();
  ASSERT_EQ(columns.Count(), 6 + 5);
  EXPECT_EQ(columns.Items(0)->Header(), "Point");
  EXPECT_EQ(columns.Items(1)->Header(), "Length");
  EXPECT_EQ(columns.Items(10)->Header(), graph.Curve(4).CurveTitle);
  std::set<std::tuple<long, long, long>> positions;
  for (const auto& group : stored.CrossSectionGeometries[4])
    for (const auto& segment : group.Segments)
      for (const auto& sample : segment) positions.insert(CsKey(sample.Position));
  EXPECT_EQ(table.SubTable(0).RowCount(), static_cast<int>(positions.size()));
  double previous = -1;
  for (int r = 0; r < table.SubTable(0).RowCount(); ++r) {
    const auto* row = table.SubTable(0).Row<curves::TCrossSectionCurvesTableRowData>(r);
    EXPECT_GE(row->Point.Distance, previous) << "rows by distance";
    previous = row->Point.Distance;
    ASSERT_EQ(row->Values.size(), 5U);
    if (static_cast<int>(row->Values.size()) > stepBefore && stepBefore >= 0) {
      const auto found = sectionValues.find(CsKey(row->Point.Position));
      ASSERT_NE(found, sectionValues.end());
      EXPECT_NEAR(row->Values[static_cast<std::size_t>(stepBefore)], found->second, 1e-12);
    }
  }
  tables[0]->resize(1000, 500);
  gui_testing::Settle(200);
  tables[0]->grab().save(QString::fromStdString(
      (fs::path(std::getenv("VRK_TEST_PICTURES") != nullptr ? std::getenv("VRK_TEST_PICTURES") : ::testing::TempDir()) /
       (std::string("table_") + run.Picture))
          .string()));
  tables[0]->close();

  // Settings: the line variable of the horizontal axis. Cancel keeps the
  // distance; OK with "Y coordinate" draws the curves over y.
  const auto settingsWith = [&chart](int lineVariable, bool ok) {
    QTimer::singleShot(300, [lineVariable, ok] {
      auto* dialog = qobject_cast<curves::gui::TfrmCurveOpt*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      auto* frame = dialog->findChild<curves::gui::TfrCrossSectionCurves*>("frCrossSectionCurves");
      if (frame == nullptr) {
        dialog->reject();
        return;
      }
      EXPECT_TRUE(frame->SelectStepsButton()->isVisible() && frame->SelectStepsButton()->isEnabled())
          << "another step choice for the section";
      frame->LineVariableBox()->setCurrentIndex(lineVariable);
      if (ok)
        QTest::mouseClick(dialog->btOk, Qt::LeftButton);
      else
        dialog->reject();
    });
    chart->ShowSettings(false);
  };
  settingsWith(curves::lvmY, false);
  EXPECT_EQ(graph.CsCurveGraphState()->LineVariableMode(), curves::lvmLength);
  settingsWith(curves::lvmY, true);
  ASSERT_EQ(graph.CsCurveGraphState()->LineVariableMode(), curves::lvmY);
  EXPECT_NE(graph.SettingsStrings.XLabel.find("Y coordinate"), std::string::npos) << graph.SettingsStrings.XLabel;
  const curves::TPointRec& first = graph.Curve(4).ComputedCurveData.at(1);
  const curves::TCrossSectionCurvePoint& sample = stored.CrossSectionGeometries[4].at(0).Segments.at(0).at(0);
  EXPECT_EQ(first.FCoordinates[curves::XAxis], sample.Position.Y);
  EXPECT_EQ(first.FCoordinates[curves::YAxis], sample.Value);

  // "Select steps" of the pop-up: the last step of each phase (0, 2, 4);
  // the curves of steps kept keep their samples.
  QAction* selectSteps = chart->MenuItem("actSelectSteps");
  ASSERT_NE(selectSteps, nullptr);
  ASSERT_TRUE(selectSteps->isVisible());
  const curves::TCrossSectionCurveGroups lastBefore = stored.CrossSectionGeometries[4];
  AnswerStepDialog(true, 0);
  selectSteps->trigger();
  gui_testing::Settle(600);
  const curves::TCrossSectionCurvesData& again = graph.CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(graph.NrCurves(), 3);
  ASSERT_EQ(again.CrossSectionGeometries.size(), 3U);
  EXPECT_EQ(again.StepNames[2], graph.Curve(2).CurveTitle);
  ASSERT_EQ(again.CrossSectionGeometries[2].size(), lastBefore.size());
  ASSERT_EQ(again.CrossSectionGeometries[2][0].Segments.size(), lastBefore[0].Segments.size());
  for (std::size_t k = 0; k < lastBefore[0].Segments.size(); ++k)
    for (std::size_t p = 0; p < lastBefore[0].Segments[k].size(); ++p)
      EXPECT_EQ(again.CrossSectionGeometries[2][0].Segments[k][p].Value, lastBefore[0].Segments[k][p].Value);
  EXPECT_EQ(opened->GetStep(), stepBefore);

  // A double click where the curves meet (the section's fixed bottom: no
  // displacement at any step; in 3D every sample has y = 5) opens the table
  // once per curve there.
  const auto shownTables = [&chart] {
    int shownCount = 0;
    for (tables::gui::TFrmModelTable* form : chart->findChildren<tables::gui::TFrmModelTable*>())
      if (form->isVisible()) ++shownCount;
    return shownCount;
  };
  const int tablesBefore = shownTables();
  chart->DoubleClickAt(chart->Chart().ValueToPixel(run.Y, 0));
  gui_testing::Settle(300);
  EXPECT_EQ(shownTables(), tablesBefore + 3) << "three curves meet there";
  for (tables::gui::TFrmModelTable* form : chart->findChildren<tables::gui::TFrmModelTable*>()) form->close();

  // The result menu: |u_x| along the section, every step cut again.
  QAction* ux = chart->MenuItem(QString("mnuResult%1").arg(static_cast<int>(model::ctUx)));
  ASSERT_NE(ux, nullptr);
  std::map<std::pair<std::size_t, std::tuple<long, long, long>>, double> totals;
  for (std::size_t s = 0; s < 3; ++s)
    for (const auto& group : again.CrossSectionGeometries[s])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) totals[{s, CsKey(sample.Position)}] = sample.Value;
  ux->trigger();
  gui_testing::Settle(600);
  window->grab().save(QString::fromStdString(
      (fs::path(std::getenv("VRK_TEST_PICTURES") != nullptr ? std::getenv("VRK_TEST_PICTURES") : ::testing::TempDir()) /
       (std::string("ux_") + run.Picture))
          .string()));
  const curves::TCrossSectionCurvesData& horizontal = graph.CsCurveGraphState()->CrossSectionCurvesData();
  EXPECT_EQ(horizontal.ContourType, model::ctUx);
  EXPECT_EQ(chart->CurvesData().ContourType(), model::ctUx);
  ASSERT_EQ(graph.NrCurves(), 3) << "the same steps";
  ASSERT_EQ(horizontal.CrossSectionGeometries.size(), 3U);
  double largestUx = 0;
  int matched = 0;
  for (std::size_t s = 0; s < 3; ++s)
    for (const auto& group : horizontal.CrossSectionGeometries[s])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) {
          const auto total = totals.find({s, CsKey(sample.Position)});
          ASSERT_NE(total, totals.end());
          EXPECT_LE(std::fabs(sample.Value), total->second + 1e-12) << "|u_x| <= |u| at y = " << sample.Position.Y;
          largestUx = std::max(largestUx, std::fabs(sample.Value));
          ++matched;
        }
  EXPECT_GT(matched, 10);
  EXPECT_GT(largestUx, 0) << "the footing moves the soil sideways too";
  EXPECT_NE(graph.SettingsStrings.YLabel, "") << "the quantity's label";
  EXPECT_EQ(opened->GetStep(), stepBefore);

  // u_y of the first loading phase in 2D: at step 2 the soil has settled by
  // -0.01 (1 - depth / 10)^2 (depth = 10 - y), at step 0 not at all.
  if (run.Type != files::pt3D) {
    QAction* uy = chart->MenuItem(QString("mnuResult%1").arg(static_cast<int>(model::ctUy)));
    ASSERT_NE(uy, nullptr);
    uy->trigger();
    gui_testing::Settle(600);
    const curves::TCrossSectionCurvesData& vertical = graph.CsCurveGraphState()->CrossSectionCurvesData();
    ASSERT_EQ(vertical.ContourType, model::ctUy);
    ASSERT_EQ(vertical.CrossSectionGeometries.size(), 3U) << "steps 0, 2 and 4";
    std::vector<double> heights, settlements;
    for (const auto& group : vertical.CrossSectionGeometries[1])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) {
          heights.push_back(sample.Position.Y);
          settlements.push_back(sample.Value);
        }
    for (const auto& group : vertical.CrossSectionGeometries[0])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) EXPECT_EQ(sample.Value, 0.0) << "step 0 at y = " << sample.Position.Y;
    ASSERT_GT(heights.size(), 10U);
    std::ostringstream script;
    script.precision(17);
    script << "y = np.array([";
    for (const double y : heights) script << y << ',';
    script << "])\nfor v in -0.01 * (1 - (10 - y) / 10) ** 2: print(repr(float(v)))";
    const std::optional<std::vector<double>> expected = test_support::RunNumpy(script.str());
    if (expected) {
      ASSERT_EQ(expected->size(), settlements.size());
      for (std::size_t i = 0; i < settlements.size(); ++i)
        EXPECT_NEAR(settlements[i], (*expected)[i], 1e-12) << "u_y at step 2, y = " << heights[i];
    }
    // Back to u_x, which the stored view below keeps (the menus are made
    // anew with every quantity).
    QAction* backToUx = chart->MenuItem(QString("mnuResult%1").arg(static_cast<int>(model::ctUx)));
    ASSERT_NE(backToUx, nullptr);
    backToUx->trigger();
    gui_testing::Settle(600);
    ASSERT_EQ(graph.CsCurveGraphState()->CrossSectionCurvesData().ContourType, model::ctUx);
  }

  // The stored view (kind 40) holds the steps and the section: read back,
  // it opens a view of the same curves.
  // The curves shown now (cut again if the 2D check above changed the
  // quantity and back).
  const curves::TCrossSectionCurvesData& shownNow = graph.CsCurveGraphState()->CrossSectionCurvesData();
  TProjectViews* owner = ProjectViewsOf(*opened);
  ASSERT_NE(owner, nullptr);
  pugi::xml_document document;
  pugi::xml_node element = document.append_child("StoredView");
  pugi::xml_node node = element.append_child("VisualizationData");
  node.append_attribute("ID") = curves::gui::kCSCurvesViewKind;
  chart->CurvesData().SaveToXML(node);
  views::TStoredView storedView;
  storedView.LoadFromXML(element, &owner->VisualizationProject());
  ASSERT_NE(storedView.VisualizationDataBase(), nullptr);
  auto* storedData = dynamic_cast<curves::gui::TVisualizationDataCSCurves*>(storedView.VisualizationDataBase());
  ASSERT_NE(storedData, nullptr);
  EXPECT_EQ(storedData->StepList(), (std::vector<std::int32_t>{0, 2, 4}));
  // Opened as "Open view" of the stored-views dialog opens it: with the
  // quantities of the view it was made from to switch to.
  ASSERT_TRUE(owner->AddFromStoredView(storedView, window));
  gui_testing::Settle(800);
  auto* reopened = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened, chart);
  {
    const std::set<std::string> live = CsCurvesOfferedQuantities(*chart);
    const std::set<std::string> stored = CsCurvesOfferedQuantities(*reopened);
    EXPECT_GT(live.size(), 3U);
    std::string onlyLive, onlyStored;
    for (const std::string& name : live)
      if (!stored.contains(name)) onlyLive += name + "; ";
    for (const std::string& name : stored)
      if (!live.contains(name)) onlyStored += name + "; ";
    EXPECT_EQ(onlyLive, "") << "offered by the view made from the section only";
    EXPECT_EQ(onlyStored, "") << "offered by the reopened view only";
  }
  ASSERT_EQ(reopened->Graph().NrCurves(), 3);
  const curves::TCrossSectionCurvesData& copy = reopened->Graph().CsCurveGraphState()->CrossSectionCurvesData();
  EXPECT_EQ(copy.ContourType, model::ctUx);
  ASSERT_EQ(copy.CrossSectionGeometries.size(), 3U);
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(copy.StepNames[s], shownNow.StepNames[s]);
    ASSERT_EQ(copy.CrossSectionGeometries[s][0].Segments.size(), shownNow.CrossSectionGeometries[s][0].Segments.size());
    EXPECT_EQ(copy.CrossSectionGeometries[s][0].Segments[0][0].Value,
              shownNow.CrossSectionGeometries[s][0].Segments[0][0].Value);
  }
  EXPECT_EQ(opened->GetStep(), stepBefore);

  // "Save chart" keeps the chart with the project; closed and opened from
  // the curves manager, it draws from its stored cut, without result menus
  // or "Select steps".
  curves::TCurvesManager* manager = opened->CurvesManager();
  ASSERT_NE(manager, nullptr);
  window->MdiArea()->setActiveSubWindow(reopened);
  gui_testing::Settle(300);
  reopened->MainViewButtonClicked(views::gui::TFrmMDIViewBase::TMainViewButton::mvbSaveChart);
  EXPECT_TRUE(reopened->Graph().OnDisk());
  int index = -1;
  for (int i = 0; i < manager->GraphList().Count(); ++i)
    if (&manager->GraphList().GetGraph(i) == &reopened->Graph()) index = i;
  ASSERT_GE(index, 0);
  // The report of the stored chart: its picture and its table, one row
  // per sample position (Python's csv reads the tab-separated text).
  reports::TReportResultData report;
  const fs::path reportFolder = fs::path(::testing::TempDir()) / (std::string("report_") + run.Sample);
  fs::create_directories(reportFolder);
  report.SetWorkingDirectory(reportFolder.string());
  reopened->CurvesData().AddImageToReport(report, "5");
  reopened->CurvesData().AddTablesToReport(report, "6", false);
  ASSERT_EQ(report.Chapters().size(), 2U);
  EXPECT_TRUE(fs::exists(report.Chapters()[0].Filename));
  std::set<std::tuple<long, long, long>> reportPositions;
  for (const auto& groups : copy.CrossSectionGeometries)
    for (const auto& group : groups)
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) reportPositions.insert(CsKey(sample.Position));
  const std::optional<std::vector<double>> rows = test_support::RunNumpy(
      "import csv\n"
      "rows = list(csv.reader(open('" +
      report.Chapters()[1].Filename +
      "', encoding='utf-8'), delimiter='\\t'))\n"
      "print(sum(1 for r in rows if r and r[0].strip().isdigit()))\n"
      "head = ' '.join(' '.join(r) for r in rows[:3])\n"
      "print(1 if 'Point' in head and 'Length' in head else 0)\n");
  if (rows) {
    ASSERT_EQ(rows->size(), 2U);
    EXPECT_EQ((*rows)[0], static_cast<double>(reportPositions.size())) << "one row per sample position";
    EXPECT_EQ((*rows)[1], 1) << "the header names the columns";
  }
  const std::vector<curves::TPointRec> drawn = reopened->Graph().Curve(2).ComputedCurveData;
  owner->Views().Close(reopened);
  gui_testing::Settle(300);
  manager->ShowChart(index);
  gui_testing::Settle(600);
  auto* fromManager = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(fromManager, nullptr);
  EXPECT_TRUE(fromManager->CurvesData().IsGraphFromCurvesManager());
  EXPECT_TRUE(fromManager->ResultMenus().empty());
  EXPECT_FALSE(fromManager->MenuItem("actSelectSteps")->isVisible());
  ASSERT_EQ(fromManager->Graph().NrCurves(), 3);
  ASSERT_EQ(fromManager->Graph().Curve(2).ComputedCurveData.size(), drawn.size());
  for (std::size_t p = 0; p < drawn.size(); ++p)
    EXPECT_EQ(fromManager->Graph().Curve(2).ComputedCurveData[p].FCoordinates[curves::YAxis],
              drawn[p].FCoordinates[curves::YAxis]);
  // Its settings offer no other steps: there is no section to cut.
  QTimer::singleShot(300, [] {
    auto* dialog = qobject_cast<curves::gui::TfrmCurveOpt*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* frame = dialog->findChild<curves::gui::TfrCrossSectionCurves*>("frCrossSectionCurves");
    EXPECT_NE(frame, nullptr);
    if (frame != nullptr) {
      EXPECT_FALSE(frame->SelectStepsButton()->isEnabled()) << "a stored chart keeps its steps";
    }
    dialog->reject();
  });
  fromManager->ShowSettings(false);
  owner->Views().Close(fromManager);
  gui_testing::Settle(300);

  // The section is drawn at its step still.
  window->MdiArea()->setActiveSubWindow(section);
  gui_testing::Settle(600);
  EXPECT_TRUE(window->StepsToolBar()->StepsCombo()->isEnabled());
  EXPECT_TRUE(data->Visualization()->HasCorrectData());
  EXPECT_EQ(opened->GetStep(), stepBefore);
}

TEST(CrossSectionCurvesWindow, DISABLED_Footing2DInChild) {
  CheckCrossSectionCurves({"footing2d", "footing2d.v2dx", files::pt2DX, "cst2D 9.3 10 0 9.3 0 0", 9.3, 0, 10,
                           "footing2d_cross_section_curves.png"});
}

TEST(CrossSectionCurvesWindow, DISABLED_Footing3DInChild) {
  CheckCrossSectionCurves({"footing3d", "footing3d.v3d", files::pt3D, "cst3DLine 5 5 0 5 5 -5", 5, 5, 5,
                           "footing3d_cross_section_curves.png"});
}

TEST(CrossSectionCurvesWindow, Footing3DAsAUser) {
  test_support::RunInPrivateXServer("CrossSectionCurvesWindow.DISABLED_Footing3DInChild", "1280x1024x24");
}

TEST(CrossSectionCurvesWindow, Footing2DAsAUser) {
  test_support::RunInPrivateXServer("CrossSectionCurvesWindow.DISABLED_Footing2DInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
