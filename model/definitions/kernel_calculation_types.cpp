#include "model/definitions/kernel_calculation_types.h"

#include <utility>

namespace vrk::model {

namespace {

struct TKernelCodeName {
  int Code;
  std::string_view Name;
};

// Only the codes the kernel uses; everything else stays empty.
constexpr TKernelCodeName kKernelCodeNames[] = {
    {0, "Groundwater"},
    {1, "Plastic"},
    {2, "Consolidation"},
    {3, "UpdatedMesh"},
    {4, "DynamicAnalysis"},
    {5, "AutoLoad"},
    {6, "PhiC"},
    {7, "K0"},
    {8, "GravityLoading"},
    {9, "PlasticDrained"},
    {10, "FreeVibration"},
    {11, "GroundwaterSteadyState"},
    {12, "GroundwaterTransient"},
    {13, "ConsolidationTotalPorePressures"},
    {14, "NoDeformation"},
    {15, "CoupledFlowDeform"},
    {16, "FieldStress"},
    {100, "ManualControl"},
    {101, "LoadAdvUltimate"},
    {102, "LoadAdvNumSteps"},
    {103, "AutomaticTime"},
    {104, "SteadyState"},
    {105, "Transient"},
    {200, "NoLoading"},
    {201, "StagedConstruction"},
    {202, "TotalMultipliers"},
    {203, "PhiC_OLD"},
    {204, "IncrementalMultipliers"},
    {205, "StandardSetting"},
    {206, "ManualSetting"},
    {207, "MinimumExcessPP"},
    {208, "UltimateTime"},
    {209, "DegreeOfConsolidation"},
    {210, "TargetMSf"},
    {211, "ReleaseSystemA"},
    {212, "ReleaseSystemB"},
    {213, "ReleaseSystemAB"},
    {300, "Drained"},
    {301, "Undrained"},
    {302, "Consolidation"},
    {303, "Safety"},
    {400, "Gravity"},
    {500, "MPMStatic"},
};

}  // namespace

const std::array<std::string, kKernelCalculationTypeCount>& KernelCalculationTypeNames() {
  static const std::array<std::string, kKernelCalculationTypeCount> kNames = [] {
    std::array<std::string, kKernelCalculationTypeCount> table;
    for (const TKernelCodeName& entry : kKernelCodeNames) table[static_cast<std::size_t>(entry.Code)] = entry.Name;
    return table;
  }();
  return kNames;
}

std::string KernelCalculationTypeName(int code) {
  if (code < 0 || code >= kKernelCalculationTypeCount) return {};
  return KernelCalculationTypeNames()[static_cast<std::size_t>(code)];
}

}  // namespace vrk::model
