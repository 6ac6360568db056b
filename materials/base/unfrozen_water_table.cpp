#include "materials/base/unfrozen_water_table.h"

namespace vrk::materials {

void TIPTableUnfrozenWaterContent::GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const {
  const objectmodel::TVrkIntrinsicPropertyConfig advanced{objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced};
  if (column == 0) {
    declaration.Reset("Temperature", "T", advanced, runtime::units::unTemperature, 0.0, 0.0);
  } else {
    declaration.Reset("UnfrozenWaterContent", "Wu/W0", advanced, runtime::units::unDummy, 0.0, 0.0);
  }
}

bool TIPTableUnfrozenWaterContent::SaveValue(objectmodel::TVarRec& value) const {
  value = objectmodel::StringVarRec(ValuesAsText());
  return true;
}

}  // namespace vrk::materials
