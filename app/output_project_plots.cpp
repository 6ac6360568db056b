// The plot objects of an opened project's views ("Plots").
#include "app/output_project_manager.h"
#include "app/start_handler.h"
#include "files/project/project_filer.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data.h"

namespace vrk::app {

void TOutputProjectManager::AddOwnProtectedPaths(views::TProtectedPaths& paths) {
  // The project file as it was opened, the one beside the data folder, and
  // the data folder with everything in it; its working folder.
  paths.Files.emplace_back(CompleteProjectFileName());
  paths.Files.emplace_back(RootProjectFileName());
  if (const files::TProjectFiler* filer = ProjectDir().ProjectFiler()) {
    paths.Files.emplace_back(filer->GetProjectDirectory() + filer->GetProjectName() + ProjectFileExtension());
    paths.Folders.emplace_back(filer->DataFolder());
    paths.ProgramFolders.emplace_back(filer->WorkingFolder());
  }
  paths.Folders.emplace_back(ProjectFilesName() + ProjectDirectoryExtension());
}

views::TProtectedPaths TOutputProjectManager::ProtectedPaths() {
  // The program's own folders: its settings (with the server's password),
  // its working, working-copy, temporary and lock folders.
  views::TProtectedPaths paths;
  paths.ProgramFolders = ProgramOwnFolders();
  // Its sockets, where they lie among other programs' files.
  paths.ProgramNames = ProgramOwnNames();
  // A script of one project never writes over another opened one.
  ForEachOpenProject([&](TOutputProjectManager& project) { project.AddOwnProtectedPaths(paths); });
  return paths;
}

void TOutputProjectManager::AddPlotFromVisualizationData(visualization::TVisualizationDataBase* data) {
  auto* viewData = dynamic_cast<visualization::TVisualizationData*>(data);
  if (viewData == nullptr || FPlots == nullptr) return;
  model::TCalculationPhase* phase = nullptr;
  for (model::TCalculationPhase* object : Phases()) {
    if (object->ID() == GetPhase()) {
      phase = object;
      break;
    }
  }
  const visualization::TDisplayManager& display = viewData->DisplayManager();
  views::TAvailablePlotTypes plotTypes;
  plotTypes.Types.insert(display.PlotTypeSet().begin(), display.PlotTypeSet().end());
  plotTypes.Default = display.PlotType();
  auto plot = objectmodel::VrkNew<views::TObservablePlot>(FObjectManager.get(), viewData, plotTypes, phase);
  // Scripts write pictures anywhere but over the project.
  plot->ProtectedPaths = [] { return ProtectedPaths(); };
  // The view may show a plot type other than the set's default.
  if (plotTypes.Types.contains(display.PlotType())) plot->SetPlotTypeSilently(display.PlotType());
  FPlots->Add(plot.release());
}

void TOutputProjectManager::PlotFollowsView(const visualization::TVisualizationDataBase* data) {
  views::TObservablePlot* plot = GetPlotFromVisualizationData(data);
  const auto* viewData = dynamic_cast<const visualization::TVisualizationData*>(data);
  if (plot == nullptr || viewData == nullptr) return;
  const visualization::TDisplayManager& display = viewData->DisplayManager();
  views::TAvailablePlotTypes plotTypes;
  plotTypes.Types.insert(display.PlotTypeSet().begin(), display.PlotTypeSet().end());
  plotTypes.Default = display.PlotType();
  const model::TContourType contourType = display.MainContourType();
  if (contourType != model::ctNone && contourType != plot->ResultType().ContourType())
    plot->SetContourTypeSilently(contourType, plotTypes);
  else if (plot->AvailablePlotTypes().Types != plotTypes.Types)
    plot->SetAvailablePlotTypesSilently(plotTypes);
  if (plot->PlotType() != display.PlotType() && plotTypes.Types.contains(display.PlotType()))
    plot->SetPlotTypeSilently(display.PlotType());
}

void TOutputProjectManager::RemovePlotFromVisualizationData(visualization::TVisualizationDataBase* data) {
  if (views::TObservablePlot* plot = GetPlotFromVisualizationData(data)) FPlots->Remove(plot);
}

views::TObservablePlot* TOutputProjectManager::GetPlotFromVisualizationData(
    const visualization::TVisualizationDataBase* data) const {
  if (data == nullptr || FPlots == nullptr) return nullptr;
  for (int i = 0; i < FPlots->Count(); ++i) {
    // "Plots" holds only plot objects.
    auto* plot = static_cast<views::TObservablePlot*>(FPlots->GetItem(i));
    if (plot->ViewData() == data) return plot;
  }
  return nullptr;
}

}  // namespace vrk::app
