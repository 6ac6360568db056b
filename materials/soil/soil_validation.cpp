/*
 * Checks the entered values of a soil material and reports what is wrong or unusual through a
 * callback. The base check goes through its conditions from top to bottom without returning early
 * and hands them to ReportValidation, sharing one result and one continue flag by reference. The
 * checks of Poisson's ratio and interface stiffness take the same two variables, so a caller can
 * chain them onto an earlier outcome. Message texts are assembled from translated pieces.
 */
#include "materials/soil/soil_validation.h"

#include <cmath>

#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace {

// Absolute margin for the comparisons below, so values that differ only by rounding raise no
// message.
constexpr double kTolerance = 1e-10;
const std::string kLineBreak = "\r\n";

std::string Tr(std::string_view text) { return runtime::TranslateUiText(text); }

std::string TooHighForWater() {
  return Tr("The bulk modulus of water is probably too high or the bulk modulus of soil grains is too small.") +
         kLineBreak + kLineBreak + Tr("Do you want to modify the value?");
}

std::string ZeroParameterMessage(TMatPropKind kind) {
  return runtime::Format(Tr("%s is zero!"), {ParameterInfoOf(kind).Description});
}

}  // namespace

// The 0.4 in the text is the limit that ValidatePoissonRatio tests; the two have to change
// together. The same holds for 0.49 in the next advice.
std::string HighEffectivePoissonAdvice() {
  return Tr("The specified effective Poisson's ratio is too high.") + " " +
         runtime::Format(Tr("A value \xe2\x89\xa4 %s is recommended."), {FormatMaterialValue(0.4)}) + kLineBreak +
         kLineBreak + Tr("Do you want to change this value?");
}

std::string LowUndrainedPoissonAdvice() {
  return Tr("The specified undrained Poisson's ratio seems too low.") + " " +
         runtime::Format(Tr("A value \xe2\x89\xa5 %s is recommended."), {FormatMaterialValue(0.49)}) + kLineBreak +
         kLineBreak + Tr("Do you want to change this value?");
}

bool ValidateSoilBase(const ISoilRuleHost& host, TDrainageSetting recommended,
                      const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = true;
  const TDrainageSetting drainage = host.Drainage();
  // The lambda captures by reference, so the outcome of each check lands in the local result and
  // in the caller's continueValidating.
  const auto report = [&](bool failed, TValidateEventType type, const std::string& message, TMatPropKind kind) {
    ReportValidation(failed, type, message, validateEventFunc, kind, continueValidating, result);
  };

  if (!host.RuleSettings().NoDrainageTypeHint && recommended != drainage) {
    const auto name = [](TDrainageSetting d) {
      // A drainage value beyond the text table is shown as its number, which keeps the index
      // inside the table.
      return d < kDrainageSettingCount ? Tr(kDrainageSettingTexts[d]) : std::to_string(static_cast<int>(d));
    };
    report(true, veWarning,
           runtime::Format(Tr("The currently specified parameters indicate this may be a material with drainage "
                              "type \"%s\", but it is currently configured as \"%s\"."),
                           {name(recommended), name(drainage)}) +
               kLineBreak + kLineBreak + Tr("Do you want to modify the drainage type?"),
           ppDrainage);
  }

  // Equal weights pass. A wet weight of 17.9 against a dry weight of 18 is an error, while a
  // shortfall within the tolerance is taken as rounding.
  const bool wetBelowDry = host.GetValue(ppGammaSat) < host.GetValue(ppGammaUnsat) - kTolerance;
  report(wetBelowDry, veError,
         Tr("Wet weight is smaller than dry weight!") + kLineBreak +
             Tr("Enter total soil weight for wet weight and dry weight."),
         ppGammaSat);

  if (host.RuleSettings().AllowFlow && host.GetChoice(ppDataSetFlow) == fdsUserDefined) {
    report(host.GetValue(ppSres) > host.GetValue(ppSsat) + kTolerance, veError,
           Tr("Residual saturation is larger than saturated degree of saturation!") + kLineBreak +
               Tr("Specify values such that Sres < Ssat."),
           ppSres);
  }

  // These values matter only while the undrained choice is visible and set to a constant Kw;
  // otherwise they are left unchecked.
  if (host.IsShown(ppUndrainedBehaviour) && host.GetChoice(ppUndrainedBehaviour) == ubManualConstantKw) {
    const double kw = host.GetValue(ppKw);
    const double alpha = host.GetValue(ppBiotAlpha);
    const double b = host.GetValue(ppSkemptonB);
    const double nuU = host.GetValue(ppNuU);
    // Written as a negated "greater than", so that zero, negative values and NaN all count as
    // failed.
    report(
        !(kw > kTolerance), veError,
        Tr("Kw is zero!") + kLineBreak + runtime::Format(Tr("A value > %s is recommended."), {FormatMaterialValue(0)}),
        ppKw);
    report(!(alpha > kTolerance), veError,
           Tr("Biot coefficient is zero!") + kLineBreak +
               runtime::Format(Tr("A value %s < Biot coefficient <= %s is recommended."),
                               {FormatMaterialValue(host.LowerLimit(ppBiotAlpha)),
                                FormatMaterialValue(host.UpperLimit(ppBiotAlpha))}),
           ppBiotAlpha);
    // The error is attached to the Biot coefficient rather than to B, because that is the input
    // the text names as the likely cause.
    report(!(b > kTolerance), veError,
           ZeroParameterMessage(ppSkemptonB) + kLineBreak + Tr("Biot coefficient is probably very small."),
           ppBiotAlpha);
    report(nuU < host.GetValue(ppNu) - kTolerance, veError,
           Tr("vu < v'!") + kLineBreak + Tr("Biot coefficient is probably very small."), ppBiotAlpha);
    // From here on the values are usable but extreme, hence warnings. They point to Kw: a B of
    // 0.995 passes, 0.998 asks the user to reconsider.
    report(b > 0.995 + kTolerance, veWarning,
           runtime::Format(Tr("%s > %s!"), {ParameterInfoOf(ppSkemptonB).Description, FormatMaterialValue(0.995)}) +
               kLineBreak + TooHighForWater(),
           ppKw);
    report(nuU > 0.499 + kTolerance, veWarning,
           runtime::Format(Tr("vu > %s!"), {FormatMaterialValue(0.499)}) + kLineBreak + TooHighForWater(), ppKw);
  }

  if (host.GetChoice(ppCrossPermeability) == cpSemiPermeable) {
    report(!(host.GetValue(ppHydraulicResistance) > kTolerance), veError,
           ZeroParameterMessage(ppHydraulicResistance) + kLineBreak +
               runtime::Format(Tr("A value > %s is recommended."), {FormatMaterialValue(0)}),
           ppHydraulicResistance);
  }

  // Runs last and shares result, so a zero stiffness turns an otherwise good outcome into a
  // failure.
  ValidateInterfaceStiffness(host, validateEventFunc, continueValidating, ppInterfaceStiffness, result);
  return result;
}

void ValidatePoissonRatio(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                          bool& continueValidating, TMatPropKind kind, bool& result) {
  // The margin lets a ratio entered exactly at the limit pass. For the first three drainage types
  // 0.4 is accepted and 0.45 draws the advice; for Undrained (C) 0.495 is accepted and 0.45 draws
  // it. Other drainage types get no advice.
  constexpr double kPoissonTolerance = 1e-7;
  const double nu = host.GetValue(kind);
  switch (host.Drainage()) {
    case dsDrained:
    case dsUndrainedA:
    case dsUndrainedB:
      if (nu > 0.4 + kPoissonTolerance) {
        ReportValidation(true, veWarning, HighEffectivePoissonAdvice(), validateEventFunc, kind, continueValidating,
                         result);
      }
      break;
    case dsUndrainedC:
      if (nu < 0.49 - kPoissonTolerance) {
        ReportValidation(true, veWarning, LowUndrainedPoissonAdvice(), validateEventFunc, kind, continueValidating,
                         result);
      }
      break;
    default: break;
  }
}

void ValidateInterfaceStiffness(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                                bool& continueValidating, TMatPropKind interfaceStiffnessKind, bool& result) {
  // The existence test comes first, so that visibility and choice are asked only of a property the
  // host has.
  if (!host.HasProperty(interfaceStiffnessKind) || !host.IsShown(interfaceStiffnessKind) ||
      host.GetChoice(interfaceStiffnessKind) != isevManual) {
    return;
  }
  const std::string message = Tr("Zero interface stiffness!\r\nPlease correct.");
  ReportValidation(std::fabs(host.GetValue(ppInterfaceKn)) < kTolerance, veError, message, validateEventFunc,
                   ppInterfaceKn, continueValidating, result);
  ReportValidation(std::fabs(host.GetValue(ppInterfaceKs)) < kTolerance, veError, message, validateEventFunc,
                   ppInterfaceKs, continueValidating, result);
}

bool ShowDesignValueMessage(TValidateEventType eventType, const std::string& message, TMatPropKind /*kind*/,
                            int /*indexer*/) {
  switch (eventType) {
    // The warning texts ask whether the user wants to change something, so OK means going back to
    // the input and returns false; Cancel accepts the value and returns true.
    case veWarning: return !runtime::AskOkCancel(message, Tr("Warning"));
    case veError: runtime::ShowErrorMessage(message, Tr("Error")); return false;
  }
  // Reached only for an event type that is neither of the two above; the check then continues.
  return true;
}

}  // namespace vrk::materials
