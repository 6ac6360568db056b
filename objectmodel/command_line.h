#pragma once
// The process's command line, split once into keys and existing files.
//
// An argument that begins with "--" is a key: the text after the two dashes
// up to the first "=" is the key (its case kept), the rest after that "=" the
// value (which may hold further "="). When the "=" is missing, or is the
// first character after the dashes, the whole rest is the key and the value
// is empty. An argument that names an existing file is a file argument; the
// first one is the project that start-up opens. Every other argument (for
// example "@") is kept only in the source list.
//
// Lookups compare keys without regard to the case of ASCII letters and take
// the first matching argument, so a repeated key answers with its first
// occurrence.
//
// The parser is one object per process, made on first use by GetParser and
// never changed afterwards; it may be read from any thread once made.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::objectmodel {

// One "--" argument of the command line. Owned by the parser's list.
class TParameterKeyValue {
 public:
  TParameterKeyValue(std::string key, std::string value) : FKey(std::move(key)), FValue(std::move(value)) {}

  // As written after the leading "--", case kept.
  const std::string& Key() const { return FKey; }
  // Empty when the argument had no value.
  const std::string& Value() const { return FValue; }

 private:
  std::string FKey;
  std::string FValue;
};

// Splits a whole command-line text into arguments the way the program's
// start-up does for a single command-line string: characters with codes 1
// to 32 separate arguments; a double quote opens a stretch that runs to the
// next double quote (or the end) in which blanks belong to the argument; the
// quotes are removed and there is no escape; quoted and unquoted stretches
// with no separator between them join into one argument; a pair of quotes
// that stands alone where an argument would begin is skipped. The result
// holds every argument, the program name included when the text has one.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Interprets a Boolean word: the text is trimmed and lower-cased; "1",
// "true", "yes", "on", "y", "t" give true, "0", "false", "no", "off", "n",
// "f" give false, anything else (the empty text included) gives "fallback".
bool BooleanWordValue(std::string_view text, bool fallback);

class TParametersParser {
 public:
  // The process's parser, made (arguments read and parsed) on the first
  // call. Thread-safe.
  static TParametersParser& GetParser();

  // Replaces the process's parser by "parser" (already parsed, see
  // CreateParsed) and returns the previous one (may be null). Meant for
  // hosts that take their arguments from elsewhere and for tests; not to be
  // called while other threads read the parser.
  static std::unique_ptr<TParametersParser> InstallParser(std::unique_ptr<TParametersParser> parser);

  // Frees the process's parser; the next GetParser makes a new one. Called
  // when the object-model unit finalises.
  static void FreeParser();

  // Makes a parser of class T (a subclass overriding ReadSourceParameters),
  // reads its arguments and parses them. T must have a constructor taking
  // (TConstructionKey, extra arguments...).
  template <typename T, typename... TArgs>
  static std::unique_ptr<T> CreateParsed(TArgs&&... args) {
    auto parser = std::unique_ptr<T>(new T(TConstructionKey{}, std::forward<TArgs>(args)...));
    parser->ReadAndParse();
    return parser;
  }

  // Public construction is refused: always throws EVrkException "The
  // parametes parser is supposed to behave like a singleton". Use GetParser.
  TParametersParser();

  virtual ~TParametersParser() = default;
  TParametersParser(const TParametersParser&) = delete;
  TParametersParser& operator=(const TParametersParser&) = delete;

  // True when some "--" argument has that key, with or without a value.
  bool HasKey(std::string_view key) const;
  // The first entry with that key, or null. The entry belongs to the parser.
  const TParameterKeyValue* GetKeyValue(std::string_view key) const;
  // The entry's value; "fallback" when the key is absent or its value empty.
  std::string GetParamValue(std::string_view key, std::string_view fallback) const;
  // The value as a Boolean word (see BooleanWordValue); "fallback" when the
  // key is absent or the value is no Boolean word.
  bool GetParamBoolValue(std::string_view key, bool fallback) const;
  // The value as a signed 32-bit decimal integer; "fallback" when absent,
  // empty or not convertible.
  std::int32_t GetParamIntValue(std::string_view key, std::int32_t fallback) const;
  // The value as a number with "." as decimal separator; "fallback" when
  // absent or not a number.
  double GetParamFloatValue(std::string_view key, double fallback) const;
  // The first existing-file argument whose extension equals "extension"
  // (with or without its leading "."), ignoring case; empty when none.
  std::string GetFileNameByExt(std::string_view extension) const;
  // The argument at "index" (from 0) after the program name; throws
  // runtime::EIndexOutOfBounds naming the index when outside.
  const std::string& GetSourceParameter(int index) const;

  int SourceParametersCount() const { return static_cast<int>(FSourceParameters.size()); }
  // Arguments that name an existing file, in command-line order.
  const std::vector<std::string>& ExistingFileNames() const { return FExistingFileNames; }
  // Every "--" argument in command-line order, repeated keys included.
  const std::vector<TParameterKeyValue>& ParameterKeyValues() const { return FParameterKeyValues; }
  // Full path of the running executable as the system reports it (not as
  // typed on the command line); empty when the system cannot tell.
  std::string ExeName() const;

 protected:
  struct TConstructionKey {};
  explicit TParametersParser(TConstructionKey) {}

  // Fills FSourceParameters with every argument after the program name. The
  // base reads the process's own arguments; a subclass may supply others.
  virtual void ReadSourceParameters();

  std::vector<std::string> FSourceParameters;

 private:
  void ReadAndParse();
  void Parse();

  std::vector<std::string> FExistingFileNames;
  std::vector<TParameterKeyValue> FParameterKeyValues;
};

}  // namespace vrk::objectmodel
