#pragma once
// A project for the charts of the tests that need no data of one: charts
// of clipboard curves and charts filled by the test itself. It has no
// curves manager, views, tables or steps; "projectFile" and "description"
// are what the charts read as the project's file and description.

#include <memory>
#include <string>
#include <utility>

#include "curves/charts/curves_project.h"

namespace vrk::curves::gui::test_projects {

class TBareCurvesProject : public ICurvesProject {
 public:
  explicit TBareCurvesProject(std::string projectFile = "/tmp/bare.p2dx", std::string description = "bare")
      : FProjectFile(std::move(projectFile)), FDescription(std::move(description)) {}
  TCurvesManager* CurvesManager() override { return nullptr; }
  TCurvePoints* CurvePointObjects() override { return nullptr; }
  visualization::IVisualizationProject* VisualizationProject() override { return nullptr; }
  views::TOutputViewList* ViewList() override { return nullptr; }
  tables::ITableProject* TableProject() override { return nullptr; }
  visualization::TSelectionManager* SelectionManager() override { return nullptr; }
  std::string ProjectFile() const override { return FProjectFile; }
  model::TCallType CallType() const override { return model::TCallType::CalculationResults; }
  std::string CallTypeName() const override { return "Calculation results"; }
  std::string PhaseStepDescription() const override { return {}; }
  std::string CurrentProjectDescription() const override { return FDescription; }
  plot::TPlotFrameData PlotFrameData() const override { return {}; }
  bool Is3D() const override { return false; }
  bool IsPostCalc() const override { return true; }
  TNodeSelectionMode NodeSelectionMode() const override { return nsmPostCalc; }
  TStepSelectionSource StepSelectionSource() override { return {}; }
  std::string LengthUnit() const override { return "m"; }
  bool AddView(std::unique_ptr<visualization::TVisualizationDataBase>) override { return false; }
  void ChartsChanged() override {}

 private:
  std::string FProjectFile;
  std::string FDescription;
};

}  // namespace vrk::curves::gui::test_projects
