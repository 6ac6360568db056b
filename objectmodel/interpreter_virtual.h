#pragma once
// TVrkInterpreter_Virtual: the command interpreter as the object model and
// the editors see it. Property editors and the access strategies express a
// change as command text and hand it to an interpreter, so that scripted and
// interactive changes take the same road (one undo step per command, the
// command log). The command language (commands/interpreter.h) implements it.
//
// Parameters are tagged values: Booleans, integers, numbers, texts and
// objects (vtObject; nil for none). An object is written by the text through
// which command text names it (an intrinsic property as "Owner.Property").
//
// Main thread only, like the objects the commands change.

#include <string>
#include <vector>

#include "objectmodel/tagged_value.h"

namespace vrk::objectmodel {

class TVrkInterpreter_Virtual {
 public:
  virtual ~TVrkInterpreter_Virtual() = default;

  // "commandName" followed by the parameters written as command text,
  // separated by blanks. Raises when a value cannot be written so that it
  // reads back as given (see the implementation).
  virtual std::string MakeCommandText(const std::string& commandName, const std::vector<TVarRec>& parameters) const = 0;
  // Whether running the text may succeed: its objects resolve, a command
  // fits its arguments and what it writes is writable. Changes nothing.
  virtual bool PredictExecuteMaySucceed(const std::string& commandText) = 0;
  // Runs the text; true when every command of it succeeded.
  virtual bool Interpret(const std::string& commandText) = 0;
};

}  // namespace vrk::objectmodel
