#pragma once
// The one place where result views are made: the factory builds the view
// data of a kind, makes the view of that kind through the view creator the
// form code registered for it, and hands the view to the project's view
// list, which owns it from then on.
//
// The forms themselves belong to the Qt side and to later libraries: each
// registers, per kind of view data, how its view is made
// (RegisterViewCreator). The factory keeps no state beyond those
// registrations. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "results/crosssections/cross_section_points.h"
#include "views/mdi_view_base.h"
#include "views/output_view_list.h"
#include "views/stored_views.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::views {

// The main window's redraw switch: views are created while the main window
// does not repaint, so that a new view appears at once and complete.
class IMainWindowRedraw {
 public:
  virtual ~IMainWindowRedraw() = default;
  virtual void LockMainWindowRedraw() = 0;
  // Switches repainting on again and repaints the window with its children.
  virtual void UnlockMainWindowRedraw() = 0;
};

// Locks the main window's redraw for its lifetime (nothing for null), so
// that a view whose creation raises does not leave the main window frozen.
class TMainWindowRedrawLock {
 public:
  explicit TMainWindowRedrawLock(IMainWindowRedraw* window) : FWindow(window) {
    if (FWindow != nullptr) FWindow->LockMainWindowRedraw();
  }
  ~TMainWindowRedrawLock() {
    if (FWindow != nullptr) FWindow->UnlockMainWindowRedraw();
  }
  TMainWindowRedrawLock(const TMainWindowRedrawLock&) = delete;
  TMainWindowRedrawLock& operator=(const TMainWindowRedrawLock&) = delete;

 private:
  IMainWindowRedraw* FWindow;
};

// Report IDs of the report catalogue that model views start with.
inline constexpr int kReportConnectivityPlot = 278;
inline constexpr int kReportSteadyStatePorePressures = 128;
inline constexpr int kReportDeformedMesh = 235;
inline constexpr int kReportGroundwaterHead = 129;
inline constexpr int kReportTotalDisplacements = 41;

// How the first model view of a project starts.
struct TModelViewStart {
  // Take over the display state of the active view.
  bool TakeActiveDisplayManager = false;
  int ReportID = kReportConnectivityPlot;
  // Mesh-point selection: the new view selects no nodes.
  bool NodeSelectionOff = false;
};

// The start of a model view for the project's call type; nothing for curve
// results, which open no view. Raises std::invalid_argument "Unexpected
// CallType: %d" for call types without views.
std::optional<TModelViewStart> ModelViewStartFor(model::TCallType callType, bool is3D, bool flowCalculation);

// The camera the input program hands over with a project: a 2D viewport
// (top-left and bottom-right points) or a 3D camera.
struct TInitialCamera {
  bool Has2DViewPort = false;
  geometry::TVrkPointRec TopLeft;
  geometry::TVrkPointRec BottomRight;
  bool Has3DCamera = false;
  geometry::TVrkPointRec CameraPos;
  geometry::TVrkPointRec LookAtPoint;
  geometry::TVrkPointRec ViewUpVector;
  double FieldOfView = 0;
};

class TViewFactory {
 public:
  // Makes the view showing "data" (taken over). "crossSectionNumber" is the
  // number reserved for a cross-section view, -1 for other kinds.
  using TViewCreator = std::function<std::unique_ptr<TMDIViewBase>(
      std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
      int crossSectionNumber)>;

  // Registers the view creator of view data of kind TData and its
  // subclasses; the first registration that matches a view data decides.
  // A null creator marks a kind whose stored views are not reopened.
  // "crossSection": the view needs a cross-section number.
  template <class TData>
  static void RegisterViewCreator(TViewCreator creator, bool crossSection = false) {
    RegisterViewCreator(
        [](const visualization::TVisualizationDataBase& data) { return dynamic_cast<const TData*>(&data) != nullptr; },
        std::move(creator), crossSection);
  }
  static void RegisterViewCreator(std::function<bool(const visualization::TVisualizationDataBase&)> matches,
                                  TViewCreator creator, bool crossSection);
  static void ClearViewCreators();
  // The view of "data" (taken over) made by the first registered creator
  // that matches it; null when none matches or the matching kind opens no
  // view.
  static std::unique_ptr<TMDIViewBase> CreateView(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                  visualization::IVisualizationProject* project,
                                                  int crossSectionNumber);

  // Opens a clone of the stored view's view data as a new view of "list".
  // False, and the clone is freed, when the stored view has no view data,
  // its kind opens no view (nor does a structural-forces view), or all cross-section numbers are in use; a
  // refused cross-section view releases its number again. A cross-section
  // view of a stored view receives a fresh number; the list's cross-section
  // observer is told when one was added. "beforeAdd" sees the new view
  // before it joins the list.
  static bool AddFromStoredView(TOutputViewList& list, const TStoredView& storedView, IMainWindowRedraw* redraw,
                                const std::function<void(TMDIViewBase&)>& beforeAdd = {});

  // Opens the first model view of "project" as its call type asks
  // (ModelViewStartFor): the display state of the list's active view when
  // the start takes it over, the start's report, no node selection for
  // mesh-point selection, and the initial camera when one is given. False
  // for a null project, for call types that open no view and when no form
  // is registered for model views; raises what ModelViewStartFor raises.
  // "flowCalculation": the project's calculation mode is a flow
  // calculation.
  static bool AddModelView(TOutputViewList& list, visualization::IModelViewProject* project, bool flowCalculation,
                           const TInitialCamera* camera, IMainWindowRedraw* redraw);
  // Opens a structures view of the structures selected in "project" (their
  // kinds, the display state of "displayManager" when given). "beforeAdd"
  // sees the new view before it joins the list. False, and nothing made,
  // for a null project, without a selected element and when no form is
  // registered for structure views.
  static bool AddStructuresView(TOutputViewList& list, visualization::IStructureViewProject* project,
                                const visualization::TDisplayManager* displayManager, IMainWindowRedraw* redraw,
                                const std::function<void(TMDIViewBase&)>& beforeAdd = {});
  // Opens a forces view of "project": the free-body force diagram of the
  // soil visible in it, which starts as the whole model. "beforeAdd" sees
  // the new view before it joins the list. False for a null project and
  // when no form is registered for forces views.
  static bool AddForcesView(TOutputViewList& list, visualization::IModelViewProject* project, IMainWindowRedraw* redraw,
                            const std::function<void(TMDIViewBase&)>& beforeAdd = {});
  // Opens a structural-forces view of "project" fitting its parent view:
  // from a model view (not a forces, cross-section or structural-forces
  // view) of a 3D project the view of volume piles (view kind 45), of a 2D
  // project that of volume plates (kind 43), from a free cross section the
  // view of volume plates in its plane (AddCrossSectionStructuralForces-
  // View); each starts without centre lines. "beforeAdd" sees the new view before it joins the list. False,
  // and nothing made, for a null project, for any other parent and when
  // no form is registered for the view.
  static bool AddSoilStructureForcesView(TOutputViewList& list, visualization::IModelViewProject* project,
                                         const visualization::TVisualizationData& parent, IMainWindowRedraw* redraw,
                                         const std::function<void(TMDIViewBase&)>& beforeAdd = {});
  // Whether AddSoilStructureForcesView opens a view for this parent.
  static bool OffersSoilStructureForcesView(const visualization::TVisualizationData& parent);
  // Opens the structural-forces view of the plane of the free section
  // "source" (an open view of the list): the view gets the list's next free
  // cross-section number, makes its own cut through that plane, takes over
  // the source's visibility states and keeps a reference to the source that
  // the list clears when the source closes. Answers the number, or -1 when
  // no view was added: for a null project or another kind of source, when
  // all numbers are in use and when no form is registered (the number is
  // freed again). The list's cross-section observer is told of an added
  // view.
  static int AddCrossSectionStructuralForcesView(TOutputViewList& list, visualization::IModelViewProject* project,
                                                 const visualization::TVisualizationDataCrossSection& source,
                                                 IMainWindowRedraw* redraw,
                                                 const std::function<void(TMDIViewBase&)>& beforeAdd = {});
  // Opens a cross-section view of "points" in "project": the section gets
  // the list's next free cross-section number and takes over the display
  // state of "displayManager" and the visibility states of
  // "parentVisibility" (a view of the project) when given. Answers the number, or -1 when
  // no view was added: for a null project, when all numbers are in use
  // (silently), when no form is registered for cross-section views, and
  // when the section cuts no soil element, which frees the number again
  // and, when "showErrorMessage", tells the user "Cross section does not
  // intersect any soil elements." ("error", when given, receives that
  // text). "beforeAdd" sees the new view before it joins the list. The
  // list's cross-section observer is told of an added view. Raises what
  // the view data raises for a record of no kind (the number is freed).
  static int AddCrossSectionView(TOutputViewList& list, visualization::IModelViewProject* project,
                                 const visualization::TDisplayManager* displayManager,
                                 const results::TCrossSectionPoints& points, bool showErrorMessage,
                                 IMainWindowRedraw* redraw, const std::function<void(TMDIViewBase&)>& beforeAdd = {},
                                 std::string* error = nullptr,
                                 const visualization::TVisualizationData* parentVisibility = nullptr);
  // Opens a view of the structures "structureIndices" (global numbers;
  // null: the project's selection) of the kinds "structureTypes" (empty:
  // the kinds selected in the project) where the section "points" cuts
  // them. The section gets the list's next free cross-section number; the
  // view takes over the display state of "displayManager" and the
  // visibility states of "parentVisibility" when given. Answers the
  // number, or -1 when no view was added: for a null project, when all
  // numbers are in use (silently), when no form is registered, and when
  // the section cuts none of the shown structures, which frees the number
  // again and, when "showErrorMessage", tells the user "Cross section does
  // not intersect any structures" ("error", when given, receives that
  // text). Raises what the view data raises for a record of no kind (the
  // number is freed).
  static int AddCSStructureView(TOutputViewList& list, visualization::IStructureViewProject* project,
                                const visualization::TDisplayManager* displayManager,
                                const visualization::TVisualizationData* parentVisibility,
                                model::TModelComponentSet structureTypes,
                                const std::vector<std::int32_t>* structureIndices,
                                const results::TCrossSectionPoints& points, bool showErrorMessage,
                                IMainWindowRedraw* redraw, const std::function<void(TMDIViewBase&)>& beforeAdd = {},
                                std::string* error = nullptr);
  // Initialises and draws the view once, then moves its camera to the
  // handed-over viewport or 3D camera; nothing without a camera.
  static void ApplyInitialCamera(visualization::TVisualizationData& data, const TInitialCamera* camera);
};

}  // namespace vrk::views
