#pragma once
// The two small records the calculation kernel leaves with every step: the
// settings the step was calculated with (TCalcInfo, type name
// "InputSettings") and the values the calculation reached at that step
// (TReached). Tables, information trees and scripts see their values as
// read-only intrinsic properties; the step-result loaders write the C++
// fields directly, so every property reads its owner's field through an
// accessor instead of keeping a copy that could go stale.
//
// Each class lists its properties in one table (intrinsic name, caption,
// configuration, accessor, type) in the order tables show them. Members
// without a property (Reached, IterInfo, ParentStep, the derived flags) are
// not intrinsic.

#include <cstdint>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/iter_info.h"
#include "model/definitions/kernel_calculation_types.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/property_keys.h"

namespace vrk::model {

// The linear solver the kernel used.
enum TSolverType : std::uint8_t {
  stClassic = 0,
  stPardiso = 1,
  stTarvel = 2,
};
inline constexpr int kSolverTypeCount = 3;

// The display names of the solver types and of the calculation modes, in
// ordinal order.
const std::vector<std::string>& SolverTypeNames();
const std::vector<std::string>& CalculationModeNames();

// Value kinds whose value is the owner's member, read through the accessors
// of the property's TIntrinsicFromPropertyDeclaration. Without such a
// declaration or without an owner they behave as their base kind. Writing
// goes through the owner's setter; a declaration without setter refuses it.
template <class TBase, class TValue>
class TIPFromAccessor : public TBase {
 public:
  TIPFromAccessor(objectmodel::TVrkObservableObject* owner,
                  const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration)
      : TBase(owner, declaration) {}

  VRK_TEMPLATE_CLASS(TIPFromAccessor, TBase, TBase::StaticClass().ClassName() + "FromAccessor")
 public:
  TValue GetValue() const override {
    if (const auto* from = FromDeclaration()) return from->template GetValue<TValue>(*this->Owner());
    return TBase::GetValue();
  }
  void SetValue(TValue value) override {
    const auto* from = FromDeclaration();
    if (from == nullptr) {
      TBase::SetValue(value);
      return;
    }
    this->CheckOwnerNotReadOnly();
    if (value == GetValue()) return;
    from->template SetValue<TValue>(*this->Owner(), value);
    this->Changed();
  }

 private:
  const objectmodel::TIntrinsicFromPropertyDeclaration* FromDeclaration() const {
    if (this->Owner() == nullptr) return nullptr;
    return dynamic_cast<const objectmodel::TIntrinsicFromPropertyDeclaration*>(this->Declaration());
  }
};

using TIPDoubleFromAccessor = TIPFromAccessor<objectmodel::TIPDouble, double>;
using TIPIntegerFromAccessor = TIPFromAccessor<objectmodel::TIPInteger, std::int32_t>;
using TIPBooleanFromAccessor = TIPFromAccessor<objectmodel::TIPBoolean, bool>;

// Texts take their value by reference.
class TIPTextFromAccessor : public objectmodel::TIPText {
  VRK_CLASS(TIPTextFromAccessor)
 public:
  TIPTextFromAccessor(objectmodel::TVrkObservableObject* owner,
                      const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration)
      : objectmodel::TIPText(owner, declaration) {}
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;

 private:
  const objectmodel::TIntrinsicFromPropertyDeclaration* FromDeclaration() const;
};

class TReached : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TReached)
 public:
  explicit TReached(objectmodel::TVrkObjectManager* objectManager);

  // The scripting step object that owns this copy; not owned.
  objectmodel::TVrkObject* ParentStep() const { return FParentStep; }
  void SetParentStep(objectmodel::TVrkObject* value) { FParentStep = value; }

  // Every value as after a fresh load, except the forces, the pseudo-static
  // accelerations and ParentStep, which keep theirs.
  void ResetData();
  // A new object in the same object manager with the nineteen values;
  // ParentStep is not copied.
  objectmodel::TVrkOwned<TReached> Clone() const;

  // Written by the step loaders.
  double MSf = 0.0;
  double MStage = 0.0;
  double PPMax = 0.0;
  double SumMTime = 0.0;
  double SumMDynTime = 0.0;
  double SumMWeight = 0.0;
  double SumMArea = 0.0;
  double SumMSf = 0.0;
  double SumMStage = 0.0;
  double MArea = 0.0;
  double ForceX = 0.0;
  double ForceY = 0.0;
  double ForceZ = 0.0;
  double PseudoStaticAccelerationX = 0.0;
  double PseudoStaticAccelerationY = 0.0;
  double PseudoStaticAccelerationZ = 0.0;
  double ExtraPol = 0.0;
  double RelStiff = 0.0;
  double GlobalError = 0.0;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
  static void RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass);

 private:
  objectmodel::TVrkObject* FParentStep = nullptr;
};

class TCalcInfo;

// The enumerated settings: the value is the settings object's member, the
// display names come from the declaration.
template <class T>
class TIPCalcInfoEnumeration : public objectmodel::TIPEnumerationTyped<T> {
  using TBase = objectmodel::TIPEnumerationTyped<T>;

 public:
  TIPCalcInfoEnumeration(objectmodel::TVrkObservableObject* owner,
                         const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration)
      : TBase(owner, declaration) {}
  VRK_TEMPLATE_CLASS(TIPCalcInfoEnumeration, TBase, TBase::StaticClass().ClassName() + "OfCalcInfo")
 public:
  std::int32_t GetIntValue() const override;
  // Read-only: the loaders write the member.
  void SetIntValue(std::int32_t value) override;
  void SetIntValueUnchecked(std::int32_t value) override { SetIntValue(value); }
};

extern template class TIPCalcInfoEnumeration<TCalculationMode>;
extern template class TIPCalcInfoEnumeration<TCalculationType>;
extern template class TIPCalcInfoEnumeration<TSolverType>;

class TCalcInfo : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCalcInfo, .typeName = "InputSettings")
 public:
  // "reached" is not owned; nil is allowed (no fallback for look-ups).
  TCalcInfo(objectmodel::TVrkObjectManager* objectManager, TReached* reached);
  explicit TCalcInfo(objectmodel::TVrkObjectManager* objectManager) : TCalcInfo(objectManager, nullptr) {}

  TReached* Reached() const { return FReached; }
  void SetReached(TReached* value) { FReached = value; }
  std::vector<TIterInfo>& IterInfo() { return FIterInfo; }
  const std::vector<TIterInfo>& IterInfo() const { return FIterInfo; }

  // Every value as before a load (see the fields); FacPre, the step counts
  // and the loaded solver, suction, 3D and design-approach settings keep
  // theirs.
  void ResetData();
  // A new object in the same object manager sharing Reached, with every
  // value copied (the iteration list item by item).
  objectmodel::TVrkOwned<TCalcInfo> Clone() const;

  // Its own properties and legacy names first, then those of Reached.
  objectmodel::TVrkObject* GetSubObjectByIdentifier(const std::string& identifier) const override;

  TCalculationMode CalcMode2D() const { return FCalcMode2D; }
  // Stores the mode; a 2D project in the classic mode switches on each
  // cut-off that is off, with value 0.
  void SetCalcMode2D(TCalculationMode value);

  std::string LoadTypeName() const { return KernelCalculationTypeName(FLoadType); }
  // The first code whose name equals "value" (with case); a name without
  // code changes nothing.
  void SetLoadTypeName(const std::string& value);
  std::uint16_t LoadType() const { return FLoadType; }
  void SetLoadType(std::uint16_t value) { FLoadType = value; }
  std::uint16_t CalculationTypeFromPhase() const { return FCalculationTypeFromPhase; }
  void SetCalculationTypeFromPhase(std::uint16_t value) { FCalculationTypeFromPhase = value; }

  bool IsDynamic() const { return FCalculationTypeFromPhase == 4; }
  bool IsSafety() const { return FCalculationTypeFromPhase == 303; }
  bool IsFullyCoupled() const { return FCalculationTypeFromPhase == 15; }
  TTestableCalculationType TestableCalculationType() const;

  // Written by the step loaders.
  double MTime = 0.0;
  double MDynTime = 0.0;
  double FacPre = 1.0;
  std::string KernelVersion;
  std::int32_t MaxStepCount = 0;
  std::int32_t SubStepCount = 0;
  std::int32_t MaxNIter = 0;
  std::int32_t ArcLengthControl = 0;
  std::int32_t MinIter = 0;
  std::int32_t MaxIter = 0;
  double TolError = 0.0;
  double RelaxationFactor = 0.0;
  bool Is64Bits = false;
  bool UseTensionCutoff = false;
  double TensionCutoffValue = 0.0;
  bool UseCavitationCutoff = false;
  double CavitationCutoffValue = 0.0;
  bool IgnoreSuction = false;
  bool UseUpdatedWaterPressures = false;
  bool IgnoreUndrainedBehavior = false;
  bool IgnoreUndrainedActivatedClusters = false;
  TCalculationType CalculationType = calUndefined;
  bool UpdatedMesh = false;
  bool Is3D = false;
  bool HasDesignApproachInfo = false;
  std::int32_t DesignApproachIndex = 0;
  std::string DesignApproachName;
  TSolverType SolverType = stClassic;
  std::int32_t MaximumCPUs = 0;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
  static void RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass);

 private:
  TReached* FReached = nullptr;
  std::vector<TIterInfo> FIterInfo;
  TCalculationMode FCalcMode2D = cmClassic;
  std::uint16_t FCalculationTypeFromPhase = 0;
  std::uint16_t FLoadType = 0;
};

}  // namespace vrk::model
