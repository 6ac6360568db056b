#include "materials/base/material_parameter.h"

#include <cmath>

#include "materials/base/material.h"
#include "objectmodel/unique_id.h"
#include "runtime/number_format.h"

namespace vrk::materials {

namespace un = runtime::units;
using objectmodel::TVrkObject;

// ---------------------------------------------------------------------------
// TMatValue

TMatValue::TMatValue(TMatParameter* parameter, objectmodel::TIPDouble* property)
    : FParameter(parameter), FIntrinsicPropertyDouble(property) {
  SetValueInStandardUnits(0.0);
}

double TMatValue::GetValueInStandardUnits() const {
  return FIntrinsicPropertyDouble != nullptr ? FIntrinsicPropertyDouble->Value() : FValue;
}

void TMatValue::SetValueInStandardUnits(double value) {
  value = ValueWithinBounds(FParameter->ParameterType(), value);
  if (FIntrinsicPropertyDouble != nullptr) {
    FIntrinsicPropertyDouble->SetValue(value);
  } else {
    FValue = value;
  }
}

un::TUnitPrototype* TMatValue::PresentationUnit() const { return FParameter->PresentationUnit(); }

double TMatValue::GetPresentationValue() const {
  const un::TUnitPrototype* unit = PresentationUnit();
  const double stored = GetValueInStandardUnits();
  return unit != nullptr ? unit->ToProject(stored) : stored;
}

void TMatValue::SetPresentationValue(double value) {
  const un::TUnitPrototype* unit = PresentationUnit();
  SetValueInStandardUnits(unit != nullptr ? unit->ToDefault(value) : value);
}

std::string TMatValue::PresentationAsText() const {
  const un::TUnitPrototype* unit = PresentationUnit();
  return runtime::FloatToStrDot(GetPresentationValue()) + " " + (unit != nullptr ? unit->ProjectUnit() : "");
}

double TMatValueAngle::GetPresentationValue() const { return std::asin(GetValueInStandardUnits()) * 57.29577951308232; }

void TMatValueAngle::SetPresentationValue(double value) {
  SetValueInStandardUnits(std::sin(value * 0.017453292519943295));
}

double TMatValueVoidRatio::GetPresentationValue() const {
  const double porosity = GetValueInStandardUnits();
  return porosity / (1.0 - porosity);
}

void TMatValueVoidRatio::SetPresentationValue(double value) { SetValueInStandardUnits(value / (value + 1.0)); }

// ---------------------------------------------------------------------------
// TMatParameter

TMatParameter::TMatParameter(TVrkMaterial* parentMaterial, TMatPropKind parType, int index, bool editable, bool visible,
                             int indexer)
    : TVrkObservableObject(nullptr, TWithoutUserFeatures{}),
      FEditable(editable),
      FVisible(visible),
      FIndexer(indexer),
      FIndexInArray(index),
      FParentMaterial(parentMaterial),
      FParameterType(parType) {}

TMatParameter::~TMatParameter() = default;

void TMatParameter::AfterConstruction() {
  // The value objects bind to this object's own property, which needs the
  // final class; the inherited stage then initialises the limits.
  CreateValues();
  TVrkObservableObject::AfterConstruction();
}

objectmodel::TIPDouble* TMatParameter::ValueProperty() const { return &Property(MaterialParValue); }

un::TUnitPrototype* TMatParameter::GetUnitPrototype(const un::TUnitConverter* converter) const {
  if (converter == nullptr) return nullptr;
  return &converter->GetUnit(ParameterInfoOf(FParameterType).Units);
}

void TMatParameter::CreateValues() {
  FValue = std::make_unique<TMatValue>(this, ValueProperty());
  FMinValue = std::make_unique<TMatValue>(this, nullptr);
  FMaxValue = std::make_unique<TMatValue>(this, nullptr);
}

std::unique_ptr<TMatValue> TMatParameter::CreateValueObject() { return std::make_unique<TMatValue>(this, nullptr); }

std::string TMatParameter::GetPresentationUnitSymbol() const {
  const un::TUnitPrototype* unit = PresentationUnit();
  return unit != nullptr ? unit->SymbolicProjectUnit() : std::string();
}

un::TUnitPrototype* TMatParameter::GetPresentationUnit() const {
  return GetUnitPrototype(FParentMaterial != nullptr ? FParentMaterial->PresentationUnitConverter() : nullptr);
}

double TMatParameter::ValueInSI(double value, const un::TUnitConverter* sourceConverter) const {
  const un::TUnitPrototype* unit = GetUnitPrototype(sourceConverter);
  return unit != nullptr ? unit->ToDefault(value) : value;
}

double TMatParameter::SIValueInTargetUnits(double siValue, const un::TUnitConverter* targetConverter) const {
  const un::TUnitPrototype* unit = GetUnitPrototype(targetConverter);
  return unit != nullptr ? unit->ToProject(siValue) : siValue;
}

void TMatParameter::SetStorageValue(double storageValue, const un::TUnitConverter* storageConverter) {
  FValue->SetValueInStandardUnits(ValueInSI(storageValue, storageConverter));
}

double TMatParameter::MaterialCaseValueInTargetUnits(double materialCaseValue,
                                                     const un::TUnitConverter* targetConverter) {
  std::unique_ptr<TMatValue> value = CreateValueObject();
  value->SetPresentationValue(materialCaseValue);
  return SIValueInTargetUnits(value->ValueInStandardUnits(), targetConverter);
}

objectmodel::TVrkIntrinsicProperty* TMatParameter::MaterialProperty() const {
  return FParentMaterial != nullptr ? FParentMaterial->GetIntrinsicPropertyByName(Description()) : nullptr;
}

void TMatParameter::SetEditable(bool value) {
  FEditable = value;
  if (objectmodel::TVrkIntrinsicProperty* property = MaterialProperty()) property->SetReadOnly(!value);
}

void TMatParameter::SetVisible(bool value) {
  FVisible = value;
  if (objectmodel::TVrkIntrinsicProperty* property = MaterialProperty()) property->SetNotPublished(!value);
}

void TMatParameter::ApplyStateToProperty() {
  if (objectmodel::TVrkIntrinsicProperty* property = MaterialProperty()) {
    property->SetNotPublished(!FVisible);
    property->SetReadOnly(!FEditable);
  }
}

bool TMatParameter::GetVisible() const {
  if (const objectmodel::TVrkIntrinsicProperty* property = MaterialProperty()) FVisible = !property->NotPublished();
  return FVisible;
}

std::string TMatParameter::Description() const {
  std::string text(ParameterInfoOf(FParameterType).Description);
  if (FIndexer != -1) text += std::to_string(FIndexer);
  return text;
}

std::string TMatParameter::ExtendedDescription() const {
  std::string text(ParameterInfoOf(FParameterType).UserDescription);
  if (FIndexer != -1) text += " " + std::to_string(FIndexer);
  return text;
}

std::string TMatParameter::GetCaption() const {
  if (const objectmodel::TVrkIntrinsicProperty* property = MaterialProperty()) return property->Caption();
  if (!FDeclaredCaption.empty()) return FDeclaredCaption;
  return std::string(ParameterInfoOf(FParameterType).UserDescription);
}

std::string TMatParameter::GetName() const {
  if (FParentMaterial == nullptr) return TVrkObservableObject::GetName();
  return FParentMaterial->GetName() + "." + std::string(ParameterInfoOf(FParameterType).Description);
}

void TMatParameter::AssignContents(const TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  const auto* other = dynamic_cast<const TMatParameter*>(&source);
  if (other == nullptr) return;
  FValue->SetValueInStandardUnits(other->FValue->ValueInStandardUnits());
  FEditable = other->FEditable;
  FVisible = other->FVisible;
}

void TMatParameter::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TVrkObservableObject::SubObjectChanged(subObject);
  if (FParentMaterial != nullptr) FParentMaterial->UpdateParameters(FParameterType);
}

void TMatParameter::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  const TParameterInfo& info = ParameterInfoOf(FParameterType);
  FMinValue->SetPresentationValue(info.MinValue);
  FMaxValue->SetPresentationValue(info.MaxValue);
}

void TMatParameterAngle::CreateValues() {
  FValue = std::make_unique<TMatValueAngle>(this, ValueProperty());
  FMinValue = std::make_unique<TMatValueAngle>(this, nullptr);
  FMaxValue = std::make_unique<TMatValueAngle>(this, nullptr);
}

std::unique_ptr<TMatValue> TMatParameterAngle::CreateValueObject() {
  return std::make_unique<TMatValueAngle>(this, nullptr);
}

void TMatParameterVoidRatio::CreateValues() {
  FValue = std::make_unique<TMatValueVoidRatio>(this, ValueProperty());
  FMinValue = std::make_unique<TMatValueVoidRatio>(this, nullptr);
  FMaxValue = std::make_unique<TMatValueVoidRatio>(this, nullptr);
}

// ---------------------------------------------------------------------------
// TMatParameterUserDefined

const TUserModel* TMatParameterUserDefined::UserModel() const {
  const auto* soil = dynamic_cast<const TMatSoil_Virtual*>(ParentMaterial());
  return soil != nullptr ? soil->UserModel() : nullptr;
}

const TUserParam* TMatParameterUserDefined::ModelEntry() const {
  const TUserModel* model = UserModel();
  // The model's list is numbered from 1; any other indexer has no entry.
  if (model == nullptr || Indexer() < 1 || Indexer() > static_cast<int>(model->Parameters.size())) return nullptr;
  return &model->Parameters[static_cast<std::size_t>(Indexer() - 1)];
}

un::TUnitPrototype* TMatParameterUserDefined::GetUnitPrototype(const un::TUnitConverter* converter) const {
  if (converter == nullptr) return nullptr;
  if (UserModel() == nullptr) return TMatParameter::GetUnitPrototype(converter);
  const TUserParam* entry = ModelEntry();
  std::string text;
  if (entry != nullptr) {
    for (char c : entry->Units) {
      if (c != '_' && c != '@' && c != '#' && c != '^' && c != ' ') text += c;
    }
  }
  const auto& symbols = UserUnitSymbols();
  auto found = symbols.find(text);
  return &converter->GetUnit(found != symbols.end() ? found->second : un::unDummy);
}

std::string TMatParameterUserDefined::GetPresentationUnitSymbol() const {
  std::string symbol = TMatParameter::GetPresentationUnitSymbol();
  if (!symbol.empty() || UserModel() == nullptr) return symbol;
  const un::TUnitConverter* converter =
      ParentMaterial() != nullptr ? ParentMaterial()->PresentationUnitConverter() : nullptr;
  if (const un::TUnitPrototype* unit = GetUnitPrototype(converter)) return unit->SymbolicProjectUnit();
  const TUserParam* entry = ModelEntry();
  return entry != nullptr ? entry->Units : std::string();
}

std::string TMatParameterUserDefined::GetCaption() const {
  const TUserParam* entry = ModelEntry();
  return entry != nullptr ? entry->Name : TMatParameter::GetCaption();
}

// ---------------------------------------------------------------------------
// TIPMatParameter

objectmodel::TVrkObject* TIPMatParameter::GetValue() const {
  // Parameters belong to no object manager: they live in the global register.
  if (ObjectID().IsEmpty()) return nullptr;
  auto* object = static_cast<TVrkObject*>(objectmodel::GlobalUniqueIDRegister().Get(ObjectID()));
  if (object == nullptr || object->IsFreedOrBeingDestroyed()) return nullptr;
  return object;
}

TMatParameter* TIPMatParameter::Parameter() const { return dynamic_cast<TMatParameter*>(GetValue()); }

void TIPMatParameter::AssignContents(const TVrkObject& source) {
  const auto* other = dynamic_cast<const TIPMatParameter*>(&source);
  TMatParameter* parameter = Parameter();
  if (parameter == nullptr || other == nullptr || other->Parameter() == nullptr) return;
  parameter->CopyIntrinsicPropertiesFrom(*other->Parameter(), {});
}

bool TIPMatParameter::SaveValue(objectmodel::TVarRec& value) const {
  const TMatParameter* parameter = Parameter();
  value = objectmodel::ExtendedVarRec(parameter != nullptr ? parameter->Value().PresentationValue() : 0.0);
  return true;
}

int TIPMatParameter::CompareValues(const objectmodel::TVarRec& left, const objectmodel::TVarRec& right) const {
  if (left.VType != objectmodel::vtExtended || right.VType != objectmodel::vtExtended) return 0;
  const double a = std::get<double>(left.Value);
  const double b = std::get<double>(right.Value);
  if (a < b) return 1;
  if (a > b) return -1;
  return 0;
}

bool TIPMatParameter::HasSameValueAs(const objectmodel::TVrkIntrinsicProperty& other) const {
  const auto* that = dynamic_cast<const TIPMatParameter*>(&other);
  if (that == nullptr) return false;
  const TMatParameter* mine = Parameter();
  const TMatParameter* theirs = that->Parameter();
  if (mine == nullptr || theirs == nullptr) return mine == theirs;
  return mine->Value().PresentationValue() == theirs->Value().PresentationValue();
}

const std::map<std::string, un::TUnit>& UserUnitSymbols() {
  static const std::map<std::string, un::TUnit> kSymbols = {
      {"F/L2", un::unPressure},
      {"FL2/L", un::unBendingStiffnessPerLength},
      {"L", un::unLength},
      {"/L", un::unPerLength},
      {"F/L", un::unLinload},
      {"FL/L", un::unBendingMomentPerLength},
      {"TEMP", un::unTemperature},
      {"F", un::unForce},
      {"L/T", un::unSpeed},
      {"F/L3", un::unVolumetricWeight},
      {"F/L2/L", un::unPressurePerLength},
      {"F/L/L", un::unLinloadPerLength},
      {"L2", un::unArea},
      {"/TEMP", un::unPerTemperature},
      {"L4", un::unLength4},
      {"L2/T", un::unKinematicViscosity},
      {"DEG", un::unAngle},
      {"T", un::unTime},
      {"/T", un::unPerTime},
      {"%", un::unPercentage},
      {"TEMPINKELVIN", un::unTemperatureAlwaysKelvin},
  };
  return kSymbols;
}

}  // namespace vrk::materials
