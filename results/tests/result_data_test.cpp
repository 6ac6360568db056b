// The result store: loading and unloading result groups, the processing
// hooks, unit changes (a value is converted once, whether or not its buffer
// was rescaled), embedded-pile feet and elastic zones.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "model/definitions/data_model_texts.h"
#include "model/structures/structure.h"
#include "results/buffers/buffer_tasks.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::store_test {

using namespace vrk::model;

// Soil-node values straight from the store's buffers, as the atomic
// providers read them: displacements by node, effective stresses and the
// hydraulic gradient smoothed or per element.
class TBufferNodeProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    TResultData& store = context.GetResultData();
    const std::int32_t node = context.GetNode().ID();
    switch (context.FContourType) {
      case ctUx: value = store.GetVectorContourBuffer(ctUtot).GetX(node); return true;
      case ctSigxxE:
        value = store.StressData().NodeStress(node, context.GetSoilElem(), context.IsSmoothed()).Sxx;
        return true;
      case ctHydraulicGradientx:
        value = store.HydraulicGradientData().NodeVector(node, context.GetSoilElem(), context.IsSmoothed()).X;
        return true;
      default: return false;
    }
  }
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override {
    if (context.FContourType != ctUtot) return false;
    value = context.GetResultData().GetVectorContourBuffer(ctUtot).GetVector(context.GetNode().ID());
    return true;
  }
};

// Stress-point values from the buffers.
class TBufferStressPointProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    if (context.FContourType != ctSigxxE) return false;
    value = context.GetResultData().StressData().StressPointStress(context.GetStressPoint().ID()).Sxx;
    return true;
  }
};

// Values the data model keeps: node coordinates and structure forces.
class TModelValuesProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  TResultGroupSet SourceResultGroups(const TDataQueryContext&) const override { return {}; }
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    if (context.FContourType == ctX)
      value = context.GetNode().Coord().X;
    else if (context.FContourType == ctLinearStructureN)
      value = context.GetNodeForce().GetResult(TStructureForces::rtN);
    else
      return false;
    return true;
  }
};

class ResultDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    RegisterDataProviderClass<TBufferNodeProvider>("TAtomicSoilNodeDataProvider");
    RegisterDataProviderClass<TBufferStressPointProvider>("TAtomicSoilStressPointDataProvider");
    RegisterDataProviderClass<TModelValuesProvider>("TAtomicSoilDataProvider");
    RegisterDataProviderClass<TModelValuesProvider>("TAtomicStructureNodeDataProvider");
    FMesh.BuildTriangles(6, 4, 2, 1.0);
    FProject.SoilElements = FMesh.Elements.Count();
    FProject.StressPointsPerElement = 3;
    FProject.Nodes = FMesh.Nodes.Count();
    FProject.NodesPerElement = 6;
    FProject.Strain.NrStressPointsPerElement = 3;
    FProject.SetAllUnits("m", "kN");
    FStore = std::make_unique<TResultData>(FProject, &FStructures, false);
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  int NrStressPoints() const { return FProject.SoilElements * 3; }
  TSoilElem* Element(int index) const { return FMesh.Elements.Items(index); }

  testing::TTestMesh FMesh;
  testing::TStoreTestProject FProject;
  TStructureList FStructures{true};
  std::unique_ptr<TResultData> FStore;
};

TEST_F(ResultDataTest, LoadedGroupsOnlyGrowAndOnlyNewGroupsArePrepared) {
  FStore->SetLoadedResultGroups({rgStresses});
  EXPECT_EQ(FStore->StressData().StressPointCapacity(), NrStressPoints() + 1);
  FStore->StressData().SetStress(1, -10, -20, -30, 0, 0, 0);

  // A later load with other counts prepares only what is new.
  FProject.SoilElements += 5;
  FStore->SetLoadedResultGroups({rgStresses, rgTemperature});
  EXPECT_EQ(FStore->LoadedResultGroups(), (TResultGroupSet{rgStresses, rgTemperature}));
  EXPECT_EQ(FStore->StressData().StressPointCapacity(), NrStressPoints() - 15 + 1);
  EXPECT_EQ(FStore->StressData().StressPointStress(1).Sxx, -10);
  EXPECT_EQ(FStore->SPValueBuffer(rgTemperature).StressPointCapacity(), NrStressPoints() + 1);

  // A smaller set unloads nothing, also while unloading is disallowed.
  FStore->BeginDisallowUnloading();
  FStore->SetLoadedResultGroups({rgTemperature});
  EXPECT_EQ(FStore->LoadedResultGroups(), (TResultGroupSet{rgStresses, rgTemperature}));
  FStore->EndDisallowUnloading();
  EXPECT_EQ(FStore->DisallowUnloadingDepth(), 0);
}

TEST_F(ResultDataTest, ResetClearsTheLoadedGroupsAndPreparesTheInitialOnes) {
  FStore->SetInitialResultGroups({rgTotalDisplacements});
  FStore->SetLoadedResultGroups({rgStresses, rgTotalDisplacements, rgExcessPorePressure});
  FStore->GetVectorContourBuffer(ctUtot).SetVector(3, 1, 2, 3);
  FStore->PExcess().SetStressPointValue(2, -5);
  const TContourType missing[] = {ctPExcess, ctSigxxE};
  FStore->SetContourTypeNotPresent(missing);
  EXPECT_FALSE(FStore->IsContourTypePresent(ctPExcess));

  FStore->Reset();
  EXPECT_TRUE(FStore->IsContourTypePresent(ctPExcess));
  EXPECT_EQ(FStore->LoadedResultGroups(), TResultGroupSet{rgTotalDisplacements});
  EXPECT_EQ(FStore->StressData().StressPointCapacity(), 0);
  EXPECT_EQ(FStore->PExcess().StressPointCapacity(), 0);
  EXPECT_EQ(FStore->GetVectorContourBuffer(ctUtot).GetVector(3).X, 0.0);
  EXPECT_TRUE(FStore->GetExtremeContourBuffer(cegTotalDisplacement).Available());

  const TContourType outOfRange[] = {static_cast<TContourType>(654)};
  EXPECT_THROW(FStore->SetContourTypeNotPresent(outOfRange), runtime::EIndexOutOfBounds);
  EXPECT_THROW(FStore->GetVectorContourBuffer(ctUx), runtime::ERuntimeError);
  EXPECT_THROW(FStore->GetExtremeContourBuffer(static_cast<TContourExtremeGroup>(7)), runtime::ERuntimeError);
  EXPECT_TRUE(FStore->HasVectorContourType(ctSPUtot));
  EXPECT_FALSE(FStore->HasVectorContourType(ctUx));
}

TEST_F(ResultDataTest, UnloadingGivesTheBuffersMemoryBack) {
  const TResultGroupSet groups{rgStresses,           rgTotalDisplacements, rgExcessPorePressure,
                               rgSteadyPorePressure, rgTemperature,        rgGroundwaterFlow};
  FStore->SetLoadedResultGroups(groups);
  FStore->PSteadyWithSuction().SetHasValueInStressPoints(true);
  FStore->InterpolateData(groups, FMesh.Nodes, FMesh.Elements);
  FStore->ExtrapolateData(groups, FMesh.Nodes, FMesh.Elements);
  const std::size_t smoothing = FStore->NodeSmoothInformation().MemoryBytes();
  EXPECT_GT(FStore->MemoryBytes(), smoothing + 1000);
  FStore->ResetLoadedResultGroups();
  EXPECT_EQ(FStore->MemoryBytes(), smoothing);
  // A pore-pressure buffer takes memory for its element-node slots only
  // when the loader gives values there.
  FStore->SetLoadedResultGroups({rgSteadyPorePressure});
  const std::size_t stressPoints = (NrStressPoints() + 1) * sizeof(double);
  EXPECT_EQ(FStore->PSteadyWithSuction().MemoryBytes(), stressPoints);
  FStore->PSteadyWithSuction().SetNodeValue(*Element(0), 0, -10);
  EXPECT_EQ(FStore->PSteadyWithSuction().MemoryBytes(),
            stressPoints + (FMesh.Elements.Count() + 1) * 6 * sizeof(double));
}

// A step change resets the store and reads the next step into buffers of
// the same sizes: the node vectors take their old memory back, but nothing
// of the old step shows through, whatever the next step writes or leaves.
TEST_F(ResultDataTest, AResetKeepsTheNodeVectorsMemoryButNoneOfItsValues) {
  const int savedMinItems = buffer_detail::MinItemsPerTask();
  buffer_detail::MinItemsPerTask() = 2;  // zero the kept memory in several tasks
  const TResultGroupSet groups{rgTotalDisplacements, rgPhaseDisplacements};
  FStore->SetLoadedResultGroups(groups);
  TBufNodeVectorData& utot = FStore->GetVectorContourBuffer(ctUtot);
  TBufNodeVectorData& putot = FStore->GetVectorContourBuffer(ctPUtot);
  for (int node = 1; node <= FMesh.Nodes.Count(); ++node) {
    utot.SetVector(node, node, -node, 0.5 * node);
    putot.SetVector(node, 2.0 * node, 1, -1);
  }
  FStore->InterpolateData(groups, FMesh.Nodes, FMesh.Elements);
  ASSERT_GT(utot.GetStressPointVector(1).X, 0.0);
  const double* kept = utot.NodeBuffer().data();
  const std::size_t loadedBytes = FStore->MemoryBytes();

  // The next step loads the total displacements only and sets one node.
  FStore->Reset();
  EXPECT_FALSE(utot.Available());
  EXPECT_FALSE(putot.Available());
  EXPECT_THROW(utot.GetVector(1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(utot.GetStressPointVector(1), runtime::EIndexOutOfBounds);
  EXPECT_GE(FStore->MemoryBytes(), 2 * utot.NodeBuffer().capacity());  // kept memory is counted
  FStore->SetLoadedResultGroups({rgTotalDisplacements});
  EXPECT_EQ(utot.NodeBuffer().data(), kept);
  utot.SetVector(4, 7, 8, 9);
  const std::vector<double> fresh = [&] {
    std::vector<double> values(utot.NodeBuffer().size(), 0.0);
    values[12] = 7, values[13] = 8, values[14] = 9;
    return values;
  }();
  EXPECT_EQ(utot.NodeBuffer(), fresh);
  EXPECT_THROW(utot.GetStressPointVector(1), runtime::EIndexOutOfBounds);
  EXPECT_LT(FStore->MemoryBytes(), loadedBytes);

  // The phase displacements' memory, not taken back in that step, goes at
  // the next reset; a reset with another node count takes fresh memory.
  FStore->Reset();
  EXPECT_EQ(putot.MemoryBytes(), 0u);
  EXPECT_GE(utot.MemoryBytes(), 3 * (FProject.Nodes + 1) * sizeof(double));
  FProject.Nodes += 3;
  FStore->SetLoadedResultGroups(groups);
  EXPECT_EQ(utot.NodeBuffer(), std::vector<double>(3 * (FProject.Nodes + 1), 0.0));
  EXPECT_EQ(putot.NodeBuffer(), std::vector<double>(3 * (FProject.Nodes + 1), 0.0));

  // Unloading the groups (as for memory) keeps nothing.
  FStore->ResetLoadedResultGroups();
  EXPECT_EQ(utot.MemoryBytes(), 0u);
  EXPECT_EQ(putot.MemoryBytes(), 0u);
  buffer_detail::MinItemsPerTask() = savedMinItems;
}

TEST_F(ResultDataTest, InterpolationComputesStrainsOnlyForTheGivenGroups) {
  FStore->SetLoadedResultGroups({rgTotalDisplacements, rgTotalStrains});
  // u = (0.002 x, -0.001 y): Exx = 0.002, Eyy = -0.001 everywhere.
  for (const TNode& node : FMesh.Nodes)
    FStore->GetVectorContourBuffer(ctUtot).SetVector(node.ID(), 0.002 * node.Coord().X, -0.001 * node.Coord().Y, 0);
  FStore->InterpolateData({}, FMesh.Nodes, FMesh.Elements);
  EXPECT_EQ(FStore->StrainBuffer(rgTotalStrains).StressPointCapacity(), 0);
  FStore->InterpolateData({rgTotalDisplacements, rgTotalStrains}, FMesh.Nodes, FMesh.Elements);
  const TStrainRec& strain = FStore->StrainBuffer(rgTotalStrains).StressPointStrain(NrStressPoints());
  EXPECT_NEAR(strain.Exx, 0.002, 1e-14);
  EXPECT_NEAR(strain.Eyy, -0.001, 1e-14);
  EXPECT_NEAR(strain.Gxy, 0.0, 1e-14);
}

TEST_F(ResultDataTest, ExtrapolationSmoothsTheLoadedBuffers) {
  FStore->SetLoadedResultGroups({rgStresses, rgSteadyPorePressure});
  // A linear field is reproduced exactly at every node by the smoothing.
  for (const TSoilElem* element : FMesh.Elements)
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      const TStressPoint* sp = element->GetStressPoint(k);
      FStore->StressData().SetStress(sp->ID(), -10 * sp->Coord().Y, 0, 0, 0, 0, 0);
      FStore->PSteadyWithSuction().SetStressPointValue(sp->ID(), -9.81 * (3 - sp->Coord().Y));
    }
  FStore->PSteadyWithSuction().SetHasValueInStressPoints(true);
  auto expectNodeValues = [&] {
    for (const TSoilElem* element : FMesh.Elements)
      for (const TNode* node : element->Nodes()) {
        EXPECT_NEAR(FStore->StressData().NodeStress(node->ID(), *element, true).Sxx, -10 * node->Coord().Y, 1e-9);
        EXPECT_NEAR(FStore->PSteadyWithSuction().NodeValue(node->ID(), *element, true), -9.81 * (3 - node->Coord().Y),
                    1e-9);
      }
  };
  // Displacements alone smooth nothing and build no smoothing information.
  FStore->ExtrapolateData({rgTotalDisplacements}, FMesh.Nodes, FMesh.Elements);
  EXPECT_FALSE(FStore->NodeSmoothInformation().Built());
  FStore->ExtrapolateData({rgStresses, rgSteadyPorePressure}, FMesh.Nodes, FMesh.Elements);
  expectNodeValues();
  // A later load of the displacements leaves the information the smoothed
  // buffers read their node values through.
  FStore->ExtrapolateData({rgTotalDisplacements}, FMesh.Nodes, FMesh.Elements);
  EXPECT_TRUE(FStore->NodeSmoothInformation().Built());
  expectNodeValues();
}

// The node IDs the interpolation's checks read serve the smoothing table of
// the extrapolation right after it: the smoothed values have the bits of an
// extrapolation on its own. They are forgotten by the next extrapolation,
// whether it smooths or not.
TEST_F(ResultDataTest, TheExtrapolationAfterAnInterpolationHasTheBitsOfOneOnItsOwn) {
  const int savedMinItems = buffer_detail::MinItemsPerTask();
  buffer_detail::MinItemsPerTask() = 3;  // ranges that split the table's blocks
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 24, 8, 0.5);  // more than one block of elements
  FProject.SoilElements = mesh.Elements.Count();
  FProject.Nodes = mesh.Nodes.Count();
  mesh.Elements.Items(3)->SetIsFiltered(true);
  mesh.Elements.Items(300)->SetIsActive(false);
  const TResultGroupSet groups{rgTotalDisplacements, rgStresses, rgSteadyPorePressure};
  TResultData alone(FProject, &FStructures, false);
  for (TResultData* store : {FStore.get(), &alone}) {
    store->SetLoadedResultGroups(groups);
    for (const TSoilElem* element : mesh.Elements)
      for (int k = 0; k < element->NrStressPoints(); ++k) {
        const TStressPoint* sp = element->GetStressPoint(k);
        const double x = sp->Coord().X, y = sp->Coord().Y;
        store->StressData().SetStress(sp->ID(), std::sin(x) * y, -y, 0.1 * x, std::cos(3 * y), x * x, 1 / (1 + y));
        store->PSteadyWithSuction().SetStressPointValue(sp->ID(), std::exp(-x) * (y - 3));
      }
    store->PSteadyWithSuction().SetHasValueInStressPoints(true);
    for (const TNode& node : mesh.Nodes)
      store->GetVectorContourBuffer(ctUtot).SetVector(node.ID(), node.Coord().Y, 0, 0);
  }
  const std::size_t rowBytes = sizeof(std::int32_t) * 6 * static_cast<std::size_t>(mesh.Elements.Count());
  const std::size_t filled = FStore->MemoryBytes();
  FStore->InterpolateData(groups, mesh.Nodes, mesh.Elements);
  EXPECT_GE(FStore->MemoryBytes(), filled + rowBytes);
  FStore->ExtrapolateData(groups, mesh.Nodes, mesh.Elements);
  alone.ExtrapolateData(groups, mesh.Nodes, mesh.Elements);
  for (TResultData* store : {FStore.get(), &alone}) store->SmoothRemainingNodes();
  for (const TSoilElem* element : mesh.Elements)
    for (const TNode* node : element->Nodes()) {
      const TStressRec a = FStore->StressData().NodeStress(node->ID(), *element, true);
      const TStressRec b = alone.StressData().NodeStress(node->ID(), *element, true);
      ASSERT_EQ(std::memcmp(&a, &b, sizeof(TStressRec)), 0) << "node " << node->ID();
      ASSERT_EQ(std::bit_cast<std::uint64_t>(FStore->PSteadyWithSuction().NodeValue(node->ID(), *element, true)),
                std::bit_cast<std::uint64_t>(alone.PSteadyWithSuction().NodeValue(node->ID(), *element, true)));
    }
  // An extrapolation that smooths nothing forgets them too.
  FStore->InterpolateData(groups, mesh.Nodes, mesh.Elements);
  const std::size_t interpolated = FStore->MemoryBytes();
  FStore->ExtrapolateData({rgTotalDisplacements}, mesh.Nodes, mesh.Elements);
  EXPECT_LE(FStore->MemoryBytes() + rowBytes, interpolated);
  buffer_detail::MinItemsPerTask() = savedMinItems;
}

TEST_F(ResultDataTest, LengthUnitChangeMakesDisplacementsAThousandTimesLarger) {
  FStore->SetLoadedResultGroups({rgTotalDisplacements});
  TSoilElem* element = Element(0);
  TNode* node = element->Nodes()[0];
  FStore->GetVectorContourBuffer(ctUtot).SetVector(node->ID(), 0.0125, -0.5, 0);
  const double before = FStore->GetScalarData(ctUx, element, node, 0, 0.0, false);
  EXPECT_EQ(before, 0.0125);

  // m -> mm: the query converts from the storage units.
  FProject.Presentation.Length().SetProjectUnit("mm");
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctUx, element, node, 0, 0.0, false), 1000 * before);
  EXPECT_DOUBLE_EQ(FStore->GetSoilNodeContourTypeVector(ctUtot, element, node, 0, 0.0, false).Y, -500.0);

  // The store rescales its buffers; the query still converts only once.
  EXPECT_TRUE(FStore->UnitsChanged());
  EXPECT_DOUBLE_EQ(FStore->GetVectorContourBuffer(ctUtot).GetX(node->ID()), 12.5);
  EXPECT_DOUBLE_EQ(FStore->HeldUnitScale(rgTotalDisplacements), 1000.0);
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctUx, element, node, 0, 0.0, false), 1000 * before);

  // A group loaded after the change holds storage units again.
  FStore->ResetLoadedResultGroups();
  FStore->SetLoadedResultGroups({rgTotalDisplacements});
  FStore->GetVectorContourBuffer(ctUtot).SetVector(node->ID(), 0.0125, 0, 0);
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctUx, element, node, 0, 0.0, false), 1000 * before);
}

TEST_F(ResultDataTest, ModelValuesAreConvertedOnceToo) {
  TSoilElem* element = Element(1);
  TNode* node = element->Nodes()[2];
  const double x = node->Coord().X;
  ASSERT_NE(x, 0.0);
  TLinearStructure beam(1, 2, fsBeam);
  beam.SetNode(0, &FMesh.Nodes[0]);
  beam.SetNode(1, &FMesh.Nodes[2]);
  beam.CreateForces();
  beam.Forces().Get(FMesh.Nodes[0].ID())->SetResult(TStructureForces::rtN, -250);
  auto beamN = [&] { return FStore->GetScalarData(ctLinearStructureN, &beam, &FMesh.Nodes[0], stNoSmoothing); };
  EXPECT_EQ(beamN(), -250);

  FProject.Presentation.Length().SetProjectUnit("mm");
  FProject.Presentation.SetForceProjectUnit("MN");
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctX, element, node, 0, 0.0, false), 1000 * x);
  EXPECT_DOUBLE_EQ(beamN(), -0.25);
  // The data model rescales its coordinates and says so; the query then
  // converts them only once.
  FMesh.Nodes.ConvertCoord(1000);
  FStore->SetModelUnitScale(utDistance, 1000);
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctX, element, node, 0, 0.0, false), 1000 * x);
  EXPECT_DOUBLE_EQ(beamN(), -0.25);
}

TEST_F(ResultDataTest, ForceUnitChangeMakesStressesAThousandTimesSmaller) {
  FStore->SetLoadedResultGroups({rgStresses});
  TSoilElem* element = Element(2);
  TStressPoint* sp = element->GetStressPoint(1);
  FStore->StressData().SetStress(sp->ID(), -150, -300, -150, 20, 0, 0);
  const double before = FStore->GetScalarData(ctSigxxE, element, sp, 0, 0.0);
  EXPECT_EQ(before, -150);
  FProject.Presentation.SetForceProjectUnit("MN");  // kPa -> MPa
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctSigxxE, element, sp, 0, 0.0), 0.001 * before);
  EXPECT_TRUE(FStore->UnitsChanged());
  EXPECT_DOUBLE_EQ(FStore->StressData().StressPointStress(sp->ID()).Sxx, -0.15);
  EXPECT_DOUBLE_EQ(FStore->GetScalarData(ctSigxxE, element, sp, 0, 0.0), 0.001 * before);
}

TEST_F(ResultDataTest, UnitChangesRescaleTheirBuffersOnly) {
  FStore->SetLoadedResultGroups({rgHydraulicGradient, rgGroundwaterFlow, rgTemperature, rgStresses});
  FStore->HydraulicGradientData().SetVector(1, 0.5, 0.25, 0);
  FStore->FlowVectorData().SetVector(1, 2, 0, 0);
  FStore->SPValueBuffer(rgTemperature).SetValue(1, 300);
  FStore->StressData().SetStress(1, -100, 0, 0, 0, 0, 0);

  // Only the temperature unit: nothing is rescaled.
  FProject.Presentation.Temperature().SetProjectUnit("\u00B0C");
  EXPECT_FALSE(FStore->UnitsChanged());
  EXPECT_EQ(FStore->SPValueBuffer(rgTemperature).StressPointValue(1), 300);

  // Length m -> mm: flows (L/T) change, the gradient (L/L) and stresses keep.
  FProject.Presentation.Length().SetProjectUnit("mm");
  EXPECT_TRUE(FStore->UnitsChanged());
  EXPECT_DOUBLE_EQ(FStore->FlowVectorData().StressPointVector(1).X, 2000);
  EXPECT_EQ(FStore->HydraulicGradientData().StressPointVector(1).X, 0.5);
  EXPECT_DOUBLE_EQ(FStore->StressData().StressPointStress(1).Sxx, -100 * 1e-6);
}

TEST_F(ResultDataTest, FootForcesByChainOfTheEmbeddedPile) {
  auto* pile =
      static_cast<TLinearStructure*>(FStructures.Add(std::make_unique<TLinearStructure>(1, 2, fsEmbeddedPile)));
  pile->SetNode(0, &FMesh.Nodes[0]);
  pile->SetNode(1, &FMesh.Nodes[4]);
  pile->SetChainNo(4);
  TStructureFootData feet[3];
  feet[0].NodeNo = FMesh.Nodes[4].ID();
  feet[1].NodeNo = 999;
  feet[2].NodeNo = FMesh.Nodes[0].ID();
  FStore->InitializeEmbeddedPilesFootData(feet);
  ASSERT_EQ(FStore->EmbeddedPilesFootForces().size(), 3U);
  EXPECT_EQ(FStore->EmbeddedPilesFootForces()[0].ChainNo, 4);
  EXPECT_EQ(FStore->EmbeddedPilesFootForces()[1].ChainNo, -1);
  FStore->EmbeddedPilesFootForces()[0].FNValue = -120;
  FStore->EmbeddedPilesFootForces()[2].FNValue = -80;  // the last foot of the chain counts
  EXPECT_EQ(FStore->GetFootForceN(4), -80);
  EXPECT_EQ(FStore->GetFootForceNodeID(4), FMesh.Nodes[0].ID());
  EXPECT_EQ(FStore->GetFootForceN(5), 0);
  EXPECT_EQ(FStore->GetFootForceS(5), 0);
  EXPECT_EQ(FStore->GetFootForceNodeID(5), -1);
}

TEST_F(ResultDataTest, ElasticZonesFindThePileMaterialByMaterialSet) {
  auto addPile = [&](std::int32_t matSet, std::int32_t chainNo, bool enabled) {
    auto* pile =
        static_cast<TLinearStructure*>(FStructures.Add(std::make_unique<TLinearStructure>(1, 2, fsEmbeddedPile)));
    pile->SetNode(0, &FMesh.Nodes[0]);
    pile->SetNode(1, &FMesh.Nodes[8]);
    pile->SetMaterialID(matSet);
    pile->SetChainNo(chainNo);
    pile->SetEnabled(enabled);
  };
  // A solid circle of radius 0.2: sqrt(A / pi) = 0.2 beats sqrt((Izz + Iyy) / A).
  const double r = 0.2, area = M_PI * r * r, inertia = M_PI * r * r * r * r / 4;
  FProject.PileSections[3] = {area, inertia, inertia};
  addPile(3, 9, true);   // material 3, chain 9: found by its material set
  addPile(9, 3, true);   // no material 9: no zone, whatever its chain number
  addPile(3, 1, false);  // disabled
  const std::vector<TRoundedCylinder>& zones = FStore->ElasticZones();
  ASSERT_EQ(zones.size(), 1U);
  EXPECT_DOUBLE_EQ(zones[0].Cylinder.Radius, 0.2);
  FProject.PileSections[3] = {0.0, inertia, inertia};
  EXPECT_EQ(FStore->ElasticZones().size(), 1U);  // kept until Reset
  FStore->Reset();
  ASSERT_EQ(FStore->ElasticZones().size(), 1U);
  EXPECT_EQ(FStore->ElasticZones()[0].Cylinder.Radius, 0.0);
}

TEST_F(ResultDataTest, GroupCountsThatOverflowRaise) {
  FProject.SoilElements = 1 << 30;
  FProject.StressPointsPerElement = 16;
  EXPECT_THROW(FStore->SetLoadedResultGroups({rgStresses}), runtime::EMathError);
}

}  // namespace vrk::results::store_test
