// The 3D line cross section walked through the elements of the footing3d
// reference project and of a generated box, with the reference check of
// the consistency checks on: for random lines the cut elements and their
// pieces equal numpy's clip of the line by every tetrahedron
// (cross_section_reference.py); lines through nodes, along edges and in
// faces tile the line's part inside the mesh exactly once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/crosssections/cross_section_line.h"
#include "results/tests/cross_section_support.h"
#include "results/tests/data_loader_support.h"
#include "runtime/logging.h"

namespace vrk::results {
namespace {

using cross_section_testing::BuildTetraBox;
using cross_section_testing::CrossSectionReference;
using cross_section_testing::TLineReferenceCheckOn;
using geometry::TVrkPointRec;

struct TLine3D {
  TVrkPointRec P1, P2;
  bool Infinite;
};

std::unique_ptr<TBaseCrossSection> BuiltLine(TDataModel& model, const TLine3D& line) {
  std::unique_ptr<TBaseCrossSection> section = TBaseCrossSection::CreateFromCSPoints(
      model, 0, TCrossSectionPoints::Create3DLineCSPoints(line.P1, line.P2, line.Infinite), csdmSoil, nullptr);
  section->BuildCrossSectionList(1e-12);
  return section;
}

std::string LineText(const TLine3D& line) {
  return TCrossSectionPoints::Create3DLineCSPoints(line.P1, line.P2, false).ToString() +
         (line.Infinite ? " infinite" : "");
}

// The part of the line inside the box [lo, hi] as parameters along the unit
// direction from P1; false when it misses.
bool LineInBox(const TLine3D& line, const geometry::TBox& box, double& t0, double& t1) {
  const TVrkPointRec u = (line.P2 - line.P1).Normalized();
  t0 = line.Infinite ? -1e9 : 0;
  t1 = line.Infinite ? 1e9 : TVrkPointRec::Distance(line.P1, line.P2);
  const double lo[3] = {box.MinX(), box.MinY(), box.MinZ()}, hi[3] = {box.MaxX(), box.MaxY(), box.MaxZ()};
  for (int a = 0; a < 3; ++a) {
    const double p = line.P1.GetCoordinate(a), d = u.GetCoordinate(a);
    if (std::fabs(d) < 1e-15) {
      if (p < lo[a] || p > hi[a]) return false;
      continue;
    }
    double s0 = (lo[a] - p) / d, s1 = (hi[a] - p) / d;
    if (s0 > s1) std::swap(s0, s1);
    t0 = std::max(t0, s0);
    t1 = std::min(t1, s1);
  }
  return t1 > t0;
}

// The pieces follow each other along the line without gap or overlap and
// cover exactly the line's part inside the (convex) mesh; each has three
// points, entry, middle, exit.
void ExpectTiling(TDataModel& model, const TLine3D& line, const TBaseCrossSection& section) {
  double t0 = 0, t1 = 0;
  const bool inside = LineInBox(line, model.GeometryBounds(), t0, t1);
  const TCrossSectionSoilElemList& pieces = section.CrossSectionSoilElemList();
  if (!inside) {
    EXPECT_EQ(pieces.Count(), 0);
    return;
  }
  ASSERT_GT(pieces.Count(), 0);
  const TVrkPointRec u = (line.P2 - line.P1).Normalized();
  EXPECT_LT(TVrkPointRec::Distance(pieces[0].GetPoint(0).Coord(), line.P1 + t0 * u), 1e-9);
  EXPECT_LT(TVrkPointRec::Distance(pieces[pieces.Count() - 1].GetPoint(2).Coord(), line.P1 + t1 * u), 1e-9);
  double total = 0;
  for (int i = 0; i < pieces.Count(); ++i) {
    ASSERT_EQ(pieces[i].NrPoints(), 3);
    const TVrkPointRec& entry = pieces[i].GetPoint(0).Coord();
    const TVrkPointRec& exit = pieces[i].GetPoint(2).Coord();
    EXPECT_LT(TVrkPointRec::Distance(pieces[i].GetPoint(1).Coord(), 0.5 * (entry + exit)), 1e-12);
    if (i > 0) {
      EXPECT_LT(TVrkPointRec::Distance(pieces[i - 1].GetPoint(2).Coord(), entry), 1e-9) << "piece " << i;
    }
    total += TVrkPointRec::Distance(entry, exit);
  }
  EXPECT_NEAR(total, t1 - t0, 1e-9);
  EXPECT_NEAR(section.IntegrateLineValuesForce([](const TCrossSectionSoilElemPoint&) { return 1.0; }), t1 - t0, 1e-9);
}

// Random lines: the elements with pieces are those numpy finds a piece of
// more than 1e-5 in, with the same ends.
void ExpectRandomLinesMatchNumpy(TDataModel& model, const std::vector<TLine3D>& lines) {
  const model::TSoilElemList& elements = model.SoilElementList();
  std::map<const model::TSoilElem*, int> index;
  for (int e = 0; e < elements.Count(); ++e) index[elements.Items(e)] = e;
  for (const TLine3D& line : lines) {
    SCOPED_TRACE(LineText(line));
    std::unique_ptr<TBaseCrossSection> section = BuiltLine(model, line);
    std::vector<double> input{static_cast<double>(elements.Count()),
                              line.P1.X,
                              line.P1.Y,
                              line.P1.Z,
                              line.P2.X,
                              line.P2.Y,
                              line.P2.Z,
                              line.Infinite ? 1.0 : 0.0};
    for (const model::TSoilElem* element : elements)
      for (int c = 0; c < 4; ++c) {
        const TVrkPointRec& p = element->Nodes()[static_cast<std::size_t>(c)]->Coord();
        input.insert(input.end(), {p.X, p.Y, p.Z});
      }
    const std::vector<double> numpy = CrossSectionReference("lineclip3d", input);
    ASSERT_EQ(numpy.size(), 7 * static_cast<std::size_t>(elements.Count()));
    std::map<int, const TCrossSectionSoilElem*> ours;
    for (const auto& piece : section->CrossSectionSoilElemList()) ours[index.at(piece->SoilElem())] = piece.get();
    for (int e = 0; e < elements.Count(); ++e) {
      const double* record = numpy.data() + 7 * static_cast<std::size_t>(e);
      const auto found = ours.find(e);
      if (record[0] <= 1e-5) {
        if (found != ours.end()) {
          // A sliver numpy also touches: allowed only when numpy touches
          // it, and then it is as short.
          EXPECT_LT(TVrkPointRec::Distance(found->second->GetPoint(0).Coord(), found->second->GetPoint(2).Coord()),
                    1e-5 + 1e-9)
              << "element " << e + 1;
        }
        continue;
      }
      ASSERT_NE(found, ours.end()) << "element " << e + 1 << " has a piece of " << record[0] << " in numpy";
      EXPECT_LT(TVrkPointRec::Distance(found->second->GetPoint(0).Coord(), {record[1], record[2], record[3]}), 1e-9)
          << "element " << e + 1;
      EXPECT_LT(TVrkPointRec::Distance(found->second->GetPoint(2).Coord(), {record[4], record[5], record[6]}), 1e-9)
          << "element " << e + 1;
    }
    ExpectTiling(model, line, *section);
  }
}

std::vector<TLine3D> RandomLines(const geometry::TBox& box, unsigned seed) {
  std::mt19937 random(seed);
  const auto in = [&](double lo, double hi, double margin) {
    return std::uniform_real_distribution<double>(lo - margin, hi + margin)(random);
  };
  const auto point = [&](double margin) {
    return TVrkPointRec{in(box.MinX(), box.MaxX(), margin), in(box.MinY(), box.MaxY(), margin),
                        in(box.MinZ(), box.MaxZ(), margin)};
  };
  std::vector<TLine3D> lines;
  for (int i = 0; i < 3; ++i) lines.push_back({point(0), point(0), false});  // both ends inside
  for (int i = 0; i < 3; ++i) lines.push_back({point(3), point(3), false});  // ends anywhere
  for (int i = 0; i < 3; ++i) lines.push_back({point(0), point(0), true});
  return lines;
}

class LineCrossSection3D : public ::testing::Test {
 protected:
  TLineReferenceCheckOn ReferenceCheck;
};

TEST_F(LineCrossSection3D, Footing3DRandomLinesMatchNumpy) {
  data_loader_testing::TOpenedProjectCopy project(data_loader_testing::kFooting3D,
                                                  model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
  ExpectRandomLinesMatchNumpy(*project.Model, RandomLines(project.Model->GeometryBounds(), 17));
}

TEST_F(LineCrossSection3D, GeneratedBoxRandomLinesMatchNumpy) {
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 3, 4, 3, {1, 0.5, 2}, {1, -1, 0});
  ExpectRandomLinesMatchNumpy(model, RandomLines(model.GeometryBounds(), 23));
}

// Through nodes, along element edges and inside element faces, where the
// walk leaves elements through several sides at once.
TEST_F(LineCrossSection3D, DegenerateLinesTileTheMeshOnce) {
  data_loader_testing::TOpenedProjectCopy project(data_loader_testing::kFooting3D,
                                                  model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
  TDataModel& model = *project.Model;
  const std::vector<TLine3D> lines = {
      {{0, 0, -5}, {10, 10, 0}, false},               // the cell diagonals: along edges shared by six elements
      {{-2, -2, -6}, {12, 12, 1}, false},             // the same from outside to outside
      {{4, 6, -5}, {4, 6, 0}, false},                 // a node column, along vertical edges
      {{4, 6, 3}, {4, 6, -8}, true},                  // the same, infinite and downwards
      {{4, 0.3, -5}, {4, 9.7, 0}, false},             // inside the face plane x = 4
      {{0, 3, -2.5}, {10, 3.2, -2.5}, false},         // in the node layer z = -2.5
      {{1, 2, -4}, {7, 3, -1.5}, true},               // through two nodes
      {{3, 3, -1}, {3, 8, -1}, false},                // along a row of nodes (x = 3, z = -1)
      {{2.5, 2.5, -2.75}, {6.5, 7.5, -0.25}, false},  // from inside to inside
  };
  for (const TLine3D& line : lines) {
    SCOPED_TRACE(LineText(line));
    std::unique_ptr<TBaseCrossSection> section;
    ASSERT_NO_THROW(section = BuiltLine(model, line));
    ExpectTiling(model, line, *section);
  }
}

// The duplicate clean-up's numbering of piece ends: points within 1e-5
// share a number wherever the 1e-5 cells split them, points farther apart
// do not. Each case numbers its points in a fresh numbering, in order.
TEST(LineEndNumbering, PointsWithinTheToleranceShareANumberAcrossCellBoundaries) {
  constexpr double h = 0.4e-5;   // 2h apart: within the tolerance along an axis
  constexpr double q = 0.25e-5;  // 2q apart on each axis: within it on the diagonal
  struct TCase {
    const char* Name;
    std::vector<TVrkPointRec> Points;
    std::vector<int> Numbers;
  };
  const std::vector<TCase> cases = {
      {"either side of the boundary x = 2.5 (cells 249999 and 250000)", {{2.5 - h, 1, 1}, {2.5 + h, 1, 1}}, {0, 0}},
      {"either side of three boundaries at once (diagonal cells)",
       {{2.5 - q, -0.25 - q, 7.5 - q}, {2.5 + q, -0.25 + q, 7.5 + q}},
       {0, 0}},
      {"either side of 0", {{-h, 0, 0}, {h, 0, 0}}, {0, 0}},
      {"one rounding step apart across a boundary (cells 329999 and 330000)",
       {{3.3, 4.6, 5.3}, {std::nextafter(3.3, 4.0), std::nextafter(4.6, 5.0), std::nextafter(5.3, 6.0)}},
       {0, 0}},
      {"far from the origin", {{1e6 - h, 1e6, -1e6}, {1e6 + h, 1e6, -1e6}}, {0, 0}},
      {"exactly the tolerance apart along the axis", {{0.5e-5, 0, 0}, {1.5e-5, 0, 0}}, {0, 0}},
      {"two cells apart", {{2.5 - h, 1, 1}, {2.5 + 3 * h, 1, 1}}, {0, 1}},
      {"just beyond the tolerance on the diagonal", {{0, 0, 0}, {0.6e-5, 0.6e-5, 0.6e-5}}, {0, 1}},
      {"a chain: the third is near the second only", {{0, 0, 0}, {0.8e-5, 0, 0}, {1.6e-5, 0, 0}}, {0, 0, 1}},
      {"back to an earlier point", {{5, 5, 5}, {6, 6, 6}, {5 + h, 5 - h, 5}}, {0, 1, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLineEndNumbering numbering;
    std::vector<int> numbers;
    for (const TVrkPointRec& p : c.Points) numbers.push_back(numbering.NumberOf(p));
    EXPECT_EQ(numbers, c.Numbers);
  }
}

TEST_F(LineCrossSection3D, EndsInsideTheMeshAndDegenerateDefinitions) {
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 2, 2, 2, {1, 1, 1});
  // A finite line from inside to inside: the first piece starts at P1, the
  // last ends at P2.
  const TLine3D inside{{0.3, 0.4, 0.2}, {1.7, 1.2, 1.9}, false};
  std::unique_ptr<TBaseCrossSection> section = BuiltLine(model, inside);
  const TCrossSectionSoilElemList& pieces = section->CrossSectionSoilElemList();
  ASSERT_GT(pieces.Count(), 1);
  EXPECT_LT(TVrkPointRec::Distance(pieces[0].GetPoint(0).Coord(), inside.P1), 1e-12);
  EXPECT_LT(TVrkPointRec::Distance(pieces[pieces.Count() - 1].GetPoint(2).Coord(), inside.P2), 1e-12);
  ExpectTiling(model, inside, *section);
  // Points closer than 1e-5: nothing, and no exception.
  EXPECT_EQ(BuiltLine(model, {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5 + 5e-6}, false})->CrossSectionSoilElemList().Count(), 0);
  // A line missing the mesh.
  EXPECT_EQ(BuiltLine(model, {{5, 5, 5}, {6, 7, 8}, true})->CrossSectionSoilElemList().Count(), 0);
  // With one border point only, one walk: a line through the box that would
  // enter at both ends of a finite stretch gives one entry.
  std::unique_ptr<TBaseCrossSection> single = TBaseCrossSection::CreateFromCSPoints(
      model, 0, TCrossSectionPoints::Create3DLineCSPoints({-1, 0.5, 0.5}, {3, 0.5, 0.5}, true), csdmSoil, nullptr);
  auto& line = static_cast<TCrossSectionLine&>(*single);
  line.SetUseOnlyTheClosestBorderPoint(true);
  line.BuildCrossSectionList(1e-12);
  EXPECT_EQ(line.BorderList().size(), 1u);
  ExpectTiling(model, {{-1, 0.5, 0.5}, {3, 0.5, 0.5}, true}, line);
}

// "DUMP_CROSSSECTIONS" writes the pieces into a new private folder of the
// log folder: a link planted at the name the dump had is never followed.
TEST_F(LineCrossSection3D, DumpGoesToANewFolderInTheLogFolder) {
  namespace fs = std::filesystem;
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 1, 1, 1, {1, 1, 1});
  const fs::path folder = fs::path(::testing::TempDir()) / ("vrk_cs_dump_test_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "victim") << "the user's file";
  fs::create_symlink(folder / "victim", folder / "crosssections.dump");
  std::unique_ptr<runtime::TLogger> before =
      runtime::SetGlobalLogger(std::make_unique<runtime::TLogger>((folder / "output.log").string()));
  TCrossSectionLineToggles::DumpCrossSections = true;
  BuiltLine(model, {{0.2, 0.3, -1}, {0.2, 0.3, 2}, false});
  TCrossSectionLineToggles::DumpCrossSections = false;
  runtime::SetGlobalLogger(std::move(before));
  std::string first;
  std::ifstream victim(folder / "victim");
  std::getline(victim, first);
  EXPECT_EQ(first, "the user's file");
  std::vector<fs::path> dumps;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("gorvan-dump-", 0) == 0) dumps.push_back(entry.path());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(fs::status(dumps[0]).permissions(), fs::perms::owner_all);
  std::ifstream dump(dumps[0] / "crosssections.dump");
  std::getline(dump, first);
  EXPECT_EQ(first.rfind("Element  ", 0), 0u) << first;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vrk::results
