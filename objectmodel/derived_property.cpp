/*
 * Forwards reads and writes of derived properties to the callbacks held by their declarations, and
 * copies declarations that carry such callbacks or a unit. A property finds its declaration by
 * dynamic_cast on each call, the declaration tests its std::function, and a neutral value (null,
 * empty text, false or -1) comes back when either step finds nothing. Copying takes two steps:
 * CreateDuplicate builds an object through a constructor, then Assign runs from the base class
 * down and fills in the rest. A field added to a declaration therefore has to be copied in its
 * Assign as well.
 */
#include "objectmodel/derived_property.h"

#include "objectmodel/class_registry.h"

namespace vrk::objectmodel {

// ---- Numbers with a unit ---------------------------------------------------

TIPDoubleWithUnitDeclaration::TIPDoubleWithUnitDeclaration(const std::string& propName,
                                                           TVrkIntrinsicPropertyConfig config, double min, double max,
                                                           runtime::units::TUnit unit, const std::string& caption,
                                                           std::int32_t nrAccurateDigits)
    : TIPDoubleWithUnitDeclaration(propName, TIPDoubleWithUnit::StaticClass(), config, min, max, unit, caption,
                                   nrAccurateDigits) {}

TIPDoubleWithUnitDeclaration::TIPDoubleWithUnitDeclaration(const std::string& propName,
                                                           const TClassDescriptor& propClass,
                                                           TVrkIntrinsicPropertyConfig config, double min, double max,
                                                           runtime::units::TUnit unit, const std::string& caption,
                                                           std::int32_t nrAccurateDigits)
    : TIPDoubleDeclaration(propName, propClass, config, min, max, caption, nrAccurateDigits), FUnit(unit) {}

// "source" must be a TIPDoubleWithUnitDeclaration or derive from it, because the static_cast below
// is not checked at run time. The numeric settings are left to the base; only the unit is added
// here.
void TIPDoubleWithUnitDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TIPDoubleDeclaration::Assign(source);
  FUnit = static_cast<const TIPDoubleWithUnitDeclaration&>(source).FUnit;
}

// The copy is built as exactly this class, so a subclass with fields of its own needs its own
// override, or the copy would lose them.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPDoubleWithUnitDeclaration::CreateDuplicate() const {
  auto copy = std::make_unique<TIPDoubleWithUnitDeclaration>(OriginalName(), PropClass(), Configuration(), Min(), Max(),
                                                             FUnit, Caption(), DeclaredNrAccurateDigits());
  copy->Assign(*this);
  return copy;
}

// dynamic_cast gives null for a missing declaration as well as for one of another kind, so one
// test covers both cases.
runtime::units::TUnit TIPDoubleWithUnit::UnitType() const {
  const auto* d = dynamic_cast<const TIPDoubleWithUnitDeclaration*>(Declaration());
  return d != nullptr ? d->UnitType() : runtime::units::unDummy;
}

// ---- Derived external declarations -----------------------------------------

const TVrkIntrinsicPropertyDeclaration*
TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract::GetDeclarationForMultiSelect() const {
  // Callers borrow this pointer: it stays valid until Assign drops the object or this declaration
  // is destroyed. The member is mutable because the getter is const and still has to keep what it
  // made.
  if (!FMultiselectDeclaration) FMultiselectDeclaration = CreateDeclarationForMultiSelect();
  return FMultiselectDeclaration.get();
}

void TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  const auto& other = static_cast<const TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract&>(source);
  // Without the reset, an object made earlier would go on answering with the old name and caption
  // after the base has taken over new ones. If the source has made none, the member stays empty
  // and the next request builds one from the newly assigned data.
  FMultiselectDeclaration.reset();
  // Each declaration owns its multi-select object through a unique_ptr, so the source's object is
  // duplicated and not shared.
  if (other.FMultiselectDeclaration) FMultiselectDeclaration = other.FMultiselectDeclaration->CreateDuplicate();
}

TIPVrkObject_DerivedExternalDeclaration::TIPVrkObject_DerivedExternalDeclaration(
    const std::string& propName, const TClassDescriptor* associatedClass, TVrkIntrinsicPropertyConfig config,
    TGetter getter, TSetter setter, const std::string& caption)
    : TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract(propName, TIPVrkObject_DerivedExternal::StaticClass(),
                                                                associatedClass, config, caption),
      FGetValue(std::move(getter)),
      FSetValue(std::move(setter)) {}

// The callback receives the property itself, so one declaration can serve several properties and
// still tell them apart. Testing FGetValue first matters because calling an empty std::function
// throws std::bad_function_call.
TVrkObject* TIPVrkObject_DerivedExternalDeclaration::GetValue(const TVrkIntrinsicProperty& property) const {
  return FGetValue ? FGetValue(property) : nullptr;
}

// A write without a setter is dropped silently; the caller gets no sign that nothing was stored.
void TIPVrkObject_DerivedExternalDeclaration::SetValue(TVrkIntrinsicProperty& property, TVrkObject* value) const {
  if (FSetValue) FSetValue(property, value);
}

// Copying a std::function copies what it captured. A captured pointer or reference still leads to
// the same target afterwards, so that target has to outlive the copy too.
void TIPVrkObject_DerivedExternalDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract::Assign(source);
  const auto& other = static_cast<const TIPVrkObject_DerivedExternalDeclaration&>(source);
  FGetValue = other.FGetValue;
  FSetValue = other.FSetValue;
}

// The two nullptr arguments become empty callbacks that exist only until Assign copies the real
// ones. The associated class is passed here along with the name, configuration and caption.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPVrkObject_DerivedExternalDeclaration::CreateDuplicate() const {
  auto copy = std::make_unique<TIPVrkObject_DerivedExternalDeclaration>(OriginalName(), AssociatedClass(),
                                                                        Configuration(), nullptr, nullptr, Caption());
  copy->Assign(*this);
  return copy;
}

// The callbacks are left out on purpose of the result's role: a property made from it is a plain
// TIPVrkObject and knows nothing of the getter or setter. The associated class goes along, which
// the text and Boolean versions do not pass.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration>
TIPVrkObject_DerivedExternalDeclaration::CreateDeclarationForMultiSelect() const {
  return std::make_unique<TVrkIntrinsicPropertyDeclaration>(OriginalName(), TIPVrkObject::StaticClass(),
                                                            AssociatedClass(), Configuration(), Caption());
}

TIPText_DerivedExternalDeclaration::TIPText_DerivedExternalDeclaration(const std::string& propName,
                                                                       TVrkIntrinsicPropertyConfig config,
                                                                       TGetter getter, TSetter setter,
                                                                       const std::string& caption)
    : TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract(propName, TIPText_DerivedExternal::StaticClass(),
                                                                config, caption),
      FGetValue(std::move(getter)),
      FSetValue(std::move(setter)) {}

// The text is returned by value, so the result does not depend on how long the place the callback
// read it from lives.
std::string TIPText_DerivedExternalDeclaration::GetValue(const TVrkIntrinsicProperty& property) const {
  return FGetValue ? FGetValue(property) : std::string();
}

void TIPText_DerivedExternalDeclaration::SetValue(TVrkIntrinsicProperty& property, const std::string& value) const {
  if (FSetValue) FSetValue(property, value);
}

// "source" has to be a text declaration of this kind: both casts, here and in the base, trust the
// caller. The base part runs first and also renews the multi-select declaration.
void TIPText_DerivedExternalDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract::Assign(source);
  const auto& other = static_cast<const TIPText_DerivedExternalDeclaration&>(source);
  FGetValue = other.FGetValue;
  FSetValue = other.FSetValue;
}

// Getter and setter start out empty and are supplied by Assign, which keeps the copying of
// callbacks in one place.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPText_DerivedExternalDeclaration::CreateDuplicate() const {
  auto copy = std::make_unique<TIPText_DerivedExternalDeclaration>(OriginalName(), Configuration(), nullptr, nullptr,
                                                                   Caption());
  copy->Assign(*this);
  return copy;
}

// The result names TIPText as property class, the same class that TIPText_DerivedExternal reports
// as its static equivalent. The two have to stay in step.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPText_DerivedExternalDeclaration::CreateDeclarationForMultiSelect()
    const {
  return std::make_unique<TVrkIntrinsicPropertyDeclaration>(OriginalName(), TIPText::StaticClass(), Configuration(),
                                                            Caption());
}

TIPBoolean_DerivedExternalDeclaration::TIPBoolean_DerivedExternalDeclaration(const std::string& propName,
                                                                             TVrkIntrinsicPropertyConfig config,
                                                                             TGetter getter, TSetter setter,
                                                                             const std::string& caption)
    : TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract(propName, TIPBoolean_DerivedExternal::StaticClass(),
                                                                config, caption),
      FGetValue(std::move(getter)),
      FSetValue(std::move(setter)) {}

// False can mean that the getter said so or that there is no getter; the caller cannot tell these
// apart.
bool TIPBoolean_DerivedExternalDeclaration::GetValue(const TVrkIntrinsicProperty& property) const {
  return FGetValue ? FGetValue(property) : false;
}

void TIPBoolean_DerivedExternalDeclaration::SetValue(TVrkIntrinsicProperty& property, bool value) const {
  if (FSetValue) FSetValue(property, value);
}

// Both callbacks are replaced, even by empty ones: assigning from a declaration without a setter
// leaves this one without a setter too.
void TIPBoolean_DerivedExternalDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract::Assign(source);
  const auto& other = static_cast<const TIPBoolean_DerivedExternalDeclaration&>(source);
  FGetValue = other.FGetValue;
  FSetValue = other.FSetValue;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPBoolean_DerivedExternalDeclaration::CreateDuplicate() const {
  auto copy = std::make_unique<TIPBoolean_DerivedExternalDeclaration>(OriginalName(), Configuration(), nullptr, nullptr,
                                                                      Caption());
  copy->Assign(*this);
  return copy;
}

// Built from the current name, configuration and caption, and then kept by the base class until
// the next Assign.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration>
TIPBoolean_DerivedExternalDeclaration::CreateDeclarationForMultiSelect() const {
  return std::make_unique<TVrkIntrinsicPropertyDeclaration>(OriginalName(), TIPBoolean::StaticClass(), Configuration(),
                                                            Caption());
}

// This kind derives from TIPEnumerationDeclaration and not from the abstract derived declaration,
// so the base constructor checks the texts first. An empty list, a text that looks like an integer
// or a repeated text throws before the callbacks are stored.
TIPEnumeration_DerivedExternalDeclaration::TIPEnumeration_DerivedExternalDeclaration(
    const std::string& propName, const TClassDescriptor& propClass, TVrkIntrinsicPropertyConfig config,
    const std::vector<std::string>& texts, TGetter getter, TSetter setter, const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, config, texts, caption),
      FGetIntValue(std::move(getter)),
      FSetIntValue(std::move(setter)) {}

// Leaves the strings and callbacks empty and skips the checks on the texts. It serves
// CreateDuplicate, which must call Assign before anyone uses the object.
TIPEnumeration_DerivedExternalDeclaration::TIPEnumeration_DerivedExternalDeclaration(const std::string& propName,
                                                                                     const TClassDescriptor& propClass,
                                                                                     TVrkIntrinsicPropertyConfig config,
                                                                                     const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, nullptr, config, caption) {}

// -1 lies outside the valid positions, which start at 0, so it cannot be mistaken for the first
// text.
std::int32_t TIPEnumeration_DerivedExternalDeclaration::GetIntValue(const TVrkIntrinsicProperty& property) const {
  return FGetIntValue ? FGetIntValue(property) : -1;
}

// The number reaches the callback unchanged: with three texts, a 7 is passed on like a 2.
void TIPEnumeration_DerivedExternalDeclaration::SetIntValue(TVrkIntrinsicProperty& property, std::int32_t value) const {
  if (FSetIntValue) FSetIntValue(property, value);
}

void TIPEnumeration_DerivedExternalDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TIPEnumerationDeclaration::Assign(source);
  const auto& other = static_cast<const TIPEnumeration_DerivedExternalDeclaration&>(source);
  FGetIntValue = other.FGetIntValue;
  FSetIntValue = other.FSetIntValue;
}

// The unique_ptr is built from a plain new because std::make_unique cannot reach the private
// constructor.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPEnumeration_DerivedExternalDeclaration::CreateDuplicate() const {
  std::unique_ptr<TIPEnumeration_DerivedExternalDeclaration> copy(
      new TIPEnumeration_DerivedExternalDeclaration(OriginalName(), PropClass(), Configuration(), Caption()));
  copy->Assign(*this);
  return copy;
}

// ---- Derived external properties -------------------------------------------

TVrkObject* TIPVrkObject_DerivedExternal::GetValue() const {
  const auto* d = dynamic_cast<const TIPVrkObject_DerivedExternalDeclaration*>(Declaration());
  return d != nullptr ? d->GetValue(*this) : nullptr;
}

// The property passes itself as the first argument, which is how the callback finds the object
// whose data it has to change.
void TIPVrkObject_DerivedExternal::SetValue(TVrkObject* value) {
  if (const auto* d = dynamic_cast<const TIPVrkObject_DerivedExternalDeclaration*>(Declaration()))
    d->SetValue(*this, value);
}

std::string TIPText_DerivedExternal::GetValue() const {
  const auto* d = dynamic_cast<const TIPText_DerivedExternalDeclaration*>(Declaration());
  return d != nullptr ? d->GetValue(*this) : std::string();
}

void TIPText_DerivedExternal::SetValue(const std::string& value) {
  if (const auto* d = dynamic_cast<const TIPText_DerivedExternalDeclaration*>(Declaration())) d->SetValue(*this, value);
}

bool TIPBoolean_DerivedExternal::GetValue() const {
  const auto* d = dynamic_cast<const TIPBoolean_DerivedExternalDeclaration*>(Declaration());
  // The && keeps d from being used when the cast gave null.
  return d != nullptr && d->GetValue(*this);
}

void TIPBoolean_DerivedExternal::SetValue(bool value) {
  if (const auto* d = dynamic_cast<const TIPBoolean_DerivedExternalDeclaration*>(Declaration()))
    d->SetValue(*this, value);
}

// Base methods that read through GetIntValue, such as SaveValue and HasSameValueAs, get the
// callback's number by way of this override.
std::int32_t TIPEnumeration_DerivedExternal::GetIntValue() const {
  const auto* d = dynamic_cast<const TIPEnumeration_DerivedExternalDeclaration*>(Declaration());
  return d != nullptr ? d->GetIntValue(*this) : -1;
}

// Text set through SetStrValueCompact is still matched against the enabled texts before it arrives
// here; a number set directly is not checked on the way.
void TIPEnumeration_DerivedExternal::SetIntValue(std::int32_t value) {
  if (const auto* d = dynamic_cast<const TIPEnumeration_DerivedExternalDeclaration*>(Declaration()))
    d->SetIntValue(*this, value);
}

// ---- Declaration-list shortcuts --------------------------------------------

}  // namespace vrk::objectmodel
