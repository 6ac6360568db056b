/*
 * Checks the registry that maps the name of an enumeration type to the names of its values,
 * including the exact messages of its exceptions. The registry is reached through static calls and
 * the tests do not remove what they add, so each test uses type names of its own. Names come in
 * directly, through the data model's start-up, or through the helper that cuts a list at a last
 * index.
 */
#include "commands/type_info_registers.h"

#include <gtest/gtest.h>

#include "commands/commands_errors.h"
#include "commands/enumeration_registration.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::commands {
namespace {

// The application fills the data-model tables after the units started; the
// calculation-type names then arrive in the registry, once.
TEST(TypeInfoRegistersTest, CalculationTypeNamesArriveFromTheDataModel) {
  model::InitializeDataModelTexts();
  model::InitializeDataModelTexts();  // no second registration, so no duplicate error
  const std::vector<std::string>& names = TypeInfoRegisters::GetEnumerationNames("TCalculationType");
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0], "");
  EXPECT_EQ(names[1], "Initial stage calculation");
  EXPECT_EQ(names[11], "Steady state");
  // The whole list must match the model's table, not just the entries picked out above.
  EXPECT_EQ(names,
            std::vector<std::string>(model::CalculationTypeNames().begin(), model::CalculationTypeNames().end()));
}

TEST(TypeInfoRegistersTest, DuplicateAndMissingKeys) {
  TypeInfoRegisters::AddEnumerationNames("TTestKind", {"Low", "High"});
  EXPECT_TRUE(TypeInfoRegisters::HasEnumerationNames("TTestKind"));
  EXPECT_FALSE(TypeInfoRegisters::HasEnumerationNames("ttestkind"));  // keys keep their case
  // The message is checked as well as the type, hence a try block; ADD_FAILURE reports the case
  // where nothing is thrown.
  try {
    TypeInfoRegisters::AddEnumerationNames("TTestKind", {"Other"});
    ADD_FAILURE() << "no exception";
  } catch (const EDuplicateKey& error) {
    EXPECT_STREQ(error.what(), "Enumeration type TTestKind is already registered.");
  }
  // The refused second registration has left the first names in place.
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationNames("TTestKind"), (std::vector<std::string>{"Low", "High"}));
  try {
    TypeInfoRegisters::GetEnumerationNames("TUnknownKind");
    ADD_FAILURE() << "no exception";
  } catch (const EKeyNotFound& error) {
    EXPECT_STREQ(error.what(), "Enumeration type TUnknownKind is not registered.");
  }
  // The property class of an unknown type is refused with the same exception type as its names.
  EXPECT_THROW(TypeInfoRegisters::GetEnumerationPropertyClass("TUnknownKind"), EKeyNotFound);
}

TEST(TypeInfoRegistersTest, RegistrationTakesNamesUpToTheLastIndex) {
  // The last index is included: 1 keeps "a" and "b" and drops "c".
  RegisterDataModelEnumerationNames("TPartialKind", {"a", "b", "c"}, 1);
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationNames("TPartialKind"), (std::vector<std::string>{"a", "b"}));
  // Index 1 needs two names and only one is given. The call throws, and the next check shows that
  // nothing was registered.
  EXPECT_THROW(RegisterDataModelEnumerationNames("TBadKind", {"a"}, 1), EEnumerationRegistryError);
  EXPECT_FALSE(TypeInfoRegisters::HasEnumerationNames("TBadKind"));
}

}  // namespace
}  // namespace vrk::commands
