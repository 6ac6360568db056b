/*
 * Checks the mappings that hang on soil-model values, namely display name, position in the visual
 * order, kernel number and data-model type. The tests share one numbering: 0 to 15 have entries of
 * their own, 100 is user-defined, and the numbers between are placeholders. The name and order
 * tests work on plain values and string lists, while the data-model test needs real material
 * objects and takes its manager from the shared test base. Expected tables are indexed by the
 * value itself, so their element order is part of the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/base/soil_model_names.h"
#include "materials/tests/material_test_classes.h"
#include "materials/tests/query_test_classes.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;

TEST(SoilModelNames, NamesOfEveryValue) {
  const std::vector<std::string> expected = {"",
                                             "Linear elastic",
                                             "Mohr-Coulomb",
                                             "Hardening soil",
                                             "HS small",
                                             "Soft soil",
                                             "Soft soil creep",
                                             "Jointed rock",
                                             "Modified Cam-Clay",
                                             "NGI-ADP",
                                             "Hoek-Brown",
                                             "Sekiguchi-Ohta (Inviscid)",
                                             "Sekiguchi-Ohta (Viscid)",
                                             "Concrete",
                                             "UBC3D-QLM",
                                             "UDCAM-S"};
  // The loop index is both the model value and the position in expected, so inserting a name in
  // the middle of the list shifts each later expectation.
  for (int value = 0; value < 16; ++value) EXPECT_EQ(SoilModelName(static_cast<std::uint8_t>(value)), expected[value]);
  // Values without a model get a placeholder that carries their number. The user-defined 100 sits
  // between two of them, and 255, the largest value the parameter can hold, is still answered.
  EXPECT_EQ(SoilModelName(16), "Unused 16");
  EXPECT_EQ(SoilModelName(99), "Unused 99");
  EXPECT_EQ(SoilModelName(100), "User-defined");
  EXPECT_EQ(SoilModelName(255), "Unused 255");
  const std::vector<std::string> all = SoilModelEnumerationStrings();
  // Entries run from 0 to 100 so that index and value coincide, which makes 101. The assertion
  // also guards the access to all[100] below.
  ASSERT_EQ(all.size(), 101u);
  EXPECT_EQ(all[100], "User-defined");
}

TEST(SoilModelNames, VisualOrder) {
  // Each element is the model value shown at that position. Value 14 moves up to position 5, right
  // behind 4, and 15 to position 11 behind 9, so 10 to 13 end up at positions 12 to 15.
  const std::array<std::uint8_t, 16> order = {0, 1, 2, 3, 4, 14, 5, 6, 7, 8, 9, 15, 10, 11, 12, 13};
  EXPECT_EQ(SoilModelVisualOrder(), order);
  const std::vector<std::string> names = SoilModelVisualOrderNames(SoilModelEnumerationStrings());
  ASSERT_EQ(names.size(), 101u);
  EXPECT_EQ(names[4], "HS small");
  EXPECT_EQ(names[5], "UBC3D-QLM");
  EXPECT_EQ(names[6], "Soft soil");
  EXPECT_EQ(names[11], "UDCAM-S");
  EXPECT_EQ(names[12], "Hoek-Brown");
  EXPECT_EQ(names[15], "Concrete");
  // From 16 on, position and value are the same again.
  EXPECT_EQ(names[16], "Unused 16");
  EXPECT_EQ(names[100], "User-defined");
  // A shorter list keeps its length.
  EXPECT_EQ(SoilModelVisualOrderNames({"a", "b"}), (std::vector<std::string>{"", "Linear elastic"}));
}

TEST(SoilModelNames, KernelNumbers) {
  // Kernel number -> soil-model value; every number without a model gives 0.
  const std::uint8_t expected[kSoilModelTypeCount] = {0,   1,   2,   0,   5,   8,   3,   0,  6,  0,   0,   0,
                                                      9,   0,   0,   10,  0,   0,   7,   4,  0,  100, 100, 100,
                                                      100, 100, 100, 100, 100, 100, 100, 11, 12, 13,  14,  15};
  // Kernel numbers follow another order than model values: 6 gives 3, 4 gives 5 and 19 gives 4.
  // The ten numbers 21 to 30 share the value 100.
  for (int number = 0; number < kSoilModelTypeCount; ++number)
    EXPECT_EQ(KernelSoilModelToSoilModelValue(static_cast<TSoilModelType>(number)), expected[number]) << number;
  EXPECT_EQ(KernelSoilModelToSoilModelValue(smHS), 3);
  EXPECT_EQ(KernelSoilModelToSoilModelValue(smUD1), 100);
  EXPECT_EQ(KernelSoilModelToSoilModelValue(smUD10), 100);
  // A number beyond the table gives 0 like an unassigned one inside it.
  EXPECT_EQ(KernelSoilModelToSoilModelValue(static_cast<TSoilModelType>(200)), 0);
}

TEST(SoilModelNames, DataModelSoilModelType) {
  testing::TMaterialTestBase base;
  auto soil = VrkNew<testing::TQuerySoil>(&base.Manager);
  // Values 9 and 15 share one data-model type, so the value cannot be recovered from the type.
  const model::TSoilModelType expected[16] = {model::smNone,
                                              model::smLinearElastic,
                                              model::smMohrCoulomb,
                                              model::smHardeningSoil,
                                              model::smHSSmall,
                                              model::smSoftSoil,
                                              model::smSoftSoilCreep,
                                              model::smJointedRock,
                                              model::smModifiedCamClay,
                                              model::smAnisotropicShearStrength,
                                              model::smHoekBrown,
                                              model::smSekiguchiOhta,
                                              model::smSekiguchiOhtaEVP,
                                              model::smConcrete,
                                              model::smUBC3DQLM,
                                              model::smAnisotropicShearStrength};
  for (int value = 0; value < 16; ++value) {
    soil->SetSoilModel(value);
    EXPECT_EQ(GetSoilModelType(soil.get()), expected[value]) << value;
  }
  soil->SetSoilModel(100);
  EXPECT_EQ(GetSoilModelType(soil.get()), model::smUserDefined);
  // The value 16 has a placeholder name but no data-model type, so the lookup throws instead of
  // falling back to smNone.
  soil->SetSoilModel(16);
  try {
    GetSoilModelType(soil.get());
    FAIL();
  } catch (const EMaterialError& error) {
    EXPECT_STREQ(error.what(), "Unknown Material Type");
  }
  // No material and a material that is not a soil are ordinary input here: both give smNone
  // without an exception.
  EXPECT_EQ(GetSoilModelType(nullptr), model::smNone);
  auto plate = VrkNew<testing::TQueryPlate2D>(&base.Manager);
  EXPECT_EQ(GetSoilModelType(plate.get()), model::smNone);
}

}  // namespace
}  // namespace vrk::materials
