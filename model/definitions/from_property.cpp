#include "model/definitions/from_property.h"

namespace vrk::model {

namespace {

using objectmodel::TIntrinsicFromPropertyDeclaration;

const TIntrinsicFromPropertyDeclaration* FromPropertyDeclarationOf(const objectmodel::TVrkIntrinsicProperty& property) {
  if (property.Owner() == nullptr) return nullptr;
  return dynamic_cast<const TIntrinsicFromPropertyDeclaration*>(property.Declaration());
}

bool FromPropertyIsDerived(const objectmodel::TVrkIntrinsicProperty& property) {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(property);
  return declaration != nullptr && declaration->IsDerived();
}

// The plain write every from-property kind shares; "check" refuses a value
// the kind does not take before anything changes.
template <class TValue, class TCheck>
void WriteFromProperty(objectmodel::TVrkIntrinsicProperty& property,
                       const TIntrinsicFromPropertyDeclaration& declaration, const TValue& value, const TValue& current,
                       TCheck check) {
  property.CheckOwnerNotReadOnly();
  property.SetInitialized(true);
  check();
  if (value == current) return;
  declaration.SetValue<TValue>(*property.Owner(), value);
  property.Changed();
}

}  // namespace

// ---- Boolean ----

bool TIPBooleanFromProperty::GetValue() const {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  return declaration != nullptr ? declaration->GetValue<bool>(*Owner()) : TIPBoolean::GetValue();
}

void TIPBooleanFromProperty::SetValue(bool value) {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  if (declaration == nullptr) return TIPBoolean::SetValue(value);
  WriteFromProperty<bool>(*this, *declaration, value, GetValue(), [] {});
}

bool TIPBooleanFromProperty::GetIsDerived() const { return FromPropertyIsDerived(*this); }

// ---- integer ----

std::int32_t TIPIntegerFromProperty::GetValue() const {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  return declaration != nullptr ? declaration->GetValue<std::int32_t>(*Owner()) : TIPInteger::GetValue();
}

void TIPIntegerFromProperty::SetValue(std::int32_t value) {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  if (declaration == nullptr) return TIPInteger::SetValue(value);
  // The owner's member is used as it is given (counts, sizes): a value
  // outside the limits is refused rather than clamped to something the
  // script did not ask for.
  const auto* limited = dynamic_cast<const TIntrinsicIntegerFromPropertyDeclaration*>(declaration);
  WriteFromProperty<std::int32_t>(*this, *declaration, value, GetValue(), [&] {
    if (limited != nullptr && limited->HasLimits() && (value < limited->Min() || value > limited->Max()))
      throw objectmodel::EIntrinsicPropertyAssignError(
          objectmodel::VrkFormat("Invalid value %d for %s, value from %d to %d expected", value, Name().c_str(),
                                 limited->Min(), limited->Max()));
  });
}

bool TIPIntegerFromProperty::GetIsDerived() const { return FromPropertyIsDerived(*this); }

// ---- number ----

double TIPDoubleFromProperty::GetValue() const {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  return declaration != nullptr ? declaration->GetValue<double>(*Owner()) : TIPDouble::GetValue();
}

void TIPDoubleFromProperty::SetValue(double value) {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  if (declaration == nullptr) return TIPDouble::SetValue(value);
  WriteFromProperty<double>(*this, *declaration, value, GetValue(), [] {});
}

bool TIPDoubleFromProperty::GetIsDerived() const { return FromPropertyIsDerived(*this); }

// ---- text ----

std::string TIPTextFromProperty::GetValue() const {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  return declaration != nullptr ? declaration->GetValue<std::string>(*Owner()) : TIPText::GetValue();
}

void TIPTextFromProperty::SetValue(const std::string& value) {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  if (declaration == nullptr) return TIPText::SetValue(value);
  WriteFromProperty<std::string>(*this, *declaration, value, GetValue(), [] {});
}

bool TIPTextFromProperty::GetIsDerived() const { return FromPropertyIsDerived(*this); }

// ---- object ----

objectmodel::TVrkObject* TIPVrkObjectFromProperty::GetValue() const {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  return declaration != nullptr ? declaration->GetValue<objectmodel::TVrkObject*>(*Owner()) : TIPVrkObject::GetValue();
}

void TIPVrkObjectFromProperty::SetValue(objectmodel::TVrkObject* value) {
  const TIntrinsicFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(*this);
  if (declaration == nullptr) return TIPVrkObject::SetValue(value);
  WriteFromProperty<objectmodel::TVrkObject*>(*this, *declaration, value, GetValue(), [&] {
    if (value != nullptr && ExpectedClass() != nullptr && !IsCompatibleValue(value))
      throw objectmodel::EIntrinsicPropertyAssignError(
          objectmodel::VrkFormat("Expected property of type %s, but got type %s", ExpectedClass()->ClassName().c_str(),
                                 value->ClassType().ClassName().c_str()));
  });
}

bool TIPVrkObjectFromProperty::GetIsDerived() const { return FromPropertyIsDerived(*this); }

// ---- integer declaration with limits ----

TIntrinsicIntegerFromPropertyDeclaration::TIntrinsicIntegerFromPropertyDeclaration(
    const std::string& intrinsicPropName, const std::string& propertyName, TAccessors<std::int32_t> accessors,
    objectmodel::TVrkIntrinsicPropertyConfig config, bool isDerived, const std::string& caption, std::int32_t min,
    std::int32_t max)
    : objectmodel::TIntrinsicFromPropertyDeclaration(intrinsicPropName, propertyName,
                                                     TIPIntegerFromProperty::StaticClass(), nullptr,
                                                     std::move(accessors), config, isDerived, caption),
      FMin(min),
      FMax(max) {}

void TIntrinsicIntegerFromPropertyDeclaration::Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) {
  objectmodel::TIntrinsicFromPropertyDeclaration::Assign(source);
  if (const auto* other = dynamic_cast<const TIntrinsicIntegerFromPropertyDeclaration*>(&source)) {
    FMin = other->FMin;
    FMax = other->FMax;
  }
}

std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration>
TIntrinsicIntegerFromPropertyDeclaration::CreateDuplicate() const {
  auto duplicate = std::make_unique<TIntrinsicIntegerFromPropertyDeclaration>(
      OriginalName(), PropertyName(), Accessors<std::int32_t>(), Configuration(), IsDerived(), Caption(), FMin, FMax);
  duplicate->Assign(*this);
  return duplicate;
}

}  // namespace vrk::model
