#pragma once
// The visibility record of one plot view: which entities of the model the
// view shows, as tri-states (hidden, mixed for a group whose members
// differ, visible). The view's builders ask it what to draw, and it is
// stored with the view as the XML element "VisibilityManager":
//
//   <VisibilityManager>
//     <Entity uid="<entity name>" state="0|1|2"/>   one per entity, groups
//   </VisibilityManager>                            and leaves, model order
//
// The states themselves are kept by the data model's entity state manager;
// the visibility manager reaches them through IVisibilityStates, which that
// state manager implements (and tests fake).

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::plot {

enum class TTriState : std::uint8_t { sFalse, sMixed, sTrue };

// The entities the program-wide display switches govern: the groups of all
// nodes and of all stress points, every structure, the reaction forces.
enum class TGlobalEntityKind : std::uint8_t { gekNodeGroups, gekStressPointGroups, gekStructures, gekReactionForces };

using TVisibilityStateChanged = runtime::TMethod<>;

// The visibility side of an entity state manager, entities addressed by
// their position in the model's enumeration order.
class IVisibilityStates {
 public:
  virtual ~IVisibilityStates() = default;
  virtual int EntityCount() const = 0;
  virtual std::string EntityName(int entity) const = 0;
  virtual bool EntityIsLeaf(int entity) const = 0;
  virtual TTriState GetTriState(int entity) const = 0;
  // Sets a leaf visible or hidden, not as the user's own action.
  virtual void SetVisibility(int entity, bool visible) = 0;
  // Every leaf visible or hidden, as SetVisibility of each one: states with
  // many leaves do it in one pass.
  virtual void SetVisibilityOfLeaves(bool visible) {
    for (int entity = 0; entity < EntityCount(); ++entity)
      if (EntityIsLeaf(entity)) SetVisibility(entity, visible);
  }
  // An update bracket; closing it with "notify" false raises no
  // state-changed event, whatever changed inside it.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate(bool notify) = 0;
  // A new state manager on the same model with the same states.
  virtual std::unique_ptr<IVisibilityStates> Clone() const = 0;

  // Every entity of the kind: marked shown in its automatic state (it then
  // follows its activity), or shown or hidden by hand. Nothing for states
  // without such entities.
  virtual void SetAutomaticStateOf(TGlobalEntityKind kind, bool state) {}
  virtual void SetVisibilityOf(TGlobalEntityKind kind, bool visible) {}
  // Raised once when the outermost update bracket closes with "notify"
  // after a state changed; null for states that never change.
  virtual runtime::TMulticastEvent<TVisibilityStateChanged>* OnStateChanged() { return nullptr; }
  // The project's step changes: the states move to the entities of the
  // new phase, keeping what the user chose.
  virtual void BeforeStepChange(int newStep, int newPhase) {}
  virtual void StepChanged(int step, int phase) {}
};

class TVisibilityManager {
 public:
  // "states" must not be null.
  explicit TVisibilityManager(std::unique_ptr<IVisibilityStates> states) : FStates(std::move(states)) {}

  // A new manager with the same model and states.
  std::unique_ptr<TVisibilityManager> Clone() const { return std::make_unique<TVisibilityManager>(FStates->Clone()); }

  // Adds "VisibilityManager" with one "Entity" per entity to "root".
  void SaveToXML(pugi::xml_node root) const;
  // Reads the first "VisibilityManager" at any depth below "elemNode"
  // (none: nothing changes). Each child sets the visibility of the leaf its
  // "uid" names: visible unless "state" is 0 (or absent, or not a number).
  // Groups and unknown names are skipped; entities not mentioned keep their
  // state. No state-changed event is raised. Entity names are taken to be
  // unique among the leaves.
  void LoadFromXML(pugi::xml_node elemNode);

  IVisibilityStates& States() { return *FStates; }
  const IVisibilityStates& States() const { return *FStates; }

 private:
  std::unique_ptr<IVisibilityStates> FStates;
};

}  // namespace vrk::plot
