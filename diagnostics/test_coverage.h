#pragma once
// TTestCoverage: which configurations the result checks have exercised,
// per report of the report catalogue. Model checks are kept by call type
// and project type, cross-section checks also by cross-section type; the
// text (ToString) lists, per soil report, the configurations still missing
// ("***" lines) and the ones recorded, model reports first, then the
// cross-section reports. A report available with and without cross
// sections is listed in both halves.
//
// The configurations: the call types GeneratedMesh, Preview and
// CalculationResults and the project types 3DKindB, 2DKindA, 2DKindB,
// 2DKindC and 3DKindE that the report allows (2DKindB not beside 2DKindA,
// which covers it); for cross sections "2D" under the 2D project types,
// "Horizontal", "Vertical", "Free" and "3DLine" under the others.
//
// Lines are sorted case-insensitively by ASCII letters, the same in every
// locale. Entries are only ever appended. One recorder exists per process
// (Instance), made at start-up; the developer menu copies its text.

#include <cstdint>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/project_type.h"

namespace vrk::reports {
class TReportInfoManager;
class TReportInformation;
}  // namespace vrk::reports

namespace vrk::diagnostics {

enum TTestType { ttModel, ttCrossSection };

struct TTestData {
  TTestType TestType = ttModel;
  // The project's file name without its folder.
  std::string ModelName;
  int Step = 0;
  std::uint8_t CallType = 0;
  model::TAnalysisType AnalysisType = model::atUndefined;
  model::TProjectType ProjectType = model::ptUndefined;
  model::TCrossSectionType CrossSectionType = model::cstNone;
};

// What a check records of the project it ran on.
struct TCoverageProject {
  // With or without its folder.
  std::string FileName;
  int Step = 0;
  std::uint8_t CallType = 0;
  model::TAnalysisType AnalysisType = model::atUndefined;
  model::TProjectType ProjectType = model::ptUndefined;
};

class TTestCoverage {
 public:
  // Empty, for the catalogue's reports (the catalogue outlives it).
  explicit TTestCoverage(const reports::TReportInfoManager& catalogue);

  // Appends an entry to the list of the catalogue's report with the
  // report's ID; nothing when the catalogue has none.
  void AddModelTest(const reports::TReportInformation& report, const TCoverageProject& project);
  void AddCrossSectionTest(const reports::TReportInformation& report, const TCoverageProject& project,
                           model::TCrossSectionType crossSectionType);

  // Lines ended by CR LF.
  std::string ToString() const;

  const std::vector<std::vector<TTestData>>& Entries() const { return FModelTest; }

  // The process's recorder (null until made).
  static TTestCoverage* Instance();
  static void CreateInstance(const reports::TReportInfoManager& catalogue);
  static void FreeInstance();

 private:
  void Add(const reports::TReportInformation& report, TTestData data);

  const reports::TReportInfoManager& FCatalogue;
  std::vector<std::vector<TTestData>> FModelTest;
};

// "None", "Horizontal", "Vertical", "Free", "2D", "3DLine".
const std::string& CrossSectionTypeName(model::TCrossSectionType type);

}  // namespace vrk::diagnostics
