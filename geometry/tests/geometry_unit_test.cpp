/*
 * Checks that the geometry unit reads its raise switch from a hidden toggle during initialisation,
 * by finalising it, replacing the toggle query and initialising again.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "geometry/clipped_point.h"
#include "geometry/geometry_unit.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::geometry {
namespace {

TEST(GeometryUnit, ReadsTheRaiseSwitchFromItsHiddenToggleWhenItInitialises) {
  ASSERT_TRUE(LibraryUnit().IsInitialised());
  EXPECT_FALSE(RaiseOnUnsupportedTriTriSituation());
  LibraryUnit().Finalise();
  runtime::SetHiddenToggleQuery(
      [](std::string_view name) { return name == "3DX_RAISE_ON_UNSUPPORTED_TRITRI_SITUATION"; });
  LibraryUnit().Initialise();
  EXPECT_TRUE(RaiseOnUnsupportedTriTriSituation());
  LibraryUnit().Finalise();
  // Removes the query and initialises once more, so later tests find the switch off.
  runtime::SetHiddenToggleQuery({});
  LibraryUnit().Initialise();
  EXPECT_FALSE(RaiseOnUnsupportedTriTriSituation());
}

}  // namespace
}  // namespace vrk::geometry
