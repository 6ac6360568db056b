/*
 * Copies a calculated project, loads one step of one phase into its data model and serves the
 * result through ITableProject. The constructor does the loading, while the phase results and the
 * entity model are built from the same copy when first asked for and then kept. Names and texts
 * come partly from the project's description and partly from constants, and tests can set public
 * fields to vary some answers.
 */
#pragma once
// The calculated 2D reference project (the copy kept in results/tests/data)
// loaded at a step, answered to the tables as an opened project would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "files/project/phase_results.h"
#include "model/entities/entity_model.h"
#include "results/datamodel/data_model_entity_source.h"
#include "results/store/result_groups.h"
#include "tables/table_project.h"

// The opened-project helper of the results tests reads its projects from
// the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
// Code in the included header expands the macro to the results data; the pop then gives the
// including test its own value back.
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::tables::testing {

class TFootingProject : public ITableProject {
 public:
  // A failed load counts as a test failure, yet the object is still made; Loaded tells a test
  // whether its data can be used.
  explicit TFootingProject(
      int step, int phase,
      const results::data_loader_testing::TProjectFiles& files = results::data_loader_testing::kFooting2D,
      model::TCallType callType = model::TCallType::CalculationResults,
      std::initializer_list<model::TContourType> resultsToLoad = {})
      : Copy(files, callType), FCallType(callType), FFiles(files) {
    // The quantities' result groups come with the step (an opened project
    // loads them when a view asks).
    if (resultsToLoad.size() > 0)
      Copy.Model->SetInitialResultGroups(Copy.Model->InitialResultGroups() + results::CreateContourList(resultsToLoad));
    Loader = Copy.NewLoader();
    Loaded = Loader->Load(step, phase);
    EXPECT_TRUE(Loaded) << Loader->LoadProblems();
  }

  results::TDataModel* DataModel() override { return Copy.Model.get(); }
  // Read once, through the constructor's loader. Later calls return the same object, so a failed
  // load is reported once and not retried.
  files::TPhaseResults* PhaseResults() override {
    if (!FPhaseResults) {
      FPhaseResults = std::make_unique<files::TPhaseResults>(&Copy.Phases, *Copy.Dir, false);
      EXPECT_TRUE(Loader->LoadPhaseResults(*FPhaseResults)) << Loader->LoadProblems();
      FPhaseResults->FixCalcInfo();
    }
    return FPhaseResults.get();
  }
  // One source object fills both roles the model asks for; it is declared before the model so that
  // it is destroyed after it.
  model::TModel* EntityModel() override {
    if (!FEntityModel) {
      FEntitySource = std::make_unique<results::TDataModelEntitySource>(*Copy.Model, *Copy.Dir);
      FEntityModel = std::make_unique<model::TModel>(*FEntitySource, *FEntitySource);
    }
    return FEntityModel.get();
  }
  const model::TPhaseDataList* PhaseList() const override { return &Copy.Phases; }
  visualization::IVisualizationProject* VisualizationProject() override { return Visualization; }
  bool Is3D() const override { return FFiles.Is3D; }
  model::TCallType CallType() const override { return FCallType; }
  // The override changes this answer alone; Is3D and the loaded data stay those of the project.
  model::TProjectType ProjectType() const override { return ProjectTypeOverride.value_or(Copy.Dir->ProjectType()); }
  std::string HomeProjectName() const override { return FFiles.Name; }
  // An invented folder, while ProjectDirectoryName gives the copy's own. Both end in a slash.
  std::string HomeProjectDirectoryName() const override { return "/projects/" + FFiles.DataFolder + "/"; }
  std::string ProjectFileExtension() const override { return ".v2dx"; }
  std::string ProjectDirectoryExtension() const override { return ".v2dxdat"; }
  std::string ProjectDirectoryName() const override { return Copy.Folder().string() + "/"; }
  std::string Title() const override { return "Footing"; }
  std::string Comment() const override { return Comment_; }
  std::string Version() const override { return "Version 1.0.0.0"; }
  std::string ProjectTypeName() const override { return "Deformation"; }
  // Constant whatever step and phase were loaded, so captions compared in tests contain this text.
  std::string PhaseStepDescription() const override { return "Phase (1/2)"; }
  std::string CurrentProjectDescription() const override { return "footing2d"; }
  plot::TPlotFrameData PlotFrameData() const override {
    plot::TPlotFrameData data;
    data.UserName = "tester";
    data.ProjectFileName = "footing2d.v2dx";
    data.ApplicationName = "Gorvan 2D Output";
    return data;
  }

  // Declared first because members are destroyed in reverse order: the loader and the objects
  // built on this copy go before it. It is also initialised before FCallType and FFiles, so the
  // constructor must pass it the parameters, not those fields.
  results::data_loader_testing::TOpenedProjectCopy Copy;
  std::unique_ptr<results::TDataLoader> Loader;
  bool Loaded = false;
  std::string Comment_ = "A strip footing on two layers of soil.";
  // The views' project, when a test has one.
  visualization::IVisualizationProject* Visualization = nullptr;
  // Another product kind than the project's (column rules).
  std::optional<model::TProjectType> ProjectTypeOverride;

 private:
  model::TCallType FCallType;
  results::data_loader_testing::TProjectFiles FFiles;
  std::unique_ptr<files::TPhaseResults> FPhaseResults;
  std::unique_ptr<results::TDataModelEntitySource> FEntitySource;
  std::unique_ptr<model::TModel> FEntityModel;
};

}  // namespace vrk::tables::testing
