#pragma once
// Material sets of the one-dimensional spring-like structures: node-to-node
// anchors (TMatAnchor with TMatAnchor2D, given per out-of-plane spacing, and
// TMatAnchor3D), grouted ground anchors (TMatGroundAnchor, a circular
// section with skin resistance) and springs (TMatSpring, linear or given by
// a force-displacement list).

#include "materials/structures/structure_material.h"

namespace vrk::materials {

class TMatAnchor : public TMatNonSoil {
  VRK_CLASS(TMatAnchor, .abstract = true)
 public:
  explicit TMatAnchor(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Anchor"; }
  std::string GetMaterialGroupName() const override { return "Anchors"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  // Also lowers residual strengths above their maxima (with undo record).
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void UpdateThermalParameters(TMatPropKind triggeringParameter) override;
  // target := source / L when L is above 1e-5; otherwise target is kept.
  void UpdatePerLengthValue(TMatPropKind target, TMatPropKind source);
  TElasticitySetting ElasticityType() const { return ElasticityValue(); }
  void SetElasticityType(TElasticitySetting value) { SetEnumValue(ppElasticity, value); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatAnchor2D : public TMatAnchor {
  VRK_CLASS(TMatAnchor2D, .typeName = "AnchorMat2D")
 public:
  using TMatAnchor::TMatAnchor;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
};

class TMatAnchor3D : public TMatAnchor {
  VRK_CLASS(TMatAnchor3D, .typeName = "AnchorMat3D")
 public:
  using TMatAnchor::TMatAnchor;
};

class TMatGroundAnchor : public TMatNonSoil {
  VRK_CLASS(TMatGroundAnchor, .typeName = "GroundAnchorMat")
 public:
  explicit TMatGroundAnchor(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Ground anchor"; }
  std::string GetMaterialGroupName() const override { return "Ground anchors"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatSpring : public TMatNonSoil {
  VRK_CLASS(TMatSpring, .typeName = "SpringMat")
 public:
  explicit TMatSpring(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Spring"; }
  std::string GetMaterialGroupName() const override { return "Springs"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  bool IsLinear() const { return BoolValue(ppIsLinear); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
