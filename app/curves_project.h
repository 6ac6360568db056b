#pragma once
// The curves' view of an opened project (curves::ICurvesProject): its
// charts and curve points, its views and selection, its texts and the
// steps the step choice offers, answered by the project manager and its
// views. One per project, owned by the project's views (TProjectViews),
// which outlive every chart view of the project. Main thread only.

#include <functional>
#include <string>

#include "curves/charts/curves_project.h"

namespace vrk::app {

class TOutputProjectManager;
class TProjectViews;

class TOutputCurvesProject final : public curves::ICurvesProject {
 public:
  TOutputCurvesProject(TOutputProjectManager& project, TProjectViews& views) : FProject(project), FViews(views) {}
  TOutputProjectManager& Project() const { return FProject; }

  curves::TCurvesManager* CurvesManager() override;
  curves::TCurvePoints* CurvePointObjects() override;
  visualization::IVisualizationProject* VisualizationProject() override;
  views::TOutputViewList* ViewList() override;
  tables::ITableProject* TableProject() override;
  visualization::TSelectionManager* SelectionManager() override;
  std::string ProjectFile() const override;
  model::TCallType CallType() const override;
  std::string CallTypeName() const override;
  std::string PhaseStepDescription() const override;
  std::string CurrentProjectDescription() const override;
  plot::TPlotFrameData PlotFrameData() const override;
  bool Is3D() const override;
  bool IsPostCalc() const override;
  curves::TNodeSelectionMode NodeSelectionMode() const override;
  curves::TStepSelectionSource StepSelectionSource() override;
  std::string LengthUnit() const override;
  objectmodel::TVrkObject* CurvePointDataFrom(const model::TNodeStressPoint& point) const override;
  bool AddView(std::unique_ptr<visualization::TVisualizationDataBase> data) override;
  void ChartsChanged() override;
  bool CanChooseOtherProject() const override { return static_cast<bool>(ChooseProjectFile); }
  std::string ChooseOtherProjectFile() override { return ChooseProjectFile ? ChooseProjectFile() : std::string(); }

  // The program's choice of another project file (empty: cancelled); unset
  // while the program offers none.
  std::function<std::string()> ChooseProjectFile;

 private:
  TOutputProjectManager& FProject;
  TProjectViews& FViews;
};

}  // namespace vrk::app
