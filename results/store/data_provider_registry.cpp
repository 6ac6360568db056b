/*
 * Keeps one process-wide table of provider factories and the chains built from them. Registering a
 * class fills the table and drops the chains; the first call of Chain after that builds all of
 * them at once, and later calls only check a flag. The GetDataProviderFor overloads reduce an
 * entity to a chain number and end in Chain. One mutex serialises registering, building and
 * dropping, while reading a built chain takes no lock.
 */
#include "results/store/data_provider_registry.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>

#include "model/structures/structure.h"
#include "objectmodel/hidden_toggles.h"

namespace vrk::results {

namespace {

struct TRegistryState {
  std::mutex Lock;
  std::map<std::string, TDataProviderFactory> Classes;
  // Indexed by the TDataProviderChain value; the slots are null until BuildChains has run.
  std::array<std::unique_ptr<TRootDataProvider>, kDataProviderChainCount> Chains;
  // Queries read the chains without the lock once they are built.
  std::atomic<bool> Built{false};
};

// The state is constructed on the first call, so a unit may register its classes during static
// initialisation, whatever order the units are initialised in.
TRegistryState& State() {
  static TRegistryState state;
  return state;
}

// The caller holds Lock, which is not recursive, so a factory called from here must not call back
// into the registry. The toggle is read once, which makes all chains of one build agree on it.
void BuildChains(TRegistryState& state) {
  const bool rodkin = objectmodel::HiddenSettingEnabled("OUTPUT_RODKIN");
  // The order of building has no effect; this is the order the chains were
  // always built in.
  for (int chain : {0, 1, 2, 3, 4, 5, 7, 6}) {
    // The root must exist before its providers, because each factory receives its address. Moving
    // the unique_ptr into the slot later leaves that address unchanged.
    auto root = std::make_unique<TRootDataProvider>();
    for (const std::string& name :
         TDataProviderRegistry::ChainClassNames(static_cast<TDataProviderChain>(chain), rodkin)) {
      const auto found = state.Classes.find(name);
      if (found != state.Classes.end()) root->Adopt(found->second(root.get()));
    }
    state.Chains[static_cast<std::size_t>(chain)] = std::move(root);
  }
  // Set only after every slot is filled: a thread that reads true with acquire order in Chain also
  // sees the complete chains.
  state.Built.store(true, std::memory_order_release);
}

// The caller holds Lock, but a query that finds Built true takes no lock, so only the rule that no
// query is in progress protects it here. References returned by Chain earlier are dangling
// afterwards.
void DropChains(TRegistryState& state) {
  for (auto& chain : state.Chains) chain.reset();
  state.Built.store(false, std::memory_order_release);
}

}  // namespace

void RegisterDataProviderClass(const std::string& className, TDataProviderFactory factory) {
  TRegistryState& state = State();
  std::lock_guard guard(state.Lock);
  state.Classes[className] = std::move(factory);
  DropChains(state);
}

void UnregisterAllDataProviderClasses() {
  TRegistryState& state = State();
  std::lock_guard guard(state.Lock);
  state.Classes.clear();
  DropChains(state);
}

// The order of the names is the order of asking, so an earlier class takes precedence when several
// can answer. Each name must match its registered name exactly, or BuildChains skips it.
std::vector<std::string> TDataProviderRegistry::ChainClassNames(TDataProviderChain chain, bool rodkin) {
  switch (chain) {
    case dpcSoilElement: return {"TAtomicSoilDataProvider"};
    case dpcSoilNode:
      return {rodkin ? "TAtomicNodeDataProviderRodkin" : "TAtomicSoilNodeDataProvider",
              "TAtomicSoilDataProvider",
              "TDerivedPointDataProvider",
              "TDerivedNodeDataProvider",
              "TDerivedDisplacementDataProvider",
              "TDerivedWaterDataProvider",
              "TDerivedFlowDataProvider",
              "TDerivedStressDataProvider",
              "TDerivedStrainDataProvider",
              "TDerivedSoilDataProvider"};
    case dpcSoilStressPoint:
      return {rodkin ? "TAtomicStressPointDataProviderRodkin" : "TAtomicSoilStressPointDataProvider",
              "TDerivedPointDataProvider",
              "TDerivedWaterDataProvider",
              "TDerivedFlowDataProvider",
              "TDerivedStressDataProvider",
              "TDerivedStrainDataProvider",
              "TDerivedSoilDataProvider",
              "TDerivedVectorFromScalarDataProvider"};
    case dpcMaterialPoint:
      // With the toggle off the chain has no providers, so a material point query goes straight to
      // the error mode of its context.
      if (rodkin) return {"TAtomicMaterialPointDataProviderRodkin"};
      return {};
    case dpcStructure: return {"TAtomicStructureDataProvider"};
    case dpcStructureNode:
      return {"TAtomicStructureNodeDataProvider",  "TAtomicStructureDataProvider",     "TDerivedPointDataProvider",
              "TDerivedStructureNodeDataProvider", "TDerivedDisplacementDataProvider", "TDerivedWaterDataProvider",
              "TDerivedStructureDataProvider",     "TDerivedFlowDataProvider"};
    case dpcStructureStressPoint:
      return {"TAtomicStructureStressPointDataProvider", "TDerivedPointDataProvider", "TDerivedWaterDataProvider",
              "TDerivedStructureDataProvider"};
    case dpcWaterLoadNode:
      return {"TAtomicWaterLoadDataProvider",      "TAtomicStructureNodeDataProvider",
              "TAtomicStructureDataProvider",      "TDerivedPointDataProvider",
              "TDerivedStructureNodeDataProvider", "TDerivedStructureWaterDataProvider"};
  }
  return {};
}

TRootDataProvider& TDataProviderRegistry::Chain(TDataProviderChain chain) {
  TRegistryState& state = State();
  if (!state.Built.load(std::memory_order_acquire)) {
    std::lock_guard guard(state.Lock);
    // Checked again under the lock: of two threads that both saw false, the second waits and then
    // finds the chains built.
    if (!state.Built.load(std::memory_order_relaxed)) BuildChains(state);
  }
  return *state.Chains.at(chain);
}

// One lock spans both steps, so no registration can come between them.
void TDataProviderRegistry::ReInitialize() {
  TRegistryState& state = State();
  std::lock_guard guard(state.Lock);
  DropChains(state);
  BuildChains(state);
}

// The registered factories stay, which is what lets a later query build the chains again.
void TDataProviderRegistry::Finalize() {
  TRegistryState& state = State();
  std::lock_guard guard(state.Lock);
  DropChains(state);
}

TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, model::TSoilElem*) {
  return Chain(dpcSoilElement);
}
TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, model::TSoilElem*, model::TNode*) {
  return Chain(dpcSoilNode);
}
TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, model::TSoilElem*, model::TStressPoint*) {
  return Chain(dpcSoilStressPoint);
}
TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, TMaterialPoint) {
  return Chain(dpcMaterialPoint);
}
TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, model::TStructure*) {
  return Chain(dpcStructure);
}
TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, model::TStructure* structure,
                                                             model::TNode*) {
  // A null structure is not dereferenced and gets the ordinary structure-node chain.
  if (structure != nullptr && structure->StructureType() == model::fsWDistLoad) return Chain(dpcWaterLoadNode);
  return Chain(dpcStructureNode);
}
// The water-load distinction is made for nodes only; stress points of such a structure share this
// chain.
TRootDataProvider& TDataProviderRegistry::GetDataProviderFor(TResultData*, model::TStructure*, model::TStressPoint*) {
  return Chain(dpcStructureStressPoint);
}

}  // namespace vrk::results
