// The data model as the providers' project: its material list answers the
// strength, spacing and section questions, its clusters' materials the
// stress measures, and the step's reached values arrive in the units shown.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines.h"
#include "results/tests/data_model_material_fixture.h"

namespace vrk::results::data_model_provider_project_test {

using namespace vrk::model;
using materials::testing::TQuerySoil;
using objectmodel::VrkNew;

// Structure materials with the parameters the providers read.
class TSpacedAnchor : public materials::testing::TQueryAnchor {
  VRK_CLASS(TSpacedAnchor)
 public:
  // The spacing lives in a material parameter, so the parameter must exist before a test can give
  // it a value with SetParameterValue.
  explicit TSpacedAnchor(objectmodel::TVrkObjectManager* manager) : TQueryAnchor(manager) {
    AddParameter(VrkNew<materials::TMatParameter>(this, materials::ppLSpacing, 0, true, true));
  }
};
class TSectionedPile : public materials::testing::TQueryEmbeddedPile {
  VRK_CLASS(TSectionedPile)
 public:
  explicit TSectionedPile(objectmodel::TVrkObjectManager* manager) : TQueryEmbeddedPile(manager) {
    int position = 0;
    // The three kinds take positions 0, 1 and 2 in the order of this list: area first, then ppIzz,
    // then ppIyy.
    for (materials::TMatPropKind kind : {materials::ppA, materials::ppIzz, materials::ppIyy})
      AddParameter(VrkNew<materials::TMatParameter>(this, kind, position++, true, true));
  }
};

class DataModelProviderProjectTest : public testing::TDataModelMaterialFixture {
 protected:
  void SetUp() override {
    // The base set-up must come first. It unregisters every material class, so an anchor or pile
    // class registered before it would be lost again.
    TDataModelMaterialFixture::SetUp();
    materials::RegisterMaterialClass(materials::TMaterialClassRole::mcrAnchor, TSpacedAnchor::StaticClass());
    materials::RegisterMaterialClass(materials::TMaterialClassRole::mcrEmbeddedPile, TSectionedPile::StaticClass());
  }
};

TEST_F(DataModelProviderProjectTest, TheStoreFindsTheModelAsItsProviderProject) {
  // This compares addresses: the store must hand back this very model, seen through its project
  // interface.
  EXPECT_EQ(&ProviderProjectOf(FModel->ResultData()), static_cast<const IProviderProject*>(FModel.get()));
  EXPECT_EQ(FModel->MaterialList().GetName(), "Materials");
}

// Each gate and flag follows the soil-model number of the cluster's own
// material; a cluster without material has none.
TEST_F(DataModelProviderProjectTest, ClusterMaterialsGiveGatesFactsAndStrength) {
  // One row per soil-model number. The first four flags are compared with the gates, the other
  // four with the material properties, and the Cam-Clay and softening flags a second time with the
  // material facts.
  struct TCase {
    int SoilModel;
    bool HsSmall, ASS, Concrete, UBC, CamClay, ModifiedCamClay, Softening, HoekBrown;
  };
  // Flags can overlap: model 4 is both small-strain and softening, model 9 both ASS and softening,
  // and model 8 sets both Cam-Clay flags. Model 1 sets none, so it shows that nothing is on by
  // default.
  const TCase cases[] = {
      {1, false, false, false, false, false, false, false, false},
      {4, true, false, false, false, false, false, true, false},
      {8, false, false, false, false, true, true, false, false},
      {9, false, true, false, false, false, false, true, false},
      {10, false, false, false, false, false, false, false, true},
      {13, false, false, true, false, false, false, false, false},
      {14, false, false, false, true, false, false, false, false},
  };
  for (const TCase& c : cases) {
    // Materials and clusters pile up over the loop. An answer taken from the first or the previous
    // soil instead of the cluster's own would fail from the second case on.
    TQuerySoil* soil = AddSoil(c.SoilModel, 30.0, 5.0);
    soil->SetParameterValue(materials::ppCIncr, 2.0);
    soil->SetParameterValue(materials::ppVerticalRef, -3.0);
    soil->SetParameterValue(materials::ppNinit, 0.2);
    // Material numbers start at 1, so the count just after adding a soil is that soil's number: 1
    // in the first pass, 7 in the last.
    const TCluster& cluster = AddCluster(FModel->MaterialList().Count());
    const TSoilMaterialGates gates = FModel->MaterialGates(cluster);
    EXPECT_EQ(gates.IsMaterialHssmall, c.HsSmall) << c.SoilModel;
    EXPECT_EQ(gates.IsMaterialASS, c.ASS) << c.SoilModel;
    EXPECT_EQ(gates.IsMaterialConcrete, c.Concrete) << c.SoilModel;
    EXPECT_EQ(gates.IsMaterialUBC3DQLM, c.UBC) << c.SoilModel;
    const TMaterialProperties properties = FModel->SoilMaterialProperties(cluster);
    EXPECT_TRUE(properties.HasMaterial);
    EXPECT_FALSE(properties.HasUserParameter);
    EXPECT_EQ(properties.IsMaterialCamClay, c.CamClay) << c.SoilModel;
    EXPECT_EQ(properties.IsMaterialModiefiedCamClay, c.ModifiedCamClay) << c.SoilModel;
    EXPECT_EQ(properties.IsMaterialSoftening, c.Softening) << c.SoilModel;
    EXPECT_EQ(properties.IsMaterialHoekBrown, c.HoekBrown) << c.SoilModel;
    EXPECT_NEAR(properties.SoilPropSinPhi, 0.5, 1e-12);
    // The material holds 30 degrees and the property is in radians, hence pi/6; its sine above is
    // 0.5.
    EXPECT_NEAR(properties.SoilPropPhi, std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(properties.SoilPropCRef, 5.0);
    EXPECT_EQ(properties.SoilPropCIncr, 2.0);
    EXPECT_EQ(properties.SoilPropYRef, -3.0);
    // The void ratio follows from the porosity: n / (1 - n) = 0.2 / 0.8 = 0.25.
    EXPECT_NEAR(properties.SoilPropInitialVoidRatio, 0.25, 1e-12);
    const TSoilMaterialFacts facts = FModel->GetMaterialFacts(cluster);
    EXPECT_TRUE(facts.HasMaterial);
    EXPECT_EQ(facts.IsCamClay, c.CamClay) << c.SoilModel;
    EXPECT_EQ(facts.IsSoftening, c.Softening) << c.SoilModel;
    EXPECT_NE(facts.SoilModelType, smNone) << c.SoilModel;
  }
  // A number past the soil materials: no material, every answer empty.
  const TCluster& none = AddCluster(99);
  EXPECT_FALSE(FModel->SoilMaterialProperties(none).HasMaterial);
  EXPECT_FALSE(FModel->MaterialGates(none).IsMaterialHssmall);
  EXPECT_FALSE(FModel->GetMaterialFacts(none).HasMaterial);
  // The seven cases added one soil each. The cluster with number 99 refers to a material but does
  // not create one.
  EXPECT_EQ(FModel->CountSoilMaterials(), 7);
}

TEST_F(DataModelProviderProjectTest, MaterialNumbersFindInterfaceAnchorAndPileMaterials) {
  TQuerySoil* soil = AddSoil(1, 30.0, 4.0);
  soil->SetParameterValue(materials::ppRInter, 0.7);
  TInterfaceStrength strength;
  ASSERT_TRUE(FModel->InterfaceStrength(1, strength));
  EXPECT_EQ(strength.RInter, 0.7);
  EXPECT_NEAR(strength.SinPhi, 0.5, 1e-12);
  EXPECT_EQ(strength.CRef, 4.0);
  // Only one soil exists, so number 2 is the first one past the end, and the answer is false
  // rather than an exception.
  EXPECT_FALSE(FModel->InterfaceStrength(2, strength));

  double spacing = 0;
  // Numbers count within one kind of material. The soil added above is not taken for anchor
  // material 1.
  EXPECT_FALSE(FModel->StructureSpacing(fsFixedAnchor, 1, spacing));
  // This is the second material in the list, yet number 1 among the anchors.
  Add<TSpacedAnchor>()->SetParameterValue(materials::ppLSpacing, 2.5);
  ASSERT_TRUE(FModel->StructureSpacing(fsFixedAnchor, 1, spacing));
  EXPECT_EQ(spacing, 2.5);
  EXPECT_FALSE(FModel->StructureSpacing(fsFixedAnchor, 2, spacing));

  auto* pile = Add<TSectionedPile>();
  // Three different values, so that a mix-up of the area and the two moments of inertia would
  // show.
  pile->SetParameterValue(materials::ppA, 0.2);
  pile->SetParameterValue(materials::ppIzz, 0.003);
  pile->SetParameterValue(materials::ppIyy, 0.004);
  double area = 0, izz = 0, iyy = 0;
  ASSERT_TRUE(FModel->GetEmbeddedPileSection(1, area, izz, iyy));
  EXPECT_EQ(area, 0.2);
  EXPECT_EQ(izz, 0.003);
  EXPECT_EQ(iyy, 0.004);
  EXPECT_FALSE(FModel->GetEmbeddedPileSection(2, area, izz, iyy));
}

// 100 kN/m in a 2D anchor at 2.5 m spacing is 250 kN per anchor.
TEST_F(DataModelProviderProjectTest, AnchorForceThroughTheStoreUsesTheMaterialSpacing) {
  Add<TSpacedAnchor>()->SetParameterValue(materials::ppLSpacing, 2.5);
  // The node lies at X = 5, which serves as the radius in the axisymmetric half of the test.
  TNode node(4, 5, 0, 0);
  TLinearStructure anchor(1, 2, fsFixedAnchor);
  anchor.SetMaterialID(1);
  // The force is stored under the node's ID, and the queries below find it through the same node.
  anchor.Forces().Add(node.ID()).SetResult(TStructureForces::rtN, 100.0);
  EXPECT_DOUBLE_EQ(FModel->ResultData().GetScalarData(ct2DAnchorForce, &anchor, &node, stNoSmoothing), 250.0);
  // Axisymmetric: per unit of length at the node's radius.
  FModel->GenInfo().AnalysisType = atAxisymmetric;
  // 100 * 2.5 / 5 = 50: the spacing still multiplies the force, and the radius then divides it.
  EXPECT_DOUBLE_EQ(FModel->ResultData().GetScalarData(ct2DAnchorForce, &anchor, &node, stNoSmoothing),
                   100.0 * 2.5 / 5.0);
}

// Stress-point quantities over a small mesh whose clusters hold the model's
// own soil material.
class DataModelProviderMeshTest : public DataModelProviderProjectTest {
 protected:
  void SetUp() override {
    DataModelProviderProjectTest::SetUp();
    TQuerySoil* soil = AddSoil(1, 30.0, 6.0);
    soil->SetParameterValue(materials::ppCIncr, 2.0);
    soil->SetParameterValue(materials::ppVerticalRef, 1.0);
    // The soil has to be complete before this line, because AddCluster reads its summary at once.
    // Every element gets this one cluster.
    BuildTriangles(2, 1, AddCluster(1));
    // These groups match what the tests write by hand: stresses for the strength test, steady and
    // excess pore pressures for the head test.
    FModel->SetLoadedResultGroups({rgStresses, rgSteadyPorePressure, rgExcessPorePressure});
    FModel->ResultData().PSteadyWithSuction().SetHasValueInStressPoints(true);
    FModel->ResultData().PExcess().SetHasValueInStressPoints(true);
  }

  // Hands over the element along with the point, since the query in At needs both.
  template <class Check>
  void ForEachStressPoint(Check check) {
    for (TSoilElem* element : FModel->SoilElementList())
      for (int k = 0; k < element->NrStressPoints(); ++k) check(element, element->GetStressPoint(k));
  }
  // Both tests ask through this call, so the two trailing arguments are the same everywhere; no
  // expected value depends on them.
  double At(TContourType t, TSoilElem* element, TStressPoint* sp) {
    return FModel->GetSoilStressPointContourTypeData(t, element, sp, 0, -7.0);
  }
};

// Mohr-Coulomb with strength reduction, the cohesion growing below the
// reference level: tau = -(s1 + s3)/2 sin(phi_r) + (c/M) cos(phi_r),
// tan(phi_r) = tan(phi)/M.
TEST_F(DataModelProviderMeshTest, TotalShearStrengthReadsTheClusterMaterialAndTheReachedMultiplier) {
  for (double msf : {0.0, 1.5}) {
    FModel->Reached().SumMSf = msf;
    // A multiplier of zero means no reduction was reached and counts as 1, which also keeps the
    // divisions below from dividing by zero.
    const double m = msf < 1e-10 ? 1.0 : msf;
    // With 1.5 the tangent drops from 0.577 to 0.385, so 30 degrees become about 21.
    const double phiR = std::atan(std::tan(std::numbers::pi / 6) / m);
    ForEachStressPoint([&](TSoilElem* element, TStressPoint* sp) {
      // Equal normal stresses without shear make s1 = s3 = -100, so -(s1 + s3)/2 is simply 100.
      FModel->ResultData().StressData().SetStress(sp->ID(), -100, -100, -100, 0, 0, 0);
      const double y = sp->Coord().Y;
      // At y = 0.5 the cohesion is 6 + 0.5 * 2 = 7. Without reduction the strength there is 100 *
      // 0.5 + 7 * 0.866, about 56.06.
      const double c = y > 1.0 ? 6.0 : 6.0 + (1.0 - y) * 2.0;
      const double expected = 100 * std::sin(phiR) + c / m * std::cos(phiR);
      EXPECT_NEAR(At(ctTotalShearStrength, element, sp), expected, 1e-9) << msf << " " << y;
    });
  }
}

// Hydrostatic pore pressures under a level of 4 m give the head 4 m; the
// unit weight of water follows a change of the force unit as the pressures
// do.
TEST_F(DataModelProviderMeshTest, GroundwaterHeadUsesTheWaterWeightInTheUnitsShown) {
  FModel->GenInfo().WWater = 10.0;
  FModel->Reached().SumMWeight = 1.0;
  ForEachStressPoint([&](TSoilElem*, TStressPoint* sp) {
    // At Y = 1 the pressure is -10 * 3 = -30, and the head is 1 + 30/10 = 4. The excess pressure
    // is zero, so the steady part alone decides.
    FModel->ResultData().PSteadyWithSuction().SetStressPointValue(sp->ID(), -10.0 * (4.0 - sp->Coord().Y));
    FModel->ResultData().PExcess().SetStressPointValue(sp->ID(), 0.0);
  });
  for (const char* force : {"kN", "MN"}) {
    FModel->GenInfo().PresentationUnitConverter().SetForceProjectUnit(force);
    // 10 kN per cubic metre is 0.01 MN. Pressure and weight shrink by the same factor of 1000, so
    // their quotient and the head stay as they were; converting only one of them would break the
    // check below.
    EXPECT_NEAR(FModel->StepInfo().WWater, force[0] == 'k' ? 10.0 : 0.01, 1e-15);
    ForEachStressPoint(
        [&](TSoilElem* element, TStressPoint* sp) { EXPECT_NEAR(At(ctGWHead, element, sp), 4.0, 1e-12) << force; });
  }
}

}  // namespace vrk::results::data_model_provider_project_test
