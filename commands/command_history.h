#pragma once
// Command histories and completion.
//
// TCommandHistory: command texts in the order they ran; past 10,000 texts
// the oldest goes. An opened project keeps two: every command it ran, and
// the successful ones.
//
// TAutoCompleter: a sorted word list (the thesaurus) and the completions of
// the word before a cursor: the words that start with it, compared without
// regard to ASCII case, in thesaurus order. A word is made of letters,
// digits, "_" and "." (so "Plot_1.Dr" completes to "Plot_1.DrawLegend").
//
// TOutputAutoCompleteThesaurusProvider: the words an interpreter's
// environment offers: the names of its objects, "object.property" for
// their published properties, and the names of the commands (global and
// of the objects). Main thread, like the environment.

#include <cstddef>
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

class TAutoCompleter {
 public:
  // Replaces the thesaurus (sorted without regard to ASCII case; duplicates
  // dropped).
  void SetThesaurus(std::vector<std::string> words);
  const std::vector<std::string>& Thesaurus() const { return FWords; }
  // The word that ends at "cursor" (a byte offset into "text").
  static std::string WordBefore(std::string_view text, std::size_t cursor);
  // The thesaurus words starting with "prefix" (any case); all words for an
  // empty prefix.
  std::vector<std::string> Completions(std::string_view prefix) const;
  std::vector<std::string> CompletionsAt(std::string_view text, std::size_t cursor) const {
    return Completions(WordBefore(text, cursor));
  }

 private:
  std::vector<std::string> FWords;
};

class TOutputAutoCompleteThesaurusProvider {
 public:
  // Fills from "environment" at once.
  explicit TOutputAutoCompleteThesaurusProvider(const TInterpreterEnvironment& environment) {
    ReinitFromInterpreterEnvironment(environment);
  }
  void ReinitFromInterpreterEnvironment(const TInterpreterEnvironment& environment);
  const std::vector<std::string>& Words() const { return FWords; }
  // Gives the autocompleter this provider's words.
  void ClearAndPopulateThesaurus(TAutoCompleter& completer) const { completer.SetThesaurus(FWords); }

 private:
  std::vector<std::string> FWords;
};

}  // namespace vrk::commands
