#include "materials/client/output_material_client.h"

#include <memory>

namespace vrk::materials {

TOutputMaterialClient* CreateOutputMaterialClient(bool verticalAxisIsY, bool is3D) {
  auto client = std::make_unique<TOutputMaterialClient>();
  TOutputMaterialClient* result = client.get();
  SetMaterialClient(std::move(client));
  result->SetVerticalAxis(verticalAxisIsY ? caYAxis : caZAxis);
  result->SetWorldDimensions(is3D ? wd3D : wd2D);
  return result;
}

}  // namespace vrk::materials
