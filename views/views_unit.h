#pragma once
// The unit of the result views: the view data the plot windows show, the
// view kinds and their factory, the list of open views and the stored views.
// Its initialise step registers the model views as storable view kind 1;
// its finalise step forgets the view kinds and view creators and drops the
// program-wide display switches.

#include "runtime/unit.h"

namespace vrk::views {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::views
