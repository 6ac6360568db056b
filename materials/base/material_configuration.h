#pragma once
// The process-wide configuration hook of the material layer: the one handler
// that adjusts every newly constructed material (the material client,
// materials/client/material_client.h, installs itself here). The hook does
// not own its handler; a handler that goes away must clear the hook first
// (the material client does so in its destructor).

namespace vrk::materials {

class TVrkMaterial;

class TMaterialConfigurationHandler {
 public:
  virtual ~TMaterialConfigurationHandler() = default;
  // Adjusts "material"; "hasChangedPropValues" tells whether a value changed.
  virtual void ConfigureMaterial(TVrkMaterial& material, bool allowChangePropValues, bool& hasChangedPropValues) = 0;
};

// Nil until a handler is installed.
TMaterialConfigurationHandler* MaterialConfigurationHook();
// Replaces the handler; nil removes it.
void SetMaterialConfigurationHook(TMaterialConfigurationHandler* handler);

}  // namespace vrk::materials
