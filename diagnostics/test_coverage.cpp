/*
 * Records which reports have been tested, with which model, step, call type and project type, and
 * prints the result together with the combinations still untested. Entries are kept per report,
 * under the report's position in the catalogue list, so that list must keep its order and size
 * while an instance lives. The printed text walks the catalogue twice, for model tests and for
 * cross-section tests, and compares each combination a report allows with its recorded entries. A
 * single shared instance exists only between its creation and its release.
 */
#include "diagnostics/test_coverage.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "model/definitions/data_model_texts.h"
#include "model/definitions/data_model_types.h"
#include "reports/report_information.h"

namespace vrk::diagnostics {

namespace {

// Only the call and project types in these two tables can be reported as missing. Their order does
// not show, since the missing lines are sorted.
constexpr model::TCallType kCoverageCallTypes[] = {model::TCallType::GeneratedMesh, model::TCallType::Preview,
                                                   model::TCallType::CalculationResults};
constexpr model::TProjectType kCoverageProjectTypes[] = {model::pt3DKindB, model::pt2DKindA, model::pt2DKindB,
                                                         model::pt2DKindC, model::pt3DKindE};

// Decides which cross sections a project type needs: the 2D one alone, or the four others.
bool Is2DCoverageType(model::TProjectType type) {
  return type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindC;
}

std::string CallTypeText(std::uint8_t callType) {
  const auto& captions = model::CallTypeCaptions();
  // A value beyond the captions gives an empty column instead of reading past the end.
  return callType < captions.size() ? captions[callType] : std::string();
}

std::string ProjectTypeText(model::TProjectType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < model::kProjectTypeNames.size() ? std::string(model::kProjectTypeNames[index]) : std::string();
}

std::string EntryLine(const TTestData& entry) {
  // The leading tab leaves the first column empty, where a missing combination has "***", so the
  // columns that follow line up.
  std::string line = "\t";
  if (entry.TestType == ttCrossSection) line += CrossSectionTypeName(entry.CrossSectionType) + "\t";
  return line + CallTypeText(entry.CallType) + "\t" + ProjectTypeText(entry.ProjectType) + "\t" + entry.ModelName +
         "\t" + std::to_string(entry.Step);
}

// Case-insensitive by ASCII letters, whatever the locale.
void SortLines(std::vector<std::string>& lines) {
  // 'A' is 65 and becomes 97, 'a'; bytes outside A to Z, including those of UTF-8 letters, stay as
  // they are.
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
  // Stable, so lines that differ only in case keep the order in which they were added.
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
  });
}

// The configurations of the report: for each allowed call type and project
// type (2DKindB not beside 2DKindA).
template <class F>
void ForEachConfiguration(const reports::TReportInformation& report, F&& visit) {
  const model::TProjectTypeSet projects = report.ProjectTypeSet();
  for (model::TCallType callType : kCoverageCallTypes) {
    if (!report.CallTypeSet().Contains(callType)) continue;
    for (model::TProjectType projectType : kCoverageProjectTypes) {
      if (!projects.Contains(projectType)) continue;
      // A report that allows both types is expected to be tested with 2DKindA only. Tests recorded
      // with 2DKindB are still listed, but their absence is not. A report that allows every type
      // in the tables thus has 3 call types times 4 project types = 12 combinations.
      if (projectType == model::pt2DKindB && projects.Contains(model::pt2DKindA)) continue;
      visit(static_cast<std::uint8_t>(callType), projectType);
    }
  }
}

std::unique_ptr<TTestCoverage>& InstanceSlot() {
  // Holds null until an instance is created.
  static std::unique_ptr<TTestCoverage> instance;
  return instance;
}

}  // namespace

const std::string& CrossSectionTypeName(model::TCrossSectionType type) {
  // Indexed by the numeric value of the type, so the names must follow the order of the
  // enumeration. A value past the end answers an empty string. Both objects are static, which
  // keeps the returned reference valid.
  static const std::array<std::string, 6> names = {"None", "Horizontal", "Vertical", "Free", "2D", "3DLine"};
  static const std::string none;
  const auto index = static_cast<std::size_t>(type);
  return index < names.size() ? names[index] : none;
}

// Makes one empty list of tests for each report the catalogue holds at this moment.
TTestCoverage::TTestCoverage(const reports::TReportInfoManager& catalogue)
    : FCatalogue(catalogue), FModelTest(static_cast<std::size_t>(catalogue.ReportInformationList().Count())) {}

void TTestCoverage::Add(const reports::TReportInformation& report, TTestData data) {
  // The report is found by its ID, not by its address. One that is not in the catalogue is dropped
  // silently, and repeated tests are all kept.
  const int index = FCatalogue.ReportInformationList().IndexOfID(report.ID());
  if (index < 0 || index >= static_cast<int>(FModelTest.size())) return;
  FModelTest[static_cast<std::size_t>(index)].push_back(std::move(data));
}

void TTestCoverage::AddModelTest(const reports::TReportInformation& report, const TCoverageProject& project) {
  TTestData data;
  data.TestType = ttModel;
  // Only the file name is kept, so the printed text does not depend on the folder of the project.
  data.ModelName = std::filesystem::path(project.FileName).filename().string();
  data.Step = project.Step;
  data.CallType = project.CallType;
  data.AnalysisType = project.AnalysisType;
  data.ProjectType = project.ProjectType;
  Add(report, std::move(data));
}

void TTestCoverage::AddCrossSectionTest(const reports::TReportInformation& report, const TCoverageProject& project,
                                        model::TCrossSectionType crossSectionType) {
  TTestData data;
  data.TestType = ttCrossSection;
  data.ModelName = std::filesystem::path(project.FileName).filename().string();
  data.Step = project.Step;
  data.CallType = project.CallType;
  data.AnalysisType = project.AnalysisType;
  data.ProjectType = project.ProjectType;
  // The one value a model test does not set; the coverage check compares it, so each kind of cross
  // section counts separately.
  data.CrossSectionType = crossSectionType;
  Add(report, std::move(data));
}

std::string TTestCoverage::ToString() const {
  const reports::TReportInformationList& reports = FCatalogue.ReportInformationList();
  // Compared with a report's whole set of modes, to leave out of the second part the reports that
  // allow no cross section.
  const model::TCrossSectionSet onlyNone{model::cstNone};
  std::vector<std::string> lines;
  // Collects a report's entries of both test types; a cross-section entry is recognisable by its
  // extra first column.
  const auto entriesOf = [&](std::size_t index) {
    std::vector<std::string> entries;
    if (index < FModelTest.size())
      for (const TTestData& entry : FModelTest[index]) entries.push_back(EntryLine(entry));
    SortLines(entries);
    return entries;
  };

  lines.push_back("............. Model .........................");
  for (int i = 0; i < reports.Count(); ++i) {
    const reports::TReportInformation& report = *reports.Items(i);
    // A report that allows "none" beside real cross sections appears in both parts of the text.
    if (!report.StructureTypeSet().Contains(model::fsSoil) || !report.CrossSectionModeSet().Contains(model::cstNone))
      continue;
    lines.push_back(report.DescriptionWithUnits());
    std::vector<std::string> missing;
    ForEachConfiguration(report, [&](std::uint8_t callType, model::TProjectType projectType) {
      const std::vector<TTestData>& entries = FModelTest[static_cast<std::size_t>(i)];
      // One test is enough, whatever its model or step.
      const bool covered = std::any_of(entries.begin(), entries.end(), [&](const TTestData& entry) {
        return entry.TestType == ttModel && entry.ProjectType == projectType && entry.CallType == callType;
      });
      if (!covered) missing.push_back("***\t" + CallTypeText(callType) + "\t" + ProjectTypeText(projectType));
    });
    // Sorted apart from the recorded entries, so the gaps come first under each report.
    SortLines(missing);
    lines.insert(lines.end(), missing.begin(), missing.end());
    const std::vector<std::string> entries = entriesOf(static_cast<std::size_t>(i));
    lines.insert(lines.end(), entries.begin(), entries.end());
  }

  lines.push_back("............. Cross Section .........................");
  for (int i = 0; i < reports.Count(); ++i) {
    const reports::TReportInformation& report = *reports.Items(i);
    if (!report.StructureTypeSet().Contains(model::fsSoil) || report.CrossSectionModeSet() == onlyNone) continue;
    lines.push_back(report.DescriptionWithUnits());
    std::vector<std::string> missing;
    ForEachConfiguration(report, [&](std::uint8_t callType, model::TProjectType projectType) {
      std::vector<model::TCrossSectionType> kinds;
      // For each call type, a report that allows all five project types needs 4 + 1 + 1 + 4 = 10
      // cross sections, as 2DKindB drops out beside 2DKindA; over three call types that makes 30.
      if (Is2DCoverageType(projectType))
        kinds = {model::cst2D};
      else
        kinds = {model::cstHorizontal, model::cstVertical, model::cstFree, model::cst3DLine};
      const std::vector<TTestData>& entries = FModelTest[static_cast<std::size_t>(i)];
      for (model::TCrossSectionType kind : kinds) {
        const bool covered = std::any_of(entries.begin(), entries.end(), [&](const TTestData& entry) {
          return entry.TestType == ttCrossSection && entry.ProjectType == projectType && entry.CallType == callType &&
                 entry.CrossSectionType == kind;
        });
        if (!covered)
          missing.push_back("***\t" + CrossSectionTypeName(kind) + "\t" + CallTypeText(callType) + "\t" +
                            ProjectTypeText(projectType));
      }
    });
    SortLines(missing);
    lines.insert(lines.end(), missing.begin(), missing.end());
    const std::vector<std::string> entries = entriesOf(static_cast<std::size_t>(i));
    lines.insert(lines.end(), entries.begin(), entries.end());
  }

  std::string text;
  // The last line gets its line end too.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Null before creation and after release, so callers have to test it.
TTestCoverage* TTestCoverage::Instance() { return InstanceSlot().get(); }

void TTestCoverage::CreateInstance(const reports::TReportInfoManager& catalogue) {
  // Creating again destroys the earlier instance with its recorded tests, so pointers obtained
  // before must not be used any more.
  InstanceSlot() = std::make_unique<TTestCoverage>(catalogue);
}

// Does nothing when there is no instance.
void TTestCoverage::FreeInstance() { InstanceSlot().reset(); }

}  // namespace vrk::diagnostics
