// The plot items along centre lines, fed with samples of their own: the
// pieces of a force diagram (split where the values change sign, a value
// within 1e-15 of zero counted as zero, NaN pairs left out, outlines only
// for the open plot type, runs never joined), the soil line's visibility
// under the "Materials" flag, and the display managers of the
// structural-forces views: their scale groups, Forces menus and the
// "ForceType" of their view node.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "plot/color_table.h"
#include "plot/plot_rec_geometry.h"
#include "visualization/display_manager_structural_forces.h"
#include "visualization/visualization_item_1d_entity.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

// Has two uses: as an x coordinate it ends a run, as a value it marks a sample without a result.
constexpr double kItemsNaN = std::numeric_limits<double>::quiet_NaN();

// Samples handed in as they are: runs separated by a NaN coordinate.
class TGivenSamples final : public TSamplesGenerator {
 public:
  explicit TGivenSamples(std::vector<T1DSample> samples) : FSamples(std::move(samples)) {}
  void FillSamples(TSamplesList& list) override {
    for (const T1DSample& sample : FSamples) {
      // Only X is tested. A sample with a NaN value but a real coordinate is passed on, so leaving
      // it out is up to the item under test and not to this generator.
      if (std::isnan(sample.Coord.X))
        list.AddDiscontinuity();
      else
        list.AddSample(sample);
    }
  }

 private:
  std::vector<T1DSample> FSamples;
};

// A sample on the x axis drawn upwards.
T1DSample SampleAt(double x, double value) {
  T1DSample sample;
  sample.Coord = {x, 0, 0};
  sample.Normal = {0, 1, 0};
  sample.Value = value;
  return sample;
}
// FillSamples turns this into a discontinuity and drops the sample, so its value of 0 is not used.
T1DSample ItemBreak() { return SampleAt(kItemsNaN, 0); }

struct TItemTriangle {
  TVrkPointRec A, B, C;
  plot::TColorValue Color;
};

// Unpacks the flat record into triangles that the tests can compare corner by corner.
std::vector<TItemTriangle> ItemTrianglesOf(const plot::TPlotRecTris& tris) {
  std::vector<TItemTriangle> result;
  for (int t = 0; t < tris.Count(); ++t) {
    const auto vertex = [&](int v) {
      // Nine numbers per triangle, three per corner: corner 2 of triangle 1 starts at 9 + 6 = 15
      // and takes 15, 16 and 17. Colours are stored one per triangle, hence the plain index t
      // below.
      const int base = 9 * t + 3 * v;
      return TVrkPointRec{tris.GetVectorValueAt(base), tris.GetVectorValueAt(base + 1),
                          tris.GetVectorValueAt(base + 2)};
    };
    result.push_back({vertex(0), vertex(1), vertex(2), tris.GetColorAt(t)});
  }
  return result;
}

// Looks at the three corners in turn, so tests do not depend on the order in which a triangle
// lists them. The tolerance is absolute, 1e-6 on each axis.
bool ItemHasVertex(const TItemTriangle& triangle, const TVrkPointRec& point) {
  for (const TVrkPointRec& v : {triangle.A, triangle.B, triangle.C})
    if (std::fabs(v.X - point.X) < 1e-6 && std::fabs(v.Y - point.Y) < 1e-6 && std::fabs(v.Z - point.Z) < 1e-6)
      return true;
  return false;
}

class CenterLineItems : public ::testing::Test {
 protected:
  // Offers both plot types and selects the filled one, so a diagram has triangles unless a test
  // switches to the open type.
  CenterLineItems() : Display(nullptr, TDisplayManProjectData{}, MaterialsFlags()) {
    plot::InitColorTable();
    Display.ApplyPlotTypeSet({plot::ptDistribution, plot::ptDistributionOpen}, plot::ptDistribution);
  }
  // The materials flag is on from the start; the soil-line test takes it away again.
  static std::unique_ptr<reports::TFlagManager> MaterialsFlags() {
    auto flags = reports::TFlagManager::Create<reports::TFlagManager>(5, true);
    flags->AddGeometryFlag(kCenterLineMaterialsFlag);
    return flags;
  }
  // The item is already built when it is returned, so a test that wants another plot type sets it
  // on Display before calling. The item is made with the fixture's Display and Colors and should
  // not outlive them.
  std::unique_ptr<TVisualizationItemCenterLineForces> Diagram(std::vector<T1DSample> samples) {
    auto item = std::make_unique<TVisualizationItemCenterLineForces>(
        Display, Colors, std::make_unique<TGivenSamples>(std::move(samples)));
    item->VisualizeData();
    return item;
  }
  // The tip of a value at x: the display manager scales the diagram.
  TVrkPointRec Tip(double x, double value) const {
    return TVrkPointRec{x, 0, 0} + Display.ScaleVector(TVrkPointRec{0, value, 0});
  }

  TDisplayManager Display;
  plot::TColorManager Colors;
};

// Runs of three, one and two samples give 2 + 0 + 1 = 3 pairs.
TEST_F(CenterLineItems, SamplesFormPairsWithinRuns) {
  TSamplesList list;
  for (const T1DSample& sample : {SampleAt(0, 1), SampleAt(1, 2), SampleAt(2, 3)}) list.AddSample(sample);
  list.AddDiscontinuity();
  list.AddSample(SampleAt(5, 4));
  list.AddDiscontinuity();
  list.AddSample(SampleAt(7, 5));
  list.AddSample(SampleAt(8, 6));
  // A polygon of one point forms no pair, and no pair joins two runs.
  ASSERT_EQ(list.SamplePairs().size(), 3u);
  const double expected[][2] = {{0, 1}, {1, 2}, {7, 8}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.SamplePairs()[i][0].Coord.X, expected[i][0]);
    EXPECT_EQ(list.SamplePairs()[i][1].Coord.X, expected[i][1]);
  }
  // If Clear kept the sample at 8, the new one at 9 would form a pair with it.
  list.Clear();
  list.AddSample(SampleAt(9, 1));
  EXPECT_TRUE(list.SamplePairs().empty());
}

TEST_F(CenterLineItems, ForceDiagramPieces) {
  const plot::TColorValue positive = Colors.GetColor(kSlotCenterLinePositive);
  const plot::TColorValue negative = Colors.GetColor(kSlotCenterLineNegative);
  // With equal colours the sign checks below would pass for either sign.
  ASSERT_NE(positive, negative);
  {
    SCOPED_TRACE("2 and -2 at 0 m and 4 m: split at 2 m, positive then negative");
    // The value falls by 4 over 4 m, so it crosses zero at 4 x 2 / (2 + 2) = 2 m. Both triangles
    // have a corner there on the axis.
    const auto item = Diagram({SampleAt(0, 2), SampleAt(4, -2)});
    const std::vector<TItemTriangle> tris = ItemTrianglesOf(*item->Tris());
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(tris[0].Color, positive);
    EXPECT_EQ(tris[1].Color, negative);
    EXPECT_TRUE(ItemHasVertex(tris[0], {0, 0, 0}) && ItemHasVertex(tris[0], Tip(0, 2)) &&
                ItemHasVertex(tris[0], {2, 0, 0}));
    EXPECT_TRUE(ItemHasVertex(tris[1], {2, 0, 0}) && ItemHasVertex(tris[1], Tip(4, -2)) &&
                ItemHasVertex(tris[1], {4, 0, 0}));
    // Three outline lines per triangle.
    EXPECT_EQ(item->LinePieces()->Count(), 6);
  }
  {
    SCOPED_TRACE("2 and -1e-16: no split, one positive triangle");
    // -1e-16 is within 1e-15 of zero, so it gives neither a sign change nor a negative piece. The
    // tip at 4 m falls on the axis and the quad shrinks to a triangle.
    const auto item = Diagram({SampleAt(0, 2), SampleAt(4, -1e-16)});
    const std::vector<TItemTriangle> tris = ItemTrianglesOf(*item->Tris());
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0].Color, positive);
    EXPECT_TRUE(ItemHasVertex(tris[0], Tip(0, 2)) && ItemHasVertex(tris[0], {4, 0, 0}));
    // Three lines and not four: the side at 4 m has no length.
    EXPECT_EQ(item->LinePieces()->Count(), 3);
  }
  {
    SCOPED_TRACE("two non-zero values: a quad of two triangles, four lines");
    // The corners are the two axis points and the two tips. The four lines are the outer sides;
    // the diagonal shared by the two triangles is not among them, or the count would be 5.
    const auto item = Diagram({SampleAt(0, -1), SampleAt(1, -3)});
    const std::vector<TItemTriangle> tris = ItemTrianglesOf(*item->Tris());
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(tris[0].Color, negative);
    EXPECT_TRUE(ItemHasVertex(tris[0], Tip(0, -1)) && ItemHasVertex(tris[0], Tip(1, -3)));
    EXPECT_EQ(item->LinePieces()->Count(), 4);
  }
  {
    SCOPED_TRACE("both zero: a single line");
    // Both values count as zero, which leaves no area, just the stretch of axis between the
    // samples.
    const auto item = Diagram({SampleAt(0, 0), SampleAt(1, 1e-16)});
    EXPECT_EQ(item->Tris()->Count(), 0);
    EXPECT_EQ(item->LinePieces()->Count(), 1);
  }
  {
    SCOPED_TRACE("a NaN end leaves its pairs out, the neighbours drawn");
    // Five samples form four pairs, and the two that touch the sample at 2 m drop out. The two
    // left are quads with 2 triangles and 4 lines each.
    const auto item = Diagram({SampleAt(0, 1), SampleAt(1, 1), SampleAt(2, kItemsNaN), SampleAt(3, 1), SampleAt(4, 1)});
    EXPECT_EQ(item->Tris()->Count(), 4);
    EXPECT_EQ(item->LinePieces()->Count(), 8);
  }
  {
    SCOPED_TRACE("two runs are never joined");
    const auto item = Diagram({SampleAt(0, 1), SampleAt(1, 1), ItemBreak(), SampleAt(5, 1), SampleAt(6, 1)});
    for (const TItemTriangle& triangle : ItemTrianglesOf(*item->Tris()))
      for (const TVrkPointRec& v : {triangle.A, triangle.B, triangle.C}) EXPECT_TRUE(v.X <= 1 || v.X >= 5) << v.X;
    // Two triangles for each run. A quad from 1 m to 5 m would have its corners exactly on the
    // limits tested above, so it is this count that would show it, with 6 instead of 4.
    EXPECT_EQ(item->Tris()->Count(), 4);
  }
  {
    SCOPED_TRACE("outlines only for the open plot type");
    // Display is shared by the blocks of this test and stays on the open type from here on; a
    // block added after this one has to set the plot type back to get triangles.
    Display.SetPlotType(plot::ptDistributionOpen);
    const auto item = Diagram({SampleAt(0, 2), SampleAt(4, -2)});
    EXPECT_EQ(item->Tris()->Count(), 0);
    // The same samples gave 6 lines in the filled diagram, so the open type drops the triangles
    // and keeps the outline.
    EXPECT_EQ(item->LinePieces()->Count(), 6);
  }
}

TEST_F(CenterLineItems, SoilLineNeedsTheMaterialsFlag) {
  T1DSample a = SampleAt(0, 0), b = SampleAt(1, 0);
  a.Color = b.Color = 0x336699;
  TVisualizationItemCenterLineSoilLine line(Display, Colors, std::make_unique<TGivenSamples>(std::vector{a, b}));
  line.VisualizeData();
  // Two samples form one pair, and one pair makes one pipe.
  ASSERT_EQ(line.PlotRecCount(), 1);
  EXPECT_NE(dynamic_cast<const plot::TPlotRecPipe*>(line.PlotRecs()[0].get()), nullptr);
  EXPECT_TRUE(line.IsVisible());
  // VisualizeData is not called again after this, so visibility has to follow the flag when asked,
  // while the pipe already made stays as it is.
  Display.FlagManager()->RemoveGeometryFlag(kCenterLineMaterialsFlag);
  EXPECT_FALSE(line.IsVisible());
  EXPECT_FALSE(line.IsChanged()) << "no rebuild for the flag";
}

TEST(StructuralForcesDisplay, ScaleGroupsAndForcesMenus) {
  // The type has to fit the dimension: ctLinearStructureN has a group in 3D and none in 2D, and
  // ct2DNx the reverse. Having a scale group does not put a type in the menu: ctLinearStructureM1
  // shares the bending-moment group but is missing from the 3D menu below.
  const struct {
    model::TContourType Type;
    bool Is3D;
    model::TScaleGroup Group;
  } cases[] = {{model::ctLinearStructureN, true, model::sgStructuralForcesNormalForce},
               {model::ctPlaneStructureN22, true, model::sgStructuralForcesNormalForce},
               {model::ctPlaneStructureQ13, true, model::sgStructuralForcesShearForce},
               {model::ctLinearStructureM3, true, model::sgStructuralForcesBendingMoment},
               {model::ctLinearStructureM1, true, model::sgStructuralForcesBendingMoment},
               {model::ctLinearStructureQ12, true, model::sgUndefined},
               {model::ct2DNx, true, model::sgUndefined},
               {model::ct2DNx, false, model::sgStructuralForcesNormalForce},
               {model::ct2DQ, false, model::sgStructuralForcesShearForce},
               {model::ct2DM, false, model::sgStructuralForcesBendingMoment},
               {model::ct2DNz, false, model::sgUndefined},
               {model::ctLinearStructureN, false, model::sgUndefined}};
  for (const auto& c : cases)
    EXPECT_EQ(StructuralForcesScaleGroup(c.Type, c.Is3D), c.Group) << static_cast<int>(c.Type) << " " << c.Is3D;
  // The coordinates of the tables are never offered.
  EXPECT_EQ(StructuralForcesMenuContourTypes(true),
            (std::vector<model::TContourType>{model::ctLinearStructureN, model::ctPlaneStructureQ13,
                                              model::ctPlaneStructureQ23, model::ctLinearStructureM2,
                                              model::ctLinearStructureM3}));
  // Comparing vectors checks the order of the menu entries as well as their presence.
  EXPECT_EQ(StructuralForcesMenuContourTypes(false),
            (std::vector<model::TContourType>{model::ct2DNx, model::ct2DQ, model::ct2DM}));
}

TEST(StructuralForcesDisplay, ForceTypeOfTheViewNode) {
  reports::TReportInformationList catalogue;
  TDisplayManProjectData data;
  data.ProjectType = model::pt3DKindA;
  data.CallType = model::TCallType::CalculationResults;
  // The first checks pin the state of a new 3D view: normal force, its scale group, and the filled
  // plot type.
  TDisplayManagerStructuralForces display(data, catalogue);
  EXPECT_EQ(display.GetContourType(), model::ctLinearStructureN);
  EXPECT_EQ(display.GetScaleGroup(), model::sgStructuralForcesNormalForce);
  EXPECT_EQ(display.PlotTypeSet(), (TPlotTypeSet{plot::ptDistribution, plot::ptDistributionOpen}));
  EXPECT_EQ(display.PlotType(), plot::ptDistribution);
  display.SetContourType(model::ctLinearStructureM2);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("DisplayManager");
  display.SaveForceTypeToXML(node);
  // The element holds the number of the contour type as text, so renumbering the enumerators would
  // change the meaning of saved views.
  EXPECT_STREQ(node.child("ForceType").text().as_string(), "107");
  // A second manager starts at the normal force again, so finding M2 in it shows that the value
  // came from the node. Its scale group moves along with the type.
  TDisplayManagerStructuralForces read(data, catalogue);
  read.LoadForceTypeFromXML(node);
  EXPECT_EQ(read.GetContourType(), model::ctLinearStructureM2);
  EXPECT_EQ(read.GetScaleGroup(), model::sgStructuralForcesBendingMoment);
  // Without the element, or without a node: ctNone.
  TDisplayManagerSoilStructureForces plates(data, catalogue);
  EXPECT_EQ(plates.GetContourType(), model::ct2DM);
  plates.LoadForceTypeFromXML(document.append_child("Other"));
  EXPECT_EQ(plates.GetContourType(), model::ctNone);
  // The previous load already left ctNone; without a real type set first, the next check would
  // pass even if the load did nothing.
  plates.SetContourType(model::ct2DQ);
  // pugixml allows a child lookup on a null node and answers with another null node, so no
  // separate guard is needed by the caller.
  plates.LoadForceTypeFromXML(pugi::xml_node());
  EXPECT_EQ(plates.GetContourType(), model::ctNone);
  // A value that names no quantity is refused; nothing changes.
  for (const char* bad : {"654", "-1", "N", "1x"}) {
    pugi::xml_document wrong;
    wrong.append_child("DisplayManager").append_child("ForceType").text().set(bad);
    // "654" and "-1" are numbers that name no quantity, while "N" and "1x" are not whole numbers;
    // a parser that stopped at the first non-digit would take "1x" for 1. The manager still holds
    // M2 from the load above, which shows that a refused value leaves no partial change.
    EXPECT_THROW(read.LoadForceTypeFromXML(wrong.child("DisplayManager")), EDisplayManagerError) << bad;
    EXPECT_EQ(read.GetContourType(), model::ctLinearStructureM2);
  }
}

}  // namespace
}  // namespace vrk::visualization
