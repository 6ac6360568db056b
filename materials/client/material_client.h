#pragma once
// TMaterialClient: the process-wide settings of the material layer
// (dimension, vertical axis, which analysis features apply) and the list of
// property configurers applied to every newly created material.
//
// Constructing a client installs it as the material configuration hook
// (material_configuration.h), replacing any earlier handler; destroying it
// removes it from the hook when it is still installed there, so no material
// created afterwards reaches a freed client. The global client is owned by
// this unit: SetMaterialClient takes ownership and frees the previous one.
// Settings are written on the main thread at start-up and read afterwards.

#include <memory>
#include <vector>

#include "materials/base/material_client_settings.h"
#include "materials/base/material_configuration.h"
#include "materials/client/material_ip_configurer.h"

namespace vrk::objectmodel {
class TVrkObjectManager;
}

namespace vrk::materials {

class TMaterialClient : public TMaterialConfigurationHandler {
 public:
  // Takes ownership of the configurers, in order.
  explicit TMaterialClient(std::vector<std::unique_ptr<TMaterialIPConfigurer>> materialIPConfigurerArray = {});
  ~TMaterialClient() override;
  TMaterialClient(const TMaterialClient&) = delete;
  TMaterialClient& operator=(const TMaterialClient&) = delete;

  // Appends; the client owns the configurer from then on.
  void AddConfigurer(std::unique_ptr<TMaterialIPConfigurer> configurer);
  const std::vector<std::unique_ptr<TMaterialIPConfigurer>>& MaterialIPConfigurerArray() const {
    return FMaterialIPConfigurerArray;
  }

  // Runs every configurer in order; "hasChangedPropValues" is true when any
  // of them reported a change.
  void ConfigureMaterial(TVrkMaterial& material, bool allowChangePropValues, bool& hasChangedPropValues) override;

  bool Dynamics() const { return FDynamics; }
  void SetDynamics(bool value) { FDynamics = value; }
  bool TransientFlow() const { return FTransientFlow; }
  void SetTransientFlow(bool value) { FTransientFlow = value; }
  bool Thermal() const { return FThermal; }
  void SetThermal(bool value) { FThermal = value; }
  double GravityInSI() const { return FGravityInSI; }
  void SetGravityInSI(double value) { FGravityInSI = value; }
  double GroundWaterWeight() const { return FGroundWaterWeight; }
  void SetGroundWaterWeight(double value) { FGroundWaterWeight = value; }
  bool Validate() const { return FValidate; }
  void SetValidate(bool value) { FValidate = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  // Not owned.
  objectmodel::TVrkObjectManager* ObjectManager() const { return FObjectManager; }
  void SetObjectManager(objectmodel::TVrkObjectManager* value) { FObjectManager = value; }
  bool AllowAdvancedTests() const { return FAllowAdvancedTests; }
  void SetAllowAdvancedTests(bool value) { FAllowAdvancedTests = value; }
  bool AllowFlow() const { return FAllowFlow; }
  void SetAllowFlow(bool value) { FAllowFlow = value; }
  TWorldDimensions WorldDimensions() const { return FWorldDimensions; }
  void SetWorldDimensions(TWorldDimensions value) { FWorldDimensions = value; }
  TCoordinateAxis VerticalAxis() const { return FVerticalAxis; }
  void SetVerticalAxis(TCoordinateAxis value) { FVerticalAxis = value; }
  bool AllowFlowLinearUserDefined() const { return FAllowFlowLinearUserDefined; }
  void SetAllowFlowLinearUserDefined(bool value) { FAllowFlowLinearUserDefined = value; }
  bool AllowMultipleMaterials() const { return FAllowMultipleMaterials; }
  void SetAllowMultipleMaterials(bool value) { FAllowMultipleMaterials = value; }
  bool IsMPM() const { return FIsMPM; }
  void SetIsMPM(bool value) { FIsMPM = value; }
  bool Is3D() const { return FWorldDimensions == wd3D; }
  void SetIs3D(bool value) { FWorldDimensions = value ? wd3D : wd2D; }

 private:
  std::vector<std::unique_ptr<TMaterialIPConfigurer>> FMaterialIPConfigurerArray;
  bool FDynamics = true;
  bool FTransientFlow = true;
  bool FThermal = true;
  double FGravityInSI = 9.81;
  double FGroundWaterWeight = 10.0;
  bool FValidate = false;
  bool FReadOnly = false;
  objectmodel::TVrkObjectManager* FObjectManager = nullptr;
  bool FAllowAdvancedTests = true;
  bool FAllowFlow = true;
  TWorldDimensions FWorldDimensions = wd3D;
  TCoordinateAxis FVerticalAxis = caYAxis;
  bool FAllowFlowLinearUserDefined = false;
  bool FAllowMultipleMaterials = false;
  bool FIsMPM = false;
};

// The global client; nil until one is set.
TMaterialClient* MaterialClient();
// Frees the current global client unless it is "client", then makes "client"
// global (nil allowed).
void SetMaterialClient(std::unique_ptr<TMaterialClient> client);
// Frees the global client (unit finalisation).
void FreeMaterialClient();

// The flags the structure materials read: those of the global client, or of
// the stand-in settings (material_client_settings.h) while no client exists.
bool MaterialClientThermal();
bool MaterialClientDynamics();
bool MaterialClientIs3D();

// The material-point mode, fixed for the run by the hidden toggle MPM_MODE
// when the unit starts.
bool IsMPMMode();
// Reads MPM_MODE and writes the start-up values of USE_NEW_MESHER and
// USE_CLASSIC_MESHER back as run-time values (unit initialisation).
void ReadMaterialClientStartupSwitches();

}  // namespace vrk::materials
