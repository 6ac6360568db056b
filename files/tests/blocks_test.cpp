// Values of blocks held in memory: editing, growth, text conversions,
// strings in byte blocks, sizes and equality.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/block_stream.h"
#include "files/container_block.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/text_block.h"
#include "runtime/errors.h"
#include "runtime/format_settings.h"

namespace vrk::files {
namespace {

using testing::BlockBytes;
using testing::Hex;
using testing::RawValues;

template <typename TBlock>
auto ValuesOf(TBlock& block) {
  std::vector<decltype(block.GetValue(0))> values;
  for (int i = 0; i < block.Count(); ++i) values.push_back(block.GetValue(i));
  return values;
}

std::string BinaryOf(TVirtualBlock& block) {
  TStringBlockSink sink;
  block.SaveToBinary(sink);
  return sink.Bytes();
}

TEST(NumericalBlock, EditsShiftGrowAndReportBadPositions) {
  TIntegerBlock block("numbers");
  EXPECT_EQ(block.Name(), "NUMBERS");
  for (int v : {1, 2, 3}) block.Add(v);
  block.Delete(0);
  EXPECT_EQ(ValuesOf(block), (std::vector<std::int32_t>{2, 3}));
  // Writing past the end grows the block; the values between are zero.
  block.SetValue(5, 9);
  EXPECT_EQ(ValuesOf(block), (std::vector<std::int32_t>{2, 3, 0, 0, 0, 9}));
  block.Insert(0, 7);
  block.Insert(block.Count(), std::string_view("-4"));
  EXPECT_EQ(ValuesOf(block), (std::vector<std::int32_t>{7, 2, 3, 0, 0, 0, 9, -4}));
  block.ZeroOut();
  EXPECT_EQ(ValuesOf(block), std::vector<std::int32_t>(8, 0));

  TIntegerBlock three("THREE__");
  for (int v : {1, 2, 3}) three.Add(v);
  try {
    three.SetStringValue(3, "4");
    ADD_FAILURE() << "no error";
  } catch (const EBlockError& e) {
    EXPECT_STREQ(e.what(), "TNumericalBlock.SetStringValue: can not set at position 3 for a block containing 3 values");
  }
  EXPECT_THROW(three.GetValue(3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(three.GetValue(-1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(three.Delete(3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(three.Insert(5, 1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(three.SetValue(-1, 1), runtime::EIndexOutOfBounds);
  std::int32_t buffer[3];
  EXPECT_THROW(three.CopyValuesToBuffer(buffer, 1, 3), runtime::EIndexOutOfBounds);
}

TEST(NumericalBlock, CapacityGrowsByAQuarterAtLeastEightAndShrinksAfterDeletes) {
  TDoubleBlock block("GROWTH_");
  EXPECT_EQ(block.Capacity(), 0);
  // Each row: values after the appends, capacity expected.
  const std::vector<std::pair<int, int>> steps = {{1, 8}, {8, 8}, {9, 16}, {17, 24}, {33, 40}, {41, 50}, {51, 62}};
  for (const auto& [count, capacity] : steps) {
    while (block.Count() < count) block.Add(1.0 * block.Count());
    EXPECT_EQ(block.Capacity(), capacity) << count;
  }
  // Deleting until fewer than half the storage is used shrinks to Count + 1.
  while (block.Count() > 30) block.Delete(0);
  EXPECT_EQ(block.Capacity(), 31);
  EXPECT_EQ(block.GetValue(0), 21.0);
  block.SetCapacity(5);
  EXPECT_EQ(block.Count(), 5);
  block.Clear();
  EXPECT_EQ(block.Count(), 0);
}

TEST(NumericalBlock, TextConversionsFollowTheValueType) {
  struct TCase {
    TDataBlock* Block;
    const char* Text;
    bool Valid;
  };
  TByteBlock bytes("BYTES__");
  TIntegerBlock integers("INTS___");
  TDoubleBlock doubles("DOUBLES");
  const std::vector<TCase> cases = {
      {&bytes, "0", true},
      {&bytes, "255", true},
      {&bytes, "256", false},
      {&bytes, "-1", false},
      {&bytes, "x", false},
      {&bytes, "", false},
      {&integers, "2147483647", true},
      {&integers, "-2147483648", true},
      {&integers, "2147483648", false},
      {&integers, "1.5", false},
      {&integers, " 12 ", true},
      {&doubles, "1.5", true},
      {&doubles, "-1E-300", true},
      {&doubles, "nan", true},
      {&doubles, " -INF ", true},
      {&doubles, "abc", false},
      {&doubles, "1.5.2", false},
      {&doubles, "", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Block->IsValid(c.Text), c.Valid) << c.Block->FullName() << " " << c.Text;

  // A byte keeps the low 8 bits of the integer it is set from.
  bytes.AddZero();
  bytes.SetStringValue(0, "300");
  EXPECT_EQ(bytes.GetValue(0), 44);
  EXPECT_THROW(integers.Insert(0, std::string_view("x")), EBlockConvertError);

  // The exact text form keeps 17 digits; NAN reads as the quiet NaN pattern.
  doubles.Add(std::string_view("0.1"));
  doubles.Add(std::string_view("NAN"));
  EXPECT_EQ(doubles.GetAccurateStringValue(0), "0.10000000000000001");
  EXPECT_EQ(testing::DoubleBits(doubles.GetValue(1)), "FFF8000000000000");
}

TEST(NumericalBlock, DisplayTextUsesSevenDigitsAndTheUserSeparator) {
  const runtime::TFormatSettings saved = runtime::UserFormatSettings();
  runtime::TFormatSettings comma = saved;
  comma.DecimalSeparator = ",";
  runtime::SetUserFormatSettings(comma);
  TDoubleBlock block("SHOWN__");
  block.Add(1.0 / 3.0);
  // A value written with the user's separator is accepted as well.
  block.Add(std::string_view("1,5"));
  const std::string shown = block.GetStringValue(0);
  runtime::SetUserFormatSettings(saved);
  EXPECT_EQ(shown, "0,3333333");
  EXPECT_EQ(block.GetValue(1), 1.5);
}

TEST(ByteBlock, StringsAreLengthPrefixedAndLimitedTo255Bytes) {
  TByteBlock block("NAMES__");
  block.AddStringToValues("AB");
  block.AddStringToValues("");
  EXPECT_EQ(ValuesOf(block), (std::vector<std::uint8_t>{2, 65, 66, 0}));
  EXPECT_EQ(block.GetStringFromValues(0), "AB");
  EXPECT_EQ(block.GetStringFromValues(1), "");
  EXPECT_THROW(block.GetStringFromValues(2), EBlockFileError);

  block.AddStringToValues(std::string(300, 'x'));
  EXPECT_EQ(block.GetStringFromValues(2), std::string(255, 'x'));
  block.AddStringToValues("a(b)");
  EXPECT_EQ(block.GetStringFromValues(3), "a(b)");
  // A length byte that points past the end of the block is damage, not a
  // read of foreign memory.
  block.Add(std::uint8_t{200});
  block.Add(std::uint8_t{1});
  EXPECT_THROW(block.GetStringFromValues(4), EBlockFileError);
}

TEST(TextBlock, StoresUtf7AndReportsItsSize) {
  TTextBlock block("UNITS__");
  block.Add(std::string_view("m"));
  block.Add(std::string_view("kN"));
  EXPECT_EQ(block.SizeOfContentsInBytes(), 15);
  // The example of the file format: header, count 2, lengths 1 and 2, "mkN".
  EXPECT_EQ(Hex(BinaryOf(block)), Hex(BlockBytes("UNITS__", 'T', RawValues<std::int32_t>({2, 1, 2}) + "mkN")));

  block.SetStringValue(0, "a(b)");
  EXPECT_EQ(block.GetStoredValue(0), "a+ACg-b+ACk");
  EXPECT_EQ(block.GetStringValue(0), "a(b)");
  block.InsertZero(1);
  EXPECT_EQ(block.GetStoredValue(1), "");
  block.Delete(0);
  EXPECT_EQ(block.GetStringValue(1), "kN");

  TTextBlock copy("COPY___");
  copy.DuplicateBlockData(block);
  EXPECT_TRUE(copy.Equals(block));
  TTextBlock two("TWO____");
  two.Add(std::string_view("a"));
  two.Add(std::string_view("bc"));
  EXPECT_EQ(two.SizeOfContentsInBytes(), 4 + 8 + 3);
}

TEST(Blocks, EqualityComparesContentsNotNames) {
  TDoubleBlock first("FIRST__");
  TDoubleBlock second("SECOND_");
  TIntegerBlock integers("INTS___");
  for (double v : {1.0, 2.0}) {
    first.Add(v);
    second.Add(v);
  }
  integers.CopyValuesFromBuffer(RawValues<double>({1.0, 2.0}).data(), 4, -1);
  EXPECT_TRUE(first.Equals(second));
  EXPECT_FALSE(first.Equals(integers));  // same bytes, other class
  second.SetValue(1, 3.0);
  EXPECT_FALSE(first.Equals(second));

  TContainerBlock left("LEFT___");
  TContainerBlock right("RIGHT__");
  left.AddDoubleBlock("A______").Add(1.0);
  right.AddDoubleBlock("B______").Add(1.0);
  EXPECT_TRUE(left.Equals(right));
  right.AddTextBlock("C______");
  EXPECT_FALSE(left.Equals(right));
}

TEST(ContainerBlock, SizeCountsChildHeadersAndNests) {
  TContainerBlock outer("ONEDBL_");
  auto& coordinates = outer.AddDoubleBlock("COORDS_");
  for (double v : {1.0, 2.5, -3.75}) coordinates.Add(v);
  EXPECT_EQ(outer.SizeOfContentsInBytes(), 16 + 24);
  EXPECT_EQ(Hex(BinaryOf(outer)),
            Hex(BlockBytes("ONEDBL_", 'H', BlockBytes("COORDS_", 'R', RawValues<double>({1.0, 2.5, -3.75})))));
  auto& inner = outer.AddContainerBlock("INNER__");
  inner.AddIntegerBlock("LEVEL3_").Add(3);
  EXPECT_EQ(outer.SizeOfContentsInBytes(), 40 + 16 + 16 + 4);
  EXPECT_EQ(outer.Count(), 2);
}

TEST(Blocks, NamesOfOtherLengthsAreNotWritten) {
  TIntegerBlock block("SHORT");
  EXPECT_THROW(BinaryOf(block), EBlockError);
}

}  // namespace
}  // namespace vrk::files
