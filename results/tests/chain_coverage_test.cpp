// Which provider of each chain takes a query, for every contour type and
// kind, on a fully populated step: every loaded group, a soil node and
// stress point, a beam with node and stress-point forces and a distributed
// water load. The expected takers are in data/chain_coverage.txt (chain,
// kind, contour type, provider; a contour type not listed is taken by
// nobody).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_loads.h"
#include "results/providers/provider_project.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::chain_coverage_test {

using namespace vrk::model;

// Stands in for the project. Its answers are constant or default-constructed, so in these tests
// the taker of a query follows from the store and the query context. ThreeD is the one switch, and
// a test may flip it after SetUp.
class TCoverageProject : public testing::TStoreTestProject, public IProviderProject {
 public:
  bool ThreeD = false;
  bool Is3D() const override { return ThreeD; }
  TProviderStepInfo StepInfo() const override { return {}; }
  TSoilMaterialGates MaterialGates(const TCluster&) const override { return {}; }
  TMaterialProperties SoilMaterialProperties(const TCluster&) const override { return {}; }
  bool IsAxisymmetric() const override { return false; }
  bool InterfaceStrength(std::int32_t, TInterfaceStrength&) const override { return false; }
  // Succeeds for every structure type and number, so no provider is turned down for want of a
  // spacing.
  bool StructureSpacing(TStructureType, std::int32_t, double& spacing) const override {
    spacing = 1;
    return true;
  }
};

// The class name of the provider of "chain" that takes the query first, or
// "" when none does. Inner queries return their default instead of raising.
template <class V, class Ask>
std::string Taker(TRootDataProvider& chain, Ask ask) {
  // The walk follows the order of DataProviders() and ends at the first taker, so a later provider
  // that would also take the query goes unreported.
  for (const auto& provider : chain.DataProviders()) {
    // Each provider gets a fresh value, which is then dropped: only the returned bool counts here.
    V value{};
    bool taken = false;
    try {
      taken = ask(*provider, value);
    } catch (const std::exception& error) {
      // An exception ends the walk and becomes the taker's name. The text contains spaces while an
      // expected name is read as one word, so it can never match and shows up as a mismatch with
      // its cause.
      return provider->QualifiedName() + " raised " + error.what();
    }
    if (taken) {
      const std::string name = provider->QualifiedName();
      // Keeps what follows the last dot: "a.b.TFoo" gives "TFoo". Without a dot, npos + 1 wraps to
      // 0 and the whole name stays.
      return name.substr(name.rfind('.') + 1);
    }
  }
  return "";
}

class ChainCoverageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    // The chains are reached through static calls and outlive a single test, so registration
    // starts from an emptied registry here, and TearDown leaves a freshly registered one behind.
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    FMesh.BuildTriangles(6, 2, 1, 1.0);
    // The counts the project reports have to agree with the mesh built above: 6 nodes per element,
    // and 3 stress points per element here, in Strain and in the state parameter filling below.
    FProject.SoilElements = FMesh.Elements.Count();
    FProject.StressPointsPerElement = 3;
    FProject.Nodes = FMesh.Nodes.Count();
    FProject.NodesPerElement = 6;
    FProject.Strain.NrStressPointsPerElement = 3;
    FProject.SetAllUnits("m", "kN");
    FStore = std::make_unique<TResultData>(FProject, nullptr, false);
    TResultGroupSet all;
    // The range includes kMaxResultGroup. Groups 7, 9 and 19 stay out of the set, and the same set
    // is used for loading, interpolation and extrapolation.
    for (int g = 1; g <= kMaxResultGroup; ++g)
      if (g != 7 && g != 9 && g != 19) all.Include(static_cast<TResultGroup>(g));
    FStore->SetLoadedResultGroups(all);
    FStore->StateParamData().PrepareStressPointFilling(FProject.SoilElements * 3, 4);
    // These buffers are only prepared for the node count and no values are written, since the test
    // asks who answers, not with what.
    for (TContourType t : {ctUtot, ctdUtot, ctPUtot, ctSPUtot, ctVtot, ctAtot})
      FStore->GetVectorContourBuffer(t).PrepareNodeFilling(FMesh.Nodes.Count());
    // Walks the enum by its integer values, so an enumerator placed between these two ends is
    // prepared as well.
    for (int g = cegTotalDisplacement; g <= cegPhaseAcceleration; ++g)
      FStore->GetExtremeContourBuffer(static_cast<TContourExtremeGroup>(g)).PrepareNodeFilling(FMesh.Nodes.Count());
    FStore->PSteadyWithSuction().SetHasValueInStressPoints(true);
    FStore->PExcess().SetHasValueInStressPoints(true);
    FStore->InterpolateData(all, FMesh.Nodes, FMesh.Elements);
    FStore->ExtrapolateData(all, FMesh.Nodes, FMesh.Elements);

    FElement = FMesh.Elements.Items(0);
    // The same node serves the soil, beam and water load queries. The forces below are added under
    // its ID, so the structure queries ask about a node that has them.
    FNode = FElement->Nodes()[0];
    FBeamStressPoint = FBeam.AddStressPoint(1, {0, 0, 0});
    FBeam.CreateForces();
    FBeam.Forces().Add(FNode->ID());
    FWaterLoad.Forces().Add(FNode->ID());
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  // The takers of one chain and kind, by contour type.
  std::map<int, std::string> Takers(const std::string& chainName, const std::string& kind) {
    std::map<int, std::string> takers;
    // Covers every ordinal below kContourTypeCount, so a new contour type is queried without a
    // change here.
    for (int ordinal = 0; ordinal < static_cast<int>(kContourTypeCount); ++ordinal) {
      const auto t = static_cast<TContourType>(ordinal);
      TDataQueryContext context;
      TDataProviderChain chain{};
      if (chainName == "soilelement") {
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, FElement);
        chain = dpcSoilElement;
      } else if (chainName == "soilnode") {
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, FElement, FNode);
        chain = dpcSoilNode;
      } else if (chainName == "soilsp") {
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, FElement, FElement->GetStressPoint(0));
        chain = dpcSoilStressPoint;
      } else if (chainName == "structure") {
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, static_cast<TStructure*>(&FBeam));
        chain = dpcStructure;
      } else if (chainName == "structurenode") {
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, static_cast<TStructure*>(&FBeam), FNode);
        chain = dpcStructureNode;
      } else if (chainName == "structuresp") {
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, static_cast<TStructure*>(&FBeam),
                                                      static_cast<TStressPoint*>(FBeamStressPoint));
        chain = dpcStructureStressPoint;
      } else {
        // Any chain name not matched above ends up here; the test passes "waterload".
        context = TDataQueryContext::InitializeRecord(FStore.get(), t, static_cast<TStructure*>(&FWaterLoad), FNode);
        chain = dpcWaterLoadNode;
      }
      // Has to follow the branches, because each of them assigns the whole context and would
      // overwrite the mode.
      context.FErrorReportingMode = ermReturnDefault;
      TRootDataProvider& root = TDataProviderRegistry::Chain(chain);
      std::string taker;
      if (kind == "scalar")
        taker = Taker<double>(root, [&](TDataProvider& p, double& v) { return p.GetScalarData(context, v); });
      else if (kind == "vector")
        taker = Taker<geometry::TVrkPointRec>(
            root, [&](TDataProvider& p, geometry::TVrkPointRec& v) { return p.GetVectorData(context, v); });
      else if (kind == "stresstensor")
        taker =
            Taker<TStressRec>(root, [&](TDataProvider& p, TStressRec& v) { return p.GetStressTensorData(context, v); });
      else
        taker =
            Taker<TStrainRec>(root, [&](TDataProvider& p, TStrainRec& v) { return p.GetStrainTensorData(context, v); });
      // Types nobody takes get no entry, so count() == 0 means "not taken".
      if (!taker.empty()) takers[ordinal] = taker;
    }
    return takers;
  }

  testing::TTestMesh FMesh;
  TCoverageProject FProject;
  // Declared after the mesh and the project, so it is destroyed before them.
  std::unique_ptr<TResultData> FStore;
  // This pointer and FNode point into FMesh, and FBeamStressPoint comes from FBeam; the fixture
  // deletes none of them.
  TSoilElem* FElement = nullptr;
  TNode* FNode = nullptr;
  TLinearStructure FBeam{1, 0, fsBeam};
  TStructureStressPoint* FBeamStressPoint = nullptr;
  TStructureWDistLoad2d FWaterLoad{2, 0};
};

TEST_F(ChainCoverageTest, EveryChainTakesExactlyItsContourTypes) {
  std::map<std::pair<std::string, std::string>, std::map<int, std::string>> expected;
  std::ifstream file(std::string(VRK_TEST_DATA_DIR) + "/chain_coverage.txt");
  // Stops here because without the file every type would be expected to have no taker.
  ASSERT_TRUE(file.good());
  std::string chain, kind, provider;
  // Records are separated by whitespace. Reading ends at the first one whose ordinal is not a
  // number, and a repeated chain, kind and ordinal keeps the last provider.
  int ordinal = 0;
  while (file >> chain >> kind >> ordinal >> provider) expected[{chain, kind}][ordinal] = provider;
  for (const char* c : {"soilelement", "soilnode", "soilsp", "structure", "structurenode", "structuresp", "waterload"})
    for (const char* k : {"scalar", "vector", "stresstensor", "straintensor"}) {
      // A pair absent from the file yields an empty map, so all its types must then be taken by
      // nobody.
      const std::map<int, std::string> want = expected[{c, k}];
      const std::map<int, std::string> got = Takers(c, k);
      // Going through all ordinals rather than the listed ones catches both a lost taker and an
      // unexpected one: listed but not taken compares "nobody" with the provider's name, and the
      // reverse likewise.
      for (int o = 0; o < static_cast<int>(kContourTypeCount); ++o) {
        const auto w = want.find(o);
        const auto g = got.find(o);
        const std::string wantName = w == want.end() ? "nobody" : w->second;
        const std::string gotName = g == got.end() ? "nobody" : g->second;
        EXPECT_EQ(gotName, wantName) << c << " " << k << " contour type " << o;
      }
    }
}

// The SICN quality exists in 3D projects only, and there only for elements
// and surface structures.
TEST_F(ChainCoverageTest, SicnQualityIsTakenIn3DOnly) {
  EXPECT_EQ(Takers("soilelement", "scalar").count(ctQualitySICN), 0U);
  // The store and the registered providers stay as they are; the changed project answer alone has
  // to change the taker.
  FProject.ThreeD = true;
  // Indexing gives an empty string if nobody took the type, which fails the comparison instead of
  // throwing.
  EXPECT_EQ(Takers("soilelement", "scalar")[ctQualitySICN], "TAtomicSoilDataProvider");
  EXPECT_EQ(Takers("structure", "scalar").count(ctQualitySICN), 0U);  // a beam
}

}  // namespace vrk::results::chain_coverage_test
