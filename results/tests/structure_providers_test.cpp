// The whole-structure provider: quantities that apply to some structure
// types only answer NaN for the others.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "results/providers/provider_project.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::structure_providers_test {

using namespace vrk::model;

// Serves as the project for the store and for the providers at once. The tests change its public
// fields between queries, and the overrides read them at each call, so a new setting counts
// without building a new store.
class TStructureTestProject : public testing::TStoreTestProject, public IProviderProject {
 public:
  bool ThreeD = false;
  bool Is3D() const override { return ThreeD; }
  TProviderStepInfo StepInfo() const override { return {}; }
  TSoilMaterialGates MaterialGates(const TCluster&) const override { return {}; }
  TMaterialProperties SoilMaterialProperties(const TCluster&) const override { return {}; }
  bool Axisymmetric = false;
  std::map<std::int32_t, double> Spacings;  // anchor material number -> spacing
  bool IsAxisymmetric() const override { return Axisymmetric; }
  bool InterfaceStrength(std::int32_t, TInterfaceStrength&) const override { return false; }
  // The type is ignored and the material number alone finds the spacing. For an unknown number it
  // returns false and leaves the output as it was; the anchor test expects that to surface as a
  // missing material.
  bool StructureSpacing(TStructureType, std::int32_t materialNumber, double& spacing) const override {
    const auto found = Spacings.find(materialNumber);
    if (found == Spacings.end()) return false;
    spacing = found->second;
    return true;
  }
};

class StructureProvidersTest : public ::testing::Test {
 protected:
  // The provider registry is shared by the whole process. It is emptied before registering, so
  // that each test starts from the same set whatever ran before it.
  void SetUp() override {
    InitializeDataModelTexts();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    FProject.SetAllUnits("m", "kN");
    FStore = std::make_unique<TResultData>(FProject, nullptr, false);
  }
  // Puts the standard set of providers back, so that later tests in the same process do not depend
  // on what this one did to the registry.
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  // Asks for the structure as a whole, without a node. The node tests further down use the
  // overload that also takes a node and a smoothing type.
  double Ask(TContourType t, TStructure& structure) { return FStore->GetScalarData(t, &structure); }

  // Declared before the store that is built on it, so it is destroyed after the store.
  TStructureTestProject FProject;
  std::unique_ptr<TResultData> FStore;
};

// The well and the drain get different values for the quantities they share, so an answer taken
// from the wrong object would show.
TEST_F(StructureProvidersTest, WellAndDrainQuantitiesFollowTheClass) {
  TStructureWell well(1, 2);
  well.SetTotalDischarge(3.5);
  well.SetHead(-2.0);
  well.SetQWell(0.25);
  TStructureDrain drain(2, 2);
  drain.SetTotalDischarge(1.5);
  drain.SetHead(-4.0);
  drain.SetLocalNumber(7);
  EXPECT_EQ(Ask(ctTotalDischarge, well), 3.5);
  EXPECT_EQ(Ask(ctWellDischarge, well), 0.25);
  EXPECT_EQ(Ask(ctWellDrainHead, well), -2.0);
  EXPECT_EQ(Ask(ctTotalDischarge, drain), 1.5);
  // A drain has no well discharge, and the answer is NaN rather than 0, which could be taken for a
  // real discharge of zero.
  EXPECT_TRUE(std::isnan(Ask(ctWellDischarge, drain)));
  EXPECT_EQ(Ask(ctWellDrainHead, drain), -4.0);
  EXPECT_EQ(Ask(ctLocalNumber, drain), 7.0);
  EXPECT_EQ(Ask(ctElementID, drain), drain.ID());
  // Not a surface structure, not a rigid body.
  EXPECT_TRUE(std::isnan(Ask(ctQualityLength, drain)));
  EXPECT_TRUE(std::isnan(Ask(ctRBphix, drain)));
}

TEST_F(StructureProvidersTest, LengthsOfLinearStructures) {
  TLinearStructure beam(1, 2, fsBeam);
  TStructureInterface2D interface(2, 2);
  // No largest line length: the relative length is 0.
  EXPECT_EQ(Ask(ctQualityLinLength, beam), 0.0);
  // Set after the check above, which needs the store without a largest length. From here on the
  // relative length is the element's length divided by 4.
  FStore->SetMaxLineLength(4.0);
  EXPECT_EQ(Ask(ctQualityLinLength, beam), beam.GetAreaLength() / 4.0);
  EXPECT_EQ(Ask(ctLength, beam), beam.GetAreaLength());
  // A 2D interface has no surface quality; SICN is not answered at all.
  EXPECT_TRUE(std::isnan(Ask(ctQualityLength, interface)));
  // Two kinds of refusal are told apart: NaN means that the quantity is known but does not apply
  // to this structure, while the exception means that no answer is available for the quantity at
  // all.
  EXPECT_THROW(Ask(ctQualitySICN, interface), EDataProviderResultNotAvailable);
  EXPECT_EQ(Ask(ctVirtualInterfaceThickness, interface), interface.InterfVThickness());
  EXPECT_TRUE(std::isnan(Ask(ctVirtualInterfaceThickness, beam)));
}

// ---- structure nodes ----

TEST_F(StructureProvidersTest, NodeForcesAreGatedByTheStructureType) {
  TNode node(5, 1, 2, 0);
  TLinearStructure plate(1, 2, fsPlate2D);
  TLinearStructure anchor(2, 2, fsNodeToNodeAnchor);
  // Plate and anchor get the same four results at the same node, so a NaN below comes from the
  // type of the structure and not from a missing value.
  for (TStructure* structure : {&plate, &anchor}) {
    TStructureForces& force = structure->Forces().Add(node.ID());
    force.SetResult(TStructureForces::rtN, -120.0);
    force.SetResult(TStructureForces::rtQz, 30.0);
    force.SetResult(TStructureForces::rtMxx, 12.5);
    force.SetResultVector(TStructureForces::rtvRot, {0.01, 0, 0});
  }
  // Without smoothing the values are read from the forces set above; the smoothed lists are never
  // filled in this test.
  const auto at = [&](TContourType t, TStructure& structure) {
    return FStore->GetScalarData(t, &structure, &node, stNoSmoothing);
  };
  // An anchor has an axial force but no shear force; neither is passed on.
  EXPECT_EQ(at(ctLinearStructureN, anchor), -120.0);
  EXPECT_TRUE(std::isnan(at(ctLinearStructureQ12, anchor)));
  EXPECT_TRUE(std::isnan(at(ctLinearStructureN, plate)));
  EXPECT_EQ(at(ct2DM, plate), 12.5);
  EXPECT_TRUE(std::isnan(at(ct2DM, anchor)));
  // A rotation of 0.01 rad in degrees.
  EXPECT_NEAR(at(ctPlateRot2D, plate), 0.5729577951308232, 1e-12);
  EXPECT_TRUE(std::isnan(at(ctPlateRot2D, anchor)));
  // The T2 and T3 envelopes never exist.
  EXPECT_TRUE(std::isnan(at(static_cast<TContourType>(149), plate)));
  // A quantity of the structure itself is answered through the node query too.
  EXPECT_EQ(at(ctElementID, anchor), anchor.ID());
}

TEST_F(StructureProvidersTest, TargetLoadsAreZeroInAPreview) {
  TNode node(3, 0, 0, 0);
  TStructurePointLoad load(1);
  TStructureForces& force = load.Forces().Add(node.ID());
  force.SetResultVector(TStructureForces::rtvLoad, {0, -50, 0});
  // A lambda, so that the vector is asked for again after each change of the call type.
  const auto target = [&] { return FStore->GetStructureNodeContourTypeVector(ctFtarget, &load, &node, false); };
  FStore->SetCallType(TCallType::CalculationResults);
  EXPECT_EQ(target(), (geometry::TVrkPointRec{0, -50, 0}));
  FStore->SetCallType(TCallType::Preview);
  // The force record still holds -50; the call type alone turns the answer into zero.
  EXPECT_EQ(target(), (geometry::TVrkPointRec{0, 0, 0}));
}

// ---- derived structure quantities ----

TEST_F(StructureProvidersTest, AnchorForcesPerAnchorUseTheSpacing) {
  TNode node(4, 5, 0, 0);
  TLinearStructure anchor(1, 2, fsFixedAnchor);
  anchor.Forces().Add(node.ID()).SetResult(TStructureForces::rtN, 100.0);  // kN/m
  const auto force = [&] { return FStore->GetScalarData(ct2DAnchorForce, &anchor, &node, stNoSmoothing); };
  // No spacing is known yet, and that is an error rather than NaN: the quantity applies to the
  // anchor, but its material data is not there.
  EXPECT_THROW(force(), EDataProviderMaterialMissing);
  FProject.Spacings[anchor.MaterialID()] = 2.5;
  FStore->SetCallType(TCallType::CalculationResults);
  // 100 kN per metre times a spacing of 2.5 m gives 250 kN for one anchor.
  EXPECT_DOUBLE_EQ(force(), 250.0);
  // Axisymmetric: per unit of length at radius 5.
  FProject.Axisymmetric = true;
  // The node lies at X = 5, which is the radius: 250 / 5 = 50.
  EXPECT_DOUBLE_EQ(force(), 100.0 * 2.5 / 5.0);
  FStore->SetCallType(TCallType::GeneratedMesh);
  // The force record and the spacing are both still there, but a generated mesh has no calculated
  // results to show.
  EXPECT_TRUE(std::isnan(force()));
}

TEST_F(StructureProvidersTest, QuantitiesOfOtherStructureTypesAreNaN) {
  TNode node(2, 0, 0, 0);
  TLinearStructure beam(1, 2, fsBeam);
  TStructureDrain drain(2, 2);
  // The casts give both entries of the braced list one type, without which the loop could not
  // deduce it. Both structures get a water flow, so the NaN for the beam is not due to missing
  // data.
  for (TStructure* structure : {static_cast<TStructure*>(&beam), static_cast<TStructure*>(&drain)})
    structure->Forces().Add(node.ID()).SetResultVector(TStructureForces::rtvWaterFlow, {1, 2, 3});
  const auto at = [&](TContourType t, TStructure& structure) {
    return FStore->GetScalarData(t, &structure, &node, stNoSmoothing);
  };
  EXPECT_TRUE(std::isnan(at(ctQualityLinLength, drain)));
  EXPECT_TRUE(std::isnan(at(ctTskinRel, beam)));
  EXPECT_TRUE(std::isnan(at(ctQn, beam)));
  // The same quantity asked for as a vector: it has to be NaN in every component, so that no part
  // of it can pass for a valid zero.
  const geometry::TVrkPointRec qn = FStore->GetStructureNodeContourTypeVector(ctQn, &beam, &node, false);
  EXPECT_TRUE(std::isnan(qn.X) && std::isnan(qn.Y) && std::isnan(qn.Z));
  const geometry::TVrkPointRec q1 = FStore->GetStructureNodeContourTypeVector(ctQ1, &beam, &node, false);
  EXPECT_TRUE(std::isnan(q1.X));
}

TEST_F(StructureProvidersTest, WaterPressureAtA2DWaterLoadIsMinusItsMagnitude) {
  TNode node(6, 0, 0, 0);
  TStructureWDistLoad2d load(1, 3);
  load.Forces().Add(node.ID()).SetResultVector(TStructureForces::rtvWaterLoadRaw, {3, -4, 0});
  // The magnitude of (3, -4, 0) is 5. The water pressure is the same number with the sign of
  // compression.
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctWaterLoadRaw, &load, &node, stNoSmoothing), 5.0);
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctPWater, &load, &node, stNoSmoothing), -5.0);
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(static_cast<TContourType>(451), &load, &node, stNoSmoothing), -4.0);
}

}  // namespace vrk::results::structure_providers_test
