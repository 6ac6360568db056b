/*
 * Writes each project setting twice: to the process-wide settings object and, when a material
 * client exists, to that client as well, so that the two agree after a call.
 */
#include "materials/base/material_client_settings.h"

#include "materials/client/material_client.h"

namespace vrk::materials {

TMaterialClientSettings& MaterialClientSettings() {
  static TMaterialClientSettings settings;
  return settings;
}

void SetMaterialClientIs3D(bool is3D) {
  MaterialClientSettings().SetIs3D(is3D);
  // The axis follows the dimension, so both change together: true gives wd3D with caZAxis, false
  // gives wd2D with caYAxis.
  MaterialClientSettings().VerticalAxis = is3D ? caZAxis : caYAxis;
  if (TMaterialClient* client = MaterialClient()) {
    client->SetIs3D(is3D);
    client->SetVerticalAxis(is3D ? caZAxis : caYAxis);
  }
}

void SetMaterialClientAllowFlow(bool allowFlow) {
  MaterialClientSettings().AllowFlow = allowFlow;
  MaterialClientSettings().AllowFlowLinearUserDefined = allowFlow;
  if (TMaterialClient* client = MaterialClient()) {
    client->SetAllowFlow(allowFlow);
    client->SetAllowFlowLinearUserDefined(allowFlow);
  }
}

void SetMaterialClientAllowMultipleMaterials(bool allow) {
  MaterialClientSettings().AllowMultipleMaterials = allow;
  if (TMaterialClient* client = MaterialClient()) client->SetAllowMultipleMaterials(allow);
}

}  // namespace vrk::materials
