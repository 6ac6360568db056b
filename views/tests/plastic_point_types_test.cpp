// The plastic-point status codes under their scripting names.
#include "views/plastic_point_types.h"

#include <gtest/gtest.h>

#include <string>

#include "objectmodel/object_manager.h"

namespace vrk::views {
namespace {

TEST(PlasticPointTypes, NamesEachCodeReadOnly) {
  objectmodel::TVrkObjectManager manager;
  auto plain = objectmodel::VrkNew<objectmodel::TVrkObservableObject>(&manager);
  auto types = objectmodel::VrkNew<TPlasticPointTypes>(&manager);
  // The plain object supplies the number of inherited properties, so the 15 counts only the codes
  // this type adds.
  EXPECT_EQ(types->IntrinsicPropertiesCount(), plain->IntrinsicPropertiesCount() + 15);
  // The codes are not consecutive: 7 to 10 are unused. Each of the codes 11 to 15 is its
  // counterpart from 1 to 5 plus 10, as Cap is 3 and InaccurateCap 13. A table index therefore
  // cannot stand in for a code.
  const struct {
    const char* Name;
    int Code;
  } codes[] = {
      {"StressPoint", 0},
      {"Failure", 1},
      {"TensionCutOff", 2},
      {"Cap", 3},
      {"CapHardening", 4},
      {"Hardening", 5},
      {"Liquefaction", 6},
      {"InaccurateFailure", 11},
      {"InaccurateTensionCutOff", 12},
      {"InaccurateCap", 13},
      {"InaccurateCapHardening", 14},
      {"InaccurateHardening", 15},
      {"FailureDirection1", 16},
      {"FailureDirection2", 17},
      {"FailureDirectionBoth", 18},
  };
  for (const auto& c : codes) {
    objectmodel::TVrkIntrinsicProperty* property = types->GetIntrinsicPropertyByName(c.Name);
    ASSERT_NE(property, nullptr) << c.Name;
    auto* integer = dynamic_cast<objectmodel::TIPInteger*>(property);
    // The cast fails for a property of another kind, and the assertion stops the test before the
    // null pointer is used.
    ASSERT_NE(integer, nullptr) << c.Name;
    EXPECT_EQ(integer->Value(), c.Code) << c.Name;
    EXPECT_TRUE(property->ReadOnly()) << c.Name;
    EXPECT_EQ(property->Caption(), c.Name) << c.Name;  // no caption of its own: the name
  }
  // Access by the class's own constant has to give the same value as the lookup by name above.
  EXPECT_EQ(types->Get(TPlasticPointTypes::Cap), 3);
}

}  // namespace
}  // namespace vrk::views
