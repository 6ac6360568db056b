#include "materials/client/material_client.h"

#include "objectmodel/hidden_toggles.h"

namespace vrk::materials {

namespace {
std::unique_ptr<TMaterialClient>& GlobalClient() {
  static std::unique_ptr<TMaterialClient> client;
  return client;
}
bool& MPMMode() {
  static bool mode = false;
  return mode;
}
}  // namespace

TMaterialClient::TMaterialClient(std::vector<std::unique_ptr<TMaterialIPConfigurer>> materialIPConfigurerArray) {
  for (auto& configurer : materialIPConfigurerArray) AddConfigurer(std::move(configurer));
  SetMaterialConfigurationHook(this);
}

TMaterialClient::~TMaterialClient() {
  // Materials created after this client is gone must not call into it.
  if (MaterialConfigurationHook() == this) SetMaterialConfigurationHook(nullptr);
}

void TMaterialClient::AddConfigurer(std::unique_ptr<TMaterialIPConfigurer> configurer) {
  if (configurer) FMaterialIPConfigurerArray.push_back(std::move(configurer));
}

void TMaterialClient::ConfigureMaterial(TVrkMaterial& material, bool allowChangePropValues,
                                        bool& hasChangedPropValues) {
  hasChangedPropValues = false;
  for (const auto& configurer : FMaterialIPConfigurerArray) {
    bool changed = false;
    configurer->Configure(material, allowChangePropValues, changed);
    hasChangedPropValues = hasChangedPropValues || changed;
  }
}

TMaterialClient* MaterialClient() { return GlobalClient().get(); }

void SetMaterialClient(std::unique_ptr<TMaterialClient> client) {
  if (client.get() == GlobalClient().get()) {
    // The same object handed in twice: keep it, and do not free it twice.
    (void)client.release();
    return;
  }
  GlobalClient() = std::move(client);
}

void FreeMaterialClient() { GlobalClient().reset(); }

bool MaterialClientThermal() {
  return MaterialClient() ? MaterialClient()->Thermal() : MaterialClientSettings().Thermal;
}

bool MaterialClientDynamics() {
  return MaterialClient() ? MaterialClient()->Dynamics() : MaterialClientSettings().Dynamics;
}

bool MaterialClientIs3D() { return MaterialClient() ? MaterialClient()->Is3D() : MaterialClientSettings().Is3D(); }

bool IsMPMMode() { return MPMMode(); }

void ReadMaterialClientStartupSwitches() {
  MPMMode() = objectmodel::HiddenSettingEnabled("MPM_MODE");
  for (const char* toggle : {"USE_NEW_MESHER", "USE_CLASSIC_MESHER"})
    objectmodel::SetHiddenSetting(toggle, objectmodel::HiddenSettingEnabled(toggle));
}

}  // namespace vrk::materials
