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
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "views/gui/frm_visualization.h"
#include "views/mousemodes/edit_radii_mode.h"

namespace vrk::visualization {
class TVisualizationDataStructuralForces;
}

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
  // The view drawn anew after commands changed its centre lines.
  void CenterLinesChanged() { Invalidate(true); }
  // The Forces menu's components, in menu order.
  const std::vector<model::TContourType>& ForceMenuContourTypes() const { return FForceMenuTypes; }
  QAction* ForceMenuItem(model::TContourType contourType) const;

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
  results::TStructuralForcesSegment* RadiiSegmentAt(const geometry::TVrkPointRec& world) override;
  void HighlightRadiiSegment(const results::TStructuralForcesSegment* segment) override;
  void EditRadii(results::TStructuralForcesSegment& segment) override;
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

// Registers the structural-forces windows with the view factory, ahead of
// the model view form; the program calls it once at start-up.
// "automaticCenterLines": the windows offer the automatic centre-line tool,
// whose wizard the program attaches to each window it opens.
void RegisterStructuralForcesViewForms(bool automaticCenterLines = false);

}  // namespace vrk::views::gui
