#include "objectmodel/property_kinds.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "objectmodel/class_registry.h"
#include "objectmodel/observable_object.h"
#include "runtime/colour.h"
#include "runtime/number_format.h"
#include "runtime/text_utils.h"

namespace vrk::objectmodel {

void SetPropertyValueWithUndo(TVrkIntrinsicProperty& property, const std::string& valueText,
                              const std::function<void()>& store) {
  property.BeginUndoSnapshot(
      VrkFormat("Set %s.%s to \"%s\"", property.OwnerName().c_str(), property.Name().c_str(), valueText.c_str()));
  try {
    store();
    property.Changed();
  } catch (...) {
    property.EndUndoSnapshot();
    throw;
  }
  property.EndUndoSnapshot();
}

// ---- TIPBoolean ------------------------------------------------------------

bool TIPBoolean::GetValue() const {
  if (FTrueDisabled) return false;
  if (FFalseDisabled) return true;
  return *FStore;
}

void TIPBoolean::SetValue(bool value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  if (value == GetValue() || (value && FTrueDisabled) || (!value && FFalseDisabled)) return;
  SetPropertyValueWithUndo(*this, value ? "True" : "False", [&] { *FStore = value; });
}

void TIPBoolean::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  if (const auto* other = dynamic_cast<const TIPBoolean*>(&source)) SetValue(other->GetValue());
}

int TIPBoolean::CompareValues(const TVarRec& left, const TVarRec& right) const {
  return CompareVarRecsAs(left, right, vtBoolean);
}

bool TIPBoolean::SaveValue(TVarRec& value) const {
  value = BooleanVarRec(GetValue());
  return true;
}

bool TIPBoolean::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  if (value.VType != vtBoolean) return false;
  SetValue(VarRecAsBoolean(value));
  return true;
}

bool TIPBoolean::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPBoolean*>(&other);
  return o != nullptr && o->GetValue() == GetValue();
}

// ---- TIPIntegerDeclaration ------------------------------------------------

TIPIntegerDeclaration::TIPIntegerDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                             TVrkIntrinsicPropertyConfig config, std::int32_t min, std::int32_t max,
                                             const std::string& caption)
    : TVrkIntrinsicPropertyDeclaration(propName, propClass, config, caption), FMin(min), FMax(max) {}

TIPIntegerDeclaration::TIPIntegerDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config,
                                             std::int32_t min, std::int32_t max, const std::string& caption)
    : TIPIntegerDeclaration(propName, TIPInteger::StaticClass(), config, min, max, caption) {}

void TIPIntegerDeclaration::InitialiseValueSlot(void* slot) const {
  std::int32_t value = 0;
  if (HasLimits()) value = std::clamp<std::int32_t>(0, FMin, FMax);
  std::memcpy(slot, &value, sizeof value);
}

void TIPIntegerDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  const auto& other = static_cast<const TIPIntegerDeclaration&>(source);
  FMin = other.FMin;
  FMax = other.FMax;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPIntegerDeclaration::CreateDuplicate() const {
  auto copy =
      std::make_unique<TIPIntegerDeclaration>(OriginalName(), PropClass(), Configuration(), FMin, FMax, Caption());
  copy->Assign(*this);
  return copy;
}

// ---- TIPInteger ------------------------------------------------------------

std::int32_t TIPInteger::MinValue() const {
  const auto* d = dynamic_cast<const TIPIntegerDeclaration*>(Declaration());
  return d != nullptr ? d->Min() : 0;
}

std::int32_t TIPInteger::MaxValue() const {
  const auto* d = dynamic_cast<const TIPIntegerDeclaration*>(Declaration());
  return d != nullptr ? d->Max() : 0;
}

std::int32_t TIPInteger::ClampToLimits(std::int32_t value) const {
  const auto* d = dynamic_cast<const TIPIntegerDeclaration*>(Declaration());
  if (d == nullptr || !d->HasLimits()) return value;
  if (value < d->Min()) return d->Min();
  if (value > d->Max()) return d->Max();
  return value;
}

void TIPInteger::InitializeValue() { *FStore = ClampToLimits(0); }

void TIPInteger::SetValue(std::int32_t value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  const std::int32_t clamped = ClampToLimits(value);
  if (clamped == *FStore) return;
  SetPropertyValueWithUndo(*this, std::to_string(clamped), [&] { *FStore = clamped; });
}

void TIPInteger::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  if (const auto* other = dynamic_cast<const TIPInteger*>(&source)) SetValue(other->GetValue());
}

int TIPInteger::CompareValues(const TVarRec& left, const TVarRec& right) const {
  return CompareVarRecsAs(left, right, vtInteger);
}

bool TIPInteger::SaveValue(TVarRec& value) const {
  value = IntegerVarRec(GetValue());
  return true;
}

bool TIPInteger::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  if (value.VType != vtInteger) return false;
  SetValue(VarRecAsInteger(value));
  return true;
}

bool TIPInteger::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPInteger*>(&other);
  return o != nullptr && o->GetValue() == GetValue();
}

// ---- TIPColor --------------------------------------------------------------

std::int32_t TIPColor::RGBToColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::int32_t>(runtime::RGBToColor(r, g, b));
}

void TIPColor::ColorToRGB(std::int32_t color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  const runtime::TRGB rgb = runtime::ColorToRGBComponents(static_cast<runtime::TColor>(color));
  r = static_cast<std::uint8_t>(rgb.Red);
  g = static_cast<std::uint8_t>(rgb.Green);
  b = static_cast<std::uint8_t>(rgb.Blue);
}

std::int32_t TIPColor::AsRGBCodedInteger() const {
  std::uint8_t r, g, b;
  GetRGB(r, g, b);
  return (std::int32_t(r) << 16) | (std::int32_t(g) << 8) | std::int32_t(b);
}

std::int32_t TIPColor::AsBGRCodedInteger() const {
  std::uint8_t r, g, b;
  GetRGB(r, g, b);
  return (std::int32_t(b) << 16) | (std::int32_t(g) << 8) | std::int32_t(r);
}

// ---- TIPDoubleDeclaration -------------------------------------------------

TIPDoubleDeclaration::TIPDoubleDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config, double min,
                                           double max, const std::string& caption, std::int32_t nrAccurateDigits)
    : TIPDoubleDeclaration(propName, DefaultPropertyClass(), config, min, max, caption, nrAccurateDigits) {}

TIPDoubleDeclaration::TIPDoubleDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                           TVrkIntrinsicPropertyConfig config, double min, double max,
                                           const std::string& caption, std::int32_t nrAccurateDigits)
    : TVrkIntrinsicPropertyDeclaration(propName, propClass, config, caption),
      FMin(min),
      FMax(max),
      FNrAccurateDigits(nrAccurateDigits) {}

void TIPDoubleDeclaration::InitialiseValueSlot(void* slot) const {
  double value = 0.0;
  if (HasLimits()) {
    if (value < FMin) value = FMin;
    if (value > FMax) value = FMax;
  }
  std::memcpy(slot, &value, sizeof value);
}

const TClassDescriptor& TIPDoubleDeclaration::DefaultPropertyClass() { return TIPDouble::StaticClass(); }

std::int32_t TIPDoubleDeclaration::NrAccurateDigits() const {
  constexpr std::int32_t kDefault = runtime::DefaultSignificantDigits;
  return (FNrAccurateDigits != -1 && FNrAccurateDigits > kDefault) ? FNrAccurateDigits : kDefault;
}

bool TIPDoubleDeclaration::HasLimits() const {
  // A NaN limit counts as "not 0" and is never "greater than" the other, so
  // it leaves the limits on; comparisons with it are false, so that side
  // clamps nothing.
  return (FMin != 0.0 || FMax != 0.0) && !(FMin > FMax);
}

void TIPDoubleDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  const auto& other = static_cast<const TIPDoubleDeclaration&>(source);
  FMin = other.FMin;
  FMax = other.FMax;
  FNrAccurateDigits = other.FNrAccurateDigits;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPDoubleDeclaration::CreateDuplicate() const {
  auto copy = std::make_unique<TIPDoubleDeclaration>(OriginalName(), PropClass(), Configuration(), FMin, FMax,
                                                     Caption(), FNrAccurateDigits);
  copy->Assign(*this);
  return copy;
}

// ---- TIPDouble -------------------------------------------------------------

double TIPDouble::MinValue() const {
  const auto* d = dynamic_cast<const TIPDoubleDeclaration*>(Declaration());
  return d != nullptr ? d->Min() : 0.0;
}

double TIPDouble::MaxValue() const {
  const auto* d = dynamic_cast<const TIPDoubleDeclaration*>(Declaration());
  return d != nullptr ? d->Max() : 0.0;
}

std::int32_t TIPDouble::NrAccurateDigits() const {
  const auto* d = dynamic_cast<const TIPDoubleDeclaration*>(Declaration());
  return d != nullptr ? d->NrAccurateDigits() : runtime::DefaultSignificantDigits;
}

double TIPDouble::ClampToLimits(double value) const {
  const auto* d = dynamic_cast<const TIPDoubleDeclaration*>(Declaration());
  if (d == nullptr || !d->HasLimits()) return value;
  if (value < d->Min()) return d->Min();
  if (value > d->Max()) return d->Max();
  return value;
}

void TIPDouble::InitializeValue() { *FStore = ClampToLimits(0.0); }

void TIPDouble::SetValue(double value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  const double clamped = ClampToLimits(value);
  if (runtime::CompareDoubleSigned(clamped, *FStore) == 0) return;  // -0.0 differs from +0.0
  SetPropertyValueWithUndo(*this, runtime::FloatToStrDot(clamped), [&] { *FStore = clamped; });
}

void TIPDouble::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  if (const auto* other = dynamic_cast<const TIPDouble*>(&source)) SetValue(other->GetValue());
}

int TIPDouble::CompareValues(const TVarRec& left, const TVarRec& right) const {
  return CompareVarRecsAs(left, right, vtExtended);
}

bool TIPDouble::SaveValue(TVarRec& value) const {
  value = ExtendedVarRec(GetValue());
  return true;
}

bool TIPDouble::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  if (value.VType != vtExtended) return false;
  SetValue(VarRecAsExtended(value));
  return true;
}

bool TIPDouble::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPDouble*>(&other);
  return o != nullptr && o->GetValue() == GetValue();
}

// ---- TIPText ---------------------------------------------------------------

std::string TIPText::CleanText(const std::string& text) const {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  std::string result;
  result.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < end && text[i + 1] == '\n') {
      result.push_back(' ');
      ++i;
    } else if (static_cast<unsigned char>(c) < 32) {
      result.push_back(' ');
    } else {
      result.push_back(c);
    }
  }
  return result;
}

void TIPText::SetValue(const std::string& value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  std::string cleaned = CleanText(value);
  if (cleaned == FValue) return;
  SetPropertyValueWithUndo(*this, ValueTextForUndo(cleaned), [&] { FValue = std::move(cleaned); });
}

void TIPText::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  if (const auto* other = dynamic_cast<const TIPText*>(&source)) SetValue(other->GetValue());
}

int TIPText::CompareValues(const TVarRec& left, const TVarRec& right) const {
  return CompareVarRecsAs(left, right, vtUnicodeString);
}

bool TIPText::SaveValue(TVarRec& value) const {
  value = StringVarRec(GetValue());
  return true;
}

bool TIPText::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  SetValue(VarRecAsString(value, true));
  return true;
}

bool TIPText::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPText*>(&other);
  return o != nullptr && o->GetValue() == GetValue();
}

std::string TIPName::GetValue() const { return Owner() != nullptr ? Owner()->Name() : std::string(); }

void TIPName::SetValue(const std::string& value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  if (Owner() != nullptr) Owner()->SetName(value);
}

// ---- TIPStaged -------------------------------------------------------------

bool TIPStaged::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  return dynamic_cast<const TIPStaged*>(&other) != nullptr;
}

// ---- Registration ----------------------------------------------------------

}  // namespace vrk::objectmodel
