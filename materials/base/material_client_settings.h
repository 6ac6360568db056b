#pragma once
// The settings of the material layer for the opened project: dimension,
// vertical axis, and which kinds of analysis (flow, thermal, dynamics,
// material points) its materials must offer. One process-wide instance,
// configured on the main thread before the material file is read and only
// read afterwards. These are the settings in force while no material client
// (materials/client/material_client.h) exists; the setters below write to
// both, and the global client's flags win once it exists.

namespace vrk::materials {

enum TCoordinateAxis : unsigned char { caXAxis, caYAxis, caZAxis };
enum TWorldDimensions : unsigned char { wd2D, wd3D };

struct TMaterialClientSettings {
  TWorldDimensions WorldDimensions = wd2D;
  TCoordinateAxis VerticalAxis = caYAxis;
  bool AllowFlow = false;
  bool AllowFlowLinearUserDefined = false;
  bool AllowMultipleMaterials = false;
  bool Dynamics = false;
  bool Thermal = false;
  bool IsMPM = false;
  double GravityInSI = 9.80665;

  bool Is3D() const { return WorldDimensions == wd3D; }
  void SetIs3D(bool value) { WorldDimensions = value ? wd3D : wd2D; }
};

TMaterialClientSettings& MaterialClientSettings();

// 3D projects have the z axis vertical, 2D projects the y axis.
void SetMaterialClientIs3D(bool is3D);
// Flow, and the linear user-defined flow model with it.
void SetMaterialClientAllowFlow(bool allowFlow);
void SetMaterialClientAllowMultipleMaterials(bool allow);

}  // namespace vrk::materials
