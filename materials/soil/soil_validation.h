#pragma once
// The checks that every soil model runs on its material before it is
// accepted (the base of each model's validation), the Poisson's ratio
// advice the models add, and the message-box callback of the design-value
// check. Validation never raises: the result and what the callback did are
// its outcome. Texts are translated before they are reported.

#include <string>

#include "materials/base/material.h"
#include "materials/soil/soil_rule_host.h"

namespace vrk::materials {

// The base checks, in order: drainage advice (unless the hidden toggle
// says no), unit weights, saturations (flow projects with user-defined
// flow data), the constant-Kw values, the hydraulic resistance of a
// semi-permeable interface, the interface stiffness. "recommended" is the
// soil model's recommended drainage type. Returns false when an error was
// found or the callback stopped at a warning.
bool ValidateSoilBase(const ISoilRuleHost& host, TDrainageSetting recommended,
                      const TValidateEventFunc& validateEventFunc, bool& continueValidating);

// Advice on the Poisson's ratio parameter "kind": above 0.4 for an
// effective drainage type, below 0.49 for Undrained (C).
void ValidatePoissonRatio(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                          bool& continueValidating, TMatPropKind kind, bool& result);
// Errors for zero interface stiffnesses when they are entered by hand.
void ValidateInterfaceStiffness(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                                bool& continueValidating, TMatPropKind interfaceStiffnessKind, bool& result);

std::string HighEffectivePoissonAdvice();
std::string LowUndrainedPoissonAdvice();

// The callback for an interactive design-value check: a warning box with
// OK and Cancel (continue unless OK was chosen), an error box (stop).
bool ShowDesignValueMessage(TValidateEventType eventType, const std::string& message, TMatPropKind kind, int indexer);

}  // namespace vrk::materials
