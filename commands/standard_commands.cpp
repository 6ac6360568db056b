/*
 * Implements the commands that work on properties and objects in general, the hidden-toggle
 * commands and the entry points to help. Setting and renaming each have a run function, which acts
 * and throws ECommandsError on refusal, and a predict function, which changes nothing and answers
 * whether the command is acceptable, with a reason if not. Each pair shares one check,
 * CommandsMayWrite or MayRename, so prediction and execution agree on permission. Registration
 * hands these functions to TObjectAccessors, and removal must name the same classes and commands.
 */
#include "commands/standard_commands.h"

#include "commands/command_help.h"
#include "commands/commands_errors.h"
#include "commands/interpreter.h"
#include "commands/object_accessors.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::commands {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::TVrkObject;

namespace {

std::string TrCommand(std::string_view text) { return runtime::TranslateUiText(text); }

std::string PropertyText(const TVrkIntrinsicProperty& property) {
  return property.Owner() != nullptr ? property.Owner()->Name() + "." + property.Name() : property.Name();
}

// The validity of "name" as the new name of "object"; the reason otherwise.
bool MayRename(const TVrkObject& object, const std::string& name, std::string& reason) {
  objectmodel::TNameError error = objectmodel::TNameError::neNone;
  if (!objectmodel::CheckObjectName(name, error)) {
    switch (error) {
      case objectmodel::TNameError::neNoName: reason = TrCommand("An object needs a name"); break;
      case objectmodel::TNameError::neReservedWord:
        reason = runtime::FormatDot(TrCommand("\"%s\" is a reserved word and no valid object name"), {name});
        break;
      case objectmodel::TNameError::neInvalidStartChar:
        reason = runtime::FormatDot(TrCommand("\"%s\" is no valid object name: it must begin with a letter"), {name});
        break;
      default:
        reason =
            runtime::FormatDot(TrCommand("\"%s\" is no valid object name: use letters, digits and \"_\" only"), {name});
    }
    return false;
  }
  if (dynamic_cast<const TVrkIntrinsicProperty*>(&object) != nullptr) {
    reason = TrCommand("Properties cannot be renamed");
    return false;
  }
  // Names are compared within the manager's registry, so an object without a manager skips this
  // check.
  if (const objectmodel::TVrkObjectManager* manager = object.GetObjectManager()) {
    const TVrkObject* holder = manager->ObjectRegistry()->GetObject(name);
    // An object may be given the name it already holds, since finding itself in the registry is no
    // conflict.
    if (holder != nullptr && holder != &object) {
      reason = runtime::FormatDot(TrCommand("The name \"%s\" is taken by another object"), {name});
      return false;
    }
  }
  std::string modifyError;
  if (!object.AllowModification(modifyError)) {
    reason = modifyError;
    return false;
  }
  return true;
}

void RunRename(TCommandContext& context) {
  TVrkObject& object = *context.Target();
  const std::string& name = context.Argument(0).AsText();
  std::string reason;
  if (!MayRename(object, name, reason)) throw ECommandsError(reason);
  const std::string oldName = object.Name();
  object.SetName(name);
  // The result of SetName is not reported here, so comparing the name afterwards is what turns a
  // rename that did not take effect, or that produced another name, into an error.
  if (object.Name() != name)
    throw ECommandsError(runtime::FormatDot(TrCommand("%s could not be renamed to %s"), {oldName, name}));
}

// The cast is unchecked and relies on "set" being registered for TVrkIntrinsicProperty;
// registering this function for a wider class would make it undefined behaviour for other targets.
void RunSet(TCommandContext& context) {
  SetPropertyFromCommandValue(static_cast<TVrkIntrinsicProperty&>(*context.Target()), context.Argument(0));
}

// Tests permission for every kind of property, but the value only for enumerations. A value that
// another kind cannot take shows up as an error when the command runs.
bool PredictSet(const TCommandContext& context, std::string& reason) {
  const auto& property = static_cast<const TVrkIntrinsicProperty&>(*context.Target());
  if (!CommandsMayWrite(property, reason)) return false;
  const TCommandValue& value = context.Argument(0);
  if (const auto* enumeration = dynamic_cast<const objectmodel::TIPEnumeration*>(&property)) {
    // Text is matched against the enumeration's strings, while a number must be an enabled
    // ordinal: with three entries 0, 1 and 2 can pass, and -1, 3 and 1.5 cannot. The tests run
    // left to right, so the integer is read only once it is known to be one, and the disabled
    // lookup sees only ordinals in range.
    const bool accepted = value.Kind == TCommandValue::cvText
                              ? enumeration->WouldAcceptStringValue(value.Text)
                              : value.IsInteger() && value.AsInteger() >= 0 &&
                                    value.AsInteger() < enumeration->EnumerationCount() &&
                                    !enumeration->IsDisabledIntValue(value.AsInteger());
    if (!accepted) {
      reason = runtime::FormatDot(
          TrCommand("Invalid value: \"%s\". Allowed values are: %s or ordinal value."),
          {value.Kind == TCommandValue::cvText ? value.Text : value.Describe(), enumeration->AllowedStringValues()});
      return false;
    }
  }
  return true;
}

bool PredictRename(const TCommandContext& context, std::string& reason) {
  return MayRename(*context.Target(), context.Argument(0).AsText(), reason);
}

}  // namespace

bool CommandsMayWrite(const TVrkIntrinsicProperty& property, std::string& reason) {
  bool writable = !property.ReadOnly();
  // The access strategy can only narrow the right to write: it is not asked about a read-only
  // property, and having none leaves the property writable.
  if (writable) {
    if (const auto* strategy = objectmodel::EffectiveAccessStrategy(property))
      writable = strategy->GetIsValidForWriting(property);
  }
  if (!writable) {
    reason = runtime::FormatDot(TrCommand("The property %s cannot be changed"), {PropertyText(property)});
    return false;
  }
  // The owner can refuse independently of the property and supplies the reason itself. A property
  // without an owner skips this step.
  std::string modifyError;
  if (property.Owner() != nullptr && !property.Owner()->AllowModification(modifyError)) {
    reason = modifyError;
    return false;
  }
  return true;
}

// Checks permission itself, so direct callers get the same refusal as the command, then picks the
// setter by the property's dynamic type. The value is converted only after that check, so a locked
// property is reported before an unsuitable value.
void SetPropertyFromCommandValue(TVrkIntrinsicProperty& property, const TCommandValue& value) {
  using namespace objectmodel;
  std::string reason;
  if (!CommandsMayWrite(property, reason)) throw ECommandsError(reason);
  if (auto* boolean = dynamic_cast<TIPBoolean*>(&property)) {
    boolean->SetValue(value.AsBoolean());
  } else if (auto* enumeration = dynamic_cast<TIPEnumeration*>(&property)) {
    if (value.Kind == TCommandValue::cvText)
      enumeration->SetStrValueCompact(value.Text);
    else
      enumeration->SetIntValue(value.AsInteger());
  } else if (auto* integer = dynamic_cast<TIPInteger*>(&property)) {
    integer->SetValue(value.AsInteger());
  } else if (auto* number = dynamic_cast<TIPDouble*>(&property)) {
    number->SetValue(value.AsNumber());
  } else if (auto* text = dynamic_cast<TIPText*>(&property)) {
    text->SetValue(value.AsText());
  } else if (auto* object = dynamic_cast<TIPVrkObject*>(&property)) {
    object->SetValue(value.AsObject());
  } else {
    // Kinds without a typed setter above get the value as a tagged record through LoadValue, whose
    // answer decides whether it fits.
    TVarRec tagged;
    switch (value.Kind) {
      case TCommandValue::cvBoolean: tagged = BooleanVarRec(value.Boolean); break;
      case TCommandValue::cvNumber:
        // Only a number flagged as an integer literal is passed as an integer; without the flag
        // even a whole value such as 2 goes as floating point.
        tagged = value.IsIntegerLiteral && value.IsInteger() ? IntegerVarRec(value.AsInteger())
                                                             : ExtendedVarRec(value.Number);
        break;
      case TCommandValue::cvText: tagged = StringVarRec(value.Text); break;
      case TCommandValue::cvObject:
      case TCommandValue::cvNil: tagged = ObjectVarRec(value.Object); break;
      case TCommandValue::cvList: break;
    }
    // A list has no tagged form, so no value was put in the record; testing for it first keeps
    // LoadValue from being called with that record.
    if (value.Kind == TCommandValue::cvList || !property.LoadValue(tagged))
      throw ECommandsError(runtime::FormatDot(TrCommand("The property %s does not take the value %s"),
                                              {PropertyText(property), value.Describe()}));
  }
}

void RegisterStandardCommands() {
  TObjectAccessors::Register(TVrkIntrinsicProperty::StaticClass(), "set", {TParamType::PropertyValue()}, RunSet,
                             PredictSet);
  TObjectAccessors::Register(TVrkObject::StaticClass(), "rename", {TParamType::Text()}, RunRename, PredictRename);
  TObjectAccessors::RegisterGlobal(
      "__settoggle", {TParamType::Text(), TParamType::Boolean()}, [](TCommandContext& context) {
        objectmodel::SetHiddenSetting(context.Argument(0).AsText(), context.Argument(1).AsBoolean());
      });
  TObjectAccessors::RegisterGlobal("__gettoggle", {TParamType::Text()}, [](TCommandContext& context) {
    context.SetText(objectmodel::HiddenSettingEnabled(context.Argument(0).AsText()) ? "True" : "False");
  });
  TObjectAccessors::RegisterGlobal("__delruntimetoggle", {TParamType::Text()}, [](TCommandContext& context) {
    objectmodel::ClearHiddenSetting(context.Argument(0).AsText());
  });
  // The three forms of "help" share one name and differ in their parameter lists: none, a text or
  // an object.
  TObjectAccessors::RegisterGlobal(
      "help", {}, [](TCommandContext& context) { context.SetText(HelpOverviewText(context.Interpreter())); });
  TObjectAccessors::RegisterGlobal("help", {TParamType::Text()}, [](TCommandContext& context) {
    context.SetText(CommandHelpText(context.Argument(0).AsText()));
  });
  TObjectAccessors::RegisterGlobal(
      "help", {TParamType::Object(TVrkObject::StaticClass())}, [](TCommandContext& context) {
        context.SetText(ObjectHelpText(context.Interpreter(), *context.Argument(0).AsObject()));
      });
}

void UnregisterStandardCommands() {
  TObjectAccessors::Unregister(&TVrkIntrinsicProperty::StaticClass(), "set");
  TObjectAccessors::Unregister(&TVrkObject::StaticClass(), "rename");
  // A null class stands for the global commands. Removal takes no parameter list, so "help"
  // appears once for its three forms.
  for (const char* name : {"__settoggle", "__gettoggle", "__delruntimetoggle", "help"})
    TObjectAccessors::Unregister(nullptr, name);
}

}  // namespace vrk::commands
