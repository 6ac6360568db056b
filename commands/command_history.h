#pragma once
// Command histories and completion.
//
// TCommandHistory: command texts in the order they ran; past 10,000 texts
// the oldest goes. An opened project keeps two: every command it ran, and
// the successful ones.
//
// TAutoCompleter: the words that may stand at a place of command text, and
// the completions of the word before a cursor: the words that start with
// it, compared without regard to ASCII case, in sorted order. A word is
// made of letters, digits, "_" and "." (so "Plot_1.Dr" completes to
// "Plot_1.DrawLegend"). Only what may be typed there is offered:
//   - the first word of a command: the names of commands (the global ones,
//     those of the default objects, and those the named objects answer
//     when named after the command);
//   - the word after a command's name: the objects (and properties) that
//     answer that command, and the objects whose properties do, as the
//     start of a dotted name; for a command that runs without naming an
//     object, every object and property as well;
//   - any later word: every object and property.
// Inside a text or a comment nothing is offered.
//
// TOutputAutoCompleteThesaurusProvider: the words an interpreter's
// environment offers: the names of its objects, "object.property" for
// their published properties, and the names of the commands (global and
// of the objects), with the places they may stand at. Main thread, like
// the environment.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::commands {

class TInterpreterEnvironment;

class TCommandHistory {
 public:
  static constexpr std::size_t kMaxCount = 10000;

  void Add(std::string text);
  void Clear() { FTexts.clear(); }
  std::size_t Count() const { return FTexts.size(); }
  // Oldest first.
  const std::vector<std::string>& Texts() const { return FTexts; }
  // The texts joined with line breaks, oldest first.
  std::string AsText() const;

 private:
  std::vector<std::string> FTexts;
};

// The words of a thesaurus by the places they may stand at.
struct TCompletionWords {
  // Names of commands.
  std::vector<std::string> Commands;
  // Names of objects and "object.property" words.
  std::vector<std::string> Values;
  // Per command (its name lower-cased): the words its first argument may be.
  std::map<std::string, std::vector<std::string>> Targets;
  // The commands (lower-cased) that run without naming an object.
  std::set<std::string> Untargeted;
};

class TAutoCompleter {
 public:
  // Replaces the thesaurus (each list sorted without regard to ASCII case;
  // duplicates dropped).
  void SetWords(TCompletionWords words);
  // Every word, sorted, each once.
  const std::vector<std::string>& Thesaurus() const { return FAll; }
  // The word that ends at "cursor" (a byte offset into "text").
  static std::string WordBefore(std::string_view text, std::size_t cursor);
  // The thesaurus words starting with "prefix" (any case), wherever they
  // may stand; all words for an empty prefix.
  std::vector<std::string> Completions(std::string_view prefix) const;
  // The words that may stand at the word before "cursor" and start with it.
  std::vector<std::string> CompletionsAt(std::string_view text, std::size_t cursor) const;

 private:
  TCompletionWords FWords;
  std::vector<std::string> FAll;
};

class TOutputAutoCompleteThesaurusProvider {
 public:
  // Fills from "environment" at once.
  explicit TOutputAutoCompleteThesaurusProvider(const TInterpreterEnvironment& environment) {
    ReinitFromInterpreterEnvironment(environment);
  }
  void ReinitFromInterpreterEnvironment(const TInterpreterEnvironment& environment);
  const TCompletionWords& Words() const { return FWords; }
  // Gives the autocompleter this provider's words.
  void ClearAndPopulateThesaurus(TAutoCompleter& completer) const { completer.SetWords(FWords); }

 private:
  TCompletionWords FWords;
};

}  // namespace vrk::commands
