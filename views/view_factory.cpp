/*
 * Turns a request for a result view into an open view: the view data are built, the first
 * registered creator whose test matches them makes the view, and the project's list takes it over.
 * The registrations are the only state, shared by the whole process, so they must be in place
 * before a view is requested; without a match the request is refused. Creators run under the main
 * window's redraw lock, except in CreateView, which leaves locking and listing to its caller.
 * Cross-section views also reserve a number from the list first and hand it back when no view
 * results.
 */
#include "views/view_factory.h"

#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_forces.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"

#include <stdexcept>
#include <typeinfo>

#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "visualization/selection_manager.h"

namespace vrk::views {

namespace {

// One registration. An empty Creator is a valid entry that still matches but opens nothing.
// CrossSection is read only when a stored view is reopened; the other methods know from their own
// kind whether a number is needed.
struct TViewCreatorEntry {
  std::function<bool(const visualization::TVisualizationDataBase&)> Matches;
  TViewFactory::TViewCreator Creator;
  bool CrossSection = false;
};

std::vector<TViewCreatorEntry>& ViewCreators() {
  // A function-local static is constructed on first use, so a registration made while other static
  // objects are being initialised already finds the vector built.
  static std::vector<TViewCreatorEntry> creators;
  return creators;
}

// Entries are tried in registration order, so a subclass needs its entry ahead of its base class
// to get its own creator. The pointer refers into the vector and dangles after the next
// registration or clearing; a creator must therefore do neither while it runs.
const TViewCreatorEntry* FindViewCreator(const visualization::TVisualizationDataBase& data) {
  for (const TViewCreatorEntry& candidate : ViewCreators())
    if (candidate.Matches(data)) return &candidate;
  return nullptr;
}

// Adds the view of a cross section's data under its reserved number. The
// data come from "makeData" under the redraw lock (nullptr, once it has said
// why: no view); the number is freed on every way out but an added view.
// Returns the number, or -1.
int AddNumberedCrossSectionView(
    TOutputViewList& list, visualization::IVisualizationProject* project, int number, IMainWindowRedraw* redraw,
    const std::function<void(TMDIViewBase&)>& beforeAdd,
    const std::function<std::unique_ptr<visualization::TVisualizationDataBase>()>& makeData) {
  // Declared outside the try block so that the view outlives the redraw lock: the window is
  // released before "beforeAdd" and the list see the view.
  std::unique_ptr<TMDIViewBase> view;
  try {
    TMainWindowRedrawLock lock(redraw);
    std::unique_ptr<visualization::TVisualizationDataBase> data = makeData();
    // The entry is looked up before the data are moved away. With no match or an empty creator the
    // view stays null and the data are freed at the end of this block.
    if (data != nullptr)
      if (const TViewCreatorEntry* entry = FindViewCreator(*data); entry != nullptr && entry->Creator)
        view = entry->Creator(std::move(data), project, number);
  } catch (...) {
    list.FreeCrossectionNumber(number);
    throw;
  }
  if (view != nullptr && beforeAdd) beforeAdd(*view);
  // The null test comes first, so the list is only offered a real view. A refusal by the list is
  // treated like a view that was never made.
  if (view == nullptr || !list.AddView(std::move(view))) {
    list.FreeCrossectionNumber(number);
    return -1;
  }
  // Observers are told after the view has joined the list, so one that reads the list in response
  // sees the new section.
  list.CrossSectionObserver().NotifyObservers();
  return number;
}

}  // namespace

// The switch works on the integer value because 9 and 10 are given as plain numbers; they share
// the starts of the generated mesh and of the calculation results. An example: CalculationResults
// in 2D with a flow calculation starts with report 129, in 3D with report 235 whatever the flow
// flag says.
std::optional<TModelViewStart> ModelViewStartFor(model::TCallType callType, bool is3D, bool flowCalculation) {
  using model::TCallType;
  TModelViewStart start;
  switch (static_cast<int>(callType)) {
    case static_cast<int>(TCallType::GeneratedMesh):
    case 9: start.ReportID = kReportConnectivityPlot; return start;
    case static_cast<int>(TCallType::MeshPointSelection):
      start.ReportID = kReportConnectivityPlot;
      start.NodeSelectionOff = true;
      return start;
    case static_cast<int>(TCallType::WaterPreview): start.ReportID = kReportSteadyStatePorePressures; return start;
    case static_cast<int>(TCallType::Preview):
      // A 3D preview inherits the active view's display state and shows the deformed mesh; a 2D
      // preview starts with its own state and the steady-state pore pressures.
      start.TakeActiveDisplayManager = is3D;
      start.ReportID = is3D ? kReportDeformedMesh : kReportSteadyStatePorePressures;
      return start;
    case static_cast<int>(TCallType::CalculationResults):
    case 10:
    case static_cast<int>(TCallType::PreviewIntermediateResults):
      start.TakeActiveDisplayManager = true;
      start.ReportID = !is3D && flowCalculation ? kReportGroundwaterHead : kReportDeformedMesh;
      return start;
    // An empty result is a quiet refusal that AddModelView turns into false, whereas an unknown
    // call type raises.
    case static_cast<int>(TCallType::CurveResults): return std::nullopt;
    default: throw std::invalid_argument("Unexpected CallType: " + std::to_string(static_cast<int>(callType)));
  }
}

// Appends without looking for an earlier entry of the same kind. A second registration for a kind
// is therefore never reached until ClearViewCreators has emptied the table.
void TViewFactory::RegisterViewCreator(std::function<bool(const visualization::TVisualizationDataBase&)> matches,
                                       TViewCreator creator, bool crossSection) {
  ViewCreators().push_back({std::move(matches), std::move(creator), crossSection});
}

// Destroys the stored functions and whatever they captured; every later request is refused until
// creators are registered again.
void TViewFactory::ClearViewCreators() { ViewCreators().clear(); }

std::unique_ptr<TMDIViewBase> TViewFactory::CreateView(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                       visualization::IVisualizationProject* project,
                                                       int crossSectionNumber) {
  if (data == nullptr) return nullptr;
  for (const TViewCreatorEntry& candidate : ViewCreators())
    if (candidate.Matches(*data)) {
      // An empty creator ends the search instead of letting a later, more general entry match.
      // This keeps a subclass closed even though its base class can be opened.
      if (!candidate.Creator) return nullptr;
      return candidate.Creator(std::move(data), project, crossSectionNumber);
    }
  return nullptr;
}

bool TViewFactory::AddFromStoredView(TOutputViewList& list, const TStoredView& storedView, IMainWindowRedraw* redraw,
                                     const std::function<void(TMDIViewBase&)>& beforeAdd) {
  const visualization::TVisualizationDataBase* stored = storedView.VisualizationDataBase();
  if (stored == nullptr) return false;
  // A structural-forces view is not reopened: its centre lines were those
  // of the project's lists when it was stored.
  if (dynamic_cast<const visualization::TVisualizationDataStructuralForces*>(stored) != nullptr ||
      dynamic_cast<const visualization::TVisualizationDataStructuralForcesCrossSection*>(stored) != nullptr)
    return false;
  // The lookup uses the stored data themselves, so a refused kind costs neither a clone nor a
  // section number.
  const TViewCreatorEntry* entry = FindViewCreator(*stored);
  if (entry == nullptr || !entry->Creator) return false;
  // Stays -1 for kinds without a number; the tests for "number >= 0" below rely on that to leave
  // the list's numbering alone.
  int number = -1;
  if (entry->CrossSection) {
    number = list.ReserveCrossSectionNumber();
    if (number < 0) return false;
  }
  std::unique_ptr<TMDIViewBase> view;
  try {
    {
      TMainWindowRedrawLock lock(redraw);
      // The creator gets a clone because it takes ownership, while the stored view keeps its own
      // data and can be opened again.
      view = entry->Creator(stored->Clone(), list.ProjectManager(), number);
    }
    if (view != nullptr && beforeAdd) beforeAdd(*view);
  } catch (...) {
    // A clone, creator or "beforeAdd" that raises must not leave the number reserved, so it is
    // released before the exception goes on.
    if (number >= 0) list.FreeCrossectionNumber(number);
    throw;
  }
  const bool added = list.AddView(std::move(view));
  // Only numbered views touch the observer or the numbering; other kinds join the list without a
  // notification from here.
  if (number >= 0) {
    if (added)
      list.CrossSectionObserver().NotifyObservers();
    else
      list.FreeCrossectionNumber(number);
  }
  return added;
}

bool TViewFactory::AddModelView(TOutputViewList& list, visualization::IModelViewProject* project, bool flowCalculation,
                                const TInitialCamera* camera, IMainWindowRedraw* redraw) {
  if (project == nullptr) return false;
  // Runs before anything is built, so an unexpected call type raises with the list unchanged.
  const std::optional<TModelViewStart> start = ModelViewStartFor(project->CallType(), project->Is3D(), flowCalculation);
  if (!start) return false;
  const visualization::TDisplayManager* displayManager =
      start->TakeActiveDisplayManager ? list.GetActiveDisplayManager() : nullptr;
  const reports::TReportInformationList& catalogue = project->ReportCatalogue();
  // A report missing from the catalogue does not stop the view: the index is negative and the data
  // receive a null report.
  const int reportIndex = catalogue.IndexOfID(start->ReportID);
  const reports::TReportInformation* report = reportIndex >= 0 ? catalogue.Items(reportIndex) : nullptr;
  auto data = std::make_unique<visualization::TVisualizationDataModel>(*project, displayManager, report);
  // Set after construction, on the data's own display manager, so the active view whose state may
  // have been passed in is not the object addressed here.
  if (start->NodeSelectionOff) data->DisplayManager().SetNodeSelection(false);
  // Has to come before the creator call, which moves the data away.
  ApplyInitialCamera(*data, camera);
  const TViewCreatorEntry* entry = FindViewCreator(*data);
  if (entry == nullptr || !entry->Creator) return false;
  std::unique_ptr<TMDIViewBase> view;
  {
    TMainWindowRedrawLock lock(redraw);
    view = entry->Creator(std::move(data), project, -1);
  }
  return list.AddView(std::move(view));
}

bool TViewFactory::AddStructuresView(TOutputViewList& list, visualization::IStructureViewProject* project,
                                     const visualization::TDisplayManager* displayManager, IMainWindowRedraw* redraw,
                                     const std::function<void(TMDIViewBase&)>& beforeAdd) {
  if (project == nullptr) return false;
  const visualization::TSelectionManager* selection = project->SelectionManager();
  // Checked before the lock is taken, so an empty selection causes no repaint of the main window.
  if (selection == nullptr || selection->GetElementCount() == 0) return false;
  std::unique_ptr<TMDIViewBase> view;
  {
    TMainWindowRedrawLock lock(redraw);
    // No kinds are named here: the set is empty, so the project's selection, found non-empty
    // above, decides what is shown.
    auto data = std::make_unique<visualization::TVisualizationDataStructures>(*project, displayManager,
                                                                              model::TModelComponentSet{}, nullptr);
    const TViewCreatorEntry* entry = FindViewCreator(*data);
    // Leaving from inside the block is fine for the window: the lock's destructor switches
    // repainting on again, and the unused data are freed.
    if (entry == nullptr || !entry->Creator) return false;
    view = entry->Creator(std::move(data), project, -1);
  }
  if (view == nullptr) return false;
  if (beforeAdd) beforeAdd(*view);
  return list.AddView(std::move(view));
}

bool TViewFactory::AddForcesView(TOutputViewList& list, visualization::IModelViewProject* project,
                                 IMainWindowRedraw* redraw, const std::function<void(TMDIViewBase&)>& beforeAdd) {
  if (project == nullptr) return false;
  std::unique_ptr<TMDIViewBase> view;
  {
    // Covers the building of the data as well as the view, and ends with the block, before
    // "beforeAdd" runs.
    TMainWindowRedrawLock lock(redraw);
    auto data = std::make_unique<visualization::TVisualizationDataForces>(*project);
    const TViewCreatorEntry* entry = FindViewCreator(*data);
    if (entry == nullptr || !entry->Creator) return false;
    view = entry->Creator(std::move(data), project, -1);
  }
  // A creator may answer null, and "beforeAdd" takes a reference, so this test must precede it.
  if (view == nullptr) return false;
  if (beforeAdd) beforeAdd(*view);
  return list.AddView(std::move(view));
}

// The exact type is compared, not castability: data of a class derived from the model or
// cross-section data are refused here. The type test on the left of "&&" is also what makes the
// static_cast valid.
bool TViewFactory::OffersSoilStructureForcesView(const visualization::TVisualizationData& parent) {
  if (typeid(parent) == typeid(visualization::TVisualizationDataModel)) return true;
  // A free cross section (not one of structural forces already).
  return typeid(parent) == typeid(visualization::TVisualizationDataCrossSection) &&
         static_cast<const visualization::TVisualizationDataCrossSection&>(parent).CrossSectionType() == model::cstFree;
}

int TViewFactory::AddCrossSectionStructuralForcesView(TOutputViewList& list, visualization::IModelViewProject* project,
                                                      const visualization::TVisualizationDataCrossSection& source,
                                                      IMainWindowRedraw* redraw,
                                                      const std::function<void(TMDIViewBase&)>& beforeAdd) {
  // Refusals that need no number come before the reservation. From then on
  // AddNumberedCrossSectionView is responsible for giving the number back.
  if (project == nullptr || !OffersSoilStructureForcesView(source)) return -1;
  const int number = list.ReserveCrossSectionNumber();
  if (number < 0) return -1;
  // Capturing by reference works because the helper calls the function before it returns and does
  // not keep it.
  return AddNumberedCrossSectionView(list, project, number, redraw, beforeAdd, [&] {
    auto data =
        std::make_unique<visualization::TVisualizationDataStructuralForcesCrossSection>(*project, number, source);
    data->TakeVisibilityStatesOf(source);
    return data;
  });
}

bool TViewFactory::AddSoilStructureForcesView(TOutputViewList& list, visualization::IModelViewProject* project,
                                              const visualization::TVisualizationData& parent,
                                              IMainWindowRedraw* redraw,
                                              const std::function<void(TMDIViewBase&)>& beforeAdd) {
  if (project == nullptr || !OffersSoilStructureForcesView(parent)) return false;
  // Sections take the numbered path. Its answer becomes a bool with ">= 0", so a section numbered
  // 0 would count as opened and only -1 as refused.
  if (const auto* section = dynamic_cast<const visualization::TVisualizationDataCrossSection*>(&parent))
    return AddCrossSectionStructuralForcesView(list, project, *section, redraw, beforeAdd) >= 0;
  std::unique_ptr<TMDIViewBase> view;
  {
    TMainWindowRedrawLock lock(redraw);
    // The base-class pointer lets both kinds share the code below; matching looks at the dynamic
    // type, so 2D and 3D can still have different creators.
    std::unique_ptr<visualization::TVisualizationDataStructuralForces> data;
    if (parent.GetIs3D())
      data = std::make_unique<visualization::TVisualizationDataStructuralForces3D>(*project);
    else
      data = std::make_unique<visualization::TVisualizationDataStructuralForces2D>(*project);
    const TViewCreatorEntry* entry = FindViewCreator(*data);
    if (entry == nullptr || !entry->Creator) return false;
    view = entry->Creator(std::move(data), project, -1);
  }
  if (view == nullptr) return false;
  if (beforeAdd) beforeAdd(*view);
  return list.AddView(std::move(view));
}

int TViewFactory::AddCrossSectionView(TOutputViewList& list, visualization::IModelViewProject* project,
                                      const visualization::TDisplayManager* displayManager,
                                      const results::TCrossSectionPoints& points, bool showErrorMessage,
                                      IMainWindowRedraw* redraw, const std::function<void(TMDIViewBase&)>& beforeAdd,
                                      std::string* error, const visualization::TVisualizationData* parentVisibility) {
  if (project == nullptr) return -1;
  const int number = list.ReserveCrossSectionNumber();
  if (number < 0) return -1;
  // The return type is spelled out because the function returns both nullptr and a pointer to the
  // derived data, from which no single type could be deduced.
  return AddNumberedCrossSectionView(
      list, project, number, redraw, beforeAdd, [&]() -> std::unique_ptr<visualization::TVisualizationDataBase> {
        auto data =
            std::make_unique<visualization::TVisualizationDataCrossSection>(*project, displayManager, number, points);
        // The parent's visibility is in place before Initialize, so the test for correct data
        // below judges the section with those states applied.
        if (parentVisibility != nullptr) data->TakeVisibilityStatesOf(*parentVisibility);
        data->Initialize();
        const visualization::TVisualizationBase* visualization = data->Visualization();
        if (visualization == nullptr || !visualization->HasCorrectData()) {
          const std::string message = runtime::TranslateUiText("Cross section does not intersect any soil elements.");
          // "error" is written only in this case and regardless of "showErrorMessage". For other
          // failures it keeps its old content, so a caller wanting to tell them apart should pass
          // an empty string.
          if (error != nullptr) *error = message;
          if (showErrorMessage) runtime::ShowErrorMessage(message, runtime::TranslateUiText("Note"));
          return nullptr;
        }
        return data;
      });
}

int TViewFactory::AddCSStructureView(TOutputViewList& list, visualization::IStructureViewProject* project,
                                     const visualization::TDisplayManager* displayManager,
                                     const visualization::TVisualizationData* parentVisibility,
                                     model::TModelComponentSet structureTypes,
                                     const std::vector<std::int32_t>* structureIndices,
                                     const results::TCrossSectionPoints& points, bool showErrorMessage,
                                     IMainWindowRedraw* redraw, const std::function<void(TMDIViewBase&)>& beforeAdd,
                                     std::string* error) {
  if (project == nullptr) return -1;
  const int number = list.ReserveCrossSectionNumber();
  if (number < 0) return -1;
  // Follows the same course as AddCrossSectionView, with the kinds and indices passed on to the
  // data; a null index list is allowed.
  return AddNumberedCrossSectionView(
      list, project, number, redraw, beforeAdd, [&]() -> std::unique_ptr<visualization::TVisualizationDataBase> {
        auto data = std::make_unique<visualization::TVisualizationDataCSStructures>(
            *project, displayManager, structureTypes, structureIndices, number, points);
        if (parentVisibility != nullptr) data->TakeVisibilityStatesOf(*parentVisibility);
        // The data must be initialised before their visualization is asked whether the section cut
        // anything.
        data->Initialize();
        const visualization::TVisualizationBase* visualization = data->Visualization();
        if (visualization == nullptr || !visualization->HasCorrectData()) {
          const std::string message = runtime::TranslateUiText("Cross section does not intersect any structures");
          if (error != nullptr) *error = message;
          if (showErrorMessage) runtime::ShowErrorMessage(message, runtime::TranslateUiText("Note"));
          // Null tells the helper that there is no view; it then frees the number and answers -1.
          return nullptr;
        }
        return data;
      });
}

void TViewFactory::ApplyInitialCamera(visualization::TVisualizationData& data, const TInitialCamera* camera) {
  // A camera record with neither flag set counts as no camera, so the data are not drawn early for
  // nothing.
  if (camera == nullptr || (!camera->Has2DViewPort && !camera->Has3DCamera)) return;
  // Drawing comes first so that the handed-over camera is the last one set. Without a
  // visualization the drawing is skipped, but the camera still goes to the plot world.
  if (visualization::TVisualizationBase* visualization = data.Visualization()) {
    visualization->Initialize();
    visualization->DrawPlot();
  }
  // With both flags set the 2D viewport wins and the 3D camera is ignored.
  if (camera->Has2DViewPort)
    data.PlotWorld().SetViewPort2D(camera->TopLeft, camera->BottomRight);
  else
    data.PlotWorld().Set3DCamera(camera->CameraPos, camera->LookAtPoint, camera->ViewUpVector, camera->FieldOfView);
}

}  // namespace vrk::views
