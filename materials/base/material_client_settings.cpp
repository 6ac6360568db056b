#include "materials/base/material_client_settings.h"

namespace vrk::materials {

TMaterialClientSettings& MaterialClientSettings() {
  static TMaterialClientSettings settings;
  return settings;
}

void SetMaterialClientIs3D(bool is3D) {
  MaterialClientSettings().SetIs3D(is3D);
  MaterialClientSettings().VerticalAxis = is3D ? caZAxis : caYAxis;
}

void SetMaterialClientAllowFlow(bool allowFlow) {
  MaterialClientSettings().AllowFlow = allowFlow;
  MaterialClientSettings().AllowFlowLinearUserDefined = allowFlow;
}

void SetMaterialClientAllowMultipleMaterials(bool allow) { MaterialClientSettings().AllowMultipleMaterials = allow; }

}  // namespace vrk::materials
