#include "visualization/visualization_data.h"

#include <utility>

namespace vrk::visualization {

namespace {

// The display state of "source" taken over by "target" through the view
// node both read and write, so that every stored setting travels.
void CopyDisplayState(const TDisplayManager& source, TDisplayManager& target,
                      const reports::TReportInformationList& catalogue) {
  pugi::xml_document document;
  source.SaveToXML(document);
  target.LoadFromXML(document, catalogue);
}

}  // namespace

TVisualizationData::TVisualizationData(IViewDataProject& project, const TDisplayManager* displayManager,
                                       const reports::TReportInformation* displayType)
    : TVisualizationDataBase(&project), FProject(project) {
  FVisibilityManager = std::make_unique<plot::TVisibilityManager>(project.CreateVisibilityStates());
  FLocalPlotAnnotations = std::make_unique<plot::TPlotAnnotationList>();
  FDisplayManager =
      std::make_unique<TDisplayManager>(displayType, project.DisplayProjectData(), project.CreateFlagManager());
  if (displayManager != nullptr) {
    CopyDisplayState(*displayManager, *FDisplayManager, project.ReportCatalogue());
    if (displayType != nullptr) FDisplayManager->SetDisplayType(displayType);
  }
  RecreatePlotDataAndWorld();
}

// The builder refers to the display manager and the plot data: it goes
// first.
TVisualizationData::~TVisualizationData() { FVisualization.reset(); }

void TVisualizationData::RecreatePlotDataAndWorld() {
  FPlotData = std::make_unique<plot::TPlotData>();
  if (FProject.Is3D())
    FPlotWorld = std::make_unique<plot::TPlotWorldGimbleLockZTop>();
  else
    FPlotWorld = std::make_unique<plot::TPlotWorld2D>();
  if (FVisualization) {
    FVisualization->SetPlotData(FPlotData.get());
    FVisualization->SetPlotWorld(FPlotWorld.get());
  }
}

void TVisualizationData::SetVisualization(std::unique_ptr<TVisualizationBase> value) {
  FVisualization = std::move(value);
  if (!FVisualization) return;
  FVisualization->SetPlotData(FPlotData.get());
  FVisualization->SetPlotWorld(FPlotWorld.get());
  FVisualization->SetPlotAnnotations(FLocalPlotAnnotations.get(), nullptr);
}

void TVisualizationData::Initialize() {
  DoInitialize();
  FDisplayManager->SetMeshDiagonal(FProject.Model().MeshDiag());
  if (FVisualization) FVisualization->Initialize();
}

void TVisualizationData::ReInitialize() {
  DoReInitialize();
  if (FVisualization) FVisualization->Initialize();
}

void TVisualizationData::SaveToXML(pugi::xml_node root) const {
  FDisplayManager->SaveToXML(root);
  FPlotWorld->SaveToXML(root);
  FVisibilityManager->SaveToXML(root);
  plot::TPlotAnnotationListPersister::SaveToXML(*FLocalPlotAnnotations, root, "PlotAnnotations");
  root.append_child("CenterLines");
}

void TVisualizationData::LoadFromXML(const pugi::xml_node& root) {
  FDisplayManager->LoadFromXML(root, FProject.ReportCatalogue());
  FPlotWorld->LoadFromXML(root);
  FVisibilityManager->LoadFromXML(root);
  // The persister empties the list before it looks for the element: a view
  // node without annotations keeps the ones the view has.
  const pugi::xml_node annotations =
      root.find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "PlotAnnotations"; });
  if (annotations)
    plot::TPlotAnnotationListPersister::LoadFromXML(*FLocalPlotAnnotations, root, FProject.AnnotationNodes(),
                                                    "PlotAnnotations");
}

std::unique_ptr<TVisualizationDataBase> TVisualizationData::Clone() const {
  std::unique_ptr<TVisualizationData> copy = CreateCopy();
  CopyDisplayState(*FDisplayManager, *copy->FDisplayManager, FProject.ReportCatalogue());
  copy->FPlotWorld->Assign(*FPlotWorld);
  copy->FVisibilityManager = FVisibilityManager->Clone();
  copy->FLocalPlotAnnotations->Assign(*FLocalPlotAnnotations);
  copy->FAnimation = false;
  return copy;
}

}  // namespace vrk::visualization
