// The soil providers through the store's query entry points: the atomic
// node, stress-point and element answers with their material gates, and the
// derived stress, water and strength measures against closed forms and
// numpy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/definitions/data_model_texts.h"
#include "results/no_value.h"
#include "results/providers/atomic_soil_providers.h"
#include "results/providers/provider_project.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::soil_providers_test {

using namespace vrk::model;
using geometry::TVrkPointRec;

class TProviderTestProject : public testing::TStoreTestProject, public IProviderProject {
 public:
  bool ThreeD = false;
  TProviderStepInfo Step;
  std::map<const TCluster*, TSoilMaterialGates> Gates;
  std::map<const TCluster*, TMaterialProperties> Materials;

  bool Is3D() const override { return ThreeD; }
  TProviderStepInfo StepInfo() const override { return Step; }
  TSoilMaterialGates MaterialGates(const TCluster& cluster) const override {
    const auto found = Gates.find(&cluster);
    return found == Gates.end() ? TSoilMaterialGates{} : found->second;
  }
  TMaterialProperties SoilMaterialProperties(const TCluster& cluster) const override {
    const auto found = Materials.find(&cluster);
    return found == Materials.end() ? TMaterialProperties{} : found->second;
  }
  bool IsAxisymmetric() const override { return false; }
  bool InterfaceStrength(std::int32_t, TInterfaceStrength&) const override { return false; }
  bool StructureSpacing(TStructureType, std::int32_t, double&) const override { return false; }
};

// The loaded groups of every test: stresses, state parameters, the stored
// scalars the cases read and the pore pressures.
const TResultGroupSet kGroups{rgStresses,
                              rgStateParameters,
                              rgSaturation,
                              rgRelativePermeability,
                              rgOCR1,
                              rgEffectiveSaturation,
                              rgStiffness,
                              rgCohesion,
                              rgPreconsolidationStress,
                              rgSteadyPorePressure,
                              rgExcessPorePressure,
                              rgTotalDisplacements,
                              rgInitialPrincipalStress};
constexpr int kStateParameters = 10;

class SoilProvidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  // A 2D mesh of 6-node triangles (material 1 left, 2 right) or of 10-node
  // tetrahedra, with an empty store of the step.
  void BuildMesh(bool tetrahedra) {
    if (tetrahedra)
      FMesh.BuildTetrahedra(2, 1, 1, 1.0);
    else
      FMesh.BuildTriangles(6, 2, 1, 1.0);
    FProject.ThreeD = tetrahedra;
    FProject.SoilElements = FMesh.Elements.Count();
    FProject.StressPointsPerElement = FMesh.Elements.Items(0)->NrStressPoints();
    FProject.Nodes = FMesh.Nodes.Count();
    FProject.NodesPerElement = static_cast<std::int32_t>(FMesh.Elements.Items(0)->Nodes().size());
    FProject.Strain.SoilElemType = FMesh.Elements.Items(0)->SoilElemType();
    FProject.Strain.NrStressPointsPerElement = FProject.StressPointsPerElement;
    FProject.SetAllUnits("m", "kN");
    FStore = std::make_unique<TResultData>(FProject, nullptr, false);
    FStore->SetLoadedResultGroups(kGroups);
    FStore->StateParamData().PrepareStressPointFilling(NrStressPoints(), kStateParameters);
    FStore->GetVectorContourBuffer(ctUtot).PrepareNodeFilling(FMesh.Nodes.Count());
  }
  int NrStressPoints() const { return FProject.SoilElements * FProject.StressPointsPerElement; }

  // Gives every stress point the value of "field" at its position.
  template <class Field>
  void FillStressPoints(Field field) {
    for (const TSoilElem* element : FMesh.Elements)
      for (int k = 0; k < element->NrStressPoints(); ++k) field(*element->GetStressPoint(k));
  }
  void Smooth() {
    FStore->PSteadyWithSuction().SetHasValueInStressPoints(true);
    FStore->PExcess().SetHasValueInStressPoints(true);
    FStore->InterpolateData(kGroups, FMesh.Nodes, FMesh.Elements);
    FStore->ExtrapolateData(kGroups, FMesh.Nodes, FMesh.Elements);
  }

  double AtNode(TContourType t, TSoilElem* element, int local, std::int32_t stateParameter = 0) {
    return FStore->GetScalarData(t, element, element->Nodes()[static_cast<std::size_t>(local)], stateParameter, -7.0,
                                 true);
  }
  double AtStressPoint(TContourType t, TSoilElem* element, int k, std::int32_t stateParameter = 0) {
    return FStore->GetScalarData(t, element, element->GetStressPoint(k), stateParameter, -7.0);
  }

  testing::TTestMesh FMesh;
  TProviderTestProject FProject;
  std::unique_ptr<TResultData> FStore;
};

// ---- atomic providers ----

TEST_F(SoilProvidersTest, GatedQuantitiesAndStateParametersAnswerAlikeAtNodesAndStressPoints) {
  BuildMesh(false);
  TCluster* hsSmall = FMesh.Cluster(1);
  TCluster* concrete = FMesh.Cluster(2);
  FProject.Gates[hsSmall].IsMaterialHssmall = true;
  FProject.Gates[concrete].IsMaterialConcrete = true;
  hsSmall->SetStateParameterCount(kStateParameters);
  hsSmall->SetUDSMOffset(3);
  concrete->SetStateParameterCount(2);
  FProject.Step.SumMTime = 40.0;
  // Constant stored values, so that node values equal them.
  FillStressPoints([&](const TStressPoint& sp) {
    for (int i = 0; i < kStateParameters; ++i) FStore->StateParamData().SetValue(sp.ID(), i, 10.0 + i);
    FStore->SPValueBuffer(rgSaturation).SetValue(sp.ID(), 0.42);
    FStore->SPValueBuffer(rgRelativePermeability).SetValue(sp.ID(), -0.25);
    FStore->SPValueBuffer(rgOCR1).SetValue(sp.ID(), 0.7);
    FStore->SPValueBuffer(rgStiffness).SetValue(sp.ID(), 3000.0);
  });
  Smooth();
  TSoilElem* left = FMesh.Elements.Items(0);
  TSoilElem* right = FMesh.Elements.Items(3);
  ASSERT_EQ(left->Cluster(), hsSmall);
  ASSERT_EQ(right->Cluster(), concrete);

  struct TCase {
    TContourType Type;
    bool Left;
    std::int32_t StateParameter;
    double Node, StressPoint;
  };
  const TCase cases[] = {
      // 2D small-strain stiffness: current stiffness is state parameter 8.
      {ctCurrentStiff, true, 0, 18.0, 18.0},
      {ctStrainHistory_xx, true, 0, 12.0, 12.0},
      // Not a small-strain material: NaN, not passed on, at both.
      {ctCurrentStiff, false, 0, kNaN, kNaN},
      // Concrete with two state parameters has no stiffness parameter 2.
      {ctE, false, 0, kNaN, kNaN},
      {ctE, true, 0, 3000.0, 3000.0},
      {ctEur, false, 0, 3000.0, 3000.0},
      // Reached time minus state parameter 1.
      {ctDeltaT, false, 0, 40.0 - 11.0, 40.0 - 11.0},
      {ctFc, false, 0, kNaN, kNaN},  // index 3 beyond the two parameters
      {ctSinPhiMob, true, 0, kNaN, kNaN},
      // User state parameter: index 5 - offset 3.
      {ctStateParameter, true, 5, 12.0, 12.0},
      {ctStateParameter, true, 2, -7.0, -7.0},
      {ctStateParameter, true, 13, -7.0, -7.0},
      // Scaled and bounded differently.
      {ctSaturation, true, 0, 0.42, 42.0},
      // The quantity's fixed minimum clamps the node value as well.
      {ctRelPermeability, true, 0, 0.0, 0.0},
      {ctOCR1, true, 0, 1.0, 0.7},
  };
  for (const TCase& c : cases) {
    TSoilElem* element = c.Left ? left : right;
    const double node = AtNode(c.Type, element, 1, c.StateParameter);
    const double sp = AtStressPoint(c.Type, element, 1, c.StateParameter);
    if (std::isnan(c.Node))
      EXPECT_TRUE(std::isnan(node)) << c.Type;
    else
      EXPECT_NEAR(node, c.Node, 1e-9) << c.Type;
    if (std::isnan(c.StressPoint))
      EXPECT_TRUE(std::isnan(sp)) << c.Type;
    else
      EXPECT_NEAR(sp, c.StressPoint, 1e-9) << c.Type;
  }
  concrete->SetUDSMOffset(-1);
  EXPECT_EQ(AtNode(ctStateParameter, right, 0, 1), -7.0);
}

TEST_F(SoilProvidersTest, IdentitiesAndLocalNumbers) {
  BuildMesh(false);
  Smooth();
  TSoilElem* element = FMesh.Elements.Items(2);
  EXPECT_EQ(AtNode(ctLocalNumber, element, 4), 5.0);
  EXPECT_EQ(AtNode(ctNodeID, element, 4), element->Nodes()[4]->ID());
  EXPECT_EQ(AtNode(ctElementID, element, 4), 3.0);
  EXPECT_EQ(AtStressPoint(ctLocalNumber, element, 2), 3.0);
  EXPECT_EQ(AtStressPoint(ctStressPointID, element, 2), element->GetStressPoint(2)->ID());
  EXPECT_EQ(AtStressPoint(ctClusterID, element, 2), element->Cluster()->ID());

  // The element's own number within its cluster, from the element chain.
  TCluster& cluster = *element->Cluster();
  cluster.SoilElemList().Add(FMesh.Elements.Items(2));
  cluster.SoilElemList().Add(FMesh.Elements.Items(3));
  EXPECT_EQ(FStore->GetScalarData(ctLocalNumber, FMesh.Elements.Items(3)), 2.0);
}

TEST_F(SoilProvidersTest, PlasticPointHistoryNeedsEveryBitOfItsKind) {
  BuildMesh(false);
  TSoilElem* element = FMesh.Elements.Items(0);
  TStressPoint* sp = element->GetStressPoint(0);
  struct TCase {
    std::uint32_t Bits;
    double MohrCoulomb, Cap, Hardening, CapHardening;
  };
  for (const TCase& c : {TCase{0, 0, 0, 0, 0}, TCase{2, 1, 0, 0, 0}, TCase{8, 0, 3, 0, 0}, TCase{32, 0, 0, 5, 0},
                         TCase{40, 0, 3, 5, 4}, TCase{42, 1, 3, 5, 4}}) {
    sp->SetIPLHistory(TPlasticPointSet::FromBits(c.Bits));
    EXPECT_EQ(AtStressPoint(ctPlasticPointHistoryMohrCoulomb, element, 0), c.MohrCoulomb) << c.Bits;
    EXPECT_EQ(AtStressPoint(ctPlasticPointHistoryCap, element, 0), c.Cap) << c.Bits;
    EXPECT_EQ(AtStressPoint(ctPlasticPointHistoryHardening, element, 0), c.Hardening) << c.Bits;
    EXPECT_EQ(AtStressPoint(ctPlasticPointHistoryCapHardening, element, 0), c.CapHardening) << c.Bits;
  }
}

// Two unit squares of triangles have area 2; a triangle's volume is its
// area. Six tetrahedra per unit cube fill volume 2 and have no area.
TEST_F(SoilProvidersTest, TriangleVolumesAddUpToTheMeshArea) {
  BuildMesh(false);
  double volume = 0, area = 0;
  for (TSoilElem* element : FMesh.Elements) {
    volume += FStore->GetScalarData(ctVolume, element);
    area += FStore->GetScalarData(ctArea, element);
  }
  EXPECT_NEAR(volume, 2.0, 1e-12);
  EXPECT_NEAR(area, 2.0, 1e-12);
  // The SICN quality belongs to 3D models only.
  EXPECT_THROW(FStore->GetScalarData(ctQualitySICN, FMesh.Elements.Items(0)), EDataProviderResultNotAvailable);
}

TEST_F(SoilProvidersTest, TetrahedronVolumesAddUpToTheMeshVolume) {
  BuildMesh(true);
  double volume = 0;
  for (TSoilElem* element : FMesh.Elements) {
    volume += FStore->GetScalarData(ctVolume, element);
    EXPECT_TRUE(std::isnan(FStore->GetScalarData(ctArea, element)));
  }
  EXPECT_NEAR(volume, 2.0, 1e-12);
}

TEST_F(SoilProvidersTest, NodeVectorsReadTheBufferOrGiveTheDefault) {
  TBufNodeVectorData buffer;
  TVrkPointRec value{};
  try {
    TAtomicNodeDataProvider::ReadVectorData(value, nullptr, 17, {});
    ADD_FAILURE() << "no error";
  } catch (const EDataProviderReadVectorData& error) {
    EXPECT_EQ(error.ContextInfo(), "While reading node #17");
  }
  EXPECT_FALSE(TAtomicNodeDataProvider::ReadVectorData(value, &buffer, 1, {4, 5, 6}));
  EXPECT_EQ(value, (TVrkPointRec{4, 5, 6}));
  buffer.PrepareNodeFilling(3);
  buffer.SetVector(2, 1, 2, 3);
  EXPECT_TRUE(TAtomicNodeDataProvider::ReadVectorData(value, &buffer, 2, {}));
  EXPECT_EQ(value, (TVrkPointRec{1, 2, 3}));
  EXPECT_THROW(TAtomicNodeDataProvider::ReadVectorData(value, &buffer, 4, {}), runtime::EIndexOutOfBounds);
}

TEST_F(SoilProvidersTest, DisplacementsAtStressPointsComeFromTheInterpolation) {
  BuildMesh(false);
  for (const TNode& node : FMesh.Nodes)
    FStore->GetVectorContourBuffer(ctUtot).SetVector(node.ID(), 0.01 * node.Coord().X, -0.02 * node.Coord().Y, 0);
  Smooth();
  TSoilElem* element = FMesh.Elements.Items(1);
  const TStressPoint* sp = element->GetStressPoint(2);
  const TVrkPointRec u = FStore->GetSoilStressPointContourTypeVector(ctUtot, element, element->GetStressPoint(2), 0, 0);
  EXPECT_NEAR(u.X, 0.01 * sp->Coord().X, 1e-12);
  EXPECT_NEAR(u.Y, -0.02 * sp->Coord().Y, 1e-12);
  // Components at nodes through the displacement family.
  const TNode* node = element->Nodes()[3];
  EXPECT_NEAR(AtNode(ctUy, element, 3), -0.02 * node->Coord().Y, 1e-12);
  const TVrkPointRec ux = FStore->GetSoilNodeContourTypeVector(ctUx, element, element->Nodes()[3], 0, 0, true);
  EXPECT_EQ(ux, (TVrkPointRec{0.01 * node->Coord().X, 0, 0}));
}

// ---- derived providers ----

TEST_F(SoilProvidersTest, DerivedQuantitiesAreConvertedOnce) {
  BuildMesh(false);
  TSoilElem* element = FMesh.Elements.Items(1);
  TNode* node = element->Nodes()[2];
  FStore->GetVectorContourBuffer(ctUtot).SetVector(node->ID(), 0.0125, -0.5, 0);
  FillStressPoints(
      [&](const TStressPoint& sp) { FStore->StressData().SetStress(sp.ID(), -150, -300, -150, 20, 0, 0); });
  Smooth();
  const double ux = AtNode(ctUx, element, 2), x = AtNode(ctX, element, 2), sigxx = AtStressPoint(ctSigxxE, element, 0);
  EXPECT_EQ(ux, 0.0125);
  EXPECT_EQ(x, node->Coord().X);
  EXPECT_EQ(sigxx, -150.0);
  // kN -> MN (kPa -> MPa), then the store rescales its buffers: still a
  // thousandth.
  FProject.Presentation.SetForceProjectUnit("MN");
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_DOUBLE_EQ(AtStressPoint(ctSigxxE, element, 0), 0.001 * sigxx) << pass;
    EXPECT_DOUBLE_EQ(AtNode(ctSigxxE, element, 0), 0.001 * sigxx) << pass;
    if (pass == 0) {
      EXPECT_TRUE(FStore->UnitsChanged());
    }
  }
  FProject.Backup.SetForceProjectUnit("MN");  // as the data model does after a change
  // m -> mm; the data model rescales the coordinates it keeps and tells the
  // store.
  FProject.Presentation.Length().SetProjectUnit("mm");
  for (TNode& n : FMesh.Nodes) n.Scale(1000.0);
  FStore->SetModelUnitScale(utDistance, 1000.0);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_DOUBLE_EQ(AtNode(ctUx, element, 2), 1000 * ux) << pass;
    EXPECT_DOUBLE_EQ(AtNode(ctX, element, 2), 1000 * x) << pass;
    if (pass == 0) {
      EXPECT_TRUE(FStore->UnitsChanged());
    }
  }
}

TEST_F(SoilProvidersTest, HydrostaticWaterGivesTheWaterLevelAsHead) {
  BuildMesh(false);
  const double level = 2.0, wWater = 9.81;
  FProject.Step.WWater = wWater;
  FillStressPoints([&](const TStressPoint& sp) {
    FStore->PSteadyWithSuction().SetStressPointValue(sp.ID(), -wWater * (level - sp.Coord().Y));
    FStore->PExcess().SetStressPointValue(sp.ID(), 0.0);
    FStore->SPValueBuffer(rgEffectiveSaturation).SetValue(sp.ID(), 1.0);
    FStore->StressData().SetStress(sp.ID(), -20 * sp.Coord().Y, -10, -10, 0, 0, 0);
  });
  Smooth();
  for (TSoilElem* element : FMesh.Elements) {
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      EXPECT_NEAR(AtStressPoint(ctGWHead, element, k), level, 1e-12);
      const double y = element->GetStressPoint(k)->Coord().Y;
      EXPECT_NEAR(AtStressPoint(ctSigxxT, element, k), -20 * y - wWater * (level - y), 1e-12);
    }
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(AtNode(ctGWHead, element, i), level, 1e-9);
      EXPECT_NEAR(AtNode(ctSigxxT, element, i), AtNode(ctSigxxE, element, i) + AtNode(ctPActive, element, i), 1e-12);
      EXPECT_NEAR(AtNode(ctHeight, element, i), element->Nodes()[static_cast<std::size_t>(i)]->Coord().Y, 0);
    }
  }
}

TEST_F(SoilProvidersTest, WaterAndAccelerationEdgeCases) {
  BuildMesh(false);
  FProject.Step.Gravity = 9.8;
  FProject.Step.UseTensionCutoff = true;
  FProject.Step.TensionCutoffValue = 4.0;
  FStore->GetExtremeContourBuffer(cegTotalAcceleration).PrepareNodeFilling(FMesh.Nodes.Count());
  TSoilElem* element = FMesh.Elements.Items(0);
  TNode* node = element->Nodes()[1];
  FStore->GetExtremeContourBuffer(cegTotalAcceleration).SetMaxX(node->ID(), 4.9);
  FillStressPoints([&](const TStressPoint& sp) {
    FStore->PSteadyWithSuction().SetStressPointValue(sp.ID(), 6.0);  // suction above the cut-off
    FStore->PExcess().SetStressPointValue(sp.ID(), -3.0);
    FStore->SPValueBuffer(rgInitialPrincipalStress).SetValue(sp.ID(), 0.0);
  });
  Smooth();
  EXPECT_DOUBLE_EQ(AtNode(ctAgxMax, element, 1), 0.5);
  EXPECT_DOUBLE_EQ(AtStressPoint(ctPSteady, element, 0), 4.0);
  EXPECT_EQ(AtStressPoint(ctPorePressureRatio, element, 0), 0.0);
  // A vector of a scalar quantity at a stress point repeats the scalar.
  EXPECT_EQ(FStore->GetSoilStressPointContourTypeVector(ctPExcess, element, element->GetStressPoint(0), 0, 0),
            (TVrkPointRec{-3, -3, -3}));
  // A displacement component is no stress-point quantity: its vector asks
  // the scalar, which nobody answers.
  EXPECT_THROW(FStore->GetSoilStressPointContourTypeVector(ctUx, element, element->GetStressPoint(0), 0, 0),
               EDataProviderResultNotAvailable);
}

TEST_F(SoilProvidersTest, PrincipalStrainsOfAnAxisAlignedStrain) {
  BuildMesh(false);
  FStore->SetLoadedResultGroups({rgTotalStrains});
  for (const TNode& node : FMesh.Nodes)
    FStore->GetVectorContourBuffer(ctUtot).SetVector(node.ID(), 0.003 * node.Coord().X, -0.001 * node.Coord().Y, 0);
  FStore->InterpolateData({rgTotalDisplacements, rgTotalStrains}, FMesh.Nodes, FMesh.Elements);
  FStore->ExtrapolateData({rgTotalDisplacements, rgTotalStrains}, FMesh.Nodes, FMesh.Elements);
  TSoilElem* element = FMesh.Elements.Items(2);
  TStressPoint* sp = element->GetStressPoint(1);
  const TStrainRec& strain = FStore->StrainBuffer(rgTotalStrains).StressPointStrain(sp->ID());
  ASSERT_NEAR(strain.Gxy, 0.0, 1e-15);
  // No shear: the principal strains are the normal strains, the smallest
  // first.
  const double smallest = std::min({strain.Exx, strain.Eyy, strain.Ezz});
  EXPECT_NEAR(AtStressPoint(ctEps1, element, 1), smallest, 1e-15);
  EXPECT_NEAR(AtStressPoint(ctEpsyy, element, 1), strain.Eyy, 0);
  EXPECT_NEAR(AtNode(ctEpsxx, element, 0), strain.Exx, 1e-12);
  // As a vector: the direction of the smallest principal strain.
  const TVrkPointRec direction = FStore->GetSoilNodeContourTypeVector(ctEps1, element, element->Nodes()[0], 0, 0, true);
  const TVrkPointRec axis = smallest == strain.Eyy ? TVrkPointRec{0, 1, 0} : TVrkPointRec{1, 0, 0};
  EXPECT_NEAR(std::fabs(TVrkPointRec::Dot(direction, axis)), 1.0, 1e-9);
}

// The stress measures at every stress point and node of a two-material 2D
// mesh and of a tetrahedral mesh, for a random smooth stress field, against
// numpy.
class SoilStressMeasuresTest : public SoilProvidersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoilStressMeasuresTest, MatchNumpy) {
  BuildMesh(GetParam());
  const double msf = 1.3;
  FProject.Step.SumMSF = msf;
  // Mohr-Coulomb strength and Modified Cam-Clay cap; the two materials
  // differ in every parameter.
  for (int m = 1; m <= 2; ++m) {
    TMaterialProperties& p = FProject.Materials[FMesh.Cluster(m)];
    p.HasMaterial = p.IsMaterialIsotropic = p.IsMaterialModiefiedCamClay = true;
    p.SoilPropPhi = (m == 1 ? 30.0 : 22.0) * M_PI / 180;
    p.SoilPropSinPhi = std::sin(p.SoilPropPhi);
    p.SoilPropCRef = m == 1 ? 5.0 : 12.0;
    p.SoilPropYRef = 100;  // above the mesh: no increase with depth
    p.SoilProLay31 = m == 1 ? 1.2 : 0.9;
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
  double c[6][4];
  for (auto& row : c)
    for (double& v : row) v = coefficient(random);
  const auto component = [&](int j, const TVrkPointRec& p) {
    const double base = j < 3 ? -100.0 : 0.0;
    return base + 20 * c[j][0] + 15 * c[j][1] * p.X + 15 * c[j][2] * p.Y + 10 * c[j][3] * p.Z * p.X;
  };
  FillStressPoints([&](const TStressPoint& sp) {
    const TVrkPointRec& p = sp.Coord();
    FStore->StressData().SetStress(sp.ID(), component(0, p), component(1, p), component(2, p), component(3, p),
                                   component(4, p), component(5, p));
    FStore->PSteadyWithSuction().SetStressPointValue(sp.ID(), -10 * (3 - p.Y) + p.X);
    FStore->PExcess().SetStressPointValue(sp.ID(), 2 * p.X);
    FStore->SPValueBuffer(rgEffectiveSaturation).SetValue(sp.ID(), 1.0);
    FStore->SPValueBuffer(rgCohesion).SetValue(sp.ID(), 5.0);
    FStore->SPValueBuffer(rgPreconsolidationStress).SetValue(sp.ID(), 150.0);
  });
  Smooth();

  // Every point: its stress tensor, material number, p_active and the
  // provider answers.
  struct TPoint {
    TStressRec Stress;
    int Material;
    double PActive;
    std::vector<double> Answers;
  };
  const TContourType kTypes[] = {
      ctMeanEffStress, ctDeviatoricStress,    ctSigmaEffective1,    ctSigmaEffective2,           ctSigmaEffective3,
      ctSigxxT,        ctRelativeShearStress, ctTotalShearStrength, ctEquivalentIsotropicStress, ctIsotropicOCR};
  std::vector<TPoint> points;
  for (TSoilElem* element : FMesh.Elements) {
    const int material = element->Cluster() == FMesh.Cluster(1) ? 1 : 2;
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      TPoint point{FStore->StressData().StressPointStress(element->GetStressPoint(k)->ID()),
                   material,
                   AtStressPoint(ctPActive, element, k),
                   {}};
      for (TContourType t : kTypes) point.Answers.push_back(AtStressPoint(t, element, k));
      points.push_back(point);
    }
    for (std::size_t i = 0; i < element->Nodes().size(); ++i) {
      TNode* node = element->Nodes()[i];
      TPoint point{FStore->GetSoilNodeContourTypeStressTensor(ctSig, element, node, 0, 0, true),
                   material,
                   AtNode(ctPActive, element, static_cast<int>(i)),
                   {}};
      for (TContourType t : kTypes) point.Answers.push_back(AtNode(t, element, static_cast<int>(i)));
      points.push_back(point);
    }
  }

  std::ostringstream script;
  script.precision(17);
  script << "phi = {1: np.radians(30.0), 2: np.radians(22.0)}\nc = {1: 5.0, 2: 12.0}\nM = {1: 1.2, 2: 0.9}\n"
         << "msf = " << msf << "\npts = [\n";
  for (const TPoint& p : points)
    script << "(" << p.Stress.Sxx << "," << p.Stress.Syy << "," << p.Stress.Szz << "," << p.Stress.Sxy << ","
           << p.Stress.Syz << "," << p.Stress.Szx << "," << p.Material << "," << p.PActive << "),\n";
  script << R"(]
out = []
for sxx, syy, szz, sxy, syz, szx, m, pa in pts:
    s = np.array([[sxx, sxy, szx], [sxy, syy, syz], [szx, syz, szz]])
    p = np.trace(s) / 3
    d = s - p * np.eye(3)
    q = np.sqrt(1.5 * np.sum(d * d))
    e = np.linalg.eigvalsh(s)
    phir = np.arctan(np.tan(phi[m]) / msf)
    taumax = max(0.0, -0.5 * (e[0] + e[2]) * np.sin(phir) + c[m] / msf * np.cos(phir))
    tau = 0.5 * (e[2] - e[0])
    rel = min(tau / taumax, 1.0) if taumax > 0 else 1.0
    peq = -p + q * q / (M[m] ** 2 * -p)
    ocr = min(150.0 / peq, 1000.0)
    out += [p, q, e[0], e[1], e[2], sxx + pa, rel, taumax, peq, ocr]
print(' '.join(repr(float(v)) for v in out))
)";
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  ASSERT_EQ(expected->size(), points.size() * std::size(kTypes));
  std::size_t n = 0;
  for (const TPoint& p : points) {
    const double magnitude = std::max({std::fabs(p.Stress.Sxx), std::fabs(p.Stress.Syy), std::fabs(p.Stress.Szz),
                                       std::fabs(p.Stress.Sxy), std::fabs(p.Stress.Syz), std::fabs(p.Stress.Szx)});
    for (std::size_t t = 0; t < std::size(kTypes); ++t, ++n) {
      // The ratios are dimensionless: relative to 1.
      const double scale = kTypes[t] == ctRelativeShearStress || kTypes[t] == ctIsotropicOCR ? 1.0 : magnitude;
      EXPECT_NEAR(p.Answers[t], (*expected)[n], 1e-8 * scale) << kTypes[t] << " at point " << n / std::size(kTypes);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, SoilStressMeasuresTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tetrahedra" : "Triangles"; });

}  // namespace vrk::results::soil_providers_test
