#include "objectmodel/class_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/intrinsic_property.h"
#include "objectmodel/user_feature.h"
#include "objectmodel/vrk_object.h"
#include "om_test_classes.h"

namespace vrk::objectmodel {
namespace {

using testing::TBoldLabelFeature;
using testing::TLabelFeature;
using testing::TPlate;
using testing::TSteelBeam;

TEST(ClassDescriptorTest, TypeNamesAndInheritedOverrides) {
  struct TCase {
    const TClassDescriptor* aClass;
    std::string typeName;
  };
  const TCase cases[] = {
      {&TVrkObject::StaticClass(), "VrkObject"},
      {&TVrkObjectList::StaticClass(), "VrkObjectList"},
      {&TPlate::StaticClass(), "Plate"},
      {&TVrkUserFeature::StaticClass(), "Feature"},
      {&TVrkIntrinsicProperty::StaticClass(), "Property"},
      {&TBoldLabelFeature::StaticClass(), "BoldLabelFeature"},
      {&TVrkIntrinsicPropertyDeclaration::StaticClass(), "VrkIntrinsicPropertyDeclaration"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.aClass->TypeName(), c.typeName) << c.aClass->ClassName();
  // A class that sets no type name of its own inherits the nearest one.
  TClassDescriptor plainFeature("TPlainFeature", &TVrkUserFeature::StaticClass(), nullptr);
  EXPECT_EQ(plainFeature.TypeName(), "Feature");
  TClassDescriptor lowerCase("Tplain thing", &TVrkObject::StaticClass(), nullptr);
  EXPECT_EQ(lowerCase.TypeName(), "PlainThing");
}

TEST(ClassDescriptorTest, FactoriesAndChains) {
  auto object = TPlate::StaticClass().Create(nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(&object->ClassType(), &TPlate::StaticClass());
  EXPECT_EQ(object->GetName(), "Plate_1");
  TClassDescriptor abstractClass("TAbstractThing", &TVrkObject::StaticClass(), nullptr);
  EXPECT_TRUE(abstractClass.IsAbstract());
  try {
    abstractClass.Create(nullptr);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Cannot create an object of the abstract class TAbstractThing");
  }
  std::vector<std::string> chain;
  for (const TClassDescriptor* c : TSteelBeam::StaticClass().Chain()) chain.push_back(c->ClassName());
  EXPECT_EQ(chain, (std::vector<std::string>{"TVrkObject", "TVrkObservableObject", "TBeam", "TSteelBeam"}));
  // Revert copies are made through the factory without manager.
  auto copy = TVrkObject::CreateForRevert(TLabelFeature::StaticClass());
  EXPECT_TRUE(copy->CreatedForRevert());
  EXPECT_EQ(copy->GetObjectManager(), nullptr);
  auto fresh = VrkNew<TLabelFeature>(nullptr);
  EXPECT_FALSE(fresh->CreatedForRevert());
  EXPECT_THROW(CheckedCast<TPlate>(fresh.get()), EInvalidCast);
  EXPECT_EQ(CheckedCast<TVrkUserFeature>(fresh.get()), fresh.get());
}

TEST(ClassDescriptorTest, ListEnumeratorChecksItemClasses) {
  auto list = VrkNew<TVrkObjectList>(nullptr, true);
  list->Add(VrkNew<TPlate>(nullptr).release());
  list->Add(VrkNew<TPlate>(nullptr).release());
  int count = 0;
  for (TPlate* plate : TVrkObjectListEnumerator<TPlate>(*list)) {
    EXPECT_NE(plate, nullptr);
    ++count;
  }
  EXPECT_EQ(count, 2);
  TVrkObjectListEnumerator<TPlate> enumerator(*list);
  EXPECT_TRUE(enumerator.MoveNext());
  EXPECT_TRUE(enumerator.MoveNext());
  EXPECT_FALSE(enumerator.MoveNext());
  list->Add(VrkNew<TVrkObject>(nullptr).release());
  TVrkObjectListEnumerator<TPlate> mixed(*list);
  mixed.MoveNext();
  mixed.MoveNext();
  mixed.MoveNext();
  EXPECT_THROW(mixed.GetCurrent(), EInvalidCast);
}

}  // namespace
}  // namespace vrk::objectmodel
