#pragma once
// How a soil material's K0 values follow the default K0 of its soil model.
//
// Each direction's value is classified into a state (0 to 10) from the
// calculation type, the value, the default and POP; one correction per
// state moves it towards a settled state; settling repeats the correction.
// In automatic mode both values follow the default; in manual mode a value
// that equalled the old default follows a new one. The value 1e10 marks a
// value not derived yet. All operations work on the material through
// ISoilRuleHost and run inside its update cycle.

#include "materials/soil/soil_rule_host.h"

namespace vrk::materials {

// The state of one direction, from the current values or (fromSnapshot)
// from the value, POP and default of the material's last snapshot (NaN
// where there is none). The calculation type and the tie flag are always
// the current ones. Raises EMaterialError "Unexpected calculation type: %d".
int K0State(const ISoilRuleHost& host, bool fromSnapshot, bool primary);

// One correction of one direction; true when it changed something. Raises
// EMaterialError "Unexpected K0 state: %d" for a state outside 0 to 10.
bool ApplyK0State(ISoilRuleHost& host, bool primary);

// Corrects the primary direction until it stays, then the secondary one.
// A default that is not a number would make a direction alternate between
// its states for ever; each direction stops after a few rounds instead.
void SettleK0Values(ISoilRuleHost& host);

// The K0 rules of one update with trigger "trigger".
void UpdateK0Settings(ISoilRuleHost& host, TMatPropKind trigger);

// Chooses manual or automatic for a material that has just received its
// first model (force true) or was loaded: automatic when forced or when
// both values equal the default.
void InitializeK0CalculationType(ISoilRuleHost& host, bool forceAutomatic);

// The stored assumption code of a calculation type: 1 manual, 2 automatic,
// 0 unknown.
int K0AssumptionCode(TK0CalculationType type);

// The calculation type of a loaded material from its stored assumption code
// (see ReinitializeManualOrAutomatic of the soil material).
void ApplyK0Assumption(ISoilRuleHost& host);

}  // namespace vrk::materials
