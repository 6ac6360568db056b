/*
 * Exercises TCenterLineDetection at three levels: the index lists made from soil elements, the
 * calls made to the detection library, and complete runs whose lines are compared with the middle
 * of simple shapes. Where the exact input or answer matters, a TRecordingLibrary takes the place
 * of the installed library, copies what it is handed and answers with TFakeLines built by hand.
 * The grid and box builders supply the models, from which Elements and ById make the selection in
 * the two forms the detection takes. The library and the hidden toggles are process-wide, so the
 * helpers that replace them put the earlier ones back in their destructors.
 */
#include "results/centerlines/center_line_detection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/model_errors.h"
#include "results/crosssections/cross_section_soil_elem.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/tests/step2d_grid_model.h"
#include "results/tests/tetra_box_model.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

// The hidden toggles named in "on" are on for the life of the object.
class TTogglesOn {
 public:
  // The earlier query has to be fetched in the initializer, before the body replaces it, or the
  // destructor would have nothing to restore. While the object lives, a name outside "on" reads as
  // off, even if the earlier query had it on.
  explicit TTogglesOn(std::set<std::string> on) : FEarlier(runtime::InstalledHiddenToggleQuery()) {
    runtime::SetHiddenToggleQuery(
        [on = std::move(on)](std::string_view name) { return on.contains(std::string(name)); });
  }
  // The query installed before comes back (the object model's, which
  // later tests of the process read their toggles through).
  ~TTogglesOn() { runtime::SetHiddenToggleQuery(std::move(FEarlier)); }
  // A copy would hold the same earlier query and install it a second time when it dies, possibly
  // over a query set in the meantime.
  TTogglesOn(const TTogglesOn&) = delete;
  TTogglesOn& operator=(const TTogglesOn&) = delete;

 private:
  runtime::THiddenToggleQuery FEarlier;
};

// A library answer made by hand.
class TFakeLine : public geometry::ICenterLine {
 public:
  // The vectors are filled directly by the tests. An index past the end gives -2 and leaves the
  // output arguments untouched, and a successful call gives 0.
  std::vector<TVrkPointRec> Points;
  std::vector<std::unique_ptr<TFakeLine>> Branches;
  std::int32_t GetPoint(std::uint64_t index, double& x, double& y, double& z, std::int32_t) const override {
    if (index >= Points.size()) return -2;
    x = Points[index].X;
    y = Points[index].Y;
    z = Points[index].Z;
    return 0;
  }
  std::int32_t GetPointCount(std::uint64_t& count) const override {
    count = Points.size();
    return 0;
  }
  std::int32_t GetBranchCount(std::uint64_t& count) const override {
    count = Branches.size();
    return 0;
  }
  // The branch handed out stays owned by this line, so it is valid only as long as the line
  // itself.
  std::int32_t GetBranch(std::uint64_t index, const geometry::ICenterLine*& branch) const override {
    if (index >= Branches.size()) return -2;
    branch = Branches[index].get();
    return 0;
  }
};

// Owns its lines, which own their branches in turn, so deleting this one object frees the whole
// answer. The pointers that GetCenterLine hands out are dead after that.
class TFakeLines : public geometry::CenterLinesVector {
 public:
  std::vector<std::unique_ptr<TFakeLine>> Lines;
  std::int32_t GetCenterLine(std::uint64_t index, const geometry::ICenterLine*& line) const override {
    if (index >= Lines.size()) return -2;
    line = Lines[index].get();
    return 0;
  }
  std::int32_t GetCount(std::uint64_t& count) const override {
    count = Lines.size();
    return 0;
  }
};

// The points run along x from 0 to points - 1, all at the given y. FakeLine(3, 1) gives (0, 1, 0),
// (1, 1, 0) and (2, 1, 0), so a test can tell from Y which line a result came from.
std::unique_ptr<TFakeLine> FakeLine(int points, double y) {
  auto line = std::make_unique<TFakeLine>();
  for (int i = 0; i < points; ++i) line->Points.push_back({static_cast<double>(i), y, 0});
  return line;
}

// Records the calls and answers "answer" with status "status".
struct TRecordingLibrary {
  int Generated = 0;
  int Deleted = 0;
  // Tells about the latest delete call only, as each one overwrites it.
  bool DeletedNull = false;
  // Returned by the generate call; a negative value makes it leave the result unset.
  std::int32_t Status = 0;
  std::vector<std::int32_t> Mesh;
  std::vector<std::int32_t> Contour;
  std::vector<double> Points;
  // Called once per successful generate call to build a new answer, because the delete call
  // destroys the one before. The default is an answer without lines.
  std::function<std::unique_ptr<TFakeLines>()> Answer = [] { return std::make_unique<TFakeLines>(); };
  TCenterLineDetectionLibrary Before;

  TRecordingLibrary() {
    // Both functions capture this object by address, so it must stay where it is until the
    // destructor has put the earlier library back.
    Before = SetCenterLineDetectionLibrary(
        {[this](const double* points, std::uint64_t pointCount, const std::int32_t* contour, std::uint64_t contourCount,
                const std::int32_t* mesh, std::uint64_t meshCount, bool, bool, geometry::CenterLinesVector*& result) {
           ++Generated;
           // The arrays belong to the caller, so they are copied for checks made after the call.
           // The point count is in points of three doubles, while the two index counts are in
           // single indices.
           Points.assign(points, points + 3 * pointCount);
           Contour.assign(contour, contour + contourCount);
           Mesh.assign(mesh, mesh + meshCount);
           if (Status < 0) return Status;
           // Ownership passes to the caller here and comes back through the delete function below.
           result = Answer().release();
           return Status;
         },
         [this](geometry::CenterLinesVector*& result) {
           ++Deleted;
           DeletedNull = result == nullptr;
           delete result;
           result = nullptr;
           return std::int32_t{0};
         }});
  }
  ~TRecordingLibrary() { SetCenterLineDetectionLibrary(Before); }
};

// Collects the elements in list order; the pointers remain the model's, which must outlive the
// vector.
std::vector<model::TSoilElem*> Elements(TDataModel& model) {
  std::vector<model::TSoilElem*> elements;
  for (int i = 0; i < model.SoilElementList().Count(); ++i) elements.push_back(model.SoilElementList().Items(i));
  return elements;
}

// Keyed by GlobalID; of two elements with the same one, the later would replace the earlier.
TSoilElementsByID ById(const std::vector<model::TSoilElem*>& elements) {
  TSoilElementsByID map;
  for (model::TSoilElem* element : elements) map[element->GlobalID()] = element;
  return map;
}

// One 6-node triangle, one 10-node tetrahedron: the index lists.
TEST(CenterLineDetection, IndicesOfOneElement) {
  TDataModel plane(nullptr, nullptr);
  testing::BuildStep2DGrid(plane, 1, 1);
  std::vector<model::TSoilElem*> triangles = Elements(plane);
  // With a single element left in both the list and the map, none of its sides has a selected
  // neighbour, so all of them count as boundary.
  triangles.resize(1);
  const std::vector<TSoilElemSide> sides =
      TCenterLineDetection::CreateSoilElementsContour(nullptr, triangles, ById(triangles));
  ASSERT_EQ(sides.size(), 3u) << "no neighbour in the selection";
  // The sizes count indices: four sub-triangles of three corners give 12, and three sides of two
  // edges with two ends each give 12 as well.
  const std::vector<std::int32_t> mesh2D = TCenterLineDetection::CreateFiniteMeshIndices(triangles, false);
  const std::vector<std::int32_t> contour2D = TCenterLineDetection::CreateContourIndices(sides, false);
  EXPECT_EQ(mesh2D.size(), 12u) << "four sub-triangles";
  EXPECT_EQ(contour2D.size(), 12u) << "three sides of two edges";
  // Every node of the element appears, nothing else.
  std::set<std::int32_t> nodes;
  // Node IDs count from 1 and the library's indices from 0, hence the shift.
  for (const model::TNode* node : triangles[0]->Nodes()) nodes.insert(node->ID() - 1);
  EXPECT_EQ(std::set<std::int32_t>(mesh2D.begin(), mesh2D.end()), nodes);
  EXPECT_EQ(std::set<std::int32_t>(contour2D.begin(), contour2D.end()), nodes);
  // Consecutive boundary edges share their middle node.
  for (std::size_t side = 0; side < 3; ++side) EXPECT_EQ(contour2D[4 * side + 1], contour2D[4 * side + 2]);
  EXPECT_EQ(TCenterLineDetection::CreateElementsIndices(triangles).size(), 6u);

  TDataModel box(nullptr, nullptr);
  testing::BuildTetraBox(box, 1, 1, 1, {1, 1, 1});
  std::vector<model::TSoilElem*> tetra = Elements(box);
  tetra.resize(1);
  const std::vector<TSoilElemSide> faces =
      TCenterLineDetection::CreateSoilElementsContour(&box.SoilStructureLink(), tetra, ById(tetra));
  ASSERT_EQ(faces.size(), 4u);
  struct TCase {
    bool CornersOnly;
    std::size_t Mesh, Contour;
  };
  // With corners only, the tetrahedron stays whole (4 indices) and its four faces are one triangle
  // each (4 x 3 = 12). With all nodes it becomes eight sub-tetrahedra (8 x 4 = 32) and each face
  // four triangles (4 x 4 x 3 = 48).
  for (const TCase& test : {TCase{true, 4, 12}, TCase{false, 32, 48}}) {
    SCOPED_TRACE(test.CornersOnly ? "corner nodes only" : "all nodes");
    // Must be in place before the two index calls, and ends with the iteration so that the next
    // case starts with its own set.
    const TTogglesOn toggles(test.CornersOnly ? std::set<std::string>{"AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY"}
                                              : std::set<std::string>{});
    const std::vector<std::int32_t> mesh = TCenterLineDetection::CreateFiniteMeshIndices(tetra, true);
    const std::vector<std::int32_t> contour = TCenterLineDetection::CreateContourIndices(faces, true);
    EXPECT_EQ(mesh.size(), test.Mesh);
    EXPECT_EQ(contour.size(), test.Contour);
    // The boundary triangles face outwards: reversed side order turns
    // the element's sides (normals inwards) around.
    const auto& nodes = tetra[0]->Nodes();
    TVrkPointRec centre;
    // The first four nodes are the corners; their mean lies inside the tetrahedron, so a vector
    // from it to a point on a face has a positive part along that face's outward normal.
    for (int k = 0; k < 4; ++k) centre = centre + 0.25 * nodes[k]->Coord();
    for (std::size_t t = 0; t + 2 < contour.size(); t += 3) {
      const TVrkPointRec a = box.Nodes()[contour[t]].Coord(), b = box.Nodes()[contour[t + 1]].Coord(),
                         c = box.Nodes()[contour[t + 2]].Coord();
      const TVrkPointRec normal = TVrkPointRec::Cross(b - a, c - a);
      EXPECT_GT(TVrkPointRec::Dot(normal, a - centre), 0) << "triangle " << t / 3;
    }
  }
}

TEST(CenterLineDetection, EmptySelectionAsksNothingButFreesTheResult) {
  TRecordingLibrary library;
  TDataModel plane(nullptr, nullptr);
  testing::BuildStep2DGrid(plane, 2, 2);
  EXPECT_EQ(
      TCenterLineDetection::CreateCenterLines(&plane.SoilStructureLink(), plane.Nodes(), Elements(plane), {}, false),
      nullptr);
  EXPECT_EQ(library.Generated, 0);
  EXPECT_EQ(library.Deleted, 1);
  // The delete function is called even though nothing was generated, and so receives a null
  // pointer.
  EXPECT_TRUE(library.DeletedNull);
}

TEST(CenterLineDetection, AnswersBecomePointLists) {
  TRecordingLibrary library;
  // Five of the lists below could be taken for lines, yet three results are expected: a line with
  // branches is represented by its branches alone, and a list of a single point is no line.
  library.Answer = [] {
    auto lines = std::make_unique<TFakeLines>();
    lines->Lines.push_back(FakeLine(3, 1));  // a line of its own
    auto branched = FakeLine(5, 2);          // its own points not read
    branched->Branches.push_back(FakeLine(2, 3));
    branched->Branches.push_back(FakeLine(1, 4));  // dropped
    branched->Branches.push_back(FakeLine(4, 5));
    lines->Lines.push_back(std::move(branched));
    lines->Lines.push_back(FakeLine(1, 6));  // dropped
    return lines;
  };
  TDataModel plane(nullptr, nullptr);
  testing::BuildStep2DGrid(plane, 2, 1);
  TSoilSideLinker(plane.Clusters(), plane.SoilElementList(), plane.StructureList(), plane.SoilStructureLink())
      .Build(false);
  const std::vector<model::TSoilElem*> elements = Elements(plane);
  const std::unique_ptr<TCenterLinePointLists> lists = TCenterLineDetection::CreateCenterLines(
      &plane.SoilStructureLink(), plane.Nodes(), elements, ById(elements), false);
  ASSERT_NE(lists, nullptr);
  ASSERT_EQ(lists->size(), 3u);
  // Point count and Y of each expected list, in the order of the answer, with branches standing in
  // the place of their line.
  const std::vector<std::pair<std::size_t, double>> expected = {{3, 1}, {2, 3}, {4, 5}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*lists)[i].size(), expected[i].first);
    EXPECT_EQ((*lists)[i].front().Y, expected[i].second);
  }
  // All nodes go as points; the boundary of the 2 x 1 block only.
  EXPECT_EQ(library.Points.size(), 3u * plane.Nodes().Count());
  EXPECT_EQ(library.Mesh.size(), 4u * 3 * elements.size());
  // The outline of the 2 x 1 block has 2 + 1 + 2 + 1 = 6 sides; with two edges of two indices each
  // that makes 24. The sides between its triangles must not appear.
  EXPECT_EQ(library.Contour.size(), 2u * 2 * 6) << "six boundary sides of two edges";
  EXPECT_EQ(library.Deleted, 1);

  // A failing status raises, and the result is still freed.
  library.Status = -4;
  try {
    (void)TCenterLineDetection::CreateCenterLines(&plane.SoilStructureLink(), plane.Nodes(), elements, ById(elements),
                                                  false);
    ADD_FAILURE() << "no exception";
  } catch (const ECenterLineDetectionError& error) {
    EXPECT_STREQ(error.what(), "Exception in safecall method");
  }
  EXPECT_EQ(library.Deleted, 2);
}

// The whole road through the real library: a strip of 6-node triangles and
// a prism of 10-node tetrahedra.
TEST(CenterLineDetection, StripAndPrismThroughTheLibrary) {
  TDataModel plane(nullptr, nullptr);
  testing::BuildStep2DGrid(plane, 20, 2);  // 20 x 2
  TSoilSideLinker(plane.Clusters(), plane.SoilElementList(), plane.StructureList(), plane.SoilStructureLink())
      .Build(false);
  std::vector<model::TSoilElem*> all = Elements(plane);
  std::unique_ptr<TCenterLinePointLists> lines =
      TCenterLineDetection::CreateCenterLines(&plane.SoilStructureLink(), plane.Nodes(), all, ById(all), false);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 1u);
  for (const TVrkPointRec& p : lines->front()) EXPECT_NEAR(p.Y, 1, 0.02);
  // The line of a planar strip ends before the short sides: 20 long and 2 wide gives 18. The 2 x 8
  // strip further down follows the same pattern with 8 - 2 = 6.
  EXPECT_NEAR(std::abs(lines->front().back().X - lines->front().front().X), 18, 0.2);

  TDataModel box(nullptr, nullptr);
  testing::BuildTetraBox(box, 2, 2, 8, {1, 1, 1});  // 2 x 2 x 8
  all = Elements(box);
  lines = TCenterLineDetection::CreateCenterLines(&box.SoilStructureLink(), box.Nodes(), all, ById(all), true);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 1u);
  for (const TVrkPointRec& p : lines->front()) {
    EXPECT_NEAR(p.X, 1, 0.2);
    EXPECT_NEAR(p.Y, 1, 0.2);
  }
  // From end to end, the first and last cuts half a spacing inside.
  EXPECT_NEAR(std::abs(lines->front().back().Z - lines->front().front().Z), 8, 0.2);

  // The faces of the box in the plane x = 0: a 2 x 8 strip, one line at
  // y = 1 in that plane.
  lines = TCenterLineDetection::CreateCenterLinesForCrossSection(box.Nodes(), {}, ById(all), {1, 0, 0, 0});
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 1u);
  for (const TVrkPointRec& p : lines->front()) {
    EXPECT_NEAR(p.X, 0, 1e-9);
    EXPECT_NEAR(p.Y, 1, 0.02);
  }
  EXPECT_NEAR(std::abs(lines->front().back().Z - lines->front().front().Z), 6, 0.1);
}

// The debugging dump of the planar input goes to a new file in a new
// private folder of the temporary folder: a link planted at the name it
// had is never followed.
TEST(CenterLineDetection, TheDebuggingDumpNeverFollowsALink) {
  namespace fs = std::filesystem;
  // The process ID keeps test runs going on at the same time out of each other's folder.
  const fs::path temp = fs::path(::testing::TempDir()) / ("center_line_dump_" + std::to_string(::getpid()));
  fs::remove_all(temp);
  fs::create_directories(temp);
  std::ofstream(temp / "victim") << "the user's file";
  fs::create_symlink(temp / "victim", temp / "CrossSectionGeometry.vtk");
  const char* earlier = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the text that getenv points to. Afterwards the
  // pointer serves only to tell an unset variable from a set one.
  const std::string kept = earlier != nullptr ? earlier : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  TDataModel box(nullptr, nullptr);
  testing::BuildTetraBox(box, 2, 2, 8, {1, 1, 1});
  const std::vector<model::TSoilElem*> all = Elements(box);
  {
    const TTogglesOn toggles({"STRUCTURAL_FORCES_CROSS_SECTION_DEBUG"});
    EXPECT_NE(TCenterLineDetection::CreateCenterLinesForCrossSection(box.Nodes(), {}, ById(all), {1, 0, 0, 0}),
              nullptr);
  }
  if (earlier != nullptr)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  std::ifstream victim(temp / "victim");
  std::string text;
  std::getline(victim, text);
  EXPECT_EQ(text, "the user's file");
  std::vector<fs::path> dumps;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp))
    if (entry.path().filename().string().rfind("gorvan-dump-", 0) == 0) dumps.push_back(entry.path());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(fs::status(dumps[0]).permissions(), fs::perms::owner_all);
  const fs::path dump = dumps[0] / "CrossSectionGeometry.vtk";
  // symlink_status looks at the entry itself, so a link standing here would not pass for the file
  // it points to.
  EXPECT_EQ(fs::symlink_status(dump).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream written(dump);
  std::getline(written, text);
  EXPECT_EQ(text, "# vtk DataFile Version 3.0");
  fs::remove_all(temp);
}

TEST(CenterLineDetection, CutPointsJoinWithinTheirGrid) {
  TDataModel plane(nullptr, nullptr);
  testing::BuildStep2DGrid(plane, 1, 1);
  model::TSoilElem* element = plane.SoilElementList().Items(0);
  // Two cut triangles (corners, then middles) of the unit square, each
  // with a corner near the origin: at x = First and x = Second.
  struct TCase {
    double First, Second;
    std::size_t NearOrigin;  // points the library gets there
  };
  // Joining goes by grid cell, not by distance. The numbers fit cells 0.00001 wide: 0.123451 and
  // 0.123456 share cell 12345 and become one point, while 0.123449 falls into cell 12344 and stays
  // apart from 0.123451 although it is closer. 0.123471 is two cells further on.
  const TCase cases[] = {{0.123451, 0.123456, 1}, {0.123449, 0.123451, 2}, {0.123451, 0.123471, 2}};
  // Adds the corners first and then the middles, the k-th middle lying between corners k and k +
  // 1; the remainder leads from the last corner back to the first.
  const auto polygonOf = [element](const std::array<TVrkPointRec, 3>& corners) {
    auto polygon = std::make_unique<TCrossSectionSoilElem>(element);
    for (const TVrkPointRec& p : corners) polygon->AddPoint(TCrossSectionSoilElemPoint(element, p));
    for (int k = 0; k < 3; ++k)
      polygon->AddPoint(TCrossSectionSoilElemPoint(element, 0.5 * (corners[k] + corners[(k + 1) % 3])));
    return polygon;
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(std::to_string(test.First) + " / " + std::to_string(test.Second));
    TRecordingLibrary library;
    TCrossSectionSoilElemList cut;
    cut.Add(polygonOf({TVrkPointRec{test.First, 0, 0}, TVrkPointRec{1, 0, 0}, TVrkPointRec{1, 1, 0}}));
    cut.Add(polygonOf({TVrkPointRec{test.Second, 0, 0}, TVrkPointRec{1, 1, 0}, TVrkPointRec{0, 1, 0}}));
    const std::unique_ptr<TCenterLinePointLists> lists =
        TCenterLineDetection::CreateCenterLinesForCrossSection(cut, ById({element}), {0, 0, 1, 0});
    ASSERT_NE(lists, nullptr);
    // Only the corners at First and Second can be counted: the middles next to them lie near x =
    // 0.56 or at y = 0.5.
    std::size_t nearOrigin = 0;
    for (std::size_t i = 0; i < library.Points.size(); i += 3)
      if (library.Points[i] < 0.2 && std::fabs(library.Points[i + 1]) < 1e-9) ++nearOrigin;
    EXPECT_EQ(nearOrigin, test.NearOrigin);
    // Joined points change the indices but not their number, so both polygons keep all their
    // sub-triangles.
    EXPECT_EQ(library.Mesh.size(), 2u * 4 * 3) << "four sub-triangles each";
    EXPECT_TRUE(library.Contour.empty());
  }
}

TEST(CenterLineDetection, ThinningOfCutLines) {
  TCenterLinePointLists lists(2);
  for (int i = 0; i < 40; ++i) lists[0].push_back({0.25 * i, 1, 2});
  for (int i = 0; i < 100; ++i) lists[1].push_back({std::cos(0.03 * i), std::sin(0.03 * i), 0});
  // Kept for comparison, since ThinPointLists changes the lists in place.
  const std::vector<TVrkPointRec> curved = lists[1];
  TCenterLineDetection::ThinPointLists(lists);
  // 39 spacings of 0.25 over 9.75: a kept point lies more than 9.75 / 32
  // beyond the last, which is every second one.
  std::vector<double> expected{0};
  // The threshold is 9.75 / 32 = 0.305, so a step of 0.25 is too short and one of 0.5 is enough.
  // The last point, 9.75, is kept though it lies only 0.25 beyond 9.5, so the line keeps its full
  // length; 21 points remain.
  for (int i = 2; i < 39; i += 2) expected.push_back(0.25 * i);
  expected.push_back(9.75);
  ASSERT_EQ(lists[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(lists[0][i].X, expected[i]);
  EXPECT_EQ(lists[1].size(), curved.size()) << "100 < 128: unchanged";
}

}  // namespace
}  // namespace vrk::results
