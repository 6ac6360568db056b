// Curve quantities and groups, the extreme-value finder, the chart file's
// value forms and the cross-section curves state of a chart.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <sstream>

#include "curves/charts/chart_xml.h"
#include "curves/charts/curve_definitions.h"
#include "curves/charts/curve_extreme_values.h"
#include "curves/charts/extreme_values.h"
#include "curves/charts/graph_type_state.h"
#include "curves/curves_errors.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/phases/gen_info.h"
#include "objectmodel/object_manager.h"

namespace vrk::curves {
namespace {

TEST(CurveDefinitions, CaptionsAndEmptyEntries) {
  InitializeCurveQuantityNames();
  // These ordinals lie inside the tables but have no caption: they give an empty text, while an
  // ordinal outside the tables throws, as checked at the end.
  for (int empty : {0, 8, 9, 10, 18, 23, 24}) EXPECT_EQ(ProjectDataTypeCaption(empty), "") << empty;
  for (int empty : {0, 6, 7, 8, 9, 19}) EXPECT_EQ(CurveDataGroupCaption(empty), "") << empty;
  // Two quantities share the caption "Time", so a caption does not identify its quantity.
  EXPECT_EQ(ProjectDataTypeCaption(2), "Time");
  EXPECT_EQ(ProjectDataTypeCaption(4), "Time");
  EXPECT_EQ(ProjectDataTypeCaption(5), "F_X#");
  EXPECT_EQ(ProjectDataTypeCaption(16), "\u03A3Mstage");
  EXPECT_EQ(ProjectDataTypeCaption(26), "Global error");
  EXPECT_EQ(CurveDataGroupCaption(16), "User defined state parameters");
  EXPECT_EQ(CurveDataGroupCaption(22), "Calculated results");
  // 26 is the last valid ordinal, so 27 is the first one past the end; the group table is tried
  // below its start instead.
  EXPECT_THROW(ProjectDataTypeCaption(27), runtime::EIndexOutOfBounds);
  EXPECT_THROW(CurveDataGroupCaption(-1), runtime::EIndexOutOfBounds);
}

TEST(CurveDefinitions, GroupsOfQuantities) {
  using namespace model;
  InitializeDataModelTexts();
  // With ctNone the project data ordinal decides the group; the rows with a contour type leave
  // that ordinal at 0, so their group can come only from the contour type. ctUndefined with 0 ends
  // in cdgNone, just as ctNone does.
  const struct {
    TContourType ContourType;
    TProjectDataType ProjectData;
    TCurveDataGroup Group;
  } cases[] = {
      {ctNone, 0, cdgNone},
      {ctNone, 1, cdgStep},
      {ctNone, 2, cdgTime},
      {ctNone, 4, cdgTime},
      {ctNone, 7, cdgForce},
      {ctNone, 20, cdgEnergy},
      {ctNone, 16, cdgMultiplier},
      {ctNone, 26, cdgMultiplier},
      {ctUx, 0, cdgDisplacement},
      {ctStateParameter, 0, cdgUserStateParameters},
      {ctCalcParameter, 0, cdgCalculatedResults},
      {GetContourTypeFromIdentifier("ctVx"), 0, cdgVelocity},
      {GetContourTypeFromIdentifier("ctAy"), 0, cdgAcceleration},
      {GetContourTypeFromIdentifier("ctSigxxE"), 0, cdgStress},
      {GetContourTypeFromIdentifier("ctEpsxx"), 0, cdgStrain},
      {ctUndefined, 0, cdgNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetCurveDataGroup(c.ContourType, c.ProjectData), c.Group)
        << c.ContourType << " " << static_cast<int>(c.ProjectData);
  EXPECT_EQ(ProjectDataUnitType(3), utDynamicTime);
  EXPECT_EQ(ProjectDataUnitType(19), utStress);
  EXPECT_EQ(ProjectDataUnitType(16), utNone);
}

// Turns the entries of one extreme type back into point indices by comparing x exactly. This needs
// distinct x values that reach the list unchanged: a repeated x would add an index for each match.
// The indices keep the order of the list, so the comparisons in the test also check the order
// within a type.
std::vector<int> ExtremeIndices(const TExtremeValueList& list, const std::vector<double>& x, int type) {
  std::vector<int> indices;
  for (const TExtremeValue& v : list)
    if (v.FExtremeType == type)
      for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] == v.FX) indices.push_back(static_cast<int>(i));
  return indices;
}

TEST(ExtremeValues, TheTablesCases) {
  // An empty Enabled list lets every point take part. In the second row all values lie within
  // 0.0005 of each other, and the maximum expected is 9.9998 at index 2, not the 10 at index 0: an
  // entry may differ from the true extreme by a small tolerance.
  const struct {
    std::vector<double> Y;
    std::vector<bool> Enabled;
    std::vector<int> Minima, Maxima;
  } cases[] = {
      // A plateau of two at the second run of the maximum.
      {{1, 3, 2, 3, 3, 0}, {}, {5}, {1, 3, 4}},
      // A later point going further replaces the entry before it.
      {{10, 9.9995, 9.9998}, {}, {1}, {2}},
      // A constant curve: every point is both.
      {{2, 2, 2}, {}, {0, 1, 2}, {0, 1, 2}},
      // Points that take no part are never extremes.
      {{5, 1, 4, -3}, {true, true, true, false}, {1}, {0}},
      // Nothing valid: nothing.
      {{1, 2}, {false, false}, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<double> x(c.Y.size());
    // Each x equals its index, which is what lets ExtremeIndices find the points again.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    const TArrayPointGatherer points(x, c.Y, c.Enabled);
    const TExtremeValueList list = TExtremeSeriesUtil::CreateExtremeValues(points);
    EXPECT_EQ(ExtremeIndices(list, x, -1), c.Minima);
    EXPECT_EQ(ExtremeIndices(list, x, 1), c.Maxima);
    // Minima first.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].FExtremeType, list[i].FExtremeType);
  }
  // NaN or infinite coordinates make a point invalid.
  const TArrayPointGatherer withNaN({0, 1, std::numeric_limits<double>::quiet_NaN()}, {1, 5, 9});
  // The largest y, 9, belongs to the point whose x is NaN, so the maximum comes from the remaining
  // points and is 5.
  EXPECT_EQ(GetExtremeData(withNaN, 1), 5);
  const TArrayPointGatherer none({}, {});
  // Without a valid point the result is the neutral start of the search: the largest double for a
  // minimum (-1), its negative for a maximum (1). A caller must not take these for curve values.
  EXPECT_EQ(GetExtremeData(none, -1), std::numeric_limits<double>::max());
  EXPECT_EQ(GetExtremeData(none, 1), -std::numeric_limits<double>::max());
}

TEST(ExtremeValues, ToleranceAndMarkerSize) {
  // The results fit a thousandth of the larger magnitude, held between 1e-9 and 0.001: 0.5 gives
  // 0.0005, 1e-8 would give 1e-11 and is raised to 1e-9, and 5 would give 0.005 and is cut to
  // 0.001.
  EXPECT_DOUBLE_EQ(ExtremeTolerance(-0.5, 0.2), 0.0005);
  EXPECT_DOUBLE_EQ(ExtremeTolerance(1e-8, 0), 1e-9);
  EXPECT_DOUBLE_EQ(ExtremeTolerance(-5, 3), 0.001);
  // Line widths 1 to 3 share one marker size; width 6 shows that the size grows beyond that.
  for (int width : {1, 2, 3}) EXPECT_EQ(TExtremeSeriesUtil::ExtremeMarkerSize(width), 3);
  EXPECT_EQ(TExtremeSeriesUtil::ExtremeMarkerSize(6), 9);
}

// Points of a disabled phase are never extremes of a normal curve; a
// spectrum seeks the value on its data axis.
TEST(ExtremeValues, OfACurve) {
  TCurve curve(nullptr, XAxis);
  for (int i = 0; i < 4; ++i) {
    // The points follow y = x except the third, which has the highest y, 9, and belongs to phase
    // 1. With that phase disabled the maximum has to be the point at x = 3.
    TPointRec point;
    point.FCoordinates = {static_cast<double>(i), i == 2 ? 9.0 : static_cast<double>(i), 0};
    point.FPhaseNo = i == 2 ? 1 : 0;
    curve.Points.push_back(point);
  }
  for (int p = 0; p < 2; ++p) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNo = p;
    phase->Enabled = p == 0;
    curve.Phases.push_back(std::move(phase));
  }
  TExtremeValueList list = CreateExtremeValues(curve, gtNormal);
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0].FX, 0);  // sorted by x
  EXPECT_EQ(list[0].FExtremeType, -1);
  EXPECT_EQ(list[1].FX, 3);
  EXPECT_EQ(list[1].FExtremeType, 1);
  // The points stay in place, but none of them has x = 0.25, so finding it shows that a gtPSA
  // graph reads the computed data. It is stored second and expected first.
  curve.ComputedCurveData = {TPointRec{{0.5, 4, 0}}, TPointRec{{0.25, -1, 0}}};
  list = CreateExtremeValues(curve, gtPSA);
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0].FX, 0.25);
}

TEST(ChartXml, ValueForms) {
  // Six significant digits are kept, with an exponent once the number needs more places, so a
  // value written this way may not read back exactly.
  EXPECT_EQ(chartxml::NumberText(1.0 / 3), "0.333333");
  EXPECT_EQ(chartxml::NumberText(123456789.0), "1.23457e+08");
  EXPECT_EQ(chartxml::NumberText(50), "50");
  // A decimal comma is read like a point, and blanks around the number are ignored.
  EXPECT_DOUBLE_EQ(chartxml::ParseNumber("2,5"), 2.5);
  EXPECT_DOUBLE_EQ(chartxml::ParseNumber(" -1.5e3 "), -1500);
  EXPECT_TRUE(std::isnan(chartxml::ParseNumber("NaN")));
  // Short and long words are both accepted, in either case; any other text throws instead of
  // counting as false.
  for (const char* text : {"1", "true", "T", "yes", "Y"}) EXPECT_TRUE(chartxml::ParseBool(text)) << text;
  for (const char* text : {"0", "false", "f", "No"}) EXPECT_FALSE(chartxml::ParseBool(text)) << text;
  // A try block is used in place of EXPECT_THROW so that the message can be compared; ADD_FAILURE
  // is reached only when nothing was thrown.
  try {
    chartxml::ParseBool("maybe");
    ADD_FAILURE();
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), "Cannot convert value to bool");
  }
  try {
    chartxml::ParseNumber("1.2.3");
    ADD_FAILURE();
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), "Cannot convert value to float");
  }
  EXPECT_EQ(chartxml::ParseInt("42"), 42);
  // A whole number written with a decimal part is still accepted as an integer.
  EXPECT_EQ(chartxml::ParseInt("5.0"), 5);
  EXPECT_THROW(chartxml::ParseInt("x"), ECurvesError);
}

class CsCurveGraphStateTest : public ::testing::Test {
 protected:
  void SetUp() override { model::InitializeDataModelTexts(); }
  // The order of these members matters: the manager takes the register's address and the general
  // information is created with the manager. Members are constructed from top to bottom and
  // destroyed in reverse, so each outlives what was built on it.
  objectmodel::TUniqueIDRegister FRegister;
  objectmodel::TVrkObjectManager FManager{&FRegister};
  objectmodel::TVrkOwned<model::TGenInfo> FGenInfo = objectmodel::VrkNew<model::TGenInfo>(&FManager);
};

TEST_F(CsCurveGraphStateTest, DescribesItsAxes) {
  TCsCurveGraphState state(FGenInfo.get());
  EXPECT_EQ(state.GetAxesDescription(XAxis), "Length");
  EXPECT_EQ(state.GetUnit(XAxis), FGenInfo->UnitTypeToString(model::utDistance));
  // Without a contour type the y axis has an empty description and unit and does not throw;
  // setting ctNone again further down brings that back.
  EXPECT_EQ(state.GetAxesDescription(YAxis), "");
  EXPECT_EQ(state.GetUnit(YAxis), "");
  state.SetLineVariableMode(lvmAngle);
  EXPECT_EQ(state.GetAxesDescription(XAxis), "Angle");
  EXPECT_EQ(state.GetUnit(XAxis), FGenInfo->UnitTypeToString(model::utAngle));
  state.SetLineVariableMode(lvmZ);
  EXPECT_EQ(state.GetAxesDescription(XAxis), "Z coordinate");
  state.CrossSectionCurvesData().ContourType = model::ctUy;
  EXPECT_EQ(state.GetAxesDescription(YAxis), model::ContourTypeCaptions()[model::ctUy]);
  EXPECT_EQ(state.GetUnit(YAxis), FGenInfo->UnitTypeToString(model::utDistance));
  state.CrossSectionCurvesData().ContourType = model::ctNone;
  EXPECT_EQ(state.GetAxesDescription(YAxis), "");
  EXPECT_THROW(state.GetAxesDescription(ZAxis), ECurvesError);
  // 9 stands for no line variable mode. The setter takes it without complaint, and the error comes
  // only when the axis is asked for its unit.
  state.SetLineVariableMode(static_cast<TLineVariableMode>(9));
  EXPECT_THROW(state.GetUnit(XAxis), ECurvesError);
  try {
    // The constructor itself rejects a missing general information object, so no state without one
    // can exist.
    TCsCurveGraphState missing(nullptr);
    ADD_FAILURE();
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), kUnassignedObjectMessage);
  }
}

TEST_F(CsCurveGraphStateTest, WritesAndReadsItsSettingsAndData) {
  TCsCurveGraphState state(FGenInfo.get());
  state.SetLineVariableMode(lvmY);
  TCrossSectionCurvesData& data = state.CrossSectionCurvesData();
  data.ContourType = model::ctUy;
  data.StepNames = {"Step 1", "Step 2"};
  // The plane has the normal (1, 0, 0) and w = -9.3, which is x = 9.3, where both points of the
  // segment lie.
  TCrossSectionCurveSegmentGroup group(geometry::TVector4d{1, 0, 0, -9.3});
  group.Segments = {
      {TCrossSectionCurvePoint{{9.3, 0, 0}, 0, 0, -0.005}, TCrossSectionCurvePoint{{9.3, 5, 0}, 0, 5, -0.001}}};
  // One entry per step name. The steps hold one and two groups, so a reader that merged or dropped
  // groups would fail the size checks below.
  data.CrossSectionGeometries = {{group}, {group, group}};
  pugi::xml_document document;
  pugi::xml_node graph = document.append_child("Graph");
  pugi::xml_node settings = graph.append_child("Settings");
  state.SaveSettingsToXML(settings);
  pugi::xml_node dataNode = graph.append_child("Data");
  state.SaveDataToXML(dataNode);
  // The data's quantity wins over the settings'.
  settings.child("CsCurveContourType").text().set(7);

  TCsCurveGraphState back(FGenInfo.get());
  back.LoadSettingsFromXML(settings);
  EXPECT_EQ(back.LineVariableMode(), lvmY);
  // Only the settings are loaded so far, so the altered 7 shows; loading the data afterwards
  // replaces it with ctUy.
  EXPECT_EQ(back.CrossSectionCurvesData().ContourType, 7);
  back.LoadDataFromXML(dataNode);
  const TCrossSectionCurvesData& read = back.CrossSectionCurvesData();
  EXPECT_EQ(read.ContourType, model::ctUy);
  EXPECT_EQ(read.StepNames, data.StepNames);
  ASSERT_EQ(read.CrossSectionGeometries.size(), 2U);
  EXPECT_EQ(read.CrossSectionGeometries[0].size(), 1U);
  EXPECT_EQ(read.CrossSectionGeometries[1].size(), 2U);
  EXPECT_EQ(read.CrossSectionGeometries[1][1].Segments[0][1].Value, -0.001);
  // Missing elements leave the current values.
  TCsCurveGraphState untouched(FGenInfo.get());
  untouched.SetLineVariableMode(lvmX);
  pugi::xml_document empty;
  // Both elements exist but have no children, so the loads find nothing to read and must neither
  // throw nor reset the mode.
  untouched.LoadSettingsFromXML(empty.append_child("Settings"));
  untouched.LoadDataFromXML(empty.append_child("Data"));
  EXPECT_EQ(untouched.LineVariableMode(), lvmX);
}

}  // namespace
}  // namespace vrk::curves
