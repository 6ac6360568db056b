#pragma once
// The unit of the data-model library. Its initialise step fills no tables: the
// text tables of the data-model enumerations are filled by
// InitializeDataModelTexts (model/definitions/data_model_texts.h), which the
// application calls once the interface language is set up, so that the
// captions come out in that language. It registers the observable point
// class by its type name. Its finalise step unregisters it and frees the
// mesher library when a quality request loaded it.

#include "runtime/unit.h"

namespace vrk::model {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::model
