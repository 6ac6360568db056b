// The 3D builder over a loaded project: the footing3d reference project
// (a 10 m x 10 m x 5 m box of 750 ten-node tetrahedra, 1331 nodes on a
// 1 m x 1 m x 0.5 m grid, fixities on the sides and the bottom; see its
// README.txt) read by the loaders and answered by TModel3DResults.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_symbols.h"
#include "visualization/model_3d_data_results.h"
#include "visualization/tests/model_3d_fixture.h"

// The opened-project helper of the results tests reads its projects from
// the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")
#include "results/tests/numpy_reference.h"

namespace vrk::visualization::model3d_test {
namespace {

using results::data_loader_testing::kFooting3D;
using results::data_loader_testing::TOpenedProjectCopy;

class Model3DLoadedProject : public ::testing::Test {
 protected:
  Model3DLoadedProject() : Project(kFooting3D, model::TCallType::CalculationResults), Scene(1, 1, model::ctUtot) {}

  void SetUp() override {
    Loader = Project.NewLoader();
    ASSERT_TRUE(Loader->Load(2, 1)) << Loader->LoadProblems();
    ASSERT_EQ(Project.Model->SoilElementList().Count(), 750);
    Results = std::make_unique<TModel3DResults>(*Project.Model);
    Scene.Builder = std::make_unique<TVisualizationModel3D>(Scene.Display, Scene.Project, &Scene.Visibility, *Results);
    Scene.Builder->SetPlotWorld(&Scene.Camera);
  }

  TOpenedProjectCopy Project;
  TModel3DScene Scene;
  std::unique_ptr<results::TDataLoader> Loader;
  std::unique_ptr<TModel3DResults> Results;
};

TEST_F(Model3DLoadedProject, TheSurfaceIsTheBoxWithItsFixitiesPointingOutward) {
  const TModel3DNodeLists& lists = Results->NodeLists();
  ASSERT_EQ(lists.FixationsX.size(), 341u);
  ASSERT_EQ(lists.FixationsY.size(), 341u);
  ASSERT_EQ(lists.FixationsZ.size(), 121u);
  Scene.Display.FlagManager()->SetGeometryFlags({3, 10});
  Scene.Build(plot::ptNone);

  // The material faces cover the box: 2 x 10 x 10 + 4 x 10 x 5 m2.
  double area = 0;
  for (const auto& triangle : Triangles(*Scene.Builder->SoilPlotRecTris())) area += TriangleArea(triangle);
  EXPECT_NEAR(area, 400, 1e-4);

  // X: 121 nodes on x = 10 (outward +x), 121 on x = 0, the other 99 on the
  // bottom (no x part in the normal); Y alike; Z: the 121 bottom nodes.
  std::map<plot::TFixityType, int> counts;
  for (const auto& rec : Scene.Data->GetPlotElementList(plot::layerGeo))
    if (const auto* fixity = dynamic_cast<const plot::TPlotRecSymbolFixation*>(rec.get()))
      ++counts[fixity->FixityType()];
  using enum plot::TFixityType;
  EXPECT_EQ(counts,
            (std::map<plot::TFixityType, int>{
                {ftX, 99}, {ftXPos, 121}, {ftXNeg, 121}, {ftY, 99}, {ftYPos, 121}, {ftYNeg, 121}, {ftZNeg, 121}}));

  // One node symbol per surface node of the 11 x 11 x 11 node grid.
  ASSERT_NE(Scene.Data->PlotRecNodeCollection(), nullptr);
  EXPECT_EQ(Scene.Data->PlotRecNodeCollection()->Count(), 11 * 11 * 11 - 9 * 9 * 9);

  // The stress points next to the surface: every stress point but those at
  // the 4 x 4 x 4 inner box corners, each of which 24 tetrahedra share.
  const auto* collection = Scene.Data->PlotRecStressPointCollection();
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->Count(), 3000 - 64 * 24);
}

// The same results without range queries: the builder searches itself.
class TOwnSearchResults : public TModel3DResults {
 public:
  using TModel3DResults::TModel3DResults;
  IResultRangeLibrary* RangeLibrary() override { return nullptr; }
};

struct TLegendRange {
  double Min = 0;
  double Max = 0;
  std::int32_t MinPoint = 0;
  std::int32_t MaxPoint = 0;
  std::int32_t MinElement = 0;
  std::int32_t MaxElement = 0;
  TMeshPointType MinType{};
  TMeshPointType MaxType{};
  bool operator==(const TLegendRange&) const = default;
};

TLegendRange LegendRangeOf(const TDisplayManager& display) {
  return {display.MinDisplayedValue(),       display.MaxDisplayedValue(),     display.MeshPointNumberMinValue(),
          display.MeshPointNumberMaxValue(), display.ElementNumberMinValue(), display.ElementNumberMaxValue(),
          display.MinMeshPointType(),        display.MaxMeshPointType()};
}

std::ostream& operator<<(std::ostream& out, const TLegendRange& r) {
  return out << "[" << r.Min << " at " << r.MinPoint << "/" << r.MinElement << ", " << r.Max << " at " << r.MaxPoint
             << "/" << r.MaxElement << "]";
}

// One legend: the quantity, the plot type and the smoothing switch.
struct TRangeCase {
  model::TContourType ContourType;
  plot::TPlotType PlotType;
  bool Smoothing;
};

// The floats and colours of a build's bands (and contour lines), in order.
struct TDrawn {
  std::vector<float> Vectors;
  std::vector<std::int32_t> Colours;
  bool operator==(const TDrawn&) const = default;
};

template <class Batch>
void AppendDrawn(TDrawn& drawn, const Batch* batch, int floatsPerItem) {
  if (batch == nullptr) return;
  for (int i = 0; i < batch->Count() * floatsPerItem; ++i) drawn.Vectors.push_back(batch->GetVectorValueAt(i));
  for (int i = 0; i < batch->Count(); ++i) drawn.Colours.push_back(batch->GetColorAt(i));
}

class Model3DLoadedRange : public Model3DLoadedProject {
 protected:
  void SetUp() override {
    Model3DLoadedProject::SetUp();
    LoadShownGroups();
    OwnResults = std::make_unique<TOwnSearchResults>(*Project.Model);
    Own.Builder = std::make_unique<TVisualizationModel3D>(Own.Display, Own.Project, &Own.Visibility, *OwnResults);
    Own.Builder->SetPlotWorld(&Own.Camera);
  }

  // The stresses are read when a view first asks for them, into the
  // buffers that the model prepares for the groups it is told of; so again
  // after a step change.
  void LoadShownGroups() {
    const results::TResultGroupSet needed =
        results::CreateContourList({model::ctUtot, model::ctSigzzE, model::ctPrincipalEffectiveStress, model::ctPWater,
                                    model::ctPActive, model::ctGWHead});
    Project.Model->SetLoadedResultGroups(needed);
    ASSERT_TRUE(Loader->LoadResultGroups(needed)) << Loader->LoadProblems();
  }

  // Shows the legend's quantity in the scene and builds it; what the build
  // drew: its bands and lines, float for float and colour for colour, and
  // the IDs of the stress points shown.
  static TDrawn BuildDrawn(TModel3DScene& scene, const TRangeCase& legend) {
    scene.Report.SetScalarContour(0, legend.ContourType);
    scene.Display.SetDisplayType(nullptr);
    scene.Display.SetDisplayType(&scene.Report);
    scene.Display.SetUseSmoothing(legend.Smoothing);
    scene.Build(legend.PlotType);
    TDrawn drawn;
    AppendDrawn(drawn, scene.Builder->ContourShadingPlotRecTris(), 9);
    AppendDrawn(drawn, scene.Builder->IsoPlotRecLinePieces(), 6);
    if (const plot::TPlotRecStressPointCollection* points = scene.Data->PlotRecStressPointCollection())
      for (int i = 0; i < points->Count(); ++i) drawn.Colours.push_back(points->GetStressPoint(i).GetID());
    return drawn;
  }

  // Finds the legend range in both views (the step of a build that does);
  // answers the range-query one.
  TLegendRange BuildBoth(const TRangeCase& legend) {
    for (TModel3DScene* scene : {&Scene, &Own}) {
      scene->Report.SetScalarContour(0, legend.ContourType);
      // The display state takes the report's quantity when it is given it.
      scene->Display.SetDisplayType(nullptr);
      scene->Display.SetDisplayType(&scene->Report);
      scene->Display.SetUseSmoothing(legend.Smoothing);
      scene->Display.SetPlotType(legend.PlotType);
      scene->Builder->CalcMinMax();
    }
    const TLegendRange queried = LegendRangeOf(Scene.Display);
    EXPECT_EQ(queried, LegendRangeOf(Own.Display)) << "quantity " << legend.ContourType;
    return queried;
  }

  // numpy's extremes of the values and where they lie first.
  static std::vector<double> NumpyExtremes(const std::vector<double>& values) {
    return results::testing::NumpyReference("extremes", values);
  }
  // The answer holds numpy's extremes of the values walked, at the places
  // ("where": point and element) of their first positions.
  static void ExpectNumpys(const TRangeAnswer& answer, const std::vector<double>& values,
                           const std::vector<std::pair<std::uint64_t, std::uint64_t>>& where) {
    const std::vector<double> expected = NumpyExtremes(values);
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_TRUE(answer.Found);
    EXPECT_EQ(answer.Min, expected[0]);
    EXPECT_EQ(answer.Max, expected[2]);
    EXPECT_EQ(std::make_pair(answer.MinPointId, answer.MinElementId), where[static_cast<std::size_t>(expected[1])]);
    EXPECT_EQ(std::make_pair(answer.MaxPointId, answer.MaxElementId), where[static_cast<std::size_t>(expected[3])]);
  }

  TModel3DScene Own{1, 1, model::ctUtot};
  std::unique_ptr<TOwnSearchResults> OwnResults;
};

TEST_F(Model3DLoadedRange, TheStepsRangeQueriesGiveTheBuildersOwnRange) {
  // Node quantities and stresses at nodes (smoothed or not) and at stress
  // points, and the principal values of the stress-point glyphs.
  const TRangeCase cases[] = {
      {model::ctUtot, plot::ptShadings, false},
      {model::ctUtot, plot::ptShadings, true},
      {model::ctUz, plot::ptContourLines, true},
      {model::ctUz, plot::ptColorContourLines, false},
      {model::ctUtot, plot::ptNodeArrows, false},
      {model::ctSigzzE, plot::ptShadings, false},
      {model::ctSigxxE, plot::ptShadings, true},
      {model::ctSigzzE, plot::ptStressPointColoring, false},
      {model::ctPrincipalEffectiveStress, plot::ptPrincipalDirections, false},
      {model::ctPWater, plot::ptShadings, false},
      {model::ctPActive, plot::ptShadings, false},
      {model::ctGWHead, plot::ptShadings, false},
      {model::ctPWater, plot::ptShadings, true},
  };
  for (const TRangeCase& legend : cases) {
    SCOPED_TRACE(testing::Message() << "quantity " << legend.ContourType << ", plot type " << legend.PlotType);
    const TLegendRange range = BuildBoth(legend);
    EXPECT_LT(range.Min, range.Max) << "quantity " << legend.ContourType;
  }
}

TEST_F(Model3DLoadedRange, TheRangeIsNumpysOverTheShownValues) {
  results::TDataModel& model = *Project.Model;
  const model::TSoilElemList& elements = model.SoilElementList();

  // Total displacement at the element nodes, element by element.
  std::vector<double> values;
  std::vector<std::pair<std::int32_t, std::int32_t>> where;
  for (model::TSoilElem* soilElem : elements)
    for (model::TNode* node : soilElem->Nodes()) {
      values.push_back(model.GetSoilNodeContourTypeData(model::ctUtot, soilElem, node, 0, NAN, false));
      where.emplace_back(node->ID(), soilElem->GlobalID().AsOneBasedIndex());
    }
  TLegendRange range = BuildBoth({model::ctUtot, plot::ptShadings, false});
  std::vector<double> expected = NumpyExtremes(values);
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_DOUBLE_EQ(range.Min, expected[0]);
  EXPECT_DOUBLE_EQ(range.Max, expected[2]);
  EXPECT_EQ(std::make_pair(range.MinPoint, range.MinElement), where[static_cast<std::size_t>(expected[1])]);
  EXPECT_EQ(std::make_pair(range.MaxPoint, range.MaxElement), where[static_cast<std::size_t>(expected[3])]);
  // The settlement grows towards the surface and x = 10, y = 10: no
  // displacement on the bottom, the largest at node 1331 (10, 10, 0).
  EXPECT_EQ(range.Min, 0.0);
  EXPECT_EQ(range.MaxPoint, 1331);

  // The range queries themselves over every element, the vertical
  // displacement: the deepest settlement lies at the surface corner
  // x = 10, y = 10; many bottom nodes share the largest value 0, so the
  // first one met must win.
  values.clear();
  std::vector<std::uint32_t> elementIds;
  std::vector<std::uint32_t> nodeCounts;
  for (model::TSoilElem* soilElem : elements) {
    elementIds.push_back(static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex()));
    nodeCounts.push_back(static_cast<std::uint32_t>(soilElem->Nodes().size()));
    for (model::TNode* node : soilElem->Nodes())
      values.push_back(model.GetSoilNodeContourTypeData(model::ctUz, soilElem, node, 0, NAN, false));
  }
  IResultRangeLibrary& library = *Results->RangeLibrary();
  std::uint32_t index = 0;
  ASSERT_TRUE(library.GetResultIndex(model::ctUz, 1, TRangeResultKind::rrkFullyContinuous, index));
  const TRangeAnswer answer = library.GetElementNodesMinMax(index, elementIds, nodeCounts);
  expected = NumpyExtremes(values);
  ASSERT_EQ(expected.size(), 4u);
  ASSERT_TRUE(answer.Found);
  EXPECT_DOUBLE_EQ(answer.Min, expected[0]);
  EXPECT_DOUBLE_EQ(answer.Max, expected[2]);
  const auto place = [](std::uint64_t point, std::uint64_t element) {
    return std::make_pair(static_cast<std::int32_t>(point), static_cast<std::int32_t>(element));
  };
  EXPECT_EQ(place(answer.MinPointId, answer.MinElementId), where[static_cast<std::size_t>(expected[1])]);
  EXPECT_EQ(place(answer.MaxPointId, answer.MaxElementId), where[static_cast<std::size_t>(expected[3])]);
  EXPECT_EQ(answer.MinPointId, 1331u);

  // The vertical effective stress at the stress points: geostatic, so many
  // stress points share a value and the first one met must win.
  values.clear();
  where.clear();
  for (model::TSoilElem* soilElem : elements)
    for (int k = 0; k < soilElem->NrStressPoints(); ++k) {
      model::TStressPoint* stressPoint = soilElem->GetStressPoint(k);
      values.push_back(model.GetSoilStressPointContourTypeData(model::ctSigzzE, soilElem, stressPoint, 0, NAN));
      where.emplace_back(stressPoint->ID(), soilElem->GlobalID().AsOneBasedIndex());
    }
  range = BuildBoth({model::ctSigzzE, plot::ptStressPointColoring, false});
  expected = NumpyExtremes(values);
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_DOUBLE_EQ(range.Min, expected[0]);
  EXPECT_DOUBLE_EQ(range.Max, expected[2]);
  EXPECT_EQ(std::make_pair(range.MinPoint, range.MinElement), where[static_cast<std::size_t>(expected[1])]);
  EXPECT_EQ(std::make_pair(range.MaxPoint, range.MaxElement), where[static_cast<std::size_t>(expected[3])]);
  EXPECT_EQ(range.MinType, TMeshPointType::mptStress);
}

TEST_F(Model3DLoadedRange, LongQueriesWalkedInBlocksKeepTheFirstOfEqualExtremes) {
  // A query over more elements than one block of the parallel walk: every
  // element three times, backwards, forwards and backwards again, so that
  // equal extremes lie in several blocks. numpy's first position of the
  // extremes in the walk's order must win.
  results::TDataModel& model = *Project.Model;
  const model::TSoilElemList& elements = model.SoilElementList();
  std::vector<model::TSoilElem*> order(elements.begin(), elements.end());
  std::vector<model::TSoilElem*> walk(order.rbegin(), order.rend());
  walk.insert(walk.end(), order.begin(), order.end());
  walk.insert(walk.end(), order.rbegin(), order.rend());
  std::vector<std::uint32_t> elementIds;
  std::vector<std::uint32_t> nodeCounts;
  for (model::TSoilElem* soilElem : walk) {
    elementIds.push_back(static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex()));
    nodeCounts.push_back(static_cast<std::uint32_t>(soilElem->Nodes().size()));
  }
  ASSERT_GT(elementIds.size(), 2048u);
  IResultRangeLibrary& library = *Results->RangeLibrary();

  // The vertical displacement at the element nodes as they are: the bottom
  // nodes share the largest value 0.
  std::vector<double> values;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> where;
  for (model::TSoilElem* soilElem : walk)
    for (model::TNode* node : soilElem->Nodes()) {
      values.push_back(model.GetSoilNodeContourTypeData(model::ctUz, soilElem, node, 0, NAN, false));
      where.emplace_back(node->ID(), soilElem->GlobalID().AsOneBasedIndex());
    }
  std::uint32_t index = 0;
  ASSERT_TRUE(library.GetResultIndex(model::ctUz, 1, TRangeResultKind::rrkDiscontinuous, index));
  ExpectNumpys(library.GetElementNodesMinMax(index, elementIds, nodeCounts), values, where);

  // The vertical effective stress at the stress points: geostatic, so
  // every layer of stress points shares its value.
  values.clear();
  where.clear();
  for (model::TSoilElem* soilElem : walk)
    for (int k = 0; k < soilElem->NrStressPoints(); ++k) {
      model::TStressPoint* stressPoint = soilElem->GetStressPoint(k);
      values.push_back(model.GetSoilStressPointContourTypeData(model::ctSigzzE, soilElem, stressPoint, 0, NAN));
      where.emplace_back(stressPoint->ID(), soilElem->GlobalID().AsOneBasedIndex());
    }
  ASSERT_TRUE(library.GetResultIndex(model::ctSigzzE, 1, TRangeResultKind::rrkStressPoint, index));
  ExpectNumpys(library.GetStressPointsMinMax(index, 4, elementIds), values, where);
}

TEST_F(Model3DLoadedRange, TheSameElementsWithOtherNodeCountsGiveTheirOwnNodesExtremes) {
  // Every element with all its nodes, then with none of them where it
  // holds node 1331 (the surface corner with the largest settlement) and
  // its corner nodes elsewhere, then all again: each query's own nodes.
  results::TDataModel& model = *Project.Model;
  IResultRangeLibrary& library = *Results->RangeLibrary();
  std::uint32_t index = 0;
  ASSERT_TRUE(library.GetResultIndex(model::ctUtot, 1, TRangeResultKind::rrkDiscontinuous, index));
  for (const bool all : {true, false, true}) {
    SCOPED_TRACE(testing::Message() << (all ? "all nodes" : "no element at node 1331"));
    std::vector<std::uint32_t> elementIds, nodeCounts;
    std::vector<double> values;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> where;
    for (model::TSoilElem* soilElem : model.SoilElementList()) {
      const auto& nodes = soilElem->Nodes();
      const bool atCorner = std::ranges::any_of(nodes, [](const model::TNode* node) { return node->ID() == 1331; });
      elementIds.push_back(static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex()));
      nodeCounts.push_back(all ? static_cast<std::uint32_t>(nodes.size()) : (atCorner ? 0u : 4u));
      for (std::uint32_t k = 0; k < nodeCounts.back(); ++k) {
        values.push_back(model.GetSoilNodeContourTypeData(model::ctUtot, soilElem, nodes[k], 0, NAN, false));
        where.emplace_back(nodes[k]->ID(), elementIds.back());
      }
    }
    const TRangeAnswer answer = library.GetElementNodesMinMax(index, elementIds, nodeCounts);
    ExpectNumpys(answer, values, where);
    EXPECT_EQ(answer.MaxPointId == 1331u, all);
  }
}

TEST_F(Model3DLoadedRange, EachElementAloneGivesTheExtremesOfItsOwnNodes) {
  // One query per element, for node quantities read at the element nodes
  // unsmoothed and for a stress at the nodes: a node whose value the range
  // queries lack or hold wrongly shows in the elements that have it, even
  // where it holds no extreme of the whole mesh. The reference reads each
  // element node through the model; the first of equal values wins.
  results::TDataModel& model = *Project.Model;
  IResultRangeLibrary& library = *Results->RangeLibrary();
  struct TQuantity {
    model::TContourType ContourType;
    TRangeResultKind Kind;
  };
  for (const TQuantity quantity : {TQuantity{model::ctUtot, TRangeResultKind::rrkDiscontinuous},
                                   TQuantity{model::ctUz, TRangeResultKind::rrkDiscontinuous},
                                   TQuantity{model::ctUx, TRangeResultKind::rrkFullyContinuous},
                                   TQuantity{model::ctSigzzE, TRangeResultKind::rrkDiscontinuous}}) {
    SCOPED_TRACE(testing::Message() << "quantity " << quantity.ContourType);
    std::uint32_t index = 0;
    ASSERT_TRUE(library.GetResultIndex(quantity.ContourType, 1, quantity.Kind, index));
    int mismatches = 0;
    for (model::TSoilElem* soilElem : model.SoilElementList()) {
      const auto id = static_cast<std::uint32_t>(soilElem->GlobalID().AsOneBasedIndex());
      const auto count = static_cast<std::uint32_t>(soilElem->Nodes().size());
      double low = INFINITY, high = -INFINITY;
      std::uint64_t lowNode = 0, highNode = 0;
      for (model::TNode* node : soilElem->Nodes()) {
        const double value = model.GetSoilNodeContourTypeData(quantity.ContourType, soilElem, node, 0, NAN, false);
        if (value < low) std::tie(low, lowNode) = std::make_pair(value, static_cast<std::uint64_t>(node->ID()));
        if (value > high) std::tie(high, highNode) = std::make_pair(value, static_cast<std::uint64_t>(node->ID()));
      }
      const TRangeAnswer answer = library.GetElementNodesMinMax(index, std::span(&id, 1), std::span(&count, 1));
      if (!answer.Found || answer.Min != low || answer.Max != high || answer.MinPointId != lowNode ||
          answer.MaxPointId != highNode || answer.MinElementId != id || answer.MaxElementId != id) {
        if (++mismatches <= 3)
          ADD_FAILURE() << "element " << id << ": " << answer.Min << " at " << answer.MinPointId << " .. " << answer.Max
                        << " at " << answer.MaxPointId << ", expected " << low << " at " << lowNode << " .. " << high
                        << " at " << highNode;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(Model3DLoadedRange, HiddenElementsAndANewStepChangeTheRange) {
  // Hiding the top layer (the sand) leaves the clay's range.
  for (TModel3DScene* scene : {&Scene, &Own})
    for (model::TSoilElem* soilElem : Project.Model->SoilElementList())
      if (soilElem->ClusterID() == 1) scene->Visibility.Hidden.insert(soilElem);
  const TLegendRange clay = BuildBoth({model::ctUtot, plot::ptShadings, false});
  EXPECT_GT(clay.MaxElement, 300);

  // Another step: the values kept for the first one are gone.
  for (TModel3DScene* scene : {&Scene, &Own}) scene->Visibility.Hidden.clear();
  const TLegendRange step2 = BuildBoth({model::ctUtot, plot::ptShadings, false});
  ASSERT_TRUE(Loader->Reload(4, 2)) << Loader->LoadProblems();
  const TLegendRange step4 = BuildBoth({model::ctUtot, plot::ptShadings, false});
  EXPECT_NE(step2.Max, step4.Max);
}

// The same results keeping no node values: every corner is asked.
class TUnkeptResults : public TModel3DResults {
 public:
  using TModel3DResults::TModel3DResults;
  results::TNodeValueSource NodeValueSource(model::TContourType, bool) override { return {}; }
};

TEST_F(Model3DLoadedRange, BuildsFromKeptNodeValuesDrawWhatTheModelAnswers) {
  TUnkeptResults unkeptResults(*Project.Model);
  TModel3DScene unkept(1, 1, model::ctUtot);
  unkept.Builder =
      std::make_unique<TVisualizationModel3D>(unkept.Display, unkept.Project, &unkept.Visibility, unkeptResults);
  unkept.Builder->SetPlotWorld(&unkept.Camera);
  const auto build = BuildDrawn;
  // Node quantities (kept) with and without smoothing, shaded and as
  // lines, a stress and the water pressure (not kept); each built twice,
  // the second time from what the first kept.
  const TRangeCase cases[] = {
      {model::ctUtot, plot::ptShadings, false},   {model::ctUtot, plot::ptShadings, true},
      {model::ctUz, plot::ptContourLines, false}, {model::ctUx, plot::ptShadings, false},
      {model::ctSigzzE, plot::ptShadings, false}, {model::ctPWater, plot::ptShadings, false},
  };
  std::vector<TDrawn> step2;
  for (const TRangeCase& legend : cases) {
    SCOPED_TRACE(testing::Message() << "quantity " << legend.ContourType << ", plot type " << legend.PlotType);
    const TDrawn expected = build(unkept, legend);
    ASSERT_FALSE(expected.Vectors.empty());
    EXPECT_EQ(build(Scene, legend), expected);
    EXPECT_EQ(build(Scene, legend), expected);
    step2.push_back(expected);
  }
  // Another step: nothing kept for the first one is drawn.
  ASSERT_TRUE(Loader->Reload(4, 2)) << Loader->LoadProblems();
  LoadShownGroups();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "step 4, quantity " << cases[i].ContourType);
    const TDrawn expected = build(unkept, cases[i]);
    EXPECT_NE(expected, step2[i]);
    EXPECT_EQ(build(Scene, cases[i]), expected);
  }
}

TEST_F(Model3DLoadedRange, AnotherPhaseIsDrawnAsByABuilderNewToTheMesh) {
  const auto build = BuildDrawn;
  const TRangeCase cases[] = {{model::ctUtot, plot::ptShadings, false},
                              {model::ctSigzzE, plot::ptShadings, true},
                              {model::ctSigzzE, plot::ptStressPointColoring, false}};
  // The view learns the mesh in the first phase; a step of the second and
  // one of the first again keep the mesh, and what the view kept of it
  // draws what a builder that never saw it draws.
  for (const TRangeCase& legend : cases) ASSERT_NE(build(Scene, legend), TDrawn{});
  const std::uint64_t mesh = Project.Model->MeshVersion();
  for (const auto& [step, phase] : {std::pair{4, 2}, std::pair{2, 1}}) {
    ASSERT_TRUE(Loader->Reload(step, phase)) << Loader->LoadProblems();
    LoadShownGroups();
    EXPECT_EQ(Project.Model->MeshVersion(), mesh);
    TModel3DScene fresh(1, 1, model::ctUtot);
    fresh.Builder = std::make_unique<TVisualizationModel3D>(fresh.Display, fresh.Project, &fresh.Visibility, *Results);
    fresh.Builder->SetPlotWorld(&fresh.Camera);
    for (const TRangeCase& legend : cases) {
      SCOPED_TRACE(testing::Message() << "step " << step << ", quantity " << legend.ContourType << ", plot type "
                                      << legend.PlotType);
      EXPECT_EQ(build(Scene, legend), build(fresh, legend));
    }
  }
  // A phase that excavates the top layer: activity is read with every step
  // and is no part of what is kept of the mesh.
  std::vector<TDrawn> whole;
  for (const TRangeCase& legend : cases) whole.push_back(build(Scene, legend));
  for (model::TSoilElem* soilElem : Project.Model->SoilElementList())
    if (soilElem->ClusterID() == 1) soilElem->SetIsActive(false);
  TModel3DScene fresh(1, 1, model::ctUtot);
  fresh.Builder = std::make_unique<TVisualizationModel3D>(fresh.Display, fresh.Project, &fresh.Visibility, *Results);
  fresh.Builder->SetPlotWorld(&fresh.Camera);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "excavated, quantity " << cases[i].ContourType);
    const TDrawn excavated = build(fresh, cases[i]);
    EXPECT_NE(excavated, whole[i]);
    EXPECT_EQ(build(Scene, cases[i]), excavated);
  }
}

TEST_F(Model3DLoadedRange, AStateParameterLegendIsLeftToTheBuildersOwnSearch) {
  TStepRangeLibrary library(*Project.Model);
  EXPECT_FALSE(library.Covers(model::ctStateParameter));
  EXPECT_FALSE(library.Covers(model::ctCalcParameter));
  std::uint32_t index = 0;
  EXPECT_FALSE(library.GetResultIndex(model::ctStateParameter, 1, TRangeResultKind::rrkDiscontinuous, index));
  EXPECT_FALSE(library.GetResultIndex(model::ctUtot, 1, TRangeResultKind::rrkMaterialPoint, index));
  // A result index that was not handed out and an element the model lacks
  // are named.
  const std::uint32_t ids[] = {751};
  const std::uint32_t counts[] = {10};
  EXPECT_THROW(library.GetNodesMinMax(99, ids), runtime::EIndexOutOfBounds);
  ASSERT_TRUE(library.GetResultIndex(model::ctUtot, 1, TRangeResultKind::rrkDiscontinuous, index));
  EXPECT_THROW(library.GetElementNodesMinMax(index, ids, counts), runtime::EIndexOutOfBounds);
  EXPECT_THROW(library.GetStressPointsMinMax(index, 4, ids), runtime::EIndexOutOfBounds);
  ASSERT_TRUE(library.GetResultIndex(model::ctSigzzE, 1, TRangeResultKind::rrkStressPoint, index));
  EXPECT_THROW(library.GetStressPointsMinMax(index, 4, ids), runtime::EIndexOutOfBounds);
}

TEST_F(Model3DLoadedProject, TheModelSurfaceIsDrawnAtTheInputPositions) {
  // The reference project has no model surface: nothing is drawn.
  Scene.Build(plot::ptNone);
  auto surfaceTriangles = [&] {
    int count = 0;
    for (const auto& rec : Scene.Data->GetPlotElementList(plot::layerMain))
      if (dynamic_cast<const plot::TPlotRecTriangle*>(rec.get()) != nullptr) ++count;
    return count;
  };
  EXPECT_EQ(surfaceTriangles(), 0);

  // Two triangles over the top face (z = 0): nodes 1211 (0, 0, 0),
  // 1221 (10, 0, 0), 1331 (10, 10, 0) and 1321 (0, 10, 0); node 9999 does
  // not exist, so its triangle is left out.
  const std::int32_t surface[] = {1211, 1221, 1331, 1211, 1331, 1321, 1211, 1221, 9999};
  Project.Model->SetTriangulatedSurfaceArray(surface);
  // The view resolves node numbers in the project's node list: the loaded
  // one here.
  model::TNodeList& viewNodes = Scene.Project.Model3D.NodeList;
  viewNodes.Clear();
  for (const model::TNode& node : Project.Model->Nodes())
    viewNodes.AddNode(node.ID(), node.Coord().X, node.Coord().Y, node.Coord().Z);
  Scene.Build(plot::ptNone);
  ASSERT_EQ(surfaceTriangles(), 2);
  for (const auto& rec : Scene.Data->GetPlotElementList(plot::layerMain))
    if (const auto* triangle = dynamic_cast<const plot::TPlotRecTriangle*>(rec.get())) {
      for (const TVrkPointRec& corner : {triangle->P1(), triangle->P2(), triangle->P3()}) {
        EXPECT_EQ(corner.Z, 0.0);
      }
    }
}

}  // namespace
}  // namespace vrk::visualization::model3d_test
