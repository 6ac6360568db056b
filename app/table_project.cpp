/*
 * Answers the table code's questions about an opened project by passing each call on to the
 * project manager or its visualization project, so table code needs neither class. The adapter
 * holds two references and no data of its own, so every answer reflects the project's state at the
 * moment of the call. Page frames are built by a free function that needs only the manager. The
 * resolver at the end goes the other way, from a visualization project back to the adapter kept in
 * that project's views.
 */
#include "app/table_project.h"

#include <cstdlib>

#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/visualization_project.h"
#include "runtime/version_info.h"
#include "tables/results/result_table_kinds.h"

namespace vrk::app {

results::TDataModel* TOutputTableProject::DataModel() { return FProject.DataModel(); }

results::IStructuralForcesProject* TOutputTableProject::StructuralForcesProject() {
  return FProject.StructuralForcesIfAny();
}

files::TPhaseResults* TOutputTableProject::PhaseResults() { return FProject.GetPhaseResults(); }

// Unlike the neighbouring answers, the entity model comes from the visualization project, not from
// the manager.
model::TModel* TOutputTableProject::EntityModel() { return FVisualization.EntityModel(); }

const model::TPhaseDataList* TOutputTableProject::PhaseList() const { return FProject.PhaseList(); }

visualization::IVisualizationProject* TOutputTableProject::VisualizationProject() { return &FVisualization; }

bool TOutputTableProject::Is3D() const { return FProject.GetIs3D(); }

model::TCallType TOutputTableProject::CallType() const { return FProject.GetCallType(); }

model::TProjectType TOutputTableProject::ProjectType() const { return FProject.ProjectType(); }

std::string TOutputTableProject::HomeProjectName() const { return FProject.HomeProjectName(); }

std::string TOutputTableProject::HomeProjectDirectoryName() const { return FProject.HomeProjectDirectoryName(); }

std::string TOutputTableProject::ProjectFileExtension() const { return FProject.ProjectFileExtension(); }

std::string TOutputTableProject::ProjectDirectoryExtension() const { return FProject.ProjectDirectoryExtension(); }

std::string TOutputTableProject::ProjectDirectoryName() const { return FProject.ProjectDirectoryName(); }

std::string TOutputTableProject::Title() const { return FProject.Title(); }

std::string TOutputTableProject::Comment() const { return FProject.Comment(); }

std::string TOutputTableProject::Version() const { return FProject.Version(); }

std::string TOutputTableProject::ProjectTypeName() const { return FProject.ProjectTypeName(); }

std::string TOutputTableProject::PhaseStepDescription() const { return FProject.GetPhaseStepDescription(); }

std::string TOutputTableProject::CurrentProjectDescription() const { return FProject.CurrentProjectDescription(); }

plot::TPlotFrameData TOutputTableProject::PlotFrameData() const { return ProjectPlotFrameData(FProject); }

// Collects the values afresh on each call, so a frame names the step the project has at that
// moment.
plot::TPlotFrameData ProjectPlotFrameData(TOutputProjectManager& project) {
  plot::TPlotFrameData data;
  // getenv gives null when USER is not set; a string must not be built from null, so the name then
  // keeps its default.
  if (const char* user = std::getenv("USER")) data.UserName = user;
  // The project as the user opened it (the caption's name), not the
  // file inside its data folder.
  data.ProjectFileName = project.ProjectName();
  data.ProjectDirectory = project.ProjectDirectoryName();
  // The English name stands in only while the other application name is empty.
  data.ApplicationName =
      StartValues().ApplicationName.empty() ? StartValues().EnglishApplicationName : StartValues().ApplicationName;
  const runtime::TVersionInfo version = runtime::ProgramVersion();
  data.Major = static_cast<unsigned>(version.Major);
  data.Minor = static_cast<unsigned>(version.Minor);
  // The frame's release number is filled from the update pack.
  data.Release = static_cast<unsigned>(version.UpdatePack);
  data.Build = static_cast<unsigned>(version.Build);
  data.Step = project.GetStep();
  return data;
}

void InstallTableProjectResolver() {
  tables::SetTableProjectResolver([](visualization::IVisualizationProject* project) -> tables::ITableProject* {
    // The cast gives null both for a null project and for another implementation of the interface;
    // both mean that there is no table project.
    auto* visualization = dynamic_cast<TOutputVisualizationProject*>(project);
    if (visualization == nullptr) return nullptr;
    // A project without attached views also resolves to null, so callers must be ready for that.
    TProjectViews* views = ProjectViewsOf(visualization->Project());
    return views != nullptr ? &views->TableProject() : nullptr;
  });
}

}  // namespace vrk::app
