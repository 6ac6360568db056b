#include "model/phases/calculation_codes.h"

#include <map>

#include "runtime/translation.h"

namespace vrk::model {

std::string CalculationCodeToText(int code) {
  static const std::map<int, const char*> kTexts = {
      {0, "Groundwater"},
      {1, "Plastic"},
      {2, "Consolidation"},
      {3, "Updated mesh"},
      {4, "Dynamic analysis"},
      {5, "Automatic loading"},
      {6, "Safety"},
      {7, "K0 procedure"},
      {8, "Gravity loading"},
      {9, "Plastic drained"},
      {10, "Free vibration"},
      {11, "Steady state groundwater flow"},
      {12, "Transient groundwater flow"},
      {13, "Consolidation (total pore pressures)"},
      {14, "No deformation"},
      {15, "Fully coupled flow-deformation"},
      {16, "Field stress"},
      {100, "Manual control"},
      {101, "Load advancement ultimate level"},
      {102, "Load advancement number of steps"},
      {103, "Automatic time stepping"},
      {104, "Steady state"},
      {105, "Transient"},
      {200, "No loading"},
      {201, "Staged construction"},
      {202, "Total multipliers"},
      {203, "Incremental multipliers (safety)"},
      {204, "Incremental multipliers"},
      {205, "Standard setting"},
      {206, "Manual setting"},
      {207, "Minimum excess pore pressure"},
      {208, "Ultimate time"},
      {209, "Degree of consolidation"},
      {210, "Target SumMsf"},
      {211, "Release system A"},
      {212, "Release system B"},
      {213, "Release systems A and B"},
      {300, "Drained"},
      {301, "Undrained"},
      {302, "Consolidation"},
      {303, "Safety"},
      {400, "Gravity"},
      {500, "MPM static"},
  };
  const auto found = kTexts.find(code);
  return runtime::TranslateUiText(found != kTexts.end() ? found->second : "N/A");
}

}  // namespace vrk::model
