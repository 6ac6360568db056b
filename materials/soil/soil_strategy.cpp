/*
 * Links a soil material to the rules of its soil model and keeps the material's dependent values
 * in step. An installed lookup turns a model number into a strategy class; the strategy then lends
 * parameters to the material, sets its starting choices and answers update and validation calls.
 * The values themselves live in the material and are read and written through FMatSoil. Virtual
 * calls let a concrete model replace single decisions, such as its default K0, while the shared
 * calculations stay here.
 */
#include "materials/soil/soil_strategy.h"

#include <cmath>

#include "materials/soil/k0_rules.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/soil_validation.h"

namespace vrk::materials {

namespace un = runtime::units;

namespace {

// The static is built on the first call, so a model can install its lookup during program start-up
// whatever the order in which source files are initialised.
TStrategyClassLookup& StrategyLookup() {
  static TStrategyClassLookup lookup;
  return lookup;
}

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// UserDefined is tested before ValueKind, so a user-defined parameter ignores its value kind. A
// plain kind leaves the switch and gets the base class.
objectmodel::TVrkOwned<TMatParameter> NewModelParameter(TMatSoil& material, const TLentParameter& lentParameter) {
  // A lent parameter starts hidden and read-only; the model's update shows
  // what it uses.
  if (lentParameter.UserDefined) {
    return objectmodel::VrkNew<TMatParameterUserDefined>(&material, lentParameter.Kind, lentParameter.IndexInArray,
                                                         false, false, lentParameter.Indexer);
  }
  switch (lentParameter.ValueKind) {
    case TLentParameter::TValueKind::vkAngle:
      return objectmodel::VrkNew<TMatParameterAngle>(&material, lentParameter.Kind, lentParameter.IndexInArray, false,
                                                     false, lentParameter.Indexer);
    case TLentParameter::TValueKind::vkVoidRatio:
      return objectmodel::VrkNew<TMatParameterVoidRatio>(&material, lentParameter.Kind, lentParameter.IndexInArray,
                                                         false, false, lentParameter.Indexer);
    case TLentParameter::TValueKind::vkPlain: break;
  }
  return objectmodel::VrkNew<TMatParameter>(&material, lentParameter.Kind, lentParameter.IndexInArray, false, false,
                                            lentParameter.Indexer);
}

}  // namespace

void SetStrategyClassForSoilModel(TStrategyClassLookup lookup) { StrategyLookup() = std::move(lookup); }

// Calling an empty std::function throws, so the lookup is tested first; without one every number
// yields null.
const TSoilStrategyClass* StrategyClassForSoilModel(int soilModelValue) {
  return StrategyLookup() ? StrategyLookup()(soilModelValue) : nullptr;
}

TMatSoilStrategy::TMatSoilStrategy(objectmodel::TVrkObjectManager* objectManager, TMatSoil* matSoil)
    : TMatSoilStrategy_Virtual(objectManager), FMatSoil(matSoil) {}

TMatSoilStrategy::~TMatSoilStrategy() = default;

TMatSoil_Virtual* TMatSoilStrategy::GetMatSoil() const { return FMatSoil; }

bool TMatSoilStrategy::AffectsDefaultK0(TMatPropKind kind) const {
  return kind == ppNu || kind == ppPhi || kind == ppK0Nc || kind == ppOCR;
}

TDrainageSetting TMatSoilStrategy::RecommendedDrainageSetting() const { return FMatSoil->Drainage(); }

bool TMatSoilStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  if (kind != ppK0CalculationType) return true;
  const double k0 = CalcDefaultK0();
  return Near(FMatSoil->GetValue(ppK0Primary), k0, 1e-8) && Near(FMatSoil->GetValue(ppK0Secondary), k0, 1e-8);
}

void TMatSoilStrategy::UpdateK0Settings(TMatPropKind trigger) { materials::UpdateK0Settings(*FMatSoil, trigger); }

bool TMatSoilStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  return ValidateSoilBase(*FMatSoil, RecommendedDrainageSetting(), validateEventFunc, continueValidating);
}

void TMatSoilStrategy::UpdateInterfaceStiffness() {
  const bool manual = FMatSoil->GetChoice(ppInterfaceStiffness) == isevManual;
  FMatSoil->SetShown(ppInterfaceKn, manual);
  FMatSoil->SetShown(ppInterfaceKs, manual);
}

void TMatSoilStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const { lent.push_back({ppNu, 1}); }

double TMatSoilStrategy::CalcDefaultK0() const { return DefaultK0(FMatSoil->GetValue(ppPOP), ModelDefaultK0()); }

double TMatSoilStrategy::K0FromFrictionAngle(double phiDegrees) const {
  return materials::K0FromFrictionAngle(phiDegrees, FMatSoil->GetValue(ppOCR));
}

double TMatSoilStrategy::K0FromPhi() const { return K0FromFrictionAngle(FMatSoil->GetValue(ppPhi)); }

double TMatSoilStrategy::K0FromK0ncAndOCR() const {
  return materials::K0FromK0ncAndOCR(FMatSoil->GetValue(ppK0Nc), FMatSoil->GetValue(ppNu), FMatSoil->GetValue(ppOCR));
}

bool TMatSoilStrategy::HasOverconsolidationUI() const { return materials::HasOverconsolidationUI(CalcDefaultK0()); }

void TMatSoilStrategy::UpdateSetToDefaults(TMatPropKind trigger) {
  if (trigger != ppSetToDefaultsAdvanced) {
    FMatSoil->SetFlag(ppSetToDefaultsAdvanced, ParametersAreDefaults(ppSetToDefaultsAdvanced));
  }
  // The flag is written before its editability is derived from it; in the other order the lock
  // would follow the old state.
  FMatSoil->SetEditable(ppSetToDefaultsAdvanced, !FMatSoil->GetFlag(ppSetToDefaultsAdvanced));
}

bool TMatSoilStrategy::AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb() const {
  return FMatSoil->GetValue(ppEIncr) == 0.0 && FMatSoil->GetValue(ppVerticalRef) == 0.0 &&
         FMatSoil->GetChoice(ppUndrainedBehaviour) == ubStandard;
}

void TMatSoilStrategy::UpdateWaveVelocities(double density) {
  // Without a converter only a practically vanishing density counts as zero; with one, the limit
  // is expressed in project units.
  double threshold = 1e-15;
  if (const un::TUnitConverter* converter = FMatSoil->PresentationUnitConverter()) {
    threshold = converter->UnitPrototype(un::unMassDensity).ToProject(0.1) /
                converter->UnitPrototype(un::unLength).ToProject(1.0) *
                converter->UnitPrototype(un::unForce).ToProject(1.0);
  }
  // Each speed is the root of a stiffness over density. The stiffnesses come from the material, so
  // ppGRef and ppEOed must be up to date before the call. Below the threshold the speeds become
  // zero, which avoids dividing by almost nothing.
  if (std::fabs(density) >= threshold) {
    FMatSoil->SetValue(ppVs, std::sqrt(FMatSoil->GetValue(ppGRef) / density));
    FMatSoil->SetValue(ppVp, std::sqrt(FMatSoil->GetValue(ppEOed) / density));
  } else {
    FMatSoil->SetValue(ppVs, 0);
    FMatSoil->SetValue(ppVp, 0);
  }
}

void TMatSoilStrategy::UpdateParametersMatSoilLinearElasticAndMohrCoulomb(TMatPropKind trigger) {
  TMatSoil& m = *FMatSoil;
  // These are read before anything is written: the branches work from the state the user left, and
  // the old nu is compared at the end.
  const double e = m.GetValue(ppERef);
  const double nu = m.GetValue(ppNu);
  double g = m.GetValue(ppGRef);
  const double eoed = m.GetValue(ppEOed);
  const double gamma = m.GetValue(ppGammaUnsat);
  double gravity = m.RuleSettings().GravityInSI;
  if (const un::TUnitConverter* converter = m.PresentationUnitConverter()) {
    gravity = converter->UnitPrototype(un::unGravity).ToProject(gravity);
  }
  const double density = gamma / gravity;

  // The trigger decides which quantity is the input; the others are derived from it at constant
  // nu. On initialisation and after a change of weight the shear modulus leads, so a new weight
  // alters the wave speeds but not G.
  switch (trigger) {
    case ppInitialize:
    case ppGRef:
    case ppGammaUnsat:
      m.SetValue(ppERef, YoungsModulusFromShear(g, nu));
      m.SetValue(ppEOed, OedometerModulusFromShear(g, nu));
      UpdateWaveVelocities(density);
      break;
    case ppERef:
    case ppNu:
      m.SetValue(ppGRef, ShearModulusFromYoungs(e, nu));
      m.SetValue(ppEOed, OedometerModulusFromYoungs(e, nu));
      UpdateWaveVelocities(density);
      break;
    case ppEOed:
      m.SetValue(ppERef, YoungsModulusFromOedometer(eoed, nu));
      m.SetValue(ppGRef, ShearModulusFromOedometer(eoed, nu));
      UpdateWaveVelocities(density);
      break;
    case ppVs: {
      const double vs = m.GetValue(ppVs);
      if (vs > 1e-7) {
        // Inverts the speed relation: a speed of 100 with a density of 2 gives G = 100 * 100 * 2 =
        // 20000.
        g = vs * vs * density;
        m.SetValue(ppGRef, g);
        const double newEoed = OedometerModulusFromShear(g, nu);
        m.SetValue(ppEOed, newEoed);
        m.SetValue(ppVp, std::sqrt(newEoed / density));
        m.SetValue(ppERef, YoungsModulusFromShear(g, nu));
      } else {
        UpdateWaveVelocities(density);
      }
      break;
    }
    case ppVp: {
      const double vp = m.GetValue(ppVp);
      if (vp > 1e-7) {
        // A compression wave speed fixes the oedometer modulus, so Eoed comes first here and G
        // follows from it through nu.
        const double newEoed = vp * vp * density;
        g = ShearModulusFromOedometer(newEoed, nu);
        m.SetValue(ppGRef, g);
        m.SetValue(ppEOed, newEoed);
        m.SetValue(ppVs, std::sqrt(g / density));
        m.SetValue(ppERef, YoungsModulusFromShear(g, nu));
      } else {
        UpdateWaveVelocities(density);
      }
      break;
    }
    default: break;
  }
  g = m.GetValue(ppGRef);

  const bool dynamics = m.RuleSettings().Dynamics;
  // Without a weight the density is zero, and a typed speed could not be turned into a stiffness.
  const bool velocitiesEditable = dynamics && gamma > 1e-10;
  m.SetShownAndEditable(ppVs, dynamics, velocitiesEditable);
  m.SetShownAndEditable(ppVp, dynamics, velocitiesEditable);

  // GIncr leads unless EIncr was typed. With nu = 0.3 the factor is 2.6, so a GIncr of 100 gives
  // an EIncr of 260; a change of nu alters EIncr and leaves GIncr alone.
  if (trigger == ppEIncr) {
    m.SetValue(ppGIncr, m.GetValue(ppEIncr) / (2 * nu + 2));
  } else {
    m.SetValue(ppEIncr, m.GetValue(ppGIncr) * (2 * nu + 2));
  }

  // This call can alter nu, so it has to precede the comparison below.
  UpdateUndrainedBehaviour(m, trigger);

  const double newNu = m.GetValue(ppNu);
  // The tolerance is relative, and two zeros compare as unchanged. When nu did move, G is held and
  // the moduli that depend on nu are rebuilt: G = 10000 has E = 26000 at nu = 0.3 and 29900 at
  // 0.495. Vs depends on G alone and stays.
  if (std::fabs(newNu - nu) > 1e-12 * std::max(std::fabs(newNu), std::fabs(nu))) {
    m.SetValue(ppERef, YoungsModulusFromShear(g, newNu));
    // Eoed follows the new E, as when nu itself is entered.
    const double newEoed = OedometerModulusFromShear(g, newNu);
    m.SetValue(ppEOed, newEoed);
    if (std::fabs(density) > 1e-10) m.SetValue(ppVp, std::sqrt(newEoed / density));
  }
}

// SoilModelValue is pure virtual, so this may run only once the concrete strategy is fully
// constructed.
void TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoil& m = *FMatSoil;
  if (m.RuleSettings().IsMPM) {
    for (int d = 0; d < kDrainageSettingCount; ++d) m.SetChoiceEnabled(ppDrainage, d, d == dsUndrainedC);
    m.SetChoice(ppDrainage, dsUndrainedC);
  }
  m.SetFlag(ppSetToDefaultsAdvanced, true);
  m.SetChoiceEnabled(ppSoilModel, 0, false);
  for (int value = 16; value <= 99; ++value) m.SetChoiceEnabled(ppSoilModel, value, false);
  m.SetChoice(ppSoilModel, SoilModelValue());
}

void TMatSoilStrategy::AttachToMaterial() {
  std::vector<TLentParameter> lent;
  DeclareModelParameters(lent);
  for (const TLentParameter& lentParameter : lent) {
    // A parameter the material already has is neither replaced nor recorded, so detaching leaves
    // it in place.
    if (FMatSoil->GetParameterWithID(lentParameter.Kind, lentParameter.Indexer) != nullptr) continue;
    objectmodel::TVrkOwned<TMatParameter> created = NewModelParameter(*FMatSoil, lentParameter);
    created->SetDeclaredCaption(std::string(lentParameter.Caption));
    // Ownership passes to the material; the raw pointer is kept only to take the parameter out
    // again.
    TMatParameter* parameter = FMatSoil->AddParameter(std::move(created));
    FLentParameters.push_back(parameter);
  }
  FMatSoil->BindParameterProperties();
}

void TMatSoilStrategy::DetachFromMaterial() {
  for (TMatParameter* parameter : FLentParameters) FMatSoil->ExtractParameter(parameter);
  // Clearing drops the pointers to parameters that have left the material and makes a second
  // detach do nothing.
  FLentParameters.clear();
}

}  // namespace vrk::materials
