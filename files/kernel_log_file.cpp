/*
 * Moves the kernel's log between an INI file and memory. Each section object copies its keys to
 * and from its own fields; SaveToLog adds the retries, while loading turns EFilesError into false.
 * TKernelLogFile holds one general section and a map of step records made on demand. Access to a
 * step by number passes through HasStep, which reads the general section again. General values
 * changed in memory therefore need SaveGeneral before the next step call, or the file's values
 * replace them.
 */
#include "files/kernel_log_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <thread>

#include "files/files_errors.h"
#include "runtime/text_utils.h"

namespace vrk::files {

namespace {

using namespace std::chrono;

struct TCalcTypeText {
  int Code;
  std::string_view Text;
};

// The texts are the kernel's; 125 really ends with an unmatched ")".
constexpr std::array<TCalcTypeText, 29> kCalcTypeTexts = {{
    {10, "K0"},
    {15, "K0 + SteadyState"},
    {70, "Plastic Drained"},
    {71, "Plastic Drained (updated mesh)"},
    {72, "Safety Drained"},
    {73, "Safety Drained + UpdatedMesh"},
    {75, "Plastic Drained + SteadyState"},
    {76, "Plastic Drained (updated mesh) + SteadyState"},
    {77, "Plastic Drained + Transient"},
    {78, "Plastic Drained (updated mesh) + Transient"},
    {80, "Plastic"},
    {81, "Plastic (updated mesh)"},
    {82, "Safety Undrained"},
    {83, "Safety Undrained (updated mesh)"},
    {85, "Plastic + SteadyState"},
    {86, "Plastic (updated mesh) + SteadyState"},
    {87, "Plastic + Transient"},
    {88, "Plastic (updated mesh) + Transient"},
    {120, "Consolidation EPP"},
    {121, "Consolidation EPP (updated mesh)"},
    {125, "Consolidation EPP + SteadyState)"},
    {126, "Consolidation EPP (updated mesh) + SteadyState"},
    {130, "Consolidation TPP"},
    {140, "GWF SteadyState"},
    {150, "GWF Transient"},
    {250, "DynamicAnalysis Drained"},
    {260, "DynamicAnalysis Undrained"},
    {270, "Free Vibration Drained"},
    {280, "Free Vibration Undrained"},
}};

// Indexed by TKernelCalcMode, so the order must stay that of the enum.
constexpr std::array<std::string_view, 3> kCalcModeTexts = {"Classic", "Advanced", "Flow"};

// Reads one to "maxDigits" decimal digits at "pos".
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits) {
  // The digit limit also keeps "value" far from overflow, as callers ask for at most 4 digits. A
  // further digit is left at "pos", where the caller's next check rejects it: "123-" with a limit
  // of 2 gives 12 and stops before the "3".
  const std::size_t start = pos;
  int value = 0;
  while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
    value = value * 10 + (text[pos++] - '0');
  if (pos == start) return std::nullopt;
  return value;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// "True"/"False" in any case, or a number (0 false); anything else false.
bool ParseBoolean(std::string_view text) {
  if (runtime::SameText(text, "true")) return true;
  if (runtime::SameText(text, "false")) return false;
  const auto number = TIniFile::ParseInteger(text);
  return number.has_value() && *number != 0;
}

TLogDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0. The seconds are dropped, so the stamp in
  // memory equals the one the log text can hold.
  const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                            day{static_cast<unsigned>(local.tm_mday)}};
  return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min};
}

}  // namespace

TLogDateTime ZeroLogDateTime() { return local_days{year{1899} / December / 30}; }

std::string LogDateTimeToText(TLogDateTime value) {
  // Rounds down, not towards zero, because times before 1970 are negative: 1969-12-31 23:00 is
  // -3600 seconds, which floor splits into day -1 and 23:00, while truncation would give day 0 and
  // a negative time. The zero date of 1899 lies in that range.
  const local_days date = floor<days>(value);
  const year_month_day ymd{date};
  const hh_mm_ss<seconds> time{floor<seconds>(value - date)};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02u-%02u-%04d %02d:%02d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  return buffer;
}

std::optional<TLogDateTime> LogDateTimeFromText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // LoadBase passes "0" for a missing "DateTime" key, so a section without a stamp loads with the
  // zero date instead of failing.
  if (text == "0") return ZeroLogDateTime();
  std::size_t pos = 0;
  const auto d = ReadNumber(text, pos, 2);
  if (!d || !Expect(text, pos, '-')) return std::nullopt;
  const auto m = ReadNumber(text, pos, 2);
  if (!m || !Expect(text, pos, '-')) return std::nullopt;
  // The number of digits decides about the century, not the value: "49" becomes 2049 and "50"
  // becomes 1950, but "0050" stays year 50.
  const std::size_t yearStart = pos;
  auto y = ReadNumber(text, pos, 4);
  if (!y) return std::nullopt;
  // A two-digit year lies within 50 years of 2000, as the platform reads it.
  if (pos - yearStart <= 2) *y += *y < 50 ? 2000 : 1900;
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  if (!date.ok()) return std::nullopt;
  TLogDateTime result = local_days{date};
  if (pos == text.size()) return result;
  if (!Expect(text, pos, ' ')) return std::nullopt;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const auto h = ReadNumber(text, pos, 2);
  if (!h || !Expect(text, pos, ':')) return std::nullopt;
  const auto mi = ReadNumber(text, pos, 2);
  if (!mi || *h > 23 || *mi > 59) return std::nullopt;
  int s = 0;
  if (pos < text.size()) {
    if (!Expect(text, pos, ':')) return std::nullopt;
    const auto sec = ReadNumber(text, pos, 2);
    if (!sec || *sec > 59 || pos != text.size()) return std::nullopt;
    s = *sec;
  }
  return result + hours{*h} + minutes{*mi} + seconds{s};
}

std::string JoinErrorParams(const std::vector<std::string>& params) {
  std::string result;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) result += '|';
    const std::string& item = params[i];
    // An empty item is quoted too: a list with one empty item would otherwise give an empty text
    // and come back as an empty list. The cast keeps bytes above 127 from counting as negative,
    // and so as blanks, where char is signed. The items a b, c and d"e become "a b"|c|"d""e".
    const bool quote = item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
                         return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '|';
                       });
    if (!quote) {
      result += item;
      continue;
    }
    result += '"';
    for (char c : item) {
      if (c == '"') result += '"';
      result += c;
    }
    result += '"';
  }
  return result;
}

// Each round starts at a character that is not blank and consumes at least one, so the loop ends.
// A blank separates items as "|" does: a b|c gives a, b and c, while a||b gives a, an empty item
// and b.
std::vector<std::string> SplitErrorParams(std::string_view text) {
  std::vector<std::string> result;
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t pos = 0;
  while (pos < text.size() && blank(text[pos])) ++pos;
  while (pos < text.size()) {
    std::string item;
    if (text[pos] == '"') {
      ++pos;
      while (pos < text.size()) {
        if (text[pos] == '"') {
          // A doubled quote stands for one quote inside the item; a single one closes it. Without
          // a closing quote the item runs to the end of the text.
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            item += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        item += text[pos++];
      }
    } else {
      while (pos < text.size() && !blank(text[pos]) && text[pos] != '|') item += text[pos++];
    }
    result.push_back(std::move(item));
    while (pos < text.size() && blank(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == '|') {
      ++pos;
      while (pos < text.size() && blank(text[pos])) ++pos;
      if (pos == text.size()) result.emplace_back();
    }
  }
  return result;
}

// --- Sections ---------------------------------------------------------------

std::string TCustomLogSection::SectionName() const {
  std::string name = ClassSectionName();
  return name.empty() ? FSectionName : name;
}

bool TCustomLogSection::Exists(const TIniFile& iniFile) const { return iniFile.SectionExists(SectionName()); }

bool TCustomLogSection::RemoveFromLog(TIniFile& iniFile) const {
  if (!Exists(iniFile)) return false;
  iniFile.EraseSection(SectionName());
  return Exists(iniFile);
}

bool TCustomLogSection::SaveToLog(TIniFile& iniFile, const TKernelLogRetryPolicy& policy) {
  // At least one attempt is made, even with a policy of 0 or less. Waits lie only between
  // attempts, so the default 5 attempts block the calling thread for up to 4 waits of one second.
  // Exceptions other than EFilesError leave at once.
  for (int attempt = 1; attempt <= std::max(policy.WriteAttempts, 1); ++attempt) {
    try {
      WriteToLog(iniFile);
      return true;
    } catch (const EFilesError&) {
      if (attempt < policy.WriteAttempts) std::this_thread::sleep_for(policy.WriteWait);
    }
  }
  return false;
}

std::pair<std::string, std::string> TCustomLogSection::BaseValue() {
  // The stamp is taken anew on each attempt, and FDateTime changes even when the write then fails.
  FDateTime = LocalNow();
  return {"DateTime", LogDateTimeToText(FDateTime)};
}

void TCustomLogSection::WriteToLog(TIniFile& iniFile) { iniFile.WriteValues(SectionName(), {BaseValue()}); }

bool TCustomLogSection::LoadBase(const TIniFile& iniFile) {
  try {
    const auto value = LogDateTimeFromText(iniFile.ReadString(SectionName(), "DateTime", "0"));
    if (!value) return false;
    FDateTime = *value;
    return true;
  } catch (const EFilesError&) {
    return false;
  }
}

bool TCustomLogSection::LoadFromLog(const TIniFile& iniFile) { return LoadBase(iniFile); }

void TGeneralLogSection::Clear() {
  Version = 0;
  CalcMode.clear();
  CalcType.clear();
  ErrorCode = -1;
  ErrorMsg.clear();
  StepsCount = 0;
  ErrorParams.clear();
}

bool TGeneralLogSection::LoadFromLog(const TIniFile& iniFile) {
  if (!LoadBase(iniFile)) return false;
  try {
    // One read of the section: the kernel may rewrite the file between keys.
    const TIniFile::TKeyValues values = iniFile.ReadSection(SectionName());
    const auto find = [&](std::string_view key) -> std::optional<std::string> {
      for (const auto& [name, value] : values)
        if (runtime::SameText(name, key)) return value;
      return std::nullopt;
    };
    // A missing key and a text that is no integer both give the fallback, so nothing of an earlier
    // read remains in these fields.
    const auto integer = [&](std::string_view key, std::int64_t fallback) {
      const auto text = find(key);
      return text ? TIniFile::ParseInteger(*text).value_or(fallback) : fallback;
    };
    Version = integer("Version", 0);
    CalcMode = find("CalcMode").value_or("");
    CalcType = find("CalcType").value_or("");
    ErrorCode = integer("ErrorCode", -1);
    ErrorMsg = find("ErrorMsg").value_or("");
    StepsCount = integer("StepsCount", 0);
    ErrorParams = SplitErrorParams(find("ErrorParams").value_or(""));
    return true;
  } catch (const EFilesError&) {
    return false;
  }
}

void TGeneralLogSection::WriteToLog(TIniFile& iniFile) {
  iniFile.WriteValues(SectionName(), {{"Version", std::to_string(Version)},
                                      {"CalcMode", CalcMode},
                                      {"CalcType", CalcType},
                                      {"ErrorCode", std::to_string(ErrorCode)},
                                      {"ErrorMsg", ErrorMsg},
                                      {"StepsCount", std::to_string(StepsCount)},
                                      {"ErrorParams", JoinErrorParams(ErrorParams)},
                                      BaseValue()});
}

TStepLogSection::TStepLogSection(int number) : TCustomLogSection(""), FNumber(number) {}

std::string TStepLogSection::ClassSectionName() const {
  char buffer[24];
  // Pads to at least three digits: 7 gives "Step007" and 1234 gives "Step1234". RemoveAllSteps
  // recognises step sections by this form.
  std::snprintf(buffer, sizeof buffer, "Step%.3d", FNumber);
  return buffer;
}

bool TStepLogSection::LoadFromLog(const TIniFile& iniFile) {
  bool ok = true;
  try {
    LeadNumber = iniFile.ReadInteger(SectionName(), "LeadNumber", -1);
    DoneWithLead = ParseBoolean(iniFile.ReadString(SectionName(), "LeadFinished", "false"));
  } catch (const EFilesError&) {
    ok = false;
  }
  // LoadBase stands first so that the stamp is read even when the values above failed; with "ok"
  // first, the short circuit would skip it.
  return LoadBase(iniFile) && ok;
}

void TStepLogSection::WriteToLog(TIniFile& iniFile) {
  iniFile.WriteValues(
      SectionName(),
      {BaseValue(), {"LeadNumber", std::to_string(LeadNumber)}, {"LeadFinished", DoneWithLead ? "True" : "False"}});
}

// --- The log ----------------------------------------------------------------

TKernelLogFile::TKernelLogFile(std::string logFileName, TKernelLogRetryPolicy policy)
    : FPolicy(policy), FIniFile(std::move(logFileName)) {
  const int attempts = std::max(FPolicy.OpenAttempts, 1);
  // ReadSections is the call that makes an unreadable file raise and so be tried again;
  // LoadFromLog alone would swallow the EFilesError and return false. The defaults give 50
  // attempts with 49 waits of 200 ms, so 9.8 seconds of waiting at most.
  for (int attempt = 1;; ++attempt) {
    try {
      FGeneral = TGeneralLogSection();
      // The result is deliberately not used: an unreadable general section
      // leaves its cleared values.
      (void)FIniFile.ReadSections();
      FGeneral.LoadFromLog(FIniFile);
      // A negative count in the file is taken as 0. A count of 12 makes 0 to 11 the known steps; a
      // count of 0 gives the last number -1, with which HasStep is false for every number.
      FStepListCount = std::max<std::int64_t>(FGeneral.StepsCount, 0);
      FLastStepNumber = FStepListCount - 1;
      return;
    } catch (const EFilesError&) {
      if (attempt >= attempts) throw;
      std::this_thread::sleep_for(FPolicy.OpenWait);
    }
  }
}

// The result is ignored: after a failed read the step count in memory stays. The number of known
// steps is not changed here, so steps the kernel adds after opening do not become reachable
// through HasStep.
void TKernelLogFile::RefreshGeneral() { FGeneral.LoadFromLog(FIniFile); }

std::int64_t TKernelLogFile::GetStepsCount() {
  RefreshGeneral();
  return FGeneral.StepsCount;
}

bool TKernelLogFile::HasStep(int stepNr) {
  // With 3 steps counted at opening, steps 0 to 2 exist. If the file now counts 5, it is still 0
  // to 2; if it now counts 0, none exists.
  return GetStepsCount() != 0 && FStepListCount > 0 && stepNr >= 0 && FLastStepNumber >= stepNr;
}

TStepLogSection& TKernelLogFile::Step(int stepNr) {
  // Does not ask whether the step exists, and reads nothing from the file: a new record holds -1
  // and false until RefreshStep or a setter fills it.
  auto& section = FSteps[stepNr];
  if (!section) section = std::make_unique<TStepLogSection>(stepNr);
  return *section;
}

void TKernelLogFile::RefreshStep(int index) {
  if (HasStep(index)) Step(index).LoadFromLog(FIniFile);
}

std::int64_t TKernelLogFile::GetStepLeadNr(int stepNr) { return HasStep(stepNr) ? Step(stepNr).LeadNumber : -1; }

bool TKernelLogFile::GetStepDoneWithLead(int stepNr) { return HasStep(stepNr) && Step(stepNr).DoneWithLead; }

void TKernelLogFile::SetStepLeadNr(int stepNr, std::int64_t value) {
  if (HasStep(stepNr)) Step(stepNr).LeadNumber = value;
}

void TKernelLogFile::SetStepDoneWithLead(int stepNr, bool value) {
  if (HasStep(stepNr)) Step(stepNr).DoneWithLead = value;
}

void TKernelLogFile::AddStep(int stepId, std::int64_t leadNumber, bool doneWithLead) {
  // Must be asked before the counters change below, since the raised numbers would make the new
  // step look like an existing one.
  const bool existing = HasStep(stepId);
  TStepLogSection& step = Step(stepId);
  step.LeadNumber = leadNumber;
  step.DoneWithLead = doneWithLead;
  // The step's section is written before the raised "StepsCount", so when both writes succeed a
  // reader that sees the new count also finds the section.
  step.SaveToLog(FIniFile, FPolicy);
  if (existing) return;
  ++FStepListCount;
  FLastStepNumber = stepId;
  ++FGeneral.StepsCount;
  SaveGeneral();
}

bool TKernelLogFile::SaveGeneral() { return FGeneral.SaveToLog(FIniFile, FPolicy); }

bool TKernelLogFile::SaveStep(int stepNr) { return HasStep(stepNr) && Step(stepNr).SaveToLog(FIniFile, FPolicy); }

void TKernelLogFile::RemoveAllSteps() {
  // The sections the file really holds, last first; a "StepsCount" that
  // claims more steps than the file has costs nothing.
  std::vector<int> numbers;
  for (const std::string& name : FIniFile.ReadSections()) {
    if (name.size() < 5 || !runtime::SameText(std::string_view(name).substr(0, 4), "Step")) continue;
    const auto number = TIniFile::ParseInteger(std::string_view(name).substr(4));
    // The bound is checked before the cast to int. The name must also be exactly the one built
    // from the number, since RemoveFromLog erases by that name: "Step007" passes, while "Step7"
    // would be looked for as "Step007" and is left alone.
    if (number && *number >= 0 && *number <= INT32_MAX &&
        TStepLogSection(static_cast<int>(*number)).SectionName() == name)
      numbers.push_back(static_cast<int>(*number));
  }
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (int number : numbers) {
    TStepLogSection(number).RemoveFromLog(FIniFile);
    if (FGeneral.StepsCount > 0) --FGeneral.StepsCount;
  }
  FSteps.clear();
  FStepListCount = 0;
  FLastStepNumber = -1;
  FGeneral.StepsCount = 0;
  SaveGeneral();
}

int TKernelLogFile::AddErrorParam(const std::string& param) {
  for (const std::string& existing : FGeneral.ErrorParams)
    if (runtime::SameText(existing, param)) return -1;
  // Changes only the list in memory; SaveGeneral writes it, and a refresh before that brings back
  // the file's list. The returned position is the one GetErrorParam takes.
  FGeneral.ErrorParams.push_back(param);
  return static_cast<int>(FGeneral.ErrorParams.size()) - 1;
}

std::string TKernelLogFile::GetErrorParam(int paramIndex) const {
  if (paramIndex < 0 || static_cast<std::size_t>(paramIndex) >= FGeneral.ErrorParams.size()) return "NO_PARAM";
  return FGeneral.ErrorParams[static_cast<std::size_t>(paramIndex)];
}

std::string TKernelLogFile::GetErrorParams() const { return JoinErrorParams(FGeneral.ErrorParams); }

std::string TKernelLogFile::CalcModeToStr(TKernelCalcMode value) {
  // A value outside the enum gives "Classic" instead of reading past the array.
  return std::string(kCalcModeTexts[static_cast<std::size_t>(value) < kCalcModeTexts.size() ? value : kcmClassic]);
}

TKernelCalcMode TKernelLogFile::StrToCalcMode(std::string_view value) {
  if (value == "Advanced") return kcmAdvanced;
  if (value == "Flow") return kcmFlow;
  return kcmClassic;
}

std::string TKernelLogFile::CalcTypeToStr(int value) {
  for (const TCalcTypeText& entry : kCalcTypeTexts)
    if (entry.Code == value) return std::string(entry.Text);
  return {};
}

int TKernelLogFile::StrToCalcType(std::string_view value) {
  for (const TCalcTypeText& entry : kCalcTypeTexts)
    if (entry.Text == value) return entry.Code;
  // No entry has the code 0, so 0 cannot be mistaken for a type. The text must match to the
  // character, including the unmatched ")" of code 125.
  return 0;
}

}  // namespace vrk::files
