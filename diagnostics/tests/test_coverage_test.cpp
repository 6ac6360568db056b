// The coverage recorder's text over a small hand-made catalogue: what an
// empty recorder lists as missing, and what one recorded check changes.
#include <gtest/gtest.h>

#include <memory>

#include "diagnostics/test_coverage.h"
#include "model/definitions/data_model_texts.h"
#include "reports/report_information.h"

namespace vrk::diagnostics {
namespace {

reports::TReportInformation& AddReport(reports::TReportInfoManager& catalogue, int id, const char* description,
                                       model::TStructureTypeSet structures, model::TCrossSectionSet crossSections,
                                       model::TCallTypeSet callTypes, model::TProjectTypeSet projects) {
  auto report = std::make_unique<reports::TReportInformation>();
  report->SetID(id);
  report->SetDescription(description);
  report->SetStructureTypeSet(structures);
  report->SetCrossSectionModeSet(crossSections);
  report->SetCallTypeSet(callTypes);
  report->SetProjectTypeSet(projects);
  return *catalogue.ReportInformationList().Add(std::move(report));
}

TEST(TestCoverage, EmptyRecorderListsEveryAllowedConfigurationAndOneCheckRemovesItsLine) {
  model::InitializeDataModelTexts();
  using model::TCallType;
  reports::TReportInfoManager catalogue;
  // 2DKindB beside 2DKindA gives no configuration of its own; Preview is
  // not allowed here.
  reports::TReportInformation& total =
      AddReport(catalogue, 10, "Total displacements", {model::fsSoil}, {model::cstNone},
                {TCallType::GeneratedMesh, TCallType::CalculationResults}, {model::pt2DKindA, model::pt2DKindB});
  // Not soil: in neither half.
  AddReport(catalogue, 11, "Plate forces", {model::fsPlate}, {model::cstNone}, {TCallType::CalculationResults},
            {model::pt2DKindA});
  // Cross sections only: 2D under a 2D kind, four kinds under a 3D one.
  AddReport(catalogue, 12, "Cross-section stresses", {model::fsSoil}, {model::cstHorizontal, model::cstVertical},
            {TCallType::CalculationResults}, {model::pt2DKindC, model::pt3DKindB});
  // With and without cross sections: in both halves; 2DKindB alone counts.
  AddReport(catalogue, 13, "Pore pressures", {model::fsSoil}, {model::cstNone, model::cst2D}, {TCallType::Preview},
            {model::pt2DKindB});

  TTestCoverage coverage(catalogue);
  const std::string empty =
      "............. Model .........................\r\n"
      "Total displacements\r\n"
      "***\tCalculation results\t2DKindA\r\n"
      "***\tGenerated mesh\t2DKindA\r\n"
      "Pore pressures\r\n"
      "***\tStaged construction preview\t2DKindB\r\n"
      "............. Cross Section .........................\r\n"
      "Cross-section stresses\r\n"
      "***\t2D\tCalculation results\t2DKindC\r\n"
      "***\t3DLine\tCalculation results\t3DKindB\r\n"
      "***\tFree\tCalculation results\t3DKindB\r\n"
      "***\tHorizontal\tCalculation results\t3DKindB\r\n"
      "***\tVertical\tCalculation results\t3DKindB\r\n"
      "Pore pressures\r\n"
      "***\t2D\tStaged construction preview\t2DKindB\r\n";
  EXPECT_EQ(coverage.ToString(), empty);

  TCoverageProject project;
  project.FileName = "/data/projects/footing2d.v2dx";
  project.Step = 2;
  project.CallType = static_cast<std::uint8_t>(TCallType::CalculationResults);
  project.AnalysisType = model::atPlaneStrain;
  project.ProjectType = model::pt2DKindA;
  coverage.AddModelTest(total, project);
  ASSERT_EQ(coverage.Entries()[0].size(), 1u);
  EXPECT_EQ(coverage.Entries()[0][0].ModelName, "footing2d.v2dx");
  std::string expected = empty;
  expected.replace(expected.find("***\tCalculation results\t2DKindA\r\n"),
                   std::string("***\tCalculation results\t2DKindA\r\n").size(), "");
  expected.insert(expected.find("Pore pressures"), "\tCalculation results\t2DKindA\tfooting2d.v2dx\t2\r\n");
  EXPECT_EQ(coverage.ToString(), expected);

  // A report the catalogue does not hold records nothing.
  reports::TReportInformation stranger;
  stranger.SetID(99);
  coverage.AddCrossSectionTest(stranger, project, model::cst2D);
  EXPECT_EQ(coverage.ToString(), expected);
}

}  // namespace
}  // namespace vrk::diagnostics
