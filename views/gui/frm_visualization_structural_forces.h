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

namespace vrk::visualization {
class TVisualizationDataStructuralForces;
}

namespace vrk::views::gui {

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
// between NaN points), then the default mode is back.
class TFrmVisualizationSoilStructureForces final : public TFrmVisualizationStructuralForces {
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
};

// Registers the structural-forces windows with the view factory, ahead of
// the model view form; the program calls it once at start-up.
void RegisterStructuralForcesViewForms();

}  // namespace vrk::views::gui
