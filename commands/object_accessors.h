#pragma once
// TObjectAccessors: the scripting accessors known so far, each a class (by
// its type name) with the commands it answers and their parameter
// patterns. Classes register their commands in their library's initialise
// step; SaveCommands writes the whole table for script writers and tools.
// Registration and saving run on the main thread.

#include <string>
#include <vector>

namespace vrk::commands {

struct TAccessorCommand {
  std::string ClassName;
  std::string Command;
  // The parameters as the command expects them ("(Integer, Text)"); empty
  // for none.
  std::string ParameterPattern;
};

class TObjectAccessors {
 public:
  // A command registered twice for one class keeps its last pattern.
  static void Register(const TAccessorCommand& command);
  static void Unregister(const std::string& className, const std::string& command);
  static std::vector<TAccessorCommand> Commands();
  // One line per accessor class ("ClassName:") followed by one indented
  // line per command with its pattern, classes and commands in name order.
  // False with the reason in "error" when the file cannot be written; the
  // old file is then kept.
  static bool SaveCommands(const std::string& fileName, std::string& error);
};

}  // namespace vrk::commands
