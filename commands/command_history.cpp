#include "commands/command_history.h"

#include <algorithm>

#include "commands/interpreter.h"
#include "commands/object_accessors.h"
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

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string lowerA = objectmodel::AsciiLowerCase(a), lowerB = objectmodel::AsciiLowerCase(b);
  return lowerA != lowerB ? lowerA < lowerB : a < b;
}

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

void TAutoCompleter::SetThesaurus(std::vector<std::string> words) {
  std::sort(words.begin(), words.end(), LessIgnoringCase);
  words.erase(std::unique(words.begin(), words.end()), words.end());
  FWords = std::move(words);
}

std::string TAutoCompleter::WordBefore(std::string_view text, std::size_t cursor) {
  cursor = std::min(cursor, text.size());
  std::size_t start = cursor;
  while (start > 0 && IsWordByte(text[start - 1])) --start;
  return std::string(text.substr(start, cursor - start));
}

std::vector<std::string> TAutoCompleter::Completions(std::string_view prefix) const {
  const std::string lowerPrefix = objectmodel::AsciiLowerCase(prefix);
  std::vector<std::string> result;
  for (const std::string& word : FWords)
    if (word.size() >= prefix.size() && objectmodel::AsciiLowerCase(word.substr(0, prefix.size())) == lowerPrefix)
      result.push_back(word);
  return result;
}

void TOutputAutoCompleteThesaurusProvider::ReinitFromInterpreterEnvironment(
    const TInterpreterEnvironment& environment) {
  FWords.clear();
  for (std::string& name : TObjectAccessors::CommandNames(nullptr)) FWords.push_back(std::move(name));
  for (objectmodel::TVrkObject* object : environment.AllNamedObjects()) {
    const std::string name = object->Name();
    if (name.empty()) continue;
    FWords.push_back(name);
    for (std::string& command : TObjectAccessors::CommandNames(&object->ClassType())) FWords.push_back(command);
    const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(object);
    if (observable == nullptr) continue;
    for (int i = 0; i < observable->IntrinsicPropertiesCount(); ++i) {
      const objectmodel::TVrkIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
      const objectmodel::TAccessStrategyIP_Virtual* strategy = objectmodel::EffectiveAccessStrategy(*property);
      if (strategy != nullptr ? strategy->GetIsValidForReading(*property) : property->IsPublished())
        FWords.push_back(name + "." + property->Name());
    }
  }
}

}  // namespace vrk::commands
