#pragma once
// TVrkMaterial: one material data set of the loaded project (a soil material
// or a structure material), the base of every material class.
//
// A material is an observable object that owns its numeric parameters
// (TMatParameter, material_parameter.h), each shown as one intrinsic property
// of class TIPMatParameter named by the parameter's Description. After every
// change it runs a guarded update cycle (UpdateParameters) so that derived
// parameters, visibility and editability follow the inputs; the cycle never
// nests, and its end observable fires also when the update raises.
//
// Construction: subclass constructors add their parameters with AddParameter
// and leave updating suspended; the second construction stage declares the
// parameters' properties for the final class, binds them, sets the
// identification "<NoName>" and a colour of the class's palette, releases
// updating and runs a complete update (ppInitialize). Make materials with
// objectmodel::VrkNew or TVrkMaterialList::CreateMaterial.
//
// TMatSoil_Virtual is the abstract layer between TVrkMaterial and the soil
// material; TMatSoilStrategy_Virtual is the seam through which parameter
// declarations reach the soil material that a soil-model strategy serves.

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "materials/base/material_parameter.h"
#include "materials/kinds/material_types.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "runtime/units.h"

namespace vrk::materials {

enum TValidateEventType : std::uint8_t { veWarning, veError };

// Receives one validation finding (type, text, parameter kind, indexer) and
// answers whether validation is to continue.
using TValidateEventFunc = std::function<bool(TValidateEventType eventType, const std::string& eventString,
                                              TMatPropKind eventParameter, int indexer)>;
// Fills a material (the material file reader).
using TMaterialReaderMethod = std::function<void(TVrkMaterial& material)>;
using TShouldAcceptMaterialFuncRef = std::function<bool(TVrkMaterial* material)>;
// A class reference of TVrkMaterial or a subclass.
using TVrkMaterialClass = const objectmodel::TClassDescriptor*;

// The one reporting step of every validation: nothing when "continueValidating"
// is false or "failed" is false; otherwise the callback (when given) decides
// whether to continue, and "result" stays true only for a warning that the
// callback lets pass.
void ReportValidation(bool failed, TValidateEventType eventType, const std::string& message,
                      const TValidateEventFunc& validateEventFunc, TMatPropKind eventParameter,
                      bool& continueValidating, bool& result, int indexer = -1);

class TVrkMaterial : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TVrkMaterial, .typeName = "Material")
 public:
  explicit TVrkMaterial(objectmodel::TVrkObjectManager* objectManager);
  ~TVrkMaterial() override;

  // Declares the properties of the parameters added by the constructors for
  // the final class, then the inherited stage (which initialises a new,
  // non-revert object through InitializeNewObject), then the configuration
  // hook (material_configuration.h) with changes not allowed.
  void AfterConstruction() override;

  // --- virtual operations ---
  virtual std::string GetNameOfMaterial() const { return FNameOfMaterial; }
  virtual void SetProjectWaterWeight(double value) { FProjectWaterWeight = value; }
  // Base: the identification, trimmed, must not be empty. Subclasses run the
  // inherited step first and then their own checks with the same flags.
  virtual bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating);
  virtual void InitializeMaterialProps();
  // The model's own re-derivation; runs inside the guarded cycle only.
  virtual void DoUpdateParameters(TMatPropKind triggeringParameter);
  // Raise "Implement GetMaterialTypeName for %s" / "... GroupName ..." unless
  // overridden.
  virtual std::string GetMaterialTypeName() const;
  virtual std::string GetMaterialGroupName() const;
  // A hook to correct a value read from a file before it is converted.
  virtual void PreprocessLoadValue(TMatPropKind kind, double& value) {}
  // Every element 0, then each stored parameter's value in the converter's
  // units at its position (positions outside the array are skipped).
  virtual void SaveToArrayOfDoubles(std::span<double> writeArr, const runtime::units::TUnitConverter* converter);
  virtual objectmodel::TVrkObject* TreeTargetObject() { return this; }
  // The guarded update cycle: nothing while suspended.
  virtual void UpdateParameters(TMatPropKind triggeringParameter);
  virtual bool CheckDesignValues(bool doMonitor) { return true; }

  // --- overrides ---
  void BeforeAssign() override;
  void AfterAssign() override;
  std::string GetCaption() const override { return GetIdentification(); }
  void AssignContents(const objectmodel::TVrkObject& source) override;
  bool IsCompatibleObject(const objectmodel::TVrkObject* other) const override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;
  void InitializeNewObject() override;
  void MakeAllPropertiesWritable(bool skipIfDeclaredAsReadonly) override;
  void DoDestroy() override;

  // --- parameters ---
  // A new material of the same class under "objectManager", with this
  // material's converter and water weight, assigned from this one.
  objectmodel::TVrkOwned<TVrkMaterial> CreateCopy(objectmodel::TVrkObjectManager* objectManager) const;
  // Takes ownership; declares the parameter's property for the class when
  // it has none of that name. Returns the parameter.
  TMatParameter* AddParameter(objectmodel::TVrkOwned<TMatParameter> parameter);
  // Gives up ownership of "parameter" (a soil-model strategy takes back the
  // parameters it lent); nil when the material does not hold it. Its
  // property declaration stays with the class.
  objectmodel::TVrkOwned<TMatParameter> ExtractParameter(TMatParameter* parameter);
  // The first parameter of the kind (and indexer); nil when none.
  TMatParameter* GetParameter(TMatPropKind parType) const;
  TMatParameter* GetParameterWithID(TMatPropKind parType, int indexer) const;
  // Presentation value; 0 when the parameter is missing.
  double GetParameterValue(TMatPropKind parType) const;
  double GetParameterWithIdValue(TMatPropKind parType, int indexer) const;
  // Nothing for a missing parameter or an equal value (NaN always differs);
  // otherwise one undo step that sets the presentation value and updates.
  void SetParameterValue(TMatPropKind parType, double newVal);
  // No comparison and no undo step.
  void SetParameterWithIdValue(TMatPropKind parType, int indexer, double newVal);
  // The property of the kind: a TIPMatParameter whose parameter has the kind
  // (any indexer), else the property named by the kind's identifier; nil.
  objectmodel::TVrkIntrinsicProperty* GetIntrinsicPropertyByEnum(TMatPropKind kind) const;
  static std::string PropertyName(TMatPropKind parameter);
  // "<identification> [<name>]".
  std::string IdentificationAndName() const;
  // The standard value in the converter's units.
  double GetSaveValue(const TMatParameter& parameter, const runtime::units::TUnitConverter* converter) const;
  // 0 when the material has no parameter of the kind.
  double GetSaveValue(TMatPropKind kind, const runtime::units::TUnitConverter* converter) const;
  // Preprocessed, converted to standard units and stored (bounds apply); no
  // update cycle.
  void SetValueFromSaved(TMatParameter& parameter, const runtime::units::TUnitConverter* converter, double savedValue);
  // Does nothing when the material has no parameter of the kind.
  void SetValueFromSaved(TMatPropKind kind, const runtime::units::TUnitConverter* converter, double savedValue);
  // The caller's array is not changed; a complete update follows.
  void LoadFromArrayOfDoubles(std::span<const double> readArr, const runtime::units::TUnitConverter* converter);
  void LoadFromArrayOfPresentationValues(std::span<const double> readArr);
  void SaveToArrayOfPresentationValues(std::span<double> writeArr) const;
  // Runs the reader on this material, then a complete update.
  void Read(const TMaterialReaderMethod& materialReaderMethod);
  bool Validate(const TValidateEventFunc& validateEventFunc);
  void MakeAllPropertiesReadOnly();
  void SetParametersVisibleAndEditable(const TMatPropKinds& kinds, bool visible, bool editable);
  // Points every parameter's property at its parameter.
  void BindParameterProperties();
  // Whether binding gives each parameter's property the parameter's own
  // starting visibility and editability (structure materials). A soil
  // material's shared parameters stay as their properties start, shown,
  // until the soil model shows and hides what it uses.
  virtual bool ApplyParameterStateOnBinding() const { return true; }
  bool HasUserParameter() const { return GetParameter(ppUser) != nullptr; }
  // The value of the soil-model property (kind ppSoilModel), when it has one.
  void SetSoilModel(int value);

  // --- identification, colour, number, index ---
  std::string GetIdentification() const;
  void SetIdentification(const std::string& value);
  std::int32_t GetColor() const;
  void SetColor(std::int32_t value);
  std::int32_t GetNumber() const;
  void SetNumber(std::int32_t value);
  int MatIndex() const { return FMatIndex; }
  void SetMatIndex(int value) { FMatIndex = value; }
  std::string NameOfMaterial() const { return GetNameOfMaterial(); }
  std::string Identification() const { return GetIdentification(); }
  std::int32_t Color() const { return GetColor(); }
  std::int32_t Number() const { return GetNumber(); }

  // --- plain fields ---
  runtime::units::TUnitConverter* PresentationUnitConverter() const { return FPresentationUnitConverter; }
  // Not owned; must outlive the material or be reset.
  void SetPresentationUnitConverter(runtime::units::TUnitConverter* value) { FPresentationUnitConverter = value; }
  double ProjectWaterWeight() const { return FProjectWaterWeight; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  const std::vector<TMatParameter*>& MaterialParameters() const { return FParameterView; }
  objectmodel::TObservable& BeginUpdateObservable() const { return *FBeginUpdateObservable; }
  objectmodel::TObservable& EndUpdateObservable() const { return *FEndUpdateObservable; }
  objectmodel::TObservable& PropertyUnitObservable() const { return *FPropertyUnitObservable; }
  bool SuspendUpdatingParameters() const { return FSuspendUpdatingParameters; }
  void SetSuspendUpdatingParameters(bool value) { FSuspendUpdatingParameters = value; }
  std::function<void(TVrkMaterial*)> OnMaterialPropertyChanged;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 protected:
  void SetNameOfMaterial(std::string value) { FNameOfMaterial = std::move(value); }

 private:
  void DeclareParameterProperty(const TMatParameter& parameter) const;
  // What GetIntrinsicPropertyByEnum found at one position of the property
  // list, so that a later look-up compares pointers and IDs instead of
  // resolving every parameter property through the unique-ID register. An
  // entry holds while the position has the same property object with the
  // same declaration and, for a parameter property, the same referenced ID;
  // a found parameter is trusted only while it is one of this material's
  // parameters with that ID (the memo is dropped whenever the parameters
  // change). Anything else is looked at afresh, as without the memo.
  struct TPropertyKindMemo {
    const objectmodel::TVrkIntrinsicProperty* Property = nullptr;
    const objectmodel::TVrkIntrinsicPropertyDeclaration* Declaration = nullptr;
    const TMatParameter* Parameter = nullptr;
    objectmodel::TUniqueID ObjectID;
    bool IsParameterProperty = false;
    bool Trusted = false;
  };
  bool MemoHolds(const TPropertyKindMemo& memo, const objectmodel::TVrkIntrinsicProperty* property) const;
  void FillMemo(TPropertyKindMemo& memo, objectmodel::TVrkIntrinsicProperty* property) const;
  void ForgetPropertyKinds();

  std::vector<objectmodel::TVrkOwned<TMatParameter>> FMaterialParameters;
  std::vector<TMatParameter*> FParameterView;
  runtime::units::TUnitConverter* FPresentationUnitConverter = nullptr;
  double FProjectWaterWeight = 0.0;
  bool FReadOnly = false;
  std::unique_ptr<objectmodel::TObservable> FBeginUpdateObservable;
  std::unique_ptr<objectmodel::TObservable> FEndUpdateObservable;
  std::unique_ptr<objectmodel::TObservable> FPropertyUnitObservable;
  int FMatIndex = 0;
  std::string FNameOfMaterial;
  bool FSuspendUpdatingParameters = true;
  bool FConstructed = false;
  mutable std::vector<TPropertyKindMemo> FPropertyKinds;
  // Look-ups from several threads at once: the one that holds the lock uses
  // the memo, the others look without it.
  mutable std::mutex FPropertyKindsLock;
};

// The abstract layer of soil materials. The soil material implements
// CalcDefaultK0 and answers the two seams below.
class TMatSoil_Virtual : public TVrkMaterial {
  VRK_CLASS(TMatSoil_Virtual, .abstract = true)
 public:
  using TVrkMaterial::TVrkMaterial;
  virtual double CalcDefaultK0() = 0;
  // The class of the soil-model strategy in use; nil when none.
  virtual const objectmodel::TClassDescriptor* StrategyClass() const { return nullptr; }
  // The model of a user-defined strategy; nil for every other strategy.
  virtual const TUserModel* UserModel() const { return nullptr; }
  // The library and model names a user-defined strategy keeps; empty for
  // every other strategy.
  virtual std::string UserDefinedDLLName() const { return {}; }
  virtual std::string UserDefinedModelName() const { return {}; }
};

// The abstract base of soil-model strategies as the material base sees them:
// an observable object serving one soil material.
class TMatSoilStrategy_Virtual : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TMatSoilStrategy_Virtual, .abstract = true)
 public:
  using TVrkObservableObject::TVrkObservableObject;
  virtual TMatSoil_Virtual* GetMatSoil() const = 0;
};

}  // namespace vrk::materials
