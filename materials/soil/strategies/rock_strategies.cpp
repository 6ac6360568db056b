/*
 * Derives the dependent parameters of the two rock models from the user's input and checks that
 * input. The Hoek-Brown strategy turns the rock-mass input into strengths and constants through
 * one pure function, while the jointed-rock strategy handles two elastic directions and up to
 * three planes, told apart by an indexer. In both, G is the source of E on initialization and E
 * the source of G afterwards. A changed switch or plane choice of the jointed-rock strategy comes
 * back through SubObjectChanged as the trigger of a new update.
 */
#include "materials/soil/strategies/rock_strategies.h"

#include <cmath>

#include "materials/base/material_declarations.h"
#include "materials/base/material_enums.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"
#include "runtime/number_format.h"

namespace vrk::materials {

// For intact rock, GSI 100 with no disturbance, both exponents vanish: Mb equals mi, S is 1 and A
// is 0.5. With mi 10 and sigci 50000 that gives Sigc -50000 and Sigt 5000. Lower GSI values reduce
// Mb and S exponentially.
THoekBrownRockMass HoekBrownRockMass(double gsi, double disturbance, double mi, double sigci) {
  THoekBrownRockMass r{};
  // The strength may be entered with either sign; the results carry their own, Sigc not positive
  // and Sigt following the sign of Mb.
  sigci = std::fabs(sigci);
  r.Mb = mi * std::exp((gsi - 100) / (28 - 14 * disturbance));
  r.A = 0.5 + (std::exp(-gsi / 15) - std::exp(-20.0 / 3)) / 6;
  r.S = std::exp((gsi - 100) / (9 - 3 * disturbance));
  r.Sigc = -sigci * std::pow(r.S, r.A);
  // Sigt divides by Mb, so an Mb of practically zero gives a NaN, which the caller filters out,
  // instead of a huge or infinite strength.
  r.Sigt = std::fabs(r.Mb) <= 1e-10 ? std::nan("") : r.S * sigci / r.Mb;
  return r;
}

// Settings other than drained and non-porous raise EMaterialError, so a caller has to be ready for
// that when the material has an undrained setting.
std::string_view HoekBrownStiffnessCaption(TDrainageSetting drainage) {
  switch (drainage) {
    case dsDrained: return "E'_rm#";
    case dsNonPorous: return "E_rm#";
    default:
      throw EMaterialError(
          runtime::Format("Unexpected drainage setting: %s", {std::to_string(static_cast<int>(drainage))}));
  }
}

// --- Hoek-Brown ---

void TMatSoilHoekBrownStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  // The stress that goes with the dilatancy angle has a meaning only if there is dilatancy, so a
  // ppPsiMax of 0 locks it.
  m.SetEditable(ppSigPsi, m.GetValue(ppPsiMax) != 0.0);
  const double nu = m.GetValue(ppNu);
  // E has no place in the kernel array but G does, so initialization rebuilds E from G. After that
  // E is the input: 24000 with nu 0.2 gives G 10000, and the way back gives 24000 again.
  if (trigger == ppInitialize) {
    m.SetValue(ppERef, YoungsModulusFromShear(m.GetValue(ppGRef), nu));
  } else {
    m.SetValue(ppGRef, 0.5 * m.GetValue(ppERef) / (1 + nu));
  }
  for (TMatPropKind kind : {ppPower, ppPref, ppGIni, ppSigCc, ppFS, ppXMod, ppIPot}) m.SetEditable(kind, false);
  UpdateUndrainedBehaviour(m, trigger);

  const THoekBrownRockMass rockMass =
      HoekBrownRockMass(m.GetValue(ppGSI), m.GetValue(ppDisturbance), m.GetValue(ppMi), m.GetValue(ppSigCi));
  // A value that is not a number (mb 0, D of 2 or 3) leaves the old one.
  const auto set = [&](TMatPropKind kind, double value) {
    if (std::isfinite(value)) m.SetValue(kind, value);
  };
  set(ppSigc, rockMass.Sigc);
  set(ppSigt, rockMass.Sigt);
  set(ppMb, rockMass.Mb);
  set(ppHBa, rockMass.A);
  set(ppHBs, rockMass.S);
}

void TMatSoilHoekBrownStrategy::UpdateCaptionsForDrainageSetting(ISoilRuleHost& host) {
  // The base runs first so that the rock-mass caption set next is the one that remains.
  TMatSoilStrategy::UpdateCaptionsForDrainageSetting(host);
  host.SetCaption(ppERef, HoekBrownStiffnessCaption(host.Drainage()));
}

bool TMatSoilHoekBrownStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };
  report(IsZeroWithin(m.GetValue(ppERef), 1e-9), StiffnessIsZeroText(), ppERef);
  report(IsZeroWithin(m.GetValue(ppSigCi), 1e-9),
         JoinedStrategyText("Unconfined compressive strength is zero!",
                            "Enter proper stiffness Unconfined compressive strength."),
         ppSigCi);
  report(IsZeroWithin(m.GetValue(ppMi), 1e-9),
         JoinedStrategyText("Hoek-Brown parameter is zero!", "Enter proper Hoek-Brown parameter."), ppMi);
  // An angle of 89.99 still passes; the limit stays just below 90 degrees.
  report(m.GetValue(ppPsiMax) > 89.99,
         TrStrategyText("Maximum dilatation should be less than 90 degrees!\r\nEnter proper maximum dilatation angle."),
         ppPsiMax);
  return result;
}

void TMatSoilHoekBrownStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppERef, -1});
  int index = 30;
  // The position in this list is the kernel index, from ppSigCi at 30 to ppMR at 44. Inserting or
  // moving an entry shifts the ones after it.
  for (TMatPropKind kind : {ppSigCi, ppMi, ppGSI, ppPower, ppPref, ppDisturbance, ppPsiMax, ppSigPsi, ppGIni, ppSigCc,
                            ppFS, ppXMod, ppIPot, ppHBEi, ppMR})
    lent.push_back({kind, index++});
  // Results of HoekBrownRockMass; they have no kernel place and are computed again by each update.
  for (TMatPropKind kind : {ppMb, ppHBs, ppHBa, ppSigt, ppSigc}) lent.push_back({kind, -1});
}

void TMatSoilHoekBrownStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  // Constants of this model rather than input: they are declared for the kernel, set here once and
  // kept locked by the update.
  const std::pair<TMatPropKind, double> fixed[] = {{ppPower, 0}, {ppPref, 100}, {ppGIni, 0}, {ppSigCc, 0},
                                                   {ppFS, 1},    {ppXMod, 1},   {ppIPot, 1}};
  for (const auto& [kind, value] : fixed) {
    m.SetValue(kind, value);
    m.SetEditable(kind, false);
  }
  m.SetShownAndEditable(ppHBEi, false, true);
  m.SetShownAndEditable(ppMR, false, true);
  for (TMatPropKind kind : {ppMb, ppHBs, ppHBa, ppSigt, ppSigc}) m.SetShownAndEditable(kind, true, false);
  for (TMatPropKind kind : {ppERef, ppNu, ppSigCi, ppMi, ppGSI, ppDisturbance, ppPsiMax, ppSigPsi})
    m.SetShownAndEditable(kind, true, true);
  m.SetCaption(ppERef, "E_rm#");
}

}  // namespace vrk::materials

namespace vrk::materials {

namespace {

// Indexed by plane number minus one.
constexpr TMatPropKind kPlaneCutOffs[] = {ppTensionCutOff1, ppTensionCutOff2, ppTensionCutOff3};

// The kernel indices of a plane's c, phi, psi, alpha, alpha2 and tension.
constexpr int kPlaneIndices[3][6] = {{3, 2, 4, 34, 35, 15}, {36, 37, 38, 39, 40, 46}, {41, 42, 43, 44, 45, 47}};
// The order must match the columns of kPlaneIndices, since DeclareModelParameters walks both with
// the same index.
constexpr TMatPropKind kPlaneKinds[6] = {ppCRef, ppPhi, ppPsi, ppAlpha, ppAlpha2, ppTension};

// A missing parameter reads as 0, which Validate then treats like a zero input.
double PlaneValue(const TMatSoil& m, TMatPropKind kind, int indexer) {
  const TMatParameter* parameter = m.GetParameterWithID(kind, indexer);
  return parameter != nullptr ? parameter->Value().PresentationValue() : 0.0;
}

void SetPlaneValue(TMatSoil& m, TMatPropKind kind, int indexer, double value) {
  if (TMatParameter* parameter = m.GetParameterWithID(kind, indexer)) parameter->Value().SetPresentationValue(value);
}

void ShowPlaneParameter(TMatSoil& m, TMatPropKind kind, int indexer, bool shown, bool editable) {
  if (TMatParameter* parameter = m.GetParameterWithID(kind, indexer)) {
    parameter->SetVisible(shown);
    parameter->SetEditable(editable);
  }
}

// Gives null if the property is absent or not an enumeration; the update tests for that before
// use.
objectmodel::TIPEnumeration* PlanesChoice(const TMatSoilStrategy& strategy) {
  return dynamic_cast<objectmodel::TIPEnumeration*>(
      strategy.GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppNumberOfPlanesIndex).Description)));
}

}  // namespace

void TMatSoilJointedRockStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  const double nu1 = PlaneValue(m, ppNu, 1);
  if (trigger == ppInitialize) {
    SetPlaneValue(m, ppERef, 1, YoungsModulusFromShear(PlaneValue(m, ppGRef, 1), nu1));
  } else {
    SetPlaneValue(m, ppGRef, 1, 0.5 * PlaneValue(m, ppERef, 1) / (1 + nu1));
  }

  objectmodel::TIPEnumeration* planesChoice = PlanesChoice(*this);
  // On these two triggers the stored count leads and the choice follows; on other triggers,
  // including a new choice by the user, the choice leads and the count is set from it.
  if (trigger == ppInitialize || trigger == ppNumberOfPlanes) {
    // Half-way counts go to the even neighbour, as the kernel rounds.
    const double rounded = std::nearbyint(m.GetValue(ppNumberOfPlanes));
    // The count is limited to 1 to 3 and shifted to the zero-based choice: 2.5 rounds to 2 and
    // gives index 1, 0 gives index 0 and 7 gives index 2.
    const int index = static_cast<int>(std::fmin(std::fmax(rounded, 1), 3)) - 1;
    if (planesChoice != nullptr && planesChoice->IntValue() != index) planesChoice->SetIntValueUnchecked(index);
  } else if (planesChoice != nullptr) {
    m.SetValue(ppNumberOfPlanes, planesChoice->IntValue() + 1);
  }

  const double planes = m.GetValue(ppNumberOfPlanes);
  const bool is3D = m.RuleSettings().Is3D;
  for (int plane = 1; plane <= 3; ++plane) {
    const bool used = planes >= plane;
    for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppAlpha}) ShowPlaneParameter(m, kind, plane, used, used);
    // The second angle is shown and editable for used planes in a 3D project only.
    ShowPlaneParameter(m, ppAlpha2, plane, used && is3D, used && is3D);

    const TMatPropKind cutOffKind = kPlaneCutOffs[plane - 1];
    if (auto* cutOff = dynamic_cast<objectmodel::TIPBoolean*>(
            GetIntrinsicPropertyByName(std::string(ParameterInfoOf(cutOffKind).Description))))
      cutOff->SetIsPublished(used);
    TMatParameter* tension = m.GetParameterWithID(ppTension, plane);
    if (tension == nullptr) continue;
    // The switch is rebuilt from the stored tension on initialization: below 1e9 it is on.
    // Switching off writes 1e10, which lies above that limit, so the state survives being saved as
    // a plain number.
    if (trigger == ppInitialize) SetStrategyFlag(*this, cutOffKind, tension->Value().ValueInStandardUnits() < 1e9);
    const bool on = GetStrategyFlag(*this, cutOffKind);
    tension->SetVisible(used);
    tension->SetEditable(used && on);
    // A tension of 1e10 stands for no cut-off. Switching it on resets the tension to 0 only when
    // this plane's own switch is the trigger, so other updates keep what the user entered.
    if (!on) {
      tension->Value().SetValueInStandardUnits(1e10);
    } else if (trigger == cutOffKind) {
      tension->Value().SetPresentationValue(0);
    }
  }
  UpdateUndrainedBehaviour(m, trigger);
}

bool TMatSoilJointedRockStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind, int indexer) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result, indexer);
  };
  const double e1 = PlaneValue(m, ppERef, 1);
  const double e2 = PlaneValue(m, ppERef, 2);
  report(IsZeroWithin(PlaneValue(m, ppG, 2), 1e-9), StiffnessIsZeroText(), ppG, 2);
  report(IsZeroWithin(e1, 1e-9), StiffnessIsZeroText(), ppERef, 1);
  report(IsZeroWithin(e2, 1e-9), StiffnessIsZeroText(), ppERef, 2);

  double bound = 0;
  // The upper limit of nu2 is sqrt(E2 / E1 * (1 - nu1) / 2): equal moduli and nu1 0.2 give about
  // 0.632. A zero E1 is kept out of the division and a negative product out of the root; the limit
  // is then 0 and the check is skipped.
  if (std::fabs(e1) > 1e-9) {
    const double u = e2 / e1 * (1 - PlaneValue(m, ppNu, 1)) / 2;
    bound = u >= 0 ? std::sqrt(u) : 0;
  }
  if (bound > 0) {
    report(PlaneValue(m, ppNu, 2) > bound - 1e-9,
           runtime::Format(TrStrategyText("nu2 must be < %s"), {runtime::FormatEngineeringNumberDefault(bound)}) +
               std::string(kCrLf) + TrStrategyText("Enter proper value for nu2."),
           ppNu, 2);
  }

  // Rounded like the count in the update, and the loop stops at 3, so the values of planes not in
  // use are not checked.
  const int planes = static_cast<int>(std::nearbyint(m.GetValue(ppNumberOfPlanes)));
  for (int plane = 1; plane <= planes && plane <= 3; ++plane) {
    const std::string number = std::to_string(plane);
    const double phi = PlaneValue(m, ppPhi, plane);
    report(IsZeroWithin(phi, 1e-9) && IsZeroWithin(PlaneValue(m, ppCRef, plane), 1e-9),
           runtime::Format(TrStrategyText("Friction angle of plane %s is zero!"), {number}) + std::string(kCrLf) +
               TrStrategyText("Enter effective friction angle."),
           ppPhi, plane);
    // Dilatancy equal to the friction angle passes; the small margin absorbs rounding.
    report(PlaneValue(m, ppPsi, plane) - phi > 1e-10,
           runtime::Format(TrStrategyText("Dilatancy angle is larger than friction angle in plane %s!"), {number}) +
               std::string(kCrLf) + TrStrategyText("Enter proper dilatancy/friction angle."),
           ppPsi, plane);
  }
  return result;
}

void TMatSoilJointedRockStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  using TValueKind = TLentParameter::TValueKind;
  // The two directions' stiffnesses carry their direction in the caption.
  lent.push_back({ppERef, -1, TValueKind::vkPlain, 1, false, "E_1"});
  // ppGRef, ppNu and ppERef occur in the declarations with an indexer that tells the directions
  // apart. Direction 1 takes places 0 and 1, direction 2 places 31 to 33.
  lent.push_back({ppGRef, 0, TValueKind::vkPlain, 1});
  lent.push_back({ppNu, 1, TValueKind::vkPlain, 1, false, "ν_1# (nu)"});
  lent.push_back({ppERef, 31, TValueKind::vkPlain, 2, false, "E_2"});
  lent.push_back({ppNu, 32, TValueKind::vkPlain, 2, false, "ν_2# (nu)"});
  lent.push_back({ppG, 33, TValueKind::vkPlain, 2, false, "G_2"});
  lent.push_back({ppNumberOfPlanes, 30});
  for (int plane = 1; plane <= 3; ++plane) {
    for (int i = 0; i < 6; ++i) {
      // Plane 1 uses the low places 2, 3, 4 and 15 for its strength, and its phi and psi are the
      // only entries declared as angles. Planes 2 and 3 are plain throughout; the tension of plane
      // 2, for example, goes to place 46.
      const bool angle = plane == 1 && (kPlaneKinds[i] == ppPhi || kPlaneKinds[i] == ppPsi);
      lent.push_back(
          {kPlaneKinds[i], kPlaneIndices[plane - 1][i], angle ? TValueKind::vkAngle : TValueKind::vkPlain, plane});
    }
  }
}

void TMatSoilJointedRockStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  m.SetValue(ppNumberOfPlanes, 1);
  for (TMatPropKind cutOff : kPlaneCutOffs) SetStrategyFlag(*this, cutOff, true);
  for (int plane = 1; plane <= 3; ++plane) SetPlaneValue(m, ppAlpha2, plane, 90);
  // The unindexed elastic and strength parameters of the material are
  // replaced by the plane-wise ones.
  for (TMatPropKind kind : {ppGRef, ppNu, ppCRef, ppPhi, ppPsi, ppTension}) m.SetShownAndEditable(kind, false, false);
  for (const auto& [kind, indexer] : {std::pair{ppERef, 1}, {ppNu, 1}, {ppERef, 2}, {ppNu, 2}, {ppG, 2}})
    ShowPlaneParameter(m, kind, indexer, true, true);
  // Shown but locked, because the update derives it from E and nu of direction 1.
  ShowPlaneParameter(m, ppGRef, 1, true, false);
}

void TMatSoilJointedRockStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TMatSoilStrategy::SubObjectChanged(subObject);
  // The kind is passed on as trigger, which is how the update recognizes the cut-off switch that
  // was just turned on.
  if (const TMatPropKind kind = StrategyPropertyKindOf(subObject); kind != ppNull) MatSoil().UpdateParameters(kind);
}

void TMatSoilJointedRockStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  for (TMatPropKind cutOff : kPlaneCutOffs) DeclareStrategyFlag(list, cutOff);
  // The update relies on the choice being zero-based, "1 plane" at index 0, when it adds 1 to get
  // the count.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppNumberOfPlanesIndex, objectmodel::TIPEnumerationTyped<TNumberOfPlanes>::StaticClass(),
      {"1 plane", "2 planes", "3 planes"}, {objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced});
}

}  // namespace vrk::materials
