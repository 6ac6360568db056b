/*
 * Titles, describes, stores and copies the views of forces in volume piles and plates. The force
 * component shown is held by the display manager and the centre lines by the view, and nearly
 * every method here combines these two. A constructor first lets the base take the display manager
 * factory, then makes the builder from the finished display manager, visibility states and centre
 * lines. Titles and units are worked out from the current component at each call. A
 * re-initialisation passes the component on to the lines, and a copy receives the component and
 * clones of the lines.
 */
#include "visualization/visualization_data_structural_forces.h"

#include <stdexcept>

#include "model/definitions/contour_type_tables.h"
#include "runtime/translation.h"
#include "visualization/structural_forces_texts.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::visualization {

namespace {

// A null project ends in the same exception as one of another kind, since dynamic_cast of a null
// pointer gives null. The constructors taking an IVisualizationProject call this before they
// delegate, so the exception comes before any part of the view is built.
IModelViewProject& StructuralForcesProjectOf(IVisualizationProject* project) {
  auto* modelProject = dynamic_cast<IModelViewProject*>(project);
  if (modelProject == nullptr)
    throw std::invalid_argument("A structural-forces view needs the project of a model view");
  return *modelProject;
}

// The factory holds the project by reference and reads its data and catalogue only when it is
// called. The project must therefore still exist at that moment, not just when the factory is
// made.
TVisualizationData::TDisplayManagerFactory StructuralForces3DDisplayManager(IModelViewProject& project) {
  return [&project]() -> std::unique_ptr<TDisplayManager> {
    return std::make_unique<TDisplayManagerStructuralForces>(project.DisplayProjectData(), project.ReportCatalogue());
  };
}

// The first image report of the catalogue whose main quantity is
// "contourType"; the connectivity plot when there is none.
const reports::TReportInformation* ImageReportOf(const reports::TReportInformationList& catalogue,
                                                 model::TContourType contourType) {
  // Catalogue order decides when several image reports share a main quantity: the first one wins.
  // Reordering the catalogue can thus change the title of a view.
  for (int i = 0; i < catalogue.Count(); ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    if (report->OutputType() == reports::otImage && report->GetMainContourType() == contourType) return report;
  }
  // A negative index means that the catalogue lacks the connectivity plot too. The result is then
  // null, which GetContourTitle turns into an empty description.
  const int index = catalogue.IndexOfID(kConnectivityPlotReport);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

}  // namespace

TVisualizationDataStructuralForces::TVisualizationDataStructuralForces(
    IModelViewProject& project, const TDisplayManagerFactory& createDisplayManager)
    : TVisualizationDataModel(project, nullptr, nullptr, createDisplayManager) {}

TDisplayManagerStructuralForcesBase& TVisualizationDataStructuralForces::ForcesDisplayManager() const {
  // The cast is to a reference, so a display manager of another kind throws std::bad_cast instead
  // of giving null. A subclass must pass a factory that makes a
  // TDisplayManagerStructuralForcesBase.
  return dynamic_cast<TDisplayManagerStructuralForcesBase&>(DisplayManager());
}

std::string TVisualizationDataStructuralForces::GetContourTitle() const {
  const model::TContourType type = GetContourType();
  const reports::TReportInformation* report = ImageReportOf(Project().ReportCatalogue(), type);
  const std::string description = report != nullptr ? report->Description() : std::string();
  return description + " " + model::ContourTypeCaptions()[type];
}

TTitleTextArray TVisualizationDataStructuralForces::DetermineTitleText() {
  TTitleTextArray lines = TVisualizationDataModel::DetermineTitleText();
  lines[0] = GetContourTitle() + GetScaleAndStepText();
  return lines;
}

std::string TVisualizationDataStructuralForces::GetUnitText() const {
  const model::TContourType type = GetContourType();
  // Point forces are sorted out first because they take their unit by unit type; the other
  // components look it up by contour type.
  if (IsStructuralForcesPointForce(type)) return Project().UnitTypeText(model::utPointForce);
  return Project().UnitText(type, 0);
}

std::string TVisualizationDataStructuralForces::GetDescription() const {
  // Only the kind text is translated here; the call type, phase text and contour title go in as
  // their sources return them.
  return StructuralForcesDescription(ModelProject().CallTypeName(), runtime::TranslateUiText(GetStructureKindText()),
                                     ModelProject().PhaseStepDescription(), GetContourTitle());
}

void TVisualizationDataStructuralForces::SaveToXML(pugi::xml_node root) const {
  TVisualizationDataModel::SaveToXML(root);
  // The base has to save first, because its "DisplayManager" node is looked up here. Without such
  // a node the force type goes directly below the root.
  pugi::xml_node display = root.child("DisplayManager");
  ForcesDisplayManager().SaveForceTypeToXML(display ? display : root);
}

void TVisualizationDataStructuralForces::LoadFromXML(const pugi::xml_node& root) {
  TVisualizationDataModel::LoadFromXML(root);
  // The search covers all descendants of the root, not just its children, and takes the first node
  // of that name. If there is none, an empty node is passed on.
  const pugi::xml_node display =
      root.find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "DisplayManager"; });
  ForcesDisplayManager().LoadForceTypeFromXML(display);
}

void TVisualizationDataStructuralForces::DoReInitialize() {
  TVisualizationDataModel::DoReInitialize();
  SetCenterLinesContourType(GetCenterLines(), GetContourType());
}

void TVisualizationDataStructuralForces::CopyCenterLinesTo(TVisualizationDataStructuralForces& copy) const {
  // The copy already has its display manager and builder from its constructor. It gets the
  // component before the lines, and each clone is released from its unique_ptr as it is handed to
  // the copy's list.
  copy.SetContourType(GetContourType());
  for (int i = 0; i < GetCenterLines().Count(); ++i)
    copy.GetCenterLines().Add(GetCenterLines().Item(i)->Clone().release());
}

// ---- 3D ----

TVisualizationDataStructuralForces3D::TVisualizationDataStructuralForces3D(IModelViewProject& project)
    : TVisualizationDataStructuralForces(project, StructuralForces3DDisplayManager(project)) {
  // The builder is made here and not in the base constructor, where a virtual call would not reach
  // this class's CreateVisualization.
  CreateVisualization();
}

TVisualizationDataStructuralForces3D::TVisualizationDataStructuralForces3D(IVisualizationProject* project)
    : TVisualizationDataStructuralForces3D(StructuralForcesProjectOf(project)) {}

std::string TVisualizationDataStructuralForces3D::GetStructureKindText() const { return kStructuralForces3DKindText; }

void TVisualizationDataStructuralForces3D::CreateVisualization() {
  // The project is asked for at each call, so a builder made after SwitchProjectManager works on
  // the new project's results.
  IModelViewProject& project = ModelProject();
  SetVisualization(std::make_unique<TVisualizationStructuralForces>(
      ForcesDisplayManager(), project, &EntityVisibility(), project.Model3DResults(), GetCenterLines()));
}

std::unique_ptr<TVisualizationData> TVisualizationDataStructuralForces3D::CreateCopy() const {
  // The constructor gives the copy a fresh display manager and builder; only the component and the
  // centre lines are carried over here.
  auto copy = std::make_unique<TVisualizationDataStructuralForces3D>(ModelProject());
  CopyCenterLinesTo(*copy);
  return copy;
}

// ---- 2D ----

TVisualizationDataStructuralForces2D::TVisualizationDataStructuralForces2D(IModelViewProject& project)
    : TVisualizationDataStructuralForces(project, [&project]() -> std::unique_ptr<TDisplayManager> {
        return std::make_unique<TDisplayManagerSoilStructureForces>(project.DisplayProjectData(),
                                                                    project.ReportCatalogue());
      }) {
  CreateVisualization();
}

TVisualizationDataStructuralForces2D::TVisualizationDataStructuralForces2D(IVisualizationProject* project)
    : TVisualizationDataStructuralForces2D(StructuralForcesProjectOf(project)) {}

std::string TVisualizationDataStructuralForces2D::GetStructureKindText() const { return kStructuralForces2DKindText; }

void TVisualizationDataStructuralForces2D::CreateVisualization() {
  IModelViewProject& project = ModelProject();
  SetVisualization(std::make_unique<TVisualizationSoilStructureForces>(
      ForcesDisplayManager(), project, &EntityVisibility(), project.Model2DResults(), GetCenterLines()));
}

std::unique_ptr<TVisualizationData> TVisualizationDataStructuralForces2D::CreateCopy() const {
  auto copy = std::make_unique<TVisualizationDataStructuralForces2D>(ModelProject());
  CopyCenterLinesTo(*copy);
  return copy;
}

void RegisterStructuralForcesViewKinds() {
  TVisualizationDataManager::Register<TVisualizationDataStructuralForces2D>(kStructuralForces2DViewKind);
  TVisualizationDataManager::Register<TVisualizationDataStructuralForces3D>(kStructuralForces3DViewKind);
}

}  // namespace vrk::visualization
