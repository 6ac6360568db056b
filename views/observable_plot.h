#pragma once
// The scripting face of one plot view ("Plot"): its result type, plot type,
// legend and mesh settings, the switches of exported pictures and of the
// title, legend, rulers and axes, and its camera. The opened project makes
// one per plot view and couples it with the view's form through the
// multicast events: a result type or plot type set by a script is announced
// to the form (OnResultTypeChanged, OnPlotTypeChanged), what the form chose
// comes in through SetContourTypeSilently and SetPlotTypeSilently and
// announces nothing back; camera operations announce OnCameraChanged.
//
// The view data is borrowed and must outlive the plot. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "model/stages/calculation_stage.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "plot/plot_types.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"
#include "views/legend_settings.h"
#include "views/mesh_settings.h"
#include "views/plot_image_export.h"
#include "visualization/result_type_tree.h"
#include "visualization/visualization_data.h"

namespace vrk::views {

// The plot types the current result offers and the one it starts with.
struct TAvailablePlotTypes {
  std::set<plot::TPlotType> Types;
  plot::TPlotType Default = plot::ptNone;
};

// Whether the plot's Step and Phase follow the project's current ones or
// belong to the plot.
enum TPhaseBehavior : std::uint8_t { pbProjectPhase, pbPlotPhase };

// The viewing angles ResetView turns the camera to.
inline constexpr double kResetViewAngle1 = -0.15 * 3.14159265358979323846;
inline constexpr double kResetViewAngle2 = -0.2 * 3.14159265358979323846;

class TObservablePlot : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TObservablePlot, .typeName = "Plot")
 public:
  using TResultTypeChanged = runtime::TMethod<const plot::TPlotContourChangeInfo&>;
  using TPlotTypeChanged = runtime::TMethod<plot::TPlotType>;
  using TCameraChanged = runtime::TMethod<TObservablePlot*>;

  // An empty available set offers ptNone alone. "phase" (may be null) is
  // the plot's phase; its last step becomes the plot's step. The result
  // type starts as "contourType" (ctUndefined: the main quantity of the
  // view's report) of "structureType", the plot type as the available
  // types' default.
  TObservablePlot(objectmodel::TVrkObjectManager* manager, visualization::TVisualizationData* viewData,
                  TAvailablePlotTypes availablePlotTypes, model::TCalculationPhase* phase = nullptr,
                  model::TContourType contourType = model::ctUndefined,
                  model::TStructureType structureType = model::fsSoil);
  explicit TObservablePlot(objectmodel::TVrkObjectManager* manager)
      : TObservablePlot(manager, nullptr, TAvailablePlotTypes{}) {}
  ~TObservablePlot() override;

  visualization::TVisualizationData* ViewData() const { return FViewData; }
  const TAvailablePlotTypes& AvailablePlotTypes() const { return FAvailablePlotTypes; }
  plot::TPlotType PlotType() const { return FPlotType; }
  model::TStructureType StructureType() const { return FStructureType; }
  model::TContourType InitialContourType() const { return FInitialContourType; }
  // The "ResultType" property: the quantity the plot shows. Copying a value
  // of the result-type tree into it (AssignContents) announces the change.
  visualization::TIPResultTypeValue& ResultType() const;
  runtime::TMulticastEvent<TResultTypeChanged>& OnResultTypeChanged() { return FOnResultTypeChanged; }
  TLegendSettings* LegendSettings() const { return FLegendSettings.get(); }
  TMeshSettings* MeshSettings() const { return FMeshSettings.get(); }
  runtime::TMulticastEvent<TPlotTypeChanged>& OnPlotTypeChanged() { return FOnPlotTypeChanged; }
  runtime::TMulticastEvent<TCameraChanged>& OnCameraChanged() { return FOnCameraChanged; }

  // Step and phase by the phase behaviour: the plot's own (pbPlotPhase) or
  // the project's current ones, asked through the plot's (pbProjectPhase;
  // null while the plot has none). Writing a step or phase with
  // pbPlotPhase makes it the plot's (a step with its phase; a phase with
  // its last step, or neither when it has no steps); with pbProjectPhase
  // it makes it the project's current one. Writing null clears both.
  model::TCalculationStep* Step() const;
  model::TCalculationPhase* Phase() const;
  void SetStep(model::TCalculationStep* value);
  void SetPhase(model::TCalculationPhase* value);
  TPhaseBehavior PhaseBehavior() const { return FPhaseBehavior; }

  // The switches of exported pictures.
  TImageExportSwitches ExportSwitches() const;

  // Draws a PNG picture of the view with a print record at a size; the view
  // side installs it (nothing drawn: null or no picture).
  using TPictureRenderer =
      std::function<std::optional<std::string>(const visualization::TPrintRecord& record, int width, int height)>;
  TPictureRenderer PictureRenderer;
  // Makes the picture renderer of every plot of a view created from now on
  // (the view side sets it once at start-up; empty: plots draw nothing).
  using TPictureRendererFactory = std::function<TPictureRenderer(visualization::TVisualizationData& view)>;
  static void SetPictureRendererFactory(TPictureRendererFactory factory);
  // A scale factor, the discontinuities switch or a legend setting written
  // by a script: the view that shows the plot draws itself anew with it, its
  // title, legend and colours together, as after the same change made in
  // its window (the opened project installs it). Unset, the plot
  // re-initialises the view data itself.
  std::function<void()> OnViewSettingsChanged;
  // The files and folders of the opened project that a scripted export
  // must leave alone; the opened project sets it (none without).
  std::function<TProtectedPaths()> ProtectedPaths;
  // Writes a picture of the view to "path", replacing a file there only
  // when "overwrite" is set (see ExportImageFile: false with the reason in
  // "error", and nothing changed, for a size outside 1 to
  // kMaxExportImageSide, a file of the opened project, a file that exists,
  // a failed drawing or a path that cannot be written). Fonts follow the
  // height (ExportPrintRecord).
  bool ExportImage(const std::filesystem::path& path, int width, int height, bool overwrite, std::string& error) const;
  // The picture; with pbPlotPhase and a step of its own, drawn with that
  // step made the project's current one and the legend range locked, and
  // nothing when the project does not get back to its step.
  std::optional<std::string> CreateGraphic(const visualization::TPrintRecord& record, int width, int height) const;

  // The form's way in: no announcement.
  void SetPlotTypeSilently(plot::TPlotType plotType);
  // The form switched to another quantity (state index 0) that offers
  // "availablePlotTypes" (see SetAvailablePlotTypesSilently).
  void SetContourTypeSilently(model::TContourType contourType, TAvailablePlotTypes availablePlotTypes);
  // The form switched the result: the plot types it offers replace the
  // available ones; a current plot type it does not offer becomes its
  // default. No announcement.
  void SetAvailablePlotTypesSilently(TAvailablePlotTypes availablePlotTypes);

  // Camera: the standard 3D viewing angles; a look direction (3D cameras
  // only, EVrkException "View requires gimbal lock plot world." otherwise).
  void ResetView();
  void View(const geometry::TVrkPointRec& direction);
  // Zooms so that the world box from "boxMin" to "boxMax" fills the view:
  // in 3D the pixel box of its eight corners widened by 32 pixels on every
  // side, in 2D the projected corners (min x, max y) and (max x, min y).
  void Zoom(const geometry::TVrkPointRec& boxMin, const geometry::TVrkPointRec& boxMax);
  // Zooms to the client rectangle between two pixel corners (rounded);
  // EVrkException for a coordinate beyond 32-bit integers.
  void ZoomToPixels(const geometry::TVrkPointRec& lower, const geometry::TVrkPointRec& upper);
  // Zooms to the bounding box of everything the view draws.
  void ResetZoom();
  // Centres the view on a world position, keeping the zoom.
  void Pan(const geometry::TVrkPointRec& position);

  // ---- scripting properties ----
  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

  bool FDrawFrame = true;
  bool FDrawProjectDirectory = false;
  bool FDrawLogo = false;
  std::string FProjectDescription;

 protected:
  void InitializeNewObject() override;
  // A change of the result type or the plot type by a script is announced
  // to the form.
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

 private:
  friend struct TObservablePlotKeys;
  bool GetViewFlag(reports::TViewFlag flag) const;
  // The view's display state; EVrkException for a plot without view.
  visualization::TDisplayManager& Display() const;
  void SetViewFlag(reports::TViewFlag flag, bool value);
  // Shows a changed view setting (OnViewSettingsChanged).
  void ViewSettingsChanged();
  // Enables exactly the available plot types of the PlotType property.
  void RestrictPlotTypeValues();

  // Raises "Invalid TPhaseBehavior value %d" for a value outside the two.
  void CheckPhaseBehavior() const;

  visualization::TVisualizationData* FViewData;
  model::TStructureType FStructureType;
  model::TContourType FInitialContourType;
  TAvailablePlotTypes FAvailablePlotTypes;
  model::TCalculationStep* FStep = nullptr;
  model::TCalculationPhase* FPhase = nullptr;
  TPhaseBehavior FPhaseBehavior = pbPlotPhase;
  plot::TPlotType FPlotType = plot::ptNone;
  objectmodel::TVrkOwned<TLegendSettings> FLegendSettings;
  objectmodel::TVrkOwned<TMeshSettings> FMeshSettings;
  bool FDisableEvents = false;
  runtime::TMulticastEvent<TResultTypeChanged> FOnResultTypeChanged;
  runtime::TMulticastEvent<TPlotTypeChanged> FOnPlotTypeChanged;
  runtime::TMulticastEvent<TCameraChanged> FOnCameraChanged;
};

}  // namespace vrk::views
