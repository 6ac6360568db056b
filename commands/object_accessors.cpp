/*
 * Keeps one process-wide table from class descriptors to commands, with a null class as the key
 * for global commands, and answers lookups on it. Each class holds its commands in a vector plus
 * an index of positions into that vector, so whatever adds, removes or renames a command has to
 * rebuild the index before the next lookup. Registration and lookup take the table's mutex and
 * hand out copies or plain names, not pointers to entries. Inheritance is not stored: lookups for
 * a class walk its Parent chain at call time.
 */
#include "commands/object_accessors.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "commands/commands_errors.h"
#include "objectmodel/radix_tree.h"
#include "objectmodel/vrk_object.h"
#include "runtime/format.h"
#include "runtime/replace_file.h"

namespace vrk::commands {

using objectmodel::TClassDescriptor;

// The index counts from 0 but the message counts from 1: asking for index 2 when two arguments
// were given reports argument 3. The reference points into the context and lives no longer than
// it.
const TCommandValue& TCommandContext::Argument(std::size_t index) const {
  if (index >= FArguments.size())
    throw ECommandsError(runtime::FormatDot("The command has no argument %d", {static_cast<int>(index) + 1}));
  return FArguments[index];
}

namespace {

// The commands of one class, with the case-insensitive name index (names
// and short names to positions in Commands).
struct TClassCommands {
  std::vector<TAccessorCommand> Commands;
  objectmodel::TRadixTree<int> Index{true};

  // Full and short names share one index and later entries overwrite earlier ones, so on a clash
  // the command further back in the vector is the one found.
  void Reindex() {
    Index.Clear();
    for (std::size_t i = 0; i < Commands.size(); ++i) {
      const objectmodel::TCommandName& name = Commands[i].Name;
      if (!name.Name.empty()) Index.AddOrSet(name.Name, static_cast<int>(i));
      if (!name.ShortName.empty()) Index.AddOrSet(name.ShortName, static_cast<int>(i));
    }
  }
  // The pointer goes into the Commands vector and is valid only until that vector changes, so
  // callers use or copy the entry while they hold the table lock.
  const TAccessorCommand* Find(std::string_view command) const {
    int index = -1;
    if (!Index.TryGetValue(command, index)) return nullptr;
    return &Commands[static_cast<std::size_t>(index)];
  }
};

struct TAccessorTable {
  std::recursive_mutex Mutex;
  std::map<const TClassDescriptor*, TClassCommands> Classes;
};

// Built on the first call, so units may register during their start in whatever order they are
// initialized.
TAccessorTable& AccessorTable() {
  static TAccessorTable table;
  return table;
}

// The global commands get the empty key, which sorts before every class name; SaveCommands also
// recognizes them by it.
std::string SortKeyOf(const TClassDescriptor* objectClass) {
  return objectClass == nullptr ? std::string() : objectClass->ClassName();
}

}  // namespace

void TObjectAccessors::Register(const TClassDescriptor* objectClass, const objectmodel::TCommandName& command,
                                TCommandPattern pattern, TCommandHandler handler, TCommandPredictor predictor) {
  // Checked before the table is touched, so a refused registration leaves no empty class entry
  // behind.
  if (command.Name.empty()) throw ECommandsError("A command needs a name");
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  TClassCommands& commands = table.Classes[objectClass];
  TAccessorCommand* entry = nullptr;
  // Only full names are compared; a name equal to another command's short name still makes a new
  // entry.
  for (TAccessorCommand& existing : commands.Commands)
    if (objectmodel::SameTextAscii(existing.Name.Name, command.Name)) entry = &existing;
  if (entry == nullptr) {
    commands.Commands.push_back(TAccessorCommand{objectClass, command, {}});
    entry = &commands.Commands.back();
  } else if (!command.ShortName.empty()) {
    // A later form given without a short name keeps the one set earlier; a non-empty one replaces
    // it.
    entry->Name.ShortName = command.ShortName;
  }
  // The text must be taken before the pattern is moved into the form, since it is compared with
  // the existing forms below.
  const std::string patternText = pattern.Text();
  TCommandForm form{std::move(pattern), std::move(handler), std::move(predictor)};
  auto same = std::find_if(entry->Forms.begin(), entry->Forms.end(),
                           [&](const TCommandForm& existing) { return existing.Pattern.Text() == patternText; });
  // Replacing in place keeps the form's position, and with it the order in which forms are
  // returned.
  if (same != entry->Forms.end())
    *same = std::move(form);
  else
    entry->Forms.push_back(std::move(form));
  commands.Reindex();
}

// Matches the full name only, so a short name removes nothing. Unknown classes and commands are
// ignored.
void TObjectAccessors::Unregister(const TClassDescriptor* objectClass, std::string_view command) {
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  auto found = table.Classes.find(objectClass);
  if (found == table.Classes.end()) return;
  std::erase_if(found->second.Commands,
                [&](const TAccessorCommand& entry) { return objectmodel::SameTextAscii(entry.Name.Name, command); });
  // Erasing shifts the later commands: with three commands, removing position 0 moves 1 and 2 to 0
  // and 1, so the old index would point at wrong entries.
  if (found->second.Commands.empty())
    table.Classes.erase(found);
  else
    found->second.Reindex();
}

// Yields at most one entry per class on the chain. The walk stops at the null parent, so a class
// lookup does not include the global commands.
std::vector<TAccessorCommand> TObjectAccessors::FindCommand(const TClassDescriptor* objectClass,
                                                            std::string_view command) {
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  std::vector<TAccessorCommand> result;
  const auto add = [&](const TClassDescriptor* aClass) {
    auto found = table.Classes.find(aClass);
    if (found == table.Classes.end()) return;
    if (const TAccessorCommand* entry = found->second.Find(command)) result.push_back(*entry);
  };
  if (objectClass == nullptr) {
    add(nullptr);
    return result;
  }
  for (const TClassDescriptor* aClass = objectClass; aClass != nullptr; aClass = aClass->Parent()) add(aClass);
  return result;
}

std::vector<std::string> TObjectAccessors::CommandNames(const TClassDescriptor* objectClass) {
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  std::vector<std::string> names;
  std::set<std::string> seen;
  const auto add = [&](const TClassDescriptor* aClass) {
    auto found = table.Classes.find(aClass);
    if (found == table.Classes.end()) return;
    std::vector<std::string> own;
    for (const TAccessorCommand& entry : found->second.Commands) own.push_back(entry.Name.Name);
    std::sort(own.begin(), own.end());
    // Names are compared in lower case and the nearest class comes first, so its spelling wins:
    // "Zoom" in a subclass hides "zoom" of an ancestor. Short names are not listed.
    for (std::string& name : own)
      if (seen.insert(objectmodel::AsciiLowerCase(name)).second) names.push_back(std::move(name));
  };
  if (objectClass == nullptr) {
    add(nullptr);
    return names;
  }
  for (const TClassDescriptor* aClass = objectClass; aClass != nullptr; aClass = aClass->Parent()) add(aClass);
  return names;
}

std::vector<TAccessorCommandInfo> TObjectAccessors::Commands() {
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  std::vector<const TClassDescriptor*> classes;
  for (const auto& [aClass, commands] : table.Classes) classes.push_back(aClass);
  std::sort(classes.begin(), classes.end(),
            [](const TClassDescriptor* a, const TClassDescriptor* b) { return SortKeyOf(a) < SortKeyOf(b); });
  std::vector<TAccessorCommandInfo> result;
  for (const TClassDescriptor* aClass : classes) {
    std::vector<const TAccessorCommand*> commands;
    for (const TAccessorCommand& entry : table.Classes[aClass].Commands) commands.push_back(&entry);
    std::sort(commands.begin(), commands.end(),
              [](const TAccessorCommand* a, const TAccessorCommand* b) { return a->Name.Name < b->Name.Name; });
    for (const TAccessorCommand* entry : commands)
      for (const TCommandForm& form : entry->Forms)
        result.push_back({SortKeyOf(aClass), entry->Name.Name, form.Pattern.Text()});
  }
  return result;
}

// Goes through the index, so a short name counts as known too.
bool TObjectAccessors::IsKnownCommand(std::string_view command) {
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  for (const auto& [aClass, commands] : table.Classes)
    if (commands.Find(command) != nullptr) return true;
  return false;
}

std::vector<const TClassDescriptor*> TObjectAccessors::ClassesAnswering(std::string_view command) {
  TAccessorTable& table = AccessorTable();
  std::lock_guard lock(table.Mutex);
  std::vector<const TClassDescriptor*> classes;
  for (const auto& [aClass, commands] : table.Classes)
    if (aClass != nullptr && commands.Find(command) != nullptr) classes.push_back(aClass);
  std::sort(classes.begin(), classes.end(),
            [](const TClassDescriptor* a, const TClassDescriptor* b) { return SortKeyOf(a) < SortKeyOf(b); });
  return classes;
}

bool TObjectAccessors::SaveCommands(const std::string& fileName, std::string& error) {
  std::string text;
  std::string currentClass;
  bool first = true;
  for (const TAccessorCommandInfo& info : Commands()) {
    // The flag is needed because the global class name is empty, like the initial currentClass;
    // without it the "<global>" heading would be missing. Commands() returns each class's forms
    // together, so a change of name starts a new heading.
    if (first || info.ClassName != currentClass) {
      text += (info.ClassName.empty() ? std::string("<global>") : info.ClassName) + ":\n";
      currentClass = info.ClassName;
      first = false;
    }
    text += "  " + info.Command + info.ParameterPattern + "\n";
  }
  return runtime::ReplaceFileContents(fileName, text, error);
}

}  // namespace vrk::commands
