#pragma once
// The drainage-dependent rules of the soil-model strategies: captions of
// the stiffness and strength parameters, the choice of undrained behaviour
// and what each behaviour derives (Skempton's B, the undrained Poisson's
// ratio, the bulk modulus of water), and the availability of the friction
// and dilatancy angles.
//
// TUndrainedRules holds the base behaviour; a strategy whose model treats
// one of the steps differently overrides it (Hoek-Brown has its own
// captions, for example). The rules work on the material through
// ISoilRuleHost inside its update cycle.

#include "materials/soil/soil_rule_host.h"

namespace vrk::materials {

class TUndrainedRules {
 public:
  virtual ~TUndrainedRules() = default;

  // Sets the drainage captions, unless the project allows several material
  // sets per cluster (then the captions stay as they are).
  virtual void UpdateCaptionsForDrainageSetting(ISoilRuleHost& host);
  virtual void UpdateUndrainedStandard(ISoilRuleHost& host, TMatPropKind trigger);
  virtual void UpdateUndrainedStiffnessDependentKw(ISoilRuleHost& host, TMatPropKind trigger);
  virtual void UpdateUndrainedConstantKw(ISoilRuleHost& host, TMatPropKind trigger);

  // The undrained rules of one update. Raises EMaterialError for a
  // drainage type or undrained behaviour outside their enumerations.
  void UpdateUndrainedBehaviour(ISoilRuleHost& host, TMatPropKind trigger);
  // Runs the rule of "behaviour"; raises EMaterialError "Unexpected
  // undrained behaviour: %d" for any other value.
  void ApplyUndrainedBehaviour(ISoilRuleHost& host, int behaviour, TMatPropKind trigger);
};

}  // namespace vrk::materials
