#pragma once
// TLeafStateTrackerFactory: the state a leaf entity starts with when the
// state manager has none for it. A constructor may be registered per entity
// class (the exact class); otherwise the default tracker applies (inactive,
// visibility automatic, hidden, passing the filter; the manager then takes
// activity from the entity and, visibility being automatic, visibility from
// activity).
//
// The registry is process-wide and used on the main thread only; it is
// filled at start-up. CreateWaterLoadStateTracker is the constructor the
// entity tree registers for its water-load adapter class, so that the water
// loads of a new phase take over the state the user gave the water-load
// group in the previous step.

#include <functional>
#include <typeindex>

#include "model/entitystates/state_types.h"

namespace vrk::model {

class IStateEntity;
class TStateManager;

class TLeafStateTrackerFactory {
 public:
  using TStateTrackerConstructorFuncRef =
      std::function<TStateTracker(const IStateEntity* entity, TStateManager& stateManager)>;
  static constexpr TStateTracker kDefaultLeafTracker = {0, 2, 0, 2};

  // Adds or replaces the constructor of that class.
  static void RegisterStateTrackerConstructorFor(std::type_index entityClass,
                                                 TStateTrackerConstructorFuncRef constructor);
  // A constructor is registered for the entity's own class; false for null.
  static bool HasFactoryFunctionFor(const IStateEntity* entity);
  static TStateTracker CreateLeafStateTrackerFor(const IStateEntity* entity, TStateManager& stateManager);
};

// Before any step change: visibility automatic and hidden. After one: the
// water-load group's captured automatic and visibility states (a mixed group
// counts as visible).
TStateTracker CreateWaterLoadStateTracker(const IStateEntity* entity, TStateManager& stateManager);

}  // namespace vrk::model
