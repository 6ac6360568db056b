#include "visualization/visualization_data_model.h"

#include <stdexcept>

#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace {

IModelViewProject& ModelViewProjectOf(IVisualizationProject* project) {
  auto* modelProject = dynamic_cast<IModelViewProject*>(project);
  if (modelProject == nullptr) throw std::invalid_argument("A model view needs the project of a model view");
  return *modelProject;
}

// The wished report, else the connectivity plot of the catalogue (null
// when the catalogue has none).
const reports::TReportInformation* ModelViewReport(const IModelViewProject& project,
                                                   const reports::TReportInformation* displayType) {
  if (displayType != nullptr) return displayType;
  const reports::TReportInformationList& catalogue = project.ReportCatalogue();
  const int index = catalogue.IndexOfID(kConnectivityPlotReport);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

}  // namespace

TVisualizationDataModel::TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                                                 const reports::TReportInformation* displayType)
    : TVisualizationData(project, displayManager, ModelViewReport(project, displayType)), FModelProject(&project) {
  CreateVisualization();
}

TVisualizationDataModel::TVisualizationDataModel(IVisualizationProject* project)
    : TVisualizationDataModel(ModelViewProjectOf(project), nullptr, nullptr) {}

std::string TVisualizationDataModel::GetDescription() const {
  const std::string callType = FModelProject->CallTypeName();
  const std::string phaseStep = FModelProject->PhaseStepDescription();
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  const std::string title = report != nullptr ? report->Description() : std::string();
  if (phaseStep.empty()) return callType + ", " + title;
  return callType + ", " + phaseStep + ", " + title;
}

void TVisualizationDataModel::CreateVisualization() {
  if (FModelProject->Is3D())
    SetVisualization(std::make_unique<TVisualizationModel3D>(DisplayManager(), *FModelProject, &EntityVisibility(),
                                                             FModelProject->Model3DResults()));
  else
    SetVisualization(std::make_unique<TVisualizationModel2D>(DisplayManager(), *FModelProject, &EntityVisibility(),
                                                             FModelProject->Model2DResults()));
}

void TVisualizationDataModel::SwitchProjectManager(IVisualizationProject* projectManager) {
  IModelViewProject& project = ModelViewProjectOf(projectManager);
  TVisualizationData::SwitchProjectManager(&project);
  FModelProject = &project;
  // The builders keep the results of their project: a new one reads the
  // new project's.
  CreateVisualization();
}

std::unique_ptr<TVisualizationData> TVisualizationDataModel::CreateCopy() const {
  return std::make_unique<TVisualizationDataModel>(*FModelProject, &DisplayManager(), nullptr);
}

void RegisterModelViewKind() { TVisualizationDataManager::Register<TVisualizationDataModel>(kModelViewKind); }

}  // namespace vrk::visualization
