/*
 * Implements the base material: it owns a set of parameters, shows them as intrinsic properties
 * and recalculates dependent values when one changes. Parameters are added during construction,
 * declared for the class in AfterConstruction and bound to this object's properties in
 * InitializeNewObject. A change then arrives through a setter or SubObjectChanged and ends in
 * UpdateParameters, which calls DoUpdateParameters between a begin and an end notification.
 * FSuspendUpdatingParameters blocks nested updates and those during copying or reading of saved
 * values. FParameterView mirrors the owning list, and the property memo used for look-ups must be
 * dropped whenever that list changes.
 */
#include "materials/base/material.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "materials/base/material_colors.h"
#include "materials/base/material_configuration.h"
#include "materials/base/material_declarations.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"
#include "runtime/format_settings.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace un = runtime::units;
using objectmodel::TVrkIntrinsicProperty;
using objectmodel::TVrkIntrinsicPropertyKind;
using objectmodel::TVrkObject;

namespace {

// Blanks and control characters at both ends removed.
std::string TrimmedText(const std::string& text) {
  // Bytes are compared as unsigned so that those above 127, as in UTF-8 letters, count as text and
  // not as negative control characters. Text made only of blanks gives an empty string.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

// The sign is tested before the cast, since -1 as size_t would become a huge position. Callers
// skip a parameter whose position fails here.
bool InArray(int position, std::size_t size) { return position >= 0 && static_cast<std::size_t>(position) < size; }

}  // namespace

// One validation step: it does nothing when the check passed or an earlier callback stopped the
// run, so callers can chain calls without testing in between.
void ReportValidation(bool failed, TValidateEventType eventType, const std::string& message,
                      const TValidateEventFunc& validateEventFunc, TMatPropKind eventParameter,
                      bool& continueValidating, bool& result, int indexer) {
  if (!continueValidating || !failed) return;
  // Without a callback validation goes on, yet an error still makes the result false. A warning
  // keeps it true only if the callback returns true; once false, the result stays false.
  continueValidating = validateEventFunc ? validateEventFunc(eventType, message, eventParameter, indexer) : true;
  result = result && eventType == veWarning && continueValidating;
}

TVrkMaterial::TVrkMaterial(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject(objectManager),
      FBeginUpdateObservable(std::make_unique<objectmodel::TObservable>(this)),
      FEndUpdateObservable(std::make_unique<objectmodel::TObservable>(this)),
      FPropertyUnitObservable(std::make_unique<objectmodel::TObservable>(this)),
      FNameOfMaterial(runtime::TranslateUiText("Material")) {}

TVrkMaterial::~TVrkMaterial() = default;

void TVrkMaterial::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddMaterialIntrinsicPropertyDeclaration(list, ppMaterialName, TIPIdentification::StaticClass(),
                                          {TVrkIntrinsicPropertyKind::ipkAdvanced});
  // Comments is not declared here, so it is looked up among the declarations already in the list
  // and skipped when absent.
  if (auto* comments = list.GetDeclarationFor("Comments")) comments->SetIsAdvanced(true);
  AddMaterialIntrinsicPropertyDeclaration(list, ppColor, objectmodel::TIPColor::StaticClass(), {});
  list.Add(std::make_unique<objectmodel::TIPIntegerDeclaration>(
      "MaterialNumber", objectmodel::TVrkIntrinsicPropertyConfig{TVrkIntrinsicPropertyKind::ipkReadOnly}, 0, 0,
      runtime::TranslateUiText("Identification number")));
}

void TVrkMaterial::AfterConstruction() {
  // Constructors of every level have added their parameters by now, and
  // ClassType() is the final class whose declarations the properties need.
  FConstructed = true;
  for (const auto& parameter : FMaterialParameters) DeclareParameterProperty(*parameter);
  TVrkObservableObject::AfterConstruction();
  // Construction ends with the global configuration; its change report is of
  // no use here because changes are not allowed at this point.
  if (TMaterialConfigurationHandler* hook = MaterialConfigurationHook()) {
    bool hasChanged = false;
    hook->ConfigureMaterial(*this, false, hasChanged);
  }
}

// Adds to the declaration list of the final class, which its objects share. The first object of a
// class registers the name and later ones leave at the check below. Only the declaration is made
// here; the property and its link to a parameter come from BindParameterProperties.
void TVrkMaterial::DeclareParameterProperty(const TMatParameter& parameter) const {
  objectmodel::TVrkIntrinsicPropertyDeclarationList& list =
      objectmodel::ClassIntrinsicPropertyDeclarations(ClassType());
  const std::string name = parameter.Description();
  if (list.HasDeclarationFor(name)) return;
  auto declaration = std::make_unique<objectmodel::TVrkIntrinsicPropertyDeclaration>(
      name, TIPMatParameter::StaticClass(), &TMatParameter::StaticClass(),
      objectmodel::TVrkIntrinsicPropertyConfig{TVrkIntrinsicPropertyKind::ipkAdvanced},
      parameter.DeclaredCaption().empty() ? std::string(ParameterInfoOf(parameter.ParameterType()).UserDescription)
                                          : parameter.DeclaredCaption());
  declaration->SetAllowSubclass(true);
  list.Add(std::move(declaration));
}

// Takes ownership and returns a plain pointer that stays valid until the parameter is extracted or
// the material destroyed. Before AfterConstruction the declaration is left to that method, because
// the final class is not known inside a constructor; later additions are declared at once.
TMatParameter* TVrkMaterial::AddParameter(objectmodel::TVrkOwned<TMatParameter> parameter) {
  TMatParameter* added = parameter.get();
  FMaterialParameters.push_back(std::move(parameter));
  FParameterView.push_back(added);
  ForgetPropertyKinds();
  if (FConstructed) DeclareParameterProperty(*added);
  return added;
}

// Gives ownership back to the caller, or returns null when the material does not hold this very
// object. The class declaration stays in place.
objectmodel::TVrkOwned<TMatParameter> TVrkMaterial::ExtractParameter(TMatParameter* parameter) {
  for (auto it = FMaterialParameters.begin(); it != FMaterialParameters.end(); ++it) {
    if (it->get() != parameter) continue;
    // The pointer is moved out before the erase, which would otherwise destroy the parameter.
    objectmodel::TVrkOwned<TMatParameter> extracted = std::move(*it);
    FMaterialParameters.erase(it);
    std::erase(FParameterView, parameter);
    // A trusted memo points straight at its parameter, which the caller may now free, so the memos
    // must go before the next look-up.
    ForgetPropertyKinds();
    return extracted;
  }
  return nullptr;
}

void TVrkMaterial::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  // Binding comes before the virtual initialisation and the first calculation, so that both find
  // properties that already lead to their parameters.
  BindParameterProperties();
  InitializeMaterialProps();
  SetColor(static_cast<std::int32_t>(TMaterialColors::NextColor(&ClassType(), nullptr)));
  // UpdateParameters returns at once while this flag is set, so it has to be cleared before the
  // first full calculation.
  FSuspendUpdatingParameters = false;
  UpdateParameters(ppInitialize);
}

// Links each parameter to the property whose name equals its Description(). That text therefore
// acts as the key: two parameters with the same one would share a property, and the later would
// replace the earlier.
void TVrkMaterial::BindParameterProperties() {
  for (TMatParameter* parameter : FParameterView) {
    const std::string name = parameter->Description();
    objectmodel::TVrkIntrinsicProperty* existing = GetIntrinsicPropertyByName(name);
    if (existing == nullptr) {
      // A parameter declared after this set made its properties (a soil
      // model lends its parameters once the set exists): its property is
      // made now, from the class's declaration, so that the set shows it.
      const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration = nullptr;
      if (IntrinsicPropertyDeclarations().GetIndexAndDeclarationFor(name, declaration) >= 0 && declaration != nullptr) {
        GetIntrinsicPropertyList().Add(declaration->CreateInstanceOfProperty(this).release());
        existing = GetIntrinsicPropertyByName(name);
      }
    }
    // The cast passes over a missing property and one of the same name that is not a parameter
    // property.
    if (auto* property = dynamic_cast<TIPMatParameter*>(existing)) {
      property->SetValue(parameter);
      if (ApplyParameterStateOnBinding()) parameter->ApplyStateToProperty();
    }
  }
}

// The placeholder is not blank, so a new material passes the name check in DoValidate.
void TVrkMaterial::InitializeMaterialProps() { SetIdentification("<NoName>"); }

bool TVrkMaterial::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = true;
  // A name such as "  " trims to nothing and fails, and so does a missing name property, for which
  // GetIdentification returns an empty string.
  ReportValidation(TrimmedText(GetIdentification()).empty(), veError,
                   runtime::TranslateUiText("Please enter a model name."), validateEventFunc, ppMaterialName,
                   continueValidating, result, -1);
  return result;
}

bool TVrkMaterial::Validate(const TValidateEventFunc& validateEventFunc) {
  bool continueValidating = true;
  return DoValidate(validateEventFunc, continueValidating);
}

void TVrkMaterial::DoUpdateParameters(TMatPropKind /*triggeringParameter*/) {
  if (TVrkIntrinsicProperty* comments = GetIntrinsicPropertyByName("Comments")) comments->SetIsPublished(true);
}

std::string TVrkMaterial::GetMaterialTypeName() const {
  throw EMaterialError(runtime::Format("Implement GetMaterialTypeName for %s", {ClassType().ClassName()}));
}

std::string TVrkMaterial::GetMaterialGroupName() const {
  throw EMaterialError(runtime::Format("Implement GetMaterialGroupName for %s", {ClassType().ClassName()}));
}

// Setting values inside DoUpdateParameters can come back here through SubObjectChanged; the flag
// turns such nested calls into no-ops and so prevents endless recursion.
void TVrkMaterial::UpdateParameters(TMatPropKind triggeringParameter) {
  if (FSuspendUpdatingParameters) return;
  FSuspendUpdatingParameters = true;
  FBeginUpdateObservable->NotifyObservers(this);
  try {
    DoUpdateParameters(triggeringParameter);
  } catch (...) {
    // A failing calculation must not leave the material suspended or its observers waiting, so the
    // flag is reset and the end notification sent before the exception travels on.
    FSuspendUpdatingParameters = false;
    FEndUpdateObservable->NotifyObservers(this);
    throw;
  }
  // The flag is cleared before the end notification, so an observer that changes a value in
  // response gets a fresh update.
  FSuspendUpdatingParameters = false;
  FEndUpdateObservable->NotifyObservers(this);
}

void TVrkMaterial::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TVrkObservableObject::SubObjectChanged(subObject);
  const auto* property = dynamic_cast<const TVrkIntrinsicProperty*>(subObject);
  // A changed sub-object that is not an intrinsic property has no parameter kind; the update still
  // runs, with ppNull as its trigger.
  UpdateParameters(property != nullptr ? MatPropKindOfDeclaration(property->Declaration()) : ppNull);
}

// --- copy ---

objectmodel::TVrkOwned<TVrkMaterial> TVrkMaterial::CreateCopy(objectmodel::TVrkObjectManager* objectManager) const {
  // Creating through ClassType() gives the copy the same final class as this object, so it has the
  // parameters that class adds.
  objectmodel::TVrkOwned<TVrkObject> object = ClassType().Create(objectManager);
  objectmodel::TVrkOwned<TVrkMaterial> copy(objectmodel::CheckedCast<TVrkMaterial>(object.release()));
  // The converter and the water weight are set by hand because AssignContents below does not copy
  // them, and they are in place before values are assigned.
  copy->SetPresentationUnitConverter(FPresentationUnitConverter);
  copy->SetProjectWaterWeight(FProjectWaterWeight);
  copy->Assign(*this);
  return copy;
}

void TVrkMaterial::BeforeAssign() {
  TVrkObservableObject::BeforeAssign();
  // The target is brought up to date first and then suspended, so that the many single changes of
  // an assignment do not each start a calculation on half-copied values.
  UpdateParameters(ppInitialize);
  FSuspendUpdatingParameters = true;
}

void TVrkMaterial::AfterAssign() {
  TVrkObservableObject::AfterAssign();
  // Only the suspension ends here; no calculation follows, so the copied values stand as they came
  // from the source.
  FSuspendUpdatingParameters = false;
}

bool TVrkMaterial::IsCompatibleObject(const TVrkObject* other) const {
  return dynamic_cast<const TVrkMaterial*>(other) != nullptr;
}

void TVrkMaterial::AssignContents(const TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  const auto& other = *objectmodel::CheckedCast<const TVrkMaterial>(&source);
  FMatIndex = other.FMatIndex;
  std::vector<TVrkIntrinsicProperty*> properties;
  GetIntrinsicProperties(properties);
  for (TVrkIntrinsicProperty* property : properties) {
    // A parameter property refers to a parameter object and does not hold the number itself, so
    // its contents are copied in the second loop. Derived properties are skipped as well.
    if (dynamic_cast<TIPMatParameter*>(property) != nullptr || property->IsDerived()) continue;
    if (TVrkIntrinsicProperty* sourceProperty = other.GetIntrinsicPropertyByName(property->GetName()))
      AssignIntrinsicPropertyValue(*property, *sourceProperty);
  }
  for (TMatParameter* parameter : FParameterView) {
    // An indexer of -1 marks a parameter that is identified by its kind alone. A parameter without
    // a counterpart in the source keeps its present value.
    const TMatParameter* sourceParameter =
        parameter->Indexer() == -1 ? other.GetParameter(parameter->ParameterType())
                                   : other.GetParameterWithID(parameter->ParameterType(), parameter->Indexer());
    if (sourceParameter != nullptr) parameter->AssignContents(*sourceParameter);
  }
}

void TVrkMaterial::DoDestroy() {
  FBeginUpdateObservable.reset();
  FEndUpdateObservable.reset();
  FPropertyUnitObservable.reset();
  // The base class cleans up while the parameters still exist, because properties may refer to
  // them. The memos and the view hold plain pointers and are emptied before the owning list frees
  // the objects.
  TVrkObservableObject::DoDestroy();
  ForgetPropertyKinds();
  FParameterView.clear();
  FMaterialParameters.clear();
}

// --- parameters ---

TMatParameter* TVrkMaterial::GetParameter(TMatPropKind parType) const {
  for (TMatParameter* parameter : FParameterView) {
    if (parameter->ParameterType() == parType) return parameter;
  }
  return nullptr;
}

TMatParameter* TVrkMaterial::GetParameterWithID(TMatPropKind parType, int indexer) const {
  for (TMatParameter* parameter : FParameterView) {
    if (parameter->ParameterType() == parType && parameter->Indexer() == indexer) return parameter;
  }
  return nullptr;
}

double TVrkMaterial::GetParameterValue(TMatPropKind parType) const {
  const TMatParameter* parameter = GetParameter(parType);
  // A missing parameter reads as 0.0, which a caller cannot tell from a stored zero; GetParameter
  // gives the distinction.
  return parameter != nullptr ? parameter->Value().PresentationValue() : 0.0;
}

double TVrkMaterial::GetParameterWithIdValue(TMatPropKind parType, int indexer) const {
  const TMatParameter* parameter = GetParameterWithID(parType, indexer);
  return parameter != nullptr ? parameter->Value().PresentationValue() : 0.0;
}

void TVrkMaterial::SetParameterValue(TMatPropKind parType, double newVal) {
  TMatParameter* parameter = GetParameter(parType);
  if (parameter == nullptr) return;
  // An exact comparison: a NaN on either side always counts as a change.
  if (newVal == parameter->Value().PresentationValue()) return;
  const std::string title =
      runtime::Format("Set %s.%s to \"%s\"",
                      {GetName(), parameter->GetName(), runtime::FloatToStr(newVal, runtime::UserFormatSettings())});
  // The new value and the recalculation share one snapshot, so a single undo also takes back the
  // values derived from it.
  objectmodel::InUndoSnapshot(*this, title, [&] {
    parameter->Value().SetPresentationValue(newVal);
    UpdateParameters(parType);
  });
}

// Unlike SetParameterValue, this opens no undo snapshot and recalculates even when the value is
// unchanged.
void TVrkMaterial::SetParameterWithIdValue(TMatPropKind parType, int indexer, double newVal) {
  TMatParameter* parameter = GetParameterWithID(parType, indexer);
  if (parameter == nullptr) return;
  parameter->Value().SetPresentationValue(newVal);
  UpdateParameters(parType);
}

// Decides whether a memo still describes the property at its position. Address and declaration
// must both match, since a new property could occupy the address of an old one.
bool TVrkMaterial::MemoHolds(const TPropertyKindMemo& memo, const TVrkIntrinsicProperty* property) const {
  if (memo.Property != property || property == nullptr || property->Declaration() != memo.Declaration) return false;
  // The same object with the same declaration is of the same class.
  if (!memo.IsParameterProperty) return true;
  // The ID changes when the property is bound to another parameter, so comparing it uncovers a
  // rebinding. An untrusted pointer is not followed.
  const objectmodel::TUniqueID& id = static_cast<const TIPMatParameter*>(property)->ObjectID();
  // Only a trusted parameter is known to live.
  return id == memo.ObjectID && (!memo.Trusted || memo.Parameter->UniqueID() == id);
}

void TVrkMaterial::FillMemo(TPropertyKindMemo& memo, TVrkIntrinsicProperty* property) const {
  memo = TPropertyKindMemo{};
  memo.Property = property;
  if (property == nullptr) return;
  memo.Declaration = property->Declaration();
  const auto* parameterProperty = dynamic_cast<const TIPMatParameter*>(property);
  memo.IsParameterProperty = parameterProperty != nullptr;
  if (parameterProperty == nullptr) {
    // A property of another type has no parameter that could vanish, so the memo can be relied on
    // and the look-up passes over it without a cast.
    memo.Trusted = true;
    return;
  }
  memo.ObjectID = parameterProperty->ObjectID();
  memo.Parameter = parameterProperty->Parameter();
  // A parameter the material holds lives as long as the memo; one it does
  // not hold (lent and taken back, or not yet registered) is resolved anew
  // at every look-up.
  memo.Trusted = memo.Parameter != nullptr &&
                 std::find(FParameterView.begin(), FParameterView.end(), memo.Parameter) != FParameterView.end();
}

void TVrkMaterial::ForgetPropertyKinds() {
  // This waits for the lock, while a look-up merely tries it. The mutex is not recursive, so this
  // must not be reached from the locked part of GetIntrinsicPropertyByEnum.
  const std::lock_guard<std::mutex> lock(FPropertyKindsLock);
  FPropertyKinds.clear();
}

// Searches the parameter properties by the kind of their current parameter, then falls back to the
// property name. Kinds without a parameter, such as ppColor, are found only by that second step.
TVrkIntrinsicProperty* TVrkMaterial::GetIntrinsicPropertyByEnum(TMatPropKind kind) const {
  // When another thread holds the memos, this call does not wait but resolves each property
  // directly, which gives the same answer more slowly.
  std::unique_lock<std::mutex> lock(FPropertyKindsLock, std::try_to_lock);
  const int count = IntrinsicPropertiesCount();
  const bool useMemo = lock.owns_lock();
  // After a change in the number of properties the memos may sit at the wrong positions; MemoHolds
  // notices this entry by entry and FillMemo renews them.
  if (useMemo && FPropertyKinds.size() != static_cast<std::size_t>(count))
    FPropertyKinds.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TVrkIntrinsicProperty* candidate = GetIntrinsicProperty(i);
    if (useMemo) {
      TPropertyKindMemo& memo = FPropertyKinds[static_cast<std::size_t>(i)];
      if (!MemoHolds(memo, candidate)) FillMemo(memo, candidate);
      if (memo.Trusted) {
        if (memo.IsParameterProperty && memo.Parameter->ParameterType() == kind) return candidate;
        // A trusted memo has settled the question for this property, so the casts and the
        // parameter look-up below are skipped.
        continue;
      }
    }
    auto* property = dynamic_cast<TIPMatParameter*>(candidate);
    if (property == nullptr) continue;
    // This path serves calls without the lock and memos that are not trusted. The parameter may be
    // gone by now, hence the null test.
    const TMatParameter* parameter = property->Parameter();
    if (parameter != nullptr && parameter->ParameterType() == kind) return property;
  }
  return GetIntrinsicPropertyByName(PropertyName(kind));
}

std::string TVrkMaterial::PropertyName(TMatPropKind parameter) {
  return std::string(ParameterInfoOf(parameter).Description);
}

std::string TVrkMaterial::IdentificationAndName() const {
  return runtime::Format("%s [%s]", {GetIdentification(), GetName()});
}

double TVrkMaterial::GetSaveValue(const TMatParameter& parameter, const un::TUnitConverter* converter) const {
  return parameter.SIValueInTargetUnits(parameter.Value().ValueInStandardUnits(), converter);
}

double TVrkMaterial::GetSaveValue(TMatPropKind kind, const un::TUnitConverter* converter) const {
  const TMatParameter* parameter = GetParameter(kind);
  return parameter != nullptr ? GetSaveValue(*parameter, converter) : 0.0;
}

void TVrkMaterial::SetValueFromSaved(TMatParameter& parameter, const un::TUnitConverter* converter, double savedValue) {
  double value = savedValue;
  // The adjustment takes place in the units of the saved value, before ValueInSI converts it.
  PreprocessLoadValue(parameter.ParameterType(), value);
  // The stored value reaches the material as a property change; a reader
  // sets values one by one, and an update between them would derive from a
  // half-read set and overwrite what is read next.
  const bool suspended = FSuspendUpdatingParameters;
  FSuspendUpdatingParameters = true;
  try {
    parameter.Value().SetValueInStandardUnits(parameter.ValueInSI(value, converter));
  } catch (...) {
    FSuspendUpdatingParameters = suspended;
    throw;
  }
  // The earlier state is restored and not simply cleared, so a call made while updates are already
  // suspended does not switch them on again. No calculation is started here: the caller runs
  // UpdateParameters once after the last value.
  FSuspendUpdatingParameters = suspended;
}

void TVrkMaterial::SetValueFromSaved(TMatPropKind kind, const un::TUnitConverter* converter, double savedValue) {
  if (TMatParameter* parameter = GetParameter(kind)) SetValueFromSaved(*parameter, converter, savedValue);
}

void TVrkMaterial::SaveToArrayOfDoubles(std::span<double> writeArr, const un::TUnitConverter* converter) {
  // Positions that no parameter claims are written as 0. With 50 elements, a parameter at position
  // -1 or 50 is left out; if two share a position, the later one in the view wins.
  std::fill(writeArr.begin(), writeArr.end(), 0.0);
  for (const TMatParameter* parameter : FParameterView) {
    if (InArray(parameter->IndexInArray(), writeArr.size()))
      writeArr[static_cast<std::size_t>(parameter->IndexInArray())] = GetSaveValue(*parameter, converter);
  }
}

// Same layout as SaveToArrayOfDoubles, but in presentation units and without a converter, so such
// an array must be read back by LoadFromArrayOfPresentationValues.
void TVrkMaterial::SaveToArrayOfPresentationValues(std::span<double> writeArr) const {
  std::fill(writeArr.begin(), writeArr.end(), 0.0);
  for (const TMatParameter* parameter : FParameterView) {
    if (InArray(parameter->IndexInArray(), writeArr.size()))
      writeArr[static_cast<std::size_t>(parameter->IndexInArray())] = parameter->Value().PresentationValue();
  }
}

void TVrkMaterial::LoadFromArrayOfDoubles(std::span<const double> readArr, const un::TUnitConverter* converter) {
  // Parameters beyond the end of a shorter array keep their values. The single update after the
  // loop then works on the complete set.
  for (TMatParameter* parameter : FParameterView) {
    if (InArray(parameter->IndexInArray(), readArr.size()))
      SetValueFromSaved(*parameter, converter, readArr[static_cast<std::size_t>(parameter->IndexInArray())]);
  }
  UpdateParameters(ppInitialize);
}

void TVrkMaterial::LoadFromArrayOfPresentationValues(std::span<const double> readArr) {
  for (TMatParameter* parameter : FParameterView) {
    if (InArray(parameter->IndexInArray(), readArr.size()))
      parameter->Value().SetPresentationValue(readArr[static_cast<std::size_t>(parameter->IndexInArray())]);
  }
  UpdateParameters(ppInitialize);
}

void TVrkMaterial::Read(const TMaterialReaderMethod& materialReaderMethod) {
  // The callback fills the material however it likes; dependent values are recalculated only after
  // it has returned, and not at all if it throws.
  materialReaderMethod(*this);
  UpdateParameters(ppInitialize);
}

void TVrkMaterial::MakeAllPropertiesWritable(bool skipIfDeclaredAsReadonly) {
  TVrkObservableObject::MakeAllPropertiesWritable(skipIfDeclaredAsReadonly);
  std::vector<TVrkIntrinsicProperty*> properties;
  GetIntrinsicProperties(properties);
  for (TVrkIntrinsicProperty* property : properties) {
    auto* parameterProperty = dynamic_cast<TIPMatParameter*>(property);
    if (parameterProperty != nullptr && parameterProperty->Parameter() != nullptr)
      parameterProperty->Parameter()->SetEditable(true);
  }
}

// Ordinary properties are locked directly, parameter properties through their parameter. One
// without a parameter is left as it is.
void TVrkMaterial::MakeAllPropertiesReadOnly() {
  std::vector<TVrkIntrinsicProperty*> properties;
  GetIntrinsicProperties(properties);
  for (TVrkIntrinsicProperty* property : properties) {
    auto* parameterProperty = dynamic_cast<TIPMatParameter*>(property);
    if (parameterProperty == nullptr) {
      property->SetReadOnly(true);
    } else if (parameterProperty->Parameter() != nullptr) {
      parameterProperty->Parameter()->SetEditable(false);
    }
  }
}

void TVrkMaterial::SetParametersVisibleAndEditable(const TMatPropKinds& kinds, bool visible, bool editable) {
  for (TMatPropKind kind : kinds) {
    // The kind may lead to a parameter property or, by name, to an ordinary one. Kinds this
    // material does not have are skipped, so callers can pass a set that covers several material
    // types.
    TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
    if (property == nullptr) continue;
    auto* parameterProperty = dynamic_cast<TIPMatParameter*>(property);
    if (parameterProperty != nullptr && parameterProperty->Parameter() != nullptr) {
      parameterProperty->Parameter()->SetVisible(visible);
      parameterProperty->Parameter()->SetEditable(editable);
    } else if (parameterProperty == nullptr) {
      // For an ordinary property visible maps to published, and editable to the opposite of
      // read-only.
      property->SetIsPublished(visible);
      property->SetReadOnly(!editable);
    }
  }
}

void TVrkMaterial::SetSoilModel(int value) {
  // Without an enumeration property for the soil model the cast gives null and the call has no
  // effect.
  if (auto* property = dynamic_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByEnum(ppSoilModel)))
    property->SetIntValue(value);
}

// --- identification, colour, number ---

std::string TVrkMaterial::GetIdentification() const {
  // The name is an ordinary text property, so the look-up reaches it through the fallback by
  // property name.
  const auto* property = dynamic_cast<const objectmodel::TIPText*>(GetIntrinsicPropertyByEnum(ppMaterialName));
  return property != nullptr ? property->Value() : std::string();
}

void TVrkMaterial::SetIdentification(const std::string& value) {
  if (auto* property = dynamic_cast<objectmodel::TIPText*>(GetIntrinsicPropertyByEnum(ppMaterialName)))
    property->SetValue(value);
}

std::int32_t TVrkMaterial::GetColor() const {
  const auto* property = dynamic_cast<const objectmodel::TIPColor*>(GetIntrinsicPropertyByEnum(ppColor));
  // A material without a colour property reports 0, the same as one whose stored colour is 0.
  return property != nullptr ? property->Value() : 0;
}

void TVrkMaterial::SetColor(std::int32_t value) {
  if (auto* property = dynamic_cast<objectmodel::TIPColor*>(GetIntrinsicPropertyByEnum(ppColor)))
    property->SetValue(value);
}

std::int32_t TVrkMaterial::GetNumber() const {
  // The number is looked up by its literal name, which must stay identical to the one in
  // DeclareOwnProperties; otherwise reading yields 0 and SetNumber does nothing.
  const auto* property = dynamic_cast<const objectmodel::TIPInteger*>(GetIntrinsicPropertyByName("MaterialNumber"));
  return property != nullptr ? property->Value() : 0;
}

void TVrkMaterial::SetNumber(std::int32_t value) {
  if (auto* property = dynamic_cast<objectmodel::TIPInteger*>(GetIntrinsicPropertyByName("MaterialNumber")))
    property->SetValue(value);
}

}  // namespace vrk::materials
