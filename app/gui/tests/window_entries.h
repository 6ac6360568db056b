#pragma once
// Finding in the main window what a user sees there: its model view among
// the views, and the entries of the menus its menu bar shows.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <typeinfo>

#include "app/gui/main_window.h"
#include "views/gui/frm_visualization.h"

namespace vrk::app::gui_testing {

// The model view of the window (not one of the views built on it); null
// when there is none.
inline views::gui::TFrmVisualizationModel* ModelViewOf(TQovOutMainForm& window) {
  for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
    if (sub != nullptr && typeid(*sub) == typeid(views::gui::TFrmVisualizationModel))
      return static_cast<views::gui::TFrmVisualizationModel*>(sub);
  return nullptr;
}

// The entry of object name "name" in the shown menu of the menu bar whose
// caption, without its accelerator, is "menu"; null when there is none.
inline QAction* MenuBarEntry(TQovOutMainForm& window, const QString& menu, const char* name) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == menu)
      for (QAction* entry : top->menu()->actions())
        if (entry->objectName() == name) return entry;
  return nullptr;
}

}  // namespace vrk::app::gui_testing
