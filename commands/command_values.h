#pragma once
// The values that command arguments carry and the typed parameter patterns
// against which the interpreter matches them.
//
// An argument is nil, a Boolean, a number (a flag says whether it was
// written as an integer), a text, an object (a model object, an intrinsic
// property or any other TVrkObject the text named) or a list of arguments.
//
// A pattern is a list of typed parameters; its last parameter may repeat
// (given once or more). Parameter types:
//   Boolean   True or False
//   Integer   a number without fraction within the 32-bit signed range
//   Number    any number, NAN and INF included
//   Text      a text
//   <Class>   an object of the class or derived from it; with "or nil" also
//             nil
//   List      a list "(a, b)" or a listable object (list_converters.h),
//             whose items fit the item type when one is given
//   Value     the value the target property takes (only after a property
//             target: "set"); see ValueFitsProperty
//   Any       any argument
// Pattern texts ("(Plot, Number, Number)") name the types as above, a
// class by its type name, a repeated last parameter with "...".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {
class TVrkObject;
class TVrkIntrinsicProperty;
}  // namespace vrk::objectmodel

namespace vrk::commands {

struct TCommandValue {
  enum TKind : std::uint8_t { cvNil, cvBoolean, cvNumber, cvText, cvObject, cvList };

  static TCommandValue Nil() { return {}; }
  static TCommandValue FromBoolean(bool value);
  static TCommandValue FromNumber(double value, bool integerLiteral);
  static TCommandValue FromText(std::string value);
  static TCommandValue FromObject(objectmodel::TVrkObject* value);
  static TCommandValue FromList(std::vector<TCommandValue> items);

  // Whether the value is a number with an integral value in the 32-bit range.
  bool IsInteger() const;
  // The value as an integer, Boolean, number, text or object; raise
  // ECommandsError naming the expected kind for another kind.
  std::int32_t AsInteger() const;
  bool AsBoolean() const;
  double AsNumber() const;
  const std::string& AsText() const;
  objectmodel::TVrkObject* AsObject() const;  // nil for nil
  const std::vector<TCommandValue>& AsList() const;
  // A short description for messages: "True", "1.5", "\"abc\"", "Plot_1",
  // "nil", "(...)".
  std::string Describe() const;

  TKind Kind = cvNil;
  bool Boolean = false;
  double Number = 0.0;
  bool IsIntegerLiteral = false;
  std::string Text;
  objectmodel::TVrkObject* Object = nullptr;
  std::vector<TCommandValue> Items;
  // Where the argument begins in the command text (code points from 1; 0
  // when made by code).
  int Position = 0;
};

struct TParamType {
  enum TKind : std::uint8_t { pkBoolean, pkInteger, pkNumber, pkText, pkObject, pkList, pkPropertyValue, pkAny };

  TParamType() = default;
  explicit TParamType(TKind kind) : Kind(kind) {}

  static TParamType Boolean() { return TParamType(pkBoolean); }
  static TParamType Integer() { return TParamType(pkInteger); }
  static TParamType Number() { return TParamType(pkNumber); }
  static TParamType Text() { return TParamType(pkText); }
  static TParamType Object(const objectmodel::TClassDescriptor& objectClass, bool allowNil = false);
  // A list whose items are of "item"; any items without it.
  static TParamType List();
  static TParamType List(const TParamType& item);
  static TParamType PropertyValue() { return TParamType(pkPropertyValue); }
  static TParamType Any() { return TParamType(pkAny); }

  // "Boolean", "Integer", "Number", "Text", the class's type name (with
  // " or nil"), "List" or "List of <item>", "Value", "Any".
  std::string Describe() const;

  TKind Kind = pkAny;
  const objectmodel::TClassDescriptor* ObjectClass = nullptr;
  bool AllowNil = false;
  std::shared_ptr<const TParamType> Item;
};

struct TCommandPattern {
  TCommandPattern() = default;
  TCommandPattern(std::initializer_list<TParamType> params, bool repeatLast = false)
      : Params(params), RepeatLast(repeatLast) {}

  // "(" + the parameter texts joined with ", " + ")", the last followed by
  // "..." when it repeats; "()" for none.
  std::string Text() const;

  std::vector<TParamType> Params;
  bool RepeatLast = false;
};

// The outcome of matching arguments against a pattern: whether they fit,
// the arguments as the command gets them (listable objects turned into
// lists), and otherwise the index of the first argument that does not fit
// (the argument count when arguments are missing).
struct TPatternMatch {
  bool Fits = false;
  std::vector<TCommandValue> Arguments;
  std::size_t FirstMismatch = 0;
};

// Matches "arguments" against "pattern"; "target" is the command's target
// (nil for none), which a Value parameter needs.
TPatternMatch MatchPattern(const TCommandPattern& pattern, const std::vector<TCommandValue>& arguments,
                           const objectmodel::TVrkObject* target);
// Whether a value fits a parameter type (for Value: the target property).
bool ValueFitsParam(const TParamType& type, const TCommandValue& value, const objectmodel::TVrkObject* target);
// Whether "value" is of the kind the property takes: Boolean for Boolean
// properties, a text or an integer for enumerations, an integer for
// integer and colour properties, a number for number properties, a text for
// text properties, an object the property accepts (or nil) for object
// properties; any single value for other kinds (they decide when loading
// it).
bool ValueFitsProperty(const objectmodel::TVrkIntrinsicProperty& property, const TCommandValue& value);

}  // namespace vrk::commands
