// The 3D cluster border: a cube of one material inside a cube of another
// gives hard lines on the edges of both cubes only, however the mesh lies.
#include "results/datamodel/cluster_border_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "model/mesh/cluster.h"
#include "model/structures/soil_structure_link.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/claimed_block_loop.h"

namespace vrk::results::cluster_border_test {

using geometry::TVrkPointRec;

// The pieces of a border in the order of its sets, normals included.
std::vector<std::pair<std::int32_t, std::int32_t>> HardPieces(const model::TClusterBorder3D& border) {
  std::vector<std::pair<std::int32_t, std::int32_t>> pieces;
  for (const model::THardLinePiece& piece : border.HardLines()) pieces.emplace_back(piece.P1, piece.P2);
  return pieces;
}

std::vector<std::tuple<std::int32_t, std::int32_t, double, double, double, double, double, double>> SoftPieces(
    const model::TClusterBorder3D& border) {
  std::vector<std::tuple<std::int32_t, std::int32_t, double, double, double, double, double, double>> pieces;
  for (const model::TSoftLinePiece& piece : border.SoftLines())
    pieces.emplace_back(piece.P1, piece.P2, piece.Normal1.X, piece.Normal1.Y, piece.Normal1.Z, piece.Normal2.X,
                        piece.Normal2.Y, piece.Normal2.Z);
  return pieces;
}

class ClusterBorderTest : public ::testing::Test {
 protected:
  // 3 x 3 x 3 unit cells of 10-node tetrahedra; the middle cell is of
  // material 1, the rest of material 2.
  void SetUp() override {
    FModel.SetIs3D(true);
    FMesh.BuildTetrahedra(3, 3, 3, 1.0, {0, 0, 0});
    for (model::TSoilElem* element : FModel.SoilElementList()) {
      const TVrkPointRec c = element->GetCenterPoint();
      const bool inner = c.X > 1 && c.X < 2 && c.Y > 1 && c.Y < 2 && c.Z > 1 && c.Z < 2;
      element->SetCluster(FMesh.Cluster(inner ? 1 : 2));
    }
    model::TClusterList clusters;
    model::TStructureList structures;
    model::TSoilStructureLink link;
    TSoilSideLinker(clusters, FModel.SoilElementList(), structures, link).Build(false);
  }

  // Rotates the mesh about (1, 2, 3) through 0.7 rad around the origin.
  void Rotate() {
    const TVrkPointRec axis = (1 / std::sqrt(14.0)) * TVrkPointRec{1, 2, 3};
    const double c = std::cos(0.7), s = std::sin(0.7);
    FRotated = true;
    for (model::TNode& node : FModel.Nodes()) {
      const TVrkPointRec p = node.Coord();
      // Rodrigues' rotation formula.
      node.SetCoord(c * p + s * TVrkPointRec::Cross(axis, p) + (1 - c) * TVrkPointRec::Dot(axis, p) * axis);
    }
  }
  TVrkPointRec Original(std::int32_t nodeID) {
    const TVrkPointRec p = FModel.Nodes().GetNodeByID(nodeID)->Coord();
    if (!FRotated) return p;
    const TVrkPointRec axis = (1 / std::sqrt(14.0)) * TVrkPointRec{1, 2, 3};
    const double c = std::cos(-0.7), s = std::sin(-0.7);
    return c * p + s * TVrkPointRec::Cross(axis, p) + (1 - c) * TVrkPointRec::Dot(axis, p) * axis;
  }
  // On an edge of the cube [lo, hi]^3: two coordinates at an end, the third
  // within.
  static bool OnCubeEdge(const TVrkPointRec& p, double lo, double hi) {
    int atEnd = 0;
    for (double v : {p.X, p.Y, p.Z}) {
      if (std::abs(v - lo) < 1e-9 || std::abs(v - hi) < 1e-9)
        ++atEnd;
      else if (v < lo || v > hi)
        return false;
    }
    return atEnd >= 2;
  }

  void ExpectBothCubesOutlined() {
    const model::TClusterBorder3D& border = FModel.GetClusterBorder3D();
    EXPECT_TRUE(border.SoftLines().empty());
    double length = 0;
    for (const model::THardLinePiece& piece : border.HardLines()) {
      const TVrkPointRec a = Original(piece.P1), b = Original(piece.P2);
      length += (b - a).GetVectorLength();
      const bool inner = OnCubeEdge(a, 1, 2) && OnCubeEdge(b, 1, 2);
      const bool outer = OnCubeEdge(a, 0, 3) && OnCubeEdge(b, 0, 3);
      EXPECT_TRUE(inner || outer) << a.X << " " << a.Y << " " << a.Z << " - " << b.X << " " << b.Y << " " << b.Z;
      // Along an edge, not across a face.
      const TVrkPointRec d = b - a;
      EXPECT_EQ((std::abs(d.X) > 1e-9) + (std::abs(d.Y) > 1e-9) + (std::abs(d.Z) > 1e-9), 1);
    }
    EXPECT_NEAR(length, 12 * 1.0 + 12 * 3.0, 1e-9);
  }

  // The list's filter flags kept as they are now.
  void KeepUnfiltered();
  void ExpectBorderKeptUntilAnElementChanges(bool keepFlags);

  TDataModel FModel{nullptr, nullptr};
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
  bool FRotated = false;
};

TEST_F(ClusterBorderTest, HardLinesOutlineBothCubes) { ExpectBothCubesOutlined(); }

TEST_F(ClusterBorderTest, ARotatedMeshHasTheSameOutline) {
  Rotate();
  ExpectBothCubesOutlined();
}

TEST_F(ClusterBorderTest, ASecondRunGivesTheSameBorderAndInactiveSoilIsNoBorder) {
  const std::size_t pieces = FModel.GetClusterBorder3D().HardLines().size();
  model::TClusterBorder3D again;
  TClusterBorderBuilder3D(FModel.SoilElementList(), again).Execute();
  TClusterBorderBuilder3D(FModel.SoilElementList(), again).Execute();
  EXPECT_EQ(again.HardLines().size(), pieces);
  // With the inner cube inactive its faces still bound the active soil
  // around it, and its own elements add nothing.
  for (model::TSoilElem* element : FModel.SoilElementList())
    if (element->Cluster() == FMesh.Cluster(1)) element->SetIsActive(false);
  FModel.ClearDerivedGeometry();
  EXPECT_EQ(FModel.GetClusterBorder3D().HardLines().size(), pieces);
  for (model::TSoilElem* element : FModel.SoilElementList()) element->SetIsActive(false);
  FModel.ClearDerivedGeometry();
  EXPECT_TRUE(FModel.GetClusterBorder3D().HardLines().empty());
}

// A step change clears the derived geometry but mostly keeps the mesh, the
// activity and the materials: the border built before is handed out again
// then, and built anew when any element's state differs from what it was
// built for; either way it is the border a fresh build gives.
TEST_F(ClusterBorderTest, AClearKeepsTheBorderUntilAnElementChanges) { ExpectBorderKeptUntilAnElementChanges(false); }

// The same where the element list keeps the activity, clusters and filter
// flags by position, as after a step's activity was read: the states come
// from those arrays while they hold, from the elements once a filter flag
// or a cluster changed.
TEST_F(ClusterBorderTest, AClearKeepsTheBorderUntilAnElementChangesWithTheListsArrays) {
  model::TSoilElemList& list = FModel.SoilElementList();
  const TElementStates fromElements = TClusterBorderBuilder3D::ElementStates(list);
  list.BindActivity();
  KeepUnfiltered();
  ASSERT_FALSE(list.KeptClusters().empty());
  EXPECT_EQ(TClusterBorderBuilder3D::ElementStates(list), fromElements);
  ExpectBorderKeptUntilAnElementChanges(true);
}

void ClusterBorderTest::KeepUnfiltered() {
  model::TSoilElemList& list = FModel.SoilElementList();
  model::TSoilElemList::TFlags flags(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) flags[static_cast<std::size_t>(i)] = list.Items(i)->IsFiltered() ? 0 : 1;
  list.KeepUnfiltered(std::move(flags), model::TSoilElem::FilterChangeCount());
}

void ClusterBorderTest::ExpectBorderKeptUntilAnElementChanges(bool keepFlags) {
  model::TSoilElem* inner = nullptr;
  for (model::TSoilElem* element : FModel.SoilElementList())
    if (element->Cluster() == FMesh.Cluster(1)) inner = element;
  ASSERT_NE(inner, nullptr);
  model::TSoilElem* last = FModel.SoilElementList().Items(FModel.SoilElementList().Count() - 1);
  struct TChange {
    const char* What;
    std::function<void()> Make;
    bool Kept;
  };
  const std::vector<TChange> changes = {
      {"nothing", [] {}, true},
      {"an inner element made inactive", [&] { inner->SetIsActive(false); }, false},
      {"the same element active again", [&] { inner->SetIsActive(true); }, false},
      {"nothing again", [] {}, true},
      {"the last element filtered", [&] { last->SetIsFiltered(true); }, false},
      {"the last element unfiltered", [&] { last->SetIsFiltered(false); }, false},
      {"an inner element given the outer material", [&] { inner->SetCluster(FMesh.Cluster(2)); }, false},
  };
  const model::TClusterBorder3D* before = &FModel.GetClusterBorder3D();
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.What);
    change.Make();
    // The next step's activity reader keeps the flags again.
    if (keepFlags) KeepUnfiltered();
    FModel.ClearDerivedGeometry();
    const model::TClusterBorder3D& border = FModel.GetClusterBorder3D();
    if (change.Kept) {
      EXPECT_EQ(&border, before);
    }
    model::TClusterBorder3D fresh;
    TClusterBorderBuilder3D(FModel.SoilElementList(), fresh).Execute();
    EXPECT_EQ(HardPieces(border), HardPieces(fresh));
    EXPECT_EQ(SoftPieces(border), SoftPieces(fresh));
    // Asked again without a clear: the same border.
    EXPECT_EQ(&FModel.GetClusterBorder3D(), &border);
    before = &border;
  }
}

// One cell: its 12 edges are hard lines; lifting one corner by 0.1 folds
// the faces through it slightly, which gives soft lines with both normals
// and keeps the 12 hard ones.
TEST(ClusterBorderCellTest, AMildFoldIsASoftLine) {
  TDataModel model(nullptr, nullptr);
  testing::TTestMesh mesh(&model.Nodes(), &model.StressPoints(), &model.SoilElementList());
  mesh.BuildTetrahedra(1, 1, 1, 1.0, {0, 0, 0});
  for (model::TSoilElem* element : model.SoilElementList()) element->SetCluster(mesh.Cluster(1));
  model::TClusterList clusters;
  model::TStructureList structures;
  model::TSoilStructureLink link;
  TSoilSideLinker(clusters, model.SoilElementList(), structures, link).Build(false);
  model::TClusterBorder3D border;
  TClusterBorderBuilder3D(model.SoilElementList(), border).Execute();
  EXPECT_EQ(border.HardLines().size(), 12u);
  EXPECT_TRUE(border.SoftLines().empty());

  for (model::TNode& node : model.Nodes())
    if (node.Coord() == TVrkPointRec{1, 1, 1}) node.SetCoord({1, 1, 1.1});
  TClusterBorderBuilder3D(model.SoilElementList(), border).Execute();
  EXPECT_EQ(border.HardLines().size(), 12u);
  ASSERT_FALSE(border.SoftLines().empty());
  for (const model::TSoftLinePiece& piece : border.SoftLines()) {
    const double angle = TVrkPointRec::Angle(piece.Normal1, piece.Normal2);
    EXPECT_GT(angle, 1 * M_PI / 180);
    EXPECT_LT(angle, 60 * M_PI / 180);
  }
}

// A mesh of several blocks of elements, with a wavy top (soft lines) and
// columns of two materials (hard lines inside): the border found on every
// core is the one found element by element on one thread, in the sets'
// order too, so that the drawn pipes come in the same order.
TEST(ClusterBorderCellTest, TheBorderOfEveryCoreIsTheBorderOfOne) {
  TDataModel model(nullptr, nullptr);
  testing::TTestMesh mesh(&model.Nodes(), &model.StressPoints(), &model.SoilElementList());
  mesh.BuildTetrahedra(16, 16, 8, 1.0, {0, 0, 0});
  ASSERT_GE(model.SoilElementList().Count(), 3 * 4096);
  for (model::TNode& node : model.Nodes()) {
    const TVrkPointRec p = node.Coord();
    if (std::abs(p.Z - 8) < 1e-9) node.SetCoord({p.X, p.Y, 8 + 0.05 * std::sin(p.X) * std::cos(0.7 * p.Y)});
  }
  for (model::TSoilElem* element : model.SoilElementList()) {
    const TVrkPointRec c = element->GetCenterPoint();
    element->SetCluster(mesh.Cluster((static_cast<int>(c.X / 4) + static_cast<int>(c.Y / 4)) % 2 + 1));
  }
  model::TClusterList clusters;
  model::TStructureList structures;
  model::TSoilStructureLink link;
  TSoilSideLinker(clusters, model.SoilElementList(), structures, link).Build(false);
  model::TClusterBorder3D parallel, serial;
  TClusterBorderBuilder3D(model.SoilElementList(), parallel).Execute();
  {
    const runtime::TInlineClaimedBlocks oneThread;
    TClusterBorderBuilder3D(model.SoilElementList(), serial).Execute();
  }
  ASSERT_FALSE(serial.SoftLines().empty());
  ASSERT_FALSE(serial.HardLines().empty());
  EXPECT_EQ(HardPieces(parallel), HardPieces(serial));
  EXPECT_EQ(SoftPieces(parallel), SoftPieces(serial));
}

}  // namespace vrk::results::cluster_border_test
