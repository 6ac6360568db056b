#pragma once
// TObjectAccessors: the commands that scripting objects answer, per class,
// each with one or more forms (a typed parameter pattern and the code that
// runs it), and the global commands that act on no particular object.
//
// A class answers its own commands and those of its ancestors; looking a
// command up for a class gives the forms of the nearest class first (each
// class's forms in registration order), so a subclass's form is tried
// before an inherited one. Command names compare without regard to ASCII
// case; a command may also have a short name.
//
// Classes register their commands in their library's unit start and remove
// them at its end; a form registered again for the same class, command and
// pattern text replaces the earlier one. SaveCommands writes the whole table
// for script writers and tools. Registration runs on the main thread while
// units start; lookups copy what they find, so a handler may run while the
// table changes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_values.h"
#include "objectmodel/class_descriptor.h"
#include "objectmodel/names.h"

namespace vrk::commands {

class TVrkInterpreter;

// What a running command sees and answers. A command fails by raising (an
// ECommandsError with the user-facing text, or any other exception); the
// interpreter then rolls its undo step back.
class TCommandContext {
 public:
  TCommandContext(TVrkInterpreter& interpreter, objectmodel::TVrkObject* target, std::vector<TCommandValue> arguments,
                  bool predicting)
      : FInterpreter(interpreter), FTarget(target), FArguments(std::move(arguments)), FPredicting(predicting) {}

  TVrkInterpreter& Interpreter() const { return FInterpreter; }
  // The object the command runs on; nil for a global command.
  objectmodel::TVrkObject* Target() const { return FTarget; }
  // The arguments after the target, as the pattern took them.
  const std::vector<TCommandValue>& Arguments() const { return FArguments; }
  const TCommandValue& Argument(std::size_t index) const;
  std::size_t ArgumentCount() const { return FArguments.size(); }
  // Set while PredictExecuteMaySucceed asks a form's predictor.
  bool Predicting() const { return FPredicting; }

  // The answers of a run: a text (the "extra information"), returned
  // objects (model objects, or JSON texts standing for content trees) and
  // numbers.
  void SetText(std::string text) { FText = std::move(text); }
  void AddReturnedObject(objectmodel::TVrkObject* object) { FReturnedObjects.push_back(object); }
  void AddReturnedJson(std::string json) { FReturnedJson.push_back(std::move(json)); }
  void AddReturnedValue(double value) { FReturnedValues.push_back(value); }
  const std::string& Text() const { return FText; }
  const std::vector<objectmodel::TVrkObject*>& ReturnedObjects() const { return FReturnedObjects; }
  const std::vector<std::string>& ReturnedJson() const { return FReturnedJson; }
  const std::vector<double>& ReturnedValues() const { return FReturnedValues; }

 private:
  TVrkInterpreter& FInterpreter;
  objectmodel::TVrkObject* FTarget;
  std::vector<TCommandValue> FArguments;
  bool FPredicting;
  std::string FText;
  std::vector<objectmodel::TVrkObject*> FReturnedObjects;
  std::vector<std::string> FReturnedJson;
  std::vector<double> FReturnedValues;
};

// Runs the command.
using TCommandHandler = std::function<void(TCommandContext& context)>;
// Answers whether running may succeed (writability and the like) without
// changing anything; empty text or a reason when not. A form without one is
// predicted to succeed once its arguments fit.
using TCommandPredictor = std::function<bool(const TCommandContext& context, std::string& reason)>;

struct TCommandForm {
  TCommandPattern Pattern;
  TCommandHandler Handler;
  TCommandPredictor Predictor;
};

// A command of one class (nil class: a global command) with its forms.
struct TAccessorCommand {
  const objectmodel::TClassDescriptor* Class = nullptr;
  objectmodel::TCommandName Name;
  std::vector<TCommandForm> Forms;
};

// One line of the table: class name ("" for global commands), command and
// pattern text.
struct TAccessorCommandInfo {
  std::string ClassName;
  std::string Command;
  std::string ParameterPattern;
};

class TObjectAccessors {
 public:
  // Adds a form of "command" to "objectClass" (nil: a global command).
  static void Register(const objectmodel::TClassDescriptor* objectClass, const objectmodel::TCommandName& command,
                       TCommandPattern pattern, TCommandHandler handler, TCommandPredictor predictor = {});
  static void Register(const objectmodel::TClassDescriptor& objectClass, const std::string& command,
                       TCommandPattern pattern, TCommandHandler handler, TCommandPredictor predictor = {}) {
    Register(&objectClass, objectmodel::TCommandName{command, command, ""}, std::move(pattern), std::move(handler),
             std::move(predictor));
  }
  static void RegisterGlobal(const std::string& command, TCommandPattern pattern, TCommandHandler handler,
                             TCommandPredictor predictor = {}) {
    Register(nullptr, objectmodel::TCommandName{command, command, ""}, std::move(pattern), std::move(handler),
             std::move(predictor));
  }
  // Removes every form of the command of the class (nil: global).
  static void Unregister(const objectmodel::TClassDescriptor* objectClass, std::string_view command);

  // The commands of "command"'s name that a class answers, its own first,
  // then its ancestors' (nil class: the global commands).
  static std::vector<TAccessorCommand> FindCommand(const objectmodel::TClassDescriptor* objectClass,
                                                   std::string_view command);
  // The names of the commands a class answers (its own and inherited ones,
  // once each, nearest first, each class's in name order); nil: the global
  // commands.
  static std::vector<std::string> CommandNames(const objectmodel::TClassDescriptor* objectClass);
  // Every form, classes and commands in name order (global commands first).
  static std::vector<TAccessorCommandInfo> Commands();
  // Whether any class or the global table has a command of that name.
  static bool IsKnownCommand(std::string_view command);
  // The classes that register a command of that name themselves, in name
  // order (the global table not among them).
  static std::vector<const objectmodel::TClassDescriptor*> ClassesAnswering(std::string_view command);

  // Writes the table: a line "<global>:" for the global commands, then one
  // line per class ("TObservablePlot:"), each followed by one indented line
  // per form ("  zoom(Plot, Number)"): each form once, where its class
  // registered it. False with the reason in "error" when the file cannot be
  // written; the old file is then kept.
  static bool SaveCommands(const std::string& fileName, std::string& error);
};

}  // namespace vrk::commands
