#pragma once
// The window of a structure result view (TFrmVisualizationStructures): a
// plot view over a structure view data (TVisualizationDataStructures)
// whose plot the 2D or 3D structure builder draws. It is the model view
// form with the menus of a structure view: the catalogue's entries for the
// shown structure kinds ("&Deformations", "F&orces" or "Interface
// &stresses" by the kinds and the call), "Ignore discontinuities" at the
// end of the View menu, the soil-only items hidden (AdjustStructureMenus).
// It shows total displacements where a view opened on the connectivity
// plot after a calculation would show nothing, hides the view's stress
// points, starts with the project's structure selection cleared (the
// selection made the view), lets the user pick a node or stress point of
// a shown structure for curves and charts, and shows the coordinates and
// the entity under the mouse in its status bar.
//
// What the table, curve and chart commands reach of the project comes
// through hooks set by whoever builds the view (OnTableClick and
// OnTableReport of the base, the curve hooks below); an entry whose hook
// is unset is not offered.

#include <QPoint>
#include <functional>
#include <memory>
#include <string>

#include "views/gui/frm_visualization.h"
#include "views/structure_view_menus.h"
#include "visualization/visualization_data_structures.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace vrk::views::gui {

class TFrmVisualizationStructures : public TFrmVisualizationModel {
  Q_OBJECT

 public:
  TFrmVisualizationStructures(std::unique_ptr<visualization::TVisualizationDataBase> data,
                              visualization::IVisualizationProject* project, const TViewModeContext& modes,
                              QWidget* parent = nullptr);
  ~TFrmVisualizationStructures() override;

  // Not the project's model view.
  bool IsModelView() const override { return false; }
  std::string GetDescription() const override;
  visualization::TDisplayManager* DisplayManager() const override;
  visualization::TVisualizationDataStructures& StructureData() const;
  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }
  // Curve points picked after a calculation are picked on structures while
  // the view is active.
  void FormActivate() override;
  // The view-type picture of the view menus: 37 in 3D, 36 in 2D.
  int ViewTypeImage() const { return FIs3D ? 37 : 36; }

  // ---- menus ----
  // The form's items by name: menu items, top-level menus and pop-up
  // items.
  QAction* StructureMenuItem(const QString& name) const { return MenuItem(name); }
  QMenu* StructurePopupMenu() const { return FPopupMenu; }
  // The tables menu ("&Project"); whoever fills it shows it.
  QMenu* ProjectMenu() const;
  // "Ignore discontinuities" clicked: the smoothing follows and the view
  // is built anew.
  void IgnoreDiscontinuitiesClick(bool checked);
  // "Cross section curves": the curves of the shown structures along their
  // lines; the entry is offered only while it is set (and the view's kinds
  // allow it).
  std::function<void()> OnCrossSectionCurves;

  // ---- pop-up menu over a client point of the plot ----
  void OnPopupMenuPopup(const QPoint& clientPoint) override;
  // "Select for curves" of a stress point: the point with the structure
  // that uses it.
  std::function<void(const model::TStressPoint& point, int structureId, model::TStructureType structureType)>
      UseStructureStressPointInCurves;
  // The structure that uses a stress point; null for none.
  std::function<const model::TStructure*(const model::TStressPoint& point)> StructureUsingStressPoint;
  // "Create chart" of a node of a structure: the node with the structure
  // has joined the curve points; the hook charts the view's quantity.
  std::function<void(const model::TNode& node, int structureId, model::TStructureType structureType)>
      CreateChartOfStructureNode;

  // ---- status bar ----
  // The world coordinates under a client point, as the status bar shows
  // them.
  std::string StatusBarCoordinatesAt(const QPoint& clientPoint) const;
  // A mouse move over the plot: the status bar shows the coordinates under
  // the point and the short description of the model entity drawn there
  // (empty over nothing, or when the entity cannot be described).
  void UpdateStatusBarAtPoint(const QPoint& clientPoint);
  QStatusBar* StatusBar() const { return FStatusBar; }
  QString StatusCoordinates() const;
  QString StatusDescription() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void AdjustOwnMenus(TMenuState& state) override;
  void ShowReport(const reports::TReportInformation& report, int stateParameterIndex) override;
  void UseInCurvesClick(int structureId, int structureType) override;
  void CreateChartClick(int structureId, int structureType) override;

 private:
  void CreateStructureMenus();
  void CreateStatusBar();

  model::TModelComponentSet FStructureTypes;
  QAction* mnuIgnoreDiscontinuities = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QLabel* FCoordinatesPanel = nullptr;
  QLabel* FDescriptionPanel = nullptr;
};

// Registers the structure view form as the view of structure view data
// with the view factory; the program calls it once at start-up.
void RegisterStructuresViewForm();

}  // namespace vrk::views::gui
