#pragma once
// The tables' view of an opened project (tables::ITableProject): the data
// model, the saved steps' table, the entity model of the current step, the
// project's texts and the frame of a printed table page, answered by the
// project manager and its visualization project. One per project, owned by
// the project's views (TProjectViews), which outlive every table of the
// project. Main thread only.

#include <string>

#include "tables/table_project.h"

namespace vrk::app {

class TOutputProjectManager;
class TOutputVisualizationProject;

// What the frame of a printed or exported page of the project names: the
// user, the project file and folder, the program with its version, the
// step.
plot::TPlotFrameData ProjectPlotFrameData(TOutputProjectManager& project);

class TOutputTableProject final : public tables::ITableProject {
 public:
  TOutputTableProject(TOutputProjectManager& project, TOutputVisualizationProject& visualization)
      : FProject(project), FVisualization(visualization) {}
  TOutputProjectManager& Project() const { return FProject; }

  results::TDataModel* DataModel() override;
  files::TPhaseResults* PhaseResults() override;
  model::TModel* EntityModel() override;
  const model::TPhaseDataList* PhaseList() const override;
  visualization::IVisualizationProject* VisualizationProject() override;
  results::IStructuralForcesProject* StructuralForcesProject() override;
  bool Is3D() const override;
  model::TCallType CallType() const override;
  model::TProjectType ProjectType() const override;
  std::string HomeProjectName() const override;
  std::string HomeProjectDirectoryName() const override;
  std::string ProjectFileExtension() const override;
  std::string ProjectDirectoryExtension() const override;
  std::string ProjectDirectoryName() const override;
  std::string Title() const override;
  std::string Comment() const override;
  std::string Version() const override;
  std::string ProjectTypeName() const override;
  std::string PhaseStepDescription() const override;
  std::string CurrentProjectDescription() const override;
  plot::TPlotFrameData PlotFrameData() const override;

 private:
  TOutputProjectManager& FProject;
  TOutputVisualizationProject& FVisualization;
};

// Lets the stored tables of a project's view list find the project's
// tables (tables::SetTableProjectResolver); called at start-up.
void InstallTableProjectResolver();

}  // namespace vrk::app
