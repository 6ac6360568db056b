/*
 * Implements enumerations whose value is a position in a list of texts, together with a variant
 * that pairs each text with a class. The declaration checks the texts once and keeps a compact key
 * for each at the same position; the property holds the current number and its own list of
 * disabled positions. Text is turned into a position by GetStrValueAsIndexIfValid, and
 * SetStrValueCompact then hands the position to SetIntValue for the range check and the undo
 * record. Changes to the disabled list go through ChangeDisabledList, which needs an open undo
 * snapshot when there is an object manager. The class variant translates classes to texts and
 * reuses the text methods.
 */
#include "objectmodel/enum_property.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "objectmodel/class_registry.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"

namespace vrk::objectmodel {

// Reads decimal or, after "$" or "0x", hexadecimal digits with an optional sign: "$1F" gives 31
// and "-0x10" gives -16. Leading spaces and tabs are skipped, but trailing ones make it fail, as
// does any other stray character. "value" is written only on success, so a caller's default
// survives a failure.
bool TryTextToInt32(const std::string& text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches texts that end before the first digit, such as "", "-", "$" or "0x".
  if (i >= text.size()) return false;
  std::int64_t result = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    result = result * base + digit;
    // Stopping just above 2 to the power 32 keeps the 64-bit product from overflowing, however
    // many digits follow.
    if (result > std::int64_t(1) << 32) return false;
  }
  if (negative) result = -result;
  // Unsigned hexadecimal covers the full 32 bits and is taken as a bit pattern: "$FFFFFFFF"
  // becomes -1 and "$80000000" becomes the smallest 32-bit integer. The decimal text "4294967295"
  // is not converted and fails the range test below.
  if (base == 16 && !negative && result <= 0xFFFFFFFFll)
    result = static_cast<std::int32_t>(static_cast<std::uint32_t>(result));
  if (result < INT32_MIN || result > INT32_MAX) return false;
  value = static_cast<std::int32_t>(result);
  return true;
}

namespace {

// Stored texts, legacy texts and looked-up texts all pass through this one helper; a key made in
// another way might not match.
std::string CompactKey(const std::string& text) { return NameToCompactKey(text, true); }

}  // namespace

// ---- TIPEnumerationDeclaration ---------------------------------------------

TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                     const TClassDescriptor* associatedClass,
                                                     TVrkIntrinsicPropertyConfig config, const std::string& caption)
    : TVrkIntrinsicPropertyDeclaration(propName, propClass, associatedClass, config, caption) {}

// All checks run on the arguments and on a local key list, and the members are filled only at the
// end.
TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                     const TClassDescriptor* associatedClass,
                                                     TVrkIntrinsicPropertyConfig config,
                                                     const std::vector<std::string>& texts,
                                                     const std::vector<std::string>& visualOrder,
                                                     const std::string& caption)
    : TVrkIntrinsicPropertyDeclaration(propName, propClass, associatedClass, config, caption) {
  if (texts.empty())
    throw EVrkException(VrkFormat(
        "Declaration of enumeration \"%s\" is not initialized correctly (doesn't specify its enumerated strings)",
        OriginalName().c_str()));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // GetStrValueAsIndexIfValid tries a number before it compares texts, so a text "2" in a list
    // of five would select position 2 wherever it stood. -1 is let through because the lookup does
    // not accept it as a position.
    std::int32_t number = -1;
    if (TryTextToInt32(texts[i], number) && number != -1)
      throw EVrkException(VrkFormat(
          "Enumeration %s is not allowed to have string values that look as integer, but found value \"%s\" at "
          "position %d",
          OriginalName().c_str(), texts[i].c_str(), static_cast<int>(i)));
  }
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const auto& text : texts) {
    std::string key = CompactKey(text);
    // Compared by compact key, so two texts that are spelled differently but share a key are
    // refused as well. The lookup stops at the first matching key and could not reach the second
    // one.
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      throw EVrkException(
          VrkFormat("Enumeration %s contains the string %s more than once", OriginalName().c_str(), text.c_str()));
    keys.push_back(std::move(key));
  }
  // The texts and their keys must keep the same order and length, since a position found in one
  // list is used in the other. The visual order is stored unchecked; its texts are resolved when
  // GetEnumIndexByVisualIndex asks for them.
  FEnumerationStrings = texts;
  FVisualOrderStrings = visualOrder;
  FEnumerationCompactStrings = std::move(keys);
}

// Passes an empty visual order, which makes GetEnumIndexByVisualIndex return the visual index as
// it is.
TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                     TVrkIntrinsicPropertyConfig config,
                                                     const std::vector<std::string>& texts, const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, nullptr, config, texts, {}, caption) {}

TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                     TVrkIntrinsicPropertyConfig config,
                                                     const std::vector<std::string>& texts,
                                                     const std::vector<std::string>& visualOrder,
                                                     const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, nullptr, config, texts, visualOrder, caption) {}

TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                     const TClassDescriptor* associatedClass,
                                                     TVrkIntrinsicPropertyConfig config,
                                                     const std::vector<std::string>& texts, const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, associatedClass, config, texts, {}, caption) {}

// Only the legacy text is reduced to its key; the new text is kept as given and is not compared
// with the declared texts. emplace does not overwrite, so a second mapping for the same key throws
// and the first one stays.
void TIPEnumerationDeclaration::AddLegacyStringMapping(const std::string& legacyString, const std::string& newString) {
  const std::string key = CompactKey(legacyString);
  if (!FLegacyStringsMappings.emplace(key, newString).second)
    throw EVrkException(
        VrkFormat("Enumeration %s already maps the legacy text \"%s\"", OriginalName().c_str(), legacyString.c_str()));
}

// Follows one mapping step only: if A maps to B and B maps to C, then A gives B. A text without a
// mapping is returned unchanged.
std::string TIPEnumerationDeclaration::CorrectLegacyStringIfMapped(const std::string& enumString) const {
  if (FLegacyStringsMappings.empty()) return enumString;
  const auto it = FLegacyStringsMappings.find(CompactKey(enumString));
  return it != FLegacyStringsMappings.end() ? it->second : enumString;
}

// "source" must be an enumeration declaration. The lists are taken over without new checks,
// because the source's constructor has already made them.
void TIPEnumerationDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  const auto& other = static_cast<const TIPEnumerationDeclaration&>(source);
  FEnumerationStrings = other.FEnumerationStrings;
  FEnumerationCompactStrings = other.FEnumerationCompactStrings;
  FVisualOrderStrings = other.FVisualOrderStrings;
  FIsHiddenFromVisualization = other.FIsHiddenFromVisualization;
  FIsValidChangeByUser = other.FIsValidChangeByUser;
  FLegacyStringsMappings = other.FLegacyStringsMappings;
}

// Uses the constructor without texts, which would be refused as an empty list by the checking one;
// Assign then brings in all lists, callbacks and legacy mappings.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPEnumerationDeclaration::CreateDuplicate() const {
  std::unique_ptr<TIPEnumerationDeclaration> copy(
      new TIPEnumerationDeclaration(OriginalName(), PropClass(), AssociatedClass(), Configuration(), Caption()));
  copy->Assign(*this);
  return copy;
}

// ---- TIPEnumeration --------------------------------------------------------

const TIPEnumerationDeclaration* TIPEnumeration::EnumerationDeclaration() const {
  // Null when the property has no declaration or one of another kind; the readers below then
  // answer as for an enumeration without texts.
  return dynamic_cast<const TIPEnumerationDeclaration*>(Declaration());
}

int TIPEnumeration::EnumerationCount() const {
  const auto* d = EnumerationDeclaration();
  return d != nullptr ? d->Count() : 0;
}

const std::vector<std::string>& TIPEnumeration::EnumerationStrings() const {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::vector<std::string> none;
  const auto* d = EnumerationDeclaration();
  return d != nullptr ? d->EnumerationStrings() : none;
}

const std::vector<std::string>& TIPEnumeration::EnumerationCompactStrings() const {
  static const std::vector<std::string> none;
  const auto* d = EnumerationDeclaration();
  return d != nullptr ? d->EnumerationCompactStrings() : none;
}

// A position outside the list gives an empty text and no exception, so -1 can be passed in without
// a test.
std::string TIPEnumeration::EnumerationStringCompact(int i) const {
  const auto& list = EnumerationCompactStrings();
  return (i >= 0 && i < static_cast<int>(list.size())) ? list[static_cast<std::size_t>(i)] : std::string();
}

std::string TIPEnumeration::EnumerationStringOriginal(int i) const {
  const auto& list = EnumerationStrings();
  return (i >= 0 && i < static_cast<int>(list.size())) ? list[static_cast<std::size_t>(i)] : std::string();
}

// Tries the text as a position first, then as a key after the legacy mapping. With three texts,
// "2" gives 2, while "7" is too large and goes on to the key search, where a legacy mapping for
// "7" can still apply. Test the result for being below zero and not for equality with -1, since
// other negative numbers are returned as read.
int TIPEnumeration::GetStrValueAsIndexIfValid(const std::string& strValue) const {
  const auto* d = EnumerationDeclaration();
  const std::string mapped = d != nullptr ? d->CorrectLegacyStringIfMapped(strValue) : strValue;
  const std::string key = CompactKey(mapped);
  std::int32_t number = 0;
  // The number is read from the text as given, not from the mapped one, so a valid position wins
  // over a legacy mapping of the same text.
  if (TryTextToInt32(strValue, number) && number != -1 && number <= EnumerationCount() - 1) return number;
  const auto& keys = EnumerationCompactStrings();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (SameTextAscii(keys[i], key)) return static_cast<int>(i);
  return -1;
}

// Folds "unknown" and "disabled" into one negative answer; use GetStrValueAsIndexIfValid where the
// two must be told apart.
int TIPEnumeration::EnabledIndexOf(const std::string& strValue) const {
  const int index = GetStrValueAsIndexIfValid(strValue);
  if (index >= 0 && IsDisabledIntValue(index)) return -1;
  return index;
}

std::string TIPEnumeration::AllowedStringValues() const {
  std::string text;
  const auto& keys = EnumerationCompactStrings();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!IsDisabledIntValue(static_cast<int>(i))) text += keys[i] + ", ";
  // Cuts off the last separator: "red, blue, " has 11 characters and is shortened to the 9 of
  // "red, blue". With every value disabled the text stays empty.
  if (text.size() > 2) text.resize(text.size() - 2);
  return text;
}

// Disabled values are refused here in every state, whereas SetIntValue lets them pass while the
// manager is reverting or locked.
void TIPEnumeration::SetStrValueCompact(const std::string& strValue) {
  const int index = EnabledIndexOf(strValue);
  if (index < 0)
    throw EIntrinsicPropertyAssignError(VrkFormat("Invalid value: \"%s\". Allowed values are: %s or ordinal value.",
                                                  strValue.c_str(), AllowedStringValues().c_str()));
  SetIntValue(index);
}

// The order matters: the read-only test comes before any change, and the range test comes before
// the value is used to look up its text. Setting the value it already has marks the property as
// initialized but records no undo step.
void TIPEnumeration::SetIntValue(std::int32_t value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  const int count = EnumerationCount();
  if (value < 0 || value >= count)
    throw EIntrinsicPropertyAssignError(
        VrkFormat("Invalid value %d for %s, value from 0 to %d expected", value, Name().c_str(), count - 1));
  TVrkObjectManager* manager = GetObjectManager();
  // A value may have been disabled after it was set, and reverting must still be able to put it
  // back. Without a manager the disabled list is not consulted.
  if (manager != nullptr && !manager->IsRevertingOrLocked() && IsDisabledIntValue(value))
    throw EIntrinsicPropertyAssignError(VrkFormat("Invalid value %d for %s, value is disabled", value, Name().c_str()));
  if (value == FIntValue) return;
  // The assignment is handed over as a callback so that SetPropertyValueWithUndo decides when it
  // runs. The text describes the new value, for example "Red(0)".
  SetPropertyValueWithUndo(*this, VrkFormat("%s(%d)", EnumerationStringOriginal(value).c_str(), value),
                           [&] { FIntValue = value; });
}

// Skips the range and disabled tests, so the caller answers for the number. The read-only test and
// the undo record remain.
void TIPEnumeration::SetIntValueUnchecked(std::int32_t value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  if (value == FIntValue) return;
  SetPropertyValueWithUndo(*this, std::to_string(value), [&] { FIntValue = value; });
}

// SetIntValue throws on a refused value, so the update is closed on both paths; otherwise the
// BeginUpdate would be left without its end.
void TIPEnumeration::SetValueWithoutNotification(std::int32_t value) {
  BeginUpdate();
  try {
    SetIntValue(value);
  } catch (...) {
    EndUpdateNoNotification();
    throw;
  }
  EndUpdateNoNotification();
}

bool TIPEnumeration::IsDisabledIntValue(int value) const {
  return std::find(FDisabledIntValues.begin(), FDisabledIntValues.end(), value) != FDisabledIntValues.end();
}

// A property without a manager may change its list at any time.
void TIPEnumeration::CheckVisibilityChangeAllowed() const {
  TVrkObjectManager* manager = GetObjectManager();
  if (manager != nullptr && !manager->IsUndoRedoSnapshotOpened())
    throw EVrkException("TIPEnumeration changes items visibility without a snapshot");
}

// The check stands before BeginUndoSnapshot, so a refusal leaves nothing to close. After that, the
// snapshot is ended whether "change" returns or throws, and the exception goes on to the caller.
void TIPEnumeration::ChangeDisabledList(const std::function<void()>& change) {
  CheckVisibilityChangeAllowed();
  BeginUndoSnapshot("");
  try {
    change();
  } catch (...) {
    EndUndoSnapshot();
    throw;
  }
  EndUndoSnapshot();
}

void TIPEnumeration::DisableIntValue(int value) {
  // Keeps the list free of duplicates, which GetAlternativesArePossible relies on when it
  // subtracts the list's size. A value that is already disabled returns before the snapshot test.
  if (IsDisabledIntValue(value)) return;
  ChangeDisabledList([&] { FDisabledIntValues.push_back(value); });
}

// Unknown and already disabled texts both give a negative index and are ignored without an error.
void TIPEnumeration::DisableStrValue(const std::string& strValue) {
  const int index = EnabledIndexOf(strValue);
  if (index >= 0) DisableIntValue(index);
}

// The snapshot rule applies even when the value was not disabled and the list stays as it was.
void TIPEnumeration::EnableIntValue(int value) {
  ChangeDisabledList([&] {
    FDisabledIntValues.erase(std::remove(FDisabledIntValues.begin(), FDisabledIntValues.end(), value),
                             FDisabledIntValues.end());
  });
}

void TIPEnumeration::EnableStrValue(const std::string& strValue) {
  // EnabledIndexOf would not do here: it answers -1 for exactly the disabled values this method is
  // meant to enable.
  const int index = GetStrValueAsIndexIfValid(strValue);
  if (index >= 0) EnableIntValue(index);
}

void TIPEnumeration::EnableAllValues() {
  ChangeDisabledList([&] { FDisabledIntValues.clear(); });
}

// The current value stays as it is, though it is now disabled. Clearing first avoids listing a
// position twice.
void TIPEnumeration::DisableAllValues() {
  ChangeDisabledList([&] {
    FDisabledIntValues.clear();
    for (int i = 0; i < EnumerationCount(); ++i) FDisabledIntValues.push_back(i);
  });
}

// Stores the complement: with four texts and values 1 and 3, positions 0 and 2 become disabled.
// Repeated or out-of-range entries have no effect, and an empty list disables everything.
void TIPEnumeration::EnableValuesExclusively(const std::vector<int>& values) {
  ChangeDisabledList([&] {
    FDisabledIntValues.clear();
    for (int i = 0; i < EnumerationCount(); ++i)
      if (std::find(values.begin(), values.end(), i) == values.end()) FDisabledIntValues.push_back(i);
  });
}

void TIPEnumeration::EnableValuesExclusively(const std::vector<std::string>& strValues) {
  std::vector<int> values;
  values.reserve(strValues.size());
  // An unknown text adds a negative number, which equals no position and so enables nothing.
  for (const auto& text : strValues) values.push_back(GetStrValueAsIndexIfValid(text));
  EnableValuesExclusively(values);
}

// Advisory only: SetIntValue and SetStrValueCompact do not consult this callback, so code acting
// for a user has to ask first. Without a callback every change is valid.
bool TIPEnumeration::IsValidChangeByUser(const std::string& newValueText) const {
  const auto* d = EnumerationDeclaration();
  if (d == nullptr || !d->IsValidChangeByUserCallback()) return true;
  return d->IsValidChangeByUserCallback()(*this, newValueText);
}

// Translates a place in the displayed order into the stored position. With texts Low, Mid, High
// and the order High, Low, Mid, visual index 0 gives 2. Without a visual order the index is
// returned as it is, with no range test.
int TIPEnumeration::GetEnumIndexByVisualIndex(int visualIndex) const {
  const auto* d = EnumerationDeclaration();
  if (d == nullptr || d->VisualOrderStrings().empty()) return visualIndex;
  const auto& order = d->VisualOrderStrings();
  if (visualIndex < 0 || visualIndex >= static_cast<int>(order.size()))
    throw runtime::EIndexOutOfBounds(VrkFormat("Visual index %d of enumeration %s is outside 0 to %d", visualIndex,
                                               Name().c_str(), static_cast<int>(order.size()) - 1));
  return GetStrValueAsIndexIfValid(order[static_cast<std::size_t>(visualIndex)]);
}

bool TIPEnumeration::IsHiddenFromVisualization(int value) const {
  const auto* d = EnumerationDeclaration();
  if (d == nullptr || !d->IsHiddenFromVisualizationCallback()) return false;
  return d->IsHiddenFromVisualizationCallback()(*this, value);
}

// True when at least two values are enabled: three texts with two disabled leave one, hence no
// choice.
bool TIPEnumeration::GetAlternativesArePossible() const {
  return EnumerationCount() - static_cast<int>(FDisabledIntValues.size()) > 1;
}

// Replaces the disabled list and does not merge the two. A source that is no enumeration leaves
// the list alone.
void TIPEnumeration::AssignConfiguration(const TVrkIntrinsicProperty& source) {
  TVrkIntrinsicProperty::AssignConfiguration(source);
  const auto* other = dynamic_cast<const TIPEnumeration*>(&source);
  if (other == nullptr) return;
  ChangeDisabledList([&] { FDisabledIntValues = other->FDisabledIntValues; });
}

// Takes the number through the unchecked setter, so neither range nor disabled state can stop the
// copy. All values are enabled first, so the copied one does not end up disabled by this
// property's old list.
void TIPEnumeration::AssignContents(const TVrkObject& source) {
  const auto* other = dynamic_cast<const TIPEnumeration*>(&source);
  if (other != nullptr) {
    EnableAllValues();
    SetIntValueUnchecked(other->GetIntValue());
  }
  TVrkIntrinsicProperty::AssignContents(source);
}

// Types other than integer and text count as position 0 and so compare equal to the first value.
int TIPEnumeration::PositionOf(const TVarRec& value) const {
  if (value.VType == vtInteger) return VarRecAsInteger(value);
  if (value.VType == vtUnicodeString || value.VType == vtWideString)
    return GetStrValueAsIndexIfValid(VarRecAsString(value, false));
  return 0;
}

// Orders by position in the declaration, not by alphabet: with Low declared before High, Low sorts
// first. An unknown text has a negative position and comes before all declared ones.
int TIPEnumeration::CompareValues(const TVarRec& left, const TVarRec& right) const {
  const int a = PositionOf(left), b = PositionOf(right);
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Saves the position and not the text, so reordering the declared texts changes what an already
// saved number means.
bool TIPEnumeration::SaveValue(TVarRec& value) const {
  value = IntegerVarRec(GetIntValue());
  return true;
}

// Numbers and texts take the checked setters and throw when refused; texts also benefit from the
// legacy mappings. False means that the type is not handled and the value is unchanged.
bool TIPEnumeration::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  if (value.VType == vtInteger) {
    SetIntValue(VarRecAsInteger(value));
    return true;
  }
  if (value.VType == vtUnicodeString) {
    SetStrValueCompact(VarRecAsString(value, false));
    return true;
  }
  return false;
}

// Compares positions only: two enumerations with different texts count as equal when their numbers
// agree.
bool TIPEnumeration::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPEnumeration*>(&other);
  return o != nullptr && o->GetIntValue() == GetIntValue();
}

bool TIPEnumeration::IsEmpty() const {
  const auto* d = EnumerationDeclaration();
  return d != nullptr && d->IsEmpty(*this);
}

// ---- Class enumerations ----------------------------------------------------

TIPClassEnumDeclaration::TIPClassEnumDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                 TVrkIntrinsicPropertyConfig config,
                                                 const std::vector<std::string>& texts,
                                                 const std::vector<const TClassDescriptor*>& classes,
                                                 const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, config, texts, caption), FEnumClasses(classes) {
  // Texts and classes are paired by position, so their counts must agree. The base constructor has
  // already checked the texts at this point.
  if (classes.size() != texts.size())
    throw EVrkException(VrkFormat("Class enumeration %s declares %d texts but %d classes", OriginalName().c_str(),
                                  static_cast<int>(texts.size()), static_cast<int>(classes.size())));
}

TIPClassEnumDeclaration::TIPClassEnumDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                                 TVrkIntrinsicPropertyConfig config, const std::string& caption)
    : TIPEnumerationDeclaration(propName, propClass, nullptr, config, caption) {}

// Matches the key alone, without the legacy mappings or numbers that GetStrValueAsIndexIfValid
// accepts.
const TClassDescriptor* TIPClassEnumDeclaration::StrEnumToClass(const std::string& strValue) const {
  const std::string key = CompactKey(strValue);
  const auto& keys = EnumerationCompactStrings();
  for (std::size_t i = 0; i < keys.size() && i < FEnumClasses.size(); ++i)
    if (keys[i] == key) return FEnumClasses[i];
  return nullptr;
}

// Compares descriptor addresses, so a class derived from a listed one does not match. If a class
// is listed twice, the first text is returned.
std::string TIPClassEnumDeclaration::ClassToStrEnum(const TClassDescriptor* classValue) const {
  for (std::size_t i = 0; i < FEnumClasses.size(); ++i)
    if (FEnumClasses[i] == classValue) return EnumerationStrings()[i];
  return {};
}

// The texts come with the base and the classes here; both parts are needed to keep the pairs
// intact.
void TIPClassEnumDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TIPEnumerationDeclaration::Assign(source);
  FEnumClasses = static_cast<const TIPClassEnumDeclaration&>(source).FEnumClasses;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPClassEnumDeclaration::CreateDuplicate() const {
  std::unique_ptr<TIPClassEnumDeclaration> copy(
      new TIPClassEnumDeclaration(OriginalName(), PropClass(), Configuration(), Caption()));
  copy->Assign(*this);
  return copy;
}

const TIPClassEnumDeclaration* TIPClassEnum::ClassEnumDeclaration() const {
  return dynamic_cast<const TIPClassEnumDeclaration*>(Declaration());
}

const TClassDescriptor* TIPClassEnum::ClassValue() const {
  const auto* d = ClassEnumDeclaration();
  return d != nullptr ? d->StrEnumToClass(StrValueOriginal()) : nullptr;
}

// A class that is not declared or is disabled ends up as -1, which SetIntValue refuses with its
// range error.
void TIPClassEnum::SetClassValue(const TClassDescriptor* classValue) {
  const auto* d = ClassEnumDeclaration();
  const std::string text = d != nullptr ? d->ClassToStrEnum(classValue) : std::string();
  SetIntValue(text.empty() ? -1 : EnabledIndexOf(text));
}

// Throws on a bad index, unlike the text getters, which return an empty text.
const TClassDescriptor* TIPClassEnum::EnumerationClass(int index) const {
  const auto* d = ClassEnumDeclaration();
  if (d == nullptr || index < 0 || index >= static_cast<int>(d->EnumClasses().size()))
    throw runtime::EIndexOutOfBounds(VrkFormat("Class enumeration index %d is out of range", index));
  return d->EnumClasses()[static_cast<std::size_t>(index)];
}

namespace {
std::string ClassText(const TIPClassEnum& property, const TClassDescriptor* classValue) {
  const auto* d = property.ClassEnumDeclaration();
  return d != nullptr ? d->ClassToStrEnum(classValue) : std::string();
}
}  // namespace

// Classes have no disabled list of their own; the call is translated to a text and then to a
// position in the shared list.
void TIPClassEnum::DisableClassValue(const TClassDescriptor* classValue) {
  DisableStrValue(ClassText(*this, classValue));
}
void TIPClassEnum::EnableClassValue(const TClassDescriptor* classValue) {
  EnableStrValue(ClassText(*this, classValue));
}

// False also covers a class for which no position is found, so it does not prove that the class
// can be chosen.
bool TIPClassEnum::IsDisabledClassValue(const TClassDescriptor* classValue) const {
  const int index = GetStrValueAsIndexIfValid(ClassText(*this, classValue));
  return index >= 0 && IsDisabledIntValue(index);
}

bool TIPClassEnum::IsEnabledClassValue(const TClassDescriptor* classValue) const {
  return WouldAcceptStringValue(ClassText(*this, classValue));
}

void TIPClassEnum::EnableValuesExclusively(const std::vector<const TClassDescriptor*>& classes) {
  std::vector<std::string> texts;
  texts.reserve(classes.size());
  for (const auto* c : classes) texts.push_back(ClassText(*this, c));
  // The qualification is needed because this overload hides the base class's versions of the same
  // name.
  TIPEnumeration::EnableValuesExclusively(texts);
}

// ---- Typed enumerations and registration -----------------------------------

std::string detail::DemangledTypeName(const std::type_info& type) {
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw type name is returned, so the caller gets a usable text either way.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace vrk::objectmodel
