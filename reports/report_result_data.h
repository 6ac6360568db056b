#pragma once
// The chapter data handed to the report generator: one picture or text file
// per chapter in a working directory, and the index "Context.xml" listing
// the chapters in chapter order with general information as name/value
// pairs.
//
// TReportResultData collects the chapters, decides for each chapter file
// whether an existing file may be overwritten (asking through an injected
// provider, whose answer can hold for all further conflicts), and writes the
// index. One object serves one report run on the main thread.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vrk::reports {

enum TOverwriteAction { oaNone, oaSkip, oaOverwrite };

// What the user answered for one existing file: the action (oaNone when the
// question was dismissed) and whether it holds for all further conflicts.
struct TOverwriteAnswer {
  TOverwriteAction Action = oaNone;
  bool ApplyToAll = false;
};
// Asks about one existing file (its full path); the dialog of the GUI layer
// or a test supplies it.
using TOverwriteQuestion = std::function<TOverwriteAnswer(const std::string& filename)>;
using TProgressFunc = std::function<void(int nrRow, int nrImages)>;

struct TChapter {
  std::string Filename;     // full path of the chapter file
  std::string ChapterNr;    // dotted number such as "3.2"
  std::string Description;  // begins with the chapter number by convention
};

// "@" and "#" removed; : / \ , < > | * ? made "_"; a double quote made a
// blank. Applied to the whole file name, extension included.
std::string MakeValidReportFileName(const std::string& name);

// Chapter order: by the first dotted number in each description, part by
// part as integers, fewer parts first on a tie; no number sorts first.
// Negative, zero or positive like a comparison function.
int CompareChapters(const TChapter& a, const TChapter& b);

class TReportResultData {
 public:
  // A trailing "/" is added when missing.
  void SetReportDirectory(const std::string& directory);
  void SetWorkingDirectory(const std::string& directory);
  const std::string& ReportDirectory() const { return FReportDirectory; }
  const std::string& WorkingDirectory() const { return FWorkingDirectory; }

  void Add(const std::string& chapterNr, const std::string& description, const std::string& filename);
  // Replaces the line of that name, appends a new one, or removes it when
  // the value is empty.
  void AddGeneralInfoLine(const std::string& name, const std::string& value);
  void Progress(int nrRow, int nrImages) const;
  // True when the file does not exist; else the answer that holds for all
  // conflicts, or else the provider's answer (kept for all conflicts when
  // it says so and is not oaNone). Without a provider an existing file is
  // left in place.
  bool CanWriteFile(const std::string& filename);
  // Sorts the chapters and writes WorkingDirectory + "Context.xml" (UTF-8,
  // indented), replacing an existing file. Raises runtime::ERuntimeError
  // naming the file when it cannot be written.
  void SaveChapterFile();

  TProgressFunc OnProgress;
  TOverwriteQuestion AskOverwrite;
  TOverwriteAction OverwriteAction = oaNone;

  const std::vector<TChapter>& Chapters() const { return FChapterList; }
  const std::vector<std::pair<std::string, std::string>>& GeneralInfo() const { return FGeneralInfoStrings; }
  std::vector<int>& Steps() { return FSteps; }

 private:
  std::string FReportDirectory;
  std::string FWorkingDirectory;
  std::vector<TChapter> FChapterList;
  std::vector<std::pair<std::string, std::string>> FGeneralInfoStrings;
  std::vector<int> FSteps;
};

}  // namespace vrk::reports
