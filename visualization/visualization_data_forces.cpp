/*
 * Keeps a free-body force model in step with the soil a view shows and hands it to a 2D or 3D plot
 * builder. A visibility announcement, a project switch, reading a stored view, cloning and
 * re-initialising end in RebuildForceModel, which refills the one TForceData object in place. The
 * plot builder and the title text work from that same object, so it is filled again and never
 * replaced while the view lives. A rebuild runs after the base class has taken over a new project
 * or stored states, but before the base handles a visibility announcement.
 */
#include "visualization/visualization_data_forces.h"

#include <stdexcept>

#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines_2d.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "visualization/display_manager_model.h"
#include "visualization/force_data_builder.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_forces.h"

namespace vrk::visualization {

namespace {

// A null project fails the cast as well, so it raises the same std::invalid_argument as a project
// of another kind.
IModelViewProject& ForcesViewProjectOf(IVisualizationProject* project) {
  auto* modelProject = dynamic_cast<IModelViewProject*>(project);
  if (modelProject == nullptr) throw std::invalid_argument("A forces view needs the project of a model view");
  return *modelProject;
}

// Gives null when the catalogue has no such report; the null is passed on to the display manager
// as it is.
const reports::TReportInformation* ForcesPlotReport(const IModelViewProject& project) {
  const reports::TReportInformationList& catalogue = project.ReportCatalogue();
  const int index = catalogue.IndexOfID(kForcesPlotReport);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

// A new forces display manager for "Forces plot", whatever the view is
// opened from.
TVisualizationData::TDisplayManagerFactory ForcesDisplayManager(IModelViewProject& project) {
  // The factory holds the project by reference, so it must not be called after the project is
  // gone. The report is looked up when the factory runs, not when it is made.
  return [&project]() -> std::unique_ptr<TDisplayManager> {
    return std::make_unique<TDisplayManagerForces>(ForcesPlotReport(project), nullptr, project.DisplayProjectData(),
                                                   project.ReportCatalogue());
  };
}

}  // namespace

// Uses the base constructor that takes a factory because that one makes no plot builder: during
// base construction neither FForceData nor this class's CreateVisualization can be reached yet.
TVisualizationDataForces::TVisualizationDataForces(IModelViewProject& project)
    : TVisualizationDataModel(project, nullptr, ForcesPlotReport(project), ForcesDisplayManager(project)) {
  CreateVisualization();
  // The states were announced while the base was made, before this view
  // could build its model: the first build is made here.
  VisibleSelectionChanged();
}

// The project is checked before the delegated constructor runs, so a wrong project raises before
// any part of the view is built.
TVisualizationDataForces::TVisualizationDataForces(IVisualizationProject* project)
    : TVisualizationDataForces(ForcesViewProjectOf(project)) {}

std::string TVisualizationDataForces::GetDescription() const {
  const std::string callType = ModelProject().CallTypeName();
  const std::string phaseStep = ModelProject().PhaseStepDescription();
  if (phaseStep.empty()) return runtime::Format(runtime::TranslateUiText("%s, forces"), {callType});
  return runtime::Format(runtime::TranslateUiText("%s, %s, forces"), {callType, phaseStep});
}

// Reads the maxima of the last build, so the text is current only after RebuildForceModel has run.
// Values are rounded to three decimals: a force of 12.3456 appears as 12.346.
TTitleTextArray TVisualizationDataForces::DetermineTitleText() {
  TTitleTextArray lines;
  const TForceData& data = *FForceData;
  lines[0] = runtime::TranslateUiText("Force results");
  lines[1] = runtime::Format(runtime::TranslateUiText("Maximum force is %s %.3f %s"),
                             {data.MaxForceType(), data.MaxForce(), Project().UnitTypeText(model::utForce)});
  lines[2] = runtime::Format(
      runtime::TranslateUiText("Maximum stress is %s %.3f %s at node %d"),
      {data.MaxStressType(), data.MaxStress(), Project().UnitTypeText(model::utStress), data.MaxStressNode()});
  return lines;
}

std::string TVisualizationDataForces::GetUnitText() const { return Project().UnitTypeText(model::utForce); }

// Also called by the base class when the project is switched. It only hands the force model over
// and does not fill it, so a build has to follow for a new project.
void TVisualizationDataForces::CreateVisualization() {
  IModelViewProject& project = ModelProject();
  if (project.Is3D())
    SetVisualization(std::make_unique<TVisualizationForces3D>(DisplayManager(), project, &EntityVisibility(),
                                                              project.Model3DResults(), *FForceData));
  else
    SetVisualization(std::make_unique<TVisualizationForces2D>(DisplayManager(), project, &EntityVisibility(),
                                                              project.Model2DResults(), *FForceData));
}

// Prepares results, aligns the interfaces with their soil, fills the model and then reports the
// build, in that order. It does not call the base class's VisibleSelectionChanged; the
// announcement handler does that itself afterwards.
void TVisualizationDataForces::RebuildForceModel() {
  IForceModel* model = ModelProject().ForceModel();
  // Leaving here keeps the previous forces, does not count a build and does not call
  // OnForceModelBuilt.
  if (model == nullptr || model->SoilElements().Count() == 0) return;
  const model::TContourType prepared[] = {model::ctSigxxE, model::ctPActive, model::ctPSteadyWithSuction};
  ModelProject().PrepareResultData(prepared);
  // Interfaces are shown exactly where their soil is, without announcing
  // it: this handler runs on the announcement.
  if (IEntityVisibilityEditor* editor = VisibilityEditor()) {
    // This bracket ends with false, where the edits of the model view end theirs with true. An
    // announcement from here would lead back into VisibleSelectionChanged and so into another
    // rebuild.
    editor->BeginUpdate();
    // The bracket is closed on failure too, since an editor left inside an update would hold back
    // later announcements.
    try {
      // An interface without a soil element is hidden. If soil element 5 is hidden, the interfaces
      // belonging to it are hidden with it, and they return when it is shown again. Structures in
      // the list that are not of the 2D interface class keep their state.
      for (const model::TStructure* structure : model->GetStructureTypeList(model::fsInterface))
        if (const auto* interface = dynamic_cast<const model::TStructureInterface2D*>(structure))
          editor->SetVisible(*interface,
                             interface->SoilElem() != nullptr && EntityVisibility().IsVisible(*interface->SoilElem()));
    } catch (...) {
      editor->EndUpdate(false);
      throw;
    }
    editor->EndUpdate(false);
  }
  // Comes after the interface pass because the builders are given the view's visibility states.
  if (model->Is3D())
    TForceDataBuilder3D(*model).Build(*FForceData, EntityVisibility());
  else
    TForceDataBuilder(*model).Build(*FForceData, EntityVisibility());
  // Reached only when the build succeeded; an exception leaves the count unchanged and the
  // listener untold.
  ++FForceModelBuilds;
  if (OnForceModelBuilt) OnForceModelBuilt();
}

void TVisualizationDataForces::VisibleSelectionChanged() {
  // Until this object is complete the base's announcements find no force
  // model to build.
  if (!FForceData) return;
  // The model is refilled before the base handles the change, so whatever the base redraws finds
  // the new forces.
  RebuildForceModel();
  TVisualizationDataModel::VisibleSelectionChanged();
}

void TVisualizationDataForces::SwitchProjectManager(IVisualizationProject* projectManager) {
  // The base call makes the new project current and creates a plot builder for it. Rebuilding
  // earlier would take the forces from the old project.
  TVisualizationDataModel::SwitchProjectManager(projectManager);
  RebuildForceModel();
}

void TVisualizationDataForces::LoadFromXML(const pugi::xml_node& root) {
  TVisualizationDataModel::LoadFromXML(root);
  RebuildForceModel();
}

std::unique_ptr<TVisualizationDataBase> TVisualizationDataForces::Clone() const {
  std::unique_ptr<TVisualizationDataBase> copy = TVisualizationDataModel::Clone();
  // The copy has already built a model in its constructor. It is built again here so that it
  // matches the visibility states the copy holds once the base has finished cloning.
  if (auto* forces = dynamic_cast<TVisualizationDataForces*>(copy.get())) forces->RebuildForceModel();
  return copy;
}

// Takes only the project, so the copy starts with a forces display manager of its own and not with
// one made from this view's.
std::unique_ptr<TVisualizationData> TVisualizationDataForces::CreateCopy() const {
  return std::make_unique<TVisualizationDataForces>(ModelProject());
}

void RegisterForcesViewKind() { TVisualizationDataManager::Register<TVisualizationDataForces>(kForcesViewKind); }

}  // namespace vrk::visualization
