#include "commands/object_accessors.h"

#include <map>
#include <utility>

#include "runtime/replace_file.h"

namespace vrk::commands {

namespace {

using TAccessorTable = std::map<std::string, std::map<std::string, std::string>>;

TAccessorTable& AccessorTable() {
  static TAccessorTable table;
  return table;
}

}  // namespace

void TObjectAccessors::Register(const TAccessorCommand& command) {
  AccessorTable()[command.ClassName][command.Command] = command.ParameterPattern;
}

void TObjectAccessors::Unregister(const std::string& className, const std::string& command) {
  auto found = AccessorTable().find(className);
  if (found == AccessorTable().end()) return;
  found->second.erase(command);
  if (found->second.empty()) AccessorTable().erase(found);
}

std::vector<TAccessorCommand> TObjectAccessors::Commands() {
  std::vector<TAccessorCommand> commands;
  for (const auto& [className, entries] : AccessorTable())
    for (const auto& [command, pattern] : entries) commands.push_back({className, command, pattern});
  return commands;
}

bool TObjectAccessors::SaveCommands(const std::string& fileName, std::string& error) {
  std::string text;
  for (const auto& [className, entries] : AccessorTable()) {
    text += className + ":\n";
    for (const auto& [command, pattern] : entries) text += "  " + command + pattern + "\n";
  }
  return runtime::ReplaceFileContents(fileName, text, error);
}

}  // namespace vrk::commands
