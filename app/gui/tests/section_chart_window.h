#pragma once
// samples/footing2d in the real main window with the view of a line section
// at x = 9.3 and, from its Geometry > "Cross section curves" with the last
// step of each phase, a new chart of its curves: changed and not stored,
// titled "Cross section A-A*". Ok() tells whether it all came up.

#include <gtest/gtest.h>
#include <QAction>
#include <QMdiArea>
#include <QPointer>

#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/gui/tests/window_entries.h"
#include "app/main_window_commands.h"
#include "app/output_project_manager.h"
#include "curves/gui/form_cs_curves.h"

namespace vrk::app::gui_testing {

class TSectionChartWindow {
 public:
  TSectionChartWindow() : Sample(files::pt2DX, "footing2d") {
    if (!Sample.Open("footing2d.v2dx")) return;
    TQovOutMainForm& window = *Sample.Window;
    EXPECT_EQ(HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cst2D 9.3 10 0 9.3 0 0\""), "");
    Settle(1200);
    Project = window.GetActiveProject();
    QAction* entry = MenuBarEntry(window, "Geometry", "mnuCSCurve");
    if (Project == nullptr || entry == nullptr) {
      ADD_FAILURE() << "no section view with cross-section curves";
      return;
    }
    ChooseLastStepsWhenAsked();
    entry->trigger();
    Settle(1500);
    View = dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
    if (View == nullptr || !View->Graph().Changed() || View->Graph().OnDisk())
      ADD_FAILURE() << "no new, changed chart of the section's curves";
  }

  bool Ok() const { return !View.isNull() && View->Graph().Changed() && !View->Graph().OnDisk(); }
  TQovOutMainForm& Window() const { return *Sample.Window; }

  TOpenedSampleWindow Sample;
  TOutputProjectManager* Project = nullptr;
  QPointer<curves::gui::TFormCSCurves> View;
};

}  // namespace vrk::app::gui_testing
