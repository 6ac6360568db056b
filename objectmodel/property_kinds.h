#pragma once
// Intrinsic property kinds that hold a plain value: Boolean, integer, colour,
// number, text (large, free, the owner's name, password) and the marker kind
// of staged values, with the integer and number declarations that carry
// limits.
//
// Every value kind follows one contract (shared by the object, table,
// enumeration, derived and binary kinds of the neighbouring files):
//  * The setter runs CheckOwnerNotReadOnly, marks the property initialised,
//    normalises the value (limits, cleaning), and does nothing more when the
//    result equals the current value: no undo entry, no notification.
//    Otherwise it opens an undo snapshot "Set <owner>.<property> to
//    \"<value>\"", stores the value, calls Changed, and closes the snapshot
//    (also when a notification raised).
//  * AssignContents copies the configuration (base) and then the value
//    through the setter, so a copy is recorded and notified like a user
//    change.
//  * SaveValue writes the value into a tagged value of the kind's tag and
//    returns true; LoadValue runs CheckOwnerNotReadOnly, accepts only the
//    kind's tag and sets the value through the setter; another tag returns
//    false and changes nothing (texts raise EVarRec instead).
//  * HasSameValueAs is false for a property of another kind and compares
//    the values exactly otherwise.
//
// Password properties never show their text: undo descriptions carry
// kPasswordMask instead of it, and the storage persisters write no value for
// them (see settings.h).

#include <cstdint>
#include <string>

#include "objectmodel/intrinsic_property.h"

namespace vrk::objectmodel {

// What password properties show instead of their text.
inline constexpr const char* kPasswordMask = "********";

// Opens the undo snapshot "Set %s.%s to \"%s\"" of "property" with
// "valueText", runs "store" and the property's Changed, and closes the
// snapshot also when they raise. The helper of every kind's setter.
void SetPropertyValueWithUndo(TVrkIntrinsicProperty& property, const std::string& valueText,
                              const std::function<void()>& store);

class TIPBoolean : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPBoolean, .typeName = "Boolean", .valueSize = sizeof(bool))
 public:
  TIPBoolean(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration), FStore(StoreFor(StaticClass(), &FValue)) {}

  // False while TrueDisabled, else true while FalseDisabled, else the value.
  virtual bool GetValue() const;
  // Nothing when equal to GetValue, or when the value is disabled.
  virtual void SetValue(bool value);
  bool Value() const { return GetValue(); }

  bool TrueDisabled() const { return FTrueDisabled; }
  bool FalseDisabled() const { return FFalseDisabled; }
  // Only store the flag: no undo entry, no notification.
  void SetTrueDisabled(bool value) { FTrueDisabled = value; }
  void SetFalseDisabled(bool value) { FFalseDisabled = value; }

  bool GetAlternativesArePossible() const override { return !FTrueDisabled && !FFalseDisabled; }
  void AssignContents(const TVrkObject& source) override;
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  bool SaveValue(TVarRec& value) const override;
  bool LoadValue(const TVarRec& value) override;
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;

 private:
  // The value lives in the owner's value block when it has a slot there.
  bool FValue = false;
  bool* FStore;
  bool FTrueDisabled = false;
  bool FFalseDisabled = false;
};

// Integer limits: applied when at least one of Min and Max is not 0 and Max
// is not below Min.
class TIPIntegerDeclaration : public TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TIPIntegerDeclaration, .typeName = "DeclarationInteger")
 public:
  TIPIntegerDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                        TVrkIntrinsicPropertyConfig config, std::int32_t min, std::int32_t max,
                        const std::string& caption);
  // With the property class TIPInteger.
  TIPIntegerDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config, std::int32_t min,
                        std::int32_t max, const std::string& caption);

  std::int32_t Min() const { return FMin; }
  std::int32_t Max() const { return FMax; }
  bool HasLimits() const { return (FMin != 0 || FMax != 0) && FMax >= FMin; }
  // The first value of TIPInteger::InitializeValue: 0 within the limits.
  void InitialiseValueSlot(void* slot) const override;

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  std::int32_t FMin;
  std::int32_t FMax;
};

class TIPInteger : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPInteger, .typeName = "Integer", .valueSize = sizeof(std::int32_t))
 public:
  TIPInteger(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration), FStore(StoreFor(StaticClass(), &FValue)) {}

  virtual std::int32_t GetValue() const { return *FStore; }
  virtual void SetValue(std::int32_t value);
  std::int32_t Value() const { return GetValue(); }
  // The declaration's limits; 0 when the declaration is no integer declaration.
  std::int32_t MinValue() const;
  std::int32_t MaxValue() const;

  void InitializeValue() override;
  void AssignContents(const TVrkObject& source) override;
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  bool SaveValue(TVarRec& value) const override;
  bool LoadValue(const TVarRec& value) override;
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;

 protected:
  std::int32_t ClampToLimits(std::int32_t value) const;
  // Colours keep their value in the owner too.
  void UseStoreOfKind(const TClassDescriptor& kind) { FStore = StoreFor(kind, &FValue); }

 private:
  std::int32_t FValue = 0;
  std::int32_t* FStore;
};

// A colour: red in bits 0 to 7, green 8 to 15, blue 16 to 23; negative values
// name system colours.
class TIPColor : public TIPInteger {
  VRK_CLASS(TIPColor, .typeName = "Colour", .valueSize = sizeof(std::int32_t))
 public:
  TIPColor(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TIPInteger(owner, declaration) {
    UseStoreOfKind(StaticClass());
  }

  static std::int32_t RGBToColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // Resolves system colours (runtime colour helpers) and splits the result.
  static void ColorToRGB(std::int32_t color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
  void GetRGB(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const { ColorToRGB(Value(), r, g, b); }
  void SetRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { SetValue(RGBToColor(r, g, b)); }
  // R << 16 | G << 8 | B, and B << 16 | G << 8 | R, from the resolved colour.
  std::int32_t AsRGBCodedInteger() const;
  std::int32_t AsBGRCodedInteger() const;
};

// Number limits: applied when Min or Max is not 0 (NaN counts as not 0) and
// Min is not above Max. NrAccurateDigits: the declared digits when not -1
// and above runtime::DefaultSignificantDigits, else that default.
class TIPDoubleDeclaration : public TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TIPDoubleDeclaration, .typeName = "DeclarationDouble")
 public:
  // With DefaultPropertyClass().
  TIPDoubleDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config, double min, double max,
                       const std::string& caption, std::int32_t nrAccurateDigits = -1);
  TIPDoubleDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                       TVrkIntrinsicPropertyConfig config, double min, double max, const std::string& caption,
                       std::int32_t nrAccurateDigits = -1);

  // The property class of the short constructor: TIPDouble.
  static const TClassDescriptor& DefaultPropertyClass();

  double Min() const { return FMin; }
  double Max() const { return FMax; }
  std::int32_t NrAccurateDigits() const;
  std::int32_t DeclaredNrAccurateDigits() const { return FNrAccurateDigits; }
  bool HasLimits() const;
  // The first value of TIPDouble::InitializeValue: 0 within the limits.
  void InitialiseValueSlot(void* slot) const override;

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  double FMin;
  double FMax;
  std::int32_t FNrAccurateDigits;
};

class TIPDouble : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPDouble, .typeName = "Number", .valueSize = sizeof(double))
 public:
  TIPDouble(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration), FStore(StoreFor(StaticClass(), &FValue)) {}

  virtual double GetValue() const { return *FStore; }
  // Equal only when the signed comparison gives 0 (+0.0 to -0.0 is a change).
  virtual void SetValue(double value);
  double Value() const { return GetValue(); }
  double MinValue() const;
  double MaxValue() const;
  std::int32_t NrAccurateDigits() const;

  void InitializeValue() override;
  void AssignContents(const TVrkObject& source) override;
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  bool SaveValue(TVarRec& value) const override;
  bool LoadValue(const TVarRec& value) override;
  // Exact equality; NaN is never equal.
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;

 protected:
  double ClampToLimits(double value) const;

 private:
  double FValue = 0.0;
  double* FStore;
};

class TIPText : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPText, .typeName = "Text")
 public:
  TIPText(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration) {}

  virtual std::string GetValue() const { return FValue; }
  // Stores CleanText(value); compares case-sensitively.
  virtual void SetValue(const std::string& value);
  std::string Value() const { return GetValue(); }
  // Trims blanks and control characters at both ends, turns each CR LF pair
  // into one blank, then every other character of code 0 to 31 into a blank.
  virtual std::string CleanText(const std::string& text) const;

  bool IsEmpty() const override { return GetValue().empty(); }
  void AssignContents(const TVrkObject& source) override;
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  bool SaveValue(TVarRec& value) const override;
  // Takes the text of a wide or Unicode text tag; other tags raise EVarRec
  // ("Could not retrieve String from TVarRec").
  bool LoadValue(const TVarRec& value) override;
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;

 protected:
  // The value as the undo description shows it.
  virtual std::string ValueTextForUndo(const std::string& value) const { return value; }

 private:
  std::string FValue;
};

// Text meant for multi-line editors; cleaned like any text.
class TIPLargeText : public TIPText {
  VRK_CLASS(TIPLargeText, .typeName = "LargeText")
 public:
  using TIPText::TIPText;
};

// Text kept exactly as set, line breaks included.
class TIPFreeText : public TIPLargeText {
  VRK_CLASS(TIPFreeText, .typeName = "FreeText")
 public:
  using TIPLargeText::TIPLargeText;
  std::string CleanText(const std::string& text) const override { return text; }
};

// The owner's name: reads it and renames the owner through its naming rules
// (which record undo and notify themselves).
class TIPName : public TIPText {
  VRK_CLASS(TIPName, .typeName = "Text")
 public:
  using TIPText::TIPText;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  bool GetIsDerived() const override { return true; }
  bool GetRevertEnabled() const override { return false; }
};

// A text that editors hide unless Shown; never shown in undo descriptions.
class TIPPassword : public TIPText {
  VRK_CLASS(TIPPassword, .typeName = "Text")
 public:
  using TIPText::TIPText;
  bool Shown() const { return FShown; }
  void SetShown(bool value) { FShown = value; }

 protected:
  std::string ValueTextForUndo(const std::string&) const override { return kPasswordMask; }

 private:
  bool FShown = false;
};

// Marks a property whose value is staged elsewhere; holds no value.
class TIPStaged : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPStaged, .typeName = "Property")
 public:
  using TVrkIntrinsicProperty::TVrkIntrinsicProperty;
  // Two staged markers hold the same (absent) value.
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;
};

// Unit steps of the property kinds: type names, registration of the kinds and
// declaration classes by type name, and their removal.

}  // namespace vrk::objectmodel
