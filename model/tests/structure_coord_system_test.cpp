/*
 * Pins down how TStructureCoordSystem starts, compares, copies, normalizes, checks and prints
 * itself, and that a new TIterInfo holds zeros. The tests rely on a new system being the unit axes
 * at the origin and change just the fields they need. TestValid both reports and repairs, so
 * results it would overwrite are checked before it is called. The text test swaps the shared user
 * format settings and has to put them back.
 */
#include "model/definitions/structure_coord_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/definitions/iter_info.h"
#include "runtime/format_settings.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

void ExpectUnitAxes(const TStructureCoordSystem& system) {
  EXPECT_EQ(system.Axis1.X, 1);
  EXPECT_EQ(system.Axis1.Y, 0);
  EXPECT_EQ(system.Axis1.Z, 0);
  EXPECT_EQ(system.Axis2.X, 0);
  EXPECT_EQ(system.Axis2.Y, 1);
  EXPECT_EQ(system.Axis2.Z, 0);
  EXPECT_EQ(system.Axis3.X, 0);
  EXPECT_EQ(system.Axis3.Y, 0);
  EXPECT_EQ(system.Axis3.Z, 1);
}

TEST(StructureCoordSystemTest, NewSystemIsGlobal) {
  TStructureCoordSystem system;
  ExpectUnitAxes(system);
  EXPECT_EQ(system.Location.X, 0);
  EXPECT_FALSE(system.IsCircle);
}

TEST(StructureCoordSystemTest, IsEqual) {
  TStructureCoordSystem a;
  TStructureCoordSystem b;
  // Circles compare centres only.
  a.IsCircle = b.IsCircle = true;
  a.Location = {10, 5, 0};
  // An offset of 0.0005 still counts as the same centre and the 0.002 below does not, so the limit
  // lies between them.
  b.Location = {10.0005, 5, 0};
  b.Axis1 = {0, 0, 1};
  b.Axis2 = {-1, 0, 0};
  EXPECT_TRUE(a.IsEqual(b));
  b.Location = {10.002, 5, 0};
  EXPECT_FALSE(a.IsEqual(b));

  // Non-circles compare axes only.
  TStructureCoordSystem c;
  TStructureCoordSystem d;
  d.Location = {100, -3, 7};
  // Axis components may be off by 0.005 and 0.009 here, but the 0.02 put into Axis3 below is too
  // much.
  d.Axis1 = {1.005, 0, -0.009};
  EXPECT_TRUE(c.IsEqual(d));
  d.Axis3 = {0, 0.02, 1};
  EXPECT_FALSE(c.IsEqual(d));

  // A circle never equals a non-circle, even with identical fields.
  TStructureCoordSystem e;
  TStructureCoordSystem f;
  f.IsCircle = true;
  EXPECT_FALSE(e.IsEqual(f));
  EXPECT_FALSE(f.IsEqual(e));
}

TEST(StructureCoordSystemTest, AssignCopiesEverything) {
  TStructureCoordSystem source;
  source.Location = {1, 2, 3};
  source.Axis1 = {0, 1, 0};
  source.Axis2 = {0, 0, 1};
  source.Axis3 = {1, 0, 0};
  source.IsCircle = true;
  TStructureCoordSystem target;
  target.Assign(source);
  EXPECT_EQ(target.Location.Z, 3);
  EXPECT_EQ(target.Axis1.Y, 1);
  EXPECT_EQ(target.Axis3.X, 1);
  EXPECT_TRUE(target.IsCircle);
}

TEST(StructureCoordSystemTest, NormalizeLeavesZeroAxes) {
  TStructureCoordSystem system;
  system.Location = {3, 4, 0};
  // Length 5 gives 0.6 and 0.8. The zero Axis2 has to be skipped, since dividing by its length
  // would fill it with NaN.
  system.Axis1 = {3, 4, 0};
  system.Axis2 = {0, 0, 0};
  system.Axis3 = {0, 0, -2};
  system.Normalize();
  EXPECT_DOUBLE_EQ(system.Axis1.X, 0.6);
  EXPECT_DOUBLE_EQ(system.Axis1.Y, 0.8);
  EXPECT_EQ(system.Axis2.X, 0);
  EXPECT_EQ(system.Axis2.Y, 0);
  EXPECT_EQ(system.Axis2.Z, 0);
  EXPECT_EQ(system.Axis3.Z, -1);
  EXPECT_EQ(system.Location.X, 3);  // untouched
  // The zero Axis2 makes this false, and the call then resets all three axes, including the usable
  // Axis1 and Axis3.
  EXPECT_FALSE(system.TestValid());
  ExpectUnitAxes(system);
}

TEST(StructureCoordSystemTest, TestValidResetsBrokenAxes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // An axis of length 1e-11 counts as zero and one of 1e-9 does not; NaN and infinity are rejected
  // as well.
  const struct {
    TVrkPointRec Axis2;
    bool Valid;
  } cases[] = {{{0, 2, 0}, true},    {{0, 0, 0}, false},   {{0, 1e-11, 0}, false},
               {{0, nan, 0}, false}, {{inf, 0, 0}, false}, {{0, 1e-9, 0}, true}};
  for (const auto& c : cases) {
    TStructureCoordSystem system;
    system.Location = {5, 6, 7};
    system.IsCircle = true;
    // Length 3 and parallel to the default Axis3: TestValid demands neither unit length nor right
    // angles. The 3 also tells an untouched axis from a reset one.
    system.Axis1 = {0, 0, 3};
    system.Axis2 = c.Axis2;
    EXPECT_EQ(system.TestValid(), c.Valid) << c.Axis2.Y;
    if (!c.Valid)
      ExpectUnitAxes(system);
    else
      EXPECT_EQ(system.Axis1.Z, 3);  // a valid system is left alone
    EXPECT_EQ(system.Location.Y, 6);
    EXPECT_TRUE(system.IsCircle);
  }
}

TEST(StructureCoordSystemTest, ToStringFollowsUserSettings) {
  TStructureCoordSystem system;
  EXPECT_EQ(system.ToString(), "Axis1: 1 0 0\r\nAxis2: 0 1 0\r\nAxis3: 0 0 1");

  const runtime::TFormatSettings saved = runtime::UserFormatSettings();
  runtime::TFormatSettings comma = saved;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  runtime::SetUserFormatSettings(comma);
  system.Axis1 = {0.5, -0.25, 1.0 / 3.0};
  system.Location = {9, 9, 9};
  // Formatted while the comma settings are active; they are restored before the check, so a
  // mismatch cannot leak them into later tests.
  const std::string text = system.ToString();
  runtime::SetUserFormatSettings(saved);
  EXPECT_EQ(text, "Axis1: 0,5 -0,25 0,333333333333333\r\nAxis2: 0 1 0\r\nAxis3: 0 0 1");
}

TEST(IterInfoTest, StartsAtZero) {
  TIterInfo info;
  for (double value : info.Data) EXPECT_EQ(value, 0);
  // The loop alone would also pass on an empty container.
  EXPECT_EQ(info.Data.size(), 15u);
}

}  // namespace
}  // namespace vrk::model
