// Tunnel definition files read into the points of manual centre lines: a
// file that Python's json module writes (a polyline and an arc whose type
// has a capital) against the closed-form points, the arc's angle rules, and
// a table of faulty files with the error each names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "files/tests/test_support.h"
#include "results/centerlines/center_line_importer.h"

namespace vrk::results {
namespace {

void ExpectPoint(const geometry::TVrkPointRec& point, double x, double y) {
  EXPECT_NEAR(point.X, x, 1e-12);
  EXPECT_NEAR(point.Y, y, 1e-12);
  EXPECT_EQ(point.Z, 0);
}

bool IsSeparator(const geometry::TVrkPointRec& point) {
  return std::isnan(point.X) && std::isnan(point.Y) && std::isnan(point.Z);
}

TEST(CenterlineImporter, ReadsAFileThatPythonWrites) {
  files::testing::TTempFolder folder;
  const std::string path = (folder.Path() / "tunnel.otnl").string();
  const std::string command =
      "/usr/bin/python3 -c \"import json,sys; json.dump([{'type': 'polyline', 'points': [[0, 0], [10.0, 0]]}, "
      "[{'type': 'Arc', 'origin': [0, 0], 'radius0': 5, 'radius1': 5, 'startangle': 0, 'stopangle': 90, "
      "'segments': 2}]], open(sys.argv[1], 'w'))\" " +
      path;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  TCenterlineImporter importer;
  ASSERT_TRUE(importer.Import(path)) << importer.ErrorMessage();
  const geometry::TVrkPointRecList& points = importer.Points();
  ASSERT_EQ(points.size(), 7u);
  ExpectPoint(points[0], 0, 0);
  ExpectPoint(points[1], 10, 0);
  EXPECT_TRUE(IsSeparator(points[2]));
  const double half = 5 * std::cos(std::numbers::pi / 4);
  ExpectPoint(points[3], 5, 0);
  ExpectPoint(points[4], half, half);
  ExpectPoint(points[5], 0, 5);
  EXPECT_TRUE(IsSeparator(points[6]));
  EXPECT_TRUE(importer.ErrorMessage().empty());

  EXPECT_FALSE(importer.Import((folder.Path() / "missing.otnl").string()));
  EXPECT_NE(importer.ErrorMessage().find("missing.otnl"), std::string::npos);
  EXPECT_TRUE(importer.Points().empty());
}

TEST(CenterlineImporter, ArcAnglesRunUpwardsAndEqualAnglesMakeACircle) {
  TCenterlineImporter importer;
  // From 90 to 0 degrees: up to 360 instead.
  ASSERT_TRUE(importer.ImportText(
      R"({"type": "arc", "origin": [1, 2], "radius0": 2, "radius1": 1, "startangle": 90, "stopangle": 0,)"
      R"( "segments": 3})"));
  ASSERT_EQ(importer.Points().size(), 5u);
  ExpectPoint(importer.Points()[0], 1, 3);
  ExpectPoint(importer.Points()[1], 1 - 2, 2);
  ExpectPoint(importer.Points()[2], 1, 2 - 1);
  ExpectPoint(importer.Points()[3], 1 + 2, 2);
  // Both 0: a full circle ending where it began.
  ASSERT_TRUE(importer.ImportText(
      R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 0,)"
      R"( "segments": 4})"));
  ASSERT_EQ(importer.Points().size(), 6u);
  ExpectPoint(importer.Points()[2], -1, 0);
  ExpectPoint(importer.Points()[4], 1, 0);
}

TEST(CenterlineImporter, FaultyFilesNameTheirFaultAndKeepTheRest) {
  const struct {
    const char* Text;
    const char* Error;       // a part of the error message
    std::size_t PointCount;  // points kept, separators included
  } cases[] = {
      {"[{\"type\": \"polyline\", \"points\": [[0, 0]]", "Unable to parse centerline-file.", 0},
      {"4", "Unsupported container-type: 4. Skipping.", 0},
      {"[\"text\", null]", "Unsupported container-type: 7. Skipping.", 0},
      {R"([{"type": "spline"}, {"type": "polyline", "points": [[1, 1], [2, 2]]}])",
       "Unsupported object-type: spline. Skipping.", 4},
      {R"({"type": "polyline"})", "Item 1: polyline without an array \"points\".", 1},
      {R"([{"type": "polyline", "points": [[0, 0]]}, {"type": "polyline", "points": [[0, 0], [1]]}])",
       "Item 2: point 2 of the polyline is no pair of numbers [x, y].", 3},
      {R"({"type": "arc", "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 9, "segments": 2})",
       "Item 1: arc without \"origin\" [x, y].", 1},
      {R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": "1", "startangle": 0, "stopangle": 9,)"
       R"( "segments": 2})",
       "Item 1: arc without a number \"radius1\".", 1},
      {R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 9,)"
       R"( "segments": 0})",
       "\"segments\" must be a whole number from 1 to 100000.", 1},
      {R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 9,)"
       R"( "segments": 10000000000})",
       "\"segments\" must be a whole number from 1 to 100000.", 1},
      {R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 9,)"
       R"( "segments": 2.5})",
       "\"segments\" must be a whole number from 1 to 100000.", 1},
  };
  for (const auto& c : cases) {
    TCenterlineImporter importer;
    EXPECT_FALSE(importer.ImportText(c.Text)) << c.Text;
    EXPECT_NE(importer.ErrorMessage().find(c.Error), std::string::npos) << c.Text << "\n" << importer.ErrorMessage();
    EXPECT_EQ(importer.Points().size(), c.PointCount) << c.Text;
  }
}

// What a file asks for is bounded before anything is made: nesting,
// points and the file's size, each named with its bound; a file just
// within the nesting bound is read.
TEST(CenterlineImporter, BoundsAreToldBeforeAnythingIsMade) {
  const std::string polyline = R"({"type": "polyline", "points": [[0, 0], [1, 1]]})";
  std::string arcs = "[";
  for (int i = 0; i < 2000; ++i)
    arcs += std::string(i > 0 ? ", " : "") +
            R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "startangle": 0, "stopangle": 90,)"
            R"( "segments": 100000})";
  arcs += "]";
  const struct {
    const char* What;
    std::string Text;
    std::string Error;  // empty: read
    std::size_t PointCount;
  } cases[] = {
      {"nested 100000 deep", std::string(100000, '[') + std::string(100000, ']'),
       "\nUnable to parse centerline-file: it is nested deeper than 1000 levels.", 0},
      // The item, its points and a point are three levels.
      {"nested 1001 deep", std::string(998, '[') + polyline + std::string(998, ']'),
       "\nUnable to parse centerline-file: it is nested deeper than 1000 levels.", 0},
      {"nested 1000 deep", std::string(997, '[') + polyline + std::string(997, ']'), "", 3},
      // Each arc 100001 points and its separator.
      {"2000 arcs of 100000 segments", arcs,
       "\nThe tunnel definition asks for " + std::to_string(2000LL * (100000 + 2)) +
           " points; at most 10000000 are read.",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TCenterlineImporter importer;
    EXPECT_EQ(importer.ImportText(c.Text), c.Error.empty());
    EXPECT_EQ(importer.ErrorMessage(), c.Error);
    EXPECT_EQ(importer.Points().size(), c.PointCount);
  }

  // A file larger than any tunnel definition is not read at all (a sparse
  // one: nothing of it is on the disk).
  files::testing::TTempFolder folder;
  const std::filesystem::path large = folder.Path() / "large.otnl";
  std::ofstream(large) << "[";
  std::filesystem::resize_file(large, 40 << 20);
  TCenterlineImporter importer;
  EXPECT_FALSE(importer.Import(large.string()));
  EXPECT_EQ(importer.ErrorMessage(), "\nThe tunnel definition file holds 41943040 bytes; at most 33554432 are read.");
  EXPECT_TRUE(importer.Points().empty());
}

}  // namespace
}  // namespace vrk::results
