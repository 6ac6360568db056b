// Node smoothing information, smoothing strategies and the extreme-value
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/soil_stress_point_table.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/extreme_buffer.h"
#include "results/buffers/node_smooth_information.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/smoothing_strategy.h"
#include "results/buffers/sp_buffers.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/errors.h"
#include "runtime/tests/task_test_support.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;
using testing::TTestMesh;

// Two squares of two 6-node triangles each: elements 1, 2 material 1 (left),
// 3, 4 material 2 (right). Corners on x = 1.5 are shared by both materials.
struct TTwoMaterialStrip {
  TTestMesh Mesh;
  TTwoMaterialStrip() { Mesh.BuildTriangles(6, 2, 1, 1.0); }
  model::TSoilElem& Element(int id) { return *Mesh.Elements.Items(id - 1); }
  // The ID of the first node of "element" with that position.
  std::int32_t NodeAt(const TVrkPointRec& p) {
    for (const model::TNode& n : Mesh.Nodes)
      if (TVrkPointRec::Equal(n.Coord(), p, 1e-12)) return n.ID();
    ADD_FAILURE() << "no node at " << p.X << ", " << p.Y;
    return 0;
  }
};

void Lookup(const TNodeSmoothInformation& info, std::int32_t node, const model::TSoilElem& element,
            TNodeSmoothType& type, int& index) {
  info.GetNodeSmoothTypeAndIndex(node, element, type, index);
}

TEST(NodeSmoothInformationTest, ClassifiesNodesByMaterialAndWeighsByInverseDet) {
  TTwoMaterialStrip strip;
  TNodeSmoothInformation info;
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  const std::int32_t leftCorner = strip.NodeAt({0.5, 0.25, 0});
  const std::int32_t middleCorner = strip.NodeAt({1.5, 0.25, 0});
  TNodeSmoothType type;
  int index;
  Lookup(info, leftCorner, strip.Element(1), type, index);
  EXPECT_EQ(type, nstOneMaterial);
  int again;
  Lookup(info, leftCorner, strip.Element(2), type, again);
  EXPECT_EQ(again, index);
  double expected = 0;
  for (int id : {1, 2})
    if (strip.Element(id).GetNodeIndex(leftCorner) >= 0) expected += 1 / strip.Element(id).Det();
  EXPECT_DOUBLE_EQ(info.GetOneMaterialWeight(index), expected);

  int index1, index2;
  Lookup(info, middleCorner, strip.Element(1), type, index1);
  EXPECT_EQ(type, nstMultiMaterial);
  Lookup(info, middleCorner, strip.Element(3), type, index2);
  EXPECT_EQ(type, nstMultiMaterial);
  EXPECT_EQ(index2, index1 + 1);  // one block, ascending material
  EXPECT_EQ(info.GetMultiMaterialMaterial(index1), 1);
  EXPECT_EQ(info.GetMultiMaterialMaterial(index2), 2);
  EXPECT_EQ(info.NrMaterials(), 2);
  EXPECT_THROW(Lookup(info, strip.Mesh.Nodes.Count() + 1, strip.Element(1), type, index), runtime::EIndexOutOfBounds);
  EXPECT_THROW(info.GetOneMaterialWeight(info.GetOneMaterialSize()), runtime::EIndexOutOfBounds);
}

TEST(NodeSmoothInformationTest, NodesOfNoTakingPartElementAreIgnored) {
  TTwoMaterialStrip strip;
  strip.Element(3).SetIsFiltered(true);
  strip.Element(4).SetIsActive(false);
  TNodeSmoothInformation info;
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  TNodeSmoothType type;
  int index = 7;
  Lookup(info, strip.NodeAt({2.5, 0.25, 0}), strip.Element(3), type, index);
  EXPECT_EQ(type, nstIgnore);
  EXPECT_EQ(index, 0);
  // Only material 1 takes part now, so the middle line is one material.
  Lookup(info, strip.NodeAt({1.5, 0.25, 0}), strip.Element(1), type, index);
  EXPECT_EQ(type, nstOneMaterial);
  EXPECT_EQ(info.GetMultiMaterialSize(), 0);
}

TEST(NodeSmoothInformationTest, BlockOfMaterialsTwoAndFiveInAscendingOrder) {
  TTestMesh mesh(5);
  const int a = mesh.AddCorner({0, 0, 0}), b = mesh.AddCorner({1, 0, 0}), c = mesh.AddCorner({0, 1, 0}),
            d = mesh.AddCorner({-1, 0, 0});
  mesh.AddElement(6, {a, b, c}, 5);
  mesh.AddElement(6, {a, c, d}, 2);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 5);
  ASSERT_EQ(info.GetMultiMaterialSize(), 2 * 3);  // three shared nodes: corners a, c and their mid-side node
  for (int k = 0; k < info.GetMultiMaterialSize(); ++k) EXPECT_EQ(info.GetMultiMaterialMaterial(k), k % 2 == 0 ? 2 : 5);
  EXPECT_DOUBLE_EQ(info.GetMultiMaterialWeight(0), 1 / mesh.Elements.Items(1)->Det());
  EXPECT_DOUBLE_EQ(info.GetMultiMaterialWeight(1), 1 / mesh.Elements.Items(0)->Det());
  EXPECT_THROW(TNodeSmoothInformation().Build(mesh.Nodes, mesh.Elements, 4), runtime::EIndexOutOfBounds);
}

TEST(NodeSmoothInformationTest, DegenerateElements) {
  // Material 2's elements have Det 1e-11: the middle nodes carry no entry of
  // material 2, and the element of material 2 shows its own value there.
  TTwoMaterialStrip strip;
  strip.Element(3).SetDet(1e-11);
  strip.Element(4).SetDet(1e-11);
  TNodeSmoothInformation info;
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  const std::int32_t middle = strip.NodeAt({1.5, 0.25, 0});
  TNodeSmoothType type;
  int index;
  Lookup(info, middle, strip.Element(1), type, index);
  EXPECT_EQ(type, nstMultiMaterial);
  Lookup(info, middle, strip.Element(3), type, index);
  EXPECT_EQ(type, nstElement);
  // A first element below 1e-10 gives weight 0; a node of only such elements
  // then has nothing to average and is NaN.
  const std::int32_t right = strip.NodeAt({2.5, 0.25, 0});
  Lookup(info, right, strip.Element(3), type, index);
  ASSERT_EQ(type, nstOneMaterial);
  EXPECT_EQ(info.GetOneMaterialWeight(index), 0.0);
  TBufSPValueData buffer;
  buffer.PrepareStressPointFilling(strip.Mesh.StressPoints.Count());
  for (int id = 1; id <= strip.Mesh.StressPoints.Count(); ++id) buffer.SetValue(id, 2.0);
  buffer.SmoothNodeData(info, strip.Mesh.Elements);
  EXPECT_TRUE(std::isnan(buffer.NodeValue(right, strip.Element(3), true)));
  EXPECT_DOUBLE_EQ(buffer.NodeValue(middle, strip.Element(3), true), 2.0);

  // Det exactly 1e-10 as first element counts 1e10.
  TTwoMaterialStrip exact;
  for (int id = 1; id <= 4; ++id) exact.Element(id).SetDet(1e-10);
  TNodeSmoothInformation exactInfo;
  exactInfo.Build(exact.Mesh.Nodes, exact.Mesh.Elements, 2);
  const std::int32_t corner = exact.NodeAt({2.5, 0.25, 0});
  Lookup(exactInfo, corner, exact.Element(3), type, index);
  EXPECT_DOUBLE_EQ(exactInfo.GetOneMaterialWeight(index), 1e10);
}

TEST(NodeSmoothInformationTest, PlatesInsideOneMaterialKeepElementValues) {
  TTwoMaterialStrip strip;
  // A plate along the diagonal of the left square, between elements 1 and 2.
  const std::vector<std::int32_t> plateNodes{strip.NodeAt({0.5, 0.25, 0}), strip.NodeAt({1.0, 0.75, 0}),
                                             strip.NodeAt({1.5, 1.25, 0})};
  auto plate = [&](model::TStructureType type, bool enabled, bool interfaces, int side2) {
    return TSmoothStructureInfo{type, enabled, interfaces, &strip.Element(1), &strip.Element(side2), plateNodes};
  };
  const struct {
    TSmoothStructureInfo structure;
    bool splits;
  } cases[] = {
      {plate(model::fsPlate2D, true, false, 2), true},    {plate(model::fsGeoGrid, true, false, 2), true},
      {plate(model::fsPlate2D, false, false, 2), false},  {plate(model::fsPlate2D, true, true, 2), false},
      {plate(model::fsPlate2D, true, false, 3), false},   {plate(model::fsBeam, true, false, 2), false},
      {plate(model::fsInterface, true, false, 2), false},
  };
  for (const auto& c : cases) {
    TNodeSmoothInformation info;
    info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2, {&c.structure, 1});
    TNodeSmoothType type;
    int index;
    Lookup(info, plateNodes[1], strip.Element(1), type, index);
    EXPECT_EQ(type, c.splits ? nstElement : nstOneMaterial) << int(c.structure.StructureType);
    // The end node on the material boundary follows the plate too.
    Lookup(info, plateNodes[2], strip.Element(2), type, index);
    EXPECT_EQ(type, c.splits ? nstElement : nstMultiMaterial);
  }
}

TEST(NodeSmoothInformationTest, BuildOnlyOnceUntilCleared) {
  TTwoMaterialStrip strip;
  TNodeSmoothInformation info;
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  const int one = info.GetOneMaterialSize(), multi = info.GetMultiMaterialSize();
  strip.Element(3).SetIsFiltered(true);
  strip.Element(4).SetIsFiltered(true);
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  EXPECT_EQ(info.GetOneMaterialSize(), one);
  EXPECT_EQ(info.GetMultiMaterialSize(), multi);
  info.Clear();
  EXPECT_EQ(info.NrMaterials(), 0);
  EXPECT_EQ(info.GetMultiMaterialSize(), 0);
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  EXPECT_EQ(info.GetMultiMaterialSize(), 0);
  EXPECT_LT(info.GetOneMaterialSize(), one);
}

TEST(NodeSmoothInformationTest, BuildRaisesWhatTheRestOfItWouldFind) {
  // Build leaves the weights and node lists to the first call that needs
  // them, but raises at once, with the same texts, what working them out
  // finds; elements changed after Build do not change what it worked out.
  TTwoMaterialStrip strip;
  model::TNodeList fewerNodes;
  const std::int32_t boundaryNode = strip.NodeAt({1.5, 0.25, 0});
  const TSmoothStructureInfo beyond{
      model::fsPlate2D, true, false, &strip.Element(1), &strip.Element(2), {strip.Mesh.Nodes.Count() + 3}};
  const struct {
    const char* name;
    int nrMaterials;
    const model::TNodeList* nodes;
    const TSmoothStructureInfo* structure;
    const char* error;  // null: none
  } cases[] = {
      {"as built", 2, &strip.Mesh.Nodes, nullptr, nullptr},
      // Material 2 is beyond 1 .. 1 at the nodes on x = 1.5.
      {"material beyond the count", 1, &strip.Mesh.Nodes, nullptr, "node smoothing: material ID 2 out of range"},
      {"node beyond the list", 2, &fewerNodes, nullptr, "node smoothing: node ID"},
      {"structure node beyond the list", 2, &strip.Mesh.Nodes, &beyond, "node smoothing: node ID"},
  };
  for (const auto& c : cases) {
    TNodeSmoothInformation info;
    std::string raised;
    try {
      info.Build(*c.nodes, strip.Mesh.Elements, c.nrMaterials,
                 c.structure != nullptr ? std::span(c.structure, 1) : std::span<const TSmoothStructureInfo>());
    } catch (const runtime::EIndexOutOfBounds& e) {
      raised = e.what();
    }
    if (c.error == nullptr) {
      EXPECT_EQ(raised, "") << c.name;
      strip.Element(3).SetIsFiltered(true);
      TNodeSmoothType type;
      int index;
      Lookup(info, boundaryNode, strip.Element(1), type, index);
      EXPECT_EQ(type, nstMultiMaterial) << c.name;
      strip.Element(3).SetIsFiltered(false);
    } else {
      EXPECT_EQ(raised.substr(0, std::strlen(c.error)), c.error) << c.name;
    }
  }
  // Material 2 beyond the count where it meets no other material adds no
  // multi-material entry: nothing raises, then or later.
  TTestMesh mesh(5);
  const int a = mesh.AddCorner({0, 0, 0}), b = mesh.AddCorner({1, 0, 0}), c = mesh.AddCorner({0, 1, 0}),
            d = mesh.AddCorner({-1, 0, 0});
  mesh.AddElement(6, {a, b, c}, 2);
  mesh.AddElement(6, {a, c, d}, 2);
  TNodeSmoothInformation info;
  EXPECT_NO_THROW(info.Build(mesh.Nodes, mesh.Elements, 1));
  EXPECT_EQ(info.GetMultiMaterialSize(), 0);
  EXPECT_EQ(info.GetOneMaterialSize(), mesh.Nodes.Count());
}

TEST(NodeSmoothInformationTest, DryElementsThatAddNoWeightLeaveTheWaterWeightsWhole) {
  // Dry elements that take no part or whose Det is 1e-10 or less leave no
  // weight out: the water weights are the full ones, bit for bit, and the
  // fill says so. One such element that adds a weight, at either end of
  // the list, and the water weights lose it.
  TTestMesh mesh;
  mesh.BuildTetrahedra(4, 3, 2, 0.5);
  const int count = mesh.Elements.Count();
  auto dry = [&](int pos) {
    mesh.Elements.Items(pos)->SetCluster(mesh.Cluster(mesh.Elements.Items(pos)->MaterialID(), true));
  };
  dry(3);
  mesh.Elements.Items(3)->SetIsActive(false);
  dry(count / 2);
  mesh.Elements.Items(count / 2)->SetDet(1e-10);
  dry(count - 2);
  mesh.Elements.Items(count - 2)->SetIsFiltered(true);
  auto weights = [&](TNodeSmoothInformation& info, bool water) {
    std::vector<double> out;
    for (int i = 0; i < info.GetOneMaterialSize(); ++i)
      out.push_back(water ? info.GetWaterOneMaterialWeight(i) : info.GetOneMaterialWeight(i));
    for (int i = 0; i < info.GetMultiMaterialSize(); ++i)
      out.push_back(water ? info.GetWaterMultiMaterialWeight(i) : info.GetMultiMaterialWeight(i));
    return out;
  };
  {
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2);
    ASSERT_GT(info.GetMultiMaterialSize(), 0);
    EXPECT_FALSE(info.ElementTable(mesh.Elements)->DryWeighted);
    const std::vector<double> full = weights(info, false), water = weights(info, true);
    ASSERT_EQ(water.size(), full.size());
    EXPECT_EQ(std::memcmp(water.data(), full.data(), full.size() * sizeof(double)), 0);
  }
  for (const int pos : {0, count - 1}) {
    SCOPED_TRACE("dry element at " + std::to_string(pos));
    dry(pos);
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2);
    EXPECT_TRUE(info.ElementTable(mesh.Elements)->DryWeighted);
    const std::vector<double> full = weights(info, false), water = weights(info, true);
    int lower = 0;
    for (std::size_t t = 0; t < full.size(); ++t) lower += water[t] < full[t] ? 1 : 0;
    EXPECT_EQ(lower, static_cast<int>(mesh.Elements.Items(pos)->Nodes().size()));
    mesh.Elements.Items(pos)->SetCluster(mesh.Cluster(mesh.Elements.Items(pos)->MaterialID()));
  }
}

TEST(NodeSmoothInformationTest, WaterWeightsLeaveOutDryClusters) {
  TTwoMaterialStrip strip;
  strip.Element(1).SetCluster(strip.Mesh.Cluster(1, true));
  TNodeSmoothInformation info;
  info.Build(strip.Mesh.Nodes, strip.Mesh.Elements, 2);
  // A node of element 1 only: water weight zero up to rounding.
  const std::int32_t onlyDry = strip.NodeAt({1.0, 0.25, 0});
  ASSERT_LT(strip.Element(2).GetNodeIndex(onlyDry), 0);
  TNodeSmoothType type;
  int index;
  Lookup(info, onlyDry, strip.Element(1), type, index);
  ASSERT_EQ(type, nstOneMaterial);
  EXPECT_NEAR(info.GetWaterOneMaterialWeight(index), 0.0, 1e-12 * info.GetOneMaterialWeight(index));

  // Dry element 1 holds 10, wet element 2 holds 4.
  TBufSPValueData buffer;
  buffer.PrepareStressPointFilling(strip.Mesh.StressPoints.Count());
  for (int id = 1; id <= strip.Mesh.StressPoints.Count(); ++id) buffer.SetValue(id, id <= 3 ? 10.0 : 4.0);
  buffer.SmoothNodeDataWater(info, strip.Mesh.Elements);
  EXPECT_TRUE(std::isnan(buffer.NodeValue(onlyDry, strip.Element(1), true)));
  EXPECT_EQ(buffer.NodeValue(onlyDry, strip.Element(1), false), 0.0);  // not extrapolated
  const std::int32_t shared = strip.NodeAt({1.0, 0.75, 0});
  EXPECT_DOUBLE_EQ(buffer.NodeValue(shared, strip.Element(1), true), 4.0);
  EXPECT_DOUBLE_EQ(buffer.NodeValue(shared, strip.Element(2), true), 4.0);
}

// The weights and the gathers are made node by node on all cores; their
// bits and orders are those of one pass over the elements, summed here. On
// a small mesh and on one of more than 4096 nodes (the element nodes are
// sorted by node in two rounds there), with the gathers made from the
// table of the build and, after it is released, from the elements alone.
struct TGatherCase {
  const char* Name;
  int Nx, Ny, Nz;
  bool Released;
  // The elements in a shuffled list: blocks of the list reach into node
  // IDs all over the mesh.
  bool Shuffled = false;
};
class GatherOrderTest : public ::testing::TestWithParam<TGatherCase> {};
INSTANTIATE_TEST_SUITE_P(Meshes, GatherOrderTest,
                         ::testing::Values(TGatherCase{"small", 5, 4, 3, false},
                                           TGatherCase{"smallReleased", 5, 4, 3, true},
                                           TGatherCase{"manyNodes", 14, 12, 10, false},
                                           TGatherCase{"manyNodesReleased", 14, 12, 10, true},
                                           TGatherCase{"manyNodesShuffled", 14, 12, 10, false, true}),
                         [](const ::testing::TestParamInfo<TGatherCase>& info) { return info.param.Name; });

TEST_P(GatherOrderTest, WeightsAndGathersFollowTheElementOrder) {
  const TGatherCase& c = GetParam();
  TTestMesh mesh;
  mesh.BuildTetrahedra(c.Nx, c.Ny, c.Nz, 0.5);
  // Every seventh element dry: the water weights and the water gather
  // leave them out.
  for (int pos = 0; pos < mesh.Elements.Count(); pos += 7) {
    model::TSoilElem& element = *mesh.Elements.Items(pos);
    element.SetCluster(mesh.Cluster(element.MaterialID(), true));
  }
  model::TSoilElemList shuffled(false);
  if (c.Shuffled) {
    std::vector<model::TSoilElem*> order(mesh.Elements.begin(), mesh.Elements.end());
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (model::TSoilElem* element : order) shuffled.Add(element);
  }
  const model::TSoilElemList& elements = c.Shuffled ? shuffled : mesh.Elements;
  const int saved = buffer_detail::MinItemsPerTask();
  buffer_detail::MinItemsPerTask() = 1;
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, elements, 2);
  if (c.Released) info.ReleaseSmoothGathers();
  const TSmoothGather& dryToo = info.GetSmoothGather(elements, false);
  const TSmoothGather& wetOnly = info.GetSmoothGather(elements, true);
  buffer_detail::MinItemsPerTask() = saved;
  ASSERT_GT(info.GetMultiMaterialSize(), 0);
  if (c.Nx > 10) {
    ASSERT_GT(info.GetOneMaterialSize(), 4096);
  }

  const int nrOne = info.GetOneMaterialSize();
  const int nrTargets = nrOne + info.GetMultiMaterialSize();
  std::vector<double> weights(static_cast<std::size_t>(nrTargets), 0.0);
  std::vector<std::vector<std::uint32_t>> items[2];
  for (auto& lists : items) lists.resize(static_cast<std::size_t>(nrTargets));
  for (int pos = 0; pos < elements.Count(); ++pos) {
    const model::TSoilElem& element = *elements.Items(pos);
    const double weight = 1 / element.Det();
    const bool dry = element.Cluster()->IsDry();
    for (std::size_t i = 0; i < element.Nodes().size(); ++i) {
      TNodeSmoothType type;
      int index;
      Lookup(info, element.Nodes()[i]->ID(), element, type, index);
      ASSERT_TRUE(type == nstOneMaterial || type == nstMultiMaterial);
      const auto t = static_cast<std::size_t>(type == nstOneMaterial ? index : nrOne + index);
      weights[t] += weight;
      const auto item = static_cast<std::uint32_t>(pos) << TSmoothGather::kLocalBits | static_cast<std::uint32_t>(i);
      items[0][t].push_back(item);
      if (!dry) items[1][t].push_back(item);
    }
  }
  // The water weights are the full ones less the dry elements' in element
  // order.
  std::vector<double> lessDry = weights;
  for (int pos = 0; pos < elements.Count(); ++pos) {
    const model::TSoilElem& element = *elements.Items(pos);
    if (!element.Cluster()->IsDry()) continue;
    for (const model::TNode* node : element.Nodes()) {
      TNodeSmoothType type;
      int index;
      Lookup(info, node->ID(), element, type, index);
      lessDry[static_cast<std::size_t>(type == nstOneMaterial ? index : nrOne + index)] -= 1 / element.Det();
    }
  }
  auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int t = 0; t < nrTargets; ++t) {
    const bool one = t < nrOne;
    const int index = one ? t : t - nrOne;
    EXPECT_TRUE(sameBits(one ? info.GetOneMaterialWeight(index) : info.GetMultiMaterialWeight(index),
                         weights[static_cast<std::size_t>(t)]))
        << "entry " << t;
    EXPECT_TRUE(sameBits(one ? info.GetWaterOneMaterialWeight(index) : info.GetWaterMultiMaterialWeight(index),
                         lessDry[static_cast<std::size_t>(t)]))
        << "entry " << t;
    for (int w = 0; w < 2; ++w) {
      const TSmoothGather& gather = w == 0 ? dryToo : wetOnly;
      const std::vector<std::uint32_t> listed(gather.Items.begin() + gather.Offsets[static_cast<std::size_t>(t)],
                                              gather.Items.begin() + gather.Offsets[static_cast<std::size_t>(t) + 1]);
      EXPECT_EQ(listed, items[w][static_cast<std::size_t>(t)]) << "entry " << t << (w == 1 ? " (water)" : "");
    }
  }
}

// The weights of a node on a material boundary are, per material, the sum
// of 1 / Det over the elements of that material at it whose Det exceeds
// 1e-10, in element order, whatever the element that first met the node
// (its Det 1e-10 or NaN counts nothing there, though it sets a node of one
// material to 1e10 or NaN) and whatever the elements before its second
// material (degenerate ones of a third material, which reaches the
// boundary only through them).
TEST(NodeSmoothInformationTest, MultiMaterialWeightsSumTheElementsAboveTheSmallestDet) {
  struct TCase {
    const char* Name;
    // Positions of elements in the cubes of material 1 next to the
    // boundary, which meet its nodes first, and the Det they get.
    std::vector<std::pair<int, double>> Dets;
    bool ThirdMaterial = false;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TCase cases[] = {
      {"plain", {}},
      {"first Det 1e-10", {{6, 1e-10}, {9, 1e-10}}},
      {"first Det NaN", {{7, nan}}},
      {"first Det below 1e-10", {{6, 1e-12}, {8, 0.0}}},
      {"degenerate third material first", {{6, 1e-12}, {10, 1e-11}}, true},
  };
  for (const TCase& c : cases) {
    for (const bool threeTasks : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (threeTasks ? ", three tasks" : ""));
      std::optional<runtime::testing::ScopedToggles> tasks;
      if (threeTasks) tasks.emplace(std::set<std::string>{"PRETEND_3_CPUS"});
      // Cubes of 4 x 3 x 2, material 1 for x < 1 and 2 beyond.
      const int nrMaterials = c.ThirdMaterial ? 3 : 2;
      TTestMesh mesh(nrMaterials);
      mesh.BuildTetrahedra(4, 3, 2, 0.5);
      for (const auto& [pos, det] : c.Dets) {
        model::TSoilElem& element = *mesh.Elements.Items(pos);
        element.SetDet(det);
        if (c.ThirdMaterial) element.SetCluster(mesh.Cluster(3, false));
      }
      const int saved = buffer_detail::MinItemsPerTask();
      buffer_detail::MinItemsPerTask() = 1;
      TNodeSmoothInformation info;
      info.Build(mesh.Nodes, mesh.Elements, nrMaterials);
      const int nrMulti = info.GetMultiMaterialSize();
      buffer_detail::MinItemsPerTask() = saved;
      ASSERT_GT(nrMulti, 0);
      // Per multi-material entry, the sum of one pass over the elements.
      std::vector<double> expected(static_cast<std::size_t>(nrMulti), 0.0);
      std::vector<int> terms(static_cast<std::size_t>(nrMulti), 0);
      for (const model::TSoilElem* element : mesh.Elements)
        for (const model::TNode* node : element->Nodes()) {
          TNodeSmoothType type;
          int index;
          Lookup(info, node->ID(), *element, type, index);
          if (type != nstMultiMaterial || !(element->Det() > 1e-10)) continue;
          EXPECT_EQ(info.GetMultiMaterialMaterial(index), element->MaterialID());
          expected[static_cast<std::size_t>(index)] += 1 / element->Det();
          ++terms[static_cast<std::size_t>(index)];
        }
      for (int i = 0; i < nrMulti; ++i) {
        const double weight = info.GetMultiMaterialWeight(i);
        EXPECT_EQ(std::memcmp(&weight, &expected[static_cast<std::size_t>(i)], sizeof weight), 0)
            << "entry " << i << ": " << weight << " instead of " << expected[static_cast<std::size_t>(i)];
        EXPECT_GT(terms[static_cast<std::size_t>(i)], 0) << "entry " << i;
      }
    }
  }
}

// What a smoothing reads of the information: every weight, each element
// node's entry and both gathers.
struct TSmoothSnapshot {
  std::vector<double> Weights;
  std::vector<std::int32_t> Materials;
  std::vector<std::pair<int, int>> Entries;
  std::vector<std::int32_t> Offsets[2];
  std::vector<std::uint32_t> Items[2];
  std::vector<double> InvDet[2];
  bool operator==(const TSmoothSnapshot&) const = default;
};

TSmoothSnapshot Snapshot(const TNodeSmoothInformation& info, const model::TSoilElemList& elements) {
  TSmoothSnapshot snapshot;
  for (int i = 0; i < info.GetOneMaterialSize(); ++i)
    snapshot.Weights.insert(snapshot.Weights.end(), {info.GetOneMaterialWeight(i), info.GetWaterOneMaterialWeight(i)});
  for (int i = 0; i < info.GetMultiMaterialSize(); ++i) {
    snapshot.Weights.insert(snapshot.Weights.end(),
                            {info.GetMultiMaterialWeight(i), info.GetWaterMultiMaterialWeight(i)});
    snapshot.Materials.push_back(info.GetMultiMaterialMaterial(i));
  }
  for (const model::TSoilElem* element : elements)
    for (const model::TNode* node : element->Nodes()) {
      TNodeSmoothType type;
      int index;
      Lookup(info, node->ID(), *element, type, index);
      snapshot.Entries.emplace_back(type, index);
    }
  for (int w = 0; w < 2; ++w) {
    const TSmoothGather& gather = info.GetSmoothGather(elements, w == 1);
    snapshot.Offsets[w] = gather.Offsets;
    snapshot.Items[w] = gather.Items;
    snapshot.InvDet[w] = gather.InvDet;
  }
  return snapshot;
}

TEST(NodeSmoothInformationTest, AKnownMeshTakesBackWhatItsElementsLeftAsItWas) {
  // A build for a known mesh, set aside by Clear: the next build of that
  // mesh takes it back (its gathers too) when nothing it was made from
  // changed, and builds anew what a fresh information builds when an
  // element is filtered, deactivated, given another material or a dry
  // cluster, gets another Det, or the mesh or the material count is
  // another.
  struct TChange {
    const char* Name;
    void (*Apply)(TTestMesh& mesh);
    std::uint64_t MeshVersion;
    int NrMaterials;
  };
  const TChange changes[] = {
      {"nothing", [](TTestMesh&) {}, 7, 2},
      {"a filtered element", [](TTestMesh& mesh) { mesh.Elements.Items(3)->SetIsFiltered(true); }, 7, 2},
      {"an inactive element", [](TTestMesh& mesh) { mesh.Elements.Items(10)->SetIsActive(false); }, 7, 2},
      {"another material", [](TTestMesh& mesh) { mesh.Elements.Items(5)->SetCluster(mesh.Cluster(2)); }, 7, 2},
      {"a dry cluster",
       [](TTestMesh& mesh) {
         model::TSoilElem& element = *mesh.Elements.Items(8);
         element.SetCluster(mesh.Cluster(element.MaterialID(), true));
       },
       7, 2},
      {"another Det", [](TTestMesh& mesh) { mesh.Elements.Items(2)->SetDet(2 * mesh.Elements.Items(2)->Det()); }, 7, 2},
      {"another mesh", [](TTestMesh&) {}, 8, 2},
      {"a material more", [](TTestMesh&) {}, 7, 3},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    TTestMesh mesh;
    mesh.BuildTetrahedra(5, 4, 3, 0.5);
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2, {}, 7);
    const TSmoothGather* gather = &info.GetSmoothGather(mesh.Elements, false);
    const TSmoothSnapshot before = Snapshot(info, mesh.Elements);
    info.ReleaseElementTable();
    info.Clear();
    EXPECT_FALSE(info.Built());
    change.Apply(mesh);
    info.Build(mesh.Nodes, mesh.Elements, change.NrMaterials, {}, change.MeshVersion);
    const bool same = std::string_view(change.Name) == "nothing";
    if (same) {
      EXPECT_EQ(&info.GetSmoothGather(mesh.Elements, false), gather);
    }
    TNodeSmoothInformation fresh;
    fresh.Build(mesh.Nodes, mesh.Elements, change.NrMaterials);
    const TSmoothSnapshot after = Snapshot(info, mesh.Elements);
    EXPECT_TRUE(after == Snapshot(fresh, mesh.Elements));
    EXPECT_EQ(after == before, same || change.MeshVersion != 7 || change.NrMaterials != 2);
  }
}

TEST(NodeSmoothInformationTest, AKnownMeshSharesTheNodeRowsItsElementListKeeps) {
  // The rows the list keeps at the mesh's width are shared, not copied;
  // rows of another width or element count are not kept, and an unknown
  // mesh reads its elements. The node ranges kept with the rows (of all
  // elements, some of which take no part) stand in for those of the
  // elements that take part; bounds of another block count are not kept.
  // Either way the information is that of a build from the elements.
  TTestMesh mesh;
  mesh.BuildTetrahedra(5, 4, 3, 0.5);
  for (int pos = 0; pos < 40; ++pos) mesh.Elements.Items(pos)->SetIsActive(false);
  const int width = static_cast<int>(mesh.Elements.Items(0)->Nodes().size());
  constexpr int kBlock = model::TSoilElemList::kNodeIDBlock;
  ASSERT_GT(mesh.Elements.Count(), kBlock);
  auto boundsOf = [&](const model::TSoilElemList::TNodeIDRows& rows, int rowWidth, int blocks) {
    model::TSoilElemList::TNodeIDBounds bounds;
    bounds.Min.assign(static_cast<std::size_t>(blocks), INT32_MAX);
    bounds.Max.assign(static_cast<std::size_t>(blocks), -1);
    for (std::size_t at = 0; at < rows.size(); ++at) {
      const auto b = std::min(static_cast<std::size_t>(blocks - 1), at / static_cast<std::size_t>(rowWidth) / kBlock);
      bounds.Max[b] = std::max(bounds.Max[b], rows[at]);
      if (rows[at] >= 0) bounds.Min[b] = std::min(bounds.Min[b], rows[at]);
    }
    return bounds;
  };
  const int blocks = (mesh.Elements.Count() + kBlock - 1) / kBlock;
  auto rowsOf = [&](int rowWidth, int elements) {
    model::TSoilElemList::TNodeIDRows rows;
    for (int pos = 0; pos < elements; ++pos)
      for (int i = 0; i < rowWidth; ++i) {
        const model::TSoilElem* element = mesh.Elements.Items(pos % mesh.Elements.Count());
        rows.push_back(i < width ? element->Nodes()[static_cast<std::size_t>(i)]->ID() : -1);
      }
    return rows;
  };
  TNodeSmoothInformation fresh;
  fresh.Build(mesh.Nodes, mesh.Elements, 2);
  const TSmoothSnapshot expected = Snapshot(fresh, mesh.Elements);
  struct TCase {
    const char* Name;
    int RowWidth;
    int Elements;
    std::uint64_t MeshVersion;
    bool Shared;
    int BoundBlocks;  // 0: no bounds
  };
  const TCase cases[] = {
      {"the mesh's rows", width, mesh.Elements.Count(), 7, true, 0},
      {"the mesh's rows and their bounds", width, mesh.Elements.Count(), 7, true, blocks},
      {"bounds of another block count", width, mesh.Elements.Count(), 7, true, blocks + 1},
      {"an unknown mesh", width, mesh.Elements.Count(), 0, false, blocks},
      {"another width", width + 2, mesh.Elements.Count(), 7, false, blocks},
      {"another element count", width, mesh.Elements.Count() + 1, 7, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    model::TSoilElemList::TNodeIDRows keptRows = rowsOf(c.RowWidth, c.Elements);
    model::TSoilElemList::TNodeIDBounds bounds;
    if (c.BoundBlocks > 0) bounds = boundsOf(keptRows, c.RowWidth, c.BoundBlocks);
    mesh.Elements.KeepNodeIDs(std::move(keptRows), c.RowWidth, std::move(bounds));
    EXPECT_EQ(mesh.Elements.KeptNodeIDBounds().Min.size(),
              c.BoundBlocks == blocks && c.Elements == mesh.Elements.Count() ? static_cast<std::size_t>(blocks) : 0u);
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2, {}, c.MeshVersion);
    const std::shared_ptr<const TSmoothElementTable> table = info.NodeTable(mesh.Elements);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->SharedNodeRows != nullptr, c.Shared);
    if (c.Shared) {
      EXPECT_EQ(table->SharedNodeRows, mesh.Elements.KeptNodeIDs(width));
    }
    EXPECT_EQ(table->NodeIDs.empty(), c.Shared);
    const std::span<const std::int32_t> rows = table->NodeRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(mesh.Elements.Count() * width));
    for (int pos = 0; pos < mesh.Elements.Count(); ++pos)
      for (int i = 0; i < width; ++i)
        ASSERT_EQ(table->Nodes(pos)[i], mesh.Elements.Items(pos)->Nodes()[static_cast<std::size_t>(i)]->ID());
    EXPECT_TRUE(Snapshot(info, mesh.Elements) == expected);
    mesh.Elements.ForgetNodeIDs();
    EXPECT_TRUE(mesh.Elements.KeptNodeIDBounds().Min.empty());
  }
}

TEST(NodeSmoothInformationTest, ABuildTakesOverTheNodeRowsNotedForItsList) {
  // The rows the interpolation's checks noted for the list become the
  // table's own (moved, the note left empty) with their blocks' node ranges
  // (of every element, some of which take no part) and what else the checks
  // read of the elements, but for a filter flag changed since: then the
  // elements are read for that. A note of another list, of another element
  // count, or where the list keeps rows of its own for a known mesh, is
  // left as it is. Either way the information is that of a build from the
  // elements.
  struct TCase {
    const char* Name;
    bool OtherList;
    bool OtherCount;
    bool ListKeepsRows;
    bool FilteredSince;
    bool Taken;
  };
  const TCase cases[] = {
      {"noted for the list", false, false, false, false, true},
      {"a filter flag changed since", false, false, false, true, true},
      {"noted for another list", true, false, false, false, false},
      {"another element count", false, true, false, false, false},
      {"the list's own rows", false, false, true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestMesh mesh;
    mesh.BuildTetrahedra(5, 4, 3, 0.5);
    for (int pos = 0; pos < 40; ++pos) mesh.Elements.Items(pos)->SetIsActive(false);
    model::TSoilElemList other(false);
    for (model::TSoilElem* element : mesh.Elements) other.Add(element);
    TBufNodeVectorData displacements;
    displacements.PrepareNodeFilling(mesh.Nodes.Count());
    TNotedNodeRows note;
    displacements.InterpolateStressPoints(c.OtherList ? other : mesh.Elements, 0, &note);
    ASSERT_TRUE(note.Noted());
    const std::int32_t* noted = note.Rows.data();
    if (c.OtherCount) ++note.Count;
    if (c.FilteredSince) mesh.Elements.Items(50)->SetIsFiltered(true);
    const int width = static_cast<int>(mesh.Elements.Items(0)->Nodes().size());
    if (c.ListKeepsRows) {
      model::TSoilElemList::TNodeIDRows rows(note.Rows.begin(), note.Rows.end());
      mesh.Elements.KeepNodeIDs(std::move(rows), width);
    }
    TNodeSmoothInformation fresh, info;
    fresh.Build(mesh.Nodes, mesh.Elements, 2);
    info.Build(mesh.Nodes, mesh.Elements, 2, {}, c.ListKeepsRows ? 7 : 0, 0, &note);
    EXPECT_NE(note.Noted(), c.Taken);
    const std::shared_ptr<const TSmoothElementTable> table = info.NodeTable(mesh.Elements);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->NodeIDs.data() == noted, c.Taken);
    EXPECT_EQ(table->SharedNodeRows != nullptr, c.ListKeepsRows);
    for (int pos = 0; pos < mesh.Elements.Count(); ++pos) {
      const model::TSoilElem* element = mesh.Elements.Items(pos);
      for (int i = 0; i < width; ++i)
        ASSERT_EQ(table->Nodes(pos)[i], element != nullptr ? element->Nodes()[static_cast<std::size_t>(i)]->ID() : -1);
    }
    // The blocks' node ranges hold those of the elements that take part.
    const std::shared_ptr<const TSmoothElementTable> freshTable = fresh.NodeTable(mesh.Elements);
    ASSERT_EQ(table->BlockMinNode.size(), freshTable->BlockMinNode.size());
    for (std::size_t b = 0; b < table->BlockMinNode.size(); ++b) {
      EXPECT_LE(table->BlockMinNode[b], freshTable->BlockMinNode[b]);
      EXPECT_GE(table->BlockMaxNode[b], freshTable->BlockMaxNode[b]);
    }
    EXPECT_TRUE(Snapshot(info, mesh.Elements) == Snapshot(fresh, mesh.Elements));
  }
}

TEST(NodeSmoothInformationTest, StressPointsInTheirPlacesAreTheIDsTheElementsGive) {
  // A mesh whose stress-point table finds every point in its place: the
  // build told so takes the IDs without asking the elements, and they are
  // those the elements give.
  TTestMesh mesh;
  mesh.BuildTetrahedra(5, 4, 3, 0.5);
  const int perElement = mesh.Elements.Items(0)->NrStressPoints();
  model::TSoilStressPointTable points;
  points.Build(mesh.Elements, mesh.StressPoints);
  ASSERT_TRUE(points.PointsByPlace(perElement));
  EXPECT_FALSE(points.PointsByPlace(perElement + 1));
  TNodeSmoothInformation asked, told;
  asked.Build(mesh.Nodes, mesh.Elements, 2, {}, 7);
  told.Build(mesh.Nodes, mesh.Elements, 2, {}, 7, perElement);
  const std::shared_ptr<const TSmoothElementTable> askedTable = asked.ElementTable(mesh.Elements);
  const std::shared_ptr<const TSmoothElementTable> toldTable = told.ElementTable(mesh.Elements);
  ASSERT_NE(askedTable, nullptr);
  ASSERT_NE(toldTable, nullptr);
  ASSERT_EQ(askedTable->StressPointIDs.size(), static_cast<std::size_t>(mesh.Elements.Count() * perElement));
  ASSERT_EQ(toldTable->StressPointsPerElement, perElement);
  for (std::size_t pos = 0; pos < static_cast<std::size_t>(mesh.Elements.Count()); ++pos) {
    std::int32_t scratch[TSmoothElementTable::kScratchPoints];
    const std::int32_t* told = toldTable->StressPoints(pos, scratch);
    ASSERT_TRUE(std::equal(told, told + perElement, askedTable->StressPointIDs.begin() + pos * perElement))
        << "position " << pos;
  }
  EXPECT_EQ(toldTable->MinStressPointID, askedTable->MinStressPointID);
  EXPECT_EQ(toldTable->MaxStressPointID, askedTable->MaxStressPointID);
  EXPECT_TRUE(Snapshot(told, mesh.Elements) == Snapshot(asked, mesh.Elements));
  EXPECT_EQ(told.GetSmoothGather(mesh.Elements, false).StressPointIDs,
            asked.GetSmoothGather(mesh.Elements, false).StressPointIDs);
}

TEST(NodeSmoothInformationTest, AnEmptyPositionOfAListToldByPlaceHasNoStressPoints) {
  // A caller that tells the points lie in their places where a position is
  // empty after all: that position reads -1, as the elements would give.
  TTestMesh mesh;
  mesh.BuildTetrahedra(3, 2, 2, 0.5);
  const int perElement = mesh.Elements.Items(0)->NrStressPoints();
  const int count = mesh.Elements.Count();
  mesh.Elements.Grow(count + 1);
  TNodeSmoothInformation asked, told;
  asked.Build(mesh.Nodes, mesh.Elements, 2, {}, 7);
  told.Build(mesh.Nodes, mesh.Elements, 2, {}, 7, perElement);
  const std::shared_ptr<const TSmoothElementTable> askedTable = asked.ElementTable(mesh.Elements);
  const std::shared_ptr<const TSmoothElementTable> toldTable = told.ElementTable(mesh.Elements);
  ASSERT_NE(askedTable, nullptr);
  ASSERT_NE(toldTable, nullptr);
  for (std::size_t pos = 0; pos <= static_cast<std::size_t>(count); ++pos) {
    std::int32_t scratch[TSmoothElementTable::kScratchPoints];
    const std::int32_t* told = toldTable->StressPoints(pos, scratch);
    for (int k = 0; k < perElement; ++k)
      EXPECT_EQ(told[k], pos == static_cast<std::size_t>(count) ? -1 : askedTable->StressPointIDs[pos * perElement + k])
          << "position " << pos << " point " << k;
  }
  EXPECT_EQ(told.GetSmoothGather(mesh.Elements, false).StressPointIDs,
            asked.GetSmoothGather(mesh.Elements, false).StressPointIDs);
}

TEST(NodeSmoothInformationTest, ABoundListGivesTheActivityItsElementsHave) {
  // The table reads a bound list's activity from its array: the elements
  // made inactive after the binding do not take part.
  TTestMesh mesh;
  mesh.BuildTetrahedra(3, 2, 2, 0.5);
  mesh.Elements.BindActivity();
  ASSERT_EQ(mesh.Elements.Activity().size(), static_cast<std::size_t>(mesh.Elements.Count()));
  for (int pos = 0; pos < mesh.Elements.Count(); ++pos) mesh.Elements.Items(pos)->SetIsActive(pos % 3 != 0);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2, {}, 7);
  const std::shared_ptr<const TSmoothElementTable> table = info.ElementTable(mesh.Elements);
  ASSERT_NE(table, nullptr);
  for (int pos = 0; pos < mesh.Elements.Count(); ++pos) {
    const model::TSoilElem& element = *mesh.Elements.Items(pos);
    ASSERT_FALSE(element.IsFiltered());
    EXPECT_EQ(element.IsActive(), pos % 3 != 0);
    EXPECT_EQ(table->TakesPart[static_cast<std::size_t>(pos)] != 0, element.IsActive()) << "position " << pos;
  }
}

TEST(NodeSmoothInformationTest, AListThatKeepsWhatTheFillReadsGivesTheTableItsElementsGive) {
  // A bound list that keeps the node rows with their bounds, the clusters,
  // determinants, IDs and filter flags, its points in their places: the
  // table made from those equals the one made from the elements, with
  // elements inactive, filtered out, of a dry cluster and of a tiny
  // determinant among them, and with or without an empty last position.
  for (const bool withEmpty : {false, true}) {
    SCOPED_TRACE(withEmpty ? "an empty last position" : "every position filled");
    TTestMesh mesh;
    mesh.BuildTetrahedra(8, 4, 3, 0.5);
    const int count = mesh.Elements.Count();
    const int perElement = mesh.Elements.Items(0)->NrStressPoints();
    const int width = static_cast<int>(mesh.Elements.Items(0)->Nodes().size());
    constexpr int kBlock = model::TSoilElemList::kNodeIDBlock;
    ASSERT_GT(count, 2 * kBlock);
    for (int pos = 0; pos < count; ++pos) {
      model::TSoilElem& element = *mesh.Elements.Items(pos);
      if (pos % 7 == 3) element.SetIsActive(false);
      if (pos % 11 == 5) element.SetIsFiltered(true);
      if (pos % 5 == 1) element.SetCluster(mesh.Cluster(pos * 2 < count ? 1 : 2, true));
      if (pos % 13 == 2) element.SetDet(1e-12);
    }
    if (withEmpty) mesh.Elements.Grow(count + 1);
    const int positions = mesh.Elements.Count();
    TNodeSmoothInformation fromElements;
    fromElements.Build(mesh.Nodes, mesh.Elements, 2, {}, 0, perElement);
    const std::shared_ptr<const TSmoothElementTable> expected = fromElements.ElementTable(mesh.Elements);
    ASSERT_NE(expected, nullptr);

    mesh.Elements.BindActivity();
    model::TSoilElemList::TNodeIDRows rows;
    model::TSoilElemList::TNodeIDBounds bounds;
    const int blocks = (positions + kBlock - 1) / kBlock;
    bounds.Min.assign(static_cast<std::size_t>(blocks), INT32_MAX);
    bounds.Max.assign(static_cast<std::size_t>(blocks), -1);
    model::TSoilElemList::TFlags unfiltered;
    for (int pos = 0; pos < positions; ++pos) {
      const model::TSoilElem* element = mesh.Elements.Items(pos);
      unfiltered.push_back(element != nullptr && !element->IsFiltered() ? 1 : 0);
      for (int i = 0; i < width; ++i) {
        const std::int32_t id = element != nullptr ? element->Nodes()[static_cast<std::size_t>(i)]->ID() : -1;
        rows.push_back(id);
        const auto b = static_cast<std::size_t>(pos / kBlock);
        bounds.Max[b] = std::max(bounds.Max[b], id);
        if (id >= 0) bounds.Min[b] = std::min(bounds.Min[b], id);
      }
    }
    mesh.Elements.KeepNodeIDs(std::move(rows), width, std::move(bounds));
    mesh.Elements.KeepUnfiltered(std::move(unfiltered), model::TSoilElem::FilterChangeCount());
    ASSERT_EQ(mesh.Elements.KeptDets().size(), static_cast<std::size_t>(positions));
    ASSERT_EQ(mesh.Elements.KeptClusters().size(), static_cast<std::size_t>(positions));
    ASSERT_EQ(mesh.Elements.KeptUnfiltered().size(), static_cast<std::size_t>(positions));
    TNodeSmoothInformation fromList;
    fromList.Build(mesh.Nodes, mesh.Elements, 2, {}, 7, perElement);
    const std::shared_ptr<const TSmoothElementTable> table = fromList.ElementTable(mesh.Elements);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->SharedNodeRows, nullptr);
    // The determinants and IDs are the list's own arrays.
    EXPECT_TRUE(table->Det.Shared());
    EXPECT_TRUE(table->GlobalIDs.Shared());
    EXPECT_EQ(table->Det.data(), mesh.Elements.KeptDets().data());
    EXPECT_EQ(table->GlobalIDs.data(), mesh.Elements.KeptGlobalIDs().data());
    EXPECT_FALSE(expected->Det.Shared());
    EXPECT_TRUE(table->Material == expected->Material);
    EXPECT_TRUE(table->GlobalIDs == expected->GlobalIDs);
    EXPECT_TRUE(table->Det == expected->Det);
    EXPECT_TRUE(table->TakesPart == expected->TakesPart);
    EXPECT_TRUE(table->Dry == expected->Dry);
    EXPECT_TRUE(table->Unfiltered == expected->Unfiltered);
    EXPECT_EQ(table->StressPointsByPlace, expected->StressPointsByPlace);
    EXPECT_TRUE(table->StressPointIDs == expected->StressPointIDs);
    EXPECT_EQ(table->MinWeightedMaterial, expected->MinWeightedMaterial);
    EXPECT_EQ(table->MaxWeightedMaterial, expected->MaxWeightedMaterial);
    EXPECT_EQ(table->MinStressPointID, expected->MinStressPointID);
    EXPECT_EQ(table->MaxStressPointID, expected->MaxStressPointID);
    EXPECT_EQ(table->MaxNodeID, expected->MaxNodeID);
    EXPECT_TRUE(expected->DryWeighted);
    EXPECT_EQ(table->DryWeighted, expected->DryWeighted);
    EXPECT_EQ(fromList.GetSmoothGather(mesh.Elements, false).StressPointIDs,
              fromElements.GetSmoothGather(mesh.Elements, false).StressPointIDs);
    if (!withEmpty) {
      EXPECT_TRUE(Snapshot(fromList, mesh.Elements) == Snapshot(fromElements, mesh.Elements));
    }
    // A change of an element drops what the list keeps; the table holds on
    // to the arrays it was made from.
    const double firstDet = expected->Det[0];
    mesh.Elements.Items(0)->SetDet(firstDet + 1);
    EXPECT_TRUE(mesh.Elements.KeptDets().empty());
    EXPECT_EQ(table->Det[0], firstDet);
    EXPECT_TRUE(table->Det == expected->Det);
  }
}

// ---- smoothing strategies ----

TEST(SmoothingStrategyTest, ComparersAndLookupNodes) {
  model::TNode a(1, 1, 2, 3), b(2, 1, 2, 3), c(3, 1 + 5e-11, 2, 3), partner(4, 7, 7, 7);
  const TContinuousNodePairs pairs{{&a, &partner}};
  const auto forced = CreateSmoothingStrategy(pairs, true);
  const auto normal = CreateSmoothingStrategy(pairs, false);
  const TNodeEqualityComparer byPosition = forced->GetNodeEqualityComparer();
  const TNodeEqualityComparer byIdentity = normal->GetNodeEqualityComparer();
  EXPECT_TRUE(byPosition(&a, &b));
  EXPECT_EQ(byPosition(&a), byPosition(&b));
  EXPECT_TRUE(byPosition(&a, &c));
  EXPECT_FALSE(byIdentity(&a, &b));
  EXPECT_TRUE(byIdentity(&a, &a));
  EXPECT_EQ(forced->GetStructureConnectionFilterType(), cftMaterialId);
  EXPECT_EQ(normal->GetStructureConnectionFilterType(), cftOnTheSamePlane);
  EXPECT_EQ(normal->GetLookupNode(&a), &partner);
  EXPECT_EQ(forced->GetLookupNode(&a), &a);
  EXPECT_EQ(normal->GetLookupNode(&b), &b);
  EXPECT_EQ(forced->GetLookupNode(&b), &b);
}

// ---- extreme values ----

TEST(ExtremeBufferTest, GroupsSlotsAndMissingNodes) {
  const struct {
    model::TContourType type;
    TContourExtremeGroup group;
  } groups[] = {
      {model::ctUxMin, cegTotalDisplacement},
      {model::ctUtotMin, cegTotalDisplacement},
      {model::ctVzMax, cegTotalVelocity},
      {model::ctAtotMax, cegTotalAcceleration},
      {model::ctPUyMax, cegPhaseDisplacement},
      {model::ctPVtotMin, cegPhaseVelocity},
      {model::ctPAxMin, cegPhaseAcceleration},
      {model::ctUtot, cegNone},
      {model::ctAgxMin, cegNone},
  };
  for (const auto& g : groups) EXPECT_EQ(ContourTypeToExtremeGroup(g.type), g.group) << g.type;

  TBufExtremeData buffer;
  EXPECT_FALSE(buffer.Available());
  EXPECT_TRUE(std::isnan(buffer.Get(1, 0)));
  buffer.PrepareNodeFilling(3);
  EXPECT_TRUE(buffer.Available());
  EXPECT_EQ(buffer.NodeCapacity(), 4u);
  // Until a value is set the prepared entries read 0 and hold no memory.
  buffer.ZeroValues();
  buffer.ConvertValues(2);
  EXPECT_EQ(buffer.Get(3, 6), 0.0);
  EXPECT_TRUE(std::isnan(buffer.Get(4, 0)));
  EXPECT_EQ(buffer.MemoryBytes(), 0u);
  buffer.SetMinX(2, -1);
  EXPECT_EQ(buffer.Get(1, 3), 0.0);
  buffer.SetMinY(2, -2);
  buffer.SetMinZ(2, -3);
  buffer.SetMaxZ(3, 4.5);
  buffer.SetMaxTot(3, 9);
  EXPECT_EQ(buffer.GetMin(2), (TVrkPointRec{-1, -2, -3}));
  EXPECT_EQ(buffer.Get(3, 5), 4.5);  // entry 26
  EXPECT_EQ(buffer.Get(3, 6), 9.0);
  EXPECT_EQ(buffer.Get(3, TBufExtremeData::kTotalMinimumSlot), 0.0);
  EXPECT_TRUE(std::isnan(buffer.Get(4, TBufExtremeData::kTotalMinimumSlot)));
  EXPECT_TRUE(std::isnan(buffer.GetMax(4).X));
  EXPECT_THROW(buffer.SetMaxX(4, 1), runtime::EIndexOutOfBounds);
  buffer.PrepareNodeFilling(3);
  EXPECT_EQ(buffer.Get(3, 6), 9.0);
  buffer.ConvertValues(1.0);
  EXPECT_EQ(buffer.Get(3, 6), 9.0);
  buffer.ConvertValues(0.5);
  EXPECT_EQ(buffer.Get(3, 6), 4.5);
  EXPECT_EQ(buffer.Get(2, 0), -0.5);
  buffer.ZeroValues();
  EXPECT_EQ(buffer.Get(3, 6), 0.0);
  buffer.Clear();
  EXPECT_FALSE(buffer.Available());
}

// A table column copied: entries of its own are copied (writing the copy
// leaves the first alone), a shared array stays shared; a column moved from
// is empty.
TEST(NodeSmoothInformationTest, TableColumnCopiesOwnEntriesAndSharesSharedOnes) {
  TSmoothTableColumn<double> own;
  own.resize(3);
  own[0] = 1.0;
  own[1] = 2.0;
  own[2] = 3.0;
  TSmoothTableColumn<double> copy = own;
  EXPECT_FALSE(copy.Shared());
  EXPECT_EQ(copy, own);
  copy[1] = 20.0;
  EXPECT_EQ(own[1], 2.0);

  auto kept = std::make_shared<const std::vector<double>>(std::vector<double>{4.0, 5.0});
  TSmoothTableColumn<double> shared;
  shared.Share(kept);
  TSmoothTableColumn<double> sharedCopy;
  sharedCopy = shared;
  EXPECT_TRUE(sharedCopy.Shared());
  const TSmoothTableColumn<double>& readCopy = sharedCopy;
  EXPECT_EQ(readCopy.data(), kept->data());
  EXPECT_EQ(sharedCopy.data(), nullptr);  // nothing to write into

  TSmoothTableColumn<double> moved = std::move(copy);
  EXPECT_EQ(moved[1], 20.0);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace vrk::results
