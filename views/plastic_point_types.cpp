/*
 * Fills the plastic-point properties of a new object with their status codes from one table, after
 * the base class has initialized it.
 */
#include "views/plastic_point_types.h"

#include <utility>

namespace vrk::views {

void TPlasticPointTypes::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  // The codes are written out because they jump from 6 to 11 and so cannot be derived from the
  // position in the table.
  const std::pair<const TCode*, int> codes[] = {
      {&StressPoint, 0},
      {&Failure, 1},
      {&TensionCutOff, 2},
      {&Cap, 3},
      {&CapHardening, 4},
      {&Hardening, 5},
      {&Liquefaction, 6},
      {&InaccurateFailure, 11},
      {&InaccurateTensionCutOff, 12},
      {&InaccurateCap, 13},
      {&InaccurateCapHardening, 14},
      {&InaccurateHardening, 15},
      {&FailureDirection1, 16},
      {&FailureDirection2, 17},
      {&FailureDirectionBoth, 18},
  };
  for (const auto& [key, code] : codes) Property(*key).SetValue(code);
}

}  // namespace vrk::views
