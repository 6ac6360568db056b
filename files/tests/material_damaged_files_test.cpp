// Damaged material files: every count and position taken from the file is
// checked against the block it addresses; the error names the file, the
// block and the value, and nothing is read outside a block.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "files/files_errors.h"

#include "files/tests/material_file_test_support.h"

namespace vrk::files {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::TMaterialFileWriter;

// Files with a single fault each are read, and the error text is searched for the file name, the
// block with its type letter and the offending value. Most faults come from a table of cases,
// where a function fills a fresh writer and ReadFailure returns the text of the error. One further
// test assembles raw bytes to get an invalid type letter. The last one checks what a failed read
// leaves behind in the list and its manager.
class DamagedMaterialFiles : public testing::TMaterialReaderFixture {};

struct TDamage {
  const char* Name;
  std::function<void(TMaterialFileWriter&)> Write;
  const char* Block;
  const char* Value;
};

// Gives the two header values and then up to four records of three integers. The count is written
// as given even if it is negative or huge, while the cap of four keeps the data small. For
// example, (1, 3, 1) gives 1, 3, 0, 0, 1.
std::vector<std::int32_t> SpringRecords(std::int32_t count, std::int32_t length, std::int32_t points) {
  std::vector<std::int32_t> records = {count, length};
  for (int i = 0; i < std::max(count, 0) && i < 4; ++i) records.insert(records.end(), {0, 0, points});
  return records;
}

TEST_F(DamagedMaterialFiles, ReportFileBlockAndValue) {
  const TDamage cases[] = {
      {"spring values one short",
       [](TMaterialFileWriter& w) {
         w.Strings("FSSUP1N", {"S"});
         w.Integers("FSSUP1P", SpringRecords(1, 3, 1));
         // The record is complete and its single point is valid; the five doubles are one fewer
         // than that spring needs.
         w.Doubles("FSSUP1P", std::vector<double>(5, 1.0));
       },
       "block FSSUP1P R", "the points of spring 0"},
      {"negative set count",
       [](TMaterialFileWriter& w) {
         w.Strings("FSSUP1N", {"S"});
         w.Integers("FSSUP1P", {-1, 3});
         w.Doubles("FSSUP1P", {});
       },
       "block FSSUP1P I", "the number of sets is negative: -1"},
      {"huge set count",
       [](TMaterialFileWriter& w) {
         w.Strings("FSSUP1N", {"S"});
         // At 3 integers a record the sets would need 6000000000 positions, more than 32 bits can
         // count, so the size has to be worked out in a wider type to be compared with the block.
         w.Integers("FSSUP1P", {2000000000, 3, 0, 0, 0});
         w.Doubles("FSSUP1P", {});
       },
       "block FSSUP1P I", "the records of 2000000000 sets"},
      {"huge point count",
       [](TMaterialFileWriter& w) {
         w.Strings("FSSUP1N", {"S"});
         // The integer block is sound this time. The count it holds is too large for the 8
         // doubles, so the error names the R block.
         w.Integers("FSSUP1P", SpringRecords(1, 3, 1000000000));
         w.Doubles("FSSUP1P", std::vector<double>(8, 1.0));
       },
       "block FSSUP1P R", "the points of spring 0"},
      {"negative point count",
       [](TMaterialFileWriter& w) {
         w.Strings("FSSUP1N", {"S"});
         // A negative count lowers the number of values needed, so a check against the block's end
         // alone would let it pass.
         w.Integers("FSSUP1P", SpringRecords(1, 3, -2));
         w.Doubles("FSSUP1P", std::vector<double>(8, 1.0));
       },
       "block FSSUP1P R", "the points of spring 0 is negative: -2"},
      {"record length too short for the curves",
       [](TMaterialFileWriter& w) {
         w.Strings("FSPLATN", {"P"});
         // The record has the 4 values its length promises, so the block is not too short; the
         // stated length itself is refused.
         w.Integers("FSPLATP", {1, 4, 0, 0, 0, 0});
         w.Doubles("FSPLATP", std::vector<double>(14, 1.0));
       },
       "block FSPLATP I", "the record length 4 is below 10"},
      {"more ground anchors than pile records",
       [](TMaterialFileWriter& w) {
         w.Strings("FSANCHN", {"G", "H"});
         // ANCHORS has its five values for both anchors and FSEPILP one full record, so the
         // disagreement between the two counts is all that is wrong.
         w.Integers("FSANCHP", {2, 0, 0, 0});
         w.Doubles("ANCHORS", std::vector<double>(10, 1.0));
         w.Integers("FSEPILP", {1, 5, 0, 0, 0, 0, 0});
         w.Doubles("FSEPILP", std::vector<double>(36, 1.0));
       },
       "block FSANCHP I", "the number of ground anchors 2 exceeds the number of pile records 1"},
      {"grout bodies past the pile values",
       [](TMaterialFileWriter& w) {
         w.Strings("FSANCHN", {"G"});
         w.Integers("FSANCHP", {1, 0, 0});
         w.Doubles("ANCHORS", std::vector<double>(5, 1.0));
         w.Integers("FSEPILP", {3, 5});
         // The range 36 to 53 starts inside the 40 values and ends past them, so both ends of a
         // range matter.
         w.Doubles("FSEPILP", std::vector<double>(40, 1.0));
       },
       "block FSEPILP R", "the grout bodies of the ground anchors needs positions 36 to 53, the block has 40 values"},
      {"embedded beam row with a negative value count",
       [](TMaterialFileWriter& w) {
         w.Strings("EBEANAM", {"R"});
         // One row with a record of 8 integers, the first of which is the number of values.
         w.Integers("EMBEAMN", {1, 8, -20, 0, 0, 0, 0, 0, 0, 1});
         w.Doubles("EMBEAMP", std::vector<double>(18, 1.0));
       },
       "block EMBEAMN I", "the number of values of embedded beam row 0 is negative: -20"},
      {"name block ends early",
       [](TMaterialFileWriter& w) {
         w.Strings("GEOTNAM", {"Only one"});
         // Six values per geogrid make two sets, but there is one name. Strings are counted from
         // zero, so the missing one is string 1.
         w.Doubles("GEOTEXT", std::vector<double>(12, 1.0));
       },
       "block GEOTNAM B", "string 1"},
      {"malformed GUID line",
       [](TMaterialFileWriter& w) {
         w.Integers("PROLAYS", {101});
         w.Lines("GUIDS__", {"not a guid"});
       },
       "block GUIDS__ T", "line 0 is no GUID: \"not a guid\""},
      {"point reference past its point block",
       [](TMaterialFileWriter& w) {
         w.Strings("BEAMNAM", {"Wall"});
         w.Doubles("MINDLIN", std::vector<double>(10, 1.0));
         w.Lines("GUIDS__", {"{10000000-0000-0000-0000-000000000000}"});
         w.Lines("PLATXID", {"{10000000-0000-0000-0000-000000000000}"});
         std::vector<double> entry(50, 0.0);
         entry[8] = 3;
         entry[9] = 3;
         // Point 5 starts at position 10, which exists. Three pairs run to position 15, past the
         // last position 11.
         entry[10] = 5;
         w.Doubles("PLATXVL", entry);
         w.Doubles("PLAT_MK", std::vector<double>(12, 1.0));
       },
       "block PLAT_MK R", "needs positions 10 to 15, the block has 12 values"},
      {"entry one value short",
       [](TMaterialFileWriter& w) {
         w.Strings("ANCHNAM", {"Rod"});
         w.Doubles("ANCHORS", {1, 1e15, 1, 1e15, 0});
         w.Lines("GUIDS__", {"{10000000-0000-0000-0000-000000000000}"});
         w.Lines("ANCHXID", {"{10000000-0000-0000-0000-000000000000}"});
         // Offsets 0 and 1 can be read, offset 2 cannot. The message gives a range even for a
         // single value, hence "2 to 2".
         w.Doubles("ANCHXVL", {1, 2});
       },
       "block ANCHXVL R", "entry 0 needs positions 2 to 2, the block has 2 values"},
  };
  for (const TDamage& damage : cases) {
    // Adds the name of the case to a failure. The check in the loop is an EXPECT, so the cases
    // after a failing one still run.
    SCOPED_TRACE(damage.Name);
    TMaterialFileWriter writer;
    damage.Write(writer);
    EXPECT_THAT(ReadFailure(writer),
                AllOf(HasSubstr(FFolder.File("data.m00")), HasSubstr(damage.Block), HasSubstr(damage.Value)));
  }
}

TEST_F(DamagedMaterialFiles, WrongTypeLetterIsRefusedNamingFileAndBlock) {
  const std::string fileName = FFolder.File("letter.m00");
  // The bytes are put together by hand to get the letter X. The header, the integer data and the
  // end block are well formed, which leaves the letter as the one reason to refuse the file.
  testing::WriteFileBytes(fileName, testing::HeaderBytes("MAT2D") +
                                        testing::BlockBytes("PROLAYS", 'X', testing::RawValues<std::int32_t>({101})) +
                                        testing::EndBlockBytes());
  TMaterialFileReader reader(fileName, nullptr);
  try {
    reader.Read(*FList, true, {});
    // Reached when Read returns normally. An exception of another type is not caught here and
    // fails the test as well.
    ADD_FAILURE() << "a wrong type letter was read";
  } catch (const EFilesError& error) {
    EXPECT_THAT(error.what(), AllOf(HasSubstr(fileName), HasSubstr("PROLAYS")));
  }
  // The refused block must not leave a soil set behind.
  EXPECT_EQ(FList->Count(), 0);
}

TEST_F(DamagedMaterialFiles, FailureLeavesTheListUsable) {
  // The soil set read before the damage stays; the revert lock is released.
  TMaterialFileWriter writer;
  // A sound soil block comes before the springs with the negative count, so the read fails after
  // it has already changed the list.
  writer.Integers("PROLAYS", {101});
  writer.Strings("FSSUP1N", {"S"});
  writer.Integers("FSSUP1P", {-1, 3});
  writer.Doubles("FSSUP1P", {});
  // Makes sure that the read did fail; without this the checks below would say nothing about a
  // failure.
  EXPECT_FALSE(ReadFailure(writer).empty());
  EXPECT_EQ(FList->Count(), 1);
  // The exception leaves Read halfway, so both the lock and the snapshot have to be ended on that
  // path too, not just at a normal return.
  EXPECT_FALSE(FManager.IsRevertingOrLocked());
  EXPECT_FALSE(FManager.IsUndoRedoSnapshotOpened());
}

}  // namespace
}  // namespace vrk::files
