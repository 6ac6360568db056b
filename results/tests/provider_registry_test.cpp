// The registry's eight chains: which provider classes each holds in which
// order, the choice of chain per entity, the in-house library switch and the
// empty material-point chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/structures/structure.h"
#include "objectmodel/hidden_toggles.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::registry_test {

// Stands for any provider class; remembers the name it was registered as.
class TProbeProvider : public TDataProvider {
 public:
  TProbeProvider(TRootDataProvider* root, std::string name) : TDataProvider(root), Name(std::move(name)) {}
  std::string Name;
};

// Every provider class of the program, in no particular order.
const char* const kAllClasses[] = {
    "TAtomicSoilDataProvider",
    "TAtomicSoilNodeDataProvider",
    "TAtomicNodeDataProviderRodkin",
    "TAtomicSoilStressPointDataProvider",
    "TAtomicStressPointDataProviderRodkin",
    "TAtomicMaterialPointDataProviderRodkin",
    "TAtomicStructureDataProvider",
    "TAtomicStructureNodeDataProvider",
    "TAtomicStructureStressPointDataProvider",
    "TAtomicWaterLoadDataProvider",
    "TDerivedPointDataProvider",
    "TDerivedNodeDataProvider",
    "TDerivedDisplacementDataProvider",
    "TDerivedWaterDataProvider",
    "TDerivedFlowDataProvider",
    "TDerivedStressDataProvider",
    "TDerivedStrainDataProvider",
    "TDerivedSoilDataProvider",
    "TDerivedVectorFromScalarDataProvider",
    "TDerivedStructureNodeDataProvider",
    "TDerivedStructureDataProvider",
    "TDerivedStructureWaterDataProvider",
};

// Gives each test an empty class table and puts the program's own providers back afterwards. The
// registry is reached through static calls, so whatever a test registers or switches on outlives
// the fixture object unless TearDown undoes it.
class ProviderRegistryTest : public ::testing::Test {
 protected:
  // The library's start-up registers the real providers; these tests build
  // chains of probes only.
  void SetUp() override {
    model::InitializeDataModelTexts();
    // Names casts each provider to the probe type, so no real class may be registered while a test
    // builds its chains.
    UnregisterAllDataProviderClasses();
  }
  void TearDown() override {
    // Must go before the next chains are built: a toggle left on would put the Rodkin classes at
    // the front of chains in later tests.
    objectmodel::ClearHiddenSetting("OUTPUT_RODKIN");
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  static void RegisterAll() {
    // The array order differs from the chain order, for example TAtomicSoilDataProvider stands
    // before TAtomicSoilNodeDataProvider here but after it in the soil node chain. The orders
    // expected below therefore have to come from the registry, not from the order of registration.
    for (const char* name : kAllClasses)
      RegisterDataProviderClass(name, [name](TRootDataProvider* root) -> std::unique_ptr<TDataProvider> {
        // The lambda holds a copy of the pointer to a string literal, which stays valid when the
        // factory runs long after this loop has ended.
        return std::make_unique<TProbeProvider>(root, name);
      });
  }

  static std::vector<std::string> Names(const TRootDataProvider& root) {
    std::vector<std::string> names;
    // The cast is unchecked and holds only while every registered class makes a TProbeProvider.
    // The names are copied out, so the result doesn't depend on the chain afterwards.
    for (const auto& provider : root.DataProviders()) names.push_back(static_cast<TProbeProvider&>(*provider).Name);
    return names;
  }
};

TEST_F(ProviderRegistryTest, ChainsHoldTheirProvidersInOrder) {
  RegisterAll();
  TDataProviderRegistry::ReInitialize();
  using V = std::vector<std::string>;
  // The vectors are compared element by element, so a missing, extra or swapped provider fails the
  // test.
  const V soilNode{"TAtomicSoilNodeDataProvider", "TAtomicSoilDataProvider",          "TDerivedPointDataProvider",
                   "TDerivedNodeDataProvider",    "TDerivedDisplacementDataProvider", "TDerivedWaterDataProvider",
                   "TDerivedFlowDataProvider",    "TDerivedStressDataProvider",       "TDerivedStrainDataProvider",
                   "TDerivedSoilDataProvider"};
  // Unlike the soil node chain, this one has no node or displacement provider and ends with
  // TDerivedVectorFromScalarDataProvider.
  const V soilStressPoint{"TAtomicSoilStressPointDataProvider", "TDerivedPointDataProvider",
                          "TDerivedWaterDataProvider",          "TDerivedFlowDataProvider",
                          "TDerivedStressDataProvider",         "TDerivedStrainDataProvider",
                          "TDerivedSoilDataProvider",           "TDerivedVectorFromScalarDataProvider"};
  // The flow provider comes last here, after the structure one, while in both soil chains it
  // directly follows the water provider.
  const V structureNode{"TAtomicStructureNodeDataProvider", "TAtomicStructureDataProvider",
                        "TDerivedPointDataProvider",        "TDerivedStructureNodeDataProvider",
                        "TDerivedDisplacementDataProvider", "TDerivedWaterDataProvider",
                        "TDerivedStructureDataProvider",    "TDerivedFlowDataProvider"};
  const V structureStressPoint{"TAtomicStructureStressPointDataProvider", "TDerivedPointDataProvider",
                               "TDerivedWaterDataProvider", "TDerivedStructureDataProvider"};
  // The first five of the structure node chain's providers are not enough to tell the two apart:
  // here the water load provider leads, and TDerivedStructureWaterDataProvider stands where the
  // other has displacement, water, structure and flow.
  const V waterLoadNode{"TAtomicWaterLoadDataProvider",      "TAtomicStructureNodeDataProvider",
                        "TAtomicStructureDataProvider",      "TDerivedPointDataProvider",
                        "TDerivedStructureNodeDataProvider", "TDerivedStructureWaterDataProvider"};
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilElement)), V{"TAtomicSoilDataProvider"});
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilNode)), soilNode);
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilStressPoint)), soilStressPoint);
  // Empty although TAtomicMaterialPointDataProviderRodkin is registered: that class joins only
  // with OUTPUT_RODKIN on.
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcMaterialPoint)), V{});
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcStructure)), V{"TAtomicStructureDataProvider"});
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcStructureNode)), structureNode);
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcStructureStressPoint)), structureStressPoint);
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcWaterLoadNode)), waterLoadNode);
  // The cast relies on the chain enumerators running from 0 to kDataProviderChainCount - 1 without
  // gaps.
  for (int chain = 0; chain < kDataProviderChainCount; ++chain)
    EXPECT_FALSE(TDataProviderRegistry::Chain(static_cast<TDataProviderChain>(chain)).HasLocalCaching());
}

TEST_F(ProviderRegistryTest, InHouseLibraryProvidersLeadAfterReInitialize) {
  RegisterAll();
  TDataProviderRegistry::ReInitialize();
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilNode)).front(), "TAtomicSoilNodeDataProvider");
  objectmodel::SetHiddenSetting("OUTPUT_RODKIN", true);
  // The toggle is read when the chains are built, not at each query.
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilNode)).front(), "TAtomicSoilNodeDataProvider");
  TDataProviderRegistry::ReInitialize();
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilNode)).front(), "TAtomicNodeDataProviderRodkin");
  // The chain has ten providers with the toggle off as well, so the in-house class takes a place
  // in it and does not become an eleventh entry.
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilNode)).size(), 10U);
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilStressPoint)).front(), "TAtomicStressPointDataProviderRodkin");
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcMaterialPoint)),
            std::vector<std::string>{"TAtomicMaterialPointDataProviderRodkin"});
}

TEST_F(ProviderRegistryTest, UnregisteredClassesAreLeftOut) {
  RegisterDataProviderClass("TDerivedSoilDataProvider", [](TRootDataProvider* root) -> std::unique_ptr<TDataProvider> {
    return std::make_unique<TProbeProvider>(root, "TDerivedSoilDataProvider");
  });
  // Nine of the ten classes of this chain are unregistered; they are skipped without leaving null
  // entries, which Names would dereference.
  EXPECT_EQ(Names(TDataProviderRegistry::Chain(dpcSoilNode)), std::vector<std::string>{"TDerivedSoilDataProvider"});
  // The only class of this chain is unregistered, yet the chain itself can still be asked for and
  // is merely empty.
  EXPECT_TRUE(TDataProviderRegistry::Chain(dpcSoilElement).DataProviders().empty());
}

TEST_F(ProviderRegistryTest, StructureNodeOfAWaterLoadGetsTheWaterLoadChain) {
  model::TLinearStructure waterLoad(1, 2, model::fsWDistLoad);
  model::TLinearStructure beam(2, 2, model::fsBeam);
  // The chains are told apart by address: no class is registered in this test, so both are empty
  // and their contents would compare equal.
  TRootDataProvider& waterChain = TDataProviderRegistry::Chain(dpcWaterLoadNode);
  TRootDataProvider& nodeChain = TDataProviderRegistry::Chain(dpcStructureNode);
  // The node is null, so the choice rests on the type of the structure alone. The cast gives the
  // null pointer the node type for overload resolution.
  EXPECT_EQ(&TDataProviderRegistry::GetDataProviderFor(nullptr, &waterLoad, static_cast<model::TNode*>(nullptr)),
            &waterChain);
  EXPECT_EQ(&TDataProviderRegistry::GetDataProviderFor(nullptr, &beam, static_cast<model::TNode*>(nullptr)),
            &nodeChain);
  // Without a structure the choice falls back to the plain structure node chain.
  EXPECT_EQ(&TDataProviderRegistry::GetDataProviderFor(nullptr, static_cast<model::TStructure*>(nullptr),
                                                       static_cast<model::TNode*>(nullptr)),
            &nodeChain);
}

TEST_F(ProviderRegistryTest, MaterialPointQueriesFindAnEmptyChain) {
  // With every class registered, the empty chain results from the toggle being off and not from a
  // missing registration.
  RegisterAll();
  TDataProviderRegistry::ReInitialize();
  testing::TStoreTestProject project;
  TResultData store(project, nullptr, false);
  // Without a flag argument a value that no provider delivers is reported by an exception; with
  // one, the same query returns NaN and sets the flag.
  EXPECT_THROW(store.GetScalarData(model::ctUx, TMaterialPoint{42}, 0, 0.0), EDataProviderResultNotAvailable);
  // Starts as false so that the true expected below can only come from the query.
  bool flag = false;
  EXPECT_TRUE(std::isnan(store.GetScalarData(model::ctUx, TMaterialPoint{42}, 0, 0.0, &flag)));
  EXPECT_TRUE(flag);
}

}  // namespace vrk::results::registry_test
