#include "commands/command_history.h"

#include <algorithm>
#include <iterator>

#include "commands/interpreter.h"
#include "commands/object_accessors.h"
#include "commands/tokenizer.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/names.h"
#include "objectmodel/observable_object.h"

namespace vrk::commands {

void TCommandHistory::Add(std::string text) {
  if (FTexts.size() >= kMaxCount) FTexts.erase(FTexts.begin(), FTexts.begin() + (FTexts.size() - kMaxCount + 1));
  FTexts.push_back(std::move(text));
}

std::string TCommandHistory::AsText() const {
  std::string text;
  for (const std::string& line : FTexts) text += line + "\n";
  return text;
}

namespace {

unsigned char AsciiLower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
}

// Orders as the ASCII lower-case forms compare (bytes unsigned, as
// std::string compares), words of the same lower-case form by their own
// bytes; without making the lower-case copies, as a sort of a project's
// thousands of words compares them many times each.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char lowerA = AsciiLower(a[i]), lowerB = AsciiLower(b[i]);
    if (lowerA != lowerB) return lowerA < lowerB;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

void SortWords(std::vector<std::string>& words) {
  std::sort(words.begin(), words.end(), LessIgnoringCase);
  words.erase(std::unique(words.begin(), words.end()), words.end());
}

std::vector<std::string> WordsStartingWith(const std::vector<std::string>& words, std::string_view prefix) {
  const std::string lowerPrefix = objectmodel::AsciiLowerCase(prefix);
  std::vector<std::string> result;
  for (const std::string& word : words)
    if (word.size() >= prefix.size() && objectmodel::AsciiLowerCase(word.substr(0, prefix.size())) == lowerPrefix)
      result.push_back(word);
  return result;
}

// Where a word of command text stands.
enum class TWordPlace { wpNone, wpCommand, wpFirstArgument, wpArgument };

// The place of a word that begins at byte "wordStart" of "text", and for a
// first argument the name of its command.
TWordPlace PlaceOfWord(std::string_view text, std::size_t wordStart, std::string& command) {
  const std::string before(text.substr(0, wordStart));
  const TVrkTokenizer tokenizer(before);
  // An open text, or a character that starts no token: within a text.
  if (tokenizer.HasError()) return TWordPlace::wpNone;
  int depth = 0;
  std::size_t previousEnd = 0;
  std::vector<int> current;
  bool lastIsComment = false;
  const auto lineBreakSince = [&](std::size_t end) {
    return std::string_view(before).substr(previousEnd, end - previousEnd).find_first_of("\r\n") !=
           std::string_view::npos;
  };
  for (int i = 0; i < tokenizer.TokenCount(); ++i) {
    const TVrkToken& token = tokenizer.GetToken(i);
    const bool newLine = lineBreakSince(token.ByteOffset());
    previousEnd = token.ByteOffset() + token.ByteLength();
    lastIsComment = token.Kind() == TTokenKind::tkComment;
    if (lastIsComment) continue;
    if (newLine && depth == 0) current.clear();
    if (current.empty()) depth = 0;
    current.push_back(i);
    if (const auto* bracket = token.DataAs<TTokenDataOperandBracket>()) depth += bracket->IsOpening() ? 1 : -1;
  }
  const bool newLine = lineBreakSince(before.size());
  // A comment runs to the end of its line.
  if (lastIsComment && !newLine) return TWordPlace::wpNone;
  if (current.empty() || (newLine && depth == 0)) return TWordPlace::wpCommand;
  if (current.size() == 1) {
    if (const auto* name = tokenizer.GetToken(current.front()).DataAs<TTokenDataIdentifier>()) {
      command = objectmodel::AsciiLowerCase(name->Name);
      return TWordPlace::wpFirstArgument;
    }
  }
  return TWordPlace::wpArgument;
}

}  // namespace

void TAutoCompleter::SetWords(TCompletionWords words) {
  SortWords(words.Commands);
  SortWords(words.Values);
  for (auto& [command, targets] : words.Targets) SortWords(targets);
  // Both lists are sorted by a total order (words of the same lower-case
  // form by their bytes): merged, they are sorted as a sort of the two
  // together would have them.
  FAll.clear();
  FAll.reserve(words.Commands.size() + words.Values.size());
  std::merge(words.Commands.begin(), words.Commands.end(), words.Values.begin(), words.Values.end(),
             std::back_inserter(FAll), LessIgnoringCase);
  FAll.erase(std::unique(FAll.begin(), FAll.end()), FAll.end());
  FWords = std::move(words);
}

std::string TAutoCompleter::WordBefore(std::string_view text, std::size_t cursor) {
  cursor = std::min(cursor, text.size());
  std::size_t start = cursor;
  while (start > 0 && IsWordByte(text[start - 1])) --start;
  return std::string(text.substr(start, cursor - start));
}

std::vector<std::string> TAutoCompleter::Completions(std::string_view prefix) const {
  return WordsStartingWith(FAll, prefix);
}

std::vector<std::string> TAutoCompleter::CompletionsAt(std::string_view text, std::size_t cursor) const {
  cursor = std::min(cursor, text.size());
  const std::string word = WordBefore(text, cursor);
  std::string command;
  switch (PlaceOfWord(text, cursor - word.size(), command)) {
    case TWordPlace::wpCommand: return WordsStartingWith(FWords.Commands, word);
    case TWordPlace::wpArgument: return WordsStartingWith(FWords.Values, word);
    case TWordPlace::wpFirstArgument: {
      if (FWords.Untargeted.contains(command)) return WordsStartingWith(FWords.Values, word);
      const auto targets = FWords.Targets.find(command);
      if (targets == FWords.Targets.end()) return {};
      return WordsStartingWith(targets->second, word);
    }
    case TWordPlace::wpNone:
    default: return {};
  }
}

void TOutputAutoCompleteThesaurusProvider::ReinitFromInterpreterEnvironment(
    const TInterpreterEnvironment& environment) {
  FWords = {};
  const auto addCommands = [this](const objectmodel::TClassDescriptor* objectClass, bool untargeted) {
    for (std::string& name : TObjectAccessors::CommandNames(objectClass)) {
      if (untargeted) FWords.Untargeted.insert(objectmodel::AsciiLowerCase(name));
      FWords.Commands.push_back(std::move(name));
    }
  };
  addCommands(nullptr, true);
  for (const objectmodel::TVrkObject* object : environment.DefaultObjects())
    if (!object->IsFreedOrBeingDestroyed()) addCommands(&object->ClassType(), true);
  // A word and the commands that take it as their target; an object also
  // leads to the commands its properties take.
  const auto addTarget = [this](const std::string& word, const objectmodel::TVrkObject& object,
                                const std::string& leadingName) {
    for (const std::string& name : TObjectAccessors::CommandNames(&object.ClassType())) {
      std::vector<std::string>& targets = FWords.Targets[objectmodel::AsciiLowerCase(name)];
      targets.push_back(word);
      if (!leadingName.empty()) targets.push_back(leadingName);
    }
  };
  for (objectmodel::TVrkObject* object : environment.AllNamedObjects()) {
    const std::string name = object->Name();
    if (name.empty()) continue;
    FWords.Values.push_back(name);
    addCommands(&object->ClassType(), false);
    addTarget(name, *object, {});
    const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(object);
    if (observable == nullptr) continue;
    for (int i = 0; i < observable->IntrinsicPropertiesCount(); ++i) {
      const objectmodel::TVrkIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
      const objectmodel::TAccessStrategyIP_Virtual* strategy = objectmodel::EffectiveAccessStrategy(*property);
      if (!(strategy != nullptr ? strategy->GetIsValidForReading(*property) : property->IsPublished())) continue;
      const std::string word = name + "." + property->Name();
      FWords.Values.push_back(word);
      addTarget(word, *property, name);
    }
  }
}

}  // namespace vrk::commands
