#pragma once
// The soil-model strategies the program ships, by soil-model value, and
// their registration.
//
// SoilStrategyClassForValue is the lookup that RegisterSoilStrategies
// installs as StrategyClassForSoilModel (soil_strategy.h): the class record
// of a soil-model value (1 to 15, 100), or nil for any other value. The
// whole value is compared, so 257 has no model even though its low byte is
// 1. Values whose model is not built yet answer nil as well.
// RegisterSoilStrategies also registers the strategy classes by type name;
// the materials unit calls it when it initialises and
// UnregisterSoilStrategies when it finalises.

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

const TSoilStrategyClass* SoilStrategyClassForValue(int soilModelValue);

void RegisterSoilStrategies();
void UnregisterSoilStrategies();

}  // namespace vrk::materials
