#pragma once
// A model-view project over a reference project (footing2d, footing3d)
// loaded at phase 0 with its stresses and pore pressures, answering the
// real report catalogue and its result data model: what cross-section
// views need of a project, for the tests of their view data, factory and
// forms. The report catalogue must be initialised by the test.

#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "reports/report_manager.h"
#include "results/store/result_groups.h"
#include "visualization/tests/model_view_fake_project.h"

#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::visualization::cross_section_testing {

using results::data_loader_testing::kFooting2D;
using results::data_loader_testing::kFooting3D;
using results::data_loader_testing::TProjectFiles;

class TSectionProject : public viewdata_test::TModelViewFakeProject {
 public:
  explicit TSectionProject(const TProjectFiles& files)
      : TModelViewFakeProject(files.Is3D), Copy(files, model::TCallType::CalculationResults), Loader(Copy.NewLoader()) {
    EXPECT_TRUE(Loader->Load(0, 0)) << Loader->LoadProblems();
    const results::TResultGroupSet groups = {results::rgStresses, results::rgSteadyPorePressure,
                                             results::rgExcessPorePressure};
    Copy.Model->SetLoadedResultGroups(Copy.Model->LoadedResultGroups() + groups);
    EXPECT_TRUE(Loader->LoadResultGroups(groups)) << Loader->LoadProblems();
    Copy.Model->SetOnPrepareResultData([](std::span<const model::TContourType>) {});
    Base.Model_.Diag = Copy.Model->MeshDiag();
  }
  results::TDataModel* ResultDataModel() override { return Copy.Model.get(); }
  const reports::TReportInformationList& ReportCatalogue() const override {
    return reports::OutputReportInfoManager()->ReportInformationList();
  }
  TDisplayManProjectData DisplayProjectData() const override {
    TDisplayManProjectData data;
    data.ProjectType = Is3D() ? model::pt3DKindA : model::pt2DKindA;
    data.CallType = model::TCallType::CalculationResults;
    data.MeshDiagonal = Copy.Model->MeshDiag();
    return data;
  }

  results::data_loader_testing::TOpenedProjectCopy Copy;
  std::unique_ptr<results::TDataLoader> Loader;
};

}  // namespace vrk::visualization::cross_section_testing
