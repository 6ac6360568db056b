#pragma once
// Small material classes for the tests of the material base: a material with
// one parameter of each kind of value, a soil material with a seam for the
// user-defined model, and an update hook that records and can fail.

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "materials/base/material.h"
#include "materials/base/material_classes.h"
#include "objectmodel/object_manager.h"

namespace vrk::materials::testing {

// Positions in the array of doubles.
inline constexpr int kERefPos = 0;
inline constexpr int kPhiPos = 1;
inline constexpr int kEinitPos = 2;
inline constexpr int kRInterPos = 3;
inline constexpr int kGammaSatPos = 5;

class TTestMaterial : public TVrkMaterial {
  VRK_CLASS(TTestMaterial)
 public:
  explicit TTestMaterial(objectmodel::TVrkObjectManager* manager) : TVrkMaterial(manager) {
    AddParameter(objectmodel::VrkNew<TMatParameter>(this, ppERef, kERefPos, true, true));
    AddParameter(objectmodel::VrkNew<TMatParameterAngle>(this, ppPhi, kPhiPos, true, true));
    AddParameter(objectmodel::VrkNew<TMatParameterVoidRatio>(this, ppEinit, kEinitPos, true, true));
    AddParameter(objectmodel::VrkNew<TMatParameter>(this, ppRInter, kRInterPos, true, true));
    AddParameter(objectmodel::VrkNew<TMatParameter>(this, ppGammaSat, kGammaSatPos, true, true));
    AddParameter(objectmodel::VrkNew<TMatParameter>(this, ppUser, -1, true, true, 3));
  }

  std::vector<TMatPropKind> Triggers;
  bool FailNextUpdate = false;

 protected:
  void DoUpdateParameters(TMatPropKind trigger) override {
    TVrkMaterial::DoUpdateParameters(trigger);
    Triggers.push_back(trigger);
    if (FailNextUpdate) {
      FailNextUpdate = false;
      throw std::runtime_error("update failed");
    }
  }
};

// A subclass that adds nothing: for exact-class counts and filters.
class TTestSubMaterial : public TTestMaterial {
  VRK_CLASS(TTestSubMaterial)
 public:
  using TTestMaterial::TTestMaterial;
};

class TTestSoil : public TMatSoil_Virtual {
  VRK_CLASS(TTestSoil)
 public:
  explicit TTestSoil(objectmodel::TVrkObjectManager* manager) : TMatSoil_Virtual(manager) {
    AddParameter(objectmodel::VrkNew<TMatParameterUserDefined>(this, ppUser, -1, true, true, 1));
  }
  double CalcDefaultK0() override { return 0.5; }
  const TUserModel* UserModel() const override { return Model.get(); }

  std::unique_ptr<TUserModel> Model;
};

// An object manager that records undo, with every role registration undone
// at the end.
// Tests register classes of their own for the material roles; the roles and
// the soil factory the process had before (the library's, as its unit
// registered them) are back when the test ends, for the tests after it in
// the same process.
class TMaterialTestBase {
 public:
  TMaterialTestBase() : FSoilFactory(SoilMaterialFactory()) {
    for (int role = 0; role < kMaterialClassRoleCount; ++role)
      FClasses[static_cast<std::size_t>(role)] = MaterialClassOf(static_cast<TMaterialClassRole>(role));
  }
  ~TMaterialTestBase() {
    UnregisterMaterialClasses();
    for (int role = 0; role < kMaterialClassRoleCount; ++role)
      if (const objectmodel::TClassDescriptor* aClass = FClasses[static_cast<std::size_t>(role)])
        RegisterMaterialClass(static_cast<TMaterialClassRole>(role), *aClass);
    SetSoilMaterialFactory(FSoilFactory);
  }
  TMaterialTestBase(const TMaterialTestBase&) = delete;
  TMaterialTestBase& operator=(const TMaterialTestBase&) = delete;

  objectmodel::TVrkObjectManager Manager;

 private:
  std::array<const objectmodel::TClassDescriptor*, kMaterialClassRoleCount> FClasses{};
  TSoilMaterialFactory FSoilFactory;
};

}  // namespace vrk::materials::testing
