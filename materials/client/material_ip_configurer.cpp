#include "materials/client/material_ip_configurer.h"

#include "materials/base/material.h"
#include "objectmodel/enum_property.h"

namespace vrk::materials {

namespace {
constexpr int kHighestExcludableValue = 103;
}  // namespace

void TMaterialIPCExcludeSoilModel::Configure(TVrkMaterial& material, bool allowChangePropValues,
                                             bool& hasChangedPropValues) {
  hasChangedPropValues = false;
  if (dynamic_cast<TMatSoil_Virtual*>(&material) == nullptr) return;
  auto* soilModel = dynamic_cast<objectmodel::TIPEnumeration*>(
      material.GetIntrinsicPropertyByName(TVrkMaterial::PropertyName(ppSoilModel)));
  if (soilModel == nullptr) return;
  // The disabled list of a managed property changes only inside a snapshot.
  objectmodel::InUndoSnapshot(material, "", [&] {
    const int count = soilModel->EnumerationCount();
    for (int i = 0; i < count; ++i) {
      if (i <= kHighestExcludableValue && FExcludedMatSets.Contains(i)) soilModel->DisableIntValue(i);
    }
    if (!allowChangePropValues || !soilModel->IsDisabledIntValue(soilModel->IntValue())) return;
    for (int i = 0; i < count; ++i) {
      if (soilModel->IsDisabledIntValue(i)) continue;
      soilModel->SetIntValue(i);
      hasChangedPropValues = true;
      return;
    }
  });
}

std::unique_ptr<TMaterialIPCExcludeSoilModel> TMaterialIPCExcludeSoilModel::GetMPMSoilMaterialsConfigurer() {
  TSoilModelEnumerationValueSet excluded;
  for (int value = 3; value <= 100; ++value) excluded.Include(value);
  return std::make_unique<TMaterialIPCExcludeSoilModel>(excluded);
}

}  // namespace vrk::materials
