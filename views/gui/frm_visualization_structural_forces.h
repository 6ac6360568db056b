#pragma once
// The windows of structural-forces views: the forces and moments along the
// centre lines of structures made of volume elements.
// TFrmVisualizationStructuralForces is what the 3D and 2D windows share: the
// model view form cut down to the diagrams, its Forces menu offering the
// force components of the view's kind (each "<report description>
// <caption>"; choosing one shows it, recalculates the lines and redraws),
// and the pop-up menu's "Lines" > "Clear all". TFrmVisualizationStructural-
// Forces3D is the window of volume piles, TFrmVisualizationSoilStructure-
// Forces that of volume plates.
//
// The view's centre lines come from the "add" command of the project's
// centre lines (its lines and criteria, app/center_line_commands.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "results/crosssections/cross_section_points.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/mousemodes/edit_radii_mode.h"

namespace vrk::results {
class TStructuralForcesCenterLinesList;
}
namespace vrk::visualization {
class TVisualizationDataStructuralForces;
class TVisualizationDataStructuralForcesCrossSection;
}  // namespace vrk::visualization

namespace vrk::views::gui {

class TFrmCrossSectionPoint;
class TFrmEditRadii;
class TFrmSoilStructureForcesOptions;

inline constexpr const char* kStructuralForcesAdvancedOptionsToggle =
    "OUTPUT_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_OPTIONS";

class TFrmVisualizationStructuralForces : public TFrmVisualizationModel {
  Q_OBJECT

 public:
  bool IsModelView() const override { return false; }
  visualization::TVisualizationDataStructuralForces* StructuralForcesData() const;
  // Shows "contourType": the view data's component, the lines calculated
  // anew, the view drawn anew.
  void UpdateContourType(model::TContourType contourType);
  // "Clear all": the view's centre lines go.
  virtual void ClearAllCenterLines();
  // The view drawn anew after its centre lines changed (commands, tools,
  // "Clear all", another component), its "Cross section curves" refreshed.
  void CenterLinesChanged();
  // The Forces menu's components, in menu order.
  const std::vector<model::TContourType>& ForceMenuContourTypes() const { return FForceMenuTypes; }
  QAction* ForceMenuItem(model::TContourType contourType) const;
  // "Cross section curves": the force shown along the view's centre lines,
  // one curve per chosen step (set by the program; the entry is hidden
  // without it, and disabled with the reason while the view has no centre
  // lines). The floating dialogs are hidden meanwhile.
  std::function<void(TFrmVisualization& view, results::TStructuralForcesCenterLinesList& centerLines)>
      OnCenterLinesCurves;
  void ShowCenterLinesCurves();
  bool HasCenterLines() const;
  // "Cross section curves" enabled as the view's lines are now; also done
  // whenever a menu holding it opens.
  void RefreshCenterLinesCurvesEntry();

 protected:
  TFrmVisualizationStructuralForces(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                    visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                    QWidget* parent);
  void AdjustOwnMenus(TMenuState& state) override;
  // Captions and connects one Forces entry per component.
  void SetupForceMenu(const std::vector<model::TContourType>& contourTypes);

 private:
  std::vector<model::TContourType> FForceMenuTypes;

 protected:
  QAction* FLinesSeparator = nullptr;
  QAction* FLinesMenu = nullptr;
};

class TFrmVisualizationStructuralForces3D final : public TFrmVisualizationStructuralForces {
  Q_OBJECT

 public:
  TFrmVisualizationStructuralForces3D(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                      visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                      QWidget* parent = nullptr);
  std::string GetDescription() const override { return "Structural forces"; }
  // The view-type picture of the view menus.
  static constexpr int kViewTypeImage = 42;
};

// The window of volume plates of a 2D project. Besides the automatic tool
// it offers the manual centre-line tool: a finished poly-line goes to
// OnCenterLinePoints (the program makes centre lines of it, one per run
// between NaN points), then the default mode is back; and the radii tool
// (views/mousemodes/edit_radii_mode.h) over the bands of its builder.
class TFrmVisualizationSoilStructureForces final : public TFrmVisualizationStructuralForces, public IEditRadiiTarget {
  Q_OBJECT

 public:
  TFrmVisualizationSoilStructureForces(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                       visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                       QWidget* parent = nullptr);
  std::string GetDescription() const override { return "Soil structure forces"; }
  static constexpr int kViewTypeImage = 41;
  // The points of the manual tool, NaN separators included.
  std::function<void(const geometry::TVrkPointRecList& points)> OnCenterLinePoints;
  // What the manual tool's finish does (public for the tests).
  void CenterLinePointsFinished(const geometry::TVrkPointRecList& points);
  QAction* FinishItem() const { return FFinish; }
  // The manual tool's companion "Center line points", shown while the tool
  // is active.
  TFrmCrossSectionPoint* PointDialog() const { return FPointDialog; }

  // The radii tool's view (IEditRadiiTarget): the bands of the view's
  // builder; the dialog "Edit radii" with the project's length unit
  // (LengthUnit).
  void ShowRadiiBands(bool shown) override;
  results::TStructuralForcesSegment* RadiiSegmentOf(const void* linkedItem) override;
  void HighlightRadiiSegment(const results::TStructuralForcesSegment* segment) override;
  void EditRadii(results::TStructuralForcesSegment& segment) override;
  // Through OnOpenCrossSection, cut by cut along the segment: a cut that
  // meets no soil is told and opens nothing, and the walk goes on; it stops
  // at a view refused for no reason told (no section number left).
  int InspectSecondaryCrossSections(results::TStructuralForcesSegment& segment) override;
  // Opens a cross-section view of the cut with the view's display and
  // visibility; its number, or negative with the reason in "reason".
  std::function<int(const results::TCrossSectionPoints& points, std::string& reason)> OnOpenCrossSection;
  std::string LengthUnit;
  // Called with the open dialog before it runs (the tests answer it).
  std::function<void(TFrmEditRadii& dialog)> OnEditRadiiShown;

  // "Structural forces in volumes options..." (Tools menu, offered while
  // the hidden toggle OUTPUT_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_
  // OPTIONS is on): the dialog, filled from the view and applied on OK.
  void ShowOptions();
  void FillOptions(TFrmSoilStructureForcesOptions& dialog) const;
  // Sets what the dialog says; a changed subdivision count cuts every
  // segment of the view anew.
  void ApplyOptions(const TFrmSoilStructureForcesOptions& dialog);
  // The pop-up menu: "Lines" unless the manual tool is active, "Finish"
  // while it is and its poly-line has two points or more.
  void OnPopupMenuPopup(const QPoint& clientPoint) override;

 protected:
  void AdjustOwnMenus(TMenuState& state) override;

 private:
  QAction* FFinish = nullptr;
  TFrmCrossSectionPoint* FPointDialog = nullptr;
};

// The window of structural forces in a free cross section: the
// cross-section window with a Forces menu of the eight plate components
// (N_1, N_2, Q_12, Q_23, Q_13, M_11, M_22, M_12), "Local axes" for the
// centre lines' axes, "Cross section curves" of its centre lines and the
// pop-up's "Lines" > "Clear all". Its centre lines come from the "add" and
// "generate" commands of the project's centre lines, and from the automatic
// tool (when registered with it), which detects them in the section's plane.
class TFrmVisualizationStructuralForcesCrossSection final : public TFrmVisualizationCrossSection {
  Q_OBJECT

 public:
  TFrmVisualizationStructuralForcesCrossSection(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                visualization::IVisualizationProject* project,
                                                const TViewModeContext& modes, QWidget* parent = nullptr);
  std::string GetDescription() const override;
  static constexpr int kViewTypeImage = 41;
  visualization::TVisualizationDataStructuralForcesCrossSection* StructuralForcesData() const;
  void UpdateContourType(model::TContourType contourType);
  void ClearAllCenterLines();
  // The view drawn anew after its centre lines changed (commands, tools,
  // "Clear all", another component), its "Cross section curves" refreshed.
  void CenterLinesChanged();
  QAction* ForceMenuItem(model::TContourType contourType) const;
  // As TFrmVisualizationStructuralForces::OnCenterLinesCurves.
  std::function<void(TFrmVisualization& view, results::TStructuralForcesCenterLinesList& centerLines)>
      OnCenterLinesCurves;
  bool HasCenterLines() const;
  // As TFrmVisualizationStructuralForces::RefreshCenterLinesCurvesEntry.
  void RefreshCenterLinesCurvesEntry();

 protected:
  void AdjustOwnMenus(TMenuState& state) override;
};

// Registers the structural-forces windows with the view factory, ahead of
// the model view form and the cross-section form; the program calls it
// once at start-up, before RegisterCrossSectionViewForm.
// "automaticCenterLines": the windows offer the automatic centre-line tool,
// whose wizard the program attaches to each window it opens.
void RegisterStructuralForcesViewForms(bool automaticCenterLines = false);

}  // namespace vrk::views::gui
