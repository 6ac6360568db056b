#include "commands/command_help.h"

#include <algorithm>
#include <vector>

#include "commands/commands_errors.h"
#include "commands/interpreter.h"
#include "commands/object_accessors.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/names.h"
#include "objectmodel/observable_object.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::commands {

using objectmodel::TVrkObject;

namespace {

std::string TrHelp(std::string_view text) { return runtime::TranslateUiText(text); }

// The names sorted without regard to case, each once, joined by ", " in
// indented lines of at most about 100 characters.
std::string NameLines(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string lowerA = objectmodel::AsciiLowerCase(a), lowerB = objectmodel::AsciiLowerCase(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  std::string line;
  for (const std::string& name : names) {
    if (!line.empty() && line.size() + name.size() + 2 > 100) {
      text += "  " + line + ",\n";
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + name;
  }
  if (!line.empty()) text += "  " + line + "\n";
  return text;
}

std::string ClassCaption(const objectmodel::TClassDescriptor* objectClass) {
  return objectClass == nullptr ? std::string() : objectClass->TypeName() + " ";
}

// The commands of a class, without the ones the program keeps for its own
// tests and developers (their names begin with "__").
std::vector<std::string> OfferedCommandNames(const objectmodel::TClassDescriptor* objectClass) {
  std::vector<std::string> names = TObjectAccessors::CommandNames(objectClass);
  std::erase_if(names, [](const std::string& name) { return name.starts_with("__"); });
  return names;
}

bool IsReadable(const objectmodel::TVrkIntrinsicProperty& property) {
  const objectmodel::TAccessStrategyIP_Virtual* strategy = objectmodel::EffectiveAccessStrategy(property);
  return strategy != nullptr ? strategy->GetIsValidForReading(property) : property.IsPublished();
}

// Whether the object's name is only what it got for its kind: its type
// name, perhaps with "_<number>" ("VrkObservableObjectList_1").
bool NamedByItsKind(const TVrkObject& object) {
  const std::string kind = object.GetObjectTypeName();
  const std::string& name = object.Name();
  if (name == kind) return true;
  if (name.size() <= kind.size() + 1 || name.compare(0, kind.size(), kind) != 0 || name[kind.size()] != '_')
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kind.size()) + 1, name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a script can do anything with the object: a command of its own
// kind (not only what every object answers, "rename") or a property it
// shows.
bool OffersSomething(const TVrkObject& object) {
  for (const std::string& name : OfferedCommandNames(&object.ClassType()))
    for (const TAccessorCommand& command : TObjectAccessors::FindCommand(&object.ClassType(), name))
      if (command.Class != &TVrkObject::StaticClass()) return true;
  if (const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(&object))
    for (int i = 0; i < observable->IntrinsicPropertiesCount(); ++i)
      if (IsReadable(*observable->GetIntrinsicProperty(i))) return true;
  return false;
}

}  // namespace

std::string HelpOverviewText(const TVrkInterpreter& interpreter) {
  const TInterpreterEnvironment& environment = interpreter.Environment();
  std::vector<std::string> commands = OfferedCommandNames(nullptr);
  std::vector<std::string> objects;
  bool properties = false;
  const auto addCommandsOf = [&commands, &properties](const TVrkObject& object) {
    for (std::string& name : OfferedCommandNames(&object.ClassType())) commands.push_back(std::move(name));
    if (const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(&object))
      properties = properties || observable->IntrinsicPropertiesCount() > 0;
  };
  for (const TVrkObject* object : environment.AllNamedObjects()) {
    // An object named only for its kind that offers nothing (the project's
    // inner lists, helpers without commands) is the program's own.
    if (object->Name().empty() || (NamedByItsKind(*object) && !OffersSomething(*object))) continue;
    objects.push_back(object->Name());
    addCommandsOf(*object);
  }
  for (const TVrkObject* object : environment.DefaultObjects()) addCommandsOf(*object);
  // The commands of the objects' properties ("set Plot_1.DrawLegend False").
  if (properties)
    for (std::string& name : OfferedCommandNames(&objectmodel::TVrkIntrinsicProperty::StaticClass()))
      commands.push_back(std::move(name));
  std::string text = TrHelp("Commands (a command's object follows its name, as in \"set Plot_1.DrawLegend False\"):");
  text += "\n" + NameLines(std::move(commands));
  text += TrHelp("Objects:") + "\n" + NameLines(std::move(objects));
  text += TrHelp("help \"name\": the forms of a command; help Object: what an object answers.");
  return text;
}

std::string CommandHelpText(const std::string& command) {
  std::vector<std::string> forms;
  const auto add = [&](const objectmodel::TClassDescriptor* objectClass) {
    for (const TAccessorCommand& entry : TObjectAccessors::FindCommand(objectClass, command))
      if (entry.Class == objectClass)
        for (const TCommandForm& form : entry.Forms)
          forms.push_back(ClassCaption(objectClass) + entry.Name.Name + form.Pattern.Text());
  };
  add(nullptr);
  for (const objectmodel::TClassDescriptor* objectClass : TObjectAccessors::ClassesAnswering(command)) add(objectClass);
  if (forms.empty()) throw ECommandsError(runtime::FormatDot(TrHelp("Unknown command \"%s\""), {command}));
  std::string text;
  for (const std::string& form : forms) text += (text.empty() ? "" : "\n") + form;
  return text;
}

std::string ObjectHelpText(const TVrkInterpreter& interpreter, const TVrkObject& object) {
  // A property that holds an object ("Plot_1.LegendSettings"): what that
  // object answers, as its dotted names reach it ("Plot_1.LegendSettings.
  // MaxValue").
  const TVrkObject* described = &object;
  if (const auto* property = dynamic_cast<const objectmodel::TVrkIntrinsicProperty*>(&object))
    if (const TVrkObject* value = property->GetReferencedObject(); value != nullptr) described = value;
  std::string text = interpreter.GetCommandText(object) + " (" + described->ClassType().TypeName() + ")";
  std::vector<std::string> forms;
  for (const std::string& name : TObjectAccessors::CommandNames(&described->ClassType()))
    for (const TAccessorCommand& command : TObjectAccessors::FindCommand(&described->ClassType(), name))
      for (const TCommandForm& form : command.Forms)
        forms.push_back(ClassCaption(command.Class) + command.Name.Name + form.Pattern.Text());
  if (!forms.empty()) {
    text += "\n" + TrHelp("Commands:");
    for (const std::string& form : forms) text += "\n  " + form;
  }
  std::vector<std::string> properties;
  if (const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(described)) {
    for (int i = 0; i < observable->IntrinsicPropertiesCount(); ++i) {
      const objectmodel::TVrkIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
      if (IsReadable(*property)) properties.push_back(property->Name());
    }
  }
  if (!properties.empty()) {
    text += "\n" + TrHelp("Properties:") + "\n" + NameLines(std::move(properties));
    text.pop_back();
  }
  return text;
}

}  // namespace vrk::commands
