#pragma once
// The command interpreter and its environment.
//
// TInterpreterEnvironment holds what command text can name: the objects of
// an object manager (by their registered names), further named objects that
// live outside the manager's registry (helpers made without a manager), and
// the default objects, whose commands run without naming them.
//
// TVrkInterpreter runs command text (tokenizer.h gives the language): the
// text is split into commands at line breaks (inside brackets a command goes
// on over line breaks); comments and empty lines are skipped. A command is
//     name [first [rest...]]
// Its arguments are literals (numbers, texts, True and False, nil), names
// of objects (dotted names continue at a sub-object: "Plot_1.DrawLegend" is
// the property DrawLegend of the object Plot_1) and lists "(a, b)". The
// command runs on:
//   1. "first", when it is an object whose class (or an ancestor) has a
//      form of "name" that fits "rest";
//   2. else the first default object (in the order added) that has a form
//      fitting all arguments;
//   3. else a global command of that name with a form fitting all
//      arguments.
// The commands of a text run in order until one fails. Each command is one
// undo step of the object manager, rolled back when the command fails, and
// runs with GetInterpreting set; a command that runs command text itself is
// refused (no nesting). An error (an unknown command or name, no fitting
// form, a keyword used as a value, an external interpreter line, nesting, a
// failing command) points at its token: ErrorPos counts code points of the
// whole text from 1, and a failed run changes nothing.
//
// Every command is written to the log at the user level (a failed one
// followed by "# Failed: " and its message); before the interpreter's first
// command a version comment, unless the hidden toggle
// "NO_LOG_VERSION_COMMENT" is on. With "REPORT_COMMAND_RUNTIME" the debug
// text reports "Executed in %d ms"; with "REPORT_COMMAND_MEMORY_USAGE" (read
// when the library starts) "Peak private memory use: %d MB".
//
// An interpreter and its environment belong to the thread that made them
// (the main thread); Interpret from another thread fails.

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands/command_values.h"
#include "commands/object_accessors.h"
#include "commands/tokenizer.h"
#include "objectmodel/interpreter_virtual.h"

namespace vrk::objectmodel {
class TVrkObjectManager;
}

namespace vrk::commands {

class TInterpreterEnvironment {
 public:
  explicit TInterpreterEnvironment(objectmodel::TVrkObjectManager* objectManager) : FObjectManager(objectManager) {}

  objectmodel::TVrkObjectManager* ObjectManager() const { return FObjectManager; }

  // Objects reachable by name besides the manager's registry; their owner
  // removes them before freeing them. Adding one twice keeps one entry.
  void AddNamedObject(objectmodel::TVrkObject* object);
  void RemoveNamedObject(objectmodel::TVrkObject* object);
  const std::vector<objectmodel::TVrkObject*>& NamedObjects() const { return FNamedObjects; }
  // An object whose commands run without naming it, tried in the order
  // added; its owner removes it before freeing it.
  void AddDefaultObject(objectmodel::TVrkObject* object);
  void RemoveDefaultObject(objectmodel::TVrkObject* object);
  const std::vector<objectmodel::TVrkObject*>& DefaultObjects() const { return FDefaultObjects; }

  // The object of a plain name (no dots): the named objects first (their
  // names compared without regard to ASCII case), then the manager's
  // registry; nil when none.
  objectmodel::TVrkObject* FindObject(std::string_view name) const;
  // Every object a name reaches: the named objects, then the registry's
  // objects in name order.
  std::vector<objectmodel::TVrkObject*> AllNamedObjects() const;

 private:
  objectmodel::TVrkObjectManager* FObjectManager;
  std::vector<objectmodel::TVrkObject*> FNamedObjects;
  std::vector<objectmodel::TVrkObject*> FDefaultObjects;
};

// What a run returned: a model object, or a JSON text standing for a
// content tree.
struct TReturnedObject {
  objectmodel::TVrkObject* Object = nullptr;
  std::string Json;
};

class TVrkInterpreter : public objectmodel::TVrkInterpreter_Virtual {
 public:
  explicit TVrkInterpreter(objectmodel::TVrkObjectManager* objectManager);
  ~TVrkInterpreter() override;
  TVrkInterpreter(const TVrkInterpreter&) = delete;
  TVrkInterpreter& operator=(const TVrkInterpreter&) = delete;

  TInterpreterEnvironment& Environment() { return FEnvironment; }
  const TInterpreterEnvironment& Environment() const { return FEnvironment; }

  // --- TVrkInterpreter_Virtual ---
  // Texts are quoted (a text that cannot be written exactly raises
  // ECommandsError naming it), numbers are written in their shortest exact
  // form, objects by GetCommandText.
  std::string MakeCommandText(const std::string& commandName,
                              const std::vector<objectmodel::TVarRec>& parameters) const override;
  bool PredictExecuteMaySucceed(const std::string& commandText) override;
  bool Interpret(const std::string& commandText) override;

  // The command text of a command on "target" (nil: none).
  std::string MakeCommandText(const std::string& commandName, const objectmodel::TVrkObject* target,
                              const std::vector<objectmodel::TVarRec>& parameters) const;
  // The text by which command text names the object: its name, or for an
  // intrinsic property the owner's text, "." and the property's name.
  // Raises ECommandsError for an object without a name.
  std::string GetCommandText(const objectmodel::TVrkObject& object) const;

  // The last run (Interpret): success, the error position (0 after success),
  // the extra information (the error message, or the text a command
  // answered), the debug information and what its commands returned.
  bool LastSuccess() const { return FLastSuccess; }
  int LastErrorPos() const { return FLastErrorPos; }
  const std::string& LastExtraInfo() const { return FLastExtraInfo; }
  const std::string& LastDebugInfo() const { return FLastDebugInfo; }
  const std::vector<TReturnedObject>& ReturnedObjects() const { return FReturnedObjects; }
  const std::vector<double>& ReturnedValues() const { return FReturnedValues; }
  // The reason the last PredictExecuteMaySucceed answered false.
  const std::string& LastPredictionFailure() const { return FLastPredictionFailure; }

  // Names of the global commands; of the commands an object answers.
  void ListGlobalCommands(std::vector<std::string>& names) const;
  void ListObjectCommands(const objectmodel::TVrkObject* object, std::vector<std::string>& names) const;
  bool GetInterpreting() const { return FInterpreting; }

  // Called after each command of a run with its text and whether it
  // succeeded (the command histories listen here).
  using TCommandRunEvent = std::function<void(const std::string& commandText, bool success)>;
  void SetOnCommandRun(TCommandRunEvent handler) { FOnCommandRun = std::move(handler); }

  // Reads "REPORT_COMMAND_MEMORY_USAGE" (the library's unit start).
  static void ReadStartToggles();

 private:
  struct TParsedCommand;
  struct TDispatch;

  bool Fail(int position, const std::string& message);
  bool SplitCommands(const TVrkTokenizer& tokenizer, std::vector<TParsedCommand>& commands);
  bool ParseCommand(const TVrkTokenizer& tokenizer, TParsedCommand& command);
  bool ResolveName(const TVrkTokenizer& tokenizer, int tokenIndex, TCommandValue& value);
  bool Dispatch(const TParsedCommand& command, TDispatch& dispatch);
  bool RunCommand(const TVrkTokenizer& tokenizer, const TParsedCommand& command);
  void LogCommand(const std::string& text, bool success, const std::string& message);

  TInterpreterEnvironment FEnvironment;
  std::thread::id FOwnerThread;
  bool FInterpreting = false;
  bool FVersionLogged = false;
  bool FLastSuccess = true;
  int FLastErrorPos = 0;
  std::string FLastExtraInfo;
  std::string FLastDebugInfo;
  std::string FLastPredictionFailure;
  std::string FRunExtraInfo;
  std::vector<TReturnedObject> FReturnedObjects;
  std::vector<double> FReturnedValues;
  TCommandRunEvent FOnCommandRun;
};

}  // namespace vrk::commands
