/*
 * Checks the declarations from which material properties and parameters are made, and some of the
 * property types they create. A declaration carries a kind, which supplies its name and caption
 * and survives copying; a parameter declaration also carries an array position and an indexer,
 * which it hands on to the parameter it makes. Small host classes stand in for the owners of the
 * properties: one for text, one for enumerations, and a strategy that leads to a soil. The
 * refusals are covered too: a kind without a description, a source of another class, and an owner
 * that is not a strategy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/base/material_declarations.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/errors.h"

namespace vrk::materials {
namespace {

using objectmodel::TVrkIntrinsicPropertyConfig;
using objectmodel::TVrkIntrinsicPropertyDeclarationList;
using objectmodel::TVrkIntrinsicPropertyKind;
using objectmodel::VrkNew;

TEST(MaterialDeclarations, NameAndCaptionComeFromTheKindAndTheFirstDeclarationWins) {
  TVrkIntrinsicPropertyDeclarationList list;
  AddMaterialIntrinsicPropertyDeclaration(list, ppERef, objectmodel::TIPDouble::StaticClass(),
                                          {TVrkIntrinsicPropertyKind::ipkAdvanced});
  // This repeats the kind ppERef with another class and is dropped without an error, so three
  // additions leave two declarations.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppERef, TIPDrainageSetting::StaticClass(),
                                                     {"Drained", "Undrained"}, {});
  // The first list holds the texts and the second the order in which they are shown, which here
  // puts "Undrained (A)" in front.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppDrainage, TIPDrainageSetting::StaticClass(),
                                                     {"Drained", "Undrained (A)"}, {"Undrained (A)", "Drained"}, {});
  ASSERT_EQ(list.Count(), 2);
  const auto* eref = dynamic_cast<const TMaterialIntrinsicPropertyDeclaration*>(list.GetItem(0));
  ASSERT_NE(eref, nullptr);
  // The identifier and the caption differ, "Eref" against "E", and the call passed neither, so
  // both must have come from the kind.
  EXPECT_EQ(eref->OriginalName(), "Eref");
  EXPECT_EQ(eref->Caption(), "E");
  EXPECT_EQ(&eref->PropClass(), &objectmodel::TIPDouble::StaticClass());
  EXPECT_EQ(eref->MatPropKind(), ppERef);
  EXPECT_TRUE(eref->IsAdvanced());
  const auto* drainage = dynamic_cast<const TMaterialEnumerationIntrinsicPropertyDeclaration*>(list.GetItem(1));
  ASSERT_NE(drainage, nullptr);
  EXPECT_EQ(drainage->MatPropKind(), ppDrainage);
  EXPECT_EQ(drainage->VisualOrderStrings().front(), "Undrained (A)");
  EXPECT_EQ(MatPropKindOfDeclaration(drainage), ppDrainage);

  // Copies keep the kind; a source of another class is refused.
  auto copy = drainage->CreateDuplicate();
  EXPECT_EQ(MatPropKindOfDeclaration(copy.get()), ppDrainage);
  // The temporary copy lives until the end of the full expression, so the raw pointer stays valid
  // during the call.
  EXPECT_EQ(MatPropKindOfDeclaration(eref->CreateDuplicate().get()), ppERef);
  auto other = eref->CreateDuplicate();
  // Both sides are material declarations, but the source is the enumeration class and the target
  // the plain one, so the assignment must throw instead of copying just the shared part.
  EXPECT_THROW(other->Assign(*drainage), objectmodel::EInvalidCast);
}

TEST(MaterialDeclarations, KindWithoutIdentifierIsRefused) {
  TVrkIntrinsicPropertyDeclarationList list;
  // A try block is used instead of EXPECT_THROW because the message has to be compared as well.
  try {
    AddMaterialIntrinsicPropertyDeclaration(list, ppTableTemperatureDepWater, objectmodel::TIPDouble::StaticClass(),
                                            {});
    FAIL();
  } catch (const EMaterialError& error) {
    EXPECT_STREQ(error.what(),
                 "Property ppTableTemperatureDepWater has no description in ParameterInfoArray (MaterialsTypes)");
  }
  // The description is checked before anything is stored, so a refused declaration leaves the list
  // as it was.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_NO_THROW(CheckParameterInfo(ppNu));
}

// A host object for the text properties.
class TTextHost : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TTextHost)
 public:
  using TVrkObservableObject::TVrkObservableObject;
  // The descriptor is static and shared by the hosts; passing it to Property gives the property
  // that belongs to one host.
  static inline const objectmodel::TProperty<TIPTextFromList> Library{"Library"};
  VRK_PROPERTIES(Library)
};

TEST(MaterialDeclarations, TextFromList) {
  auto host = VrkNew<TTextHost>(nullptr);
  TIPTextFromList& text = host->Property(TTextHost::Library);
  EXPECT_EQ(text.ListCount(), 0);
  EXPECT_EQ(text.ValueAsIndex(), -1);
  // The value is set while the list is still empty, and the index is found later, so it follows
  // the list as items are added.
  text.SetValue("udsm_Model.so");
  text.AddListItem("other.so");
  text.AddListItem("UDSM_model.SO");
  EXPECT_EQ(text.ValueAsIndex(), 1);  // letter case does not matter
  EXPECT_EQ(text.GetListItem(0), "other.so");
  // The two ends behave differently: an index at the count, here 2 of 2, gives an empty text,
  // while a negative index throws.
  EXPECT_EQ(text.GetListItem(2), "");
  EXPECT_THROW(text.GetListItem(-1), runtime::EIndexOutOfBounds);
  text.Clear();
  EXPECT_EQ(text.ValueAsIndex(), -1);
}

// A strategy whose parameters are declared with the kind, array position
// and indexer, as the soil-model strategies do.
class TDeclaringStrategy : public TMatSoilStrategy_Virtual {
  VRK_CLASS(TDeclaringStrategy)
 public:
  TDeclaringStrategy(objectmodel::TVrkObjectManager* manager, TMatSoil_Virtual* soil)
      : TMatSoilStrategy_Virtual(manager), FSoil(soil) {}
  // A strategy made this way has no soil, so GetMatSoil returns null for it.
  explicit TDeclaringStrategy(objectmodel::TVrkObjectManager* manager) : TDeclaringStrategy(manager, nullptr) {}
  TMatSoil_Virtual* GetMatSoil() const override { return FSoil; }

  static void DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
    auto phi = std::make_unique<TIPMatParameterDeclaration>("phi", TIPMatParameter::StaticClass(),
                                                            &TMatParameterAngle::StaticClass(),
                                                            TVrkIntrinsicPropertyConfig{}, "phi");
    // The kind, position and indexer must be set before the move below, which leaves phi null. The
    // parameter made later takes all three over: ppPhi, 9 and 2.
    phi->SetMatPropKind(ppPhi);
    phi->SetProlayIndex(9);
    phi->SetIndexer(2);
    list.Add(std::move(phi));
  }

 private:
  // Borrowed: the strategy does not keep the soil alive, so the soil has to outlive it.
  TMatSoil_Virtual* FSoil;
};

TEST(MaterialDeclarations, ParameterDeclarationMakesTheParameterForTheStrategysSoil) {
  testing::TMaterialTestBase base;
  auto soil = VrkNew<testing::TTestSoil>(&base.Manager);
  // The soil is declared first and is therefore destroyed after the strategy that points to it.
  // Creating the strategy already creates the property and its parameter from the declaration.
  auto strategy = VrkNew<TDeclaringStrategy>(&base.Manager, soil.get());
  auto* property = dynamic_cast<TIPMatParameter*>(strategy->GetIntrinsicPropertyByName("phi"));
  ASSERT_NE(property, nullptr);
  TMatParameter* parameter = property->Parameter();
  ASSERT_NE(parameter, nullptr);
  // Attaching is the strategy's step; the material then owns the parameter.
  soil->AddParameter(objectmodel::TVrkOwned<TMatParameter>(parameter));
  EXPECT_EQ(&parameter->ClassType(), &TMatParameterAngle::StaticClass());
  // The raw pointer is still good after the handover, because the soil now owns the parameter and
  // both live to the end of the test.
  EXPECT_EQ(parameter->ParentMaterial(), soil.get());
  EXPECT_EQ(parameter->ParameterType(), ppPhi);
  EXPECT_EQ(parameter->IndexInArray(), 9);
  EXPECT_EQ(parameter->Indexer(), 2);
  EXPECT_FALSE(parameter->Editable_IgnoreVisibility());
  EXPECT_FALSE(parameter->Visible());
  // The lookup takes the kind together with the indexer, so the 2 from the declaration has to
  // match.
  EXPECT_EQ(soil->GetParameterWithID(ppPhi, 2), parameter);
}

TEST(MaterialDeclarations, ParameterDeclarationNeedsAStrategyOwner) {
  TIPMatParameterDeclaration declaration("phi", TIPMatParameter::StaticClass(), &TMatParameter::StaticClass(),
                                         TVrkIntrinsicPropertyConfig{}, "phi");
  auto host = VrkNew<TTextHost>(nullptr);
  // The host is observable but no strategy, so there is no soil to reach through it, and the cast
  // of the owner throws.
  EXPECT_THROW(declaration.CreateInstanceOfProperty(host.get()), objectmodel::EInvalidCast);
}

// The enumeration hosts of the typed properties.
class TEnumHost : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TEnumHost)
 public:
  using TVrkObservableObject::TVrkObservableObject;
  // The order of the texts must match the ordinals of the enumeration: dsUndrainedC is 3, the
  // fourth text, and dsNonPorous is 4, the fifth.
  static inline const objectmodel::TEnumerationProperty<TIPDrainageSetting> Drainage{
      "DrainageType", {.texts = {"Drained", "Undrained A", "Undrained B", "Undrained C", "Non-porous"}}};
  static inline const objectmodel::TEnumerationProperty<TIPUnfrozenWaterContent> Unfrozen{
      "UnfrozenWaterContent", {.texts = {"None", "User-defined", "From grain size distribution"}}};
  VRK_PROPERTIES(Drainage, Unfrozen)
};

TEST(MaterialDeclarations, TypedEnumerationsUseTheOrdinal) {
  auto host = VrkNew<TEnumHost>(nullptr);
  TIPDrainageSetting& drainage = host->Property(TEnumHost::Drainage);
  drainage.SetValue(dsUndrainedC);
  EXPECT_EQ(drainage.IntValue(), 3);
  drainage.SetIntValue(4);
  EXPECT_EQ(drainage.Value(), dsNonPorous);

  TIPUnfrozenWaterContent& unfrozen = host->Property(TEnumHost::Unfrozen);
  EXPECT_TRUE(unfrozen.IsDerived());  // no thermal project
  // The property asks the query each time instead of keeping the answer, so an existing property
  // changes from derived to not derived at once.
  SetThermalProjectQuery([] { return true; });
  EXPECT_FALSE(unfrozen.IsDerived());
  // The query is global, so it is taken out again; having no query counts as having no thermal
  // project.
  SetThermalProjectQuery(nullptr);
  EXPECT_TRUE(unfrozen.IsDerived());
}

}  // namespace
}  // namespace vrk::materials
