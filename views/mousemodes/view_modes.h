#pragma once
// Which mouse modes a plot view offers, in which order, and how each mode's
// events reach the view (BuildManipulatorList). The view describes itself
// by a TViewModeContext and hands its handlers as TViewModeHandlers; the
// builder creates the modes, wires them, adds them to the view's list and
// makes the default mode (member 0) active.

#include <functional>
#include <vector>

#include "plot/manipulator_user_io.h"
#include "views/mousemodes/manipulator_list.h"

namespace vrk::visualization {
class TDisplayManager;
}

namespace vrk::views {

class IHintModeTarget;
class IRulerTarget;

// Tested in this order against the form's kind, the first match decides.
enum class TViewModeSet {
  vmsCrossSection,
  vmsCrossSectionStructures,
  vmsForces,
  vmsStructuralForces,
  vmsModel,
  vmsStructures
};

enum class TManipulatorKind {
  mkDefault,
  mkRotate,
  mkPan,
  mkPan2D,
  mkZoomWindow,
  mkZoomOut,
  mkZoomReset,
  mkStructureSelection,
  mkStructureSelectRect,
  mkPartialGeometry,
  mkSoilSelectRect,
  mkScanline,
  mkDistanceMes,
  mkHint,
  mkIRuler,
  mkAutomaticCenterLine,
  mkImportCenterLines,
  mkCenterLine,
  mkEditRadii,
  mkCrossSectionLine
};

struct TViewModeContext {
  TViewModeSet Set = TViewModeSet::vmsModel;
  bool Is3D = true;
  int CallType = 5;                    // 1, 9 mesh; 3 water preview; 4 preview; 5 results; 11 intermediate
  bool IsMPM = false;                  // a material-point project
  bool ShowsPlanarStructures = false;  // a structures view showing plates, interfaces or geogrids
  bool CrossSectionHasRuler = false;   // a cross section of type 2D or 3D line
  bool InterpreterBusy = false;
  bool StructuralForces3D = false;   // the 3D structural-forces form
  bool SoilStructureForces = false;  // the soil-structure forces form
  // The program shows the centre-line wizard for the automatic tool (its
  // ShowWizard and HideWizard hooks are set after the form is made). In the
  // cross-section set: the structural-forces form of a free section.
  bool AutomaticCenterLine = false;
  // A model view from which the program makes cross sections: the mode
  // "Draw cross section" ends its list.
  bool CrossSectionTool = false;
};

// The kinds in list order.
std::vector<TManipulatorKind> ManipulatorKinds(const TViewModeContext& context);

// The view's handlers; an empty one is not bound.
struct TViewModeHandlers {
  std::function<void()> CameraChange;  // HandlePlotPanelCameraChange
  std::function<void()> Redraw;        // HandleManipulatorRedraw
  std::function<void()> Close;         // HandleManipulatorClose
  std::function<void()> Reset;         // ResetManipulator
  std::function<void()> PartialGeometryChanged;
  std::function<void()> SoilChange;  // HandleManipulatorPGSoilChange
  std::function<void()> Selection;   // HandleSelection
  std::function<void()> ImportCenterLines;
  std::function<void(void* points)> CenterLineFinished;
  // Where the scan-line mode stores a drawn line, and the request to
  // rebuild the whole view after it.
  visualization::TDisplayManager* DisplayManager = nullptr;
  std::function<void()> InvalidateAll;
  // What the hint mode picks against and shows in (null: it only pans and
  // rotates).
  IHintModeTarget* HintTarget = nullptr;
  // What the interactive ruler picks against and measures with.
  IRulerTarget* RulerTarget = nullptr;
};

// Appends the modes for "context" to "list" (leaving out the automatic
// centre-line tool unless the context offers its wizard, and the
// centre-line import without its handler) and activates member 0 (the
// mode active before is deactivated, member 0 activated and the list's
// handlers told, even when member 0 was active already).
void BuildManipulatorList(TManipulatorList& list, plot::IManipulatorView* view, const TViewModeContext& context,
                          const TViewModeHandlers& handlers);

}  // namespace vrk::views
