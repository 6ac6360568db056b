/*
 * Keeps the flow properties of a soil material in step after a change, reading and writing them
 * through the host. UpdateFlowParameters is the entry: at initialisation it decodes the stored
 * codes into choices, and for other triggers it reapplies what depends on the changed property.
 * ApplyDataSet settles which properties are shown and which codes are stored; ApplyFlowDataSet
 * then writes the fractions, permeabilities and van Genuchten values of the selected record. Later
 * steps read back from the host what earlier ones wrote, so the order of the calls matters.
 */
#include "materials/soil/flow_rules.h"

#include <cmath>

namespace vrk::materials {

namespace {

// In SI units. ApplyFlowDataSet writes it and DetectFlowDefaults compares with it, so both must
// use the same number for default values to be recognised again.
constexpr double kDefaultPsiUnsat = 10000;

[[noreturn]] void RaiseUnexpectedDataSet() { throw EMaterialError("Unexpected Flow dataset!"); }

}  // namespace

// For the two settings without water flow, makes the saturated weight equal to the unsaturated one
// and sets the permeabilities to zero. The overwritten values are not kept, so a later change of
// drainage does not bring them back from here.
void ApplyDrainageRestrictions(ISoilRuleHost& host) {
  const TDrainageSetting drainage = host.Drainage();
  if (drainage != dsUndrainedC && drainage != dsNonPorous) return;
  host.SetValue(ppGammaSat, host.GetValue(ppGammaUnsat));
  host.SetValueSI(ppPermPrimaryHorizontal, 0);
  host.SetValueSI(ppPermVertical, 0);
  host.SetValueSI(ppPermSecondaryHorizontal, 0);
}

// Takes a snapshot of the host's choices. A choice set afterwards does not reach the returned
// copy, so callers ask for a new one after a change.
TFlowSelection TFlowRules::Selection() const {
  TFlowSelection s;
  s.DataSet = DataSet();
  s.Layer = static_cast<TLowerOrUpper>(FHost.GetChoice(ppLowerUpper));
  s.SoilType = static_cast<TFlowSoilType>(FHost.GetChoice(ppSoilTypeFlow));
  s.UsdaSoilType = static_cast<TUsdaSoilType>(FHost.GetChoice(ppUsdaSoilType));
  s.StaringUpperSoilType = static_cast<TStaringUpperSoilType>(FHost.GetChoice(ppStaringUpperSoilType));
  s.StaringLowerSoilType = static_cast<TStaringLowerSoilType>(FHost.GetChoice(ppStaringLowerSoilType));
  s.M50 = static_cast<TM50>(FHost.GetChoice(ppM50));
  return s;
}

// Shows a property only if the settings allow flow, while a request to hide it is passed on in
// either case. Callers can therefore ask for visibility without testing AllowFlow themselves.
void TFlowRules::SetFlowParameterShown(TMatPropKind kind, bool shown) {
  FHost.SetShown(kind, shown && FHost.RuleSettings().AllowFlow);
}

void TFlowRules::ShowGrainFractions(bool shown) {
  for (TMatPropKind kind : {ppSoilRatioSmall, ppSoilRatioMedium, ppSoilRatioLarge}) SetFlowParameterShown(kind, shown);
}

// Hides all seven parameters before it shows those of the current user model. Without that, a
// switch from van Genuchten to linear would leave five parameters on view beside PsiK and PsiS.
// The other user models show none of the seven.
void TFlowRules::ShowUserFlowParameters(bool shown) {
  for (TMatPropKind kind : {ppSres, ppSsat, ppGn, ppGa, ppGl, ppPsiK, ppPsiS}) SetFlowParameterShown(kind, false);
  if (!shown) return;
  switch (FHost.GetChoice(ppUDModelFlow)) {
    case udfmVanGenuchten:
      for (TMatPropKind kind : {ppSres, ppSsat, ppGn, ppGa, ppGl}) SetFlowParameterShown(kind, true);
      break;
    case udfmLinear:
      SetFlowParameterShown(ppPsiK, true);
      SetFlowParameterShown(ppPsiS, true);
      break;
    default: break;
  }
}

void TFlowRules::SetHydraulicModelFromFlowModel() {
  FHost.SetValue(ppHydraulicModel, HydraulicCodeFromFlowModel(static_cast<TFlowModel>(FHost.GetChoice(ppModelFlow))));
}

void TFlowRules::SetHydraulicModelFromUserFlowModel() {
  FHost.SetValue(ppHydraulicModel,
                 HydraulicCodeFromUserFlowModel(static_cast<TUDFlowModel>(FHost.GetChoice(ppUDModelFlow))));
}

// Takes the data set as an argument and puts it over the one in the snapshot, so the code follows
// the data set being applied.
void TFlowRules::EncodeFlowDataModel(TFlowDataSet dataSet) {
  TFlowSelection s = Selection();
  s.DataSet = dataSet;
  // The namespace has to be named, because the member function of the same name hides the free
  // one.
  FHost.SetValue(ppFlowDataModel, materials::EncodeFlowDataModel(s));
}

// Starts from the current choices because a code holds only part of them. Code 203 sets USDA with
// type 3, and the Staring types go back to the host unchanged.
void TFlowRules::DecodeFlowDataModel(int code) {
  TFlowSelection s = Selection();
  materials::DecodeFlowDataModel(code, s);
  FHost.SetChoice(ppDataSetFlow, s.DataSet);
  FHost.SetChoice(ppLowerUpper, s.Layer);
  FHost.SetChoice(ppSoilTypeFlow, s.SoilType);
  FHost.SetChoice(ppUsdaSoilType, s.UsdaSoilType);
  FHost.SetChoice(ppStaringUpperSoilType, s.StaringUpperSoilType);
  FHost.SetChoice(ppStaringLowerSoilType, s.StaringLowerSoilType);
  FHost.SetChoice(ppM50, s.M50);
}

// Reads the data set from the host, so DecodeFlowDataModel has to run first. Both locals start
// from the current choices, since the free function writes one of them and the other must survive
// the write back.
void TFlowRules::DecodeHydraulicModel(int code) {
  auto flowModel = static_cast<TFlowModel>(FHost.GetChoice(ppModelFlow));
  auto userModel = static_cast<TUDFlowModel>(FHost.GetChoice(ppUDModelFlow));
  materials::DecodeHydraulicModel(code, DataSet(), flowModel, userModel);
  FHost.SetChoice(ppModelFlow, flowModel);
  FHost.SetChoice(ppUDModelFlow, userModel);
}

// Moves each choice to none before its grain-size option is disabled, so that a disabled option
// does not stay selected.
void TFlowRules::DisableGrainSizeDerivation() {
  if (FHost.GetChoice(ppUseDefaultsFlow) == udfFromGrainSizeDistribution) FHost.SetChoice(ppUseDefaultsFlow, udfNone);
  FHost.SetChoiceEnabled(ppUseDefaultsFlow, udfFromGrainSizeDistribution, false);
  if (FHost.GetChoice(ppUnfrozenWaterContent) == uwcFromGrainSizeDistribution)
    FHost.SetChoice(ppUnfrozenWaterContent, uwcNone);
  FHost.SetChoiceEnabled(ppUnfrozenWaterContent, uwcFromGrainSizeDistribution, false);
}

// Gives all three directions the same value, as the data sets and the grain-size formula yield one
// permeability without direction.
void TFlowRules::SetPermeabilities(double valueSI) {
  FHost.SetValueSI(ppPermPrimaryHorizontal, valueSI);
  FHost.SetValueSI(ppPermSecondaryHorizontal, valueSI);
  FHost.SetValueSI(ppPermVertical, valueSI);
}

// Works from the void ratio, mean diameter and fractions that the host holds at this moment, so
// these must be written before the call.
void TFlowRules::PermeabilityFromGrainSize() {
  SetPermeabilities(materials::PermeabilityFromGrainSize(
      FHost.GetValue(ppEinit), FHost.GetValue(ppDg), FHost.GetValue(ppSoilRatioSmall),
      FHost.GetValue(ppSoilRatioMedium), FHost.GetValue(ppSoilRatioLarge)));
}

// Sand is the remainder and is locked, so that the three fractions keep adding up to 100. Clay 19
// and silt 41 give sand 40.
void TFlowRules::WriteFractions(const TGrainFractions& fractions) {
  FHost.SetValue(ppSoilRatioSmall, fractions.Clay);
  FHost.SetValue(ppSoilRatioMedium, fractions.Silt);
  FHost.SetValue(ppSoilRatioLarge, fractions.Sand());
  FHost.SetEditable(ppSoilRatioLarge, false);
  if (FHost.GetChoice(ppUseDefaultsFlow) == udfFromGrainSizeDistribution) {
    // The mean diameter has to be stored first, because the permeability step reads it back from
    // the host and would otherwise use that of the previous soil.
    FHost.SetValue(ppDg, GeometricMeanGrainDiameter(fractions.Clay, fractions.Silt, fractions.Sand()));
    PermeabilityFromGrainSize();
  }
}

// Serves both Standard and HYPRES. Organic has no fractions, so the fields are hidden and the
// grain-size option is withdrawn.
void TFlowRules::SetStandardGrainFractions() {
  const auto fractions = StandardGrainFractions(static_cast<TFlowSoilType>(FHost.GetChoice(ppSoilTypeFlow)));
  if (!fractions) {
    ShowGrainFractions(false);
    DisableGrainSizeDerivation();
    return;
  }
  ShowGrainFractions(true);
  // Undoes the disabling that an earlier Organic type may have caused. A choice that was moved to
  // none at that time is not restored.
  FHost.EnableAllChoices(ppUseDefaultsFlow);
  WriteFractions(*fractions);
}

// An ordinal without fractions leaves the present values in place.
void TFlowRules::SetUsdaGrainFractions() {
  FHost.SetEditable(ppSoilRatioSmall, true);
  FHost.SetEditable(ppSoilRatioMedium, true);
  if (const auto fractions = UsdaGrainFractions(static_cast<TUsdaSoilType>(FHost.GetChoice(ppUsdaSoilType))))
    WriteFractions(*fractions);
}

// The defaults apply to one M50 choice and to the classes that have a row; otherwise the present
// fractions stay. They go into separate Staring properties, so neither the mean diameter nor the
// permeability is derived from them.
void TFlowRules::SetStaringGrainFractions() {
  if (FHost.GetChoice(ppM50) != ipM50Large) return;
  const auto fractions = StaringGrainFractions(Selection());
  if (!fractions) return;
  FHost.SetValue(ppStaringSoilRatioSmall, fractions->Clay);
  FHost.SetValue(ppStaringSoilRatioMedium, fractions->Silt);
  FHost.SetValue(ppStaringSoilRatioLarge, fractions->Sand());
}

// Each case shows the properties of its data set, hides those of the others, and then stores the
// hydraulic and data model codes. With applyValues false the codes and visibility still change,
// but no default fractions are written.
void TFlowRules::ApplyDataSet(TFlowDataSet dataSet, bool applyValues) {
  const bool upper = FHost.GetChoice(ppLowerUpper) == ipulUpper;
  const auto show = [this](std::initializer_list<TMatPropKind> kinds, bool shown) {
    for (TMatPropKind kind : kinds) SetFlowParameterShown(kind, shown);
  };
  switch (dataSet) {
    case fdsStandard:
      show({ppSoilTypeFlow}, true);
      show({ppModelFlow, ppUDModelFlow, ppLowerUpper, ppUsdaSoilType, ppStaringUpperSoilType, ppStaringLowerSoilType},
           false);
      // Must precede SetStandardGrainFractions, which shows the fractions again for every type
      // that has them.
      ShowGrainFractions(false);
      SetHydraulicModelFromFlowModel();
      EncodeFlowDataModel(dataSet);
      if (applyValues) SetStandardGrainFractions();
      ShowUserFlowParameters(false);
      return;
    case fdsHypres:
      show({ppModelFlow, ppSoilTypeFlow, ppLowerUpper}, true);
      ShowGrainFractions(true);
      FHost.SetEditable(ppSoilRatioLarge, false);
      show({ppUDModelFlow, ppUsdaSoilType, ppStaringUpperSoilType, ppStaringLowerSoilType}, false);
      SetHydraulicModelFromFlowModel();
      EncodeFlowDataModel(dataSet);
      if (applyValues) SetStandardGrainFractions();
      ShowUserFlowParameters(false);
      return;
    case fdsUsda:
      show({ppModelFlow, ppUsdaSoilType}, true);
      ShowGrainFractions(true);
      FHost.SetEditable(ppSoilRatioLarge, false);
      show({ppUDModelFlow, ppSoilTypeFlow, ppLowerUpper, ppStaringUpperSoilType, ppStaringLowerSoilType, ppM50}, false);
      SetHydraulicModelFromFlowModel();
      EncodeFlowDataModel(dataSet);
      if (applyValues) SetUsdaGrainFractions();
      ShowUserFlowParameters(false);
      return;
    case fdsStaring:
      show({ppModelFlow, ppLowerUpper}, true);
      // Shows the soil type list of the selected layer; the list of the other layer is hidden in
      // the next step.
      show({upper ? ppStaringUpperSoilType : ppStaringLowerSoilType}, true);
      show({ppUDModelFlow, ppSoilTypeFlow, ppUsdaSoilType, upper ? ppStaringLowerSoilType : ppStaringUpperSoilType},
           false);
      ShowGrainFractions(false);
      SetHydraulicModelFromFlowModel();
      EncodeFlowDataModel(dataSet);
      if (applyValues) SetStaringGrainFractions();
      // The grain-size formula reads the general fractions, which the Staring set does not fill,
      // so that option is withdrawn.
      DisableGrainSizeDerivation();
      ShowUserFlowParameters(false);
      return;
    case fdsUserDefined:
      show({ppUDModelFlow}, true);
      show({ppModelFlow, ppSoilTypeFlow, ppLowerUpper, ppUsdaSoilType, ppStaringUpperSoilType, ppStaringLowerSoilType},
           false);
      ShowGrainFractions(false);
      // Here the stored model number comes from the user flow model, whereas the other cases take
      // it from the ordinary flow model.
      SetHydraulicModelFromUserFlowModel();
      EncodeFlowDataModel(dataSet);
      ShowUserFlowParameters(true);
      return;
  }
  // Each case returns, so this line is reached only by a value outside the enumeration.
  RaiseUnexpectedDataSet();
}

void TFlowRules::ReapplyFlowDataSet() { ApplyDataSet(DataSet(), true); }

// Writes the values that belong to the selected soil and locks the fields that are filled from
// defaults. If flow is not allowed, it hides the flow options, leaves the permeabilities to the
// user and writes no soil values.
void TFlowRules::ApplyFlowDataSet(bool userDefined) {
  if (!FHost.RuleSettings().AllowFlow) {
    FHost.SetShown(ppUseDefaultsFlow, false);
    FHost.SetShown(ppPsiUnsat, false);
    FHost.SetEditable(ppPermPrimaryHorizontal, true);
    // Reads the state back from the host, so the other two directions follow what the primary one
    // actually got.
    FHost.SetEditable(ppPermSecondaryHorizontal, FHost.IsEditable(ppPermPrimaryHorizontal));
    FHost.SetEditable(ppPermVertical, FHost.IsEditable(ppPermPrimaryHorizontal));
    return;
  }
  bool useDefaults = false;
  if (userDefined) {
    FHost.SetShown(ppUseDefaultsFlow, false);
    SetHydraulicModelFromUserFlowModel();
  } else {
    SetHydraulicModelFromFlowModel();
    useDefaults = FHost.GetChoice(ppUseDefaultsFlow) != udfNone;
  }
  // With defaults in force these four values are derived, so they are locked against editing;
  // without defaults the user owns them.
  for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermSecondaryHorizontal, ppPermVertical, ppPsiUnsat})
    FHost.SetEditable(kind, !useDefaults);

  const TFlowDataSet dataSet = DataSet();
  switch (dataSet) {
    case fdsStandard:
    case fdsHypres: SetStandardGrainFractions(); break;
    case fdsUsda: SetUsdaGrainFractions(); break;
    case fdsStaring: SetStaringGrainFractions(); break;
    // A user-defined material leaves here, before the record values could overwrite the user's own
    // parameters.
    default: return;
  }
  const TFlowPDBrec* record = FlowRecordOf(Selection());
  if (record == nullptr) return;
  if (useDefaults) {
    // The two sources differ: the data set gives the tabulated Ks of the soil type, the grain-size
    // option a value calculated from void ratio and fractions.
    if (FHost.GetChoice(ppUseDefaultsFlow) == udfFromDataSet) {
      SetPermeabilities(record->Ks);
    } else {
      PermeabilityFromGrainSize();
    }
    FHost.SetValueSI(ppPsiUnsat, kDefaultPsiUnsat);
  }
  // These are written even when the user keeps own permeabilities, since they describe the soil
  // type and do not depend on the defaults choice.
  FHost.SetValueSI(ppGn, record->Gn);
  FHost.SetValueSI(ppGa, record->Ga);
  FHost.SetValueSI(ppGl, record->Gl);
  // Turns water contents into a degree of saturation. For the Standard type Coarse, 0.025 / 0.403
  // gives about 0.062, and full saturation is then 1.
  FHost.SetValueSI(ppSres, record->Thetar / record->Thetas);
  FHost.SetValueSI(ppSsat, 1);
  FHost.SetValueSI(ppPsiK, record->Hk);
  FHost.SetValueSI(ppPsiS, record->Hs);
}

// Selects the data set option when all three permeabilities and PsiUnsat match the record;
// otherwise the choice stays as it was. Differences are compared as absolute SI values.
void TFlowRules::DetectFlowDefaults() {
  const TFlowPDBrec* record = FlowRecordOf(Selection());
  if (record == nullptr) return;
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-7; };
  if (near(FHost.GetValueSI(ppPermPrimaryHorizontal), record->Ks) &&
      near(FHost.GetValueSI(ppPermSecondaryHorizontal), record->Ks) &&
      near(FHost.GetValueSI(ppPermVertical), record->Ks) && near(FHost.GetValueSI(ppPsiUnsat), kDefaultPsiUnsat)) {
    FHost.SetChoice(ppUseDefaultsFlow, udfFromDataSet);
  }
}

// Adapts editability and visibility to the drainage setting. Without water flow, the same calls
// that show the properties of the data set hide them.
void TFlowRules::UpdateFlowVisibility() {
  ApplyDrainageRestrictions(FHost);
  const TDrainageSetting drainage = FHost.Drainage();
  const bool withWater = drainage != dsUndrainedC && drainage != dsNonPorous;
  const int useDefaults = FHost.GetChoice(ppUseDefaultsFlow);
  // With a shown defaults choice other than none, the lock set by ApplyFlowDataSet has to stay, so
  // editability is left alone.
  if (!FHost.IsShown(ppUseDefaultsFlow) || useDefaults == udfNone) {
    for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermSecondaryHorizontal, ppPermVertical})
      FHost.SetEditable(kind, withWater);
  }
  SetFlowParameterShown(ppDataSetFlow, withWater);
  const bool upper = FHost.GetChoice(ppLowerUpper) == ipulUpper;
  const auto show = [&](std::initializer_list<TMatPropKind> kinds) {
    for (TMatPropKind kind : kinds) SetFlowParameterShown(kind, withWater);
  };
  switch (DataSet()) {
    case fdsStandard:
      show({ppSoilTypeFlow, ppUseDefaultsFlow});
      ShowGrainFractions(withWater);
      break;
    case fdsHypres:
      show({ppModelFlow, ppSoilTypeFlow, ppLowerUpper, ppUseDefaultsFlow});
      ShowGrainFractions(withWater);
      break;
    case fdsUsda:
      show({ppModelFlow, ppUsdaSoilType, ppUseDefaultsFlow});
      ShowGrainFractions(withWater);
      break;
    case fdsStaring:
      // The general fractions are not touched here, since ApplyDataSet hides them for this data
      // set.
      show({ppModelFlow, ppLowerUpper, upper ? ppStaringUpperSoilType : ppStaringLowerSoilType, ppUseDefaultsFlow});
      break;
    case fdsUserDefined: show({ppUDModelFlow}); break;
  }
}

// Picks the Staring or the general set of fractions from the trigger, and any trigger that is not
// clay counts as a silt edit. Clay edited to 80 beside silt 41 gives silt 20 and sand 0.
void TFlowRules::BalanceGrainFractions(TMatPropKind trigger) {
  const bool staring = trigger == ppStaringSoilRatioSmall || trigger == ppStaringSoilRatioMedium;
  const TMatPropKind clayKind = staring ? ppStaringSoilRatioSmall : ppSoilRatioSmall;
  const TMatPropKind siltKind = staring ? ppStaringSoilRatioMedium : ppSoilRatioMedium;
  const TMatPropKind sandKind = staring ? ppStaringSoilRatioLarge : ppSoilRatioLarge;
  const bool clayEdited = trigger == clayKind;
  // The balanced pair is kept in a local, because the soil type update below may overwrite the
  // fractions in the host.
  const TGrainFractions f = BalanceGrainFractionPair(clayEdited, FHost.GetValue(clayKind), FHost.GetValue(siltKind));
  UpdateSoilTypeFromFractions(f.Clay, f.Silt);
  // A new soil type writes its default fractions; the edited fraction is
  // written back as well, or the user's entry would be lost and the three
  // fractions would no longer add up to 100.
  FHost.SetValue(clayKind, f.Clay);
  FHost.SetValue(siltKind, f.Silt);
  FHost.SetValue(sandKind, f.Sand());
}

// Finds the soil type for the fractions and applies it. Staring and user-defined materials keep
// their type. The result is true in each case.
bool TFlowRules::UpdateSoilTypeFromFractions(double clay, double silt) {
  switch (DataSet()) {
    case fdsStandard:
    case fdsHypres: {
      TFlowSoilType type;
      // The type of the output variable selects the overload, and with it the soil classification.
      FTriangle.GetSoilType(clay, silt, type);
      // Values are reapplied only on a change of type, so an edit within the same type does not
      // rewrite the record values.
      if (type != FHost.GetChoice(ppSoilTypeFlow)) {
        FHost.SetChoice(ppSoilTypeFlow, type);
        ApplyFlowDataSet(false);
      }
      break;
    }
    case fdsUsda: {
      TUsdaSoilType type;
      FTriangle.GetSoilType(clay, silt, type);
      if (type != FHost.GetChoice(ppUsdaSoilType)) {
        FHost.SetChoice(ppUsdaSoilType, type);
        ApplyFlowDataSet(false);
      }
      break;
    }
    default: break;
  }
  return true;
}

// Handles one changed property per call, with ppInitialize as the trigger that brings a loaded
// material into a consistent state.
void TFlowRules::UpdateFlowParameters(TMatPropKind trigger) {
  const TSoilRuleSettings& settings = FHost.RuleSettings();
  if (trigger == ppInitialize) {
    // The data set has to be decoded first, because the meaning of the hydraulic code depends on
    // it. A stored number that is not finite becomes -1 and ends as Standard with type Fine.
    DecodeFlowDataModel(RoundFlowCode(FHost.GetValue(ppFlowDataModel)));
    DecodeHydraulicModel(RoundFlowCode(FHost.GetValue(ppHydraulicModel)));
    FHost.SetShown(ppPermSecondaryHorizontal, settings.Is3D);
    const TPermeabilityCaptions captions = PermeabilityCaptions(settings.VerticalAxis);
    FHost.SetCaption(ppPermPrimaryHorizontal, captions.PrimaryHorizontal);
    FHost.SetCaption(ppPermSecondaryHorizontal, captions.SecondaryHorizontal);
    FHost.SetCaption(ppPermVertical, captions.Vertical);
    FHost.EnsureTableShape(ppTablePsiPermSat, 3, 20);
    FHost.EnsureTableShape(ppSplinePsiPerm, 3, 50);
    FHost.EnsureTableShape(ppSplinePsiSat, 3, 50);
    // Clay and silt both near zero are taken as fractions not yet filled in, so the data set is
    // applied once with its values. The test does not look at which data set is selected.
    if (std::fabs(FHost.GetValue(ppStaringSoilRatioSmall)) < 1e-5 &&
        std::fabs(FHost.GetValue(ppStaringSoilRatioMedium)) < 1e-5) {
      ReapplyFlowDataSet();
    }
    // Has to run before ApplyFlowDataSet, which uses the detected choice to decide whether the
    // permeabilities are locked and rewritten.
    if (DataSet() != fdsUserDefined) DetectFlowDefaults();
    SetFlowParameterShown(ppDataSetFlow, true);
    ApplyFlowDataSet(DataSet() == fdsUserDefined);
    // Comes last, so that undrained and non-porous materials end with zero permeabilities even if
    // the previous step wrote those of the soil type.
    UpdateFlowVisibility();
  }

  switch (trigger) {
    case ppDataSetFlow:
    case ppLowerUpper:
    case ppSoilTypeFlow:
    case ppUsdaSoilType:
    case ppStaringUpperSoilType:
    case ppStaringLowerSoilType: {
      const TFlowDataSet dataSet = DataSet();
      // A new data set starts from its first soil type and the van Genuchten model, so that no
      // choice of the previous set carries over. The remaining triggers in this group keep the
      // choices and only reapply them.
      if (trigger == ppDataSetFlow) {
        if (dataSet == fdsUserDefined) {
          FHost.SetChoice(ppUDModelFlow, udfmVanGenuchten);
          FHost.SetShown(ppUseDefaultsFlow, false);
        } else {
          FHost.SetChoice(ppModelFlow, fmVanGenuchten);
          FHost.SetValue(ppHydraulicModel, 1);
          switch (dataSet) {
            case fdsStandard: FHost.SetChoice(ppSoilTypeFlow, 0); break;
            case fdsHypres:
              FHost.SetChoice(ppSoilTypeFlow, 0);
              FHost.SetChoice(ppLowerUpper, ipulLower);
              break;
            case fdsUsda: FHost.SetChoice(ppUsdaSoilType, 0); break;
            case fdsStaring:
              FHost.SetChoice(ppLowerUpper, ipulLower);
              FHost.SetChoice(ppStaringLowerSoilType, 0);
              FHost.SetChoice(ppStaringUpperSoilType, 0);
              FHost.SetChoice(ppM50, ipM50Large);
              break;
            default: RaiseUnexpectedDataSet();
          }
          FHost.SetShown(ppUseDefaultsFlow, true);
        }
      }
      // This order is needed: the first call can withdraw the grain-size option, and the second
      // reads the resulting choice to lock and fill the permeabilities.
      ApplyDataSet(dataSet, true);
      ApplyFlowDataSet(dataSet == fdsUserDefined);
      break;
    }
    // M50 affects the stored code and the Staring fractions but not the record, so the parameters
    // need not be written again.
    case ppM50: ReapplyFlowDataSet(); break;
    case ppModelFlow:
    case ppUseDefaultsFlow: ApplyFlowDataSet(false); break;
    case ppUDModelFlow:
      ApplyFlowDataSet(true);
      ShowUserFlowParameters(true);
      break;
    case ppDrainage: UpdateFlowVisibility(); break;
    case ppSoilRatioSmall:
    case ppSoilRatioMedium:
    case ppStaringSoilRatioSmall:
    case ppStaringSoilRatioMedium: BalanceGrainFractions(trigger); break;
    case ppEinit:
      // The void ratio enters only the grain-size formula; permeabilities from the data set or the
      // user do not depend on it.
      if (FHost.GetChoice(ppUseDefaultsFlow) == udfFromGrainSizeDistribution) PermeabilityFromGrainSize();
      break;
    default: break;
  }

  // In a 2D model the secondary direction has no field of its own on view, so it follows the
  // primary one. This stands at the end to pick up whatever the steps above have written.
  if (!settings.Is3D) FHost.SetValue(ppPermSecondaryHorizontal, FHost.GetValue(ppPermPrimaryHorizontal));
}

}  // namespace vrk::materials
