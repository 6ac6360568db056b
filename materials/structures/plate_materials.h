#pragma once
// Plate material sets: TMatPlate2D (stiffness per unit width of a 2D
// project), TMatPlate3D (thickness and orthotropic elastic constants), and
// TMatPlate3DWithXYLists with TMatWall and TMatFloor, 3D plates that also
// carry eight nonlinear force-strain and moment-curvature lists. Make them
// with objectmodel::VrkNew or by their object type names.

#include "materials/structures/structure_material.h"

namespace vrk::materials {

class TMatPlate2D : public TMatNonSoil {
  VRK_CLASS(TMatPlate2D, .typeName = "PlateMat2D")
 public:
  explicit TMatPlate2D(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Plate"; }
  std::string GetMaterialGroupName() const override { return "Plates"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;

  bool IsIsotropic() const { return BoolValue(ppIsIsotropic); }
  void SetIsIsotropic(bool value) { SetBoolValue(ppIsIsotropic, value); }
  bool PreventPunching() const { return BoolValue(ppPreventPunching); }
  void SetPreventPunching(bool value) { SetBoolValue(ppPreventPunching, value); }
  TElasticitySetting ElasticityType() const { return ElasticityValue(); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatPlate3D : public TMatNonSoil {
  VRK_CLASS(TMatPlate3D, .typeName = "PlateMat3D")
 public:
  explicit TMatPlate3D(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Plate"; }
  std::string GetMaterialGroupName() const override { return "Plates"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;

  bool PreventPunching() const { return BoolValue(ppPreventPunching); }
  void SetPreventPunching(bool value) { SetBoolValue(ppPreventPunching, value); }
  bool IsIsoTropic() const { return BoolValue(ppIsIsotropic); }
  void SetIsIsoTropic(bool value) { SetBoolValue(ppIsIsotropic, value); }
  TElasticitySetting ElasticityType() const { return ElasticityValue(); }
  void SetElasticityType(TElasticitySetting value) { SetEnumValue(ppElasticity, value); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatPlate3DWithXYLists : public TMatPlate3D {
  VRK_CLASS(TMatPlate3DWithXYLists, .abstract = true)
 public:
  explicit TMatPlate3DWithXYLists(objectmodel::TVrkObjectManager* objectManager) : TMatPlate3D(objectManager) {}
  // Fills the default lists, which need the properties of the final class.
  void AfterConstruction() override;
  // The lists are never published.
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 private:
  void SetDefaultXYLists();
};

class TMatWall : public TMatPlate3DWithXYLists {
  VRK_CLASS(TMatWall, .typeName = "WallMat")
 public:
  explicit TMatWall(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Wall"; }
  std::string GetMaterialGroupName() const override { return "Walls"; }
  void InitializeMaterialProps() override;
};

class TMatFloor : public TMatPlate3DWithXYLists {
  VRK_CLASS(TMatFloor, .typeName = "FloorMat")
 public:
  explicit TMatFloor(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Floor"; }
  std::string GetMaterialGroupName() const override { return "Floors"; }
  void InitializeMaterialProps() override;
};

}  // namespace vrk::materials
