// Charts of cross-section curves: the points of a curve (breaks around
// every segment, the line variable of the chart), the curves of the steps
// (colours, markers from the 17th, captions) and their axis labels.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "curves/charts/curve_definitions.h"
#include "curves/charts/graph.h"
#include "curves/crosssection/cs_curves_chart.h"
#include "curves/crosssection/cs_curves_table.h"
#include "curves/curves_errors.h"
#include "model/definitions/data_model_texts.h"
#include "model/phases/phase_data.h"
#include "results/datamodel/data_model.h"

namespace vrk::curves {
namespace {

// Tests how cross-section curves become chart points, graph curves and table rows. Hand-made
// segments go straight into the point and row builders, and also through a graph that is filled,
// refreshed, saved to XML and read back. This class is the minimal project such a graph needs: it
// has a phase list and a data model but no directory, and it reports no time steps. The graph
// keeps the cut it was given, so a later refresh can rebuild the curves from that stored data
// after the line variable changes or a chart is loaded.
class TCsChartProject : public IGraphProject {
 public:
  results::TDataModel* DataModel() override { return &Model; }
  const model::TPhaseDataList* PhaseList() override { return &Phases; }
  model::TProjectType ProjectType() override { return model::pt2DKindA; }
  files::TProjectDir* ProjectDir() override { return nullptr; }
  bool PhaseTimeSteps(const model::TPhaseData&, double&, double&) override { return false; }
  model::TPhaseDataList Phases;
  // Must stay declared after Phases: members are built in declaration order and destroyed in
  // reverse, and the model is given the address of that list.
  results::TDataModel Model{&Phases, nullptr};
};

// Z is fixed at 0, so a test that reads the Z coordinate as line variable expects 0.
TCrossSectionCurvePoint CsSample(double x, double y, double distance, double angle, double value) {
  TCrossSectionCurvePoint point;
  point.Position = {x, y, 0};
  point.Distance = distance;
  point.Angle = angle;
  point.Value = value;
  return point;
}

// One group of two segments: three samples, then two.
TCrossSectionCurveGroups CsTwoSegments(double scale) {
  // Y falls by one as the distance grows by one, and the distance runs on from 2 to 3 between the
  // segments. Only the values depend on the scale, so curves made with different scales differ in
  // Y but share their X.
  TCrossSectionCurveSegmentGroup group({1, 0, 0, -9.3});
  group.Segments.push_back({CsSample(9.3, -1, 0, 180, 1 * scale), CsSample(9.3, -2, 1, 180, 2 * scale),
                            CsSample(9.3, -3, 2, 180, 3 * scale)});
  group.Segments.push_back({CsSample(9.3, -4, 3, 180, 4 * scale), CsSample(9.3, -5, 4, 180, 5 * scale)});
  return {group};
}

TEST(CrossSectionCurveChart, SegmentsBecomeSeparateLinesOverTheLineVariable) {
  const std::vector<TPointRec> points = CrossSectionCurvePoints(CsTwoSegments(1), lvmLength);
  // 3 + 4 points of the first segment, 2 + 4 of the second.
  ASSERT_EQ(points.size(), 13U);
  // Each segment gives a break, its first sample twice, its inner samples once, its last sample
  // twice and a closing break. The first segment has distances 0, 1, 2 and thus X values 0, 0, 0,
  // 1, 2, 2, 2.
  const struct {
    double X, Y;
    bool Break;
  } want[] = {{0, 1, true}, {0, 1, false}, {0, 1, false}, {1, 2, false}, {2, 3, false}, {2, 3, false}, {2, 3, true},
              {3, 4, true}, {3, 4, false}, {3, 4, false}, {4, 5, false}, {4, 5, false}, {4, 5, true}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].FCoordinates[XAxis], want[i].X);
    EXPECT_EQ(points[i].FCoordinates[YAxis], want[i].Y);
    // A break is marked by NaN in Z alone; its X and Y still repeat the neighbouring sample.
    EXPECT_EQ(std::isnan(points[i].FCoordinates[ZAxis]), want[i].Break);
  }
  // Index 1 is the first point after the opening break, so it shows the first sample's angle, x, y
  // or z.
  const struct {
    TLineVariableMode Mode;
    double First;
  } modes[] = {{lvmAngle, 180}, {lvmX, 9.3}, {lvmY, -1}, {lvmZ, 0}};
  for (const auto& m : modes)
    EXPECT_EQ(CrossSectionCurvePoints(CsTwoSegments(1), m.Mode)[1].FCoordinates[XAxis], m.First) << m.Mode;
  EXPECT_TRUE(CrossSectionCurvePoints({}, lvmLength).empty());
  try {
    // The value 9 lies outside the modes and must raise an error naming that number, not fall back
    // to some default.
    CrossSectionCurvePoints(CsTwoSegments(1), static_cast<TLineVariableMode>(9));
    ADD_FAILURE() << "no error";
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), "Fatal error: unknown line variable mode 9");
  }
}

TEST(CrossSectionCurveChart, OneCurvePerStepWithItsColourAndCaption) {
  model::InitializeDataModelTexts();
  InitializeCurveQuantityNames();
  TCsChartProject project;
  TGraph graph(&project);
  graph.AddCurve();  // an old curve goes
  std::vector<std::string> names;
  TCrossSectionCurveStepGroups geometries;
  for (int i = 0; i < 17; ++i) {
    names.push_back("Phase_" + std::to_string(i) + " S" + std::to_string(i + 1));
    // The scale i + 1 gives every step its own values, so a curve filled from the wrong step would
    // be noticed.
    geometries.push_back(CsTwoSegments(i + 1));
  }
  CreateCrossSectionCurves(graph, names, geometries, model::ctUy);
  ASSERT_EQ(graph.GraphType(), gtCrossSectionCurves);
  // The count would be 18 if the curve added beforehand had survived.
  ASSERT_EQ(graph.NrCurves(), 17);
  EXPECT_EQ(graph.SettingsFlags.NumCurves, 17);
  EXPECT_TRUE(graph.SettingsFlags.XAutoScale && graph.SettingsFlags.YAutoScale);
  // Fifteen different colours, after which the list starts again: index 15 has the colour of index
  // 0, and index 16 that of index 1.
  const TColor want[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0,
                         0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x000000, 0x000080};
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    const TCurve& curve = graph.Curve(i);
    EXPECT_EQ(curve.CurveTitle, names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(curve.DisplayOptions().LineWidth, 2);
    EXPECT_EQ(curve.DisplayOptions().LineColor, want[i]);
    EXPECT_FALSE(curve.DisplayOptions().MarkStartOfPhase);
    EXPECT_EQ(curve.DisplayOptions().Markers, i == 16) << "markers from the 17th curve on";
    ASSERT_EQ(curve.ComputedCurveData.size(), 13U);
    // Index 4 is the third sample of the first segment, with value 3 times the scale: 3 for the
    // first curve, 51 for the last.
    EXPECT_EQ(curve.ComputedCurveData[4].FCoordinates[YAxis], 3.0 * (i + 1));
  }
  const TCrossSectionCurvesData& stored = graph.CsCurveGraphState()->CrossSectionCurvesData();
  EXPECT_EQ(stored.StepNames, names);
  EXPECT_EQ(stored.ContourType, model::ctUy);
  ASSERT_EQ(stored.CrossSectionGeometries.size(), 17U);
  EXPECT_EQ(graph.SettingsStrings.XLabel, graph.GetAxesDescriptionWithUnits(XAxis));
  EXPECT_NE(graph.SettingsStrings.XLabel.find("Length"), std::string::npos) << graph.SettingsStrings.XLabel;
  EXPECT_FALSE(graph.SettingsStrings.YLabel.empty());
  // Another line variable: the points and the label follow.
  graph.CsCurveGraphState()->SetLineVariableMode(lvmY);
  RefreshCrossSectionCurves(graph);
  // The first sample has y = -1, where the length gave 0.
  EXPECT_EQ(graph.Curve(0).ComputedCurveData[1].FCoordinates[XAxis], -1);
  EXPECT_NE(graph.SettingsStrings.XLabel.find("Y coordinate"), std::string::npos) << graph.SettingsStrings.XLabel;

  // A chart read back from the chart file draws the same curves from its
  // stored cut.
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("GraphList");
  graph.SaveToXML(root);
  TGraph back(&project);
  // Saving put a "Graph" element under the root, and loading starts from that element.
  back.LoadFromXML(root.child("Graph"));
  ASSERT_EQ(back.GraphType(), gtCrossSectionCurves);
  ASSERT_EQ(back.NrCurves(), 17);
  // The saved graph was set to lvmY, so the X values below match only if the mode is restored
  // along with the cut: the length would give 0 where -1 is wanted.
  RefreshCrossSectionCurves(back);
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.Curve(i).CurveTitle, names[static_cast<std::size_t>(i)]);
    const std::vector<TPointRec>& want = graph.Curve(i).ComputedCurveData;
    const std::vector<TPointRec>& got = back.Curve(i).ComputedCurveData;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].FCoordinates[XAxis], want[k].FCoordinates[XAxis]);
      EXPECT_EQ(got[k].FCoordinates[YAxis], want[k].FCoordinates[YAxis]);
      // NaN never equals NaN, so breaks are compared by whether both are NaN.
      EXPECT_EQ(std::isnan(got[k].FCoordinates[ZAxis]), std::isnan(want[k].FCoordinates[ZAxis]));
    }
  }
}

// The rows of the table: one per position over all steps, sorted by
// distance and numbered from 0.
TEST(CrossSectionCurveChart, TableRowsJoinTheStepsByPosition) {
  TCrossSectionCurveSegmentGroup first({1, 0, 0, 0});
  // Two segments meeting at y = -1: the joint is listed once, with the
  // later segment's value.
  first.Segments.push_back({CsSample(0, 0, 0, 0, 1), CsSample(0, -1, 1, 0, 2)});
  first.Segments.push_back({CsSample(0, -1, 1, 0, 20), CsSample(0, -2, 2, 0, 3)});
  TCrossSectionCurveSegmentGroup second({1, 0, 0, 0});
  // The same positions a step later, and one the first step lacks.
  second.Segments.push_back({CsSample(0, -2, 2, 0, 30), CsSample(0, -0.5, 0.5, 0, 15), CsSample(0, 0, 0, 0, 10)});
  const std::vector<TCrossSectionCurvesTableRowData> rows =
      CreateCrossSectionCurvesRows({TCrossSectionCurveGroups{first}, TCrossSectionCurveGroups{second}});
  ASSERT_EQ(rows.size(), 4U);
  // NaN stands for a step without a sample at that position. The joint at distance 1 has 20 from
  // the later segment instead of 2, and nothing from the second step.
  const struct { double Distance, First, Second; } want[] = {{0, 1, 10}, {0.5, NAN, 15}, {1, 20, NAN}, {2, 3, 30}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Id, static_cast<int>(i));
    EXPECT_EQ(rows[i].Point.Distance, want[i].Distance);
    // One value per step, even where a step has no sample; this must hold before the values are
    // indexed.
    ASSERT_EQ(rows[i].Values.size(), 2U);
    for (int s = 0; s < 2; ++s) {
      const double expected = s == 0 ? want[i].First : want[i].Second;
      if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(rows[i].Values[s]));
      else
        EXPECT_EQ(rows[i].Values[s], expected);
    }
  }
  // Positions equal within 1e-10 are one row.
  TCrossSectionCurveSegmentGroup close({1, 0, 0, 0});
  // The two positions differ by 4e-11, below the tolerance, so they merge although their values 5
  // and 6 differ.
  close.Segments.push_back({CsSample(0, -1, 1, 0, 5), CsSample(0, -1 + 4e-11, 1, 0, 6)});
  EXPECT_EQ(CreateCrossSectionCurvesRows({TCrossSectionCurveGroups{close}}).size(), 1U);
  EXPECT_TRUE(CreateCrossSectionCurvesRows({}).empty());
}

}  // namespace
}  // namespace vrk::curves
