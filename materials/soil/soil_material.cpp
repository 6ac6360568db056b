/*
 * Builds and runs a soil material: it creates a fixed list of numeric parameters, declares the
 * choice, flag and table properties, and keeps them consistent when one changes. Rules that depend
 * on the soil model live in a replaceable strategy object. A change of ppSoilModel arrives in
 * SubObjectChanged, and SetStrategyClass then swaps the strategy and runs an update with
 * ppInitialize. DoUpdateParameters takes the changed kind as its trigger, applies the shared
 * rules, calls the flow, strategy and thermal rules in a fixed order, and ends by recording a
 * snapshot. The rules reach the soil through the small accessors near the end, which tolerate
 * kinds this soil lacks. FStrategy can be null, so the methods that use it check it first or bring
 * a fallback.
 */
#include "materials/soil/soil_material.h"

#include <cmath>
#include <limits>
#include <utility>

#include "materials/base/material_classes.h"
#include "materials/base/material_declarations.h"
#include "materials/base/soil_model_names.h"
#include "materials/base/unfrozen_water_table.h"
#include "materials/soil/flow_data_sets.h"
#include "materials/soil/flow_rules.h"
#include "materials/soil/k0_rules.h"
#include "materials/soil/soil_validation.h"
#include "materials/soil/unfrozen_water.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"

namespace vrk::materials {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::TVrkIntrinsicPropertyKind;
using TValueKind = TLentParameter::TValueKind;

namespace {

// One row describes one parameter for AddSoilParameters. ValueKind picks the parameter class, and
// the other fields go to its constructor unchanged. Several rows share the index -1, but each
// index from 0 up occurs once in the table, so a new row must not reuse one. Editable and Visible
// are only starting states, which the update rules change later through SetEditable and SetShown.
struct TSoilParameterRow {
  TMatPropKind Kind;
  int IndexInArray;
  TValueKind ValueKind;
  bool Editable;
  bool Visible;
};

// The parameters every soil material has, in the order they are added.
constexpr TSoilParameterRow kSoilParameters[] = {
    {ppGRef, 0, TValueKind::vkPlain, false, false},
    {ppCRef, 3, TValueKind::vkPlain, false, false},
    {ppPhi, 2, TValueKind::vkAngle, false, false},
    {ppPsi, 4, TValueKind::vkAngle, false, false},
    {ppVerticalRef, 5, TValueKind::vkPlain, false, false},
    {ppCIncr, 6, TValueKind::vkPlain, false, false},
    {ppK0, 7, TValueKind::vkPlain, false, false},
    {ppGammaUnsat, 8, TValueKind::vkPlain, false, false},
    {ppGammaSat, 9, TValueKind::vkPlain, false, false},
    {ppPermPrimaryHorizontal, 10, TValueKind::vkPlain, false, false},
    {ppPermVertical, 11, TValueKind::vkPlain, false, false},
    {ppRInter, 12, TValueKind::vkPlain, false, false},
    {ppPermSecondaryHorizontal, 13, TValueKind::vkPlain, false, false},
    {ppTension, 15, TValueKind::vkPlain, false, false},
    {ppUDPower, 16, TValueKind::vkPlain, false, false},
    {ppVerticalIncr, 17, TValueKind::vkPlain, false, false},
    {ppGIncr, 18, TValueKind::vkPlain, false, false},
    {ppNinit, 19, TValueKind::vkPlain, false, false},
    {ppNMin, 20, TValueKind::vkPlain, false, false},
    {ppNMax, 21, TValueKind::vkPlain, false, false},
    {ppGammaPore, 22, TValueKind::vkPlain, false, false},
    {ppRayleighAlpha, 24, TValueKind::vkPlain, false, false},
    {ppRayleighBeta, 25, TValueKind::vkPlain, false, false},
    {ppCk, 26, TValueKind::vkPlain, true, true},
    {ppNuU, 27, TValueKind::vkPlain, false, false},
    {ppUDPRef, 28, TValueKind::vkPlain, false, false},
    {ppRInterRsdStrength, 90, TValueKind::vkPlain, false, false},
    {ppBiotAlpha, 98, TValueKind::vkPlain, true, true},
    {ppKw, 99, TValueKind::vkPlain, false, false},
    {ppEinit, -1, TValueKind::vkVoidRatio, true, true},
    {ppEMin, -1, TValueKind::vkPlain, false, true},
    {ppEMax, -1, TValueKind::vkPlain, false, true},
    {ppDInter, -1, TValueKind::vkPlain, false, true},
    {ppSkemptonB, -1, TValueKind::vkPlain, false, true},
    {ppKwRefN, -1, TValueKind::vkPlain, false, true},
    {ppVolumetricSpecificStorage, -1, TValueKind::vkPlain, false, false},
    {ppK0Primary, 100, TValueKind::vkPlain, true, true},
    {ppK0Secondary, 101, TValueKind::vkPlain, true, true},
    {ppOCR, 102, TValueKind::vkPlain, true, true},
    {ppPOP, 103, TValueKind::vkPlain, true, true},
    {ppK0CalculationTypeAssumption, 104, TValueKind::vkPlain, false, false},
    {ppSoilRatioSmall, 190, TValueKind::vkPlain, true, true},
    {ppSoilRatioMedium, 191, TValueKind::vkPlain, true, true},
    {ppSoilRatioLarge, 192, TValueKind::vkPlain, false, true},
    {ppPsiUnsat, 109, TValueKind::vkPlain, true, true},
    {ppSres, 111, TValueKind::vkPlain, true, true},
    {ppSsat, 110, TValueKind::vkPlain, true, true},
    {ppGn, 113, TValueKind::vkPlain, true, true},
    {ppGa, 112, TValueKind::vkPlain, true, true},
    {ppGl, 114, TValueKind::vkPlain, true, true},
    {ppPsiK, 105, TValueKind::vkPlain, true, true},
    {ppPsiS, 106, TValueKind::vkPlain, true, true},
    {ppHydraulicModel, 116, TValueKind::vkPlain, true, true},
    {ppFlowDataModel, 117, TValueKind::vkPlain, true, true},
    {ppThermalParameters, 180, TValueKind::vkPlain, false, false},
    {ppSpecificHeatCapacity, 181, TValueKind::vkPlain, false, false},
    {ppThermalConductivity, 182, TValueKind::vkPlain, false, false},
    {ppDensity, 183, TValueKind::vkPlain, false, false},
    {ppSolidThermalExpansionTotal, -1, TValueKind::vkPlain, false, false},
    {ppSolidThermalExpansionX, 184, TValueKind::vkPlain, false, false},
    {ppSolidThermalExpansionY, 185, TValueKind::vkPlain, false, false},
    {ppSolidThermalExpansionZ, 186, TValueKind::vkPlain, false, false},
    {ppVapourDiffusion, 187, TValueKind::vkPlain, false, false},
    {ppVapourDiffusionEnhancementFactor, 188, TValueKind::vkPlain, false, false},
    {ppThermalInsulance, 189, TValueKind::vkPlain, false, false},
    {ppDg, 193, TValueKind::vkPlain, false, true},
    {ppSSA, -1, TValueKind::vkPlain, false, true},
    {ppContactPhi, -1, TValueKind::vkPlain, false, false},
    {ppContactC, -1, TValueKind::vkPlain, false, false},
    {ppHydraulicResistance, -1, TValueKind::vkPlain, false, false},
    {ppDrainageConductivity, -1, TValueKind::vkPlain, false, false},
    {ppDrainageConductivity1, -1, TValueKind::vkPlain, false, false},
    {ppDrainageConductivity2, -1, TValueKind::vkPlain, false, false},
    {ppInterfaceKn, -1, TValueKind::vkPlain, false, false},
    {ppInterfaceKs, -1, TValueKind::vkPlain, false, false},
};

// Stands for "no value" where a strategy or snapshot is absent. NaN compares unequal even to
// itself, so callers have to test with std::isnan and not with ==.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// T fixes the typed enumeration class of the property, while the texts are passed separately. The
// compiler therefore does not check that the texts belong to T; each call has to pair them
// correctly.
template <class T>
void DeclareChoice(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind,
                   const std::vector<std::string>& texts) {
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPEnumerationTyped<T>::StaticClass(),
                                                     texts, {TVrkIntrinsicPropertyKind::ipkAdvanced});
}

// The braces still select the vector's iterator-range constructor, because an iterator over
// string_view cannot convert to a string. That constructor builds each string in place, which
// matters since the conversion from string_view to string is explicit. The result owns its
// characters.
template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& texts) {
  return {texts.begin(), texts.end()};
}

void DeclareFlag(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind) {
  AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPBoolean::StaticClass(),
                                          {TVrkIntrinsicPropertyKind::ipkAdvanced});
}

// The last test is a range over enumerator values, so it depends on the declaration order of
// TMatPropKind. A kind inserted between ppSpecificHeatCapacity and ppThermalInsulance becomes a
// thermal trigger without any edit here.
bool IsThermalTrigger(TMatPropKind trigger) {
  return trigger == ppInitialize || trigger == ppSoilTypeFlow || trigger == ppUseDefaultsFlow || trigger == ppDg ||
         (trigger >= ppSpecificHeatCapacity && trigger <= ppThermalInsulance);
}

}  // namespace

void RegisterSoilMaterialClass() {
  RegisterMaterialClass(TMaterialClassRole::mcrSoil, TMatSoil::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrSoilStrategy, TMatSoilStrategy::StaticClass());
  // The factory has to return an owner of the base type, so the soil is released from its TMatSoil
  // owner and wrapped again at once. Exactly one owner holds it afterwards.
  SetSoilMaterialFactory([](objectmodel::TVrkObjectManager* objectManager, TSoilModelType soilModelType) {
    return objectmodel::TVrkOwned<TVrkMaterial>(TMatSoil::CreateSoil(objectManager, soilModelType).release());
  });
}

TMatSoil::TMatSoil(objectmodel::TVrkObjectManager* objectManager) : TMatSoil_Virtual(objectManager) {
  SetNameOfMaterial("Soil");
  AddSoilParameters();
}

TMatSoil::~TMatSoil() = default;

// Walks the table from top to bottom, so the row order is the order in which parameters are added.
// The switch has no default: a new value kind needs its own case, or the empty owner would be
// passed to AddParameter.
void TMatSoil::AddSoilParameters() {
  for (const TSoilParameterRow& row : kSoilParameters) {
    objectmodel::TVrkOwned<TMatParameter> parameter;
    switch (row.ValueKind) {
      case TValueKind::vkAngle:
        parameter =
            objectmodel::VrkNew<TMatParameterAngle>(this, row.Kind, row.IndexInArray, row.Editable, row.Visible);
        break;
      case TValueKind::vkVoidRatio:
        parameter =
            objectmodel::VrkNew<TMatParameterVoidRatio>(this, row.Kind, row.IndexInArray, row.Editable, row.Visible);
        break;
      case TValueKind::vkPlain:
        parameter = objectmodel::VrkNew<TMatParameter>(this, row.Kind, row.IndexInArray, row.Editable, row.Visible);
        break;
    }
    AddParameter(std::move(parameter));
  }
}

void TMatSoil::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  const std::vector<std::string> modelTexts = SoilModelEnumerationStrings();
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppSoilModel, objectmodel::TIPEnumerationTyped<TSoilModelEnumerationValue>::StaticClass(), modelTexts,
      SoilModelVisualOrderNames(modelTexts), {TVrkIntrinsicPropertyKind::ipkAdvanced});
  AddMaterialIntrinsicPropertyDeclaration(list, ppUserDefinedIndex, objectmodel::TIPInteger::StaticClass(),
                                          {TVrkIntrinsicPropertyKind::ipkAdvanced});
  DeclareChoice<TDrainageSetting>(list, ppDrainage, Texts(kDrainageSettingTexts));
  DeclareFlag(list, ppDilatancyCutOff);
  DeclareChoice<TUndrainedBehaviour>(list, ppUndrainedBehaviour, Texts(kUndrainedBehaviourTexts));
  DeclareChoice<TStrengthEnumerationValue>(list, ppInterfaceStrength, Texts(kStrengthTexts));
  DeclareChoice<TInterfaceStiffnessEnumerationValue>(list, ppInterfaceStiffness, Texts(kInterfaceStiffnessTexts));
  DeclareFlag(list, ppConsiderGapClosure);
  DeclareFlag(list, ppK0PrimaryIsK0Secondary);
  DeclareChoice<TK0CalculationType>(list, ppK0CalculationType, Texts(kK0CalculationTypeTexts));
  // The declaration is found again by its description text so that a visibility rule can be
  // attached. Value 2 is hidden from display for every instance, but it remains a declared value
  // that code can still read and set.
  if (auto* k0Type = dynamic_cast<objectmodel::TIPEnumerationDeclaration*>(
          list.GetDeclarationFor(std::string(ParameterInfoOf(ppK0CalculationType).Description)))) {
    k0Type->SetIsHiddenFromVisualization([](const objectmodel::TIPEnumeration&, int value) { return value == 2; });
  }
  DeclareChoice<TSolidThermalExpansion>(list, ppSolidThermalExpansion, Texts(kSolidThermalExpansionTexts));
  // This choice uses its own property class instead of the typed template behind DeclareChoice, as
  // does ppUseDefaultsFlow further down. Moving either to DeclareChoice would drop whatever that
  // class adds.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppUnfrozenWaterContent, TIPUnfrozenWaterContent::StaticClass(), Texts(kUnfrozenWaterContentTexts),
      {TVrkIntrinsicPropertyKind::ipkAdvanced});
  AddMaterialIntrinsicPropertyDeclaration(list, ppTableUnfrozenWaterContent,
                                          TIPTableUnfrozenWaterContent::StaticClass(),
                                          {TVrkIntrinsicPropertyKind::ipkAdvanced});
  DeclareChoice<TCrossPermeability>(list, ppCrossPermeability, Texts(kCrossPermeabilityTexts));
  // Every soil model shares these; they stand on the material itself.
  DeclareFlag(list, ppSetToDefaultsAdvanced);
  DeclareChoice<TFlowDataSet>(list, ppDataSetFlow, Texts(kFlowDataSetTexts));
  DeclareChoice<TFlowModel>(list, ppModelFlow, Texts(kFlowModelTexts));
  DeclareChoice<TUDFlowModel>(list, ppUDModelFlow, Texts(kUDFlowModelTexts));
  DeclareChoice<TFlowSoilType>(list, ppSoilTypeFlow, Texts(kFlowSoilTypeTexts));
  DeclareChoice<TLowerOrUpper>(list, ppLowerUpper, Texts(kLowerOrUpperTexts));
  DeclareChoice<TUsdaSoilType>(list, ppUsdaSoilType, Texts(kUsdaSoilTypeTexts));
  std::vector<std::string> upper;
  std::vector<std::string> lower;
  // One count drives both lists, so the upper and the lower enumeration must each cover the values
  // 0 to kStaringSoilTypeCount - 1. The texts are pushed in value order, which keeps position and
  // enumerator equal.
  for (int i = 0; i < kStaringSoilTypeCount; ++i) {
    upper.push_back(StaringUpperSoilTypeText(static_cast<TStaringUpperSoilType>(i)));
    lower.push_back(StaringLowerSoilTypeText(static_cast<TStaringLowerSoilType>(i)));
  }
  DeclareChoice<TStaringUpperSoilType>(list, ppStaringUpperSoilType, upper);
  DeclareChoice<TStaringLowerSoilType>(list, ppStaringLowerSoilType, lower);
  DeclareChoice<TM50>(list, ppM50, Texts(kM50Texts));
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppUseDefaultsFlow, TIPUseDefaultsFlow::StaticClass(),
                                                     Texts(kUseDefaultsFlowTexts),
                                                     {TVrkIntrinsicPropertyKind::ipkAdvanced});
  for (TMatPropKind kind : {ppTablePsiPermSat, ppSplinePsiPerm, ppSplinePsiSat}) {
    AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPTable::StaticClass(),
                                            {TVrkIntrinsicPropertyKind::ipkAdvanced});
  }
}

void TMatSoil::RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass) {
  AddLegacyPropertyNameMapping(builtClass, "UseDefaultsFlow", "DefaultValuesFlow");
}

// The kernel model type is first converted to the value used by the ppSoilModel choice, since the
// strategy lookup works on that value. When a strategy class is found, the soil has already been
// through its ppInitialize update on return; a null lookup result gives a soil without a strategy.
objectmodel::TVrkOwned<TMatSoil> TMatSoil::CreateSoil(objectmodel::TVrkObjectManager* objectManager,
                                                      TSoilModelType soilModelType) {
  const TSoilStrategyClass* strategyClass = StrategyClassForSoilModel(KernelSoilModelToSoilModelValue(soilModelType));
  auto soil = objectmodel::VrkNew<TMatSoil>(objectManager);
  soil->SetStrategyClass(strategyClass);
  return soil;
}

// Replaces the strategy in a strict order: save values, lift old drainage limits, detach the old
// strategy, create and attach the new one, initialise, restore values, notify. Asking for the
// class already in use returns early without notifying. Passing null removes the strategy and
// creates none, yet OnChangeOfStrategyClass is still called.
void TMatSoil::SetStrategyClass(const TSoilStrategyClass* strategyClass) {
  if (FStrategy && strategyClass != nullptr && &FStrategy->ClassType() == strategyClass->Class) return;
  const bool hadNoStrategy = !FStrategy;

  // Values are carried over only when the hidden setting is on and one strategy class inherits
  // from the other, so unrelated models start from their own defaults. They are read before the
  // old strategy detaches, and in standard units so that the display unit plays no part.
  std::vector<std::pair<TMatPropKind, double>> kept;
  if (objectmodel::HiddenSettingEnabled("MATERIALS_COPY_VALUE_ON_MODEL_CHANGE") && FStrategy &&
      strategyClass != nullptr && strategyClass->Class != nullptr &&
      (FStrategy->ClassType().InheritsFrom(strategyClass->Class) ||
       strategyClass->Class->InheritsFrom(&FStrategy->ClassType()))) {
    for (const TMatParameter* parameter : MaterialParameters()) {
      if (parameter->Editable())
        kept.emplace_back(parameter->ParameterType(), parameter->Value().ValueInStandardUnits());
    }
  }

  // The loop below only disables drainage types. Without this reset, the types the old model ruled
  // out would stay disabled under the new one.
  EnableAllChoices(ppDrainage);
  if (FStrategy) {
    // Moving the strategy into a local leaves FStrategy null while it detaches, so code called
    // back during the detach sees a soil without a strategy. The old object is destroyed at the
    // end of this block.
    objectmodel::TVrkOwned<TMatSoilStrategy> old = std::move(FStrategy);
    FStrategyClass = nullptr;
    old->DetachFromMaterial();
  }

  if (strategyClass != nullptr) {
    // While this is set, SubObjectChanged ignores property changes, so a soil model change made
    // during creation cannot start a second strategy switch inside this one.
    FIsCreatingStrategy = true;
    {
      TLockGuard lock(*this);
      for (int i = 0; i < kDrainageSettingCount; ++i) {
        const auto drainage = static_cast<TDrainageSetting>(i);
        if (strategyClass->SupportedDrainageTypes.Contains(drainage)) {
          // Drainage() is read afresh on each pass, so an unsupported setting moves to the first
          // supported type and stays there. With types 1 and 2 supported and 0 selected, pass 0
          // disables type 0, pass 1 selects type 1, and pass 2 finds a supported setting and
          // changes nothing.
          if (!strategyClass->SupportedDrainageTypes.Contains(Drainage())) SetDrainage(drainage);
        } else {
          SetChoiceEnabled(ppDrainage, i, false);
        }
      }
    }
    // Updates are held back while the strategy attaches and sets up its properties, because the
    // rules would otherwise run on a half-built model. The earlier state is saved and put back,
    // instead of plain false, so a suspension begun by a caller survives. It is back in place
    // before the ppInitialize update below.
    const bool suspended = SuspendUpdatingParameters();
    SetSuspendUpdatingParameters(true);
    FStrategy = strategyClass->Create(*this);
    FStrategyClass = strategyClass;
    FStrategy->AttachToMaterial();
    {
      TLockGuard lock(*this);
      FStrategy->InitializeIntrinsicPropsWithoutRevert();
    }
    SetSuspendUpdatingParameters(suspended);
    {
      TLockGuard lock(*this);
      // Automatic K0 is forced only when the soil had no strategy before; a switch between two
      // models does not pass through here. It precedes the update so that the K0 rules already see
      // the resulting calculation type.
      if (hadNoStrategy) InitializeK0CalculationType(true);
      try {
        UpdateParameters(ppInitialize);
      } catch (...) {
        // If the flag stayed set after a failure, SubObjectChanged would ignore every later change
        // of soil model.
        FIsCreatingStrategy = false;
        throw;
      }
    }
    FIsCreatingStrategy = false;
  }

  // Restoring waits until the ppInitialize update is done, since that update can write defaults
  // over the same parameters. Kinds the new model lacks are dropped. The callback comes last, so
  // listeners see the restored values.
  for (const auto& [kind, value] : kept) {
    if (GetParameter(kind) != nullptr) SetValueSI(kind, value);
  }
  if (OnChangeOfStrategyClass) OnChangeOfStrategyClass(this);
}

// FPreviousDrainage, not the current choice, tells whether the setting really changed, because the
// choice may already hold the new value when DoUpdateParameters calls this. Going from dsDrained
// to dsUndrainedC clears the tension cut-off; going back sets it and puts ppTension at 0.
// Repeating the same setting skips these side effects, so a cut-off the user has edited since is
// kept.
void TMatSoil::SetDrainage(TDrainageSetting drainage) {
  SetChoice(ppDrainage, drainage);
  if (drainage == FPreviousDrainage) return;
  if (drainage == dsUndrainedC && HasProperty(ppTensionCutOff)) SetFlag(ppTensionCutOff, false);
  if (FPreviousDrainage == dsUndrainedC) {
    if (HasProperty(ppTensionCutOff)) SetFlag(ppTensionCutOff, true);
    SetValue(ppTension, 0);
  }
  FPreviousDrainage = drainage;
}

void TMatSoil::ApplyDrainageRestrictions() { materials::ApplyDrainageRestrictions(*this); }

TCrossPermeability TMatSoil::CrossPermeability() const {
  return static_cast<TCrossPermeability>(GetChoice(ppCrossPermeability));
}

void TMatSoil::SetCrossPermeability(TCrossPermeability value) { SetChoice(ppCrossPermeability, value); }

TDrainageSetting TMatSoil::GetRecommendedDrainageSetting() const {
  return FStrategy ? FStrategy->RecommendedDrainageSetting() : Drainage();
}

bool TMatSoil::HasOverconsolidationUI() const { return FStrategy && FStrategy->HasOverconsolidationUI(); }

double TMatSoil::CalcDefaultK0() { return FStrategy ? FStrategy->CalcDefaultK0() : kNan; }

const objectmodel::TClassDescriptor* TMatSoil::StrategyClass() const {
  return FStrategy ? &FStrategy->ClassType() : nullptr;
}

void TMatSoil::SetProjectWaterWeight(double value) {
  TVrkMaterial::SetProjectWaterWeight(value);
  // The new weight has to be stored by the base class first, as the update rules run immediately
  // and should work with it.
  UpdateParameters(ppVolumetricSpecificStorage);
}

bool TMatSoil::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TVrkMaterial::DoValidate(validateEventFunc, continueValidating);
  // The strategy call stands on the left of && on purpose: it then runs even if the base checks
  // failed, and its messages are still reported. With the operands swapped, a false result would
  // skip it.
  if (FStrategy) result = FStrategy->Validate(validateEventFunc, continueValidating) && result;
  return result;
}

bool TMatSoil::CheckDesignValues(bool doMonitor) {
  bool result = TVrkMaterial::CheckDesignValues(doMonitor);
  if (FStrategy) {
    bool continueChecking = true;
    // Without monitoring, the strategy receives an empty callback, so only the returned result
    // tells the outcome. As in DoValidate, the strategy is checked even when the base check has
    // already failed.
    const TValidateEventFunc callback = doMonitor ? TValidateEventFunc(ShowDesignValueMessage) : TValidateEventFunc();
    result = FStrategy->CheckDesignValues(callback, continueChecking) && result;
  }
  return result;
}

void TMatSoil::InitializeMaterialProps() {
  TVrkMaterial::InitializeMaterialProps();
  SetValue(ppRInter, 1);
  // Reads back the value written on the line above, so both interface factors start at 1 and the
  // order of the two lines matters.
  SetValue(ppRInterRsdStrength, GetValue(ppRInter));
  SetFlag(ppConsiderGapClosure, true);
  // With void ratio e = n / (1 - n), a porosity of 1/3 gives e = 0.5. In the same way the ppNMax
  // of 0.999 matches the ppEMax of 999 set further down, as 0.999 / 0.001 = 999.
  SetValue(ppNinit, 1.0 / 3.0);
  SetValue(ppNMax, 0.999);
  SetValue(ppNuU, 0.495);
  SetValue(ppDInter, 0);
  SetValue(ppCk, 1e15);
  // ppK0Nc is not in the common parameter table. SetValue ignores a kind the soil does not have,
  // so this line takes effect only once something else has added the parameter.
  SetValue(ppK0Nc, 1);
  SetValue(ppK0Primary, 1);
  SetValue(ppK0Secondary, 1);
  // Writes the choice directly and not through SetDrainage, so the tension cut-off is left alone
  // and FPreviousDrainage keeps its value. The restrictions are applied next because they depend
  // on the selected type.
  SetChoice(ppDrainage, dsDrained);
  ApplyDrainageRestrictions();
  SetFlag(ppDilatancyCutOff, false);
  SetValue(ppEMin, 0);
  SetValue(ppEMax, 999);
  SetValue(ppBiotAlpha, 1);
  SetValue(ppKw, 0);
  SetValue(ppOCR, 1);
  SetChoice(ppK0CalculationType, kctManual);
  SetFlag(ppK0PrimaryIsK0Secondary, false);
  SetValue(ppPsiUnsat, 10000);
}

void TMatSoil::PreprocessLoadValue(TMatPropKind kind, double& value) {
  if (FStrategy) FStrategy->PreprocessLoadValue(kind, value);
}

void TMatSoil::SaveToArrayOfDoubles(std::span<double> writeArr, const runtime::units::TUnitConverter* converter) {
  TVrkMaterial::SaveToArrayOfDoubles(writeArr, converter);
  // The strategy writes after the base class into the same array, so its value wins wherever both
  // fill one slot.
  if (FStrategy) FStrategy->SaveToArrayOfDoubles(writeArr, converter);
}

objectmodel::TVrkObject* TMatSoil::TreeTargetObject() {
  return FStrategy ? static_cast<objectmodel::TVrkObject*>(FStrategy.get()) : this;
}

// Turns an edit of the ppSoilModel choice into a change of strategy. The base class is notified in
// every case, but the switch is skipped while SetStrategyClass is already building a strategy.
void TMatSoil::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TVrkMaterial::SubObjectChanged(subObject);
  const auto* property = dynamic_cast<const TVrkIntrinsicProperty*>(subObject);
  if (property == nullptr || FIsCreatingStrategy) return;
  if (MatPropKindOfDeclaration(property->Declaration()) == ppSoilModel) {
    SetStrategyClass(StrategyClassForSoilModel(GetChoice(ppSoilModel)));
  }
}

// The soil model is assigned before the other contents because a change of model leads to a new
// strategy, whose initialisation would overwrite values copied earlier. The strategy's own
// contents come last, when the strategy they belong to is in place.
void TMatSoil::AssignContents(const objectmodel::TVrkObject& source) {
  BeginUpdate();
  const auto* sourceMaterial = dynamic_cast<const TVrkMaterial*>(&source);
  if (const auto* sourceSoil = dynamic_cast<const TMatSoil*>(&source)) {
    SetChoice(ppSoilModel, sourceSoil->GetChoice(ppSoilModel));
    // Follows the model change because a ppInitialize update sets this field itself. Taking the
    // source's value means a copied drainage setting does not look like a fresh switch, which
    // would toggle the tension cut-off.
    FPreviousDrainage = sourceSoil->FPreviousDrainage;
  } else if (sourceMaterial != nullptr) {
    // A source that is a material but not a soil can still hand over its model number if it has
    // such a choice. SetChoice ignores a number outside the range of this soil's enumeration.
    if (auto* property =
            dynamic_cast<const objectmodel::TIPEnumeration*>(sourceMaterial->GetIntrinsicPropertyByEnum(ppSoilModel))) {
      SetChoice(ppSoilModel, property->IntValue());
    }
  }
  TVrkMaterial::AssignContents(source);
  const auto* sourceSoil = dynamic_cast<const TMatSoil*>(&source);
  if (FStrategy && sourceSoil != nullptr && sourceSoil->FStrategy) {
    FStrategy->AssignStrategyContents(*sourceSoil->FStrategy);
  }
  Changed();
  EndUpdate();
}

void TMatSoil::DoDestroy() {
  // The strategy detaches while the base part of the material is still intact, so the base
  // DoDestroy has to stay last.
  if (FStrategy) {
    objectmodel::TVrkOwned<TMatSoilStrategy> old = std::move(FStrategy);
    FStrategyClass = nullptr;
    old->DetachFromMaterial();
  }
  FParameterSetSnapshots.clear();
  TMatSoil_Virtual::DoDestroy();
}

// --- K0 and snapshots ---

void TMatSoil::InitializeK0CalculationType(bool forceAutomatic) {
  materials::InitializeK0CalculationType(*this, forceAutomatic);
}

// Applies the K0 assumption again at a caller's request. A suspended soil or one without a
// strategy is refused with an exception, not skipped. Since the check proves that updates were not
// suspended on entry, both exits can reset the flag to plain false, and the catch keeps a failure
// from leaving the soil suspended.
void TMatSoil::ReinitializeManualOrAutomatic() {
  if (SuspendUpdatingParameters()) throw EMaterialError("Forced reinitialization of K0 cannot happen while locked.");
  if (!FStrategy) throw EMaterialError("Forced reinitialization of K0 cannot happen without a strategy.");
  SetSuspendUpdatingParameters(true);
  try {
    ApplyK0Assumption(*this);
  } catch (...) {
    SetSuspendUpdatingParameters(false);
    throw;
  }
  SetSuspendUpdatingParameters(false);
}

void TMatSoil::UpdateAssumptions() {
  if (SuspendUpdatingParameters()) throw EMaterialError("Forced updating of assumptions cannot happen while locked.");
  if (!FStrategy) throw EMaterialError("Forced updating of assumptions cannot happen without a strategy.");
  SetSuspendUpdatingParameters(true);
  try {
    // Translates the selected K0 calculation type into its numeric code and stores it as a
    // parameter. Updates are suspended around the write so that it does not set off the rules, and
    // the entry checks match those of ReinitializeManualOrAutomatic.
    SetValue(ppK0CalculationTypeAssumption,
             K0AssumptionCode(static_cast<TK0CalculationType>(GetChoice(ppK0CalculationType))));
  } catch (...) {
    SetSuspendUpdatingParameters(false);
    throw;
  }
  SetSuspendUpdatingParameters(false);
}

// Tries every kind from ppNull up and stores those that exist as parameters. Choices and flags are
// properties and so are not recorded. Values are kept in presentation units, so compare them with
// other presentation values and not with the result of GetValueSI.
void TMatSoil::RecordParameterSetSnapshot(TMatPropKind trigger, double defaultK0) {
  auto snapshot = std::make_unique<TParameterSetSnapshot>(trigger);
  for (int kind = ppNull; kind < kMatPropKindCount; ++kind) {
    if (const TMatParameter* parameter = GetParameter(static_cast<TMatPropKind>(kind)))
      snapshot->SetParameterValue(static_cast<TMatPropKind>(kind), parameter->Value().PresentationValue());
  }
  snapshot->SetDefaultK0(defaultK0);
  // Only the last snapshot is ever read; keeping one bounds the memory of a
  // material that is edited for a long session.
  FParameterSetSnapshots.clear();
  FParameterSetSnapshots.push_back(std::move(snapshot));
}

// The pointer is good only until the next update, because RecordParameterSetSnapshot destroys the
// held snapshot before storing a new one. It is null before the first update and after DoDestroy.
const TParameterSetSnapshot* TMatSoil::LastSnapshot() const {
  return FParameterSetSnapshots.empty() ? nullptr : FParameterSetSnapshots.back().get();
}

double TMatSoil::GetLastRecordedSnapshotParameterValue(TMatPropKind kind) const {
  const TParameterSetSnapshot* snapshot = LastSnapshot();
  return snapshot != nullptr ? snapshot->ParameterValueOrNaN(kind) : kNan;
}

double TMatSoil::GetLastRecordedSnapshotDefaultK0Value() const {
  const TParameterSetSnapshot* snapshot = LastSnapshot();
  return snapshot != nullptr ? snapshot->DefaultK0() : kNan;
}

// --- thermal ---

bool TMatSoil::InitializeSSA(int pointCount, std::span<geometry::TRPoint> curve) {
  // Derives the grain diameter from the three soil fractions and then the specific surface from
  // that diameter. Both are stored in the soil, so asking for the curve also changes ppDg and
  // ppSSA. The writes must precede the last call, which reads ppSSA back. Density is passed in
  // standard units, the other two inputs in presentation units.
  const double dg =
      GeometricMeanGrainDiameter(GetValue(ppSoilRatioSmall), GetValue(ppSoilRatioMedium), GetValue(ppSoilRatioLarge));
  SetValue(ppDg, dg);
  SetValue(ppSSA, SpecificSurfaceFromGrainDiameter(dg));
  return UnfrozenWaterContentCurve(GetValueSI(ppDensity), GetValue(ppSSA), GetValue(ppEinit), pointCount, curve,
                                   PresentationUnitConverter());
}

// The thermal setting governs what initialisation shows and which expansion fields appear; the
// sums and splits of the expansion run without it. The volumetric flag is read once on entry, so
// the choice must be up to date before the call.
void TMatSoil::UpdateThermalParameters(TMatPropKind trigger) {
  const bool volumetric = GetChoice(ppSolidThermalExpansion) == steVolumetric;
  const bool thermal = RuleSettings().Thermal;
  // Shows either the total or the three directions, never both. In initialisation it has to follow
  // the loop that shows the whole group.
  const auto expansionDisplay = [&] {
    SetShown(ppSolidThermalExpansionTotal, volumetric);
    SetShown(ppSolidThermalExpansionX, !volumetric);
    SetShown(ppSolidThermalExpansionY, !volumetric);
    SetShown(ppSolidThermalExpansionZ, !volumetric);
  };
  // Hides ppDg even where the initialisation loop has just shown it, so it must run after that
  // loop. ppSSA appears only when the water content comes from the grain size distribution, and is
  // then read-only because it is a derived value.
  const auto grainSize = [&] {
    SetShown(ppDg, false);
    const bool fromGrains = GetChoice(ppUnfrozenWaterContent) == uwcFromGrainSizeDistribution;
    SetShown(ppSSA, fromGrains);
    if (fromGrains) SetEditable(ppSSA, false);
  };
  // Spreads the total evenly: a total of 3e-5 gives 1e-5 in each direction.
  const auto splitTotal = [&] {
    const double third = GetValue(ppSolidThermalExpansionTotal) / 3.0;
    SetValue(ppSolidThermalExpansionX, third);
    SetValue(ppSolidThermalExpansionY, third);
    SetValue(ppSolidThermalExpansionZ, third);
  };
  const auto sumDirections = [&] {
    SetValue(ppSolidThermalExpansionTotal, GetValue(ppSolidThermalExpansionX) + GetValue(ppSolidThermalExpansionY) +
                                               GetValue(ppSolidThermalExpansionZ));
  };
  switch (trigger) {
    case ppInitialize: {
      if (thermal) SetValue(ppThermalParameters, 1);
      std::vector<TMatPropKind> kinds;
      // Both loops rely on the enumerators in between being contiguous and thermal. A kind added
      // inside either range is shown and hidden along with the group.
      for (int k = ppThermalParameters; k <= ppDensity; ++k) kinds.push_back(static_cast<TMatPropKind>(k));
      for (int k = ppSolidThermalExpansionTotal; k <= ppVapourDiffusionEnhancementFactor; ++k)
        kinds.push_back(static_cast<TMatPropKind>(k));
      for (TMatPropKind k : {ppThermalInsulance, ppSolidThermalExpansion, ppUnfrozenWaterContent, ppDg, ppSSA,
                             ppTableUnfrozenWaterContent}) {
        kinds.push_back(k);
      }
      for (TMatPropKind k : kinds) SetShownAndEditable(k, thermal, thermal);
      if (thermal) expansionDisplay();
      // At initialisation the directions are the source and the total follows from them, so
      // unequal directions are preserved.
      sumDirections();
      if (thermal) grainSize();
      break;
    }
    case ppSolidThermalExpansion:
      if (thermal) expansionDisplay();
      if (volumetric) {
        // Changing to volumetric keeps the sum but evens out the directions: 1, 2 and 6 give a
        // total of 9 and then 3 each. The sum must come first, or an outdated total would be
        // split. Changing to linear leaves the numbers as they are.
        sumDirections();
        splitTotal();
      }
      break;
    case ppSolidThermalExpansionTotal: splitTotal(); break;
    case ppSoilTypeFlow:
    case ppUseDefaultsFlow:
    case ppUnfrozenWaterContent: grainSize(); break;
    case ppDg: SetValue(ppSSA, SpecificSurfaceFromGrainDiameter(GetValue(ppDg))); break;
    default: break;
  }
}

// --- the update ---

void TMatSoil::DoUpdateParameters(TMatPropKind trigger) {
  // Some rules below run on every update and others only for certain triggers. Later steps read
  // what earlier ones wrote, so moving a block can change the result even when its own code stays
  // the same.
  TMatSoil_Virtual::DoUpdateParameters(trigger);
  if (GetValue(ppNu) >= 0.499) SetValue(ppNu, 0.499);
  if (trigger == ppInitialize && SoilModelValue() != 100) SetChoice(ppUserDefinedIndex, 0);

  const TDrainageSetting drainage = Drainage();
  // dsUndrainedC and dsNonPorous lock ppGammaSat and ppGammaPore. The saturated weight then
  // follows the unsaturated one when ppGammaUnsat is edited, as done further down.
  const bool withPoreWater = drainage != dsUndrainedC && drainage != dsNonPorous;
  SetEditable(ppGammaUnsat, true);
  SetEditable(ppGammaSat, withPoreWater);
  SetEditable(ppGammaPore, withPoreWater);

  if (trigger == ppInitialize) {
    const TVerticalCaptions captions = VerticalReferenceCaptions(RuleSettings().VerticalAxis);
    SetCaption(ppVerticalRef, captions.Ref);
    SetCaption(ppVerticalIncr, captions.Incr);
    SetShown(ppVerticalRef, true);
    SetShown(ppVerticalIncr, true);
  }
  // After this block the void ratio is the leading value and the porosities are recomputed from it
  // on every update. An edit of ppNinit must therefore be turned into ppEinit here, or the
  // recomputation would undo it. A porosity of 0.5 gives a void ratio of 1, which gives 0.5 again.
  if (trigger == ppInitialize || trigger == ppNinit) {
    SetEditable(ppEinit, true);
    SetValue(ppEinit, VoidRatioFromPorosity(GetValue(ppNinit)));
  }
  SetUpperLimit(ppEMin, GetValue(ppEinit));
  SetLowerLimit(ppEMax, GetValue(ppEinit));
  if (trigger == ppInitialize) {
    const double einit = GetValue(ppEinit);
    // Keeps ppEMin <= ppEinit <= ppEMax, in line with the limits set just above. With ppEinit at
    // 0.5, a ppNMax of 0.2 would give 0.25, so ppEMax becomes 0.5 instead.
    SetValue(ppEMin, std::min(VoidRatioFromPorosity(GetValue(ppNMin)), einit));
    SetValue(ppEMax, std::max(VoidRatioFromPorosity(GetValue(ppNMax)), einit));
    SetFlag(ppDilatancyCutOff, false);
    SetEditable(ppDilatancyCutOff, false);
    // Takes the present setting as the starting point, so the first later drainage edit is
    // compared with the real state and initialisation does not count as a switch.
    FPreviousDrainage = drainage;
  }
  if (trigger == ppGammaUnsat && !withPoreWater) SetValue(ppGammaSat, GetValue(ppGammaUnsat));
  // The choice already holds this value, so the call serves only for the side effects of leaving
  // or entering dsUndrainedC.
  if (trigger == ppDrainage) SetDrainage(drainage);
  if (trigger == ppTensionCutOff && HasProperty(ppTensionCutOff) && GetFlag(ppTensionCutOff)) SetValue(ppTension, 0);

  SetValue(ppNinit, PorosityFromVoidRatio(GetValue(ppEinit)));
  SetValue(ppNMin, PorosityFromVoidRatio(GetValue(ppEMin)));
  SetValue(ppNMax, PorosityFromVoidRatio(GetValue(ppEMax)));
  const bool cutOff = GetFlag(ppDilatancyCutOff);
  SetEditable(ppEMin, cutOff);
  SetEditable(ppEMax, cutOff);

  const bool dynamics = RuleSettings().Dynamics;
  SetShown(ppRayleighAlpha, dynamics);
  SetShown(ppRayleighBeta, dynamics);

  // The residual factor may never exceed ppRInter: 0.9 beside 0.7 becomes 0.7. This comes before
  // the strength choice is derived, so the derivation sees a consistent pair.
  if (GetValue(ppRInterRsdStrength) > GetValue(ppRInter)) SetValue(ppRInterRsdStrength, GetValue(ppRInter));
  if (trigger == ppInitialize) {
    // At initialisation the choice is worked out from the stored factors and not the reverse. The
    // block below then applies that choice, so a stale one cannot overwrite the factors.
    SetChoice(ppInterfaceStrength, InterfaceStrengthFromValues(GetValue(ppRInter), GetValue(ppRInterRsdStrength)));
  }
  // The clamp above covers only a lowered ppRInter; this covers a raised one. Going from 0.5 to
  // 0.8 also lifts the residual factor to 0.8, unless the user sets that factor separately under
  // sevManualWithRsdStrength.
  if (trigger == ppRInter && GetChoice(ppInterfaceStrength) != sevManualWithRsdStrength) {
    SetValue(ppRInterRsdStrength, GetValue(ppRInter));
  }
  if (trigger == ppInitialize || trigger == ppInterfaceStrength) {
    const int strength = GetChoice(ppInterfaceStrength);
    SetEditable(ppRInter, strength == sevManual || strength == sevManualWithRsdStrength);
    SetShown(ppRInterRsdStrength, strength == sevManualWithRsdStrength);
    if (strength == sevRigid) {
      SetValue(ppRInter, 1);
      SetValue(ppRInterRsdStrength, 1);
    } else if (strength == sevManual) {
      SetValue(ppRInterRsdStrength, GetValue(ppRInter));
    }
  }
  SetEditable(ppDInter, false);

  if (FStrategy) {
    // The flow data model is encoded first when a grain fraction changed. The model's own
    // parameters are updated next, so the flow, K0 and default-setting rules work with the values
    // of this update. Without a strategy none of these rules run.
    TFlowRules flow(*this, FStrategy->FlowTriangle());
    if (trigger == ppSoilRatioSmall || trigger == ppSoilRatioMedium || trigger == ppSoilRatioLarge)
      flow.EncodeFlowDataModel(static_cast<TFlowDataSet>(GetChoice(ppDataSetFlow)));
    FStrategy->UpdateModelParameters(trigger);
    flow.UpdateFlowParameters(trigger);
    FStrategy->UpdateK0Settings(trigger);
    FStrategy->UpdateSetToDefaults(trigger);
    if (trigger == ppInitialize || trigger == ppInterfaceStiffness) FStrategy->UpdateInterfaceStiffness();
  }

  if (trigger == ppInitialize) {
    const double x = GetValue(ppSolidThermalExpansionX);
    const double y = GetValue(ppSolidThermalExpansionY);
    const double z = GetValue(ppSolidThermalExpansionZ);
    // All three pairs are compared because closeness within a tolerance does not carry over: 0,
    // 0.8e-8 and 1.6e-8 pass the first two tests but fail the third. The choice must be set before
    // UpdateThermalParameters, which reads it on entry.
    const bool equal = std::fabs(x - y) <= 1e-8 && std::fabs(y - z) <= 1e-8 && std::fabs(x - z) <= 1e-8;
    SetChoice(ppSolidThermalExpansion, equal ? steVolumetric : steLinear);
  }
  if (IsThermalTrigger(trigger)) UpdateThermalParameters(trigger);

  const bool mpm = RuleSettings().IsMPM;
  SetShownAndEditable(ppContactPhi, mpm, mpm);
  SetShownAndEditable(ppContactC, mpm, mpm);

  const bool semiPermeable = CrossPermeability() == cpSemiPermeable;
  // Resets the resistance only when the user has just switched to semi-permeable. Doing so on each
  // update would wipe out a value entered later.
  if (trigger == ppCrossPermeability && semiPermeable) SetValue(ppHydraulicResistance, 1);
  const bool is3D = RuleSettings().Is3D;
  SetShownAndEditable(ppDrainageConductivity, !is3D, !is3D);
  SetShownAndEditable(ppDrainageConductivity1, is3D, is3D);
  SetShownAndEditable(ppDrainageConductivity2, is3D, is3D);
  SetShownAndEditable(ppHydraulicResistance, semiPermeable, semiPermeable);

  // Stays last so that the snapshot holds the final values of this update. The default K0 is NaN
  // when there is no strategy.
  RecordParameterSetSnapshot(trigger, CalcDefaultK0());
}

// --- the rule host ---

void TMatSoil::SetValue(TMatPropKind kind, double value) {
  // A write to a parameter this soil lacks is silently ignored, which lets the shared rules run
  // for every model without asking first. The value is taken in presentation units; SetValueSI is
  // the counterpart for standard units.
  if (TMatParameter* parameter = GetParameter(kind)) parameter->Value().SetPresentationValue(value);
}

// A missing parameter reads as 0, which looks the same as a real zero. Where the difference
// matters, check with GetParameter first.
double TMatSoil::GetValueSI(TMatPropKind kind) const {
  const TMatParameter* parameter = GetParameter(kind);
  return parameter != nullptr ? parameter->Value().ValueInStandardUnits() : 0.0;
}

void TMatSoil::SetValueSI(TMatPropKind kind, double value) {
  if (TMatParameter* parameter = GetParameter(kind)) parameter->Value().SetValueInStandardUnits(value);
}

void TMatSoil::SetUpperLimit(TMatPropKind kind, double value) {
  if (TMatParameter* parameter = GetParameter(kind)) parameter->MaxValue().SetPresentationValue(value);
}

void TMatSoil::SetLowerLimit(TMatPropKind kind, double value) {
  if (TMatParameter* parameter = GetParameter(kind)) parameter->MinValue().SetPresentationValue(value);
}

// Limits are read and written in presentation units. A missing parameter gives 0 here and in
// UpperLimit too, so a 0 does not prove that a limit exists.
double TMatSoil::LowerLimit(TMatPropKind kind) const {
  const TMatParameter* parameter = GetParameter(kind);
  return parameter != nullptr ? parameter->MinValue().PresentationValue() : 0.0;
}

double TMatSoil::UpperLimit(TMatPropKind kind) const {
  const TMatParameter* parameter = GetParameter(kind);
  return parameter != nullptr ? parameter->MaxValue().PresentationValue() : 0.0;
}

// Reads enumerations, flags and integers through one int. A flag gives 0 or 1, and a missing
// property or one of another type gives 0, the same as the first choice.
int TMatSoil::GetChoice(TMatPropKind kind) const {
  const TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  if (const auto* choice = dynamic_cast<const objectmodel::TIPEnumeration*>(property)) return choice->IntValue();
  if (const auto* flag = dynamic_cast<const objectmodel::TIPBoolean*>(property)) return flag->Value() ? 1 : 0;
  if (const auto* number = dynamic_cast<const objectmodel::TIPInteger*>(property)) return number->Value();
  return 0;
}

// The counterpart of GetChoice for the same three property types. An enumeration ignores a value
// outside its range, so 5 leaves a five-value choice as it was, and an equal value is not written
// again. A flag treats any nonzero value as true, and an integer property takes the number
// unchecked.
void TMatSoil::SetChoice(TMatPropKind kind, int value) {
  TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  if (auto* choice = dynamic_cast<objectmodel::TIPEnumeration*>(property)) {
    // The rules may set a value the user cannot choose (a drainage type the
    // model does not support is moved away from right after).
    if (choice->IntValue() != value && value >= 0 && value < choice->EnumerationCount())
      choice->SetIntValueUnchecked(value);
  } else if (auto* flag = dynamic_cast<objectmodel::TIPBoolean*>(property)) {
    flag->SetValue(value != 0);
  } else if (auto* number = dynamic_cast<objectmodel::TIPInteger*>(property)) {
    number->SetValue(value);
  }
}

// Runs the change exactly once, with or without an object manager. The snapshot is closed on the
// exception path as well, so begin and end calls stay paired.
void TMatSoil::InChoiceSnapshot(const std::function<void()>& change) {
  // The object model records which values are offered as an undoable change
  // and insists on an open snapshot, also while the material is locked
  // (during its initialisation, say), when its own snapshots record nothing.
  objectmodel::TVrkObjectManager* manager = GetObjectManager();
  if (manager == nullptr) return change();
  manager->UndoBeginSnapshot("");
  try {
    change();
  } catch (...) {
    manager->UndoEndSnapshot();
    throw;
  }
  manager->UndoEndSnapshot();
}

void TMatSoil::SetChoiceEnabled(TMatPropKind kind, int value, bool enabled) {
  auto* choice = dynamic_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByEnum(kind));
  if (choice == nullptr) return;
  InChoiceSnapshot([&] {
    if (enabled) {
      choice->EnableIntValue(value);
    } else {
      choice->DisableIntValue(value);
    }
  });
}

void TMatSoil::EnableAllChoices(TMatPropKind kind) {
  if (auto* choice = dynamic_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByEnum(kind)))
    InChoiceSnapshot([&] { choice->EnableAllValues(); });
}

// A parameter takes precedence over a property of the same kind, and SetShown follows the same
// order, so both address the same object. A kind the soil has in neither form counts as not shown.
bool TMatSoil::IsShown(TMatPropKind kind) const {
  if (const TMatParameter* parameter = GetParameter(kind)) return parameter->Visible();
  const TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  return property != nullptr && property->IsPublished();
}

void TMatSoil::SetShown(TMatPropKind kind, bool shown) {
  if (TMatParameter* parameter = GetParameter(kind)) {
    parameter->SetVisible(shown);
  } else if (TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind)) {
    property->SetIsPublished(shown);
  }
}

bool TMatSoil::IsEditable(TMatPropKind kind) const {
  if (const TMatParameter* parameter = GetParameter(kind)) return parameter->Editable();
  const TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  return property != nullptr && !property->ReadOnly();
}

// Parameters store "editable" but properties store "read-only", hence the negation here and in
// IsEditable. Unknown kinds are ignored.
void TMatSoil::SetEditable(TMatPropKind kind, bool editable) {
  if (TMatParameter* parameter = GetParameter(kind)) {
    parameter->SetEditable(editable);
  } else if (TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind)) {
    property->SetReadOnly(!editable);
  }
}

void TMatSoil::SetCaption(TMatPropKind kind, std::string_view caption) {
  if (HasParameter(kind) || HasProperty(kind)) FCaptions[kind] = std::string(caption);
}

// Reshapes only when the column count differs, so entered rows are not lost on later updates.
// Asked for 3 columns and 5 rows, a table of 3 by 12 stays as it is, while one of 2 by 12 becomes
// 3 by 5.
void TMatSoil::EnsureTableShape(TMatPropKind kind, int columns, int rows) {
  auto* table = dynamic_cast<objectmodel::TIPTable*>(GetIntrinsicPropertyByEnum(kind));
  if (table == nullptr || table->ColCount() == columns) return;
  table->SetColCount(columns);
  table->SetRowCount(rows);
}

// A caption stored by SetCaption wins over the property's own. A parameter without a stored
// caption and without a matching property gives an empty string.
std::string TMatSoil::PropertyCaption(TMatPropKind kind) const {
  const auto it = FCaptions.find(kind);
  if (it != FCaptions.end()) return it->second;
  const TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  return property != nullptr ? property->Caption() : std::string();
}

// Refreshes one member from the client settings on each call and returns a reference to it, so
// changed settings take effect at the next call. A reference kept from an earlier call shows the
// refreshed values too; copy the struct to hold on to a state.
const TSoilRuleSettings& TMatSoil::RuleSettings() const {
  const TMaterialClientSettings& client = MaterialClientSettings();
  FRuleSettings.AllowFlow = client.AllowFlow;
  FRuleSettings.AllowMultipleMaterials = client.AllowMultipleMaterials;
  FRuleSettings.Thermal = client.Thermal;
  FRuleSettings.Is3D = client.Is3D();
  FRuleSettings.Dynamics = client.Dynamics;
  FRuleSettings.IsMPM = client.IsMPM;
  FRuleSettings.VerticalAxis = client.VerticalAxis;
  FRuleSettings.GravityInSI = client.GravityInSI;
  FRuleSettings.NoDrainageTypeHint = objectmodel::HiddenSettingEnabled("MATERIALS_NO_DRAINAGETYPE_HINT");
  return FRuleSettings;
}

// The strategy in place has the last word; the choice property serves only while there is none.
int TMatSoil::SoilModelValue() const { return FStrategy ? FStrategy->SoilModelValue() : GetChoice(ppSoilModel); }

// Without a strategy this gives kK0NotDerived, whereas CalcDefaultK0 gives NaN, so the two results
// need different tests.
double TMatSoil::ModelDefaultK0() const { return FStrategy ? FStrategy->ModelDefaultK0() : kK0NotDerived; }

bool TMatSoil::AffectsDefaultK0(TMatPropKind kind) const { return FStrategy && FStrategy->AffectsDefaultK0(kind); }

bool TMatSoil::UsesUnloadingReloadingPoissonRatio() const {
  return FStrategy && FStrategy->UsesUnloadingReloadingPoissonRatio();
}

}  // namespace vrk::materials
