// The controller registry on stand-in page families: the nearest target
// class wins (0 ends the scan, ties keep the earlier registration), the
// page's mandatory ancestor limits the candidates, fitting lists drop
// superseded ancestors, families list in registration order, and a second
// controller of one class is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/pages/material_tree_controller.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/errors.h"

namespace vrk::materials {
namespace {

using testing::TTestMaterial;
using testing::TTestSubMaterial;

// Two page families; the page classes themselves are not registered.
class TStandInInterfacesPage : public TMaterialTreeController {
  VRK_CLASS(TStandInInterfacesPage)
 public:
  using TMaterialTreeController::TMaterialTreeController;
  const TMaterialColumnsDefinition* ColumnsDefinition() const override { return &MaterialPropertyColumns(); }
};
class TStandInThermalPage : public TMaterialTreeController {
  VRK_CLASS(TStandInThermalPage)
 public:
  using TMaterialTreeController::TMaterialTreeController;
};

// Common interfaces: any material.
class TCommonInterfaces : public TStandInInterfacesPage {
  VRK_CLASS(TCommonInterfaces)
 public:
  TCommonInterfaces() : TStandInInterfacesPage("Interfaces") {
    TTreeDefinitionGroup* strength = TreeDefinition().AddGroup("Strength");
    strength->AddIntrinsicProperty(PropertyName(ppRInter), -1);
  }
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TVrkMaterial::StaticClass(); }
};
// Interfaces of the test materials: the common tree extended.
class TTestInterfaces : public TCommonInterfaces {
  VRK_CLASS(TTestInterfaces)
 public:
  TTestInterfaces() { TreeDefinition().GetGroup("Strength")->AddIntrinsicProperty(PropertyName(ppPhi), -1); }
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TTestMaterial::StaticClass(); }
};
// Two controllers of the sub-material, at equal distance.
class TSubInterfacesA : public TStandInInterfacesPage {
  VRK_CLASS(TSubInterfacesA)
 public:
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TTestSubMaterial::StaticClass(); }
};
class TSubInterfacesB : public TStandInInterfacesPage {
  VRK_CLASS(TSubInterfacesB)
 public:
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TTestSubMaterial::StaticClass(); }
};
class TTestThermal : public TStandInThermalPage {
  VRK_CLASS(TTestThermal)
 public:
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TTestMaterial::StaticClass(); }
};

class MaterialTreeControllers : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  // The program's own controllers stay registered; the stand-ins go.
  ~MaterialTreeControllers() override {
    for (const TMaterialTreeController* controller : FRegistered)
      TMaterialTreeControllers::UnregisterMaterialTreeController(controller);
  }
  template <class T>
  T* Register() {
    auto controller = std::make_unique<T>();
    T* registered = controller.get();
    TMaterialTreeControllers::RegisterMaterialTreeController(std::move(controller));
    FRegistered.push_back(registered);
    return registered;
  }
  std::vector<const TMaterialTreeController*> FRegistered;
};

TEST_F(MaterialTreeControllers, TheNearestTargetClassWinsWithinThePageFamily) {
  TCommonInterfaces* common = Register<TCommonInterfaces>();
  TTestThermal* thermal = Register<TTestThermal>();
  TTestInterfaces* test = Register<TTestInterfaces>();
  const objectmodel::TClassDescriptor* interfacesPage = &TStandInInterfacesPage::StaticClass();
  const objectmodel::TClassDescriptor* thermalPage = &TStandInThermalPage::StaticClass();

  // Levels: the sub-material is one step below the test material's
  // target, more steps below the common one.
  EXPECT_EQ(test->GetSupportLevel(&TTestSubMaterial::StaticClass()), 1);
  EXPECT_GT(common->GetSupportLevel(&TTestSubMaterial::StaticClass()), 1);
  EXPECT_EQ(test->GetSupportLevel(&TVrkMaterial::StaticClass()), -1);

  auto sub = objectmodel::VrkNew<TTestSubMaterial>(&Manager);
  auto plain = objectmodel::VrkNew<TTestMaterial>(&Manager);
  const struct {
    const objectmodel::TClassDescriptor* Target;
    const objectmodel::TClassDescriptor* Page;
    const TMaterialTreeController* Expected;
  } cases[] = {
      {&TTestSubMaterial::StaticClass(), interfacesPage, test},  // level 1 before the common level
      {&TTestMaterial::StaticClass(), interfacesPage, test},     // level 0
      {&TVrkMaterial::StaticClass(), interfacesPage, common},
      {&TTestMaterial::StaticClass(), thermalPage, thermal},
      {&TVrkMaterial::StaticClass(), thermalPage, nullptr},
      // No page: every controller is a candidate; at level 0 the earlier
      // registration (thermal) ends the scan.
      {&TTestMaterial::StaticClass(), nullptr, thermal},
      {&TTreeDefinitionGroup::StaticClass(), nullptr, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(c.Target, c.Page), c.Expected)
        << c.Target->ClassName() << " on " << (c.Page ? c.Page->ClassName() : "no page");
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectFor(sub.get(), interfacesPage), test);
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectFor(nullptr, interfacesPage), nullptr);
  EXPECT_TRUE(TMaterialTreeControllers::GetAssociatedObjectListFor(nullptr, interfacesPage).empty());

  // The fitting list: the test controller supersedes its common parent.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectListFor(plain.get(), interfacesPage),
            std::vector<TMaterialTreeController*>{test});
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectListFor(plain.get(), nullptr),
            (std::vector<TMaterialTreeController*>{thermal, test}));
  // Families in registration order.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectList(interfacesPage),
            (std::vector<TMaterialTreeController*>{common, test}));
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectList(&TCommonInterfaces::StaticClass()),
            (std::vector<TMaterialTreeController*>{common, test}));

  // The derived tree extends its parent's.
  EXPECT_EQ(test->RootCaption(), "Interfaces");
  const TTreeDefinitionGroup* strength = test->TreeDefinition().GetGroup("Strength");
  ASSERT_NE(strength, nullptr);
  ASSERT_EQ(strength->ItemCount(), 2);
  EXPECT_EQ(dynamic_cast<const TTreeDefinitionIntrinsicProperty*>(strength->GetItem(1))->IntrinsicPropertyName(),
            TVrkMaterial::PropertyName(ppPhi));
  EXPECT_EQ(test->ColumnsDefinition(), &MaterialPropertyColumns());
}

TEST_F(MaterialTreeControllers, TiesKeepTheEarlierAndASecondControllerOfAClassIsRefused) {
  const int before = TMaterialTreeControllers::Count();
  TSubInterfacesA* first = Register<TSubInterfacesA>();
  Register<TSubInterfacesB>();
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TTestSubMaterial::StaticClass(),
                                                                 &TStandInInterfacesPage::StaticClass()),
            first);
  try {
    TMaterialTreeControllers::RegisterMaterialTreeController(std::make_unique<TSubInterfacesA>());
    FAIL() << "a second controller of one class";
  } catch (const objectmodel::EVrkException& error) {
    EXPECT_NE(std::string(error.what()).find("has already been registered"), std::string::npos) << error.what();
  }
  EXPECT_EQ(TMaterialTreeControllers::Count(), before + 2);
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectList(&TStandInInterfacesPage::StaticClass()).front(), first);
  // A controller that builds nothing has an empty root caption.
  EXPECT_EQ(first->RootCaption(), "");
  EXPECT_EQ(first->TreeDefinition().ItemCount(), 0);
}

}  // namespace
}  // namespace vrk::materials
