// The chart view's tool windows and dialogs: the table of points (deleting
// rows and writing them back, spectrum rows), the extreme values table
// (its rows, picking a row, an invalid curve), the Arias duration dialog
// (closed-form durations), the "Settings" dialog (tabs, scaling, grids,
// time steps, deleting and moving curves), the double click on the chart,
// the view's main-window buttons and the SVG export read back by Python.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "cmake/test_support/numpy_check.h"
#include "curves/curves_errors.h"
#include "curves/gui/arias_duration_dialog.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/curve_table_windows.h"
#include "curves/gui/tests/bare_curves_project.h"
#include "runtime/message_box.h"
#include "tables/gui/table_grid.h"

namespace vrk::curves::gui {
namespace {

// "x\ty" lines of a curve.
std::string ClipboardCurve(const std::vector<double>& x, const std::vector<double>& y) {
  // std::to_string writes six decimals, so 0.01 goes out as "0.010000" and anything finer than
  // 1e-6 is lost on the way into the chart. The loop runs over x and indexes y with the same i, so
  // y must hold at least as many values as x.
  std::string text;
  for (std::size_t i = 0; i < x.size(); ++i) text += std::to_string(x[i]) + "\t" + std::to_string(y[i]) + "\n";
  return text;
}

// Shared ground for the tests of the chart's windows: one project, one graph and one shown view
// over both. The tests change Graph directly or through the view and then look at both. Members
// are built in the order they are declared, so the message recorder is in place before anything
// that could raise a message, and Project and Graph exist before the view that refers to them.
class ChartToolWindowsTest : public ::testing::Test {
 protected:
  ChartToolWindowsTest() {
    // The title goes in before the view is built and drawn; the point table's caption and the
    // printed table frame are later expected to carry "Settlement".
    Graph.SettingsStrings.ChartTitle = "Settlement";
    View = std::make_unique<TFrmChart>(std::make_unique<TVisualizationDataCurves>(Project, Graph), nullptr);
    View->resize(900, 600);
    View->show();
    View->UpdateGraph();
  }
  ~ChartToolWindowsTest() override {
    // The view goes first, by hand, and the events still queued are then delivered while Graph,
    // Project and Messages are alive. Left to the members' own destruction, nothing would run the
    // event loop between the view's end and the graph's.
    View.reset();
    QApplication::processEvents();
  }
  void AddCurve(const std::vector<double>& x, const std::vector<double>& y) {
    // Curves enter by the same way a user pastes them, so the text parsing is part of every test
    // that calls this, and the clipboard's former content is replaced. The curve added last
    // becomes the active one, which is why several tests set ActiveCurve again afterwards.
    QGuiApplication::clipboard()->setText(QString::fromStdString(ClipboardCurve(x, y)));
    View->AddCurveFromClipboard();
  }
  // The grid's rows as text (header first).
  std::vector<std::string> GridLines(tables::gui::TTableGrid& grid) {
    std::vector<std::string> lines;
    // The grid hands over its text in one piece. Carriage returns are dropped and each line feed
    // closes a line, so "a\r\nb" gives "a" and "b"; a last line without a line feed is still kept,
    // while a closing line feed adds no empty line.
    std::string text = grid.SelectionText(false), line;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  runtime::TMessageBoxRecorder Messages;
  test_projects::TBareCurvesProject Project{"/tmp/tools/footing.p2dx", "tools"};
  TGraph Graph{nullptr};
  std::unique_ptr<TFrmChart> View;
};

TEST_F(ChartToolWindowsTest, PointTableDeletesRowsAndWritesThemBack) {
  AddCurve({0, 1, 2, 3, 4, 5}, {0, 10, 20, 30, 40, 50});
  View->MenuItem("mnuTable")->trigger();
  TFrmTable* table = TFrmChart::PointTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->windowTitle().toStdString(), "Points - [footing.p2dx - Settlement]");
  ASSERT_EQ(table->Table().RowCount(), 6);
  EXPECT_FALSE(table->Table().HasSpectrum());
  EXPECT_EQ(table->Tabs()->count(), 1);
  // Rows 2 and 3 (grid rows 3 and 4) go; the links of the rows left skip them.
  tables::gui::TTableGrid& grid = *table->Grid();
  // Model rows count from 0 and leave out the header, so rows 2 and 3 are the points with y = 20
  // and 30. The selection spans columns 0 to 3 to cover the rows across and not just one cell.
  grid.selectionModel()->select(QItemSelection(grid.model()->index(2, 0), grid.model()->index(3, 3)),
                                QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_TRUE(table->ValuesChanged());
  ASSERT_EQ(table->Table().RowCount(), 4);
  std::vector<int> links;
  for (int i = 0; i < 4; ++i) links.push_back(table->Table().Row(i).FPrevPoint);
  // Row 4 linked to deleted row 3; row 5 keeps its link to row 4, now row 2.
  EXPECT_EQ(links, (std::vector<int>{-1, 0, -1, 2})) << "a link to a deleted row is cut, later links move down";
  EXPECT_EQ(Graph.Curve(0).Points.size(), 6u) << "the curve waits for the update";
  // "&Update chart" of the grid's pop-up menu writes the rows back.
  std::unique_ptr<QMenu> popup = grid.BuildPopupMenu(1, 1);
  QAction* update = popup->findChild<QAction*>("mnuUpdateChart");
  ASSERT_NE(update, nullptr);
  ASSERT_NE(popup->findChild<QAction*>("mnuDeleteRows"), nullptr);
  EXPECT_EQ(popup->actions().front()->objectName(), "mnuDeleteRows") << "in front of the grid's own entries";
  update->trigger();
  EXPECT_FALSE(table->ValuesChanged());
  const TCurve& curve = Graph.Curve(0);
  // NumSteps is a count kept beside the vector of points, so writing the rows back has to change
  // both; a stale 6 here would let loops over the steps run past the four points left.
  ASSERT_EQ(curve.NumSteps, 4);
  ASSERT_EQ(curve.Points.size(), 4u);
  // The y values left once 20 and 30 are gone. Comparing exactly is fine here: they are whole
  // numbers, which pass through the text and the table without rounding.
  const double expectedY[] = {0, 10, 40, 50};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(curve.Points[static_cast<std::size_t>(i)].FCoordinates[YAxis], expectedY[i]);
  EXPECT_TRUE(Graph.Changed());
  EXPECT_EQ(table->Table().RowCount(), 4) << "the window follows the changed chart";
}

TEST_F(ChartToolWindowsTest, PointTableAsksBeforeDroppingDeletedRows) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  AddCurve({0, 1, 2, 3}, {4, 5, 6, 7});
  View->OnTableClick();
  TFrmTable& table = *TFrmChart::PointTable();
  ASSERT_EQ(table.Tabs()->count(), 2);
  EXPECT_EQ(table.Tabs()->currentIndex(), 1) << "the active curve is the one added last";
  table.Grid()->SelectCells(-1, 1);
  table.DeleteSelectedRows();
  ASSERT_TRUE(table.ValuesChanged());
  // The answer must be queued before the tab changes, because the question comes up inside
  // setCurrentIndex and has been answered by the time that call returns.
  Messages.QueueAnswer(runtime::IDNO);
  table.Tabs()->setCurrentIndex(0);
  ASSERT_EQ(Messages.Entries().size(), 1u);
  EXPECT_EQ(Messages.Entries()[0].Text, "Point values have changed. Do you want to update the curve?");
  EXPECT_FALSE(table.ValuesChanged());
  EXPECT_EQ(Graph.Curve(1).Points.size(), 4u) << "\"No\" drops the deletion";
  EXPECT_EQ(table.Table().RowCount(), 3) << "and shows the chosen curve";
  // ActiveCurve counts from 1 while the tabs and Graph.Curve count from 0, so choosing tab 0 makes
  // curve number 1 active.
  EXPECT_EQ(Graph.SettingsFlags.ActiveCurve, 1);
}

TEST_F(ChartToolWindowsTest, PointTableOfAnAriasChartShowsTheIntensity) {
  // Constant acceleration 1 over t = 0 .. 4 (dt 1): the intensity grows by
  // pi / (2 g) a second.
  AddCurve({0, 1, 2, 3, 4}, {1, 1, 1, 1, 1});
  // The time step is set by hand before the chart turns to Arias intensities, since the integral
  // over time is scaled by it: with dt = 1 each step adds the same amount, and row i stands at i
  // seconds.
  Graph.Curve(0).TimeStep = 1;
  Graph.SetGraphType(gtArias);
  View->OnTableClick();
  TFrmTable& table = *TFrmChart::PointTable();
  ASSERT_TRUE(table.Table().HasSpectrum());
  ASSERT_EQ(table.Table().RowCount(), 5);
  // The intensity is pi / (2 g) times the integral of the squared acceleration. For a = 1 that
  // integral is t itself, so each second adds 3.14159 / 19.6133 = 0.16018 and the last row, at t =
  // 4, reads about 0.6407.
  const double perSecond = std::numbers::pi / (2 * 9.80665);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(table.Table().Row(i).FXValue, i, 1e-12);
    EXPECT_NEAR(table.Table().Row(i).FYValue, perSecond * i, 1e-12);
  }
  EXPECT_EQ(table.Table().Manager().ColumnList().Items(1)->Width(), 0) << "no steps in a spectrum table";
  table.Grid()->SelectCells(-1, 1);
  table.DeleteSelectedRows();
  EXPECT_EQ(table.Table().RowCount(), 5) << "spectrum rows are not deleted";
  // The pop-up menu is built anew for the check: in a spectrum table the entry for deleting rows
  // must be missing altogether, not merely without effect.
  std::unique_ptr<QMenu> popup = table.Grid()->BuildPopupMenu(1, 1);
  EXPECT_EQ(popup->findChild<QAction*>("mnuDeleteRows"), nullptr);
}

TEST_F(ChartToolWindowsTest, ExtremeValuesTableListsMinimaAndMaximaAndFindsAPickedOne) {
  AddCurve({0, 1, 2, 3, 4, 5}, {1, 3, 2, 3, 3, 0});
  using TButton = views::gui::TFrmMDIViewBase::TMainViewButton;
  ASSERT_TRUE(View->MainViewButtonState(TButton::mvbExtremeValues).Enabled);
  View->MainViewButtonClicked(TButton::mvbExtremeValues);
  TFrmExtremeValueTable& table = *View->ExtremeValueTable();
  ASSERT_TRUE(table.isVisible());
  EXPECT_EQ(table.windowTitle().toStdString(), "Extreme values");
  // Sorted by x: the maxima at 1, 3 and 4 (a plateau of two), the minimum at 5.
  ASSERT_EQ(table.Table().RowCount(), 4);
  // Only points that reach the curve's overall maximum or minimum are listed. The overall values
  // are 3 and 0, so the dip to 2 at x = 2 and the start at y = 1 are left out, although the dip is
  // lower than both its neighbours.
  const double x[] = {1, 3, 4, 5}, y[] = {3, 3, 3, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(table.Table().Row(i).FX, x[i]);
    EXPECT_EQ(table.Table().Row(i).FY, y[i]);
  }
  const std::vector<std::string> lines = GridLines(*table.Grid());
  // One header line and the four extreme values.
  ASSERT_EQ(lines.size(), 5u);
  // 3 * (1 + 1e-13) is off by 3e-13, which is inside the tolerance, so the point still matches the
  // row with x = 4. That is row 2, after x = 1 and x = 3.
  table.GotoPoint(4, 3 * (1 + 1e-13));
  EXPECT_EQ(table.Grid()->currentIndex().row(), 2) << "equal within 1e-12";
  table.GotoPoint(2, 2);
  EXPECT_EQ(table.Grid()->currentIndex().row(), 2) << "no extreme value there: nothing changes";
  // Curve numbers outside the chart: a message, and the window closes.
  for (int bad : {0, 2}) {
    // Each round starts with an empty record, so exactly one message can be expected. Curve
    // numbers count from 1, and with one curve in the chart 0 and 2 are the nearest wrong numbers
    // on either side.
    Messages.Clear();
    // The round before has closed the window, so it is shown again; otherwise the check that it
    // closes would hold without anything having happened.
    table.show();
    table.UpdateTable(&Project, Graph, bad);
    ASSERT_EQ(Messages.Entries().size(), 1u) << bad;
    EXPECT_EQ(Messages.Entries()[0].Text, "Active curve index " + std::to_string(bad) + " is not valid");
    EXPECT_FALSE(table.isVisible());
  }
}

TEST_F(ChartToolWindowsTest, DoubleClickShowsThePointOrTheExtremeValue) {
  AddCurve({0, 1, 2, 3, 4}, {0, 4, 1, 2, 1});
  // Queued layout and paint events run first, so that the pixel positions asked for below belong
  // to the chart as it is finally laid out.
  QApplication::processEvents();
  TVisualizationCurveChart& chart = View->Chart();
  // The maximum (1, 4) carries an extreme value mark: its table opens there.
  View->DoubleClickAt(chart.ValueToPixel(1, 4));
  TFrmExtremeValueTable& extremes = *View->ExtremeValueTable();
  ASSERT_TRUE(extremes.isVisible());
  const QModelIndex current = extremes.Grid()->currentIndex();
  ASSERT_TRUE(current.isValid());
  EXPECT_EQ(extremes.Table().Row(current.row()).FX, 1);
  EXPECT_EQ(extremes.Table().Row(current.row()).FY, 4);
  // A plain point: the table of points at its row.
  View->DoubleClickAt(chart.ValueToPixel(3, 2));
  TFrmTable* table = TFrmChart::PointTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisible());
  EXPECT_EQ(table->Grid()->currentIndex().row(), 3);
  // Empty chart area changes nothing.
  table->Grid()->SelectCells(0, 1);
  View->DoubleClickAt(chart.ValueToPixel(3.5, 3.8));
  EXPECT_EQ(table->Grid()->currentIndex().row(), 0);
}

TEST(AriasDuration, ClosedFormsOfAConstantAcceleration) {
  // Ia(t) = pi / (2 g) t for a = 1: 5 % to 95 % of 10 s is 9 s.
  TCurve curve(nullptr, XAxis);
  // 1001 points enclose 1000 intervals of 0.01 s, which makes the duration exactly 10 s.
  const int n = 1001;
  for (int i = 0; i < n; ++i) {
    TPointRec point;
    point.FCoordinates[XAxis] = i * 0.01;
    point.FCoordinates[YAxis] = 1;
    curve.Points.push_back(point);
  }
  curve.NumSteps = n;
  curve.TimeStep = 0.01;
  auto phase = std::make_unique<TPhase>();
  phase->Enabled = true;
  curve.Phases.push_back(std::move(phase));
  // With true the intensity is stored in per cent of its final value, so it grows by 10 % a
  // second, or 0.1 % from point to point.
  ASSERT_TRUE(curve.FillAriasIntensityData(true, 9.80665));
  // 4.95 % is reached at 0.495 s and 94.95 % at 9.495 s, which are 9 s apart. Both thresholds lie
  // halfway between two points (4.9 and 5.0, 94.9 and 95.0), so rounding in the running sum cannot
  // move either of them into a neighbouring interval.
  EXPECT_NEAR(AriasDurationOf(curve, 4.95, 94.95), 9.0, 1e-9);
  // Swapped thresholds give zero and not -9, so a caller never has to deal with a negative
  // duration.
  EXPECT_NEAR(AriasDurationOf(curve, 94.95, 4.95), 0.0, 1e-12) << "Ia max below Ia min";
  // -1 counts as 0 % and 500 as 100 %, so the whole 10 s come out.
  EXPECT_NEAR(AriasDurationOf(curve, -1, 500), 10.0, 1e-9) << "thresholds clamp to the points";
  // With false the intensity stays in its own unit, and the thresholds have to be given in that
  // unit as well: the final value is 0.16018 * 10 = 1.6018.
  ASSERT_TRUE(curve.FillAriasIntensityData(false, 9.80665));
  const double final = std::numbers::pi / (2 * 9.80665) * 10;
  EXPECT_NEAR(curve.ComputedCurveData.back().FCoordinates[YAxis], final, 1e-12);
  // A quarter and three quarters of the final value fall on the points at 2.5 s and 7.5 s.
  // Rounding may put a threshold just before or just after its point, hence a tolerance of one
  // time step.
  EXPECT_NEAR(AriasDurationOf(curve, 0.25 * final, 0.75 * final), 5.0, 0.01 + 1e-9);
}

TEST_F(ChartToolWindowsTest, AriasDurationDialogOfTheChart) {
  using TButton = views::gui::TFrmMDIViewBase::TMainViewButton;
  std::vector<double> t, a;
  for (int i = 0; i <= 1000; ++i) {
    t.push_back(i * 0.01);
    a.push_back(1);
  }
  AddCurve(t, a);
  AddCurve({0, 1, 2}, {1, 2, 3});
  EXPECT_FALSE(View->MainViewButtonState(TButton::mvbAriasDuration).Visible) << "only for Arias charts";
  // Both steps are set before the graph type changes, as the intensities are computed from them:
  // 0.01 for the long record and 1 for the short one.
  Graph.Curve(0).TimeStep = 0.01;
  Graph.Curve(1).TimeStep = 1;
  Graph.SettingsFlags.IsAriasCurveInPercentage = true;
  // Pasting the second curve left that one active; the dialog is to open on the first curve, whose
  // duration is known to be 10 s.
  Graph.SettingsFlags.ActiveCurve = 1;
  Graph.SetGraphType(gtArias);
  Graph.SetChanged(true);
  ASSERT_TRUE(View->MainViewButtonState(TButton::mvbAriasDuration).Enabled);
  View->MainViewButtonClicked(TButton::mvbAriasDuration);
  TFrmAriasDurationDialog& dialog = *View->AriasDurationDialog();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Tabs()->count(), 2);
  EXPECT_EQ(dialog.DurationLabel()->text().toStdString(), "Significant duration");
  EXPECT_EQ(dialog.IaMinEdit()->text().toStdString(), "0.000");
  EXPECT_EQ(dialog.IaMaxEdit()->text().toStdString(), "100.0");
  // The label is compared by its first characters only, so what follows the number is not checked,
  // here or below.
  EXPECT_EQ(dialog.DurationValueLabel()->text().left(5).toStdString(), "10.00");
  dialog.IaMinEdit()->clear();
  // The threshold is typed key by key into the emptied field, so it passes whatever limits the
  // field puts on input, as it does for a user.
  QTest::keyClicks(dialog.IaMinEdit(), "4.95");
  dialog.IaMaxEdit()->clear();
  QTest::keyClicks(dialog.IaMaxEdit(), "94.95");
  QTest::mouseClick(dialog.CalculateButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.DurationValueLabel()->text().left(4).toStdString(), "9.00");
  // Another curve and back: each keeps its thresholds.
  dialog.Tabs()->setCurrentIndex(1);
  // The second curve still shows its default threshold, so 94.95 belongs to the first curve's tab
  // and not to the field both tabs share.
  EXPECT_EQ(dialog.IaMaxEdit()->text().toStdString(), "100.0");
  dialog.Tabs()->setCurrentIndex(0);
  EXPECT_EQ(dialog.IaMinEdit()->text().toStdString(), "4.95");
  EXPECT_EQ(dialog.DurationValueLabel()->text().left(4).toStdString(), "9.00");
  // A threshold that is no number: the reason, and the old duration stays.
  dialog.IaMaxEdit()->setText("9x");
  Messages.Clear();
  dialog.Calculate();
  ASSERT_EQ(Messages.Entries().size(), 1u);
  EXPECT_NE(Messages.Entries()[0].Text.find("9x"), std::string::npos) << Messages.Entries()[0].Text;
  EXPECT_EQ(dialog.DurationValueLabel()->text().left(4).toStdString(), "9.00");
  // Another graph type is refused.
  TGraph normal(nullptr);
  EXPECT_THROW(dialog.SetState(normal), ECurvesError);
  Graph.SetGraphType(gtNormal);
  // Setting the type alone is not what is tested here: SetChanged(true) tells the view and its
  // windows of the change, and the dialog has hidden by the time the next line looks.
  Graph.SetChanged(true);
  EXPECT_FALSE(dialog.isVisible()) << "the dialog leaves a chart that is no longer of Arias intensities";
  EXPECT_FALSE(View->MainViewButtonState(TButton::mvbAriasDuration).Visible);
}

// ---- the "Settings" dialog ----

class CurveOptionsDialogTest : public ChartToolWindowsTest {
 protected:
  // Builds the dialog as the view would, fills its tabs and shows it without a modal loop, so the
  // test can go on working with it. Until FillTabs has run there are no curve tabs to choose;
  // ActiveCurve is read at the call, so a test sets it beforehand.
  std::unique_ptr<TfrmCurveOpt> Open(TFocusMode mode) {
    auto dialog = std::make_unique<TfrmCurveOpt>(View.get(), Graph, nullptr, mode);
    dialog->FillTabs(Graph.SettingsFlags.ActiveCurve);
    dialog->show();
    return dialog;
  }
};

TEST_F(CurveOptionsDialogTest, FocusModesAndASingleCurve) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  Graph.SettingsFlags.ActiveCurve = 1;
  std::unique_ptr<TfrmCurveOpt> dialog = Open(fmFocusChartTab);
  // Tab 0 holds the chart's settings and tab i those of curve number i, so one curve makes two
  // tabs and an active curve number can serve as a tab index directly.
  ASSERT_EQ(dialog->CurveTab()->count(), 2);
  EXPECT_EQ(dialog->CurveTab()->tabText(0).toStdString(), "Chart");
  EXPECT_EQ(dialog->CurveTab()->currentIndex(), 0);
  // The new dialog is built before the assignment destroys the old one, so for a moment two
  // dialogs exist over the same graph.
  dialog = Open(fmFocusActiveCurveTab);
  EXPECT_EQ(dialog->CurveTab()->currentIndex(), 1);
  // The chart must keep at least one visible curve: the only curve can be neither deleted nor
  // hidden, and there is no neighbour to change places with.
  EXPECT_FALSE(dialog->btDelete->isEnabled());
  EXPECT_TRUE(dialog->cbShow->isChecked());
  EXPECT_FALSE(dialog->cbShow->isEnabled());
  EXPECT_FALSE(dialog->btnBack->isEnabled());
  EXPECT_FALSE(dialog->btnNext->isEnabled());
}

TEST_F(CurveOptionsDialogTest, ScalesGridsAndTitles) {
  AddCurve({1, 2, 3}, {1, 2, 3});
  std::unique_ptr<TfrmCurveOpt> dialog = Open(fmFocusChartTab);
  dialog->ckXLog->setChecked(true);
  dialog->rdXManual->click();
  // A minimum that a logarithmic axis cannot take, as the logarithm of a negative number is
  // undefined. Applying the settings is expected to raise it to a tiny positive value and to leave
  // the maximum of 100 alone.
  dialog->edXMinimumScale->setText("-5");
  dialog->edXMaximumScale->setText("100");
  dialog->ckShowHorGrid->setChecked(false);
  dialog->ckShowVerGrid->setChecked(false);
  dialog->edGraphTitle->setText("Heave");
  dialog->edXTitle->setText("Time");
  dialog->edYTitle->setText("Lift");
  dialog->ckFlipHor->setChecked(true);
  dialog->ckFlipVer->setChecked(true);
  dialog->ApplySettings();
  const TGraphSettingsFlags& flags = Graph.SettingsFlags;
  EXPECT_FALSE(flags.XLin);
  EXPECT_FALSE(flags.XAutoScale);
  EXPECT_DOUBLE_EQ(flags.XMin, 1e-10) << "a logarithmic axis keeps its minimum above zero";
  EXPECT_DOUBLE_EQ(flags.XMax, 100);
  EXPECT_FALSE(flags.HorGrid);
  EXPECT_FALSE(flags.VerGrid);
  EXPECT_TRUE(flags.XFlip);
  EXPECT_TRUE(flags.YFlip);
  EXPECT_EQ(Graph.SettingsStrings.ChartTitle, "Heave");
  EXPECT_EQ(Graph.SettingsStrings.XLabel, "Time");
  EXPECT_EQ(Graph.SettingsStrings.YLabel, "Lift");
  EXPECT_EQ(View->GetDescription(), "Heave") << "the view follows the chart";
  EXPECT_FALSE(dialog->edXMinimumScale->text().isEmpty());
  // A curve with a negative value offers no logarithmic y axis.
  AddCurve({1, 2}, {-1, 1});
  dialog = Open(fmFocusChartTab);
  // Each axis is judged by its own coordinates over all curves: the x values 1, 2 and 3 are
  // positive, while the single y value -1 is enough to rule out the other axis.
  EXPECT_TRUE(dialog->ckXLog->isEnabled());
  EXPECT_FALSE(dialog->ckYLog->isEnabled());
}

TEST_F(CurveOptionsDialogTest, DifferentTimeStepsOfferNoSpectrum) {
  for (int i = 0; i < 3; ++i) AddCurve({0, 0.01, 0.02, 0.03}, {0, 1, 0, -1});
  // Two equal steps and one that differs. The third curve alone must switch off the spectrum
  // settings, so comparing only the first two would not do.
  const double steps[] = {0.01, 0.01, 0.02};
  for (int i = 0; i < 3; ++i) {
    Graph.Curve(i).PointX().FProjectDataType = pdtDynamicTime;
    Graph.Curve(i).TimeStep = steps[i];
  }
  Graph.SetGraphType(gtFourierPower);
  std::unique_ptr<TfrmCurveOpt> dialog = Open(fmFocusChartTab);
  // isVisibleTo asks whether the box would be seen once the dialog is; the group is shown but
  // greyed out, so that the reason beside it can be read.
  EXPECT_TRUE(dialog->gbDynamics->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->gbDynamics->isEnabled());
  EXPECT_EQ(dialog->lblNoSpectrum->text().toStdString(), "The available curves have different time steps!");
  // The time steps of curves over dynamic time come from their points again.
  dialog->ApplySettings();
  EXPECT_EQ(Graph.GraphType(), gtNormal) << "a Fourier chart needs one time step";
}

TEST_F(CurveOptionsDialogTest, CurveTabsKeepTheirChoicesAndApplyOnOk) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  AddCurve({0, 1, 2}, {3, 2, 1});
  Graph.Curve(0).CurveTitle = "First";
  Graph.Curve(1).CurveTitle = "Second";
  // The entries of the combo box map to the fittings used here as follows: 0 is ftSpline, 1 is
  // ftLineair, 3 is ftCubic and 4 is ftFourthOrder. The checks below switch between index and
  // value by this order, so new entries in the list would shift them.
  Graph.Curve(0).DisplayOptions().Fitting = ftSpline;
  Graph.Curve(1).DisplayOptions().Fitting = ftCubic;
  std::unique_ptr<TfrmCurveOpt> dialog = Open(fmFocusChartTab);
  dialog->CurveTab()->setCurrentIndex(1);
  EXPECT_TRUE(dialog->ckFit->isChecked());
  EXPECT_EQ(dialog->cbFit->currentIndex(), 0);
  // Changing tabs has to store the fields of the tab being left and load those of the next. Both
  // curves are edited and the first one visited again, which shows the choices are held per curve.
  dialog->cbFit->setCurrentIndex(4);
  dialog->edLineWidth->setValue(3);
  dialog->CurveTab()->setCurrentIndex(2);
  EXPECT_EQ(dialog->cbFit->currentIndex(), 3);
  dialog->cbFit->setCurrentIndex(1);
  dialog->CurveTab()->setCurrentIndex(1);
  EXPECT_EQ(dialog->cbFit->currentIndex(), 4) << "the first curve's unapplied choice";
  EXPECT_EQ(Graph.Curve(0).DisplayOptions().Fitting, ftSpline) << "nothing reaches the chart before OK";
  QTest::mouseClick(dialog->btOk, Qt::LeftButton);
  EXPECT_EQ(Graph.Curve(0).DisplayOptions().Fitting, ftFourthOrder);
  EXPECT_EQ(Graph.Curve(0).DisplayOptions().LineWidth, 3);
  EXPECT_EQ(Graph.Curve(1).DisplayOptions().Fitting, ftLineair);
  // Pasting had made curve 2 active; OK takes the tab that is open, so curve 1 becomes the active
  // one.
  EXPECT_EQ(Graph.SettingsFlags.ActiveCurve, 1);
}

TEST_F(CurveOptionsDialogTest, DeleteMoveAndAddFromTheClipboard) {
  for (const char* title : {"A", "B", "C"}) {
    AddCurve({0, 1}, {0, 1});
    Graph.Curve(Graph.NrCurves() - 1).CurveTitle = title;
  }
  // Joins the titles into one word, so the order of the curves can be checked at a glance: "ABC"
  // at the start.
  const auto titles = [&] {
    std::string all;
    for (int i = 0; i < Graph.NrCurves(); ++i) all += Graph.Curve(i).CurveTitle;
    return all;
  };
  Graph.SettingsFlags.ActiveCurve = 1;
  std::unique_ptr<TfrmCurveOpt> dialog = Open(fmFocusActiveCurveTab);
  ASSERT_EQ(dialog->CurveTab()->currentIndex(), 1);
  ASSERT_TRUE(dialog->btnNext->isEnabled());
  // Next swaps the curve with the one after it, so ABC becomes BAC. The tab moves along with the
  // curve: A is still the one being edited, now on tab 2, and the tab captions follow the new
  // order.
  QTest::mouseClick(dialog->btnNext, Qt::LeftButton);
  EXPECT_EQ(titles(), "BAC");
  EXPECT_EQ(dialog->CurveTab()->currentIndex(), 2);
  EXPECT_EQ(dialog->edTitle->text().toStdString(), "A");
  EXPECT_EQ(dialog->CurveTab()->tabText(1).toStdString(), "B");
  // Each click on delete asks first, so an answer is queued ahead of each one: the first keeps the
  // curve, the second removes it.
  Messages.QueueAnswer(runtime::IDNO);
  QTest::mouseClick(dialog->btDelete, Qt::LeftButton);
  EXPECT_EQ(titles(), "BAC") << "\"No\" keeps the curve";
  Messages.QueueAnswer(runtime::IDYES);
  QTest::mouseClick(dialog->btDelete, Qt::LeftButton);
  EXPECT_EQ(Messages.Entries().back().Text, "Are you sure you want to delete this curve ?");
  EXPECT_EQ(titles(), "BC");
  EXPECT_EQ(dialog->CurveTab()->count(), 3);
  // A stood on tab 2 and the tab before it is chosen after the deletion, which is that of B. Three
  // tabs are left: the chart, B and C.
  EXPECT_EQ(dialog->CurveTab()->currentIndex(), 1);
  QGuiApplication::clipboard()->setText("0\t5\n1\t6\n");
  dialog->AddCurveFromClipboard();
  EXPECT_EQ(Graph.NrCurves(), 3);
  EXPECT_EQ(dialog->CurveTab()->count(), 4);
  // The pasted curve goes to the end and its tab is opened: three curves and the chart make four
  // tabs, the last having index 3.
  EXPECT_EQ(dialog->CurveTab()->currentIndex(), 3);
}

TEST_F(ChartToolWindowsTest, SettingsEntriesOpenTheDialog) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  for (const char* entry : {"mnuCurveSettings", "mnuPopupFormatCurve"}) {
    bool seen = false;
    // The timer must be started before the entry is triggered. The trigger runs the dialog's own
    // event loop and returns only once the dialog has closed, so code placed after it could not
    // press OK; a timer of 0 ms fires inside that loop.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TfrmCurveOpt*>(QApplication::activeModalWidget());
      seen = dialog != nullptr;
      if (dialog == nullptr) return;
      dialog->edGraphTitle->setText(QString("From ") + entry);
      QTest::mouseClick(dialog->btOk, Qt::LeftButton);
    });
    View->MenuItem(entry)->trigger();
    EXPECT_TRUE(seen) << entry;
    EXPECT_EQ(Graph.SettingsStrings.ChartTitle, std::string("From ") + entry);
  }
}

// The exported picture, read by Python's XML parser: its size, the two
// curves' lines, the axis titles and the legend's texts.
TEST_F(ChartToolWindowsTest, SvgExportReadByPython) {
  AddCurve({0, 1, 2, 3}, {0, 1, 4, 9});
  AddCurve({0, 1, 2, 3}, {9, 4, 1, 0});
  Graph.Curve(0).CurveTitle = "Rising";
  Graph.Curve(1).CurveTitle = "Falling";
  Graph.SettingsStrings.XLabel = "Time";
  Graph.SettingsStrings.YLabel = "Settlement";
  Graph.SettingsStrings.ChartTitle = "Two curves";
  // The titles were written straight into the graph, so the change has to be announced before the
  // chart is exported.
  Graph.SetChanged(true);
  const std::string file = ::testing::TempDir() + "chart_export.svg";
  visualization::TPrintRecord record;
  record.PrintLegend = true;
  ASSERT_TRUE(View->ChartData().ExportPlot(file, record));
  // The script prints plain numbers, which come back in the order printed: four of the view box,
  // five text counts, then the number of colours and the smallest segment count. An empty result
  // skips the test.
  const std::optional<std::vector<double>> values = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('" +
      file +
      "').getroot()\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "print(' '.join(root.get('viewBox').split()))\n"
      "texts = [''.join(t.itertext()).strip() for t in root.iter(ns + 'text')]\n"
      "for wanted in ['Time', 'Settlement', 'Two curves', 'Rising', 'Falling']:\n"
      "    print(sum(1 for t in texts if t == wanted))\n"
      "# The curves' segments are the lines that are neither level nor upright\n"
      "# (the grid's and the axes' are); one colour a curve.\n"
      "colours = {}\n"
      "for group in root.iter(ns + 'g'):\n"
      "    for line in group.findall(ns + 'polyline'):\n"
      "        p = [tuple(map(float, q.split(','))) for q in line.get('points').split()]\n"
      "        if len(p) == 2 and p[0][0] != p[1][0] and p[0][1] != p[1][1]:\n"
      "            colours[group.get('stroke')] = colours.get(group.get('stroke'), 0) + 1\n"
      "print(len(colours), sorted(colours.values())[0] if colours else 0)\n");
  if (!values) GTEST_SKIP() << "no python3";
  ASSERT_EQ(values->size(), 11u);
  // A view box reads left, top, width and height, so the picture's size is in the third and fourth
  // numbers.
  EXPECT_EQ((*values)[2], 1800);
  EXPECT_EQ((*values)[3], 1250);
  EXPECT_EQ((*values)[4], 1) << "the x axis title";
  EXPECT_EQ((*values)[5], 1) << "the y axis title";
  EXPECT_EQ((*values)[6], 1) << "the legend's title";
  EXPECT_EQ((*values)[7], 1) << "the legend of the first curve";
  EXPECT_EQ((*values)[8], 1) << "the legend of the second curve";
  EXPECT_EQ((*values)[9], 2) << "two curves of their own colour";
  // Four points make three segments. The smaller of the two counts is compared, so neither curve
  // may fall short. No two neighbouring points share a y value, so no segment is mistaken for a
  // grid line.
  EXPECT_EQ((*values)[10], 3) << "three segments each";
}

}  // namespace
}  // namespace vrk::curves::gui

#include "curves/charts/curve_phase_selection.h"
#include "curves/gui/phase_dialogs.h"

namespace vrk::curves::gui {
namespace {

// A curve over three phases: 1 plastic, 2 and 3 dynamic, 3 continuing from
// 2; the time steps of 2 and 3 as given. One point per phase.
void MakePhases(TCurve& curve, double step2, double step3) {
  // Everything is built afresh, so a test may call this again to undo its changes; pointers to the
  // former phases are no longer valid afterwards.
  curve.Phases.clear();
  const struct {
    int No, Parent;
    bool Dyn;
    double Step;
    const char* Name;
  } phases[] = {{1, 0, false, 0, "Plastic"}, {2, 1, true, step2, "Quake"}, {3, 2, true, step3, "After"}};
  curve.Points.clear();
  for (const auto& p : phases) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNo = p.No;
    phase->ParentPhaseNo = p.Parent;
    phase->IsDyn = p.Dyn;
    phase->PhaseTimeStepInSeconds = p.Step;
    phase->Name = p.Name;
    phase->Enabled = true;
    curve.Phases.push_back(std::move(phase));
    TPointRec point;
    point.FPhaseNo = p.No;
    point.FCoordinates = {static_cast<double>(p.No), 1.0 * p.No, 0};
    curve.Points.push_back(point);
  }
  // A phase numbered -1 that no point belongs to. It is there to show that the lists of phases
  // skip it: the curve holds four phases, but three are listed.
  auto unlisted = std::make_unique<TPhase>();
  unlisted->PhaseNo = -1;
  unlisted->Name = "never listed";
  curve.Phases.push_back(std::move(unlisted));
  curve.NumSteps = 3;
}

TEST(PhaseSelection, SpectraNeedOneDynamicHistory) {
  TCurve curve(nullptr, XAxis);
  MakePhases(curve, 0.01, 0.01);
  ASSERT_EQ(ListedPhases(curve).size(), 3u);
  // Each row gives the choice for phases 1, 2 and 3, the time step of phase 3 and the message
  // expected, empty for a valid choice. PSA and the Fourier power spectrum reject an unfit choice;
  // the normal chart takes the plastic phase, the amplification chart takes none at all, and Arias
  // accepts 1 and 3 with different steps.
  const struct {
    TGraphType Type;
    std::vector<bool> Enabled;
    double Step3;
    const char* Error;
  } cases[] = {
      {gtPSA, {false, true, true}, 0.01, ""},
      {gtPSA, {false, true, true}, 0.02, "The selected phases should have the same time step"},
      {gtFourierPower, {true, true, false}, 0.01, "The selected phases should be dynamic"},
      {gtNormal, {true, true, false}, 0.01, ""},
      {gtFourierAmplitude, {false, false, true}, 0.01, ""},
      {gtAmplification, {false, false, false}, 0.01, ""},
      {gtArias, {true, false, true}, 0.02, ""},
  };
  for (const auto& entry : cases) {
    MakePhases(curve, 0.01, entry.Step3);
    EXPECT_EQ(PhaseSelectionError(entry.Type, curve, entry.Enabled), entry.Error) << entry.Type;
  }
  // Phase 3 continues from phase 2: without 2 in between, 1 and 3 are no
  // history (1 made dynamic here).
  MakePhases(curve, 0.01, 0.01);
  // While phase 1 is plastic, the refusal would be about dynamic phases. Its time step stays 0
  // against 0.01 for phase 3, so the expected text also shows that the gap in the chain is
  // reported ahead of the unequal steps.
  curve.Phases[0]->IsDyn = true;
  EXPECT_EQ(PhaseSelectionError(gtPSA, curve, {true, false, true}), "The selected phases should be contiguous");
  MakePhases(curve, 0.01, 0.01);
  curve.Phases[1]->Enabled = false;
  // With one point per phase and phase 2 off, the points of phases 1 and 3 remain, which makes 2;
  // counting the first point alone gives 1.
  EXPECT_EQ(ActiveStepCount(curve, 3), 2);
  EXPECT_EQ(ActiveStepCount(curve, 1), 1);
}

TEST_F(ChartToolWindowsTest, PhaseDialogRefusesAWrongChoiceAndKeepsTheCurve) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  TCurve& curve = Graph.Curve(0);
  MakePhases(curve, 0.01, 0.01);
  Graph.SetGraphType(gtFourierPower);
  TfrmShowPhases dialog(View.get(), Graph, 0);
  dialog.show();
  QListWidget& list = *dialog.PhaseList();
  ASSERT_EQ(list.count(), 3);
  // One line per listed phase: the check mark as 1 or 0, a tab and the name. All phases start
  // enabled, so the plastic one makes the first OK fail for a Fourier chart.
  EXPECT_EQ(dialog.ListText(), "1\tPlastic\r\n1\tQuake\r\n1\tAfter\r\n");
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  ASSERT_EQ(Messages.Entries().size(), 1u);
  EXPECT_EQ(Messages.Entries()[0].Text, "The selected phases should be dynamic");
  EXPECT_EQ(Messages.Entries()[0].Caption, "Wrong selection");
  EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
  EXPECT_FALSE(dialog.PhasesChanged());
  list.item(0)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.PhasesChanged());
  EXPECT_FALSE(curve.Phases[0]->Enabled);
  EXPECT_TRUE(curve.Phases[1]->Enabled);
  TfrmShowPhases again(View.get(), Graph, curve);
  // Nothing was ticked or cleared since the dialog opened, so the valid choice is taken while
  // PhasesChanged stays false, and a caller can spare itself the recalculation.
  EXPECT_TRUE(again.TakeSelection());
  EXPECT_FALSE(again.PhasesChanged()) << "OK without a change";
  QTest::mouseClick(again.DeselectAllButton(), Qt::LeftButton);
  EXPECT_EQ(again.ListText(), "0\tPlastic\r\n0\tQuake\r\n0\tAfter\r\n");
  Graph.SetGraphType(gtNormal);
}

TEST_F(CurveOptionsDialogTest, PhasesButtonCountsTheActiveSteps) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  MakePhases(Graph.Curve(0), 0.01, 0.01);
  std::unique_ptr<TfrmCurveOpt> dialog = Open(fmFocusChartTab);
  dialog->CurveTab()->setCurrentIndex(1);
  ASSERT_TRUE(dialog->btShow->isEnabled());
  bool shown = false;
  // As the phase dialog is modal, it is worked from a timer that fires within its event loop.
  // Clearing row 2 switches off phase 3, and OK then closes the dialog so that the click on the
  // button below returns.
  QTimer::singleShot(0, [&] {
    auto* phases = qobject_cast<TfrmShowPhases*>(QApplication::activeModalWidget());
    shown = phases != nullptr;
    if (phases == nullptr) return;
    phases->PhaseList()->item(2)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(phases->OkButton(), Qt::LeftButton);
  });
  // Clearing the flag first makes sure that a changed graph afterwards is the work of the phase
  // dialog alone.
  Graph.SetChanged(false);
  QTest::mouseClick(dialog->btShow, Qt::LeftButton);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(Graph.Curve(0).Phases[2]->Enabled);
  EXPECT_TRUE(Graph.Changed());
  QTest::mouseClick(dialog->btOk, Qt::LeftButton);
  // Three points less the one of phase 3. The count is checked after OK on the settings dialog,
  // the step that applies its settings.
  EXPECT_EQ(Graph.Curve(0).NumActiveSteps, 2);
}

TEST_F(ChartToolWindowsTest, DynamicResultsForFourierChartsOnly) {
  AddCurve({0, 1, 2}, {1, 2, 3});
  AddCurve({0, 1, 2}, {1, 2, 3});
  QAction* entry = View->MenuItem("mnuDynamicResults");
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->isVisible());
  // The results are put straight into the curve. Its three points could not yield 1024 steps, so
  // the dialog must show the stored values and not work them out again.
  Graph.Curve(0).NumActiveSteps = 1024;
  Graph.Curve(0).SettingsFlags.PtsPerSeg = 512;
  Graph.Curve(0).SettingsFlags.FreqStep = 0.09765625;
  Graph.Curve(0).DynMax = 1.5;
  Graph.Curve(1).NumActiveSteps = 7;
  Graph.SettingsFlags.ActiveCurve = 0;
  Graph.SetGraphType(gtFourierAmplitude);
  View->UpdateMenusForGraphType();
  EXPECT_TRUE(entry->isVisible());
  TfrmDynResults dialog(View.get(), Graph);
  EXPECT_EQ(dialog.Tabs()->count(), 2);
  EXPECT_EQ(dialog.Tabs()->currentIndex(), 0) << "active curve 0 opens the first tab";
  EXPECT_EQ(dialog.NData()->text().toStdString(), "1024");
  EXPECT_EQ(dialog.NUsed()->text().toStdString(), "512");
  // Numbers are shown with three decimals: 0.09765625 is rounded to 0.098, and 1.5 is filled up to
  // 1.500.
  EXPECT_EQ(dialog.Freq()->text().toStdString(), "0.098");
  EXPECT_EQ(dialog.MaxValue()->text().toStdString(), "1.500");
  dialog.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(dialog.NData()->text().toStdString(), "7");
  Graph.SetGraphType(gtNormal);
  View->UpdateMenusForGraphType();
  EXPECT_FALSE(entry->isVisible());
}

}  // namespace
}  // namespace vrk::curves::gui

#include <QPrinter>

namespace vrk::curves::gui {
namespace {

// "&Print" of both table windows into a PDF: the table frame names the
// chart and the curve, the rows are there (pdftotext reads it back).
TEST_F(ChartToolWindowsTest, TablesPrintInsideTheTableFrame) {
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  AddCurve({0, 1, 2}, {1.25, 7.5, 2.75});
  Graph.Curve(0).CurveTitle = "Corner";
  View->OnTableClick();
  View->OnExtremeValuesTableClick();
  // The windows ask a callback to set up the printer where a user would get the print dialog. This
  // one directs the output to a PDF file and returns true for "go ahead"; the text is then
  // extracted and returned. If no text file came about, the result is empty and the searches below
  // fail.
  const auto printed = [](const std::function<void(const std::function<bool(QPrinter&)>&)>& print,
                          const std::string& name) {
    const std::string pdf = ::testing::TempDir() + name + ".pdf", text = ::testing::TempDir() + name + ".txt";
    print([&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    });
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0) << pdf;
    std::ifstream in(text);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string points =
      printed([&](const auto& chooser) { TFrmChart::PointTable()->PrintTable(chooser); }, "point_table");
  EXPECT_NE(points.find("Settlement (Corner)"), std::string::npos) << points;
  EXPECT_NE(points.find("tools"), std::string::npos) << "the project's description";
  // 7.5 is the curve's largest value, so it must appear in the table of points and in the table of
  // extreme values alike.
  EXPECT_NE(points.find("7.5"), std::string::npos) << points;
  const std::string extremes =
      printed([&](const auto& chooser) { View->ExtremeValueTable()->PrintTable(chooser); }, "extreme_table");
  EXPECT_NE(extremes.find("Settlement (Corner)"), std::string::npos) << extremes;
  EXPECT_NE(extremes.find("7.5"), std::string::npos) << extremes;
}

}  // namespace
}  // namespace vrk::curves::gui

namespace vrk::curves::gui {
namespace {

// The chart's picture for reports is a PNG of 1800 x 1250, 8-bit RGB (its
// header read by Python's struct); the tables of its curves go to "_<i>.TxT"
// files that Python's csv reads; a curve added later gets its table; a
// spectrum's table has no "Step" column.
TEST_F(ChartToolWindowsTest, PictureAndTableFilesReadByPython) {
  AddCurve({0, 1, 2}, {1.5, 2.5, 3.5});
  AddCurve({0, 1, 2, 3}, {4, 5, 6, 7});
  const std::optional<std::string> png = View->PlotToGraphic({});
  ASSERT_TRUE(png.has_value());
  const std::string pngFile = ::testing::TempDir() + "chart_picture.png";
  {
    // Binary mode keeps the picture's bytes as they are, and the enclosing block closes the file,
    // so all of it is on disk before Python opens it.
    std::ofstream out(pngFile, std::ios::binary);
    out << *png;
  }
  const std::string base = ::testing::TempDir() + "chart_tables";
  View->ChartData().SaveTablesToFile(base);
  AddCurve({0, 1}, {8, 9});
  // Saving under the same base a second time writes the tables again, now for three curves; the
  // script reads "_1" to "_3".
  View->ChartData().SaveTablesToFile(base);
  const std::optional<std::vector<double>> values = test_support::RunNumpy(
      "import struct, csv\n"
      "data = open('" +
      pngFile +
      "', 'rb').read()\n"
      "assert data[:8] == b'\\x89PNG\\r\\n\\x1a\\n' and data[12:16] == b'IHDR'\n"
      "print(*struct.unpack('>IIBB', data[16:26]))\n"
      "for i in (1, 2, 3):\n"
      "    rows = [r for r in csv.reader(open('" +
      base +
      "_%d.TxT' % i, encoding='utf-8-sig'), delimiter='\\t')]\n"
      "    rows = [[c.strip() for c in r] for r in rows if r]\n"
      "    body = [r for r in rows if r[0].isdigit()]\n"
      "    print(len(body), float(body[-1][-1]))\n");
  if (!values) GTEST_SKIP() << "no python3";
  // Four numbers of the picture's header (width, height, bit depth, colour type), then for each of
  // the three tables its number of rows and the last value of its last row.
  ASSERT_EQ(values->size(), 10u);
  EXPECT_EQ((*values)[0], 1800);
  EXPECT_EQ((*values)[1], 1250);
  EXPECT_EQ((*values)[2], 8) << "bits a channel";
  EXPECT_EQ((*values)[3], 2) << "RGB";
  EXPECT_EQ((*values)[4], 3);
  EXPECT_EQ((*values)[5], 3.5);
  EXPECT_EQ((*values)[6], 4);
  EXPECT_EQ((*values)[7], 7);
  EXPECT_EQ((*values)[8], 2) << "the curve added after the first tables";
  EXPECT_EQ((*values)[9], 9);
  // A spectrum's table leaves "Step" out (Arias intensities are a
  // spectrum of the point table window only).
  Graph.Curve(1).TimeStep = 1;
  const struct {
    TGraphType Type;
    bool WithArias;
  } spectra[] = {{gtFourierAmplitude, false}, {gtArias, true}};
  for (const auto& spectrum : spectra) {
    Graph.SetGraphType(spectrum.Type);
    TCurveTable table;
    // The last argument decides whether Arias intensities count as a spectrum. The Fourier chart
    // is one without it, while the Arias chart is filled with it set, as the point table window
    // needs.
    table.Fill(Graph, Graph.Curve(1), spectrum.WithArias);
    EXPECT_TRUE(table.HasSpectrum()) << spectrum.Type;
    const std::vector<std::string> lines = table.Manager().GetAllContentAsText();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().find("Step"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("Point"), std::string::npos) << lines.front();
  }
  Graph.SetGraphType(gtNormal);
}

}  // namespace
}  // namespace vrk::curves::gui
