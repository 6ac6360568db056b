#pragma once
// The menu logic of the model view form, without widgets: which items of
// the form's menus are shown, enabled and captioned how for the kind of
// call, the dimension and the plot type, and the two curve-point items of
// the pop-up menu ("Select for curves", "Create chart") with one sub-item
// per structure that shares the node under the cursor.
//
// Menu items are named as in the form ("mnuFilter", "mnuExplode", ...);
// TMenuState holds every item the adjustments touch, with the state the
// form's resource gives (visible, enabled, no caption change) until an
// adjustment says otherwise.

#include <map>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::model {
class TStructure;
}

namespace vrk::views {

struct TMenuItemState {
  bool Visible = true;
  bool Enabled = true;
  std::string Caption;  // empty: the resource's caption
  // Why a disabled entry cannot act now (its tool-tip while disabled).
  std::string DisabledReason;
};

// Why the scan line cannot be drawn in a plot of another type.
std::string ScanLineDisabledReason();

class TMenuState {
 public:
  TMenuItemState& operator[](const std::string& name) { return FItems[name]; }
  const TMenuItemState* Find(const std::string& name) const;
  bool IsVisible(const std::string& name) const;
  bool IsEnabled(const std::string& name) const;
  // Hidden means hidden and disabled.
  void Hide(const std::string& name);
  void Show(const std::string& name);
  const std::map<std::string, TMenuItemState>& Items() const { return FItems; }

 private:
  std::map<std::string, TMenuItemState> FItems;
};

// What the adjustments know of the view.
struct TModelMenuContext {
  model::TCallType CallType = model::TCallType::CalculationResults;
  bool Is3D = true;
  bool HasSoil = true;
  // The display type shows plastic points, or the view's stress points
  // are not all hidden.
  bool StressPointsShowable = false;
  // The display manager can show a scan line.
  bool CanDisplayScanline = false;
};

// The Forces menu's entries of force components ("mnuStructuralForce1" to
// "mnuStructuralForce8"), which the structural-forces views caption and
// show; other views hide them.
inline constexpr int kStructuralForceMenuItems = 8;

// {CalculationResults, PreviewIntermediateResults}.
bool IsResultsCallType(model::TCallType callType);
// {WaterPreview, Preview, CalculationResults, PreviewIntermediateResults}.
bool IsShownResultsCallType(model::TCallType callType);

// The menus of the current view (AdjustMenuToCurrentView) followed by the
// adjustments of the kind of call and the dimension, and the plot-type
// items (UpdatePlotTypeMenu, AdjustMenuToPlotType). Returns whether the
// scan-line mode is to be enabled (only meaningful in shown-results views).
bool AdjustModelMenus(TMenuState& menus, const TModelMenuContext& context);

// The structure types whose nodes can be chosen as curve points.
bool IsCurvePointStructureType(model::TStructureType type);

struct TCurveMenuItem {
  std::string Caption;
  int Tag = 0;          // the structure's number; -1 for the soil item
  int HelpContext = 0;  // the structure type; 0 for the soil item
};

// The curve items of the pop-up menu over a hit record.
struct TCurvePopup {
  bool UseInCurvesVisible = false;
  bool CreateChartVisible = false;
  // Empty: both items act directly.
  std::vector<TCurveMenuItem> SubItems;
};

// Over a node: the soil item first, then one item per structure of a
// curve-point type in list order; no sub-items when no structure uses the
// node. "Select for curves" is hidden for a node of no structure that is
// no soil node. "canChart": the curves manager can chart the display
// type's main quantity for nodes.
TCurvePopup CurvePopupForNode(int nodeNumber, bool isSoilNode,
                              const std::vector<const model::TStructure*>& structuresUsingNode, bool canChart);
TCurvePopup CurvePopupForStressPoint(bool canChart);

}  // namespace vrk::views
