#pragma once
// The window of a result view: a child of the main window's multi-document
// area that shows one view (TMDIViewBase) and keeps the view's mouse modes'
// host. Closing the window goes through the view's close handler: the view
// stays open while printing or without project, and otherwise leaves its
// project's view list, which frees the view data and then this window.
//
// The window system never deletes the window itself: a click on its close
// button is answered later (a queued call), so the window is not freed
// inside its own close event; Close() from the view list closes at once.

#include <QList>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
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

  // The main window's tool buttons that only some views use ("soil-structure
  // forces" and "cross-section curves"): views that use them override
  // UpdateMainFormControls and show them. The main window installs it.
  std::function<void(bool visible)> ShowViewSpecificMainButtons;

  // The view's own menus, which the main window shows among its own while
  // the view is active; none by default.
  virtual QList<QMenu*> ChildMenus() const { return {}; }
  // Opens the view's table (the main window's "Table" button, the view's
  // own table entries); unset while the view has no table to show.
  std::function<void()> OnTableClick;

  // Sets the window title from the project name and the description.
  void DetermineCaption(const std::string& projectName, bool readThroughInHouseResults);

  void Close() override;
  // The main window calls these when the multi-document area activates
  // another window.
  virtual void FormActivate() { UpdateMainFormControls(); }
  virtual void FormDeactivate() {}
  // Hides and disables the view-specific buttons of the main window.
  virtual void UpdateMainFormControls();

  // A developer aid: puts the outline of the main window's menus with this
  // view's menus in front of the Window menu ("windowCaption") on the
  // clipboard as text (see menu_outline.h).
  static void ExportMenu(const QMenuBar& mainFormMenu, const QMenuBar& viewMenu, const QString& windowCaption);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace vrk::views::gui
