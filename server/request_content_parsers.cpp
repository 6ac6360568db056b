#include "server/request_content_parsers.h"

#include <mutex>
#include <set>
#include <vector>

#include "runtime/text_utils.h"
#include "server/content_json.h"

namespace vrk::server {

namespace {

struct TParserRegistryData {
  std::mutex Lock;
  std::vector<TRCParserClass> Classes;
};

TParserRegistryData& ParserRegistry() {
  static TParserRegistryData data;
  return data;
}

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

std::vector<std::string> NonEmptyLines(std::string_view value) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == '\r' || value[i] == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += value[i];
    }
  }
  return lines;
}

}  // namespace

void TRCParserRegistry::AddParserClass(TRCParserClass parserClass) {
  TParserRegistryData& data = ParserRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  for (const TRCParserClass& known : data.Classes)
    if (known.Name == parserClass.Name) return;
  data.Classes.push_back(std::move(parserClass));
}

void TRCParserRegistry::Clear() {
  TParserRegistryData& data = ParserRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  data.Classes.clear();
}

std::unique_ptr<TRequestContentParser> TRCParserRegistry::CreateRCParserFor(const TRequestInfo& request) {
  TParserRegistryData& data = ParserRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  const TRCParserClass* best = nullptr;
  int bestScore = -1;
  for (const TRCParserClass& parserClass : data.Classes) {
    const int score = parserClass.GetSupportScore(request);
    if (score < 0) continue;
    if (score == 0) return parserClass.Create();
    if (best == nullptr || score < bestScore) {
      best = &parserClass;
      bestScore = score;
    }
  }
  return best != nullptr ? best->Create() : nullptr;
}

void TRCParserRegistry::RegisterStandardParsers() {
  AddParserClass(
      {"URL", &TRequestContentParserURL::GetSupportScore, [] { return std::make_unique<TRequestContentParserURL>(); }});
  AddParserClass({"JSON", &TRequestContentParserJSON::GetSupportScore,
                  [] { return std::make_unique<TRequestContentParserJSON>(); }});
}

int TRequestContentParserJSON::GetSupportScore(const TRequestInfo& request) {
  const std::string type = runtime::LowerCase(request.ContentType);
  return EndsWith(type, "json") || EndsWith(type, "javascript") ? 0 : -1;
}

std::unique_ptr<TVASContentData> TRequestContentParserJSON::GetVASContent(const TRequestInfo& request) const {
  try {
    return TCSJSON::CreateContentDataFromString(request.Body);
  } catch (const EContentDuplicateKey&) {
    throw;
  } catch (const std::exception&) {
    return nullptr;
  }
}

int TRequestContentParserURL::GetSupportScore(const TRequestInfo& request) {
  if (runtime::SameText(request.ContentType, "application/x-www-form-urlencoded")) return 0;
  return request.Command == "GET" ? 0 : -1;
}

std::unique_ptr<TVASContentData> TRequestContentParserURL::GetVASContent(const TRequestInfo& request) const {
  static constexpr std::string_view kPrefix = "action.";
  auto content = std::make_unique<TCDObject>();
  TCDObject& action = content->AddObject("action");
  for (const auto& [name, value] : request.Params) {
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    TCDArray& lines = action.AddArray(name.substr(kPrefix.size()));
    for (std::string& line : NonEmptyLines(value)) lines.AddString(std::move(line));
  }
  return content;
}

}  // namespace vrk::server
