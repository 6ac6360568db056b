/*
 * Builds the values that command arguments carry, reads them back by kind and tests them against
 * parameter patterns. MatchPattern takes the arguments in order and hands each to ConvertForParam,
 * which calls itself for list items and asks ValueFitsProperty when the type depends on the
 * target. A misfit there is answered as false, while the As readers raise ECommandsError. Objects
 * are held as plain pointers that nothing here frees, so they must outlive the values.
 */
#include "commands/command_values.h"

#include <cmath>
#include <limits>

#include "commands/command_text.h"
#include "commands/commands_errors.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/list_converters.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"

namespace vrk::commands {

using objectmodel::TVrkObject;

TCommandValue TCommandValue::FromBoolean(bool value) {
  TCommandValue result;
  result.Kind = cvBoolean;
  result.Boolean = value;
  return result;
}

// The flag only records the spelling; IsInteger looks at the number alone, so 2.0 passes as an
// integer whatever the flag says.
TCommandValue TCommandValue::FromNumber(double value, bool integerLiteral) {
  TCommandValue result;
  result.Kind = cvNumber;
  result.Number = value;
  result.IsIntegerLiteral = integerLiteral;
  return result;
}

TCommandValue TCommandValue::FromText(std::string value) {
  TCommandValue result;
  result.Kind = cvText;
  result.Text = std::move(value);
  return result;
}

// Null becomes nil, so an object value made here has a pointer, which Describe and ConvertForParam
// dereference untested.
TCommandValue TCommandValue::FromObject(TVrkObject* value) {
  if (value == nullptr) return Nil();
  TCommandValue result;
  result.Kind = cvObject;
  result.Object = value;
  return result;
}

TCommandValue TCommandValue::FromList(std::vector<TCommandValue> items) {
  TCommandValue result;
  result.Kind = cvList;
  result.Items = std::move(items);
  return result;
}

bool TCommandValue::IsInteger() const {
  // The range keeps the cast in AsInteger defined, and both bounds are exact as doubles:
  // 2147483647 passes, 2147483648 does not. 1.5 fails because trunc gives 1; -0.0 passes and is
  // cast to 0.
  return Kind == cvNumber && std::isfinite(Number) && std::trunc(Number) == Number &&
         Number >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
         Number <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

namespace {

[[noreturn]] void RaiseWrongKind(const TCommandValue& value, const char* expected) {
  throw ECommandsError(runtime::FormatDot("Expected %s, but got %s", {expected, value.Describe()}));
}

}  // namespace

std::int32_t TCommandValue::AsInteger() const {
  if (!IsInteger()) RaiseWrongKind(*this, "an integer");
  return static_cast<std::int32_t>(Number);
}

bool TCommandValue::AsBoolean() const {
  if (Kind != cvBoolean) RaiseWrongKind(*this, "True or False");
  return Boolean;
}

double TCommandValue::AsNumber() const {
  if (Kind != cvNumber) RaiseWrongKind(*this, "a number");
  return Number;
}

const std::string& TCommandValue::AsText() const {
  if (Kind != cvText) RaiseWrongKind(*this, "a text");
  return Text;
}

TVrkObject* TCommandValue::AsObject() const {
  if (Kind == cvNil) return nullptr;
  if (Kind != cvObject) RaiseWrongKind(*this, "an object");
  return Object;
}

const std::vector<TCommandValue>& TCommandValue::AsList() const {
  if (Kind != cvList) RaiseWrongKind(*this, "a list");
  return Items;
}

std::string TCommandValue::Describe() const {
  switch (Kind) {
    case cvNil: return "nil";
    case cvBoolean: return Boolean ? "True" : "False";
    case cvNumber: return FormatCommandNumber(Number);
    // The cut counts bytes: a text of 41 bytes shows its first 40 and "...". Inner quotes stay as
    // they are, so the result is for reading, not for parsing back.
    case cvText: return "\"" + (Text.size() > 40 ? Text.substr(0, 40) + "..." : Text) + "\"";
    case cvObject: return Object->Name().empty() ? Object->ClassType().TypeName() : Object->Name();
    case cvList: return "(...)";
  }
  return std::string();
}

TParamType TParamType::Object(const objectmodel::TClassDescriptor& objectClass, bool allowNil) {
  TParamType type(pkObject);
  // Only the address is kept, so the descriptor must outlive the type and its copies.
  type.ObjectClass = &objectClass;
  type.AllowNil = allowNil;
  return type;
}

TParamType TParamType::List() { return TParamType(pkList); }

TParamType TParamType::List(const TParamType& item) {
  TParamType type(pkList);
  type.Item = std::make_shared<const TParamType>(item);
  return type;
}

std::string TParamType::Describe() const {
  switch (Kind) {
    case pkBoolean: return "Boolean";
    case pkInteger: return "Integer";
    case pkNumber: return "Number";
    case pkText: return "Text";
    case pkObject: {
      // A null class reads as "Object", as the root class does, in line with ConvertForParam,
      // which lets a null class take any object.
      std::string name =
          ObjectClass == &TVrkObject::StaticClass() || ObjectClass == nullptr ? "Object" : ObjectClass->TypeName();
      return AllowNil ? name + " or nil" : name;
    }
    case pkList: return Item ? "List of " + Item->Describe() : "List";
    case pkPropertyValue: return "Value";
    case pkAny: return "Any";
  }
  return std::string();
}

std::string TCommandPattern::Text() const {
  std::string text = "(";
  for (std::size_t i = 0; i < Params.size(); ++i) {
    if (i > 0) text += ", ";
    text += Params[i].Describe();
  }
  if (RepeatLast && !Params.empty()) text += "...";
  return text + ")";
}

bool ValueFitsProperty(const objectmodel::TVrkIntrinsicProperty& property, const TCommandValue& value) {
  using namespace objectmodel;
  // The first cast that succeeds decides, so a property class derived from another one listed here
  // has to be tested before it.
  if (dynamic_cast<const TIPBoolean*>(&property) != nullptr) return value.Kind == TCommandValue::cvBoolean;
  if (dynamic_cast<const TIPEnumeration*>(&property) != nullptr)
    return value.Kind == TCommandValue::cvText || value.IsInteger();
  if (dynamic_cast<const TIPInteger*>(&property) != nullptr) return value.IsInteger();
  if (dynamic_cast<const TIPDouble*>(&property) != nullptr) return value.Kind == TCommandValue::cvNumber;
  if (dynamic_cast<const TIPText*>(&property) != nullptr) return value.Kind == TCommandValue::cvText;
  if (const auto* object = dynamic_cast<const TIPVrkObject*>(&property)) {
    if (value.Kind == TCommandValue::cvNil) return true;
    return value.Kind == TCommandValue::cvObject && object->IsCompatibleValue(value.Object);
  }
  return value.Kind != TCommandValue::cvList;
}

namespace {

// The value as the parameter takes it (a listable object becomes its list);
// false when it does not fit.
bool ConvertForParam(const TParamType& type, const TCommandValue& value, const TVrkObject* target,
                     TCommandValue& converted) {
  // Simple kinds pass on this copy, position included; the list branch replaces it. After false
  // the copy is unconverted and not meant for use.
  converted = value;
  switch (type.Kind) {
    case TParamType::pkBoolean: return value.Kind == TCommandValue::cvBoolean;
    case TParamType::pkInteger: return value.IsInteger();
    case TParamType::pkNumber: return value.Kind == TCommandValue::cvNumber;
    case TParamType::pkText: return value.Kind == TCommandValue::cvText;
    case TParamType::pkObject:
      // Nil has no object to ask for its class, so it is settled before the dereference below.
      if (value.Kind == TCommandValue::cvNil) return type.AllowNil;
      return value.Kind == TCommandValue::cvObject &&
             (type.ObjectClass == nullptr || value.Object->ClassType().InheritsFrom(type.ObjectClass));
    case TParamType::pkList: {
      std::vector<TCommandValue> items;
      if (value.Kind == TCommandValue::cvList) {
        items = value.Items;
      } else if (value.Kind == TCommandValue::cvObject) {
        const objectmodel::TObjectToListConverter* converter =
            objectmodel::TObjectToListConverters::GetConverterFor(value.Object);
        if (converter == nullptr) return false;
        for (TVrkObject* item : converter->ToList(*value.Object)) {
          TCommandValue itemValue = TCommandValue::FromObject(item);
          // Items taken from an object have no text of their own, so they carry the position of
          // the object.
          itemValue.Position = value.Position;
          items.push_back(std::move(itemValue));
        }
      } else {
        return false;
      }
      if (type.Item) {
        // Each item is replaced by its converted form, so for a list of lists an inner listable
        // object also becomes a list. One misfit rejects the whole list.
        for (TCommandValue& item : items) {
          TCommandValue convertedItem;
          if (!ConvertForParam(*type.Item, item, target, convertedItem)) return false;
          item = std::move(convertedItem);
        }
      }
      converted = TCommandValue::FromList(std::move(items));
      // FromList starts at position 0, so the position is carried over by hand.
      converted.Position = value.Position;
      return true;
    }
    case TParamType::pkPropertyValue: {
      // The cast of a null target gives null, so without a property target no value fits.
      const auto* property = dynamic_cast<const objectmodel::TVrkIntrinsicProperty*>(target);
      return property != nullptr && ValueFitsProperty(*property, value);
    }
    case TParamType::pkAny: return true;
  }
  return false;
}

}  // namespace

bool ValueFitsParam(const TParamType& type, const TCommandValue& value, const TVrkObject* target) {
  TCommandValue converted;
  return ConvertForParam(type, value, target, converted);
}

TPatternMatch MatchPattern(const TCommandPattern& pattern, const std::vector<TCommandValue>& arguments,
                           const TVrkObject* target) {
  TPatternMatch match;
  const std::size_t count = pattern.Params.size();
  // With (Object, Number...) the arguments at 1, 2 and 3 are all tested against Number; without
  // the repeat the one at 2 finds no type and FirstMismatch becomes 2.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const TParamType* type = nullptr;
    if (i < count)
      type = &pattern.Params[i];
    else if (pattern.RepeatLast && count > 0)
      type = &pattern.Params[count - 1];
    TCommandValue converted;
    if (type == nullptr || !ConvertForParam(*type, arguments[i], target, converted)) {
      match.FirstMismatch = i;
      return match;
    }
    match.Arguments.push_back(std::move(converted));
  }
  // A repeated parameter still needs one argument: (Number...) with none gives 0 < 1, so it does
  // not fit and FirstMismatch is 0.
  if (arguments.size() < count) {
    match.FirstMismatch = arguments.size();
    return match;
  }
  match.Fits = true;
  match.FirstMismatch = arguments.size();
  return match;
}

}  // namespace vrk::commands
