#pragma once
// TMatGeoGrid: the material set of geogrids (tension-only membranes): axial
// stiffness in two directions, an in-plane shear stiffness used in 3D,
// plastic strengths, N-epsilon tables and visco-elastic short- and long-term
// stiffnesses.

#include "materials/structures/structure_material.h"

namespace vrk::materials {

class TMatGeoGrid : public TMatNonSoil {
  VRK_CLASS(TMatGeoGrid, .typeName = "GeogridMat")
 public:
  explicit TMatGeoGrid(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Geogrid"; }
  std::string GetMaterialGroupName() const override { return "Geogrids"; }
  // "EA" and "Np" (any case) answer the direction-1 properties of older data.
  objectmodel::TVrkIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& name) const override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  // After the base step, a shown thermal set shows the area too.
  void UpdateThermalParameters(TMatPropKind triggeringParameter) override;

  bool IsIsotropic() const { return BoolValue(ppIsIsotropic); }
  void SetIsIsotropic(bool value) { SetBoolValue(ppIsIsotropic, value); }
  TElasticitySetting ElasticityType() const { return ElasticityValue(); }
  void SetElasticityType(TElasticitySetting value) { SetEnumValue(ppElasticity, value); }
  // min(EA1, EA2) / 2.
  double GetDefaultShearStiffness() const;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
