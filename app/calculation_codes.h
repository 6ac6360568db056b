#pragma once
// The display texts of the kernel's calculation codes live with the phases
// (model/phases/calculation_codes.h); the application's forms use them by
// their old name.

#include "model/phases/calculation_codes.h"

namespace vrk::app {

using model::CalculationCodeToText;

}  // namespace vrk::app
