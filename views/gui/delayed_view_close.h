#pragma once
// Closing a view later: a command that asks for a view to close (a script
// destroying a plot) must not free the view while the command still runs.
// The close is queued on the event loop of "context" (the main window) and
// runs once control returns there, provided the view is still in its list
// then. A queued close is dropped when "context" is destroyed first; the
// list must live as long as "context".

#include <QObject>

#include "views/output_view_list.h"

namespace vrk::views::gui {

void DelayedCloseView(QObject* context, TOutputViewList& list, const TMDIViewBase* view);

}  // namespace vrk::views::gui
