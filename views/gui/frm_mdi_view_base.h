#pragma once
// The window of a result view: a child of the main window's multi-document
// area that shows one view (TMDIViewBase) and keeps the view's mouse modes'
// host. Closing the window goes through the view's close handler: the view
// stays open while printing or without project, and otherwise leaves its
// project's view list, which frees the view data and then this window.
//
// The window system never deletes the window itself: a click on its close
// button first asks the view whether it may close (MayClose: a changed
// chart asks whether to save it, and Cancel keeps the window) and is then
// answered later (a queued call), so the window is not freed inside its
// own close event; Close() from the view list (which asked MayClose)
// closes at once.

#include <QList>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <functional>
#include <memory>
#include <string>

#include "views/mdi_view_base.h"

namespace vrk::views::gui {

class TFrmMDIViewBase : public QMdiSubWindow, public TMDIViewBase {
  Q_OBJECT
 public:
  TFrmMDIViewBase(std::unique_ptr<visualization::TVisualizationDataBase> data,
                  visualization::IVisualizationProject* project, QWidget* parent = nullptr);
  ~TFrmMDIViewBase() override;

  // The main window's tool buttons that act on the active view. Each view
  // kind says which it offers (MainViewButtonState: shown and enabled;
  // by default none) and what a click does (MainViewButtonClicked); a
  // button the view does not offer stays hidden, so a kind of view whose
  // feature is missing offers none of its buttons.
  enum class TMainViewButton {
    mvbResetView,            // "Reset view"
    mvbScale,                // "Scale factor"
    mvbTable,                // "Table"
    mvbSoilStructureForces,  // "Structural forces in volume plates/piles"
    mvbCrossSectionCurves,   // "Cross section curves"
    mvbSaveChart,            // "Save chart"
    mvbChartSettings,        // "Settings" (of a chart)
    mvbExtremeValues,        // "Extreme values"
    mvbAriasDuration         // "Arias"
  };
  struct TMainViewButtonState {
    bool Visible = false;
    bool Enabled = false;
  };
  // The base offers "Table" while OnTableClick is set and "Structural
  // forces in volume plates/piles" while OnSoilStructureForcesClick is.
  virtual TMainViewButtonState MainViewButtonState(TMainViewButton button) const {
    if (button == TMainViewButton::mvbTable) return {static_cast<bool>(OnTableClick), static_cast<bool>(OnTableClick)};
    if (button == TMainViewButton::mvbSoilStructureForces)
      return {static_cast<bool>(OnSoilStructureForcesClick), static_cast<bool>(OnSoilStructureForcesClick)};
    return {};
  }
  virtual void MainViewButtonClicked(TMainViewButton button) {
    if (button == TMainViewButton::mvbTable && OnTableClick) OnTableClick();
    if (button == TMainViewButton::mvbSoilStructureForces && OnSoilStructureForcesClick) OnSoilStructureForcesClick();
  }
  // Raised when the states of the view's main-window buttons may have
  // changed; the main window installs it and reads them again.
  std::function<void()> OnMainViewButtonsChanged;

  // The view's own menus, which the main window shows among its own while
  // the view is active; none by default.
  virtual QList<QMenu*> ChildMenus() const { return {}; }
  // Opens the view's table (the main window's "Table" button, the view's
  // own table entries); unset while the view has no table to show.
  std::function<void()> OnTableClick;
  // Opens the structural-forces view of this view (the main window's
  // "Structural forces in volume plates/piles"); unset where none fits.
  std::function<void()> OnSoilStructureForcesClick;

  // The printer a printout of the view goes to (PrintDisplay with the
  // printer as destination); the main window sets it. Unset, or null: the
  // view prints nothing.
  std::function<QPrinter*()> Printer;

  // Sets the window title from the project name and the description, with
  // the view's number (TellApartFrom) after it.
  void DetermineCaption(const std::string& projectName, bool readThroughInHouseResults);
  // The title again for the description as it is now (the project as the
  // last DetermineCaption gave it): the views whose description changes
  // call it.
  void RefreshCaption();
  // A view whose caption another view of "views" shows already gets the
  // smallest number none of those has, shown as " (2)", " (3)"... after its
  // caption for as long as it is open (the first keeps none).
  void TellApartFrom(const TOutputViewList& views);
  int CaptionNumber() const { return FCaptionNumber; }

  void Close() override;
  // The main window calls these when the multi-document area activates
  // another window.
  virtual void FormActivate() { UpdateMainFormControls(); }
  virtual void FormDeactivate() {}
  // Has the main window read the view's button states again.
  virtual void UpdateMainFormControls();

  // A developer aid: puts the outline of the main window's menus with this
  // view's menus in front of the Window menu ("windowCaption") on the
  // clipboard as text (see menu_outline.h).
  static void ExportMenu(const QMenuBar& mainFormMenu, const QMenuBar& viewMenu, const QString& windowCaption);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string BaseCaption() const;

  std::string FCaptionProject;
  bool FCaptionInHouse = false;
  bool FCaptionDetermined = false;
  int FCaptionNumber = 1;
};

}  // namespace vrk::views::gui
