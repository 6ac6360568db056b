#pragma once
// The unfrozen water content of thermal soil as a function of temperature:
// a two-number table (temperature, Wu/W0) whose rows start at 0, derived
// (not shown for input) unless the project is thermal.

#include "materials/base/material_declarations.h"
#include "materials/kinds/advanced_table.h"
#include "objectmodel/tagged_value.h"

namespace vrk::materials {

class TIPTableUnfrozenWaterContent : public TIPAdvancedTableTwoDoubles {
  VRK_CLASS(TIPTableUnfrozenWaterContent)
 public:
  using TIPAdvancedTableTwoDoubles::TIPAdvancedTableTwoDoubles;
  // "Temperature" (T, unTemperature) and "UnfrozenWaterContent" (Wu/W0),
  // both advanced and unclamped.
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override;
  bool GetIsDerived() const override { return !IsThermalProject(); }
  // "[T, Wu/W0, ...]" in dot format; "[]" without rows.
  bool SaveValue(objectmodel::TVarRec& value) const override;
};

}  // namespace vrk::materials
