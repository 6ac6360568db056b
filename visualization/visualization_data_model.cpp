#include "visualization/visualization_data_model.h"

#include <algorithm>
#include <stdexcept>

#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"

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

TVisualizationDataModel::TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                                                 const reports::TReportInformation* displayType,
                                                 const TDisplayManagerFactory& createDisplayManager)
    : TVisualizationData(project, displayManager, displayType, createDisplayManager), FModelProject(&project) {}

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

// ---- visibility editing ----

namespace {

// One announced change of a view's visibility: the bracket closes however
// the edit ends.
class TVisibilityEdit {
 public:
  explicit TVisibilityEdit(IEntityVisibilityEditor* editor) : FEditor(editor) {
    if (FEditor != nullptr) FEditor->BeginUpdate();
  }
  ~TVisibilityEdit() {
    if (FEditor != nullptr) FEditor->EndUpdate(true);
  }
  TVisibilityEdit(const TVisibilityEdit&) = delete;
  TVisibilityEdit& operator=(const TVisibilityEdit&) = delete;
  explicit operator bool() const { return FEditor != nullptr; }
  IEntityVisibilityEditor& operator*() const { return *FEditor; }

 private:
  IEntityVisibilityEditor* FEditor;
};

}  // namespace

void TVisualizationDataModel::CompleteSoilSelection(bool visible) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr) (*edit).SetVisible(*e, visible);
}

void TVisualizationDataModel::DeleteSoilElement(const model::TSoilElem* soilElem) {
  TVisibilityEdit edit(VisibilityEditor());
  if (edit && soilElem != nullptr) (*edit).SetVisible(*soilElem, false);
}

void TVisualizationDataModel::DeleteSoilElementCluster(const model::TSoilElem* soilElem) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr && e->ClusterNo() == soilElem->ClusterNo()) (*edit).SetVisible(*e, false);
}

void TVisualizationDataModel::DeleteSoilElementClusterGroup(const model::TSoilElem* soilElem) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr && e->ClusterID() == soilElem->ClusterID()) (*edit).SetVisible(*e, false);
}

void TVisualizationDataModel::DeleteSoilElementClusterException(const model::TSoilElem* soilElem) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr && e->ClusterNo() == soilElem->ClusterNo()) (*edit).SetVisible(*e, false);
  (*edit).SetVisible(*soilElem, true);
  for (int side = model::esSoil_Tr_Front; side <= model::esSoil_TSide_4; ++side) {
    if (!soilElem->SupportsSideType(side)) continue;
    const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(static_cast<model::TModelComponentType>(side));
    if (neighbour != nullptr && neighbour->ClusterNo() == soilElem->ClusterNo()) (*edit).SetVisible(*neighbour, true);
  }
}

void TVisualizationDataModel::DeleteSoilElementExceptNode(std::int32_t nodeID) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr) return;
  model::TNodeList& nodes = FModelProject->Model().Nodes();
  const model::TNode* node = nullptr;
  if (nodeID > 0 && nodeID <= nodes.Count() && nodes[nodeID - 1].ID() == nodeID)
    node = &nodes[nodeID - 1];
  else
    node = nodes.GetNodeByID(nodeID);
  for (const model::TSoilElem* e : *elements) {
    if (e == nullptr) continue;
    const bool holds = node != nullptr && std::find(e->Nodes().begin(), e->Nodes().end(), node) != e->Nodes().end();
    (*edit).SetVisible(*e, holds);
  }
}

void TVisualizationDataModel::AddAdjacentSoilElement(const model::TSoilElem* soilElem, int side) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  if (std::find(elements->begin(), elements->end(), soilElem) == elements->end()) return;
  if (side < model::esSoil_Tr_Front || side > model::esSoil_TSide_4 || !soilElem->SupportsSideType(side)) return;
  if (const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(static_cast<model::TModelComponentType>(side)))
    (*edit).SetVisible(*neighbour, true);
}

void TVisualizationDataModel::DeleteStructure(const model::TStructure* structure) {
  TVisibilityEdit edit(VisibilityEditor());
  if (edit && structure != nullptr) (*edit).SetVisible(*structure, false);
}

void TVisualizationDataModel::DeleteStructureGroup(const model::TStructureGroupBase* group) {
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || group == nullptr) return;
  for (const model::TStructure* structure : FModelProject->Model().StructureList())
    if (structure->SmallGroup() == group) (*edit).SetVisible(*structure, false);
}

std::vector<const model::TSoilElem*> TVisualizationDataModel::GetVisibleSoilElements(bool includeInactive) const {
  std::vector<const model::TSoilElem*> result;
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  if (elements == nullptr) return result;
  for (const model::TSoilElem* e : *elements) {
    if (e == nullptr || e->IsFiltered() || !EntityVisibility().IsVisible(*e)) continue;
    if (!includeInactive && (!e->IsActive() || (e->Cluster() != nullptr && !e->Cluster()->HasSoil()))) continue;
    result.push_back(e);
  }
  return result;
}

void RegisterModelViewKind() { TVisualizationDataManager::Register<TVisualizationDataModel>(kModelViewKind); }

}  // namespace vrk::visualization
