// The view-kind registry: identifiers to kinds and back, with the
// descriptions and icons the stored-views list shows.
#include "visualization/visualization_data_manager.h"

#include <gtest/gtest.h>

#include "visualization/tests/view_data_fake.h"

namespace vrk::visualization {
namespace {

using test_fakes::TFakeViewData;
using test_fakes::TFakeViewDataSub;

// The registry is static and so shared by all tests in the process. Clearing it before a test
// drops kinds left by others, and clearing it afterwards keeps the fake kinds from leaking into
// later tests.
class VisualizationDataManager : public ::testing::Test {
 protected:
  void SetUp() override { TVisualizationDataManager::Clear(); }
  void TearDown() override { TVisualizationDataManager::Clear(); }
};

TEST_F(VisualizationDataManager, MapsIdentifiersToKindsAndBack) {
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier(typeid(TFakeViewData)), -1);  // nothing registered
  TVisualizationDataManager::Register<TFakeViewData>(1);
  const TVisualizationDataClass* kind = TVisualizationDataManager::GetVisualizationDataBaseClass(1);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Type, std::type_index(typeid(TFakeViewData)));
  // The kind makes the object itself, and the lookup below takes that object instead of a typeid.
  // It answers 1 only if CreateEmpty built the type that was registered.
  auto empty = kind->CreateEmpty(nullptr);
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier(*empty), 1);
  // The two directions report a miss differently: an unused identifier gives a null kind, an
  // unregistered type gives -1.
  EXPECT_EQ(TVisualizationDataManager::GetVisualizationDataBaseClass(2), nullptr);
  EXPECT_EQ(TVisualizationDataManager::GetDescription(typeid(TFakeViewData)), "Model view");
  EXPECT_EQ(TVisualizationDataManager::GetIconID(typeid(TFakeViewData), true), 0);
  EXPECT_EQ(TVisualizationDataManager::GetIconID(typeid(TFakeViewData), false), 2);
}

// Lookup goes by the exact dynamic type. A registered base class does not cover its subclass,
// which gets the same "Unknown" and icon 0 as identifier -1 in the table below.
TEST_F(VisualizationDataManager, AnUnregisteredSubclassIsUnknown) {
  TVisualizationDataManager::Register<TFakeViewData>(2);
  TFakeViewDataSub sub(nullptr);
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier(sub), -1);
  EXPECT_EQ(TVisualizationDataManager::GetDescription(typeid(sub)), "Unknown");
  EXPECT_EQ(TVisualizationDataManager::GetIconID(typeid(sub), true), 0);
}

TEST_F(VisualizationDataManager, TheFirstRegistrationOfAnIdentifierWins) {
  TVisualizationDataManager::Register<TFakeViewData>(8);
  // The second call leaves the kind stored under 8 alone but still records the type's own
  // identifier. Two types can thus share 8, while creating a view from 8 gives a TFakeViewData.
  TVisualizationDataManager::Register<TFakeViewDataSub>(8);
  EXPECT_EQ(TVisualizationDataManager::GetVisualizationDataBaseClass(8)->Type, std::type_index(typeid(TFakeViewData)));
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier(typeid(TFakeViewDataSub)), 8);
}

// These lookups depend on the number alone, so the test registers nothing and needs no fixture.
// Numbers without an entry, such as 47 and -1, fall back to "Unknown" and icon 0.
TEST(VisualizationDataKinds, DescriptionsAndIconsByIdentifier) {
  struct TCase {
    int Identifier;
    const char* Description;
    int Icon3D;
    int Icon2D;
  };
  const TCase cases[] = {
      {1, "Model view", 0, 2},
      {2, "Structure view", 6, 5},
      {8, "Forces view", 10, 10},
      {11, "Model table", 1, 1},
      {12, "Structure table", 1, 1},
      {30, "Cross section view", 8, 9},
      {31, "Cross section table", 1, 1},
      {32, "Structure cross section view", 5, 5},
      {33, "Structure cross section table", 1, 1},
      {40, "Unknown", 0, 0},  // registered, but without a description of its own
      {43, "Structural forces in volumes view", 11, 11},
      {45, "Structural forces in volumes view", 11, 11},
      {44, "Structural forces in volumes table", 1, 1},
      {46, "Structural forces in volumes table", 1, 1},
      {47, "Unknown", 0, 0},
      {-1, "Unknown", 0, 0},
  };
  for (const TCase& c : cases) {
    // The identifier is streamed so that a failure names its row.
    EXPECT_EQ(TVisualizationDataManager::DescriptionOfIdentifier(c.Identifier), c.Description) << c.Identifier;
    EXPECT_EQ(TVisualizationDataManager::IconOfIdentifier(c.Identifier, true), c.Icon3D) << c.Identifier;
    EXPECT_EQ(TVisualizationDataManager::IconOfIdentifier(c.Identifier, false), c.Icon2D) << c.Identifier;
  }
}

}  // namespace
}  // namespace vrk::visualization
