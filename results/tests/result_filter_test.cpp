// The result filter over a data model: what each kind of soil material
// hides, the non-porous stress setting, extra filters, and rigid bodies.
#include "results/store/result_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/structures/structure_lines.h"
#include "results/tests/data_model_material_fixture.h"

namespace vrk::results::result_filter_test {

using namespace vrk::model;
using materials::testing::TQuerySoil;

// The cases share one data model: a helper gives a triangle element a cluster whose material has
// the wanted soil model and drainage, and a query then asks a filter whether a contour type is
// hidden on it. A filter answers from the element's cluster, material and activity, the model's
// settings and the rigid-body information, so a test sets these up before it asks.
class ResultFilterTest : public testing::TDataModelMaterialFixture {
 protected:
  // One element in a cluster of a new material of that soil model and
  // drainage.
  TSoilElem& ElementOf(int soilModel, materials::TDrainageSetting drainage = materials::dsDrained, bool dry = false) {
    TQuerySoil* soil = AddSoil(soilModel, 30, 1);
    // Drainage belongs to the material and dryness to the cluster, so they can be varied apart.
    soil->SetDrainage(drainage);
    // Materials are numbered from 1, so the count right after adding is the number of the new one:
    // the first call gives its cluster material 1.
    TCluster& cluster = AddCluster(FModel->MaterialList().Count());
    cluster.SetIsDry(dry);
    // The mesh is built once, on the first call; later calls only move one of its elements to
    // their new cluster.
    if (!FMesh) BuildTriangles(3, 2, cluster);
    // The cluster just added makes the index grow by one per call: with one cluster it is element
    // 0, with two element 1. Elements given out earlier thus keep their own cluster, but the mesh
    // needs at least as many elements as there are clusters.
    TSoilElem& element = *FModel->SoilElementList().Items(FModel->Clusters().Count() - 1);
    element.SetCluster(&cluster);
    return element;
  }
  bool Hidden(TContourType t, const TSoilElem& element) const {
    // A new filter for each question has no extra filters and the default setting for non-porous
    // stresses.
    return TResultFilter(*FModel).IsResultFiltered(t, element);
  }
};

TEST_F(ResultFilterTest, MaterialsHideWhatTheirModelLacks) {
  struct TCase {
    int SoilModel;
    materials::TDrainageSetting Drainage;
    bool Dry;
    // Samples, not full lists: a type named in neither list is not checked for that case.
    std::vector<TContourType> Hidden;
    std::vector<TContourType> Shown;
  };
  using materials::dsDrained;
  const TCase cases[] = {
      // Mohr-Coulomb, drained: no model-specific variables.
      {2,
       dsDrained,
       false,
       {ctIsotropicOCR, ctHardParam, ctStateParameter, ctStrainHistory_xx, ctMinRelStiff, ctASSGammaP, ctDeltaT,
        ctEpsxzcrE, ctSinPhiMob, ctNRev},
       {ctSigxxE, ctPExcess, ctGWHead, ctHydraulicGradientz, ctRelativeShearStress, ctTotalShearStrength, ctUtot}},
      // Linear elastic: no strength.
      {1,
       dsDrained,
       false,
       {ctRelativeShearStress, ctMobilizedShearStrength, ctPhi, ctTotalShearStrength},
       {ctSigxxE, ctSigmaEffective1, ctPSteady}},
      // Small-strain hardening soil: isotropic with strain history.
      {4, dsDrained, false, {ctASSGammaP}, {ctIsotropicOCR, ctStateParameter, ctStrainHistory_yy, ctMinRelStiff}},
      {9, dsDrained, false, {ctStrainHistory_xx}, {ctASSGammaP, ctASSRKappa}},
      {13, dsDrained, false, {ctSinPhiMob}, {ctDeltaT, ctFc, ctEpsxzcrE}},
      {14, dsDrained, false, {ctDeltaT}, {ctSinPhiMob, ctRUPEff, ctNRev}},
      // A user-defined model keeps its state parameters though not isotropic.
      {100, dsDrained, false, {ctIsotropicOCR}, {ctStateParameter}},
      // No pore water: no water quantities; stresses by the model's setting
      // (off at first).
      {2,
       materials::dsNonPorous,
       false,
       {ctPExcess, ctPActive, ctGWHead, ctPSteady, ctQx, ctSaturation, ctPWater, ctSuction, ctHydraulicGradientTot,
        ctSigxxE, ctMeanEffStress, ctSigmaTotal1, ctSigmaEffective3, ctSigmaESum2, ctRelativeShearStress},
       {ctX, ctQualityArea, ctUtot, ctEpsxx}},
      {2, materials::dsUndrainedC, false, {ctPExcess, ctPWater, ctEffSaturationAsRatio}, {ctSigxxE}},
      {2, dsDrained, true, {ctPExcess, ctQEPP, ctPExcessPhaseMax}, {ctSigxxE, ctTemperature}},
  };
  for (const TCase& c : cases) {
    const TSoilElem& element = ElementOf(c.SoilModel, c.Drainage, c.Dry);
    // The message gives only the soil model and the type; model 2 occurs in four cases, so there
    // the type has to tell which one failed.
    for (TContourType t : c.Hidden) EXPECT_TRUE(Hidden(t, element)) << c.SoilModel << " " << t;
    for (TContourType t : c.Shown) EXPECT_FALSE(Hidden(t, element)) << c.SoilModel << " " << t;
  }
}

TEST_F(ResultFilterTest, GeometryOfADryNonPorousClusterIsShownItsPorePressureNot) {
  // Non-porous and dry each hide the excess pore pressure on their own; together they still leave
  // the geometry visible.
  const TSoilElem& element = ElementOf(2, materials::dsNonPorous, true);
  for (TContourType t : {ctX, ctY, ctZ, ctVolume, ctArea, ctQualitySICN, ctIsCurved})
    EXPECT_FALSE(Hidden(t, element)) << t;
  EXPECT_TRUE(Hidden(ctPExcess, element));
}

TEST_F(ResultFilterTest, NonPorousStressesFollowTheSetting) {
  const TSoilElem& element = ElementOf(2, materials::dsNonPorous);
  TResultFilter filter(*FModel);
  EXPECT_EQ(filter.ShowStressForNonPorous(), ssfnpFromProjectSetting);
  // Each round must first put the filter back to the project setting, as the round before leaves
  // it at always. With the project setting false the stress is hidden, with true it is shown,
  // while never and always give the same answer in both rounds.
  for (bool projectSetting : {false, true}) {
    FModel->SetShowStessForNonPorous(projectSetting);
    filter.SetShowStressForNonPorous(ssfnpFromProjectSetting);
    EXPECT_EQ(filter.IsResultFiltered(ctSigxxE, element), !projectSetting);
    filter.SetShowStressForNonPorous(ssfnpNever);
    EXPECT_TRUE(filter.IsResultFiltered(ctSigxxE, element));
    filter.SetShowStressForNonPorous(ssfnpAlways);
    EXPECT_FALSE(filter.IsResultFiltered(ctSigxxE, element));
    EXPECT_TRUE(filter.IsResultFiltered(ctPExcess, element));  // pore water stays hidden
  }
}

TEST_F(ResultFilterTest, WithoutMaterialOrSoilEverythingButGeometryIsHidden) {
  TSoilElem& element = ElementOf(2);
  // The list holds one material, so number 99 finds none.
  TCluster& noMaterial = AddCluster(99);
  element.SetCluster(&noMaterial);
  EXPECT_TRUE(Hidden(ctUtot, element));
  EXPECT_FALSE(Hidden(ctX, element));
  // This cluster names the existing material 1, so what hides the stress is the missing soil
  // alone.
  TCluster& water = AddCluster(1);
  water.SetHasSoil(false);
  element.SetCluster(&water);
  EXPECT_TRUE(Hidden(ctSigxxE, element));
  EXPECT_FALSE(Hidden(ctQualityLength, element));
}

TEST_F(ResultFilterTest, AnExtraElementFilterHidesAllButTheDeconfinement) {
  TSoilElem& element = ElementOf(2);
  const TSoilElem* chosen = &element;
  // The predicate returns true for an element to hide. It overrules even the geometry, which stays
  // visible without a material.
  const TResultFilter filter(*FModel, [&](const TSoilElem& e) { return &e == chosen; });
  for (TContourType t : {ctX, ctUtot, ctSigxxE, ctPExcess}) EXPECT_TRUE(filter.IsResultFiltered(t, element)) << t;
  // The deconfinement is shown for inactive elements only, whatever else.
  element.SetIsActive(false);
  // The predicate still picks this element, so its being inactive is what decides here.
  EXPECT_FALSE(filter.IsResultFiltered(ctDeconfinement, element));
  element.SetIsActive(true);
  EXPECT_TRUE(filter.IsResultFiltered(ctDeconfinement, element));
  // An element the predicate does not pick keeps the usual answer.
  EXPECT_FALSE(filter.IsResultFiltered(ctUtot, *FModel->SoilElementList().Items(3)));
  // The elements of a cluster can differ: each is asked.
  EXPECT_FALSE(filter.AnswersPerCluster(ctUtot));
  EXPECT_TRUE(TResultFilter(*FModel).AnswersPerCluster(ctUtot));
  // Activity is a property of the element, so one answer per cluster will not do for this type
  // even without an extra filter.
  EXPECT_FALSE(TResultFilter(*FModel).AnswersPerCluster(ctDeconfinement));
}

TEST_F(ResultFilterTest, RigidBodiesHideForcesAndStressesButNotOfInterfaces) {
  TSoilElem& rigid = ElementOf(2);
  std::vector<std::int32_t> rigidNodes;
  // All nodes of the element are made rigid, so every side of it is rigid too.
  for (const TNode* node : rigid.Nodes()) rigidNodes.push_back(node->ID());
  TLinearStructure beam(1, 2, fsBeam);
  TLinearStructure interface(2, 2, fsInterface);
  // Both lie on the rigid element's first side.
  TLinearStructure loose(3, 2, fsBeam);
  for (TLinearStructure* s : {&beam, &interface, &loose}) {
    s->SetNode(0, rigid.Nodes()[0]);
    s->SetNode(1, rigid.Nodes()[1]);
  }
  // Only the first end stays on the rigid element, which is not enough to hide the beam's forces.
  loose.SetNode(1, FModel->SoilElementList().Items(5)->Nodes()[2]);
  TStructure* structures[] = {&beam, &interface, &loose};
  TSoilElem* elements[] = {&rigid, FModel->SoilElementList().Items(5)};
  // The rigid-body information is built from these lists, so the structures must have their final
  // nodes before this call.
  FModel->RigidBodyInfo().Rebuild({}, std::nullopt, std::nullopt, std::nullopt, rigidNodes, FModel->Nodes(), elements,
                                  structures, 9.81);
  EXPECT_TRUE(Hidden(ctSigxxE, rigid));
  EXPECT_TRUE(Hidden(ctRelativeShearStress, rigid));
  EXPECT_FALSE(Hidden(ctUtot, rigid));
  EXPECT_FALSE(Hidden(ctPExcess, rigid));
  EXPECT_FALSE(Hidden(ctSigxxE, *elements[1]));
  // The model's own check has to agree with the filter.
  EXPECT_TRUE(FModel->DoSkipResultDisplay(ctSigxxE, rigid));
  // A rigid element differs from the others of its cluster for stresses,
  // not for displacements.
  EXPECT_FALSE(TResultFilter(*FModel).AnswersPerCluster(ctSigxxE));
  EXPECT_TRUE(TResultFilter(*FModel).AnswersPerCluster(ctUtot));

  EXPECT_TRUE(FModel->DoSkipResultDisplay(ctLinearStructureN, beam));
  EXPECT_FALSE(FModel->DoSkipResultDisplay(ctUtot, beam));
  EXPECT_FALSE(FModel->DoSkipResultDisplay(ctLinearStructureN, loose));
  // The interface has the same two rigid nodes as the beam, so only its kind makes the difference.
  EXPECT_FALSE(FModel->DoSkipResultDisplay(ctInterfaceEffectiveNormalStress, interface));
  // The element filter is left empty; the second predicate works on structures and hides even the
  // displacements of the one it picks.
  const TResultFilter filter(*FModel, {}, [&](const TStructure& s) { return &s == &interface; });
  EXPECT_TRUE(filter.IsResultFiltered(ctUtot, interface));
}

}  // namespace vrk::results::result_filter_test
