#pragma once
// The unit of the result catalogue. Its initialise step fills the flag
// captions, reads the subgrade-reaction toggle and registers the catalogue a
// first time with untranslated texts (the one the start-up consistency
// check examines); its finalise step frees the catalogue.

#include "runtime/unit.h"

namespace vrk::reports {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::reports
