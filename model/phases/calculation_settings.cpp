#include "model/phases/calculation_settings.h"

#include <functional>
#include <memory>
#include <utility>

#include "model/definitions/data_model_texts.h"
#include "model/definitions/kernel_calculation_types.h"
#include "model/phases/property_rows.h"
#include "objectmodel/errors.h"
#include "runtime/translation.h"

namespace vrk::model {

using objectmodel::TIntrinsicFromPropertyDeclaration;
using objectmodel::TVrkIntrinsicPropertyConfig;
using objectmodel::TVrkIntrinsicPropertyDeclarationList;
using objectmodel::TVrkObservableObject;
using K = objectmodel::TVrkIntrinsicPropertyKind;

const std::vector<std::string>& SolverTypeNames() {
  static const std::vector<std::string> names{"Classic (single core iterative)", "Pardiso (multicore direct)",
                                              "Tarvel (multicore iterative)"};
  return names;
}

const std::vector<std::string>& CalculationModeNames() {
  static const std::vector<std::string> names{"Classic", "Advanced", "Flow"};
  return names;
}

// --- value kinds over accessors ---

const TIntrinsicFromPropertyDeclaration* TIPTextFromAccessor::FromDeclaration() const {
  if (Owner() == nullptr) return nullptr;
  return dynamic_cast<const TIntrinsicFromPropertyDeclaration*>(Declaration());
}

std::string TIPTextFromAccessor::GetValue() const {
  if (const auto* from = FromDeclaration()) return from->GetValue<std::string>(*Owner());
  return TIPText::GetValue();
}

void TIPTextFromAccessor::SetValue(const std::string& value) {
  const auto* from = FromDeclaration();
  if (from == nullptr) {
    TIPText::SetValue(value);
    return;
  }
  CheckOwnerNotReadOnly();
  if (value == GetValue()) return;
  from->SetValue<std::string>(*Owner(), value);
  Changed();
}

namespace {

using namespace property_rows;

template <class T>
void AddEnumeration(TVrkIntrinsicPropertyDeclarationList& list, const char* intrinsicName, const char* caption,
                    TVrkIntrinsicPropertyConfig config, const std::vector<std::string>& names) {
  list.Add(std::make_unique<objectmodel::TIPEnumerationDeclaration>(
      intrinsicName, TIPCalcInfoEnumeration<T>::StaticClass(), config, names, caption));
}

std::int32_t SettingOrdinal(const TCalcInfo& info, TCalculationMode*) { return info.CalcMode2D(); }
std::int32_t SettingOrdinal(const TCalcInfo& info, TCalculationType*) { return info.CalculationType; }
std::int32_t SettingOrdinal(const TCalcInfo& info, TSolverType*) { return info.SolverType; }

}  // namespace

template <class T>
std::int32_t TIPCalcInfoEnumeration<T>::GetIntValue() const {
  const auto* info = dynamic_cast<const TCalcInfo*>(this->Owner());
  if (info == nullptr) return TBase::GetIntValue();
  return SettingOrdinal(*info, static_cast<T*>(nullptr));
}

template <class T>
void TIPCalcInfoEnumeration<T>::SetIntValue(std::int32_t value) {
  if (dynamic_cast<const TCalcInfo*>(this->Owner()) == nullptr) {
    TBase::SetIntValue(value);
    return;
  }
  throw objectmodel::EIntrinsicPropertyAssignError(
      objectmodel::VrkFormat("The property %s is read-only", this->Name().c_str()));
}

template class TIPCalcInfoEnumeration<TCalculationMode>;
template class TIPCalcInfoEnumeration<TCalculationType>;
template class TIPCalcInfoEnumeration<TSolverType>;

// --- TReached ---

TReached::TReached(objectmodel::TVrkObjectManager* objectManager) : TVrkObservableObject(objectManager) { ResetData(); }

void TReached::ResetData() {
  MSf = 0.0;
  MStage = 0.0;
  PPMax = 0.0;
  SumMTime = 0.0;
  SumMDynTime = 0.0;
  SumMWeight = 1.0;
  SumMArea = 1.0;
  SumMSf = 1.0;
  SumMStage = 0.0;
  MArea = 0.0;
  ExtraPol = 0.0;
  RelStiff = 0.0;
  GlobalError = 0.0;
}

objectmodel::TVrkOwned<TReached> TReached::Clone() const {
  auto copy = objectmodel::VrkNew<TReached>(ObjectManager());
  for (double TReached::*member :
       {&TReached::MSf, &TReached::MStage, &TReached::PPMax, &TReached::SumMTime, &TReached::SumMDynTime,
        &TReached::SumMWeight, &TReached::SumMArea, &TReached::SumMSf, &TReached::SumMStage, &TReached::MArea,
        &TReached::ForceX, &TReached::ForceY, &TReached::ForceZ, &TReached::PseudoStaticAccelerationX,
        &TReached::PseudoStaticAccelerationY, &TReached::PseudoStaticAccelerationZ, &TReached::ExtraPol,
        &TReached::RelStiff, &TReached::GlobalError})
    (*copy).*member = this->*member;
  return copy;
}

void TReached::DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
  using R = TReached;
  AddMember(list, "Msf", "MSf", "M_sf#", kReadOnly, &R::MSf);
  AddMember(list, "Mstage", "MStage", "M_stage#", kReadOnly, &R::MStage);
  AddMember(list, "Pmax", "PPMax", "Maximum excess pore pressure", kReadOnly, &R::PPMax);
  AddMember(list, "Time", "SumMTime", "Reached total time", kReadOnly, &R::SumMTime);
  AddMember(list, "DynamicTime", "SumMDynTime", "Reached total dynamic time", kReadOnly, &R::SumMDynTime);
  AddMember(list, "SumMweight", "SumMWeight", "\u03A3M_weight#", kReadOnly, &R::SumMWeight);
  AddMember(list, "SumMarea", "SumMArea", "\u03A3M_Area#", kReadOnly, &R::SumMArea);
  // This caption's sum sign is the Latin esh, unlike its neighbours'.
  AddMember(list, "SumMsf", "SumMSf", "\u01A9M_sf#", kReadOnly, &R::SumMSf);
  AddMember(list, "SumMstage", "SumMStage", "\u03A3M_stage#", kReadOnly, &R::SumMStage);
  AddMember(list, "Marea", "MArea", "M_Area#", kReadOnly, &R::MArea);
  AddMember(list, "ForceX", "ForceX", "ForceX - Reached total force X", kReadOnly, &R::ForceX);
  AddMember(list, "ForceY", "ForceY", "ForceY - Reached total force Y", kReadOnly, &R::ForceY);
  AddMember(list, "ForceZ", "ForceZ", "ForceZ - Reached total force Z", kReadOnly, &R::ForceZ);
  AddMember(list, "PseudoStaticAccelerationX", "PseudoStaticAccelerationX", "Pseudo-static acceleration x", kReadOnly,
            &R::PseudoStaticAccelerationX);
  AddMember(list, "PseudoStaticAccelerationY", "PseudoStaticAccelerationY", "Pseudo-static acceleration y", kReadOnly,
            &R::PseudoStaticAccelerationY);
  AddMember(list, "PseudoStaticAccelerationZ", "PseudoStaticAccelerationZ", "Pseudo-static acceleration z", kReadOnly,
            &R::PseudoStaticAccelerationZ);
  AddMember(list, "Extrapolation", "ExtraPol", "Extrapolation factor", kReadOnly, &R::ExtraPol);
  AddMember(list, "RelativeStiffness", "RelStiff", "Relative stiffness", kReadOnly, &R::RelStiff);
  AddMember(list, "GlobalError", "GlobalError", "Global error", kReadOnly, &R::GlobalError);
}

void TReached::RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass) {
  AddLegacyPropertyNameMapping(builtClass, "Time", "ReachedTime");
  AddLegacyPropertyNameMapping(builtClass, "ForceX", "ReachedForceX");
  AddLegacyPropertyNameMapping(builtClass, "ForceY", "ReachedForceY");
  AddLegacyPropertyNameMapping(builtClass, "ForceZ", "ReachedForceZ");
  AddLegacyPropertyNameMapping(builtClass, "Pmax", "PStop");
}

// --- TCalcInfo ---

TCalcInfo::TCalcInfo(objectmodel::TVrkObjectManager* objectManager, TReached* reached)
    : TVrkObservableObject(objectManager), FReached(reached) {
  FacPre = 1.0;
  ResetData();
}

void TCalcInfo::ResetData() {
  MTime = 0.0;
  MDynTime = 0.0;
  FIterInfo.clear();
  KernelVersion = runtime::TranslateUiText("Unknown");
  MaxNIter = -1;
  ArcLengthControl = -1;
  MinIter = -1;
  MaxIter = -1;
  TolError = -1.0;
  RelaxationFactor = -1.0;
  Is64Bits = false;
  // Stored directly: the setter would switch the cut-offs on, and a reset
  // leaves them off.
  FCalcMode2D = cmClassic;
  UseTensionCutoff = false;
  TensionCutoffValue = 0.0;
  UseCavitationCutoff = false;
  CavitationCutoffValue = 0.0;
  CalculationType = calUndefined;
  FCalculationTypeFromPhase = 0;
  FLoadType = 0;
  UpdatedMesh = false;
}

objectmodel::TVrkOwned<TCalcInfo> TCalcInfo::Clone() const {
  auto copy = objectmodel::VrkNew<TCalcInfo>(ObjectManager(), FReached);
  copy->FIterInfo = FIterInfo;
  copy->MTime = MTime;
  copy->MDynTime = MDynTime;
  copy->FacPre = FacPre;
  copy->KernelVersion = KernelVersion;
  copy->MaxStepCount = MaxStepCount;
  copy->SubStepCount = SubStepCount;
  copy->MaxNIter = MaxNIter;
  copy->ArcLengthControl = ArcLengthControl;
  copy->MinIter = MinIter;
  copy->MaxIter = MaxIter;
  copy->TolError = TolError;
  copy->RelaxationFactor = RelaxationFactor;
  copy->Is64Bits = Is64Bits;
  copy->FCalcMode2D = FCalcMode2D;  // as a value: the setter would touch the cut-offs
  copy->UseTensionCutoff = UseTensionCutoff;
  copy->TensionCutoffValue = TensionCutoffValue;
  copy->UseCavitationCutoff = UseCavitationCutoff;
  copy->CavitationCutoffValue = CavitationCutoffValue;
  copy->IgnoreSuction = IgnoreSuction;
  copy->UseUpdatedWaterPressures = UseUpdatedWaterPressures;
  copy->IgnoreUndrainedBehavior = IgnoreUndrainedBehavior;
  copy->IgnoreUndrainedActivatedClusters = IgnoreUndrainedActivatedClusters;
  copy->CalculationType = CalculationType;
  copy->FCalculationTypeFromPhase = FCalculationTypeFromPhase;
  copy->FLoadType = FLoadType;
  copy->UpdatedMesh = UpdatedMesh;
  copy->Is3D = Is3D;
  copy->HasDesignApproachInfo = HasDesignApproachInfo;
  copy->DesignApproachIndex = DesignApproachIndex;
  copy->DesignApproachName = DesignApproachName;
  copy->SolverType = SolverType;
  copy->MaximumCPUs = MaximumCPUs;
  return copy;
}

objectmodel::TVrkObject* TCalcInfo::GetSubObjectByIdentifier(const std::string& identifier) const {
  if (objectmodel::TVrkObject* own = TVrkObservableObject::GetSubObjectByIdentifier(identifier)) return own;
  return FReached != nullptr ? FReached->GetSubObjectByIdentifier(identifier) : nullptr;
}

void TCalcInfo::SetCalcMode2D(TCalculationMode value) {
  FCalcMode2D = value;
  if (Is3D || value != cmClassic) return;
  // The classic 2D kernel always works with both cut-offs.
  if (!UseTensionCutoff) {
    UseTensionCutoff = true;
    TensionCutoffValue = 0.0;
  }
  if (!UseCavitationCutoff) {
    UseCavitationCutoff = true;
    CavitationCutoffValue = 0.0;
  }
}

void TCalcInfo::SetLoadTypeName(const std::string& value) {
  for (int code = 0; code <= 500; ++code) {
    if (KernelCalculationTypeName(code) == value) {
      FLoadType = static_cast<std::uint16_t>(code);
      return;
    }
  }
}

TTestableCalculationType TCalcInfo::TestableCalculationType() const {
  const int code = FCalculationTypeFromPhase;
  if (Is3D) return tctOther;
  // Dynamics wins over every mode.
  if (code == 4 || code == 10) return tct2DDynamics;
  switch (FCalcMode2D) {
    case cmClassic: return code == 2 ? tct2DClassicEPP : tct2DClassic;
    case cmFlow: return tct2DFlow;
    case cmAdvanced: return code == 13 ? tct2DAdvancedTPP : tct2DAdvanced;
  }
  return tctOther;
}

void TCalcInfo::DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
  using C = TCalcInfo;
  AddMember(list, "TimeInterval", "MTime", "Time interval", kReadOnly, &C::MTime);
  AddMember(list, "TimeIntervalSeconds", "MDynTime", "Dynamic time interval", kReadOnly, &C::MDynTime);
  AddMember(list, "MultiplierFactor", "FacPre", "Multiplier factor", kReadOnlyHidden, &C::FacPre);
  AddMember(list, "KernelVersion", "KernelVersion", "Kernel version", kReadOnlyHidden, &C::KernelVersion);
  AddMember(list, "MaxStepCount", "MaxStepCount", "Max step count", kReadOnly, &C::MaxStepCount);
  AddMember(list, "SubStepCount", "SubStepCount", "Sub-step count", kReadOnly, &C::SubStepCount);
  AddMember(list, "MaxNIter", "MaxNIter", "Max iteration count.", kReadOnlyHidden, &C::MaxNIter);
  AddMember(list, "ArcLengthControl", "ArcLengthControl", "Arc-length control type", kReadOnly, &C::ArcLengthControl);
  AddMember(list, "MinIterations", "MinIter", "Minimum number of iterations", kReadOnly, &C::MinIter);
  AddMember(list, "MaxIterations", "MaxIter", "Max number of iterations", kReadOnly, &C::MaxIter);
  AddMember(list, "ToleratedError", "TolError", "Tolerated error", kReadOnly, &C::TolError);
  AddMember(list, "OverRelaxation", "RelaxationFactor", "Over-relaxation factor", kReadOnly, &C::RelaxationFactor);
  AddMember(list, "Is64Bit", "Is64Bits", "Uses 64 bits calculation", kReadOnly, &C::Is64Bits);
  AddEnumeration<TCalculationMode>(list, "CalculationMode2D", "Calculation mode 2D", kReadOnlyHidden,
                                   CalculationModeNames());
  AddMember(list, "UseTensionCutoff", "UseTensionCutoff", "Use tension cut-off", kReadOnly, &C::UseTensionCutoff);
  AddMember(list, "TensionCutOff", "TensionCutoffValue", "Tension cut-off", kReadOnly, &C::TensionCutoffValue);
  AddMember(list, "UseCavitationCutOff", "UseCavitationCutoff", "Use cavitation cut-off", kReadOnly,
            &C::UseCavitationCutoff);
  AddMember(list, "CavitationCutOff", "CavitationCutoffValue", "Cavitation cut-off", kReadOnly,
            &C::CavitationCutoffValue);
  AddMember(list, "IgnoreSuction", "IgnoreSuction", "Ignore suction", kReadOnly, &C::IgnoreSuction);
  AddMember(list, "UseUpdatedWaterPressures", "UseUpdatedWaterPressures", "Updated water pressure", kReadOnly,
            &C::UseUpdatedWaterPressures);
  AddMember(list, "IgnoreUndrainedBehaviour", "IgnoreUndrainedBehavior", "Ignore undr. behaviour (A,B)", kReadOnly,
            &C::IgnoreUndrainedBehavior);
  AddMember(list, "ForceFullyDrainedOnActivation", "IgnoreUndrainedActivatedClusters",
            "Force fully drained behaviour newly activated clusters", kReadOnly, &C::IgnoreUndrainedActivatedClusters);
  const auto& typeNames = CalculationTypeNames();
  AddEnumeration<TCalculationType>(list, "DeformCalcType", "Calculation type", kReadOnly,
                                   std::vector<std::string>(typeNames.begin(), typeNames.end()));
  AddRow<TCalcInfo, std::string>(list, "LoadingType", "LoadTypeName", "Load type name", kReadOnly,
                                 [](const TCalcInfo& info) { return info.LoadTypeName(); });
  AddMember(list, "UseUpdatedMesh", "UpdatedMesh", "Updated mesh", kReadOnly, &C::UpdatedMesh);
  AddMember(list, "Is3D", "Is3D", "Is 3D project", kReadOnly, &C::Is3D);
  AddMember(list, "HasDesignApproach", "HasDesignApproachInfo", "Has design approach information.", kReadOnly,
            &C::HasDesignApproachInfo);
  AddMember(list, "DesignApproachIndex", "DesignApproachIndex", "Design approach index.", kReadOnlyHidden,
            &C::DesignApproachIndex);
  AddMember(list, "DesignApproachID", "DesignApproachName", "Design approach", kReadOnly, &C::DesignApproachName);
  AddEnumeration<TSolverType>(list, "Solver", "Solver type", kReadOnly, SolverTypeNames());
  AddMember(list, "MaxCores", "MaximumCPUs", "Max cores to use", kReadOnly, &C::MaximumCPUs);
}

void TCalcInfo::RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass) {
  AddLegacyPropertyNameMapping(builtClass, "Is64Bit", "Is64Bits");
  AddLegacyPropertyNameMapping(builtClass, "DeformCalcType", "CalculationType");
  AddLegacyPropertyNameMapping(builtClass, "LoadingType", "LoadTypeName");
  AddLegacyPropertyNameMapping(builtClass, "HasDesignApproach", "HasDesignApproachInfo");
  AddLegacyPropertyNameMapping(builtClass, "DesignApproachID", "DesignApproach");
}

}  // namespace vrk::model
