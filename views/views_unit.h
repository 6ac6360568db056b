#pragma once
// The unit of the result views: the view data the plot windows show, the
// view kinds and their factory, the list of open views and the stored views.
// Its initialise step fills nothing of its own yet.

#include "runtime/unit.h"

namespace vrk::views {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::views
