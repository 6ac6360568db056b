// The structure families of the material file over small files written
// with the block writer: how sets are counted, where each set's values
// start, and the codes that choose classes and types.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/tests/material_file_test_support.h"
#include "materials/kinds/advanced_table.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/table_property.h"

namespace vrk::files {
namespace {

using namespace materials;  // NOLINT(google-build-using-namespace): the parameter kinds
using ::testing::HasSubstr;
using testing::TMaterialFileWriter;

class StructureSets : public testing::TMaterialReaderFixture {
 protected:
  // Returns the descriptor by reference, because the tests compare its address with that of a
  // StaticClass().
  const objectmodel::TClassDescriptor& ClassOf(int index) const { return Material(index).ClassType(); }
};

// n doubles counting up from "first".
std::vector<double> Counting(int n, double first) {
  // A value tells its own index: in Counting(54, 1000) the double at 36 is 1036, so an expected
  // number names the position it was read from.
  std::vector<double> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = first + i;
  return values;
}

TEST_F(StructureSets, TwelveAnchorValuesGiveTwoSetsAndTheRestIsIgnored) {
  TMaterialFileWriter writer;
  writer.Strings("ANCHNAM", {"First", "Second"});
  // Five doubles belong to one anchor, so 12 / 5 gives two sets and the two 7s are left over. The
  // second set starts at double 5, where 200 stands.
  writer.Doubles("ANCHORS", {100, 1e15, 1, 1e15, 0, 200, 1e15, 1, 1e15, 0, 7, 7});
  Read(writer);
  ASSERT_EQ(FList->Count(), 2);
  EXPECT_EQ(&ClassOf(0), &TMatAnchor2D::StaticClass());
  EXPECT_EQ(Material(1).GetIdentification(), "Second");
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppEAPerLength), 200);
}

TEST_F(StructureSets, OldAnchorMaximaArePerSpacingAndChooseTheElasticity) {
  struct TCase {
    const char* Name;
    std::vector<double> Values;  // EA, a1, spacing, a3, residual
    bool WithExtraBlock;
    TElasticitySetting Elasticity;
  };
  const TCase cases[] = {
      {"limited, no extra block", {10, 2, 3, 1e15, 0}, false, esElastoPlastic},
      {"limited, extra block", {10, 2, 3, 1e15, 0}, true, esElastoPlastic},
      {"unlimited, extra block", {10, 1e15, 3, 1e15, 0}, true, esElastic},
      {"unlimited, no extra block", {10, 1e15, 3, 1e15, 0}, false, esElastic},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMaterialFileWriter writer;
    writer.Strings("ANCHNAM", {"Rod"});
    writer.Doubles("ANCHORS", c.Values);
    // The block has no values. The cases show that its mere presence changes nothing and that the
    // maxima decide between elastic and elastoplastic.
    if (c.WithExtraBlock) writer.Doubles("ANCHXVL", {});
    // Read clears the list first, so Material(0) is this case's anchor and not an earlier one's.
    Read(writer);
    auto& anchor = dynamic_cast<TMatAnchor&>(Material(0));
    EXPECT_EQ(anchor.ElasticityType(), c.Elasticity);
    // 2 per metre of spacing over 3 m; an elastic anchor's maxima are the
    // anchor's own unlimited value (1e15 in standard units).
    if (c.Elasticity == esElastoPlastic)
      EXPECT_DOUBLE_EQ(anchor.GetParameterValue(ppMaxTens), 6);
    else
      EXPECT_DOUBLE_EQ(anchor.GetParameter(ppMaxTens)->Value().ValueInStandardUnits(), 1e15);
  }
}

TEST_F(StructureSets, GroundAnchorNamesWithoutTypesReadGroundAnchorsOnly) {
  // FSEPILP I counts three records, one of them the grout body of the one
  // ground anchor: it starts at double (3 - 1) x 18 = 36, and the pile step
  // reads two piles.
  TMaterialFileWriter writer;
  writer.Strings("FSANCHN", {"Ground"});
  writer.Integers("FSANCHP", {1, 0, esElastoPlastic});
  writer.Doubles("ANCHORS", {500, 60, 0, 0, 0});
  writer.Strings("FSEPILN", {"Pile A", "Pile B"});
  writer.Integers("FSEPILP", {3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  writer.Doubles("FSEPILP", Counting(54, 1000));
  // Without an ANCHTYP block this name adds no set, which is why the count stays at one ground
  // anchor and two piles.
  writer.Strings("ANCHNAM", {"Old"});
  Read(writer);
  ASSERT_EQ(FList->Count(), 3);
  EXPECT_EQ(&ClassOf(0), &TMatGroundAnchor::StaticClass());
  EXPECT_EQ(Material(0).GetIdentification(), "Ground");
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppEAAnchor), 500);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppFmaxAnchor), 60);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppE), 1036);
  // ppTbottom is position 8 of the record, so the grout body's value lies at double 36 + 8 = 44.
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppTbottom), 1044);
  EXPECT_EQ(&ClassOf(1), &TMatEmbeddedPile::StaticClass());
  EXPECT_EQ(&ClassOf(2), &TMatEmbeddedPile::StaticClass());
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppE), 1000);
  EXPECT_DOUBLE_EQ(Material(2).GetParameterValue(ppE), 1018);
  EXPECT_EQ(Material(2).GetIdentification(), "Pile B");
}

TEST_F(StructureSets, GroundAnchorNamesWithTypesReadOldAnchors) {
  TMaterialFileWriter writer;
  writer.Strings("FSANCHN", {"Ground"});
  writer.Strings("ANCHNAM", {"Old"});
  // The ANCHTYP block makes the difference to the test before: with it ANCHORS is read as old
  // anchors, and the FSANCHN name gives no set. Code 1 selects the 3D anchor.
  writer.Bytes("ANCHTYP", {1});
  writer.Doubles("ANCHORS", {10, 1e15, 1, 1e15, 0});
  Read(writer);
  ASSERT_EQ(FList->Count(), 1);
  EXPECT_EQ(&ClassOf(0), &TMatAnchor3D::StaticClass());
  writer.Bytes("ANCHTYP", {3});
  TMaterialFileWriter badType;
  badType.Strings("ANCHNAM", {"Old"});
  badType.Bytes("ANCHTYP", {3});
  badType.Doubles("ANCHORS", {10, 1e15, 1, 1e15, 0});
  // ReadFailure returns an empty string when the file reads, so the match also fails if code 3 is
  // accepted.
  EXPECT_THAT(ReadFailure(badType), HasSubstr("Unexpected Anchor type ID: 3"));
}

TEST_F(StructureSets, SpringWithoutPointsIsLinearAndTakesFourDoubles) {
  TMaterialFileWriter writer;
  writer.Strings("FSSUP1N", {"Linear", "Curve"});
  // Two records of three integers; the last one of a record counts its curve points, 0 and 2 here.
  // The first spring takes doubles 0 to 3, and the second starts at 4 with four fixed values and 2
  // x 2 for the points.
  writer.Integers("FSSUP1P", {2, 3, 0, 0, 0, 0, 0, 2});
  writer.Doubles("FSSUP1P", {10, 0, 0, 1, 20, 1, 0, 0, 0, 0, 0.5, 40});
  Read(writer);
  ASSERT_EQ(FList->Count(), 2);
  auto& linear = dynamic_cast<TMatSpring&>(Material(0));
  auto& curve = dynamic_cast<TMatSpring&>(Material(1));
  EXPECT_TRUE(linear.IsLinear());
  EXPECT_FALSE(curve.IsLinear());
  EXPECT_DOUBLE_EQ(linear.GetParameterValue(ppEAL), 10);
  EXPECT_DOUBLE_EQ(curve.GetParameterValue(ppEAL), 20);
  const auto* list = dynamic_cast<objectmodel::TIPXYList*>(curve.GetIntrinsicPropertyByEnum(ppXYListNu));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Values(), (std::vector<double>{0, 0, 0.5, 40}));
}

TEST_F(StructureSets, PlateWithoutCurvesTakesFourteenDoubles) {
  TMaterialFileWriter writer;
  writer.Strings("FSPLATN", {"First", "Second"});
  std::vector<std::int32_t> records = {2, 10};
  // 2 + 2 x 10 = 22 integers. With the records left at zero a plate has no curve points and takes
  // 14 doubles: the second starts at 14 with 114, and its ppD at position 9 is double 23, read as
  // 123.
  records.resize(22, 0);
  writer.Integers("FSPLATP", records);
  writer.Doubles("FSPLATP", Counting(28, 100));
  Read(writer);
  ASSERT_EQ(FList->Count(), 2);
  EXPECT_EQ(&ClassOf(1), &TMatPlate3D::StaticClass());
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppExx), 100);
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppExx), 114);
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppD), 123);
}

TEST_F(StructureSets, EmbeddedBeamRowsOfEighteenAndTwentyOneDoubles) {
  // Row 0: 18 doubles, default stiffness factors; row 1: 21 doubles whose
  // last three are the factors (record position 8 switches defaults off).
  TMaterialFileWriter writer;
  writer.Strings("EBEANAM", {"Short", "Long"});
  // Nine integers a row, the first two adding up to its doubles: 18 + 0 and 15 + 6. The second row
  // starts at double 18, value 19, and its factors at 18 + 18 = 36, value 37.
  writer.Integers("EMBEAMN", {2, 9, 18, 0, 1, 0, 0, 0, 0, 1, 0, 15, 6, 0, 0, 0, 0, 0, 2, 1});
  std::vector<double> values = Counting(39, 1);
  writer.Doubles("EMBEAMP", values);
  Read(writer);
  ASSERT_EQ(FList->Count(), 2);
  auto& shortRow = dynamic_cast<TMatEmbeddedPile2D&>(Material(0));
  auto& longRow = dynamic_cast<TMatEmbeddedPile2D&>(Material(1));
  EXPECT_TRUE(shortRow.DefaultStiffnessFactors());
  EXPECT_FALSE(longRow.DefaultStiffnessFactors());
  EXPECT_EQ(shortRow.PileType(), ptPredefined);
  EXPECT_EQ(shortRow.PredefinedPileType(), pptMassiveCircularBeam);
  EXPECT_EQ(longRow.PileType(), ptUserDefined);
  EXPECT_EQ(longRow.SkinResistanceType(), ipsrMultiLinear);
  EXPECT_DOUBLE_EQ(longRow.GetParameterValue(ppE), 19);
  EXPECT_DOUBLE_EQ(longRow.GetParameterValue(ppAxialSkinStiffnessFactor), 37);
  EXPECT_DOUBLE_EQ(longRow.GetParameterValue(ppPileBaseStiffnessfactor), 39);
  // 19 is the double right behind the first row. Getting it as a factor would mean the row was
  // read as 21 doubles.
  EXPECT_NE(shortRow.GetParameterValue(ppAxialSkinStiffnessFactor), 19);
}

TEST_F(StructureSets, UnknownPileTypeStopsTheReadAndKeepsTheRow) {
  TMaterialFileWriter writer;
  writer.Strings("EBEANAM", {"Row"});
  // The row has eight integers here, and the 4 at row position 2 is the pile type the reader
  // rejects.
  writer.Integers("EMBEAMN", {1, 8, 18, 0, 4, 0, 0, 0, 0, 1});
  writer.Doubles("EMBEAMP", Counting(18, 1));
  EXPECT_THAT(ReadFailure(writer), HasSubstr("Unexpected pile type: 4"));
  // The set is in the list before its pile type is decoded, and the exception does not take it out
  // again.
  EXPECT_EQ(FList->Count(), 1);
}

}  // namespace
}  // namespace vrk::files
