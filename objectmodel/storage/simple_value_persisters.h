#pragma once
// Simple-value objects and their persisters: plain variables (a flag, a
// counter, an identity, a time, a class) handed to a persister's list of
// additional objects. Each simple-value object points at the caller's
// variable (not owned; the variable must outlive the object); its persister
// writes the variable's value as the value of its node and reads it back
// into the variable, with the variable's current value as default, so a
// node that cannot be read leaves the variable as it was.

#include <cstdint>
#include <string>

#include "objectmodel/class_descriptor.h"
#include "objectmodel/root_object.h"
#include "objectmodel/storage/persister.h"
#include "objectmodel/unique_id.h"

namespace vrk::objectmodel {

class TBaseSimpleValueObject : public TRootObject {
  VRK_ROOT_CLASS(TBaseSimpleValueObject)
 public:
  explicit TBaseSimpleValueObject(void* valuePointer) : FPValue(valuePointer) {}
  void* ValuePointer() const { return FPValue; }

 protected:
  void* FPValue;
};

template <class TValue>
class TSVOTyped : public TBaseSimpleValueObject {
 public:
  explicit TSVOTyped(TValue* value) : TBaseSimpleValueObject(value) {}
  TValue Value() const { return *static_cast<TValue*>(FPValue); }
  void SetValue(const TValue& value) { *static_cast<TValue*>(FPValue) = value; }
};

#define VRK_DECLARE_SVO(ClassName_, Type_)                  \
  class ClassName_ : public TSVOTyped<Type_> {              \
    VRK_CLASS(ClassName_)                                   \
   public:                                                  \
    explicit ClassName_(Type_* value) : TSVOTyped(value) {} \
  };

VRK_DECLARE_SVO(TSVOString, std::string)
VRK_DECLARE_SVO(TSVOBoolean, bool)
VRK_DECLARE_SVO(TSVOByte, std::uint8_t)
VRK_DECLARE_SVO(TSVOInteger, std::int32_t)
VRK_DECLARE_SVO(TSVODouble, double)
VRK_DECLARE_SVO(TSVOInt64, std::int64_t)
VRK_DECLARE_SVO(TSVOUniqueID, TUniqueID)
#undef VRK_DECLARE_SVO

// A class reference, stored as text through the two conversion functions.
class TSVOClass : public TSVOTyped<const TClassDescriptor*> {
  VRK_CLASS(TSVOClass)
 public:
  TSVOClass(const TClassDescriptor** value, TClassToTextFunc classToText, TTextToClassFunc textToClass)
      : TSVOTyped(value), FClassToTextFunc(std::move(classToText)), FTextToClassFunc(std::move(textToClass)) {}
  std::string ValueAsText() const { return FClassToTextFunc ? FClassToTextFunc(Value()) : std::string(); }
  void SetValueFromText(const std::string& text) { SetValue(FTextToClassFunc ? FTextToClassFunc(text) : nullptr); }

 private:
  TClassToTextFunc FClassToTextFunc;
  TTextToClassFunc FTextToClassFunc;
};

// A date and time as days since 1899-12-30, the time of day as fraction.
class TSVODateTime : public TSVOTyped<double> {
  VRK_CLASS(TSVODateTime)
 public:
  explicit TSVODateTime(double* value) : TSVOTyped(value) {}
  // Below 1 (a time of day) "hh:nn:ss.zzz", otherwise
  // "yyyy-mm-ddThh:nn:ss.zzz", with ":" and "." whatever the locale.
  std::string ValueString() const;
  // Parses fixed character positions: a text shorter than 13 characters is
  // a time (hh nn ss zzz at 1, 4, 7, 10), a longer one a date and time (yyyy
  // mm dd hh nn ss zzz at 1, 6, 9, 12, 15, 18, 21); separators are not
  // looked at. A part that is no number, or an impossible date or time,
  // raises EStorageConvertError and leaves the value unchanged.
  void SetValueString(const std::string& text);
};

// The base of the nine simple-value persisters.
class THPBaseSimpleValue : public THPCustomObject {};

// Registers the nine persisters, in the order string, Boolean, byte,
// integer, Int64, double, class, identity, date-time.
void RegisterSimpleValuePersisters();

}  // namespace vrk::objectmodel
