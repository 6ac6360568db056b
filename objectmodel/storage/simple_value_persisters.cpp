/*
 * Stores simple value objects, such as strings, numbers, class references, unique IDs and
 * date-times, as the single value of a storage node. Each persister pairs a typed write with a
 * read that passes the current value as default, so a returned default changes nothing. The
 * date-time kind travels as text, which TSVODateTime builds and parses here by fixed character
 * positions. The persisters cast their objects without a check and therefore depend on being
 * called only for the class they report as supported.
 */
#include "objectmodel/storage/simple_value_persisters.h"

#include <limits>

#include "objectmodel/storage/storage_text.h"
#include "runtime/date_time.h"
#include "runtime/format_settings.h"
#include "runtime/rounding.h"
#include "runtime/text_utils.h"

namespace vrk::objectmodel {

namespace st = storage_text;

// ---- Date and time text ---------------------------------------------------------

namespace {

// Turns a count of milliseconds into the fraction of a day in which a time is held.
constexpr double kMillisecondsPerDay = 86400000.0;

// The characters at 1-based positions [first, first + count) as an integer.
int PartAt(const std::string& text, std::size_t first, std::size_t count) {
  // substr throws std::out_of_range for a start beyond the end, so such a start yields an empty
  // part and then the conversion error below. For "12:30" and first = 7, the test 6 < 5 fails and
  // the part is empty.
  const std::string part = first - 1 < text.size() ? text.substr(first - 1, count) : std::string();
  std::int32_t value = 0;
  // Blanks around the digits are refused even if the parser would take them. The range of the
  // number is left to the caller to test.
  if (!st::TryParseInt32(part, value) || part.empty() || part != std::string(st::TrimBlanks(part)))
    throw EStorageConvertError("'" + part + "' is not a valid integer value in the date-time text \"" + text + "\"");
  return value;
}

}  // namespace

// DoLoadObject passes this text as its default, so it has to keep the positions SetValueString
// reads: year at 1, month at 6, day at 9 and the time from 12.
std::string TSVODateTime::ValueString() const {
  return runtime::DateTimeToISOText(Value(), runtime::DotFormatSettings());
}

// Reads either a time alone or a date followed by a time. The separators are skipped without being
// compared, and text behind the milliseconds is ignored. SetValue comes last, after all the
// checks, so a refused text leaves the value untouched.
void TSVODateTime::SetValueString(const std::string& text) {
  // The length alone tells the two forms apart: "18:00:00.000" has 12 characters and is a time,
  // while "2024-03-05 18:00:00.000" has 23, with its time starting at position 12.
  const bool timeOnly = text.size() < 13;
  const std::size_t timeStart = timeOnly ? 1 : 12;
  int year = 0, month = 0, day = 0;
  if (!timeOnly) {
    year = PartAt(text, 1, 4);
    month = PartAt(text, 6, 2);
    day = PartAt(text, 9, 2);
  }
  const int hours = PartAt(text, timeStart, 2);
  const int minutes = PartAt(text, timeStart + 3, 2);
  const int seconds = PartAt(text, timeStart + 6, 2);
  const int millis = PartAt(text, timeStart + 9, 3);
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || millis < 0 ||
      millis > 999)
    throw EStorageConvertError("Invalid time in the date-time text \"" + text + "\"");
  // For 18:00:00.000 this gives 18 * 60 * 60 * 1000 = 64800000 milliseconds, which divided by
  // 86400000 is 0.75 of a day.
  double value = ((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + millis;
  value /= kMillisecondsPerDay;
  if (!timeOnly) {
    // The order of the tests matters: the year and month are known to be in range before
    // DaysInMonth is called with them.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > runtime::DaysInMonth(year, month))
      throw EStorageConvertError("Invalid date in the date-time text \"" + text + "\"");
    // Whole days are added to the fraction of the day; a time alone keeps only the fraction.
    value += static_cast<double>(runtime::DayNumberFromCivil(year, month, day));
  }
  SetValue(value);
}

// ---- The nine persisters ----------------------------------------------------------

namespace {

// A static_cast does no check at run time, unlike AsKind for properties. The object must be
// non-null and really of class TSimple.
template <class TSimple>
TSimple& AsSimple(TRootObject* object) {
  return static_cast<TSimple&>(*object);
}

class THPString : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOString::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "string"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsString(AsSimple<TSVOString>(object).Value());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOString>(object);
    value.SetValue(storage.GetValueAsString(value.Value()));
  }
};

class THPBoolean : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOBoolean::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "Boolean"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsBoolean(AsSimple<TSVOBoolean>(object).Value());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOBoolean>(object);
    value.SetValue(storage.GetValueAsBoolean(value.Value()));
  }
};

// Kept in the node as an ordinary integer, so the byte range has to be tested when it is read
// back.
class THPByte : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOByte::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "Byte"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsInteger(AsSimple<TSVOByte>(object).Value());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOByte>(object);
    const std::int32_t read = storage.GetValueAsInteger(value.Value());
    // Without this test the cast would wrap around silently: 300 would become 44. The bounds 0 and
    // 255 are both accepted. The exception is raised whether or not the caller passed an error
    // list, since the list is not used here.
    if (read < 0 || read > 255)
      throw EStorageRangeError("Range check error: the value " + std::to_string(read) + " of node \"" + storage.Name() +
                               "\" does not fit into a byte");
    value.SetValue(static_cast<std::uint8_t>(read));
  }
};

class THPInteger : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOInteger::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "Integer"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsInteger(AsSimple<TSVOInteger>(object).Value());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOInteger>(object);
    value.SetValue(storage.GetValueAsInteger(value.Value()));
  }
};

// Uses the 64-bit node methods, as a value such as 5000000000 does not fit the 32-bit integer
// ones.
class THPInt64 : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOInt64::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "Int64"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsInt64(AsSimple<TSVOInt64>(object).Value());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOInt64>(object);
    value.SetValue(storage.GetValueAsInt64(value.Value()));
  }
};

class THPDouble : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVODouble::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "Double"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsDouble(AsSimple<TSVODouble>(object).Value());
  }
  // Uses the unchecked read in both cases, while the property persister for doubles switches to
  // the checked one when there is an error list.
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVODouble>(object);
    value.SetValue(storage.GetValueAsDouble(value.Value()));
  }
};

class THPClass : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOClass::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "Class"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsString(AsSimple<TSVOClass>(object).ValueAsText());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOClass>(object);
    // The default is the variable's own text, so SetValueFromText must accept whatever ValueAsText
    // returns.
    value.SetValueFromText(storage.GetValueAsString(value.ValueAsText()));
  }
};

class THPUniqueID : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVOUniqueID::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "UniqueID"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsString(AsSimple<TSVOUniqueID>(object).Value().AsText());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVOUniqueID>(object);
    // The current ID makes the round trip through text when the default is returned, so AsText and
    // FromText have to match.
    value.SetValue(TUniqueID::FromText(storage.GetValueAsString(value.Value().AsText())));
  }
};

class THPDateTime : public THPBaseSimpleValue {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSVODateTime::StaticClass(); }
  std::string GetDefaultStorageName(TRootObject*) const override { return "DateTime"; }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    storage.SetValueAsString(AsSimple<TSVODateTime>(object).ValueString());
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList*) const override {
    auto& value = AsSimple<TSVODateTime>(object);
    // Only the conversion error is swallowed, and nothing is recorded in the error list. Other
    // exceptions, for instance from reading the node, still reach the caller.
    try {
      value.SetValueString(storage.GetValueAsString(value.ValueString()));
    } catch (const EStorageConvertError&) {
      // A text that is no date-time leaves the variable as it was.
    }
  }
};

}  // namespace

// A new simple kind needs its persister class above and a line here. The registry takes ownership
// of each instance.
void RegisterSimpleValuePersisters() {
  THierarchicPersisters::RegisterPersister(std::make_unique<THPString>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPBoolean>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPByte>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPInteger>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPInt64>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPDouble>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPClass>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPUniqueID>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPDateTime>());
}

}  // namespace vrk::objectmodel
