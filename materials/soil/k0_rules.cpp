/*
 * Keeps the primary and secondary K0 values in step with the default K0 by a small state machine.
 * K0State classifies one direction, ApplyK0State makes the single correction for that state, and
 * SettleK0Values repeats this until a resting state (3, 6, 9 or 10) is reached. UpdateK0Settings
 * settles again after each change it makes, then sets what is shown and editable. The material
 * behind the host holds all the state, apart from the last snapshot, which tells whether a value
 * followed the old default.
 */
#include "materials/soil/k0_rules.h"

#include <cmath>
#include <limits>
#include <string>

#include "materials/soil/parameter_set_snapshot.h"

namespace vrk::materials {

namespace {

constexpr double kK0Tolerance = 1e-8;
constexpr int kMaxCorrections = 16;

// Near 1e10 neighbouring doubles lie about 2e-6 apart, so this tolerance amounts to an exact match
// with the marker.
bool IsMarker(double value) { return std::fabs(value - kK0NotDerived) <= kK0Tolerance; }
// NaN tracks nothing.
bool Tracks(double value, double defaultK0) { return std::fabs(value - defaultK0) <= kK0Tolerance; }

TMatPropKind K0Kind(bool primary) { return primary ? ppK0Primary : ppK0Secondary; }

TK0CalculationType CalculationType(const ISoilRuleHost& host) {
  return static_cast<TK0CalculationType>(host.GetChoice(ppK0CalculationType));
}

}  // namespace

int K0State(const ISoilRuleHost& host, bool fromSnapshot, bool primary) {
  const TMatPropKind kind = K0Kind(primary);
  double value;
  double pop;
  double defaultK0;
  if (fromSnapshot) {
    const TParameterSetSnapshot* snapshot = host.LastSnapshot();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Without a snapshot every value is NaN, which gives state 1, 5 or 10 (or 0 for a tied
    // secondary), none of which UpdateK0Settings treats as following the default.
    value = snapshot != nullptr ? snapshot->ParameterValueOrNaN(kind) : nan;
    pop = snapshot != nullptr ? snapshot->ParameterValueOrNaN(ppPOP) : nan;
    defaultK0 = snapshot != nullptr ? snapshot->DefaultK0() : nan;
  } else {
    value = host.GetValue(kind);
    pop = host.GetValue(ppPOP);
    defaultK0 = host.CalcDefaultK0();
  }
  // A nonzero POP switches the default off even when the model can calculate one; a NaN POP does
  // the same.
  const bool hasDefault = !IsMarker(defaultK0) && std::fabs(pop) < kK0Tolerance;
  const bool marker = IsMarker(value);
  int state;
  const TK0CalculationType type = CalculationType(host);
  switch (type) {
    case kctUnknown: state = 1; break;
    case kctAutomatic:
      if (hasDefault) {
        // An automatic value of 0.7 with default 0.5 is state 4 and becomes the marker, then state
        // 2 and becomes 0.5, then rests in state 3.
        state = marker ? 2 : Tracks(value, defaultK0) ? 3 : 4;
      } else {
        state = marker ? 6 : 5;
      }
      break;
    case kctManual:
      if (marker) {
        state = hasDefault ? 7 : 8;
      } else {
        state = Tracks(value, defaultK0) && hasDefault ? 9 : 10;
      }
      break;
    default: throw EMaterialError("Unexpected calculation type: " + std::to_string(static_cast<int>(type)));
  }
  // The tie is enforced only once the secondary value has come to rest. It compares current values
  // even when the state is taken from the snapshot.
  if (!primary && (state == 3 || state == 6 || state == 9 || state == 10) && host.GetFlag(ppK0PrimaryIsK0Secondary) &&
      std::fabs(host.GetValue(ppK0Primary) - host.GetValue(ppK0Secondary)) > kK0Tolerance) {
    state = 0;
  }
  return state;
}

bool ApplyK0State(ISoilRuleHost& host, bool primary) {
  const TMatPropKind kind = K0Kind(primary);
  const int state = K0State(host, false, primary);
  switch (state) {
    case 0: host.SetValue(ppK0Secondary, host.GetValue(ppK0Primary)); return true;
    case 1:
      // The primary direction is settled first, so its value normally decides the type for both.
      host.SetChoice(ppK0CalculationType, Tracks(host.GetValue(kind), host.CalcDefaultK0()) ? kctAutomatic : kctManual);
      return true;
    case 2:
    case 7: host.SetValue(kind, host.CalcDefaultK0()); return true;
    case 4:
    case 5: host.SetValue(kind, kK0NotDerived); return true;
    case 8: host.SetValue(kind, K0FromFrictionAngle(0, host.GetValue(ppOCR))); return true;
    case 3:
    case 6:
    case 9:
    case 10: return false;
    default: throw EMaterialError("Unexpected K0 state: " + std::to_string(state));
  }
}

void SettleK0Values(ISoilRuleHost& host) {
  // Primary must come first because state 0 copies its value to the secondary direction.
  for (bool primary : {true, false}) {
    // The correction happens in the loop condition, so the empty body is intended.
    for (int round = 0; round < kMaxCorrections && ApplyK0State(host, primary); ++round) {
    }
  }
}

void UpdateK0Settings(ISoilRuleHost& host, TMatPropKind trigger) {
  SettleK0Values(host);
  if (trigger != ppInitialize && host.AffectsDefaultK0(trigger)) {
    for (bool primary : {true, false}) {
      const int before = K0State(host, true, primary);
      // In manual mode a value of 0.5 that matched the old default 0.5 is state 9 and moves to a
      // new default of 0.45, while 0.6 is state 10 and stays. A tied secondary reads as state 0
      // once the primary has moved; the settling below then copies the primary.
      if (before == 2 || before == 3 || before == 4 || before == 9) {
        host.SetValue(K0Kind(primary), host.CalcDefaultK0());
      }
    }
    SettleK0Values(host);
  }
  if (trigger == ppInitialize) {
    const TK0Captions captions = K0Captions(host.RuleSettings().VerticalAxis);
    host.SetCaption(ppK0PrimaryIsK0Secondary, captions.Tied);
    host.SetCaption(ppK0Primary, captions.Primary);
    host.SetCaption(ppK0Secondary, captions.Secondary);
  }
  if (trigger == ppK0CalculationType && CalculationType(host) == kctAutomatic) {
    host.SetFlag(ppK0PrimaryIsK0Secondary, true);
    SettleK0Values(host);
  }
  // POP and OCR exclude each other, and the one just edited wins: entering a POP resets OCR to 1,
  // and an OCR other than 1 clears POP. Settling follows because POP decides whether a default
  // applies.
  if (trigger == ppPOP && std::fabs(host.GetValue(ppPOP)) > kK0Tolerance) {
    host.SetValue(ppOCR, 1);
    SettleK0Values(host);
  }
  if (trigger == ppOCR && std::fabs(host.GetValue(ppOCR) - 1) > kK0Tolerance) {
    host.SetValue(ppPOP, 0);
    SettleK0Values(host);
  }
  // State 6 means automatic with no usable default, so there is no K0 number to show.
  const bool primaryShown = K0State(host, false, true) != 6;
  host.SetShown(ppK0Primary, primaryShown);
  host.SetShown(ppK0PrimaryIsK0Secondary, primaryShown);
  host.SetShown(ppK0Secondary, primaryShown);
  const bool overconsolidation = HasOverconsolidationUI(host.CalcDefaultK0());
  host.SetShown(ppOCR, overconsolidation);
  host.SetShown(ppPOP, overconsolidation);
  host.SetShown(ppK0CalculationTypeAssumption, false);
  const TK0CalculationType type = CalculationType(host);
  switch (type) {
    case kctManual:
      host.SetEditable(ppK0Primary, true);
      host.SetEditable(ppK0Secondary, !host.GetFlag(ppK0PrimaryIsK0Secondary));
      host.SetEditable(ppK0PrimaryIsK0Secondary, true);
      break;
    case kctAutomatic:
      host.SetEditable(ppK0Primary, false);
      host.SetEditable(ppK0Secondary, false);
      host.SetEditable(ppK0PrimaryIsK0Secondary, false);
      break;
    case kctUnknown: break;
    default: throw EMaterialError("Unexpected K0 calculation type!");
  }
}

void InitializeK0CalculationType(ISoilRuleHost& host, bool forceAutomatic) {
  const double defaultK0 = host.CalcDefaultK0();
  const double primary = host.GetValue(ppK0Primary);
  const double secondary = host.GetValue(ppK0Secondary);
  // Two markers also match a default that is itself the marker, so such a material becomes
  // automatic.
  const bool automatic = forceAutomatic || (Tracks(primary, defaultK0) && Tracks(secondary, defaultK0));
  if (automatic) {
    if (!IsMarker(defaultK0)) {
      // The marker is only a placeholder: the next settling replaces it with the default through
      // state 2, provided POP is zero.
      host.SetValue(ppK0Primary, kK0NotDerived);
      host.SetValue(ppK0Secondary, kK0NotDerived);
      host.SetFlag(ppK0PrimaryIsK0Secondary, true);
    }
    host.SetChoice(ppK0CalculationType, kctAutomatic);
  } else {
    host.SetChoice(ppK0CalculationType, kctManual);
    host.SetFlag(ppK0PrimaryIsK0Secondary, std::fabs(primary - secondary) <= kK0Tolerance);
  }
}

int K0AssumptionCode(TK0CalculationType type) {
  switch (type) {
    case kctManual: return 1;
    case kctAutomatic: return 2;
    default: return 0;
  }
}

void ApplyK0Assumption(ISoilRuleHost& host) {
  const double code = host.GetValue(ppK0CalculationTypeAssumption);
  if (std::fabs(code - 1) < 1e-7) {
    host.SetChoice(ppK0CalculationType, kctManual);
    host.SetFlag(ppK0PrimaryIsK0Secondary,
                 std::fabs(host.GetValue(ppK0Primary) - host.GetValue(ppK0Secondary)) <= kK0Tolerance);
  } else if (std::fabs(code - 2) < 1e-7) {
    host.SetChoice(ppK0CalculationType, kctAutomatic);
  } else {
    // Any other code, including 0, leaves the choice to the values; a primary value still at the
    // marker forces automatic.
    InitializeK0CalculationType(host, std::fabs(host.GetValue(ppK0Primary) - kK0NotDerived) < 1e-7);
  }
}

}  // namespace vrk::materials
