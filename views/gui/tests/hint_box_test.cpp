// The hint box window: the tree of the hovered item, the chart panel that
// shows with stress points in results views, and closing.
#include "views/gui/hint_box.h"

#include <gtest/gtest.h>

#include <QLineSeries>
#include <QTreeWidget>
#include <map>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "reports/rich_text_conversions.h"
#include "views/gui/stress_chart.h"

namespace vrk::views::gui {
namespace {

// Feeds hits to a hint box and checks the tree's rows, whether the chart shows and how the
// window's height follows it. The rig's source answers through callbacks: result values come from
// a map, and a material is given for hits that carry a stress point. Each new hit replaces what
// the tree showed, so one test can chain several hits and compare the states. The value callback
// captures the rig, which therefore has to stay in place.
struct THintBoxRig {
  TFormHintBox Box;
  std::map<model::TContourType, double> Values = {{model::ctSigmaEffective1, -100},
                                                  {model::ctSigmaEffective2, -60},
                                                  {model::ctSigmaEffective3, -20},
                                                  {model::ctE, 5000},
                                                  {model::ctUx, 0.01},
                                                  {model::ctUy, -0.02},
                                                  {model::ctUtot, 0.0224}};
  THintBoxRig() {
    THintBoxSource source;
    source.Is3D = false;
    source.CalculationType = model::calPlastic;
    source.DistanceUnit = "m";
    source.StressUnit = "kN/m²";
    source.GetContourResults = [this](model::TContourType type, int) {
      const auto it = Values.find(type);
      // A type that is not in the map gives NaN, which keeps a missing result apart from a real
      // zero.
      return it == Values.end() ? std::nan("") : it->second;
    };
    source.HitMaterial = [](const visualization::THitData& hit) -> std::optional<THintMaterial> {
      if (!hit.StressPoint) return std::nullopt;
      return THintMaterial{};
    };
    Box.SetSource(source);
  }
  // Reads the first column of the top rows only; their children are left out.
  QStringList TopCaptions() const {
    QStringList captions;
    for (int i = 0; i < Box.TreeMain->topLevelItemCount(); ++i) captions << Box.TreeMain->topLevelItem(i)->text(0);
    return captions;
  }
};

TEST(HintBox, NodeRowsWithoutChartThenStressPointWithChart) {
  THintBoxRig rig;
  EXPECT_EQ(rig.Box.windowTitle(), "Hint box");
  rig.Box.show();
  // Taken before any hit, as the height the box must return to once the chart is hidden.
  const int heightWithoutChart = rig.Box.height();

  model::TNode node(4, 2.5, -1, 0);
  visualization::THitData nodeHit;
  nodeHit.ComponentType = model::esNode;
  nodeHit.Node = &node;
  rig.Box.ShowHitInformation(nodeHit, nullptr, 0);
  EXPECT_EQ(rig.TopCaptions(), (QStringList{"Node data", "Displacements"}));
  QTreeWidgetItem* title = rig.Box.TreeMain->topLevelItem(0);
  // With the 2D source the title has three children; the first holds the node number 4, the second
  // 2.5 in m.
  ASSERT_EQ(title->childCount(), 3);
  EXPECT_EQ(title->child(0)->text(1), "4");
  EXPECT_EQ(title->child(1)->text(1).toStdString(), reports::FloatToRichText(2.5, 4));
  EXPECT_EQ(title->child(1)->text(2), "m");
  EXPECT_TRUE(title->isExpanded());
  EXPECT_FALSE(rig.Box.ChartVisible());

  model::TStressPoint point(9, 1, 1, 0);
  visualization::THitData pointHit;
  pointHit.ComponentType = model::esStressPoint;
  pointHit.StressPoint = &point;
  rig.Box.ShowHitInformation(pointHit, nullptr, 0);
  EXPECT_EQ(rig.TopCaptions(), (QStringList{"Stress point data", "Stress point values"}));
  ASSERT_TRUE(rig.Box.ChartVisible());
  ASSERT_NE(rig.Box.Chart(), nullptr);
  ASSERT_NE(rig.Box.Chart()->CircleSeries(), nullptr);
  // The circle starts on the horizontal axis at the map's ctSigmaEffective1, -100.
  EXPECT_EQ(rig.Box.Chart()->CircleSeries()->points().front(), QPointF(-100, 0));
  EXPECT_GT(rig.Box.height(), heightWithoutChart);
  const int withChart = rig.Box.height();
  rig.Box.ShowHitInformation(pointHit, nullptr, 0);
  EXPECT_EQ(rig.Box.height(), withChart) << "an already shown chart does not grow the box again";

  rig.Box.ShowHitInformation(visualization::THitData{}, nullptr, 0);
  EXPECT_EQ(rig.Box.TreeMain->topLevelItemCount(), 0) << "nothing hit empties the box";
  EXPECT_FALSE(rig.Box.ChartVisible());
  // The expression comes down to heightWithoutChart: with heights of 500 and 300 it is 500 - (500
  // - 300) = 300. Hiding the chart must give back exactly what showing it added.
  EXPECT_EQ(rig.Box.height(), withChart - (withChart - heightWithoutChart));
}

TEST(HintBox, ChartStaysHiddenOutsideResultsViews) {
  THintBoxRig rig;
  // This is a local copy, so the changed call type counts only after SetSource. The hit is built
  // like the one that shows the chart above.
  THintBoxSource source = rig.Box.Source();
  source.CallType = model::TCallType::GeneratedMesh;
  rig.Box.SetSource(source);
  model::TStressPoint point(9, 1, 1, 0);
  visualization::THitData pointHit;
  pointHit.ComponentType = model::esStressPoint;
  pointHit.StressPoint = &point;
  rig.Box.ShowHitInformation(pointHit, nullptr, 0);
  EXPECT_FALSE(rig.Box.ChartVisible());
}

TEST(HintBox, ClosingHidesAndTellsTheMode) {
  THintBoxRig rig;
  int closed = 0;
  rig.Box.OnClosed = [&] { ++closed; };
  rig.Box.show();
  rig.Box.close();
  // Checked without running the event loop, so the callback has to run within close itself.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(rig.Box.isVisible());
}

}  // namespace
}  // namespace vrk::views::gui
