#pragma once
// The window of a structure result view (TFrmVisualizationStructures): a
// plot view over a structure view data (TVisualizationDataStructures)
// whose plot the 2D or 3D structure builder draws. It shows total
// displacements where a view opened on the connectivity plot after a
// calculation would show nothing, hides the view's stress points, starts
// with the project's structure selection cleared (the selection made the
// view), offers "Ignore discontinuities" for the smoothing of structure
// results, hides the soil-only items of the plot view's menus, and lets
// the user pick a node or stress point of a shown structure for curves.
//
// What the curve commands and the table reach of the project comes through
// hooks set by whoever builds the view; unset hooks do nothing.

#include <QPoint>
#include <functional>
#include <memory>
#include <string>

#include "views/gui/frm_visualization.h"
#include "views/structure_view_menus.h"
#include "visualization/visualization_data_structures.h"

class QAction;
class QMenu;

namespace vrk::views::gui {

class TFrmVisualizationStructures : public TFrmVisualization {
  Q_OBJECT

 public:
  TFrmVisualizationStructures(std::unique_ptr<visualization::TVisualizationDataBase> data,
                              visualization::IVisualizationProject* project, const TViewModeContext& modes,
                              QWidget* parent = nullptr);
  ~TFrmVisualizationStructures() override;

  std::string GetDescription() const override;
  visualization::TDisplayManager* DisplayManager() const override;
  visualization::TVisualizationDataStructures& StructureData() const;
  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }

  // ---- menus ----
  // "Ignore discontinuities" of the View menu and the pop-up items; items
  // are found by their names.
  QAction* StructureMenuItem(const QString& name) const;
  QMenu* StructurePopupMenu() const { return FPopupMenu; }
  // The Project and View menus join the main window's menus while the
  // view is active, and the developer menu.
  QList<QMenu*> ChildMenus() const override {
    QList<QMenu*> menus{FProjectMenu, FViewMenu};
    if (QMenu* develop = DevelopMenu()) menus.append(develop);
    return menus;
  }
  // The tables menu ("&Project"); whoever fills it shows it.
  QMenu* ProjectMenu() const { return FProjectMenu; }
  // The menu states for the view's situation (TStructureMenuContext),
  // applied to the form's items.
  TMenuState AdjustStructureView();
  // "Ignore discontinuities" clicked: the smoothing follows and the view
  // is built anew.
  void IgnoreDiscontinuitiesClick(bool checked);

  // ---- pop-up menu over a client point of the plot ----
  void OnPopupMenuPopup(const QPoint& clientPoint) override;
  QMenu* ShownPopupMenu() const override { return FPopupMenu; }
  const plot::TPlotRec* CurvesPlotRec() const { return FCurvesPlotRec; }
  // What the curve commands ask of the project (the model view's hooks;
  // UseNodeInCurves also for stress points' structures).
  TModelViewCurveHooks CurveHooks;
  std::function<void(const model::TStressPoint& point, int structureId, model::TStructureType structureType)>
      UseStressPointInCurves;
  // The structure that uses a stress point; null for none.
  std::function<const model::TStructure*(const model::TStressPoint& point)> StructureUsingStressPoint;
  model::TCallType CallType = model::TCallType::CalculationResults;

  // ---- status bar ----
  // The world coordinates under a client point, as the status bar shows
  // them.
  std::string StatusBarCoordinatesAt(const QPoint& clientPoint) const;

 private:
  void CreateStructureMenus();
  void FillCurveItem(QAction* item, const TCurvePopup& popup, bool chart);
  void UseInCurvesClick(int structureId, int structureType);
  void CreateChartClick(int structureId, int structureType);

  model::TModelComponentSet FStructureTypes;
  QMenu* FProjectMenu = nullptr;
  QMenu* FViewMenu = nullptr;
  QMenu* FPopupMenu = nullptr;
  QAction* mnuIgnoreDiscontinuities = nullptr;
  QAction* mnuUseinCurves = nullptr;
  QAction* mnuCreateChart = nullptr;
  const plot::TPlotRec* FCurvesPlotRec = nullptr;
};

// Registers the structure view form as the view of structure view data
// with the view factory; the program calls it once at start-up.
void RegisterStructuresViewForm();

}  // namespace vrk::views::gui
