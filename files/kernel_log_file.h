#pragma once
// The calculation kernel's log of a running or finished calculation: an INI
// file with a "General" section (mode, type, error state, number of saved
// steps) and one "Step%.3d" section per step (lead number and whether the
// step finished with it). The kernel's process writes the file while this
// program reads it, so opening and every write retry (TKernelLogRetryPolicy).

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/ini_file.h"

namespace vrk::files {

enum TKernelCalcMode : std::uint8_t { kcmClassic, kcmAdvanced, kcmFlow };

// When sections are written, to the minute, as civil time of the local zone.
using TLogDateTime = std::chrono::local_seconds;
// The date-time that "0" stands for: 1899-12-30 00:00.
TLogDateTime ZeroLogDateTime();
// "dd-mm-yyyy hh:mm", the fixed form of the log, whatever the user's
// settings.
std::string LogDateTimeToText(TLogDateTime value);
// Reads the fixed form (also without the time, with one-digit day, month,
// hour or minute, with seconds, or with a two-digit year) and "0"; nothing
// for any other text.
std::optional<TLogDateTime> LogDateTimeFromText(std::string_view text);

// How often and how long apart opening and writing are tried. The defaults
// bridge the moments in which the kernel holds the file.
struct TKernelLogRetryPolicy {
  int OpenAttempts = 50;
  std::chrono::milliseconds OpenWait{200};
  int WriteAttempts = 5;
  std::chrono::milliseconds WriteWait{1000};
};

class TCustomLogSection {
 public:
  explicit TCustomLogSection(std::string sectionName) : FSectionName(std::move(sectionName)) {}
  virtual ~TCustomLogSection() = default;

  // The name the class supplies, else the one given at creation.
  std::string SectionName() const;
  TLogDateTime DateTime() const { return FDateTime; }

  bool Exists(const TIniFile& iniFile) const;
  // Erases the section when present; answers whether it is still there
  // afterwards (false also when it was absent).
  bool RemoveFromLog(TIniFile& iniFile) const;
  // Writes the section, stamped with the current local time; tries as often
  // as the policy says and answers whether one attempt succeeded.
  bool SaveToLog(TIniFile& iniFile, const TKernelLogRetryPolicy& policy);
  // Reads the section; false when a value could not be read (the values read
  // so far stay).
  virtual bool LoadFromLog(const TIniFile& iniFile);

 protected:
  virtual std::string ClassSectionName() const { return {}; }
  // One write attempt: the keys of the section in their order. Raises when
  // the file cannot be written.
  virtual void WriteToLog(TIniFile& iniFile);
  bool LoadBase(const TIniFile& iniFile);
  std::pair<std::string, std::string> BaseValue();

  TLogDateTime FDateTime = ZeroLogDateTime();

 private:
  std::string FSectionName;
};

class TGeneralLogSection : public TCustomLogSection {
 public:
  TGeneralLogSection() : TCustomLogSection("General") {}

  bool LoadFromLog(const TIniFile& iniFile) override;
  // Empty texts, version 0, error code -1, no steps, no parameters.
  void Clear();

  std::int64_t Version = 0;
  std::string CalcMode;
  std::string CalcType;
  std::int64_t ErrorCode = -1;
  std::string ErrorMsg;
  std::int64_t StepsCount = 0;
  std::vector<std::string> ErrorParams;

 protected:
  std::string ClassSectionName() const override { return "General"; }
  void WriteToLog(TIniFile& iniFile) override;
};

class TStepLogSection : public TCustomLogSection {
 public:
  explicit TStepLogSection(int number);

  bool LoadFromLog(const TIniFile& iniFile) override;

  int Number() const { return FNumber; }
  std::int64_t LeadNumber = -1;
  bool DoneWithLead = false;

 protected:
  std::string ClassSectionName() const override;
  void WriteToLog(TIniFile& iniFile) override;

 private:
  int FNumber;
};

class TKernelLogFile {
 public:
  // Opens the log and reads its general section. A file that exists but
  // cannot be read is tried again as the policy says; the last failure
  // reaches the caller. A missing file opens as an empty log.
  explicit TKernelLogFile(std::string logFileName, TKernelLogRetryPolicy policy = {});

  const TIniFile& IniFile() const { return FIniFile; }

  void RefreshGeneral();
  // Reads the general section again, so it follows a log still being written.
  std::int64_t GetStepsCount();
  // Reads step section "index" when the step exists.
  void RefreshStep(int index);
  // A step n exists while the general section, read again, counts steps, and
  // the steps known since opening reach n.
  bool HasStep(int stepNr);

  // -1 and false for a step that does not exist.
  std::int64_t GetStepLeadNr(int stepNr);
  bool GetStepDoneWithLead(int stepNr);
  // Change the values in memory when the step exists.
  void SetStepLeadNr(int stepNr, std::int64_t value);
  void SetStepDoneWithLead(int stepNr, bool value);
  // Sets a step's values and writes its section; a new step also raises
  // "StepsCount" and writes the general section.
  void AddStep(int stepId, std::int64_t leadNumber, bool doneWithLead);

  bool SaveGeneral();
  bool SaveStep(int stepNr);
  // Erases every step section from the file, last first, and writes the
  // general section with "StepsCount" 0.
  void RemoveAllSteps();

  // Adds a parameter unless the list holds it already (compared without
  // regard to case): its position, or -1 when it was present.
  int AddErrorParam(const std::string& param);
  // "NO_PARAM" for a position outside the list.
  std::string GetErrorParam(int paramIndex) const;
  // The whole list in its "ErrorParams" text form.
  std::string GetErrorParams() const;

  std::int64_t Version() const { return FGeneral.Version; }
  void SetVersion(std::int64_t value) { FGeneral.Version = value; }
  TKernelCalcMode CalcMode() const { return StrToCalcMode(FGeneral.CalcMode); }
  void SetCalcMode(TKernelCalcMode value) { FGeneral.CalcMode = CalcModeToStr(value); }
  std::int64_t ErrorCode() const { return FGeneral.ErrorCode; }
  void SetErrorCode(std::int64_t value) { FGeneral.ErrorCode = value; }
  const std::string& ErrorMsg() const { return FGeneral.ErrorMsg; }
  void SetErrorMsg(std::string value) { FGeneral.ErrorMsg = std::move(value); }
  TGeneralLogSection& General() { return FGeneral; }

  static std::string CalcModeToStr(TKernelCalcMode value);
  static TKernelCalcMode StrToCalcMode(std::string_view value);
  // The text of a calculation-type code; empty for an unknown code.
  static std::string CalcTypeToStr(int value);
  // 0 for a text that is not one of the calculation types (case matters).
  static int StrToCalcType(std::string_view value);

 private:
  // The record of a step, made when the step is first read or changed; the
  // log only holds records of the steps it touched, so a "StepsCount" that
  // claims billions of steps costs nothing.
  TStepLogSection& Step(int stepNr);

  TKernelLogRetryPolicy FPolicy;
  TIniFile FIniFile;
  TGeneralLogSection FGeneral;
  // Number of steps known since opening: those counted at opening, then one
  // more per added step.
  std::int64_t FStepListCount = 0;
  // Number of the last known step section; -1 when none.
  std::int64_t FLastStepNumber = -1;
  std::map<int, std::unique_ptr<TStepLogSection>> FSteps;
};

// The "ErrorParams" text of a list and back: items joined with "|"; an item
// holding a blank, a control character, a double quote or "|" is quoted with
// its double quotes doubled. Reading splits at "|" and blanks outside quotes.
std::string JoinErrorParams(const std::vector<std::string>& params);
std::vector<std::string> SplitErrorParams(std::string_view text);

}  // namespace vrk::files
