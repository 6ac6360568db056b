#include "objectmodel/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::objectmodel {

namespace {

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(name), ec);
}

std::mutex& ParserMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<TParametersParser>& ParserInstance() {
  static std::unique_ptr<TParametersParser> instance;
  return instance;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> result;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (;;) {
    while (i < n && IsSeparator(text[i])) ++i;
    if (i >= n) break;
    // A lone pair of quotes where an argument would begin is no argument.
    if (text[i] == '"' && i + 1 < n && text[i + 1] == '"' && (i + 2 >= n || IsSeparator(text[i + 2]))) {
      i += 2;
      continue;
    }
    std::string argument;
    while (i < n && !IsSeparator(text[i])) {
      if (text[i] == '"') {
        ++i;
        while (i < n && text[i] != '"') argument.push_back(text[i++]);
        if (i < n) ++i;  // the closing quote
      } else {
        argument.push_back(text[i++]);
      }
    }
    result.push_back(std::move(argument));
  }
  return result;
}

bool BooleanWordValue(std::string_view text, bool fallback) {
  const std::string_view trimmed = TrimBlanks(text);
  static constexpr std::string_view kTrue[] = {"1", "true", "yes", "on", "y", "t"};
  static constexpr std::string_view kFalse[] = {"0", "false", "no", "off", "n", "f"};
  for (auto word : kTrue)
    if (SameTextAscii(trimmed, word)) return true;
  for (auto word : kFalse)
    if (SameTextAscii(trimmed, word)) return false;
  return fallback;
}

TParametersParser& TParametersParser::GetParser() {
  std::lock_guard<std::mutex> lock(ParserMutex());
  auto& instance = ParserInstance();
  if (!instance) instance = CreateParsed<TParametersParser>();
  return *instance;
}

std::unique_ptr<TParametersParser> TParametersParser::InstallParser(std::unique_ptr<TParametersParser> parser) {
  std::lock_guard<std::mutex> lock(ParserMutex());
  auto previous = std::move(ParserInstance());
  ParserInstance() = std::move(parser);
  return previous;
}

void TParametersParser::FreeParser() {
  std::lock_guard<std::mutex> lock(ParserMutex());
  ParserInstance().reset();
}

TParametersParser::TParametersParser() {
  throw EVrkException(runtime::TranslateUiText("The parametes parser is supposed to behave like a singleton"));
}

void TParametersParser::ReadSourceParameters() {
  // /proc/self/cmdline holds the arguments as the process received them,
  // each ended by a NUL; the first is the program name.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  if (!in) return;
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  bool first = true;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    if (!first) FSourceParameters.emplace_back(all, start, end - start);
    first = false;
    start = end + 1;
  }
}

void TParametersParser::ReadAndParse() {
  ReadSourceParameters();
  Parse();
}

void TParametersParser::Parse() {
  for (const std::string& argument : FSourceParameters) {
    if (FileExists(argument)) FExistingFileNames.push_back(argument);
    if (argument.size() >= 2 && argument[0] == '-' && argument[1] == '-') {
      const std::string rest = argument.substr(2);
      const std::size_t equals = rest.find('=');
      if (equals != std::string::npos && equals >= 1)
        FParameterKeyValues.emplace_back(rest.substr(0, equals), rest.substr(equals + 1));
      else
        FParameterKeyValues.emplace_back(rest, std::string());
    }
  }
}

const TParameterKeyValue* TParametersParser::GetKeyValue(std::string_view key) const {
  for (const auto& entry : FParameterKeyValues)
    if (SameTextAscii(entry.Key(), key)) return &entry;
  return nullptr;
}

bool TParametersParser::HasKey(std::string_view key) const { return GetKeyValue(key) != nullptr; }

std::string TParametersParser::GetParamValue(std::string_view key, std::string_view fallback) const {
  const TParameterKeyValue* entry = GetKeyValue(key);
  if (entry == nullptr || entry->Value().empty()) return std::string(fallback);
  return entry->Value();
}

bool TParametersParser::GetParamBoolValue(std::string_view key, bool fallback) const {
  const TParameterKeyValue* entry = GetKeyValue(key);
  if (entry == nullptr) return fallback;
  return BooleanWordValue(entry->Value(), fallback);
}

std::int32_t TParametersParser::GetParamIntValue(std::string_view key, std::int32_t fallback) const {
  const TParameterKeyValue* entry = GetKeyValue(key);
  if (entry == nullptr) return fallback;
  std::string_view text = entry->Value();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return fallback;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

double TParametersParser::GetParamFloatValue(std::string_view key, double fallback) const {
  const TParameterKeyValue* entry = GetKeyValue(key);
  if (entry == nullptr) return fallback;
  return runtime::StrToFloatDefDot(entry->Value(), fallback);
}

std::string TParametersParser::GetFileNameByExt(std::string_view extension) const {
  std::string wanted(extension);
  if (!wanted.empty() && wanted.front() != '.') wanted.insert(wanted.begin(), '.');
  for (const std::string& name : FExistingFileNames) {
    const std::string ext = std::filesystem::path(name).extension().string();
    if (SameTextAscii(ext, wanted)) return name;
  }
  return {};
}

const std::string& TParametersParser::GetSourceParameter(int index) const {
  if (index < 0 || index >= SourceParametersCount())
    throw runtime::EIndexOutOfBounds("Command-line argument index " + std::to_string(index) +
                                     " is out of range (0 to " + std::to_string(SourceParametersCount() - 1) + ")");
  return FSourceParameters[static_cast<std::size_t>(index)];
}

std::string TParametersParser::ExeName() const {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace vrk::objectmodel
