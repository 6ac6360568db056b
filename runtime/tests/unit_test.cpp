/*
 * Tests module start-up order, conversion of doubles to 64-bit integers, and raw binary streaming,
 * three parts that don't depend on one another here. TUnit objects point at the units they need,
 * so initialising one pulls in its dependencies, and finalising it releases them. The rounding
 * tests walk tables of inputs and expected results, then check that unusable values throw
 * EMathError. The stream test writes two numbers, inspects the bytes, and reads them back in the
 * same order.
 */
#include "runtime/unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/rounding.h"
#include "runtime/stream_interface.h"

namespace vrk::runtime {
namespace {

TEST(UnitTest, InitialisesDependenciesFirstAndFinalisesInReverse) {
  std::vector<std::string> log;
  TUnit base(
      "base", {}, [&] { log.push_back("init base"); }, [&] { log.push_back("fin base"); });
  TUnit left(
      "left", {&base}, [&] { log.push_back("init left"); }, [&] { log.push_back("fin left"); });
  TUnit right(
      "right", {&base}, [&] { log.push_back("init right"); }, [&] { log.push_back("fin right"); });
  TUnit top(
      "top", {&left, &right}, [&] { log.push_back("init top"); }, [&] { log.push_back("fin top"); });

  top.Initialise();
  top.Finalise();
  // The dependencies form a diamond, yet "init base" appears once: right finds base already
  // started by left. On the way down base has to wait until both right and left have gone, so it
  // comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"init base", "init left", "init right", "init top", "fin top", "fin right",
                                           "fin left", "fin base"}));
  EXPECT_FALSE(base.IsInitialised());
}

TEST(UnitTest, SharedDependencyStaysUntilLastUserLetsGo) {
  int finalised = 0;
  // Empty callbacks are passed here and below, so a unit without start or stop work must still
  // take part in the counting of users.
  TUnit base("base", {}, {}, [&] { ++finalised; });
  TUnit a("a", {&base}, {}, {});
  TUnit b("b", {&base}, {}, {});
  a.Initialise();
  b.Initialise();
  a.Finalise();
  EXPECT_EQ(finalised, 0);
  EXPECT_TRUE(base.IsInitialised());
  b.Finalise();
  EXPECT_EQ(finalised, 1);
}

TEST(RoundingTest, RoundIsHalfToEvenAndTruncTowardZero) {
  struct Case {
    double Value;
    std::int64_t Round;
    std::int64_t Trunc;
  };
  // A tie goes to the even neighbour: 1.5 and 2.5 both round to 2. Truncation drops the fraction,
  // so -2.7 rounds to -3 but truncates to -2.
  const Case cases[] = {{0.5, 0, 0},    {1.5, 2, 1},    {2.5, 2, 2},    {-0.5, 0, 0},
                        {-1.5, -2, -1}, {-2.5, -2, -2}, {2.4999, 2, 2}, {-2.7, -3, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.Value), c.Round) << c.Value;
    EXPECT_EQ(Trunc(c.Value), c.Trunc) << c.Value;
  }
  EXPECT_THROW(Round(std::nan("")), EMathError);
  EXPECT_THROW(Trunc(1e300), EMathError);
}

// The edges of the 64-bit range: -2^63 and the largest double below 2^63
// (2^63 - 1024) fit; 2^63, the next double below -2^63 and the infinities
// do not. The doubles are built from their exact integer values.
TEST(RoundingTest, TheWholeInt64RangeIsAcceptedAndNothingBeyond) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const double below2To63 = std::nextafter(9223372036854775808.0, 0.0);
  struct Case {
    double Value;
    bool Fits;
    std::int64_t Expected;
  };
  const Case cases[] = {
      {below2To63, true, 9223372036854774784},
      {-below2To63, true, -9223372036854774784},
      {-9223372036854775808.0, true, kMin},
      {9223372036854775808.0, false, 0},
      {std::nextafter(-9223372036854775808.0, -1e300), false, 0},
      {std::numeric_limits<double>::infinity(), false, 0},
      {-std::numeric_limits<double>::infinity(), false, 0},
      {4503599627370497.0, true, 4503599627370497},  // 2^52 + 1: no fraction left to round
  };
  for (const Case& c : cases) {
    if (c.Fits) {
      EXPECT_EQ(Round(c.Value), c.Expected) << c.Value;
      EXPECT_EQ(Trunc(c.Value), c.Expected) << c.Value;
    } else {
      EXPECT_THROW(Round(c.Value), EMathError) << c.Value;
      EXPECT_THROW(Trunc(c.Value), EMathError) << c.Value;
    }
  }
  try {
    Round(9223372036854775808.0);
    ADD_FAILURE() << "2^63 was accepted";
  } catch (const EMathError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Invalid floating point operation: cannot round 9223372036854775808.000000 to an integer");
  }
}

TEST(BinaryStreamInterfaceTest, WritesLittleEndianWithoutFramingAndRefusesShortReads) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  TBinaryStreamInterface io(stream);
  io.Write(std::int32_t{0x01020304}, "ignored");
  io.Write(1.0, "ignored");
  // Four bytes for the integer and eight for the double make 12, so neither the name argument nor
  // a length has reached the stream.
  const std::string bytes = stream.str();
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
  // The explicit count of 8 is needed because the literal starts with zero bytes, where a plain C
  // string would end.
  EXPECT_EQ(bytes.substr(4), std::string("\0\0\0\0\0\0\xf0\x3f", 8));

  stream.seekg(0);
  EXPECT_EQ(io.ReadInteger(), 0x01020304);
  EXPECT_EQ(io.RemainingBytes(), 8u);
  EXPECT_EQ(io.ReadDouble(), 1.0);
  EXPECT_THROW(io.ReadInteger(), EStreamReadError);
}

}  // namespace
}  // namespace vrk::runtime
