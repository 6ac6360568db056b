#pragma once
// Finding in the main window what a user sees there: its model view among
// the views, the entries of the menus its menu bar shows, and the entry
// that plots a quantity in the active view.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <typeinfo>
#include <vector>

#include "app/gui/main_window.h"
#include "model/definitions/contour_type.h"
#include "reports/menu_tree.h"
#include "reports/report_information.h"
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

// The report a result entry of a view stands for: the report item of the
// view's menu tree ("item") with the entry's name; null for none.
inline const reports::TReportInformation* ReportOfEntry(const reports::TVrkMenuItem& item, const QAction& action) {
  for (int i = 0; i < item.Count(); ++i) {
    const reports::TVrkMenuItem& child = *item.Items(i);
    if (const auto* entry = dynamic_cast<const reports::TReportMenuItem*>(&child);
        entry != nullptr && entry->ReportInformation() != nullptr && action.objectName().toStdString() == child.Name())
      return entry->ReportInformation();
    if (const reports::TReportInformation* found = ReportOfEntry(child, action)) return found;
  }
  return nullptr;
}

// The shown and enabled entry of "menu" (at any depth, each menu brought up
// to date as its opening does) that plots "quantity" in "form"; null for
// none.
inline QAction* PlotEntryIn(views::gui::TFrmVisualization& form, QMenu& menu, model::TContourType quantity) {
  emit menu.aboutToShow();
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    if (action->menu() != nullptr) {
      if (QAction* found = PlotEntryIn(form, *action->menu(), quantity)) return found;
    } else if (const reports::TReportInformation* report = ReportOfEntry(form.MainMenu(), *action);
               report != nullptr && report->OutputType() == reports::otImage &&
               report->GetMainContourType() == quantity) {
      return action;
    }
  }
  return nullptr;
}

// The entry of the menu bar's shown menus that plots "quantity" in the
// active view "form".
inline QAction* PlotEntry(TQovOutMainForm& window, views::gui::TFrmVisualization& form, model::TContourType quantity) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible())
      if (QAction* found = PlotEntryIn(form, *top->menu(), quantity)) return found;
  return nullptr;
}

// The first report entry (a catalogue entry, "DynamicMenu...") below "menu"
// whose path of captions holds every part, visible and enabled; null when
// there is none.
inline QAction* ReportEntry(QMenu& menu, const std::vector<QString>& parts, const QString& path = {}) {
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    const QString caption = path + " > " + action->text();
    if (action->menu() != nullptr) {
      if (QAction* found = ReportEntry(*action->menu(), parts, caption)) return found;
      continue;
    }
    if (!action->objectName().startsWith("DynamicMenu")) continue;
    bool all = true;
    for (const QString& part : parts) all = all && caption.contains(part);
    if (all) return action;
  }
  return nullptr;
}

// The same over the visible menus of the menu bar ({"Total displacements",
// "|u|"}: Deformations > Total displacements > |u|).
inline QAction* BarReport(TQovOutMainForm& window, const std::vector<QString>& parts) {
  for (QAction* top : window.menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr)
      if (QAction* found = ReportEntry(*top->menu(), parts, top->text())) return found;
  return nullptr;
}

}  // namespace vrk::app::gui_testing
