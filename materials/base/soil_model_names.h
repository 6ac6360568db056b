#pragma once
// Soil-model names and the conversions between the three numberings of soil
// models: the kernel's number in material files (TSoilModelType of
// material_types.h), the soil-model value that users and soil materials work
// with (1 to 15, 100 for user-defined models, 0 for none), and the data
// model's soil-model classes (model::TSoilModelType).

#include <array>
#include <string>
#include <vector>

#include "materials/base/material_enums.h"
#include "materials/kinds/material_types.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::materials {

class TVrkMaterial;

inline constexpr TSoilModelEnumerationValue kUserDefinedSoilModel = 100;

// The display name of a soil-model value (not translated): empty for 0,
// "Unused <n>" for values without a model.
std::string SoilModelName(TSoilModelEnumerationValue value);
// The order in which soil models are offered; user-defined (100) is not in it.
const std::array<TSoilModelEnumerationValue, 16>& SoilModelVisualOrder();
// A copy of "enumerationStrings" (the 101 texts of the soil-model property)
// whose first 16 entries are the names in visual order; the rest keep their
// places.
std::vector<std::string> SoilModelVisualOrderNames(const std::vector<std::string>& enumerationStrings);
// The 101 texts of the soil-model property: SoilModelName(0) to (100).
std::vector<std::string> SoilModelEnumerationStrings();
// Never fails: numbers without a model give 0.
TSoilModelEnumerationValue KernelSoilModelToSoilModelValue(TSoilModelType soilModelType);
// smNone for nil and for materials without a soil model; raises
// EMaterialError "Unknown Material Type" for a value outside 0 to 15 and 100.
model::TSoilModelType GetSoilModelType(const TVrkMaterial* material);

}  // namespace vrk::materials
