// Cluster borders, phreatic surface, dotted model box, model and local
// axes, frames and the scan line.
#include <gtest/gtest.h>

#include <cmath>

#include "visualization/tests/visualization_base_fakes.h"

namespace vrk::visualization::base_test {
namespace {

// Geometry flags reach the flag manager through SetFlag; the members of reports::TViewFlag are a
// separate set and go through SetViewFlag.
constexpr int kElementContoursFlag = 1;
constexpr int kPhreaticLevelFlag = 4;
constexpr int kClusterContoursFlag = 15;
constexpr int kFramesFlag = 74;

// Compares each coordinate with an absolute tolerance of 1e-12, which absorbs rounding in scaled
// and exploded positions. EXPECT rather than ASSERT lets one failing coordinate leave the other
// two reported as well.
void ExpectOverlayPoint(const TVrkPointRec& actual, const TVrkPointRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-12);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-12);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-12);
}

// A model in the box (0, 0, 0)..(4, 4, 4), centre (2, 2, 2), drawn once so
// that the shared records exist; then the layers are emptied.
class ModelOverlays : public ::testing::Test {
 protected:
  // With is3D false the upper Z is 0 too, so the box is flat and its centre lies at (2, 2, 0); the
  // 2D fixture below relies on this.
  explicit ModelOverlays(bool is3D = true)
      : FScene("overlays", is3D, [is3D](TFakeModel& model) {
          model.SetBounds({0, 0, 0}, {4, 4, is3D ? 4.0 : 0.0});
        }) {
    FScene.FirstDraw();
    // The two skipped layers keep what the first draw put there, because the phreatic surface and
    // scan line tests read their records through the builder. With the others emptied, a test can
    // compare a layer's size with the number of records its own call adds.
    for (int layer = 0; layer < plot::kPlotRecLayerCount; ++layer)
      if (layer != plot::layerAboveStructures && layer != plot::layerScanLine)
        FScene.Data.GetPlotElementList(static_cast<plot::TPlotRecLayer>(layer)).clear();
  }

  void SetFlag(int flag, bool on) {
    if (on)
      FScene.Display.FlagManager()->AddGeometryFlag(flag);
    else
      FScene.Display.FlagManager()->RemoveGeometryFlag(flag);
  }
  void SetViewFlag(reports::TViewFlag flag, bool on) {
    if (on)
      FScene.Display.FlagManager()->AddViewFlag(flag);
    else
      FScene.Display.FlagManager()->RemoveViewFlag(flag);
  }
  plot::TPlotRecList& Geo() { return FScene.Data.GetPlotElementList(plot::layerGeo); }
  TCountingVisualization& Vis() { return *FScene.Builder; }
  TFakeModel& Model() { return FScene.Project.Model_; }

  TScene FScene;
};

// Three nodes, one soft line and two hard lines. The second hard line names node 99, which is
// passed over without an error, so 1 soft + 1 hard = 2 pieces are expected, and either the flag or
// the material points alone is enough to get them.
TEST_F(ModelOverlays, ClusterBordersOnlyWithTheFlagOrMaterialPoints) {
  Model().NodeList.Add(4, 0, 0);
  Model().NodeList.Add(4, 4, 0);
  Model().NodeList.Add(0, 4, 0);
  Model().Border.SoftLines = {{1, 2, {0, 0, 1}, {0, 1, 0}}};
  // The last piece names a node the mesh lacks.
  Model().Border.HardLines = {{2, 3}, {3, 99}};
  const struct {
    bool MaterialPoints, Flag;
    std::size_t Pieces;
  } cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 2}};
  for (const auto& c : cases) {
    Geo().clear();
    Model().MaterialPoints = c.MaterialPoints;
    SetFlag(kClusterContoursFlag, c.Flag);
    Vis().DrawClusterBorders();
    EXPECT_EQ(Geo().size(), c.Pieces);
  }
  // Reads what the last case left in the layer. That case also leaves the contour flag on, which
  // the redraws further down need in order to produce any piece.
  const auto soft = RecordsOf<plot::TPlotRecSoftClusterPipe>(FScene.Data, plot::layerGeo);
  ASSERT_EQ(soft.size(), 1u);
  ExpectOverlayPoint(soft[0]->StartPoint(), {4, 0, 0});
  ExpectOverlayPoint(soft[0]->Normal2(), {0, 1, 0});
  EXPECT_DOUBLE_EQ(soft[0]->LineWidth(), 1.25);
  // Two, although just one hard line has both its nodes: the record of the soft line counts as a
  // pipe as well.
  EXPECT_EQ(RecordsOf<plot::TPlotRecPipe>(FScene.Data, plot::layerGeo).size(), 2u);

  // Pushed away from the centre only beyond factor 1.
  const struct {
    double Factor;
    TVrkPointRec Start;
  } explode[] = {{0.5, {4, 0, 0}}, {1, {4, 0, 0}}, {2, {6, -2, -2}}};
  // The start node is scaled about the centre (2, 2, 2): with factor 2, (2, 2, 2) + 2 x (2, -2,
  // -2) = (6, -2, -2). Factor 0.5 would give (3, 1, 1) if it were applied, but the node stays at
  // (4, 0, 0).
  for (const auto& e : explode) {
    Geo().clear();
    FScene.Display.SetExplodeFactor(e.Factor);
    Vis().DrawClusterBorders();
    ExpectOverlayPoint(RecordsOf<plot::TPlotRecSoftClusterPipe>(FScene.Data, plot::layerGeo)[0]->StartPoint(), e.Start);
  }

  // An updated mesh draws the nodes where the calculation moved them.
  FScene.Display.SetExplodeFactor(1);
  // NodeList[0] is the node the soft line calls 1. The moved position differs in Z alone, so a
  // start at Z = 1 can come from nowhere but the updated coordinates.
  Model().NodeList[0].SetUpdatedCoord({4, 0, 1});
  Model().Updated = true;
  Geo().clear();
  Vis().DrawClusterBorders();
  ExpectOverlayPoint(RecordsOf<plot::TPlotRecSoftClusterPipe>(FScene.Data, plot::layerGeo)[0]->StartPoint(), {4, 0, 1});
}

TEST_F(ModelOverlays, PhreaticSurfaceFacesAndEdges) {
  // A square at Z = 2 split into two triangles. The connectivities count from zero, so 0 to 3 are
  // the valid point indices.
  Model().Phreatic.Coordinates = {{0, 0, 2}, {4, 0, 2}, {4, 4, 2}, {0, 4, 2}};
  Model().Phreatic.Connectivities = {{0, 1, 2}, {0, 2, 3}};
  // The surface needs the level flag and the model's IsoLevel together. Edges are drawn per
  // triangle, so the shared diagonal counts twice: 2 x 3 = 6 lines.
  const struct {
    bool Level, IsoLevel, Edges;
    int Tris, Lines;
  } cases[] = {
      {false, true, true, 0, 0}, {true, false, true, 0, 0}, {true, true, false, 2, 0}, {true, true, true, 2, 6}};
  for (const auto& c : cases) {
    FScene.Data.GetPlotElementList(plot::layerAboveStructures).clear();
    // Clearing the layer removed the shared triangle and line records, so they are created anew
    // before each draw; the counts then belong to the current case alone.
    Vis().CreateStructurePlotRecs();
    SetFlag(kPhreaticLevelFlag, c.Level);
    SetFlag(kElementContoursFlag, c.Edges);
    Model().IsoLevel = c.IsoLevel;
    Vis().DrawPhreaticSurface();
    EXPECT_EQ(Vis().PhreaticTris()->Count(), c.Tris);
    EXPECT_EQ(Vis().PhreaticLines()->Count(), c.Lines);
  }
  // A triangle naming a point the surface lacks is refused by name.
  Model().Phreatic.Connectivities.push_back({0, 1, 4});
  // Index 4 is one past the last point. The last case left both level switches on, without which
  // drawing would not get as far as the triangles.
  EXPECT_THROW(Vis().DrawPhreaticSurface(), runtime::EIndexOutOfBounds);
}

TEST_F(ModelOverlays, DottedBoxOnlyAroundASolidModel) {
  SetViewFlag(reports::vfModelContour, false);
  Vis().DrawModelContour();
  EXPECT_TRUE(Geo().empty());

  SetViewFlag(reports::vfModelContour, true);
  Vis().DrawModelContour();
  const auto lines = RecordsOf<plot::TPlotRecLine>(FScene.Data, plot::layerGeo);
  ASSERT_EQ(lines.size(), 12u);
  double verticalLength = 0;
  for (const auto* line : lines) {
    EXPECT_EQ(line->LineStyle(), plot::TPenStyle::psDot);
    const TVrkPointRec d = line->EndPoint() - line->StartPoint();
    // An edge along one axis has a single component of size 4, so the absolute sum is 4; a face
    // diagonal would give 8.
    EXPECT_NEAR(std::abs(d.X) + std::abs(d.Y) + std::abs(d.Z), 4, 1e-12);
    verticalLength += std::abs(d.Z);
  }
  // Four of the twelve edges are vertical: 4 x 4 = 16.
  EXPECT_NEAR(verticalLength, 16, 1e-12);

  // Flat in Z: no box.
  Geo().clear();
  Model().Bounds.Clear();
  // Both corners lie at Z = 1, so it is the height 1 - 1 = 0 that suppresses the box, not a
  // position at Z = 0.
  Model().SetBounds({0, 0, 1}, {4, 4, 1});
  Vis().DrawModelContour();
  EXPECT_TRUE(Geo().empty());
}

TEST_F(ModelOverlays, FramesAreOpenChainsOfPipes) {
  // The first frame has a single point and yields no pipe. The second has three points and yields
  // two pipes, since the last point is not joined back to the first.
  Model().FrameList = {{{4, 0, 0}}, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}}};
  SetFlag(kFramesFlag, false);
  Vis().DrawFrames();
  EXPECT_TRUE(Geo().empty());

  SetFlag(kFramesFlag, true);
  FScene.Display.SetExplodeFactor(2);
  Vis().DrawFrames();
  const auto pipes = RecordsOf<plot::TPlotRecPipe>(FScene.Data, plot::layerGeo);
  ASSERT_EQ(pipes.size(), 2u);
  // Factor 2 about (2, 2, 2) takes (4, 0, 0) to (6, -2, -2) and (0, 4, 0) to (-2, 6, -2).
  ExpectOverlayPoint(pipes[0]->StartPoint(), {6, -2, -2});
  ExpectOverlayPoint(pipes[1]->EndPoint(), {-2, 6, -2});
  EXPECT_DOUBLE_EQ(pipes[0]->LineWidth(), 1.25);
}

TEST_F(ModelOverlays, LocalAxesFromAnOffsetStart) {
  // Arrow length: 2 % of the model diagonal times the scale factor for local axes. Were it zero,
  // start, tips and labels would coincide and the position checks would prove nothing, hence the
  // assertion.
  const double x = 0.02 * Model().Diag * FScene.Display.ScaleFactors().GetScaleFactor(model::sgLocalAxes);
  ASSERT_GT(x, 0);
  Vis().DrawLocalAxes({1, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  const auto& list = FScene.Data.GetPlotElementList(plot::layerStructures);
  const auto arrows = RecordsOf<plot::TPlotRecArrow>(FScene.Data, plot::layerStructures);
  const auto texts = RecordsOf<plot::TPlotRecText>(FScene.Data, plot::layerStructures);
  ASSERT_EQ(list.size(), 6u);
  ASSERT_EQ(arrows.size(), 3u);
  // The start is shifted by a tenth of the arrow length along the second argument, here +Z. The
  // labels sit at 1.1 arrow lengths from that start, just beyond the tips.
  const TVrkPointRec start{1, 1, 1 + 0.1 * x};
  ExpectOverlayPoint(arrows[0]->StartPoint(), start);
  ExpectOverlayPoint(arrows[2]->EndPoint(), start + x * TVrkPointRec{0, 0, -1});
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1]->FText, "2");
  EXPECT_EQ(texts[1]->FFontSize, 10);
  ExpectOverlayPoint(texts[1]->Position().AsRec(), start + 1.1 * x * TVrkPointRec{0, 1, 0});
}

TEST_F(ModelOverlays, ScanLineByType) {
  model::TDataPoint spMin(0, 0, 0, -1, 7), spMax(4, 0, 0, 3, 8);
  // The min/max line is built also while the scan line is off.
  for (TScanLineType type : {TScanLineType::sltOFF, TScanLineType::sltMinMax}) {
    FScene.Display.SetScanLineType(type);
    FScene.Display.SetScanlineLabel(true);
    Vis().FillScanline(spMin, spMax, {0, 0, 1});
    const model::TDataPointList& list = Vis().ScanLine()->ScanList();
    // Two points go in and three entries come out: the one at index 1 carries ID -2, a number
    // given to neither point.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItems(1).ID, -2);
    EXPECT_EQ(Vis().ScanLine()->ScanLineType(), static_cast<plot::TScanLineType>(type));
    EXPECT_TRUE(Vis().ScanLine()->ScanlineLabel());
  }

  FScene.Display.SetScanLineType(TScanLineType::sltUser);
  model::TDataPointList& user = FScene.Display.UserScanline();
  // Exactly two user points make a line. Three is tried after two, so the empty result also shows
  // that the line built before does not linger.
  for (int points : {1, 2, 3}) {
    SCOPED_TRACE(points);
    user.Clear();
    for (int i = 0; i < points; ++i) user.Add(model::TDataPoint(i, 1, 0, 0, 20 + i));
    Vis().FillScanline(spMin, spMax, {0, 0, 1});
    const model::TDataPointList& list = Vis().ScanLine()->ScanList();
    if (points == 2) {
      ASSERT_EQ(list.Count(), 3);
      EXPECT_DOUBLE_EQ(list.GetItems(2).X(), 1);
    } else {
      EXPECT_EQ(list.Count(), 0);
    }
  }

  FScene.Display.SetScanLineType(TScanLineType::sltPosition);
  Vis().FillScanline(spMin, spMax, {0, 0, 1});
  EXPECT_DOUBLE_EQ(Vis().ScanLine()->ModelSize(), Model().Diag);
}

class ModelOverlays2D : public ModelOverlays {
 protected:
  ModelOverlays2D() : ModelOverlays(false) {}
};

TEST_F(ModelOverlays2D, AxesStartBelowAndLeftOfTheModel) {
  SetViewFlag(reports::vfAxes, false);
  Vis().DrawAxes();
  EXPECT_TRUE(Geo().empty());

  SetViewFlag(reports::vfAxes, true);
  Vis().DrawAxes();
  const auto arrows = RecordsOf<plot::TPlotRecArrow>(FScene.Data, plot::layerGeo);
  const auto texts = RecordsOf<plot::TPlotRecText>(FScene.Data, plot::layerGeo);
  ASSERT_EQ(arrows.size(), 2u);
  ASSERT_EQ(texts.size(), 2u);
  // a = 0.1 x mesh diagonal 10 = 1.
  ExpectOverlayPoint(arrows[0]->StartPoint(), {-0.5, -0.5, 0});
  // The axes start half of a below and left of the model corner and are a long: -0.5 + 1 = 0.5.
  // The labels stand 1.2 x a from the start: -0.5 + 1.2 = 0.7.
  ExpectOverlayPoint(arrows[0]->EndPoint(), {0.5, -0.5, 0});
  ExpectOverlayPoint(arrows[1]->EndPoint(), {-0.5, 0.5, 0});
  EXPECT_EQ(texts[0]->FText, "X");
  ExpectOverlayPoint(texts[1]->Position().AsRec(), {-0.5, 0.7, 0});
  EXPECT_EQ(texts[1]->FFontStyle, plot::fsBold);
  EXPECT_TRUE(texts[1]->FTransparent);

  // A model without geometry gets no axes rather than axes at infinity.
  Geo().clear();
  Model().Bounds.Clear();
  Vis().DrawAxes();
  EXPECT_TRUE(Geo().empty());
}

}  // namespace
}  // namespace vrk::visualization::base_test
