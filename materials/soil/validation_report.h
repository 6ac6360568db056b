#pragma once
// How material checks report what they find: each finding goes to a
// callback as an error or a warning with a user-facing text and the kind
// of the parameter concerned, and the callback answers whether checking
// goes on. Shared by the checks of every material and soil model.

#include <functional>
#include <string>

#include "materials/kinds/material_types.h"

namespace vrk::materials {

enum TValidateEventType : std::uint8_t { veWarning = 0, veError = 1 };

// Returns whether validation is to continue. May be empty.
using TValidateEventFunc =
    std::function<bool(TValidateEventType eventType, const std::string& message, TMatPropKind kind, int indexer)>;

// The one reporting step: nothing when checking has stopped or "failed" is
// false; otherwise the callback's answer (true without a callback) becomes
// "continueValidating", and "result" stays true only for a warning that
// the callback let pass. An error thus always makes the result false.
void ReportValidation(bool failed, TValidateEventType eventType, const std::string& message,
                      const TValidateEventFunc& validateEventFunc, TMatPropKind kind, bool& continueValidating,
                      bool& result, int indexer = -1);

}  // namespace vrk::materials
