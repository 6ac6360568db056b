// The chart view: its legend and value-indication pairs, the clipboard
// entries gated by the clipboard's text, a curve added from the clipboard,
// the copy on the clipboard, the zoom reset and the graph types it knows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QXYSeries>

#include <limits>
#include <vector>

#include "curves/curves_errors.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/tests/bare_curves_project.h"

namespace vrk::curves::gui {
namespace {

using test_projects::TBareCurvesProject;

class ChartViewTest : public ::testing::Test {
 protected:
  ChartViewTest() {
    Graph.SettingsStrings.ChartTitle = "Settlement";
    View = std::make_unique<TFrmChart>(std::make_unique<TVisualizationDataCurves>(Project, Graph), nullptr);
    View->resize(900, 600);
    View->UpdateGraph();
  }
  ~ChartViewTest() override { View.reset(); }

  QAction* Item(const char* name) {
    QAction* action = View->MenuItem(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // The points the Qt series of the legend's curves show.
  std::vector<int> CurvePointCounts() {
    std::vector<int> counts;
    TVisualizationCurveChart& chart = View->Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i) {
      if (!chart.Series(i).ShowInLegend) continue;
      int points = 0;
      for (QXYSeries* part : chart.QtSeriesOf(chart.Series(i))) points += part->count();
      counts.push_back(points);
    }
    return counts;
  }

  TBareCurvesProject Project;
  TGraph Graph{nullptr};
  std::unique_ptr<TFrmChart> View;
};

TEST_F(ChartViewTest, PairsShowOneCheckMarkAndTheChartFollows) {
  EXPECT_EQ(View->GetDescription(), "Settlement");
  struct TPair {
    const char* Main;
    const char* Popup;
    std::function<bool()> ChartState;
  };
  const TPair pairs[] = {
      {"mnuLegend", "mnuPopupLegend", [&] { return View->Chart().ShowLegend(); }},
      {"mnuLegendinChart", "mnuPopupLegendinChart", [&] { return View->Chart().ShowLegendInChart(); }},
      {"mnuValueindication", "ppmValueIndication", [&] { return View->Chart().ShowValues(); }},
  };
  for (const TPair& pair : pairs) {
    QAction* main = Item(pair.Main);
    QAction* popup = Item(pair.Popup);
    ASSERT_TRUE(main && popup);
    const bool before = main->isChecked();
    EXPECT_EQ(popup->isChecked(), before) << pair.Main;
    EXPECT_EQ(pair.ChartState(), before) << pair.Main;
    popup->trigger();
    EXPECT_EQ(main->isChecked(), !before) << pair.Popup << " moves the main item's mark";
    EXPECT_EQ(popup->isChecked(), !before);
    EXPECT_EQ(pair.ChartState(), !before);
    main->trigger();
    EXPECT_EQ(popup->isChecked(), before) << pair.Main << " moves the pop-up item's mark";
    EXPECT_EQ(pair.ChartState(), before);
  }
}

TEST_F(ChartViewTest, ClipboardEntriesFollowTheClipboardAndAddACurve) {
  const struct {
    const char* Text;
    bool Enabled;
  } cases[] = {
      {"0\t0\n1\t2\n2\t3\n", true},
      {"t\tx\ty\r\n1\t0\t0\r\n2\t1\t2\r\n", true},
      {"0\t0\n", false},      // one line
      {"0 0\n1 2\n", false},  // no tab in the first line
      {"", false},
  };
  for (const auto& entry : cases) {
    QGuiApplication::clipboard()->setText(entry.Text);
    View->UpdateClipboardItems();
    EXPECT_EQ(Item("mnuAddCurvefromClipboard")->isEnabled(), entry.Enabled) << entry.Text;
    EXPECT_EQ(Item("mnuPopupFromClipboard")->isEnabled(), entry.Enabled) << entry.Text;
  }
  QGuiApplication::clipboard()->setText("0\t0\n1\t2\n2\t3\n");
  View->UpdateClipboardItems();
  Item("mnuPopupFromClipboard")->trigger();
  ASSERT_EQ(Graph.NrCurves(), 1);
  EXPECT_EQ(Graph.Curve(0).Points.size(), 3u);
  EXPECT_EQ(CurvePointCounts(), std::vector<int>{3}) << "the new curve is drawn";
  EXPECT_TRUE(Graph.Changed());
}

TEST_F(ChartViewTest, CopyPutsTheChartPictureOnTheClipboard) {
  QGuiApplication::clipboard()->setText("0\t0\n1\t2\n2\t3\n");
  View->AddCurveFromClipboard();
  QGuiApplication::clipboard()->clear();
  Item("mnuPopupCopy")->trigger();
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 1800);
  EXPECT_EQ(image.height(), 1250);
}

TEST_F(ChartViewTest, ResetViewUndoesTheZoomAndTellsTheMainWindow) {
  QGuiApplication::clipboard()->setText("0\t0\n1\t2\n2\t3\n");
  View->AddCurveFromClipboard();
  // The main window reads the view's "Reset view" state on every notice.
  using TButton = views::gui::TFrmMDIViewBase::TMainViewButton;
  std::vector<bool> notices;
  View->OnMainViewButtonsChanged = [&] { notices.push_back(View->MainViewButtonState(TButton::mvbResetView).Enabled); };
  double x0, x1, y0, y1;
  View->GetScale(x0, x1, y0, y1);
  const QRectF plot = View->Chart().PlotRect();
  View->Chart().ZoomToRect(QRectF(plot.topLeft() + QPointF(10, 10), plot.center()));
  ASSERT_TRUE(View->Chart().Zoomed());
  double z0, z1, w0, w1;
  View->GetScale(z0, z1, w0, w1);
  EXPECT_LT(z1 - z0, x1 - x0);
  Item("mnuPopupResetView")->trigger();
  EXPECT_FALSE(View->Chart().Zoomed());
  View->GetScale(z0, z1, w0, w1);
  EXPECT_DOUBLE_EQ(z0, x0);
  EXPECT_DOUBLE_EQ(z1, x1);
  ASSERT_FALSE(notices.empty());
  EXPECT_TRUE(notices.front());
  EXPECT_FALSE(notices.back());
}

// A step that lacks the quantity (its value not a number) leaves a gap in
// the curve over steps: the line stops before it and starts again after
// it, without a line across it or a marker at it, and the axis spans the
// values there are.
TEST_F(ChartViewTest, AStepWithoutAValueLeavesAGap) {
  Graph.AddCurveFromClipboard("0\t1\n1\t2\n2\t3\n3\t4\n4\t5\n");
  Graph.Curve(0).Points[2].FCoordinates[YAxis] = std::numeric_limits<double>::quiet_NaN();
  View->UpdateGraph();
  TVisualizationCurveChart& chart = View->Chart();
  std::vector<QList<QPointF>> runs;
  for (int i = 0; i < chart.SeriesCount(); ++i)
    if (chart.Series(i).ShowInLegend)
      for (QXYSeries* part : chart.QtSeriesOf(chart.Series(i))) runs.push_back(part->points());
  ASSERT_EQ(runs.size(), 2u) << "two runs of values";
  EXPECT_EQ(runs[0], (QList<QPointF>{{0, 1}, {1, 2}}));
  EXPECT_EQ(runs[1], (QList<QPointF>{{3, 4}, {4, 5}}));
  double minimum, maximum;
  ASSERT_TRUE(chart.GetChartMinMaxExtents(TAxisSide::asLeft, minimum, maximum));
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 5);
}

TEST_F(ChartViewTest, GraphTypesItKnows) {
  for (int type = 0; type < kGraphTypeCount; ++type) {
    Graph.SetGraphType(static_cast<TGraphType>(type));
    EXPECT_NO_THROW(View->UpdateMenusForGraphType()) << type;
  }
  Graph.SetGraphType(static_cast<TGraphType>(kGraphTypeCount));
  EXPECT_THROW(View->UpdateMenusForGraphType(), ECurvesError);
  Graph.SetGraphType(gtNormal);
}

}  // namespace
}  // namespace vrk::curves::gui

namespace vrk::curves::gui {
namespace {

// The file a chart's export writes for the name typed and the filter
// chosen: a picture type the chart is not written as is refused with the
// reason, never hidden under another extension.
TEST(ChartExportFileName, TheNameTypedWithTheFormatsExtensionOrRefused) {
  const QStringList filters = ChartExportFilters();
  ASSERT_EQ(filters.size(), 4);
  const QString svg = filters[0], png = filters[1];
  const struct {
    const char* typed;
    QString filter;
    const char* written;  // empty: refused
  } cases[] = {
      {"/tmp/c3.png", svg, "/tmp/c3.png"},
      {"/tmp/c3.SVG", png, "/tmp/c3.SVG"},
      {"/tmp/c3.jpeg", svg, "/tmp/c3.jpeg"},
      {"/tmp/c3", png, "/tmp/c3.png"},
      {"/tmp/c3", svg, "/tmp/c3.svg"},
      {"/tmp/chart.v1", svg, "/tmp/chart.v1.svg"},
      {"/tmp/Step 2.5", png, "/tmp/Step 2.5.png"},
      {"/tmp/c3.gif", svg, ""},
      {"/tmp/c3.GIF", png, ""},
      {"/tmp/c3.tiff", svg, ""},
      {"/tmp/c3.pdf", svg, ""},
      {"/tmp/c3.webp", png, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string error;
    EXPECT_EQ(ChartExportFileNameOf(c.typed, c.filter, error), c.written);
    if (*c.written == '\0') {
      EXPECT_NE(error.find(c.typed), std::string::npos) << error;
      EXPECT_NE(error.find("svg, png, jpg or bmp"), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
    }
  }
}

}  // namespace
}  // namespace vrk::curves::gui
