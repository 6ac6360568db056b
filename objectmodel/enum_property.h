#pragma once
// Enumeration properties: one value out of a fixed list of texts declared for
// the property, stored as the position in that list.
//
// Texts are matched loosely through compact keys (NameToCompactKey: trimmed,
// lower-cased, without blanks, "-", "{", "}", "(" and ")"), so "undrained
// a", "UNDRAINED-(A)" and "Undrained (A)" name the same value; a text that
// reads as an integer selects that position. Old texts of older files map to
// current ones through legacy mappings. Single values can be disabled
// (greyed out in editors, refused on assignment). A class enumeration
// attaches an object class to every text; a typed enumeration ties the
// property to a C++ enumeration whose ordinals are the positions.
//
// The kinds follow the value contract of property_kinds.h. Errors of the
// setters are EIntrinsicPropertyAssignError; errors of the declaration and
// of the snapshot rule are EVrkException. Every refusal leaves value and
// disabled list unchanged.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "objectmodel/property_kinds.h"

namespace vrk::objectmodel {

class TIPEnumeration;

// Reads "text" as a signed 32-bit integer the way the declaration checks and
// the value lookup need it: optional leading blanks, an optional sign, then
// decimal digits or "$"/"0x" hexadecimal digits, nothing after them.
bool TryTextToInt32(const std::string& text, std::int32_t& value);

class TIPEnumerationDeclaration : public TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TIPEnumerationDeclaration, .typeName = "DeclarationEnumeration")
 public:
  // Values an editor does not offer (property, position).
  using TIsHiddenFromVisualization = std::function<bool(const TIPEnumeration&, int)>;
  // Whether a user may choose a value (property, new value text).
  using TIsValidChangeByUser = std::function<bool(const TIPEnumeration&, const std::string&)>;

  // The full constructor. Raises EVrkException, in this order: no texts
  // ("Declaration of enumeration \"%s\" is not initialized correctly (doesn't
  // specify its enumerated strings)"), a text that reads as an integer other
  // than -1 ("Enumeration %s is not allowed to have string values that look
  // as integer, but found value \"%s\" at position %d"), two texts with the
  // same compact key ("Enumeration %s contains the string %s more than once",
  // naming the second).
  TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                            const TClassDescriptor* associatedClass, TVrkIntrinsicPropertyConfig config,
                            const std::vector<std::string>& texts, const std::vector<std::string>& visualOrder,
                            const std::string& caption);
  TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                            TVrkIntrinsicPropertyConfig config, const std::vector<std::string>& texts,
                            const std::string& caption);
  TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                            TVrkIntrinsicPropertyConfig config, const std::vector<std::string>& texts,
                            const std::vector<std::string>& visualOrder, const std::string& caption);
  TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                            const TClassDescriptor* associatedClass, TVrkIntrinsicPropertyConfig config,
                            const std::vector<std::string>& texts, const std::string& caption);

  const std::vector<std::string>& EnumerationStrings() const { return FEnumerationStrings; }
  const std::vector<std::string>& EnumerationCompactStrings() const { return FEnumerationCompactStrings; }
  const std::vector<std::string>& VisualOrderStrings() const { return FVisualOrderStrings; }
  int Count() const { return static_cast<int>(FEnumerationStrings.size()); }

  void SetIsHiddenFromVisualization(TIsHiddenFromVisualization callback) {
    FIsHiddenFromVisualization = std::move(callback);
  }
  void SetIsValidChangeByUser(TIsValidChangeByUser callback) { FIsValidChangeByUser = std::move(callback); }
  const TIsHiddenFromVisualization& IsHiddenFromVisualizationCallback() const { return FIsHiddenFromVisualization; }
  const TIsValidChangeByUser& IsValidChangeByUserCallback() const { return FIsValidChangeByUser; }

  // Maps the compact key of "legacyString" to "newString"; a second mapping
  // for the same key raises EVrkException naming it.
  void AddLegacyStringMapping(const std::string& legacyString, const std::string& newString);
  // The mapped text when the compact key of "enumString" is mapped, else the
  // text itself.
  std::string CorrectLegacyStringIfMapped(const std::string& enumString) const;

  // False; a declaration subclass may call a value empty.
  virtual bool IsEmpty(const TIPEnumeration& property) const { return false; }

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 protected:
  // Only the empty lists (for duplicates, which Assign fills).
  TIPEnumerationDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                            const TClassDescriptor* associatedClass, TVrkIntrinsicPropertyConfig config,
                            const std::string& caption);

 private:
  std::vector<std::string> FEnumerationStrings;
  std::vector<std::string> FEnumerationCompactStrings;
  std::vector<std::string> FVisualOrderStrings;
  TIsHiddenFromVisualization FIsHiddenFromVisualization;
  TIsValidChangeByUser FIsValidChangeByUser;
  std::map<std::string, std::string> FLegacyStringsMappings;
};

class TIPEnumeration : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPEnumeration, .typeName = "Enumeration")
 public:
  TIPEnumeration(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration) {}

  // The enumeration declaration; nil when the property was made from another.
  const TIPEnumerationDeclaration* EnumerationDeclaration() const;

  virtual std::int32_t GetIntValue() const { return FIntValue; }
  // Raises "Invalid value %d for %s, value from 0 to %d expected" outside the
  // positions, and "Invalid value %d for %s, value is disabled" for a
  // disabled value when the property has an object manager that is neither
  // reverting nor locked (undo and loading restore disabled values).
  virtual void SetIntValue(std::int32_t value);
  // The value contract without range or disabled check (undo text "%d").
  virtual void SetIntValueUnchecked(std::int32_t value);
  std::int32_t IntValue() const { return GetIntValue(); }

  int EnumerationCount() const;
  const std::vector<std::string>& EnumerationStrings() const;
  const std::vector<std::string>& EnumerationCompactStrings() const;
  // The compact / declared text of position i; empty outside the positions.
  std::string EnumerationStringCompact(int i) const;
  std::string EnumerationStringOriginal(int i) const;
  std::string StrValueCompact() const { return EnumerationStringCompact(IntValue()); }
  std::string StrValueOriginal() const { return EnumerationStringOriginal(IntValue()); }

  // The position a text names (legacy mapping, integer text, compact key),
  // or a negative number.
  virtual int GetStrValueAsIndexIfValid(const std::string& strValue) const;
  // GetStrValueAsIndexIfValid, -1 when that position is disabled.
  int EnabledIndexOf(const std::string& strValue) const;
  bool WouldAcceptStringValue(const std::string& strValue) const { return EnabledIndexOf(strValue) >= 0; }
  // Raises EIntrinsicPropertyAssignError "Invalid value: \"%s\". Allowed
  // values are: %s or ordinal value." for a text without enabled position.
  void SetStrValueCompact(const std::string& strValue);
  // The compact keys of the enabled values joined with ", ".
  std::string AllowedStringValues() const;

  // Changing the disabled list of a property with an object manager needs an
  // open undo snapshot: raises EVrkException "TIPEnumeration changes items
  // visibility without a snapshot" otherwise.
  virtual bool IsDisabledIntValue(int value) const;
  void DisableIntValue(int value);
  void DisableStrValue(const std::string& strValue);
  void EnableIntValue(int value);
  void EnableStrValue(const std::string& strValue);
  void EnableAllValues();
  void DisableAllValues();
  void EnableValuesExclusively(const std::vector<int>& values);
  void EnableValuesExclusively(const std::vector<std::string>& strValues);
  const std::vector<int>& DisabledIntValues() const { return FDisabledIntValues; }

  // Sets IntValue without telling the owner (the change is held back with
  // the property's update lock and dropped).
  void SetValueWithoutNotification(std::int32_t value);

  virtual bool IsValidChangeByUser(const std::string& newValueText) const;
  virtual int GetEnumIndexByVisualIndex(int visualIndex) const;
  virtual bool IsHiddenFromVisualization(int value) const;

  bool GetAlternativesArePossible() const override;
  void AssignConfiguration(const TVrkIntrinsicProperty& source) override;
  void AssignContents(const TVrkObject& source) override;
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  bool SaveValue(TVarRec& value) const override;
  bool LoadValue(const TVarRec& value) override;
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;
  bool IsEmpty() const override;

 private:
  void CheckVisibilityChangeAllowed() const;
  void ChangeDisabledList(const std::function<void()>& change);
  int PositionOf(const TVarRec& value) const;

  std::int32_t FIntValue = 0;
  std::vector<int> FDisabledIntValues;
};

// An enumeration whose every text stands for an observable class.
class TIPClassEnumDeclaration : public TIPEnumerationDeclaration {
  VRK_CLASS(TIPClassEnumDeclaration, .typeName = "DeclarationClassEnumeration")
 public:
  // "classes" holds one class per text (same positions); a different count
  // raises EVrkException naming both counts.
  TIPClassEnumDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                          TVrkIntrinsicPropertyConfig config, const std::vector<std::string>& texts,
                          const std::vector<const TClassDescriptor*>& classes, const std::string& caption);

  const std::vector<const TClassDescriptor*>& EnumClasses() const { return FEnumClasses; }
  // The class of the first position whose compact key matches; nil if none.
  virtual const TClassDescriptor* StrEnumToClass(const std::string& strValue) const;
  // The declared text of the first position holding exactly that class;
  // empty when none.
  virtual std::string ClassToStrEnum(const TClassDescriptor* classValue) const;

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  TIPClassEnumDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                          TVrkIntrinsicPropertyConfig config, const std::string& caption);
  std::vector<const TClassDescriptor*> FEnumClasses;
};

class TIPClassEnum : public TIPEnumeration {
  VRK_CLASS(TIPClassEnum, .typeName = "ClassEnumeration")
 public:
  using TIPEnumeration::TIPEnumeration;
  const TIPClassEnumDeclaration* ClassEnumDeclaration() const;

  const TClassDescriptor* ClassValue() const;
  // Sets IntValue to the enabled position of the class's text (a missing or
  // disabled class gives -1 and so the range error).
  void SetClassValue(const TClassDescriptor* classValue);
  const TClassDescriptor* EnumerationClass(int index) const;
  void DisableClassValue(const TClassDescriptor* classValue);
  void EnableClassValue(const TClassDescriptor* classValue);
  bool IsDisabledClassValue(const TClassDescriptor* classValue) const;
  bool IsEnabledClassValue(const TClassDescriptor* classValue) const;
  void EnableValuesExclusively(const std::vector<const TClassDescriptor*>& classes);
  using TIPEnumeration::EnableValuesExclusively;
};

namespace detail {
std::string DemangledTypeName(const std::type_info& type);
}  // namespace detail

// Ordinal conversions between a C++ enumeration and positions.
template <class T>
struct TIPEnumerationTypedUtils {
  static void GetEnumerationValue(std::int32_t intValue, T& value) { value = static_cast<T>(intValue); }
  static void SetEnumerationValue(T value, std::int32_t& intValue) { intValue = static_cast<std::int32_t>(value); }
};

// An enumeration property tied to the C++ enumeration T, whose ordinals are
// the positions of the declared texts. Declare it with the property class
// TIPEnumerationTyped<T>::StaticClass().
template <class T>
class TIPEnumerationTyped : public TIPEnumeration {
  VRK_TEMPLATE_CLASS(TIPEnumerationTyped, TIPEnumeration,
                     "TIPEnumerationTyped<" + detail::DemangledTypeName(typeid(T)) + ">")
 public:
  TIPEnumerationTyped(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TIPEnumeration(owner, declaration) {}

  virtual T GetValue() const {
    T value;
    TIPEnumerationTypedUtils<T>::GetEnumerationValue(IntValue(), value);
    return value;
  }
  // Through the IntValue setter with its checks.
  virtual void SetValue(T value) {
    std::int32_t intValue = 0;
    TIPEnumerationTypedUtils<T>::SetEnumerationValue(value, intValue);
    SetIntValue(intValue);
  }
  T Value() const { return GetValue(); }
};

}  // namespace vrk::objectmodel
