// The values keyed by GUID: which sets an identifier block reaches, where an
// entry's values and point references lead, and what the thermal switch
// holds back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/tests/material_file_test_support.h"
#include "materials/kinds/advanced_table.h"
#include "materials/soil/soil_material.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"

namespace vrk::files {
namespace {

using namespace materials;  // NOLINT(google-build-using-namespace): the parameter kinds
using testing::TMaterialFileWriter;

// Small material files are built in memory, read through the fixture, and the resulting parameters
// checked set by set. A file pairs the sets of a base block with GUIDS__ lines, then gives an
// identifier block and a value block in which line k of the first names the owner of entry k in
// the second. The order of those two blocks must therefore agree, while it may differ from the
// order of the sets. Some entries hold no table themselves but a count and a first point into a
// separate point block. Parameters are looked up by list position after the read.
constexpr const char* kGuid0 = "{10000000-0000-0000-0000-000000000000}";
constexpr const char* kGuid1 = "{20000000-0000-0000-0000-000000000000}";

// An entry of 50 values with the given ones set.
std::vector<double> Entry(std::initializer_list<std::pair<int, double>> values) {
  // Offsets must lie in 0 to 49, as the indexing below does no bounds check. Values not named stay
  // 0. Entries for several sets are joined end to end, so entry k starts at value 50 * k.
  std::vector<double> entry(50, 0.0);
  for (const auto& [offset, value] : values) entry[static_cast<std::size_t>(offset)] = value;
  return entry;
}

class AdditionalValues : public testing::TMaterialReaderFixture {
 protected:
  // One 2D anchor (spacing 2) and one 3D anchor, with GUIDs 0 and 1, and
  // the given anchor entries for them.
  void ReadAnchors(const std::vector<std::string>& identifiers, const std::vector<double>& values) {
    // Identifiers and values come from the caller, so a test can change their order or leave a set
    // out while the two anchors stay the same.
    TMaterialFileWriter writer;
    writer.Strings("ANCHNAM", {"Plane", "Spatial"});
    writer.Bytes("ANCHTYP", {0, 1});
    // Five values per anchor, the third being the spacing of 2. Both anchors get equal numbers, so
    // a difference between them after the read comes from ANCHTYP or from the entries.
    writer.Doubles("ANCHORS", {10, 1e15, 2, 1e15, 0, 10, 1e15, 2, 1e15, 0});
    writer.Lines("GUIDS__", {kGuid0, kGuid1});
    writer.Lines("ANCHXID", identifiers);
    writer.Doubles("ANCHXVL", values);
    Read(writer);
  }
};

TEST_F(AdditionalValues, AnchorResidualForcesScaleWithTheSpacing) {
  // Offset 0 selects the elasticity type, offset 1 the residual tension and offset 2 the residual
  // compression, both per unit of length.
  ReadAnchors({kGuid0}, Entry({{0, esElstPlstcWithResidualStrength}, {1, 5}, {2, 4}}));
  const TVrkMaterial& anchor = Material(0);
  EXPECT_EQ(dynamic_cast<const TMatAnchor&>(anchor).ElasticityType(), esElstPlstcWithResidualStrength);
  EXPECT_DOUBLE_EQ(anchor.GetParameterValue(ppAnchrResidualTensPerLength), 5);
  EXPECT_DOUBLE_EQ(anchor.GetParameterValue(ppAnchrResidualCompPerLength), 4);
  // The file stores no total force: it follows from the value per length times the spacing, 5 * 2
  // = 10 here and 4 * 2 = 8 for compression.
  EXPECT_DOUBLE_EQ(anchor.GetParameterValue(ppAnchrResidualTens), 10);
  EXPECT_DOUBLE_EQ(anchor.GetParameterValue(ppAnchrResidualComp), 8);
}

TEST_F(AdditionalValues, TwoDimensionalProjectSkipsThreeDimensionalAnchors) {
  // The 3D anchor's entry comes first; only the 2D anchor's is read.
  std::vector<double> values = Entry({{0, esElstPlstcWithResidualStrength}, {1, 9}});
  // This entry occupies values 50 to 99. The reader has to step over the skipped first entry in
  // full to reach it; otherwise the 2D anchor would get 9 in place of 3.
  const std::vector<double> second = Entry({{0, esElstPlstcWithResidualStrength}, {1, 3}});
  values.insert(values.end(), second.begin(), second.end());
  // The identifiers run against the order of GUIDS__, so the match has to go by GUID and not by
  // position.
  ReadAnchors({kGuid1, kGuid0}, values);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppAnchrResidualTensPerLength), 3);
  EXPECT_EQ(dynamic_cast<const TMatAnchor&>(Material(1)).ElasticityType(), esElastic);
  // The check says just that the skipped 9 did not arrive, and leaves open which default the 3D
  // anchor has.
  EXPECT_NE(Material(1).GetParameterValue(ppAnchrResidualTensPerLength), 9);
}

TEST_F(AdditionalValues, ThermalGroupOnlyWithTheThermalSwitch) {
  // One entry mixes ordinary and thermal values: offset 1 is the residual tension, while offsets
  // 4, 5 and 8 are the density, heat capacity and A checked below. The same entry serves both
  // reads, so the switch is the one difference.
  const std::vector<double> entry =
      Entry({{0, esElastoPlastic}, {1, 5}, {4, 2.5}, {5, 900}, {6, 1.5}, {7, 1e-5}, {8, 0.01}});
  // The switch is set before the read because it decides what is taken from the entry while
  // reading.
  MaterialClient()->SetThermal(false);
  ReadAnchors({kGuid0}, entry);
  EXPECT_EQ(Material(0).GetParameterValue(ppNonSoilDensity), 0);
  EXPECT_EQ(Material(0).GetParameterValue(ppA), 0);
  // The residual tension still arrives, which shows that the switch holds back the thermal values
  // and not the whole entry.
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppAnchrResidualTensPerLength), 5);
  MaterialClient()->SetThermal(true);
  ReadAnchors({kGuid0}, entry);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppNonSoilDensity), 2.5);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppNonSoilSpecificHeatCapacity), 900);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppA), 0.01);
}

TEST_F(AdditionalValues, PointReferenceTakesCountPairsFromTheFirstPoint) {
  // A 2D plate whose entry chooses moment-curvature elasticity (code 3)
  // with 3 points from point 2: doubles 4 to 9 of PLAT_MK.
  TMaterialFileWriter writer;
  writer.Strings("BEAMNAM", {"Wall"});
  writer.Doubles("MINDLIN", {1000, 0.2, 0.5, 0.1, 100, 1000, 0, 0, 1000, 1000});
  writer.Lines("GUIDS__", {kGuid0});
  writer.Lines("PLATXID", {kGuid0});
  // Offset 2 turns on the punching prevention. Offsets 8 to 10 carry the elasticity code 3, the 3
  // points and the first point 2, counted from zero.
  writer.Doubles("PLATXVL", Entry({{2, 1}, {8, 3}, {9, 3}, {10, 2}}));
  std::vector<double> points(12);
  // Each double equals its own position, so a value found in the table tells directly where in
  // PLAT_MK it was read.
  for (int i = 0; i < 12; ++i) points[static_cast<std::size_t>(i)] = i;
  writer.Doubles("PLAT_MK", points);
  Read(writer);
  auto& plate = dynamic_cast<TMatPlate2D&>(Material(0));
  EXPECT_EQ(plate.ElasticityType(), esElastoPlasticMK);
  EXPECT_TRUE(plate.PreventPunching());
  auto* table = dynamic_cast<TIPAdvancedTableTwoDoubles*>(plate.GetIntrinsicPropertyByEnum(ppElastoplasticMKTable));
  // These two asserts stop the test before the loop could use a missing table or rows that do not
  // exist.
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->RowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    // A point is a pair, so row r starts at position 2 * (2 + r): row 0 gives 4 and 5, row 2 gives
    // 8 and 9.
    EXPECT_DOUBLE_EQ(table->GetValue(0, row), 4 + 2 * row);
    EXPECT_DOUBLE_EQ(table->GetValue(1, row), 5 + 2 * row);
  }
}

TEST_F(AdditionalValues, AllZeroGeogridEntryChangesNothing) {
  // Reads the same geogrid with or without its entry and returns a flat list of its state, so that
  // one comparison covers all its material parameters.
  const auto readGeogrid = [&](bool withEntry) {
    TMaterialFileWriter writer;
    writer.Strings("GEOTNAM", {"Grid"});
    writer.Doubles("GEOTEXT", {500, 400, 100, 0, 50, 40});
    writer.Lines("GUIDS__", {kGuid0});
    if (withEntry) {
      writer.Lines("GEOTXID", {kGuid0});
      // The entry is not exactly zero: 1e-10 at offset 17 is small enough to count as zero, so the
      // comparison in the reader has to allow a tolerance.
      writer.Doubles("GEOTXVL", Entry({{17, 1e-10}}));
    }
    Read(writer);
    std::vector<double> values;
    for (const TMatParameter* parameter : Material(0).MaterialParameters())
      values.push_back(parameter->Value().ValueInStandardUnits());
    // The elasticity type is added as a number, since an entry of zeros taken at face value could
    // change it.
    values.push_back(dynamic_cast<TMatGeoGrid&>(Material(0)).ElasticityType());
    return values;
  };
  EXPECT_EQ(readGeogrid(true), readGeogrid(false));
}

TEST_F(AdditionalValues, GeogridEntryKeepsTheStrengthsAcrossTheElasticityChange) {
  TMaterialFileWriter writer;
  writer.Strings("GEOTNAM", {"Grid"});
  writer.Doubles("GEOTEXT", {500, 400, 100, 0, 50, 40});
  writer.Lines("GUIDS__", {kGuid0});
  writer.Lines("GEOTXID", {kGuid0});
  // Offset 6 selects the visco-elastic type, offset 11 gives the short-term stiffness 600 and
  // offset 16 the retardation time 30. The entry has no strengths of its own.
  writer.Doubles("GEOTXVL", Entry({{6, 4}, {11, 600}, {16, 30}}));
  Read(writer);
  auto& geogrid = dynamic_cast<TMatGeoGrid&>(Material(0));
  EXPECT_EQ(geogrid.ElasticityType(), esViscoElastic);
  EXPECT_DOUBLE_EQ(geogrid.GetParameterValue(ppEA1Short), 600);
  EXPECT_DOUBLE_EQ(geogrid.GetParameterValue(ppRetardationTime), 30);
  // The strengths 50 and 40 are the last two values of GEOTEXT, read before the entry. Changing
  // the elasticity type must not reset them.
  EXPECT_DOUBLE_EQ(geogrid.GetParameterValue(ppNp1), 50);
  EXPECT_DOUBLE_EQ(geogrid.GetParameterValue(ppNp2), 40);
}

TEST_F(AdditionalValues, SoilEntriesOfDoublesAndIntegers) {
  // The integer entry (10 values) refers to 2 unfrozen-water points from
  // point 1 of HTUWCT_.
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {102});
  // Thirteen values reach index 12, the interface factor, which is 0.5 here and so differs from
  // the residual strength in the entry.
  writer.Doubles("PROLAYS", std::vector<double>(13, 0.5));
  writer.Lines("GUIDS__", {kGuid0});
  writer.Lines("SOILXID", {kGuid0});
  writer.Doubles("SOILXVL", Entry({{0, 0.25}, {1, 1}, {2, 3}, {3, 40}, {12, 1}, {13, 900}, {14, 800}}));
  // Shares its name with the block of doubles above and is told apart by type. Its first three
  // values are the choice of a user-defined table, the count 2 and the first point 1.
  writer.Integers("SOILXVL", {1, 2, 1, 0, 0, 0, 0, 0, 0, 0});
  writer.Doubles("HTUWCT_", {0, 0, -1, 0.5, -2, 0.25});
  Read(writer);
  auto& soil = dynamic_cast<TMatSoil&>(Material(0));
  // The entry wins over the 0.5 that this file, having no integer SOILXID block, would otherwise
  // pass on from the interface factor.
  EXPECT_DOUBLE_EQ(soil.GetParameterValue(ppRInterRsdStrength), 0.25);
  EXPECT_EQ(soil.CrossPermeability(), cpFullyPermeable);
  EXPECT_DOUBLE_EQ(soil.GetParameterValue(ppHydraulicResistance), 40);
  EXPECT_EQ(soil.GetChoice(ppInterfaceStiffness), isevManual);
  EXPECT_DOUBLE_EQ(soil.GetParameterValue(ppInterfaceKn), 900);
  EXPECT_EQ(soil.GetChoice(ppUnfrozenWaterContent), uwcUserDefined);
  auto* table = dynamic_cast<TIPAdvancedTableTwoDoubles*>(soil.GetIntrinsicPropertyByEnum(ppTableUnfrozenWaterContent));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->RowCount(), 2);
  // The points are (0, 0), (-1, 0.5) and (-2, 0.25). Starting at point 1 skips the first pair, so
  // row 0 begins with -1 and row 1 ends with 0.25.
  EXPECT_DOUBLE_EQ(table->GetValue(0, 0), -1);
  EXPECT_DOUBLE_EQ(table->GetValue(1, 1), 0.25);
}

TEST_F(AdditionalValues, ResidualInterfaceStrengthFollowsTheInterfaceFactorOnlyInOlderFiles) {
  // R_inter is array index 12, the residual strength 90; older files (no
  // SOILXID I) take R_inter as the residual strength too.
  const auto residual = [&](bool newer) {
    TMaterialFileWriter writer;
    writer.Integers("PROLAYS", {102});
    // With a single set, the array index equals the position in the block, so 91 values are just
    // enough to reach index 90.
    std::vector<double> values(91, 0.0);
    values[12] = 0.7;
    values[90] = 0.3;
    writer.Doubles("PROLAYS", values);
    // The block is empty: its presence alone marks the file as newer.
    if (newer) writer.Integers("SOILXID", {});
    Read(writer);
    return Material(0).GetParameterValue(ppRInterRsdStrength);
  };
  // The stored 0.3 is in the older file too, yet the interface factor 0.7 is taken instead.
  EXPECT_DOUBLE_EQ(residual(false), 0.7);
  EXPECT_DOUBLE_EQ(residual(true), 0.3);
}

}  // namespace
}  // namespace vrk::files
