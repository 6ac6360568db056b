/*
 * Chooses the state tracker a new leaf starts with by looking up the entity's dynamic class in one
 * process-wide map. Registration fills the map; the query and the creation share Find, and a class
 * without an entry gets the default tracker. CreateWaterLoadStateTracker has the constructor
 * signature and reads the group state captured by the manager.
 */
#include "model/entitystates/leaf_state_tracker_factory.h"

#include <typeinfo>
#include <unordered_map>

#include "model/entitystates/state_entity.h"
#include "model/entitystates/state_manager.h"

namespace vrk::model {

namespace {

std::unordered_map<std::type_index, TLeafStateTrackerFactory::TStateTrackerConstructorFuncRef>& TrackerRegistry() {
  // Built on the first call, so a registration made during static initialisation elsewhere finds
  // the map ready.
  static std::unordered_map<std::type_index, TLeafStateTrackerFactory::TStateTrackerConstructorFuncRef> registry;
  return registry;
}

const TLeafStateTrackerFactory::TStateTrackerConstructorFuncRef* Find(const IStateEntity* entity) {
  if (!entity) return nullptr;
  // typeid of the dereferenced object gives its dynamic type, so a subclass of a registered class
  // is not found.
  const auto found = TrackerRegistry().find(std::type_index(typeid(*entity)));
  return found == TrackerRegistry().end() ? nullptr : &found->second;
}

}  // namespace

void TLeafStateTrackerFactory::RegisterStateTrackerConstructorFor(std::type_index entityClass,
                                                                  TStateTrackerConstructorFuncRef constructor) {
  TrackerRegistry().insert_or_assign(entityClass, std::move(constructor));
}

bool TLeafStateTrackerFactory::HasFactoryFunctionFor(const IStateEntity* entity) { return Find(entity) != nullptr; }

TStateTracker TLeafStateTrackerFactory::CreateLeafStateTrackerFor(const IStateEntity* entity,
                                                                  TStateManager& stateManager) {
  if (const auto* constructor = Find(entity)) return (*constructor)(entity, stateManager);
  return kDefaultLeafTracker;
}

TStateTracker CreateWaterLoadStateTracker(const IStateEntity*, TStateManager& stateManager) {
  TStateTracker tracker{};
  tracker[stActive] = 0;
  tracker[stFiltered] = 2;
  if (!stateManager.HasPreviousStep()) {
    tracker[stAutomatic] = 2;
    tracker[stVisibility] = 0;
    return tracker;
  }
  const TStateScore automatic = stateManager.GetCurrentRootWaterLoadState(stAutomatic);
  const TStateScore visibility = stateManager.GetCurrentRootWaterLoadState(stVisibility);
  // A mixed automatic state (1) counts as automatic: 1 becomes 2.
  tracker[stAutomatic] = automatic == 0 ? 0 : 2;
  tracker[stVisibility] = visibility != 0 ? 2 : 0;
  return tracker;
}

}  // namespace vrk::model
