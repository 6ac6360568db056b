/*
 * Supplies small material classes whose answers a test can set directly, and registers them under
 * the roles by which material code looks classes up. Constructors add the numeric parameters,
 * while the static declaration methods describe the enumeration and text properties of a class.
 * The setters then fetch such a property by its kind and write to it, so each setter depends on
 * the matching declaration. Inheritance between the structure classes is part of the test data,
 * since it decides which classes also count as another.
 */
#pragma once
// Material classes for the tests of soil-model names, colours and queries:
// a soil material with soil-model, drainage and user-model properties, and a
// small structure class tree standing in for plates, geogrids, anchors,
// springs and embedded piles.

#include "materials/base/material.h"
#include "materials/base/material_classes.h"
#include "materials/base/material_declarations.h"
#include "materials/base/soil_model_names.h"

namespace vrk::materials::testing {

class TQuerySoil : public TMatSoil_Virtual {
  VRK_CLASS(TQuerySoil)
 public:
  explicit TQuerySoil(objectmodel::TVrkObjectManager* manager) : TMatSoil_Virtual(manager) {
    // The angle has a parameter class of its own and is therefore added apart from the plain
    // parameters in the loop.
    AddParameter(objectmodel::VrkNew<TMatParameterAngle>(this, ppPhi, 0, true, true));
    for (TMatPropKind kind : {ppNinit, ppM, ppCRef, ppCIncr, ppVerticalRef, ppRInter, ppSigCi, ppMi, ppGSI,
                              ppDisturbance, ppK0Nc, ppGammaSat, ppGammaUnsat})
      AddParameter(objectmodel::VrkNew<TMatParameter>(this, kind, static_cast<int>(kind), true, true));
  }
  // A constant, whatever the parameters hold, so changing ppPhi or ppK0Nc does not move this
  // default.
  double CalcDefaultK0() override { return 0.5; }
  const objectmodel::TClassDescriptor* StrategyClass() const override { return Strategy; }
  const TUserModel* UserModel() const override { return Model; }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
    // The same list serves as the values and as the source of their visual order, so the two
    // cannot name different models.
    const std::vector<std::string> names = SoilModelEnumerationStrings();
    AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppSoilModel, TIPSoilModelEnumerationValue::StaticClass(),
                                                       names, SoilModelVisualOrderNames(names), {});
    AddMaterialEnumerationIntrinsicPropertyDeclaration(
        list, ppDrainage, TIPDrainageSetting::StaticClass(),
        {"Drained", "Undrained (A)", "Undrained (B)", "Undrained (C)", "Non-porous"}, {});
    AddMaterialIntrinsicPropertyDeclaration(list, ppUserDLLName, TIPTextFromList::StaticClass(), {});
    AddMaterialIntrinsicPropertyDeclaration(list, ppUserModel, TIPTextFromList::StaticClass(), {});
  }

  void SetDrainage(TDrainageSetting value) {
    // The cast is unchecked and relies on ppDrainage being declared above with TIPDrainageSetting;
    // change the two together.
    static_cast<TIPDrainageSetting*>(GetIntrinsicPropertyByEnum(ppDrainage))->SetValue(value);
  }
  // The kind must be one declared with a text class, here ppUserDLLName or ppUserModel. The cast
  // does not check, so an enumeration kind such as ppDrainage must not be passed.
  void SetText(TMatPropKind kind, const std::string& text) {
    static_cast<objectmodel::TIPText*>(GetIntrinsicPropertyByEnum(kind))->SetValue(text);
  }

  // Both pointers are null until a test sets them and are returned as they stand by the overrides
  // above. Nothing here deletes them, so the user model must outlive its use by the material.
  const objectmodel::TClassDescriptor* Strategy = nullptr;
  const TUserModel* Model = nullptr;
};

// The structure classes; every one adds nothing but its place in the tree.
class TQueryStructure : public TVrkMaterial {
  VRK_CLASS(TQueryStructure)
 public:
  using TVrkMaterial::TVrkMaterial;
};
// Carries ppW2d where the 3D plate carries ppW3d. Both kinds share the property name "w", so the
// pair shows whether a query picks the kind that fits the class.
class TQueryPlate2D : public TQueryStructure {
  VRK_CLASS(TQueryPlate2D)
 public:
  explicit TQueryPlate2D(objectmodel::TVrkObjectManager* manager) : TQueryStructure(manager) {
    AddParameter(objectmodel::VrkNew<TMatParameter>(this, ppW2d, 0, true, true));
  }
  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
    AddMaterialEnumerationIntrinsicPropertyDeclaration(
        list, ppElasticity, objectmodel::TIPEnumeration::StaticClass(),
        {"Elastic", "Elastoplastic", "Elastoplastic (residual)", "Elastoplastic (M-kappa)", "Elastoplastic (N-epsilon)",
         "Visco-elastic"},
        {});
  }
  void SetElasticity(TElasticitySetting value) {
    // The setting is written as a plain number, so the texts declared above must stay in the order
    // of TElasticitySetting.
    static_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByEnum(ppElasticity))->SetIntValue(value);
  }
};
class TQueryPlate3D : public TQueryStructure {
  VRK_CLASS(TQueryPlate3D)
 public:
  explicit TQueryPlate3D(objectmodel::TVrkObjectManager* manager) : TQueryStructure(manager) {
    AddParameter(objectmodel::VrkNew<TMatParameter>(this, ppW3d, 0, true, true));
  }
};
class TQueryGeoGrid : public TQueryStructure {
  VRK_CLASS(TQueryGeoGrid)
 public:
  using TQueryStructure::TQueryStructure;
};
class TQueryBeam : public TQueryStructure {
  VRK_CLASS(TQueryBeam)
 public:
  using TQueryStructure::TQueryStructure;
};
class TQueryAnchor : public TQueryStructure {
  VRK_CLASS(TQueryAnchor)
 public:
  using TQueryStructure::TQueryStructure;
};
// Derives from the general anchor, so it also passes as one; code that tells the two apart has to
// ask for the 2D class first.
class TQueryAnchor2D : public TQueryAnchor {
  VRK_CLASS(TQueryAnchor2D)
 public:
  using TQueryAnchor::TQueryAnchor;
};
// Sits directly under the structure base, so unlike the 2D anchor it does not pass as a
// TQueryAnchor.
class TQueryGroundAnchor : public TQueryStructure {
  VRK_CLASS(TQueryGroundAnchor)
 public:
  using TQueryStructure::TQueryStructure;
};
class TQuerySpring : public TQueryStructure {
  VRK_CLASS(TQuerySpring)
 public:
  using TQueryStructure::TQueryStructure;
};
class TQueryEmbeddedPile : public TQueryStructure {
  VRK_CLASS(TQueryEmbeddedPile)
 public:
  using TQueryStructure::TQueryStructure;
};
// Same relation as between the anchors: a 2D embedded pile is also an embedded pile.
class TQueryEmbeddedPile2D : public TQueryEmbeddedPile {
  VRK_CLASS(TQueryEmbeddedPile2D)
 public:
  using TQueryEmbeddedPile::TQueryEmbeddedPile;
};
class TQueryUserStrategy : public TMatSoilStrategy_Virtual {
  VRK_CLASS(TQueryUserStrategy)
 public:
  using TMatSoilStrategy_Virtual::TMatSoilStrategy_Virtual;
  // This strategy belongs to no soil, so callers get null here.
  TMatSoil_Virtual* GetMatSoil() const override { return nullptr; }
};

// Registers the stand-in classes under their roles.
inline void RegisterQueryClasses() {
  using R = TMaterialClassRole;
  // Derived classes get roles of their own beside their parents', as with both anchors and both
  // embedded piles.
  RegisterMaterialClass(R::mcrSoil, TQuerySoil::StaticClass());
  RegisterMaterialClass(R::mcrPlate2D, TQueryPlate2D::StaticClass());
  RegisterMaterialClass(R::mcrPlate3D, TQueryPlate3D::StaticClass());
  RegisterMaterialClass(R::mcrGeoGrid, TQueryGeoGrid::StaticClass());
  RegisterMaterialClass(R::mcrBeam, TQueryBeam::StaticClass());
  RegisterMaterialClass(R::mcrAnchor, TQueryAnchor::StaticClass());
  RegisterMaterialClass(R::mcrAnchor2D, TQueryAnchor2D::StaticClass());
  RegisterMaterialClass(R::mcrGroundAnchor, TQueryGroundAnchor::StaticClass());
  RegisterMaterialClass(R::mcrSpring, TQuerySpring::StaticClass());
  RegisterMaterialClass(R::mcrEmbeddedPile, TQueryEmbeddedPile::StaticClass());
  RegisterMaterialClass(R::mcrEmbeddedPile2D, TQueryEmbeddedPile2D::StaticClass());
  // A soil whose Strategy field points at this descriptor names the very class registered for
  // user-defined models.
  RegisterMaterialClass(R::mcrSoilUserDefinedStrategy, TQueryUserStrategy::StaticClass());
}

}  // namespace vrk::materials::testing
