// The views unit initialises the visualization unit it builds on.
#include "views/views_unit.h"

#include <gtest/gtest.h>

#include "visualization/visualization_unit.h"

namespace vrk::views {
namespace {

TEST(ViewsUnit, InitialisesItsDependencies) {
  EXPECT_TRUE(LibraryUnit().IsInitialised());
  EXPECT_TRUE(visualization::LibraryUnit().IsInitialised());
}

}  // namespace
}  // namespace vrk::views
