/*
 * Checks where the deformation helper places soil and structure nodes for exploded, deformed and
 * updated meshes. A fake model returns fixed vectors, so an expected position follows by hand from
 * the node's coordinates, the cluster centre and the structure location. The fixture hands the
 * display manager and the fake to the helper once, and the tests then change both and expect later
 * queries to follow. Scaled displacements are expected through the display manager's own scale
 * functions, so the tests hold for other scale factors.
 */
#include "visualization/deformation_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "model/elements/soil_elem_3d_tetra.h"
#include "model/structures/structure_loads.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

// Stands for "no value at this position" in the fake's position queries.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Elements map to clusters; every node is displaced by (0, 0, -1) and has
// a connectivity offset (0.5, 0, 0); loads sit at (5, 5, 5).
class TFakeDeformationModel : public IDeformationModel {
 public:
  TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType, const model::TSoilElem*,
                                            const model::TNode&) const override {
    // The offset lies along x and the displacement along z, so a mix-up of the two shows in the
    // result.
    return contourType == model::ctCUtot ? TVrkPointRec{0.5, 0, 0} : TVrkPointRec{0, 0, -1};
  }
  TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem*,
                                                   const model::TStressPoint&) const override {
    return {0, 0, -1};
  }
  TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType, const model::TStructure&,
                                                 const model::TNode&) const override {
    return contourType == model::ctXYZ ? TVrkPointRec{5, 5, 5} : TVrkPointRec{0, 0.25, 0};
  }
  double GetContourTypeDataAtPosition(model::TContourType contourType, const TVrkPointRec&) const override {
    // With answers on, only the z displacement is non-zero. Its -2 differs from the -1 of the node
    // vectors, so a test can tell which source was used.
    return SoilAnswers ? (contourType == model::ctUz ? -2 : 0) : kNaN;
  }
  double GetStructureContourTypeDataAtPosition(model::TContourType, model::TStructureType,
                                               const TVrkPointRec&) const override {
    return kNaN;
  }
  // Throws for an element that was not entered in Clusters, so a test with a further element must
  // register it first.
  TClusterPlace SoilElemCluster(const model::TSoilElem& soilElem) const override { return Clusters.at(&soilElem); }
  TVrkPointRec ModelCentre() const override { return {0, 0, 0}; }
  TVrkPointRec StructureLocation(const model::TStructure&) const override { return {0, 0, 2}; }
  bool PositionQueriesAreExpensive() const override { return Expensive; }

  std::map<const model::TSoilElem*, TClusterPlace> Clusters;
  bool SoilAnswers = false;
  bool Expensive = true;
};

class DeformationHelperTest : public ::testing::Test {
 protected:
  DeformationHelperTest()
      : FDisplay(nullptr, TDisplayManProjectData{}, nullptr),
        FElemA(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1)),
        FElemB(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(2)),
        FHelper(FDisplay, FModel) {
    // The keys are addresses of fixture members, which stay put for the life of the test.
    FModel.Clusters[&FElemA] = {1, {1, 0, 0}};
    FModel.Clusters[&FElemB] = {2, {0, 1, 0}};
  }

  TDisplayManager FDisplay;
  TFakeDeformationModel FModel;
  model::TSoilElem3DTetra FElemA, FElemB;
  // Declared last because members are built in declaration order and the helper takes the display
  // manager and the model.
  TDeformationHelper FHelper;
};

// A NaN coordinate fails here too, since no comparison with NaN holds.
void ExpectPoint(const TVrkPointRec& actual, const TVrkPointRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-12);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-12);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-12);
}

TEST_F(DeformationHelperTest, ExplodeFactors) {
  const model::TNode node(7, 2, 0, 0);
  // A surface load is drawn through its nodes like any structure.
  model::TStructureDistLoad6 beam(1);
  struct TCase {
    double Factor;
    TVrkPointRec Soil;       // through element A, cluster centre (1, 0, 0)
    TVrkPointRec Structure;  // structure location (0, 0, 2)
  };
  // With the node at x = 2 and the centre at x = 1, factor 0.5 gives 1 + 0.5 * (2 - 1) = 1.5.
  // Factor 2 adds (2 - 1) * (1, 0, 0) to the soil node and (2 - 1) * (0, 0, 2) to the structure
  // node.
  const TCase cases[] = {
      {1.00001, {2, 0, 0}, {2, 0, 0}},  // within 1e-5 of 1: not exploded
      {0.5, {1.5, 0, 0}, {2, 0, 0}},    // halfway to the cluster centre; structures stay
      {2, {3, 0, 0}, {2, 0, 2}},        // moved by the centre's offset from the model centre
  };
  for (const TCase& c : cases) {
    FDisplay.SetExplodeFactor(c.Factor);
    ExpectPoint(FHelper.GetSoilNodePosition(&FElemA, node, false), c.Soil);
    ExpectPoint(FHelper.GetStructureNodePosition(beam, node, false), c.Structure);
  }
}

TEST_F(DeformationHelperTest, CachedSoilNodeKeepsOnePlacePerCluster) {
  const model::TNode node(7, 2, 0, 0);
  FDisplay.SetExplodeFactor(2);
  FHelper.EnableSoilElemPositionCaching();
  ASSERT_TRUE(FHelper.IsCachingEnabled());
  ExpectPoint(FHelper.GetSoilNodePosition(&FElemA, node, false), {3, 0, 0});
  // The same node through element B moves by (0, 1, 0) instead, so a cache keyed by node alone
  // would wrongly return (3, 0, 0).
  ExpectPoint(FHelper.GetSoilNodePosition(&FElemB, node, false), {2, 1, 0});
  ExpectPoint(FHelper.GetSoilNodePosition(&FElemA, node, true),
              {3 + FDisplay.ScaleInterfaceVector({0.5, 0, 0}).X, 0, 0});
  // Cached: a changed factor shows only after the pass.
  FDisplay.SetExplodeFactor(1);
  ExpectPoint(FHelper.GetSoilNodePosition(&FElemA, node, false), {3, 0, 0});
  FHelper.DisableSoilElemPositionCaching();
  ExpectPoint(FHelper.GetSoilNodePosition(&FElemA, node, false), {2, 0, 0});

  FModel.Expensive = false;
  // Caching was switched off above, and enabling it has no effect while position queries are
  // cheap.
  FHelper.EnableSoilElemPositionCaching();
  EXPECT_FALSE(FHelper.IsCachingEnabled());
}

TEST_F(DeformationHelperTest, DeformedAndUpdatedPositions) {
  model::TNode node(7, 2, 0, 0);
  node.SetUpdatedCoord({2, 0, -3});
  const TVrkPointRec down = FDisplay.ScaleDeformation({0, 0, -1});
  const TVrkPointRec offset = FDisplay.ScaleInterfaceVector({0.5, 0, 0});
  FDisplay.SetShowDeformedMesh(true);
  // The z value starts from the original 0, not from the updated -3.
  ExpectPoint(FHelper.GetNodePosition(node, true, nullptr, &FElemA), {2 + offset.X, 0, down.Z});
  // Updated mesh without the deformed mesh: the updated place, no offset.
  FDisplay.SetShowDeformedMesh(false);
  FDisplay.SetDeformedResultView(true);
  ExpectPoint(FHelper.GetNodePosition(node, true, nullptr, &FElemA), {2, 0, -3});
}

TEST_F(DeformationHelperTest, LoadWithoutDisplacementKeepsItsPlace) {
  const model::TNode node(7, 0, 0, 0);
  model::TStructurePointLoad load(1);
  FDisplay.SetShowDeformedMesh(true);
  // The place comes from the ctXYZ answer, not from the node at the origin. The NaN displacement
  // must be dropped, or it would spread into the position.
  ExpectPoint(FHelper.GetStructureNodePosition(load, node, false), {5, 5, 5});
  FModel.SoilAnswers = true;
  const TVrkPointRec moved = FDisplay.ScaleDeformation({0, 0, -2});
  ExpectPoint(FHelper.GetStructureNodePosition(load, node, false), {5, 5, 5 + moved.Z});
}

}  // namespace
}  // namespace vrk::visualization
