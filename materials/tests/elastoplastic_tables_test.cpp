/*
 * Checks validation, stiffness, limits and saved text of the elastoplastic and resistance tables,
 * and the unfrozen water table. TableOf builds a table from a flat list of numbers, and Validate
 * runs the table's own check on it and returns the error flag with the message. The validation
 * tests compare both results for short lists of rows. The last test also sets a project query that
 * is not tied to any table, and has to clear it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/base/unfrozen_water_table.h"
#include "materials/kinds/elastoplastic_tables.h"
#include "materials/kinds/material_types.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;

// Values alternate between the first and second column, so {0, 0, 0.01, 100} makes two rows. The
// caller owns the returned table.
template <class TTable>
objectmodel::TVrkOwned<TTable> TableOf(const std::vector<double>& values) {
  auto table = VrkNew<TTable>(nullptr, nullptr);
  table->SetValues(values);
  return table;
}

struct TValidation {
  bool HasError = false;
  std::string Message;
};

template <class TTable>
TValidation Validate(const std::vector<double>& values) {
  auto table = TableOf<TTable>(values);
  TValidation result;
  // A table that passes must overwrite this text with an empty message; otherwise the old text
  // would show up in the comparison.
  result.Message = "stale";
  table->ValidateValues(result.HasError, result.Message, 1e-10);
  return result;
}

constexpr const char* kKMessage = "Enter K values such that Kn-1 <= Kn <= Kn+1";
constexpr const char* kMSlopeMessage = "Enter positive and decreasing dM/dK values.";

TEST(ElastoplasticTables, MKappaValidation) {
  struct TCase {
    const char* Name;
    std::vector<double> Rows;
    const char* Message;  // empty: passes
  };
  // Slopes decide most cases. Softening goes from 100 / 0.01 = 10000 to 50 / 0.01 = 5000 and
  // passes. A K value 1e-12 lower is within the tolerance of 1e-10, so the order test accepts it,
  // but the slope 100 / -1e-12 is negative and fails. With equal moments the slope is zero, which
  // passes. Fewer than two rows give the K message.
  const TCase cases[] = {
      {"one row", {0.0, 0.0}, kKMessage},
      {"no rows", {}, kKMessage},
      {"first segment", {0.0, 0.0, 0.01, 100.0}, ""},
      {"softening", {0.0, 0.0, 0.01, 100.0, 0.02, 150.0}, ""},
      {"slope rises from 10000 to 15000", {0.0, 0.0, 0.01, 100.0, 0.02, 250.0}, kMSlopeMessage},
      {"K drops", {0.0, 0.0, 0.02, 100.0, 0.01, 150.0}, kKMessage},
      // The order test compares 0.01 only with 0; the slope from the first
      // row is negative.
      {"first row not ordered", {0.05, 10.0, 0.01, 20.0}, kMSlopeMessage},
      {"vertical segment", {0.0, 0.0, 0.0, 100.0}, kMSlopeMessage},
      {"falling moment", {0.0, 100.0, 0.01, 50.0}, kMSlopeMessage},
      {"K back within tolerance", {0.0, 0.0, 0.01, 100.0, 0.01 - 1e-12, 200.0}, kMSlopeMessage},
      {"flat after a step within tolerance", {0.0, 0.0, 0.01, 100.0, 0.01 - 1e-12, 100.0}, ""},
  };
  for (const TCase& c : cases) {
    const TValidation mk = Validate<TIPElastoplasticMKTable>(c.Rows);
    // An error is expected exactly when the case names a message.
    EXPECT_EQ(mk.HasError, *c.Message != '\0') << c.Name;
    EXPECT_EQ(mk.Message, c.Message) << c.Name;
    // The beam-row table validates the same way.
    EXPECT_EQ(Validate<TIPElastoplasticBeamRowMKTable>(c.Rows).Message, c.Message) << c.Name;
  }
}

// The rules match those for moments: a single row fails, and so does a slope rising from 10000 to
// 15000. Only the wording differs.
TEST(ElastoplasticTables, NEpsilonValidationHasItsOwnMessages) {
  EXPECT_EQ(Validate<TIPNEpsilonTable>({0.0, 0.0}).Message, "Enter decreasing epsilon values.");
  EXPECT_EQ(Validate<TIPNEpsilonTable>({0.0, 0.0, 0.01, 100.0, 0.02, 250.0}).Message,
            "Enter positive and decreasing dN/dEps values.");
  const TValidation valid = Validate<TIPNEpsilonTable>({0.0, 0.0, 0.001, 2.0});
  EXPECT_FALSE(valid.HasError);
  EXPECT_EQ(valid.Message, "");
}

// Distances must rise strictly, so 1 after 1 fails. One row or none passes here, unlike in the
// moment tables, which need two.
TEST(ElastoplasticTables, ResistanceValidation) {
  const char* message = "Distance values should increase in every data point.";
  struct TCase {
    std::vector<double> Rows;
    bool HasError;
  };
  const TCase cases[] = {
      {{0.0, 1.0, 1.0, 2.0, 1.0, 3.0}, true}, {{0.0, 1.0, 1.0, 2.0, 2.0, 3.0}, false}, {{5.0, 1.0}, false}, {{}, false},
      {{3.0, 1.0, 0.0, 2.0}, true},  // the second row is compared with 0
  };
  for (const TCase& c : cases) {
    for (const TValidation& result :
         {Validate<TIPSkinResistanceTable>(c.Rows), Validate<TIPLateralResistanceTable>(c.Rows)}) {
      EXPECT_EQ(result.HasError, c.HasError) << c.Rows.size();
      EXPECT_EQ(result.Message, c.HasError ? message : "");
    }
  }
}

TEST(ElastoplasticTables, StiffnessOfTheFirstSegment) {
  // EI = (100 - 0) / (0.01 - 0) = 10000.
  EXPECT_DOUBLE_EQ(TableOf<TIPElastoplasticMKTable>({0.0, 0.0, 0.01, 100.0})->CalculateEIValue(-1.0), 10000.0);
  // The argument comes back when no slope can be formed: here the K difference is 0.01 - 0.01 = 0,
  // and in the next check there is only one row.
  EXPECT_DOUBLE_EQ(TableOf<TIPElastoplasticMKTable>({0.01, 5.0, 0.01, 100.0})->CalculateEIValue(-1.0), -1.0);
  EXPECT_DOUBLE_EQ(TableOf<TIPElastoplasticMKTable>({0.0, 0.0})->CalculateEIValue(-1.0), -1.0);
  // EA = (50 - 10) / (0.002 - 0.001) = 40000.
  EXPECT_NEAR(TableOf<TIPNEpsilonTable>({0.001, 10.0, 0.002, 50.0})->CalculateEAValue(-1.0), 40000.0, 1e-6);
}

TEST(ElastoplasticTables, ColumnsAccessorsAndText) {
  auto skin = TableOf<TIPSkinResistanceTable>({0.0, 10.0, 1.0, 20.0, 2.5, 30.0});
  EXPECT_EQ(skin->GetDepth(2), 2.5);
  EXPECT_EQ(skin->GetResistance(1), 20.0);
  skin->SetResistance(1, 25.0);
  skin->SetDepth(0, 2e9);  // distances stop at 1e9
  EXPECT_EQ(skin->GetDepth(0), 1e9);
  EXPECT_EQ(skin->GetColumnName(1), "SkinResistance");
  EXPECT_EQ(skin->GetColumnDeclaration(1)->Caption(), "Axial skin resistance");
  objectmodel::TVarRec saved;
  EXPECT_TRUE(skin->SaveValue(saved));
  // The text runs row by row and shows both edits: the limited distance in the first row and the
  // 25 in the second.
  EXPECT_EQ(objectmodel::VarRecAsString(saved), "[1000000000, 10, 1, 25, 2.5, 30]");

  auto lateral = TableOf<TIPLateralResistanceTable>({});
  EXPECT_EQ(lateral->GetColumnName(1), "LateralResistance");
  EXPECT_TRUE(lateral->SaveValue(saved));
  EXPECT_EQ(objectmodel::VarRecAsString(saved), "[]");

  auto mk = TableOf<TIPElastoplasticMKTable>({0.0, 0.0});
  mk->SetK(0, -1.0);  // clamped to 0
  // Moments are limited too: 2e12 is stored as 1e12.
  mk->SetM(0, 2e12);
  EXPECT_EQ(mk->GetK(0), 0.0);
  EXPECT_EQ(mk->GetM(0), 1e12);
  EXPECT_EQ(mk->GetColumnName(0), "K");
  const auto* moment = dynamic_cast<const objectmodel::TIPDoubleWithUnitDeclaration*>(mk->GetColumnDeclaration(1));
  ASSERT_NE(moment, nullptr);
  // The unit separates the two moment tables, which validate alike: this one holds moment per
  // length, the beam-row table plain moment.
  EXPECT_EQ(moment->UnitType(), runtime::units::unBendingMomentPerLength);
  auto beamRow = TableOf<TIPElastoplasticBeamRowMKTable>({});
  EXPECT_EQ(
      dynamic_cast<const objectmodel::TIPDoubleWithUnitDeclaration*>(beamRow->GetColumnDeclaration(1))->UnitType(),
      runtime::units::unBendingMoment);
  auto nEps = TableOf<TIPNEpsilonTable>({0.001, 5.0});
  EXPECT_EQ(nEps->GetColumnName(0), "eps");
  EXPECT_EQ(nEps->GetEpsilon(0), 0.001);
  EXPECT_EQ(nEps->GetN(0), 5.0);

  TDoubleColumnDeclaration declaration;
  try {
    // The table has columns 0 and 1 only, so 2 is the first number refused.
    mk->GetDoubleColumnDeclaration(2, declaration);
    FAIL();
  } catch (const EMaterialError& error) {
    EXPECT_STREQ(error.what(), "Unexpected column number: 2");
  }
}

TEST(UnfrozenWaterTable, ColumnsTextAndDerivedState) {
  auto table = VrkNew<TIPTableUnfrozenWaterContent>(nullptr, nullptr);
  objectmodel::TVarRec saved;
  // Saving succeeds for an empty table as well and gives empty brackets.
  EXPECT_TRUE(table->SaveValue(saved));
  EXPECT_EQ(objectmodel::VarRecAsString(saved), "[]");
  table->AddRow();
  EXPECT_EQ(table->GetValue(0, 0), 0.0);
  EXPECT_EQ(table->GetValue(1, 0), 0.0);
  table->SetValue(0, 0, -273.5);  // unclamped
  table->SetValue(1, 0, 0.25);
  EXPECT_TRUE(table->SaveValue(saved));
  EXPECT_EQ(objectmodel::VarRecAsString(saved), "[-273.5, 0.25]");
  EXPECT_EQ(table->GetColumnName(0), "Temperature");
  EXPECT_EQ(table->GetColumnDeclaration(1)->Caption(), "Wu/W0");
  EXPECT_TRUE(table->GetColumnDeclaration(0)->IsAdvanced());
  EXPECT_TRUE(table->IsDerived());
  // The derived state is worked out at each call: the same table changes its answer as soon as the
  // query says yes.
  SetThermalProjectQuery([] { return true; });
  EXPECT_FALSE(table->IsDerived());
  // The query would outlast this test, so it is removed to give later tests the initial state.
  SetThermalProjectQuery(nullptr);
}

}  // namespace
}  // namespace vrk::materials
