// The legend range through the in-house results library's range queries: a
// fake library answers the four queries from plain tables, so the tests
// see what the calculator selects, asks and merges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "visualization/tests/model_3d_fixture.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization::model3d_test {
namespace {

// Each query answers the extremes over the given ids from a value table
// (first id wins ties); the calls are logged.
class TFakeRangeLibrary : public IResultRangeLibrary {
 public:
  // An index exists just for the pairs of kind and data size that a test registers; the contour
  // type plays no part. Returning false tells the calculator that the library lacks such a result,
  // so a test chooses which query is reached by what it puts in Indices.
  bool GetResultIndex(model::TContourType, int dataSize, TRangeResultKind kind, std::uint32_t& index) override {
    auto found = Indices.find({kind, dataSize});
    if (found == Indices.end()) return false;
    index = found->second;
    return true;
  }
  TRangeAnswer GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) override {
    Calls.push_back("nodes " + std::to_string(resultIndex) + " " + std::to_string(nodeIds.size()));
    // The ids are kept in the order received, so a test can check order and duplicates as well as
    // the count.
    LastNodes.assign(nodeIds.begin(), nodeIds.end());
    return Extremes(NodeValues, nodeIds, 0);
  }
  TRangeAnswer GetElementNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> elementIds,
                                     std::span<const std::uint32_t> nodeCounts) override {
    Calls.push_back("element nodes " + std::to_string(resultIndex) + " " + std::to_string(elementIds.size()));
    EXPECT_EQ(elementIds.size(), nodeCounts.size());
    // The elements of these scenes are 10-node tetrahedra, so another count would mean that counts
    // and ids no longer belong together.
    for (std::uint32_t count : nodeCounts) EXPECT_EQ(count, 10u);
    // The bases 1000, 2000 and 3000 make point ids tell which query they came from: element 4
    // answers 1004 here and 2004 from the stress points.
    return Extremes(ElementValues, elementIds, 1000);
  }
  TRangeAnswer GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t perElement,
                                     std::span<const std::uint32_t> elementIds) override {
    Calls.push_back("stress points " + std::to_string(resultIndex) + " " + std::to_string(perElement));
    return Extremes(ElementValues, elementIds, 2000);
  }
  TRangeAnswer GetMaterialPointsMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> clusterIds) override {
    Calls.push_back("material points " + std::to_string(clusterIds.size()));
    // Just this query can fail, and it does so after logging. An element query made before it has
    // already answered, which lets a test look for a half-published range.
    if (Fail) throw EVisualizationError("material-point range query failed");
    return Extremes(ClusterValues, clusterIds, 3000);
  }

  // Walks the ids in the order given and looks each one up. With {1: 5, 2: 8} and ids 1, 2 the
  // minimum is 5 with element 1 and the maximum 8 with element 2. Strict comparisons leave the
  // first id in place on a tie.
  TRangeAnswer Extremes(const std::map<std::uint32_t, double>& table, std::span<const std::uint32_t> ids,
                        std::uint64_t pointBase) {
    TRangeAnswer answer;
    for (std::uint32_t id : ids) {
      auto found = table.find(id);
      // An id without a value is skipped; if that holds for the whole list, Found stays false and
      // the answer carries no range.
      if (found == table.end()) continue;
      if (!answer.Found || found->second < answer.Min) {
        answer.Min = found->second;
        answer.MinPointId = pointBase + id;
        answer.MinElementId = id;
      }
      if (!answer.Found || found->second > answer.Max) {
        answer.Max = found->second;
        answer.MaxPointId = pointBase + id;
        answer.MaxElementId = id;
      }
      // Set after both comparisons, so that the first value found becomes minimum and maximum at
      // once. Set between them, the first value would be compared with a maximum that was never
      // filled.
      answer.Found = true;
    }
    return answer;
  }

  // Maps a result kind and data size to the index the library reports; a missing pair means the
  // library has no such result.
  std::map<std::pair<TRangeResultKind, int>, std::uint32_t> Indices;
  std::map<std::uint32_t, double> NodeValues;
  std::map<std::uint32_t, double> ElementValues;
  std::map<std::uint32_t, double> ClusterValues;
  std::vector<std::string> Calls;
  std::vector<std::uint32_t> LastNodes;
  bool Fail = false;
};

// A single-cell scene of six tetrahedra whose results answer through the fake library. The library
// is attached before the calculator is made, and both live as long as the scene object, so tests
// can change the tables between calls.
struct TRangeScene : TModel3DScene {
  TRangeScene() : TModel3DScene(1, 2, model::ctUtot) {
    Results.Library = &Library;
    Calculator =
        std::make_unique<TRodkinMinMaxCalculator>(Results, Project.Model3D.NodeList, &Visibility, Display, true);
  }
  TFakeRangeLibrary Library;
  std::unique_ptr<TRodkinMinMaxCalculator> Calculator;
};

TEST(RodkinMinMaxCalculator, NodeRangeLeavesOutMiddleNodesAndKeepsNoElements) {
  TRangeScene scene;
  scene.Library.Indices[{TRangeResultKind::rrkFullyContinuous, 1}] = 7;
  // Middle nodes get values too, so leaving them out has to be the calculator's choice and not the
  // result of a missing table entry.
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    scene.Library.NodeValues[static_cast<std::uint32_t>(node.ID())] = node.Coord().X + node.Coord().Y;
  scene.Calculator->CalculateMinMaxDeformedMesh();
  // The 8 corner nodes of the cube; its mid-edge nodes are middle nodes.
  EXPECT_EQ(scene.Library.LastNodes.size(), 8u);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 0);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 2);
  // The value x + y is 0 at both corners with x = y = 0; the first one asked for keeps the tie.
  EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), 1);
  // The fake fills in an element id even for nodes, so -1 shows that the calculator drops it: a
  // range over nodes names no element.
  EXPECT_EQ(scene.Display.ElementNumberMinValue(), -1);
  EXPECT_EQ(scene.Display.MinMeshPointType(), TMeshPointType::mptNode);
}

// The deformed mesh of a view that hides some elements: the corner nodes of
// the elements it draws, each once, in the node list's order.
TEST(RodkinMinMaxCalculator, TheDeformedMeshRangeAsksForTheCornerNodesOfTheShownElements) {
  TRangeScene scene;
  scene.Library.Indices[{TRangeResultKind::rrkFullyContinuous, 1}] = 7;
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    scene.Library.NodeValues[static_cast<std::uint32_t>(node.ID())] = node.Coord().X + node.Coord().Y;
  const model::TSoilElemList& elements = scene.Mesh.Elements;
  // Only the first element drawn: the others hidden, inactive or filtered.
  for (int i = 1; i < elements.Count(); ++i)
    if (i % 3 == 0)
      elements.Items(i)->SetIsActive(false);
    else if (i % 3 == 1)
      scene.Visibility.Hidden.insert(elements.Items(i));
    else
      elements.Items(i)->SetIsFiltered(true);
  // Collected by ID in a set, used for membership alone; its order is not the expected one.
  std::set<std::int32_t> corners;
  for (const model::TNode* node : elements.Items(0)->Nodes())
    if (!node->SoilMiddleNode()) corners.insert(node->ID());
  std::vector<std::uint32_t> expected;
  double highest = -1e100;
  // Walking the node list, and not the element's nodes, puts the expected ids in list order and
  // takes each node once.
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    if (corners.contains(node.ID())) {
      expected.push_back(static_cast<std::uint32_t>(node.ID()));
      highest = std::max(highest, node.Coord().X + node.Coord().Y);
    }
  // A tetrahedron has four corners; this guards the expectation itself before it is compared.
  ASSERT_EQ(expected.size(), 4u);
  scene.Calculator->CalculateMinMaxDeformedMesh();
  EXPECT_EQ(scene.Library.LastNodes, expected);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), highest);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), -1);
}

TEST(RodkinMinMaxCalculator, ElementRangesSkipHiddenInactiveAndFilteredElements) {
  TRangeScene scene;
  scene.Library.Indices[{TRangeResultKind::rrkDiscontinuous, 1}] = 3;
  // Element ids count from 1 while list positions count from 0, so position 5 is id 6. Leaving out
  // positions 0, 1, 4 and 5 removes ids 1, 2, 5 and 6 and keeps 3 and 4, with values 30 and 40.
  for (std::uint32_t e = 1; e <= 6; ++e) scene.Library.ElementValues[e] = 10.0 * e;
  scene.Visibility.Hidden.insert(scene.Mesh.Elements.Items(5));
  scene.Mesh.Elements.Items(0)->SetIsActive(false);
  scene.Mesh.Elements.Items(4)->SetIsFiltered(true);
  scene.Results.ResultFiltered.insert(scene.Mesh.Elements.Items(1));
  // Smoothing on and only unsmoothed results: those are used.
  scene.Display.SetUseSmoothing(true);
  scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot);
  EXPECT_EQ(scene.Calculator->RelevantFEMSoilElements(), (std::vector<std::uint32_t>{3, 4}));
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 30);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 40);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), 4);
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), 1004);
  // One call with index 3 and two elements: the range comes from a single query over the whole
  // selection, not from one query per element.
  EXPECT_EQ(scene.Library.Calls, (std::vector<std::string>{"element nodes 3 2"}));
}

TEST(RodkinMinMaxCalculator, TheElementPassRecordsWhatItAskedOfEachElement) {
  TRangeScene scene;
  scene.Library.Indices[{TRangeResultKind::rrkDiscontinuous, 1}] = 3;
  const model::TSoilElemList& elements = scene.Mesh.Elements;
  ASSERT_EQ(elements.Count(), 6);
  scene.Visibility.Hidden.insert(elements.Items(5));
  elements.Items(0)->SetIsActive(false);
  elements.Items(4)->SetIsFiltered(true);
  // Hidden and inactive: inactive wins, as the visibility is not asked.
  elements.Items(2)->SetIsActive(false);
  scene.Visibility.Hidden.insert(elements.Items(2));
  // Filtered from the results only: still visible.
  scene.Results.ResultFiltered.insert(elements.Items(1));
  // The fill value 77 makes entries that the pass did not write stand out.
  std::vector<std::uint8_t> recorded(6, 77);
  scene.Calculator->RecordVisibility(recorded);
  // Handing over the vector does not count as recording; the flag turns true when a pass has
  // filled it.
  EXPECT_FALSE(scene.Calculator->VisibilityRecorded());
  scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot);
  EXPECT_TRUE(scene.Calculator->VisibilityRecorded());
  using C = TRodkinMinMaxCalculator;
  // By position: 0 is inactive, 1 is filtered from the results and still recorded as visible, 2 is
  // inactive although also hidden, 3 is visible, 4 is filtered before its visibility is asked, and
  // 5 is hidden.
  EXPECT_EQ(recorded, (std::vector<std::uint8_t>{C::kInactive, C::kVisible, C::kInactive, C::kVisible,
                                                 C::kVisibilityNotAsked, C::kHidden}));
  // A record of another size than the list is left alone, and taking the
  // record back stops the recording.
  std::vector<std::uint8_t> wrongSize(5, 77);
  scene.Calculator->RecordVisibility(wrongSize);
  scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot);
  // The flag speaks for the latest pass, so the earlier success must not linger once a record does
  // not fit.
  EXPECT_FALSE(scene.Calculator->VisibilityRecorded());
  EXPECT_EQ(wrongSize, std::vector<std::uint8_t>(5, 77));
  scene.Calculator->RecordVisibility({});
  // With nothing hidden any more, a pass that still wrote to the first record would turn its last
  // entry from hidden to visible. The check at the end finds it unchanged.
  scene.Visibility.Hidden.clear();
  scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot);
  EXPECT_FALSE(scene.Calculator->VisibilityRecorded());
  EXPECT_EQ(recorded[5], C::kHidden);
}

TEST(RodkinMinMaxCalculator, ASelectionOverManyBlocksIsTheOneOfAWalkInListOrder) {
  // 3072 elements, looked at in several blocks; hidden, inactive and
  // result-filtered ones in every block, then others on a second call,
  // then all of them (taken as the blocks wrote them), others again (in
  // the room the whole selection left) and all again.
  TModel3DScene scene(8, 2, model::ctUtot);
  TFakeRangeLibrary library;
  library.Indices[{TRangeResultKind::rrkDiscontinuous, 1}] = 3;
  scene.Results.Library = &library;
  // One calculator serves the whole sequence, so ids or room left over from one selection would
  // show up in the next.
  TRodkinMinMaxCalculator calculator(scene.Results, scene.Project.Model3D.NodeList, &scene.Visibility, scene.Display,
                                     true);
  const model::TSoilElemList& elements = scene.Mesh.Elements;
  // 8 x 8 x 8 cells of 6 tetrahedra give 3072 elements.
  ASSERT_GT(elements.Count(), 3000);
  for (const int pass : {0, 1, -1, 0, -1, 1}) {
    SCOPED_TRACE(pass);
    scene.Visibility.Hidden.clear();
    scene.Results.ResultFiltered.clear();
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < elements.Count(); ++i) {
      model::TSoilElem* soilElem = elements.Items(i);
      // Activity is stored in the elements and outlasts a pass, so it is reset here; the two sets
      // were cleared above.
      soilElem->SetIsActive(true);
      // A negative pass selects everything. Otherwise the remainders depend on the pass, so the
      // gaps move: element 3 is hidden in pass 0 (3 % 7 = 3) and selected in pass 1, where none of
      // its remainders match.
      if (pass < 0)
        expected.push_back(static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex()));
      else if (i % 7 == 3 + pass)
        scene.Visibility.Hidden.insert(soilElem);
      else if (i % 11 == 5 - pass)
        soilElem->SetIsActive(false);
      else if (i % 13 == 2 + 3 * pass)
        scene.Results.ResultFiltered.insert(soilElem);
      else
        expected.push_back(static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex()));
    }
    calculator.CalculateMinMaxSoilNodes(model::ctUtot);
    // Comparing whole vectors checks the order too: blocks joined in another sequence would fail
    // even with the right ids.
    EXPECT_EQ(calculator.RelevantFEMSoilElements(), expected);
    EXPECT_EQ(calculator.StressPointCountPerElement(), 4u);
  }
}

// The scene's results over a list that owns the cube's elements, so that
// it can keep their activity by position (TSoilElemList::BindActivity).
class TOwningListResults : public TFake3DResults {
 public:
  // Ownership passes from the mesh to the list, which is created as owning; mesh.Owned keeps its
  // length but holds null pointers afterwards, so it must not be used to reach elements. Activity
  // is bound last, when each element has its final position.
  explicit TOwningListResults(cube_mesh::TCubeTetraMesh& mesh) : TFake3DResults(mesh) {
    for (auto& owned : mesh.Owned) Owning.Add(owned.release());
    Owning.BindActivity();
  }
  // The calculator gets its elements through this call, so the override is what makes it see the
  // list with bound activity.
  const model::TSoilElemList& SoilElements() override { return Owning; }
  model::TSoilElemList Owning{true};
};

TEST(RodkinMinMaxCalculator, ActivityKeptByTheListIsReadWhereTheElementsWouldAnswer) {
  // Over several blocks, the activity changed between the calls through
  // the elements, which write it into the list's array.
  TModel3DScene scene(8, 2, model::ctUtot);
  TFakeRangeLibrary library;
  library.Indices[{TRangeResultKind::rrkDiscontinuous, 1}] = 3;
  TOwningListResults results(scene.Mesh);
  results.Library = &library;
  const model::TSoilElemList& elements = results.Owning;
  ASSERT_GT(elements.Count(), 3000);
  // The activity array must have one entry per element, since it is read by position.
  ASSERT_EQ(elements.Activity().size(), static_cast<std::size_t>(elements.Count()));
  TRodkinMinMaxCalculator calculator(results, scene.Project.Model3D.NodeList, &scene.Visibility, scene.Display, true);
  using C = TRodkinMinMaxCalculator;
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    scene.Visibility.Hidden.clear();
    std::vector<std::uint32_t> expected;
    std::vector<std::uint8_t> expectedRecord;
    for (int i = 0; i < elements.Count(); ++i) {
      model::TSoilElem* soilElem = elements.Items(i);
      // The inactive positions shift with each pass: 0, 5, 10 in pass 0 and 4, 9, 14 in pass 1. An
      // activity array that did not follow the elements would give the former selection.
      const bool active = (i + pass) % 5 != 0;
      soilElem->SetIsActive(active);
      const bool hidden = i % 9 == pass;
      if (hidden) scene.Visibility.Hidden.insert(soilElem);
      if (active && !hidden) expected.push_back(static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex()));
      // Inactive is tested before hidden. Element 0 is both in pass 0 and must be recorded as
      // inactive.
      expectedRecord.push_back(!active ? C::kInactive : hidden ? C::kHidden : C::kVisible);
    }
    std::vector<std::uint8_t> recorded(expectedRecord.size(), 77);
    calculator.RecordVisibility(recorded);
    calculator.CalculateMinMaxSoilNodes(model::ctUtot);
    // The record is a local of this pass, so the calculator has to let go of it before the vector
    // is destroyed.
    calculator.RecordVisibility({});
    EXPECT_EQ(calculator.RelevantFEMSoilElements(), expected);
    EXPECT_EQ(recorded, expectedRecord);
  }
}

TEST(RodkinMinMaxCalculator, StressPointAndPrincipalRangesAskTheirDataSize) {
  TRangeScene scene;
  // The same kind is registered with data sizes 1 and 3 under different indices, so the index in
  // the log shows which size was asked for.
  scene.Library.Indices[{TRangeResultKind::rrkStressPoint, 1}] = 4;
  scene.Library.Indices[{TRangeResultKind::rrkStressPoint, 3}] = 5;
  // Negative values falling with the id put the minimum, -6, at the last element.
  for (std::uint32_t e = 1; e <= 6; ++e) scene.Library.ElementValues[e] = -1.0 * e;
  scene.Calculator->CalculateMinMaxSoilStressPoints(model::ctSigxxE);
  EXPECT_EQ(scene.Display.MinMeshPointType(), TMeshPointType::mptStress);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), -6);
  scene.Calculator->CalculateMinMaxPrincipalDirections(model::ctSigxxE);
  // The first number is the result index, 4 for the single value and 5 for the principal
  // directions; the second is the number of stress points per element.
  EXPECT_EQ(scene.Library.Calls, (std::vector<std::string>{"stress points 4 4", "stress points 5 4"}));
  EXPECT_EQ(scene.Calculator->StressPointCountPerElement(), 4u);
}

TEST(RodkinMinMaxCalculator, MaterialPointClustersCountOnceAndEqualMinimaKeepTheFirstIds) {
  TRangeScene scene;
  scene.Library.Indices[{TRangeResultKind::rrkDiscontinuous, 1}] = 3;
  scene.Library.Indices[{TRangeResultKind::rrkMaterialPoint, 1}] = 9;
  scene.Library.ElementValues = {{1, 5.0}, {2, 8.0}};
  // Both remaining clusters: cluster 2 of material-point elements.
  std::vector<std::unique_ptr<model::TSoilElem3DTetra>> mpm;
  for (int i = 0; i < 3; ++i) {
    auto elem = std::make_unique<model::TSoilElem3DTetra>(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(50 + i),
                                                          model::TSoilElemOptions{model::seoIsInMPMCluster});
    elem->SetNodes(scene.Mesh.Owned[0]->Nodes());
    elem->SetIsActive(true);
    // Position 1 in the cluster list is cluster 2, the id under which the value is stored below.
    elem->SetCluster(&scene.Mesh.Clusters.Items(1));
    scene.Mesh.Elements.Add(elem.get());
    mpm.push_back(std::move(elem));
  }
  // The same value as the element minimum, so the result depends on which of the two is kept on a
  // tie.
  scene.Library.ClusterValues = {{2, 5.0}};
  scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot);
  // Three elements share the cluster, which must be asked for once.
  EXPECT_EQ(scene.Calculator->RelevantMPMClusters().size(), 1u);
  // The element minimum 5 came first; the equal material-point one does
  // not take its place.
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 5);
  EXPECT_EQ(scene.Display.MinMeshPointType(), TMeshPointType::mptNode);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 8);
  // A failing library call raises and publishes nothing.
  scene.Library.Fail = true;
  // A minimum of -50 now comes from the element query, which answers before the failing one. Were
  // the range published step by step, -50 would show in the display.
  scene.Library.ElementValues = {{1, -50.0}};
  EXPECT_THROW(scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot), EVisualizationError);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 5);
  // The list must drop its pointers while the elements still exist, since they are destroyed
  // before the scene.
  for (std::size_t i = 0; i < 3; ++i) scene.Mesh.Elements.Delete(scene.Mesh.Elements.Count() - 1);
}

TEST(RodkinMinMaxCalculator, NothingFoundPublishesTheEmptyRangeAndElementValuesRaise) {
  TRangeScene scene;
  // No index is registered, so the library offers no result. The published range then has its
  // minimum above its maximum, and the point id is -1.
  scene.Calculator->CalculateMinMaxSoilNodes(model::ctUtot);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 1e100);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), -1e100);
  EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), -1);
  try {
    scene.Calculator->CalculateMinMaxSoil(model::ctUtot);
    FAIL();
  } catch (const EVisualizationError& error) {
    EXPECT_STREQ(error.what(), "CalculateMinMaxSoil is not implemented for rodkin kernel.");
  }
}

TEST(RodkinMinMaxCalculator, TheBuilderAsksTheLibraryWhenItHoldsTheResults) {
  TRangeScene scene;
  scene.Library.Indices[{TRangeResultKind::rrkFullyContinuous, 1}] = 2;
  scene.Library.ElementValues = {{1, -3.0}, {6, 12.0}};
  scene.Display.SetUseSmoothing(true);
  // The field would give a range of 100 to 100, so -3 and 12 can come just from the library.
  scene.Results.Field = [](const TVrkPointRec&) { return 100.0; };
  scene.Build(plot::ptShadings);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), -3);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 12);
  EXPECT_GT(scene.Builder->ContourShadingPlotRecTris()->Count(), 0);
}

// The builder answers the elements' visibility from what the legend
// range's pass recorded in the same build. Each build of one builder over
// a changing scene must draw what a builder that asks every element itself
// draws: a record kept into the next build, or a code read the wrong way,
// shows as other faces.
TEST(RodkinMinMaxCalculator, TheBuilderDrawsTheVisibilityAndActivityOfEachBuild) {
  TModel3DScene scene(4, 2, model::ctUtot);
  TFakeRangeLibrary library;
  library.Indices[{TRangeResultKind::rrkFullyContinuous, 1}] = 2;
  library.ElementValues = {{1, 0.0}, {2, 3.0}};
  scene.Results.Library = &library;
  scene.Results.Version = 5;
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X + 2 * p.Y; };
  scene.SetLegend(0, 3, 6);
  const model::TSoilElemList& elements = scene.Mesh.Elements;
  const int count = elements.Count();
  // Builds into fresh plot data and returns the contour triangles and the soil triangles. The plot
  // data ends with this call, so the triangles are read out before returning, and a builder needs
  // new plot data before it builds again.
  auto drawn = [&](TVisualizationModel3D& builder) {
    scene.Display.SetPlotType(plot::ptShadings);
    plot::TPlotData data;
    builder.SetPlotData(&data);
    builder.BuildPlotData();
    return std::make_pair(Triangles(*builder.ContourShadingPlotRecTris()), Triangles(*builder.SoilPlotRecTris()));
  };
  // Each change works on the state the step before it left, so the order of the cases matters.
  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  const std::vector<TCase> cases = {
      {"all shown", [] {}},
      {"a corner block hidden",
       [&] {
         for (int i = 0; i < count; ++i)
           if (elements.Items(i)->Nodes()[0]->Coord().X < 0.5 && elements.Items(i)->Nodes()[0]->Coord().Z < 0.5)
             scene.Visibility.Hidden.insert(elements.Items(i));
       }},
      {"shown again", [&] { scene.Visibility.Hidden.clear(); }},
      {"every third inactive",
       [&] {
         for (int i = 0; i < count; i += 3) elements.Items(i)->SetIsActive(false);
       }},
      {"inactive and hidden ones active again, others hidden",
       [&] {
         for (int i = 0; i < count; ++i) {
           // Undoes the inactive elements of the step before while hiding positions 1, 6, 11 and
           // so on, so both kinds of state change between two builds.
           elements.Items(i)->SetIsActive(true);
           if (i % 5 == 1) scene.Visibility.Hidden.insert(elements.Items(i));
         }
       }},
      {"filtered ones",
       [&] {
         scene.Visibility.Hidden.clear();
         for (int i = 0; i < count; i += 4) elements.Items(i)->SetIsFiltered(true);
       }},
  };
  for (const TCase& step : cases) {
    SCOPED_TRACE(step.Name);
    step.Change();
    const auto kept = drawn(*scene.Builder);
    // Without the library nothing is recorded: every element is asked.
    scene.Results.Library = nullptr;
    // A new builder for each step has no earlier build to carry anything over from.
    TVisualizationModel3D reference(scene.Display, scene.Project, &scene.Visibility, scene.Results);
    reference.SetPlotWorld(&scene.Camera);
    const auto expected = drawn(reference);
    // Put back so that the next step's build records visibility again; otherwise both builders
    // would ask the elements and the comparison would prove nothing.
    scene.Results.Library = &library;
    // Two empty drawings would also be equal, so the reference must have drawn something.
    EXPECT_FALSE(expected.first.empty());
    EXPECT_EQ(kept.first, expected.first);
    EXPECT_EQ(kept.second, expected.second);
  }
}

}  // namespace
}  // namespace vrk::visualization::model3d_test
