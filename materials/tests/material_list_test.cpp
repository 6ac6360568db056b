/*
 * Checks the material list and the filters built over it. A list that owns its materials adopts
 * each new one: it assigns an index, shares its unit converter and passes on the water weight,
 * while a list that does not own them changes nothing. The filters select by material class, by
 * strategy class or by a callback, and can be cut, copied or sorted. Creation goes through
 * CreateMaterial, which hands soil classes to a factory when one is set, and undo has to restore a
 * removed material with its old index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/base/material_colors.h"
#include "materials/base/material_list.h"
#include "materials/tests/material_test_classes.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;
using testing::TTestMaterial;
using testing::TTestSoil;
using testing::TTestSubMaterial;

class MaterialList : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  MaterialList() : FList(VrkNew<TVrkMaterialList>(&Manager, true)) {}
  // The material is added to the list, which owns it; the returned pointer is borrowed. The
  // classes created here need no soil model, hence smNone0.
  TVrkMaterial* Create(const objectmodel::TClassDescriptor& aClass) {
    return FList->CreateMaterial(&aClass, true, smNone0);
  }
  static std::vector<TVrkMaterial*> Items(const TVrkMaterialListFilter& filter) { return filter.Items(); }
  objectmodel::TVrkOwned<TVrkMaterialList> FList;
};

TEST_F(MaterialList, AdoptsAndNumbersMaterials) {
  // The weight is set before any material exists, so the check below shows that adoption passes it
  // on; the later change to 10.0 shows that it also reaches a material already in the list.
  FList->SetProjectWaterWeight(9.81);
  TVrkMaterial* first = Create(TTestMaterial::StaticClass());
  EXPECT_EQ(first->MatIndex(), 0);
  // The addresses are compared: the material refers to the list's converter and has no copy of it,
  // so a change of units in the list applies to its materials.
  EXPECT_EQ(first->PresentationUnitConverter(), &FList->PresentationUnitConverter());
  EXPECT_DOUBLE_EQ(first->ProjectWaterWeight(), 9.81);
  EXPECT_EQ(FList->PresentationUnitConverter().Force().ProjectUnit(), "kN");
  EXPECT_EQ(FList->PresentationUnitConverter().Time().ProjectUnit(), "day");
  EXPECT_EQ(FList->PresentationUnitConverter().Mass().ProjectUnit(), "t");
  // Shown in kN: 2 kN/m2 is stored as 2000 N/m2.
  first->SetParameterValue(ppERef, 2.0);
  EXPECT_DOUBLE_EQ(first->GetParameter(ppERef)->Value().ValueInStandardUnits(), 2000.0);

  Create(TTestMaterial::StaticClass());
  // The two materials so far have the indexes 0 and 1. Marking 5 as used raises the highest index,
  // so the next one is 6 and not 2.
  FList->MarkMatIndexAsUsed(5);
  EXPECT_EQ(Create(TTestMaterial::StaticClass())->MatIndex(), 6);
  FList->Remove(first);
  EXPECT_EQ(Create(TTestMaterial::StaticClass())->MatIndex(), 7);  // indexes are not reused
  // After the removal and the last creation the list holds the indexes 1, 6 and 7, so index 6 is
  // at position 1. Position and index are different things once a material has been removed.
  EXPECT_EQ(FList->GetMaterialByMatIndex(6), FList->GetMaterial(1));
  EXPECT_EQ(FList->GetMaterialByMatIndex(0), nullptr);
  EXPECT_EQ(FList->GetMaterialByUniqueID(FList->GetMaterial(2)->UniqueID()), FList->GetMaterial(2));
  FList->Clear();
  // Clear also restarts the numbering, unlike Remove.
  EXPECT_EQ(Create(TTestMaterial::StaticClass())->MatIndex(), 0);

  FList->SetProjectWaterWeight(10.0);
  EXPECT_DOUBLE_EQ(FList->First()->ProjectWaterWeight(), 10.0);
  runtime::units::TUnitConverter units;
  units.Force().SetProjectUnit("MN");
  FList->CopyPresentationUnitsFrom(units);
  EXPECT_EQ(FList->PresentationUnitConverter().Force().ProjectUnit(), "MN");
}

TEST_F(MaterialList, UndoKeepsTheIndexes) {
  Create(TTestMaterial::StaticClass());
  TVrkMaterial* second = Create(TTestMaterial::StaticClass());
  Create(TTestMaterial::StaticClass());
  // Drops the records of the three creations, so that the removal is the one step that Undo can
  // take back.
  Manager.ClearRevertStacks();
  FList->Remove(second);
  ASSERT_EQ(FList->Count(), 2);
  Manager.Undo();
  ASSERT_EQ(FList->Count(), 3);
  // The material must return to its old position as well as its old index: for each i, position
  // and index agree again.
  for (int i = 0; i < FList->Count(); ++i) EXPECT_EQ(FList->GetMaterial(i)->MatIndex(), i);
  EXPECT_EQ(FList->MaxMatIndex(), 2);
  // Putting the material back must not use up a number, so the highest index stays 2 and the next
  // material gets 3.
  EXPECT_EQ(Create(TTestMaterial::StaticClass())->MatIndex(), 3);
}

TEST_F(MaterialList, NonOwningListLeavesMaterialsAlone) {
  auto view = VrkNew<TVrkMaterialList>(&Manager, false);
  auto material = VrkNew<TTestMaterial>(&Manager);
  view->Add(material.get());
  EXPECT_EQ(material->PresentationUnitConverter(), nullptr);
  EXPECT_EQ(material->MatIndex(), 0);
  // The material is declared after the view and is destroyed before it, so the view drops its
  // pointer here first.
  view->Clear();
}

TEST_F(MaterialList, CountsAndFiltersByClass) {
  TVrkMaterial* plain = Create(TTestMaterial::StaticClass());
  TVrkMaterial* sub = Create(TTestSubMaterial::StaticClass());
  TVrkMaterial* soil = Create(TTestSoil::StaticClass());
  TVrkMaterial* plain2 = Create(TTestMaterial::StaticClass());

  // Counting compares the exact class: the subclass material is left out, which gives 2 for the
  // plain class and 3 with the soil added.
  EXPECT_EQ(FList->Count(&TTestMaterial::StaticClass()), 2);
  EXPECT_EQ(FList->Count({&TTestMaterial::StaticClass(), &TTestSoil::StaticClass()}), 3);
  // The position is counted among materials of the given material's class, subclasses included.
  // The plain one and the subclass one stand before plain2, hence 2; for sub and soil nothing of
  // their own class comes earlier.
  EXPECT_EQ(FList->IndexOfTypedMaterial(plain2), 2);  // the subclass counts
  EXPECT_EQ(FList->IndexOfTypedMaterial(sub), 0);
  EXPECT_EQ(FList->IndexOfTypedMaterial(soil), 0);

  // CreateFilter takes the exact class, whereas the true passed to the constructor below lets
  // subclasses in.
  EXPECT_EQ(Items(*FList->CreateFilter({&TTestMaterial::StaticClass()})), (std::vector<TVrkMaterial*>{plain, plain2}));
  TVrkMaterialListFilter withSubclasses(*FList, true, &TTestMaterial::StaticClass());
  EXPECT_EQ(Items(withSubclasses), (std::vector<TVrkMaterial*>{plain, sub, plain2}));
  // The subclass material fits both classes in the list, so the filter has to stop at the first
  // match or it would appear twice.
  TVrkMaterialListFilter both(
      *FList, true, std::vector<TVrkMaterialClass>{&TTestMaterial::StaticClass(), &TTestSubMaterial::StaticClass()});
  EXPECT_EQ(both.Count(), 3);  // each material once
  EXPECT_EQ(both.IndexOf(plain2), 2);
  EXPECT_EQ(both.IndexOf(soil), -1);
  EXPECT_THROW(both.GetMaterial(3), runtime::EIndexOutOfBounds);

  // The arguments are start and length. From position 1 of three items a length of 5 is cut to the
  // two that remain; a start at or past the end, 3 or 7, gives an empty filter and no error.
  EXPECT_EQ(Items(*TVrkMaterialListFilter::CreateSubset(withSubclasses, 1, 5)),
            (std::vector<TVrkMaterial*>{sub, plain2}));
  EXPECT_EQ(TVrkMaterialListFilter::CreateSubset(withSubclasses, 3, 1)->Count(), 0);
  EXPECT_EQ(TVrkMaterialListFilter::CreateSubset(withSubclasses, 7, 2)->Count(), 0);
  EXPECT_EQ(Items(*TVrkMaterialListFilter::CreateCopy(withSubclasses)), Items(withSubclasses));
  EXPECT_EQ(Items(TVrkMaterialListFilter(soil)), std::vector<TVrkMaterial*>{soil});
}

TEST_F(MaterialList, SortedFilterTakesTheFixedClassOrder) {
  // The sorted filter knows roles, not these test classes, so they are registered as soil and
  // plate first.
  RegisterMaterialClass(TMaterialClassRole::mcrSoil, TTestSoil::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrPlate2D, TTestMaterial::StaticClass());
  TVrkMaterial* plate = Create(TTestMaterial::StaticClass());
  Create(TTestSubMaterial::StaticClass());  // a class outside the order
  TVrkMaterial* soil = Create(TTestSoil::StaticClass());
  TVrkMaterial* plate2 = Create(TTestMaterial::StaticClass());
  // The list order is plate, subclass, soil, plate2. Soils come before plates whatever their
  // position, materials of one class keep their list order, and the subclass is dropped because
  // its exact class has no role.
  EXPECT_EQ(Items(*TVrkMaterialListFilter::CreateSorted(*FList)), (std::vector<TVrkMaterial*>{soil, plate, plate2}));
}

class TTestStrategy : public TMatSoilStrategy_Virtual {
  VRK_CLASS(TTestStrategy)
 public:
  using TMatSoilStrategy_Virtual::TMatSoilStrategy_Virtual;
  // The strategy filter looks at the class of the strategy and at the callback, so no soil is
  // needed here.
  TMatSoil_Virtual* GetMatSoil() const override { return nullptr; }
};

class TStrategySoil : public TTestSoil {
  VRK_CLASS(TStrategySoil)
 public:
  using TTestSoil::TTestSoil;
  // Naming the class is enough: the strategy is made from it when the material is created, which
  // is what the filter finds below.
  const objectmodel::TClassDescriptor* StrategyClass() const override { return &TTestStrategy::StaticClass(); }
};

TEST_F(MaterialList, StrategyFilterChecksItsClassAndAsksTheCallback) {
  Create(TTestSoil::StaticClass());  // no strategy
  TVrkMaterial* first = Create(TStrategySoil::StaticClass());
  TVrkMaterial* second = Create(TStrategySoil::StaticClass());
  Create(TTestMaterial::StaticClass());
  // Without a callback each material with a matching strategy is accepted; the soil without a
  // strategy and the plain material fall out.
  TVrkMaterialListFilter all(*FList, false, &TTestStrategy::StaticClass(), nullptr);
  EXPECT_EQ(Items(all), (std::vector<TVrkMaterial*>{first, second}));
  TVrkMaterialListFilter accepted(*FList, false, &TTestStrategy::StaticClass(),
                                  [&](TVrkMaterial* material) { return material == second; });
  EXPECT_EQ(Items(accepted), std::vector<TVrkMaterial*>{second});
  // The strategies are of a subclass of the class asked for, so they are found because the flag
  // allows subclasses.
  TVrkMaterialListFilter base(*FList, true, &TMatSoilStrategy_Virtual::StaticClass(), nullptr);
  EXPECT_EQ(base.Count(), 2);
  try {
    // A material class is passed where a strategy class is expected. The constructor must throw,
    // so FAIL is reached only when it does not.
    TVrkMaterialListFilter wrong(*FList, true, &TTestMaterial::StaticClass(), nullptr);
    FAIL();
  } catch (const EMaterialError& error) {
    EXPECT_STREQ(error.what(), "AWantedMaterialStrategyClass TTestMaterial isn't a TMatSoilStrategy");
  }
}

TEST_F(MaterialList, CreateMaterialGoesThroughTheSoilFactory) {
  std::vector<TSoilModelType> asked;
  SetSoilMaterialFactory([&](objectmodel::TVrkObjectManager* manager, TSoilModelType model) {
    asked.push_back(model);
    // The factory returns an owner of the base type, so the soil is released from its typed owner
    // and wrapped again.
    objectmodel::TVrkOwned<TVrkMaterial> soil(VrkNew<TTestSoil>(manager).release());
    return soil;
  });
  TVrkMaterial* soil = FList->CreateMaterial(&TTestSoil::StaticClass(), true, smHS);
  EXPECT_EQ(asked, std::vector<TSoilModelType>{smHS});
  EXPECT_EQ(FList->Count(), 1);
  // A soil from the factory is adopted like any other material, so it also refers to the list's
  // converter.
  EXPECT_EQ(soil->PresentationUnitConverter(), &FList->PresentationUnitConverter());
  // With false the material is not added, so the caller owns it and has to wrap it. Its class is
  // no soil, so the factory is not asked and the number of requests stays at 1.
  objectmodel::TVrkOwned<TVrkMaterial> loose(FList->CreateMaterial(&TTestMaterial::StaticClass(), false, smNone0));
  EXPECT_EQ(FList->Count(), 1);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MaterialList, NotifiesRemovalOfEmptyGroups) {
  TVrkMaterialList* sender = nullptr;
  // Without a handler the call has to do nothing instead of calling an empty function.
  FList->NotifyRemoveEmptyGroups();
  FList->OnNotifyRemoveEmptyGroups = [&](TVrkMaterialList* list) { sender = list; };
  FList->NotifyRemoveEmptyGroups();
  EXPECT_EQ(sender, FList.get());
}

}  // namespace
}  // namespace vrk::materials
