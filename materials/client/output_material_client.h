#pragma once
// TOutputMaterialClient: this program's material client, the global one for
// the whole run. It adds nothing to TMaterialClient; its own class marks
// that the viewer, not another program, configures the material layer.

#include "materials/client/material_client.h"

namespace vrk::materials {

class TOutputMaterialClient : public TMaterialClient {
 public:
  using TMaterialClient::TMaterialClient;
};

// Creates a TOutputMaterialClient without property configurers and makes it
// the global client (freeing the previous one), with the y axis (else z)
// vertical and 3D (else 2D) worlds. Returns the client, owned by the
// material layer.
TOutputMaterialClient* CreateOutputMaterialClient(bool verticalAxisIsY, bool is3D);

}  // namespace vrk::materials
