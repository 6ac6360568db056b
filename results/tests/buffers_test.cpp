// The stress-point, node vector, stress and strain buffers on two-material
// meshes: linear fields per material reproduced at the nodes, quadratic node
// fields interpolated exactly, strains equal to the displacement gradient,
// and the same bits from one task and from all tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "model/mesh/soil_stress_point_table.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/node_smooth_information.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/sp_buffers.h"
#include "results/buffers/state_param_buffer.h"
#include "results/buffers/strain_buffer.h"
#include "results/buffers/stress_buffer.h"
#include "results/buffers/wide_lanes.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/numpy_reference.h"
#include "runtime/errors.h"
#include "runtime/tests/task_test_support.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;
using testing::TTestMesh;

constexpr double kTolerance = 1e-12;

// Component j of a field linear in each material, different per material.
double Linear(int material, const TVrkPointRec& p, int j) {
  const double s = material == 1 ? 1.0 : -1.7;
  return s * (1.5 + 0.25 * j) + (0.3 + 0.1 * j) * p.X - s * (0.7 - 0.05 * j) * p.Y + (0.2 * s - 0.15 * j) * p.Z;
}

// A quadratic field; component j shifts its coefficients.
double Quadratic(const TVrkPointRec& p, int j) {
  const double x = p.X, y = p.Y, z = p.Z;
  return 1 + 0.5 * x - 0.3 * y + 0.2 * z + (0.7 - 0.1 * j) * x * x - 0.4 * x * y + 0.3 * y * y + 0.25 * z * z +
         (0.6 + 0.2 * j) * y * z - 0.35 * z * x;
}
// Its gradient.
TVrkPointRec QuadraticGradient(const TVrkPointRec& p, int j) {
  const double x = p.X, y = p.Y, z = p.Z;
  return {0.5 + 2 * (0.7 - 0.1 * j) * x - 0.4 * y - 0.35 * z, -0.3 - 0.4 * x + 0.6 * y + (0.6 + 0.2 * j) * z,
          0.2 + 0.5 * z + (0.6 + 0.2 * j) * y - 0.35 * x};
}

struct TMeshCase {
  const char* name;
  int nodeCount;
};
const TMeshCase kMeshes[] = {{"6-node triangles", 6}, {"10-node tetrahedra", 10}, {"15-node triangles", 15}};

void Build(TTestMesh& mesh, int nodeCount) {
  if (nodeCount == 10)
    mesh.BuildTetrahedra(3, 2, 2, 0.5);
  else
    mesh.BuildTriangles(nodeCount, 4, 3, 0.5);
}

template <class F>
void ForEachStressPoint(const TTestMesh& mesh, F&& f) {
  for (const model::TSoilElem* e : mesh.Elements)
    for (int k = 0; k < e->NrStressPoints(); ++k) f(*e, *e->GetStressPoint(k));
}
template <class F>
void ForEachElementNode(const TTestMesh& mesh, F&& f) {
  for (const model::TSoilElem* e : mesh.Elements)
    for (const model::TNode* n : e->Nodes()) f(*e, *n);
}

// ---- the common behaviour ----

TEST(StressPointBufferTest, LinearFieldPerMaterialIsReproducedAtEveryNode) {
  for (const TMeshCase& c : {kMeshes[0], kMeshes[1]}) {
    SCOPED_TRACE(c.name);
    TTestMesh mesh;
    Build(mesh, c.nodeCount);
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2);
    ASSERT_GT(info.GetMultiMaterialSize(), 0);
    TBufSPValueData scalar;
    TBufSPVectorData vector;
    TBufStressData stress;
    TBufStrainData strain;  // filled directly: the smoothing is what is checked here
    const int count = mesh.StressPoints.Count();
    strain.PrepareStressPointFilling(count);
    scalar.PrepareStressPointFilling(count);
    vector.PrepareStressPointFilling(count);
    stress.PrepareStressPointFilling(count);
    ForEachStressPoint(mesh, [&](const model::TSoilElem& e, const model::TStressPoint& sp) {
      const int m = e.MaterialID();
      const TVrkPointRec& p = sp.Coord();
      scalar.SetValue(sp.ID(), Linear(m, p, 0));
      vector.SetVector(sp.ID(), Linear(m, p, 1), Linear(m, p, 2), Linear(m, p, 3));
      stress.SetStress(sp.ID(), Linear(m, p, 4), Linear(m, p, 5), Linear(m, p, 6), Linear(m, p, 7), Linear(m, p, 8),
                       Linear(m, p, 9));
      strain.SetStressPointValue(sp.ID(), TStrainRec{Linear(m, p, 10), Linear(m, p, 11), Linear(m, p, 12),
                                                     Linear(m, p, 13), Linear(m, p, 14), Linear(m, p, 15)});
    });
    strain.SmoothNodeData(info, mesh.Elements);
    scalar.SmoothNodeData(info, mesh.Elements);
    vector.SmoothNodeData(info, mesh.Elements);
    stress.SmoothNodeData(info, mesh.Elements);
    ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
      const int m = e.MaterialID();
      const TVrkPointRec& p = n.Coord();
      for (bool smoothed : {false, true}) {
        EXPECT_NEAR(scalar.NodeValue(n.ID(), e, smoothed), Linear(m, p, 0), kTolerance);
        const TVrkPointRec v = vector.NodeVector(n.ID(), e, smoothed);
        EXPECT_NEAR(v.X, Linear(m, p, 1), kTolerance);
        EXPECT_NEAR(v.Y, Linear(m, p, 2), kTolerance);
        EXPECT_NEAR(v.Z, Linear(m, p, 3), kTolerance);
        const TStressRec s = stress.NodeStress(n.ID(), e, smoothed);
        const double components[6] = {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx};
        for (int j = 0; j < 6; ++j) EXPECT_NEAR(components[j], Linear(m, p, 4 + j), kTolerance);
        const TStrainRec e2 = strain.NodeStrain(n.ID(), e, smoothed);
        const double strains[6] = {e2.Exx, e2.Eyy, e2.Ezz, e2.Gxy, e2.Gyz, e2.Gzx};
        for (int j = 0; j < 6; ++j) EXPECT_NEAR(strains[j], Linear(m, p, 10 + j), kTolerance);
      }
    });
  }
}

TEST(StressPointBufferTest, FifteenNodeTrianglesAgainstNumpy) {
  TTestMesh mesh;
  mesh.BuildTriangles(15, 4, 2, 0.5);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2);
  mesh.Elements.Items(3)->SetDet(mesh.Elements.Items(3)->Det() * 3);  // unequal weights
  TNodeSmoothInformation weighted;
  weighted.Build(mesh.Nodes, mesh.Elements, 2);
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> value(-50, 50);
  TBufSPValueData buffer;
  buffer.PrepareStressPointFilling(mesh.StressPoints.Count());
  for (int id = 1; id <= mesh.StressPoints.Count(); ++id) buffer.SetValue(id, value(random));
  buffer.SmoothNodeData(weighted, mesh.Elements);

  const model::TExtrapolationMatrix matrix = model::CreateExtrapolationMatrix(model::set2DTriangle15Nodes);
  const int n = 15, k = 12, nrOne = weighted.GetOneMaterialSize();
  std::vector<double> input{double(mesh.Elements.Count()), double(n), double(k),
                            double(nrOne + weighted.GetMultiMaterialSize())};
  for (int r = 0; r < n; ++r)
    for (int s = 0; s < k; ++s) input.push_back(matrix[r][s]);
  for (const model::TSoilElem* e : mesh.Elements) {
    input.push_back(1 / e->Det());
    for (const model::TNode* node : e->Nodes()) {
      TNodeSmoothType type;
      int index;
      weighted.GetNodeSmoothTypeAndIndex(node->ID(), *e, type, index);
      input.push_back(type == nstOneMaterial ? index : type == nstMultiMaterial ? nrOne + index : -1);
    }
    for (int s = 0; s < k; ++s) input.push_back(buffer.StressPointValue(e->GetStressPoint(s)->ID()));
  }
  const std::vector<double> expected = testing::NumpyReference("smooth", input);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(nrOne + weighted.GetMultiMaterialSize()));
  ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& node) {
    TNodeSmoothType type;
    int index;
    weighted.GetNodeSmoothTypeAndIndex(node.ID(), e, type, index);
    const double want = expected[static_cast<std::size_t>(type == nstOneMaterial ? index : nrOne + index)];
    EXPECT_NEAR(buffer.NodeValue(node.ID(), e, true), want, kTolerance * (1 + std::fabs(want)));
  });
}

TEST(StressPointBufferTest, WeightedMeanAndSmallValues) {
  // Two triangles of one material sharing a side: Det 1 and 3, element-node
  // values 4 and 8 give (4 / 1 + 8 / 3) / (1 / 1 + 1 / 3) = 5.
  TTestMesh mesh;
  const int a = mesh.AddCorner({0, 0, 0}), b = mesh.AddCorner({1, 0, 0}), c = mesh.AddCorner({0, 1, 0}),
            d = mesh.AddCorner({1, 1, 0});
  model::TSoilElem& first = mesh.AddElement(6, {a, b, c}, 1);
  model::TSoilElem& second = mesh.AddElement(6, {b, d, c}, 1);
  first.SetDet(1);
  second.SetDet(3);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 1);
  TBufSPValueData scalar;
  TBufStressData stress;
  scalar.PrepareStressPointFilling(6);
  stress.PrepareStressPointFilling(6);
  for (int id = 1; id <= 6; ++id) {
    const double v = id <= 3 ? 4 : 8;
    scalar.SetValue(id, v);
    stress.SetStress(id, v, 2 * v, -v, 5e-11, 0, v);
  }
  const std::int32_t shared = first.Nodes()[1]->ID();
  EXPECT_TRUE(std::isnan(scalar.NodeValue(shared, first, true)));
  EXPECT_TRUE(std::isnan(stress.NodeStress(shared, first, false).Syz));
  EXPECT_FALSE(scalar.HasExtrapolatedData());
  EXPECT_EQ(scalar.StressPointValue(4), 8.0);
  scalar.SmoothNodeData(info, mesh.Elements);
  stress.SmoothNodeData(info, mesh.Elements);
  EXPECT_DOUBLE_EQ(scalar.NodeValue(shared, second, true), 5.0);
  EXPECT_DOUBLE_EQ(scalar.NodeValue(shared, second, false), 8.0);
  const TStressRec s = stress.NodeStress(shared, first, true);
  EXPECT_DOUBLE_EQ(s.Syy, 10.0);
  EXPECT_EQ(s.Sxy, 0.0);  // 5e-11 is zeroed
  const std::int32_t notInFirst = second.Nodes()[1]->ID();
  EXPECT_TRUE(std::isnan(scalar.NodeValue(notInFirst, first, false)));
  EXPECT_TRUE(std::isnan(stress.NodeStress(notInFirst, first, false).Sxx));

  TBufSPValueData small;
  small.PrepareStressPointFilling(6);
  for (int id = 1; id <= 6; ++id) small.SetValue(id, 5e-11);
  small.SmoothNodeData(info, mesh.Elements);
  EXPECT_EQ(small.NodeValue(shared, first, true), 0.0);
  small.SmoothNodeDataWater(info, mesh.Elements);
  EXPECT_NEAR(small.NodeValue(shared, first, true), 5e-11, 1e-24);

  scalar.ConvertValues(1.0);
  EXPECT_DOUBLE_EQ(scalar.NodeValue(shared, second, true), 5.0);
  scalar.ConvertValues(2.0);
  EXPECT_DOUBLE_EQ(scalar.NodeValue(shared, second, true), 10.0);
  EXPECT_EQ(scalar.StressPointValue(6), 16.0);
  stress.ConvertValues(1000);
  EXPECT_DOUBLE_EQ(stress.StressPointStress(6).Szz, -8000.0);
  EXPECT_THROW(scalar.SetValue(7, 1), runtime::EIndexOutOfBounds);
  scalar.Clear();
  EXPECT_TRUE(std::isnan(scalar.NodeValue(shared, second, true)));

  // Filled for fewer stress points than the mesh has: the smoothing fails
  // and keeps no smoothed value, where a query would have read entries it
  // never wrote.
  TBufSPValueData tooFew;
  tooFew.PrepareStressPointFilling(4);
  for (int id = 1; id <= 4; ++id) tooFew.SetValue(id, 1);
  EXPECT_THROW(tooFew.SmoothNodeData(info, mesh.Elements), runtime::EIndexOutOfBounds);
  EXPECT_THROW(tooFew.NodeValue(shared, first, true), runtime::EIndexOutOfBounds);
}

TEST(StressPointBufferTest, NodeValuesOnlyAreInterpolatedToStressPoints) {
  for (const TMeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    TTestMesh mesh;
    Build(mesh, c.nodeCount);
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2);
    TBufNodeSPValueData buffer;
    const int perElement = c.nodeCount;
    buffer.PrepareFilling(mesh.StressPoints.Count(), (mesh.Elements.Count() + 1) * perElement);
    ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
      buffer.SetNodeValue(e, e.GetNodeIndex(n.ID()), Quadratic(n.Coord(), 0));
    });
    buffer.SetHasValueInNodes(true);
    buffer.SmoothNodeData(info, mesh.Elements);
    ForEachStressPoint(mesh, [&](const model::TSoilElem&, const model::TStressPoint& sp) {
      EXPECT_NEAR(buffer.StressPointValue(sp.ID()), Quadratic(sp.Coord(), 0), kTolerance);
    });
    ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
      EXPECT_NEAR(buffer.NodeValue(n.ID(), e, true), Quadratic(n.Coord(), 0), kTolerance);
    });
  }
}

TEST(StressPointBufferTest, StateParametersPerParameter) {
  TTestMesh mesh;
  mesh.BuildTriangles(6, 4, 3, 0.5);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2);
  TBufSPStateParamData buffer;
  buffer.SmoothNodeData(info, mesh.Elements);  // nothing filled: nothing happens
  EXPECT_FALSE(buffer.HasExtrapolatedData());
  EXPECT_TRUE(std::isnan(buffer.NodeValue(1, 0, *mesh.Elements.Items(0), true)));
  buffer.PrepareStressPointFilling(mesh.StressPoints.Count(), 3);
  ForEachStressPoint(mesh, [&](const model::TSoilElem& e, const model::TStressPoint& sp) {
    for (int p = 0; p < 3; ++p) buffer.SetValue(sp.ID(), p, Linear(e.MaterialID(), sp.Coord(), p));
  });
  EXPECT_THROW(buffer.SetValue(1, 3, 0), runtime::EIndexOutOfBounds);
  buffer.SmoothNodeData(info, mesh.Elements);
  ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
    for (int p = 0; p < 3; ++p)
      for (bool smoothed : {false, true})
        EXPECT_NEAR(buffer.NodeValue(n.ID(), p, e, smoothed), Linear(e.MaterialID(), n.Coord(), p), kTolerance);
  });
  buffer.ConvertValues(2);
  EXPECT_EQ(buffer.StressPointValue(5, 2), 2 * Linear(1, mesh.StressPoints.Get(5)->Coord(), 2));
}

// ---- node vectors ----

TEST(NodeVectorBufferTest, QuadraticNodeFieldIsInterpolatedExactly) {
  for (const TMeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    TTestMesh mesh;
    Build(mesh, c.nodeCount);
    TBufNodeVectorData buffer;
    EXPECT_FALSE(buffer.Available());
    buffer.PrepareNodeFilling(mesh.Nodes.Count());
    for (const model::TNode& n : mesh.Nodes)
      buffer.SetVector(n.ID(), Quadratic(n.Coord(), 0), Quadratic(n.Coord(), 1), Quadratic(n.Coord(), 2));
    buffer.InterpolateStressPoints(mesh.Elements);
    ForEachStressPoint(mesh, [&](const model::TSoilElem&, const model::TStressPoint& sp) {
      const TVrkPointRec v = buffer.GetStressPointVector(sp.ID());
      EXPECT_NEAR(v.X, Quadratic(sp.Coord(), 0), kTolerance);
      EXPECT_NEAR(v.Y, Quadratic(sp.Coord(), 1), kTolerance);
      EXPECT_NEAR(v.Z, Quadratic(sp.Coord(), 2), kTolerance);
    });
  }
}

TEST(NodeVectorBufferTest, FillingFilteredElementsUpdatedCoordinatesAndConversion) {
  TTestMesh mesh;
  mesh.BuildTriangles(6, 2, 1, 1.0);
  model::TSoilElem& filtered = *mesh.Elements.Items(0);
  filtered.SetIsFiltered(true);
  mesh.Elements.Items(1)->SetIsActive(false);
  TBufNodeVectorData buffer;
  buffer.PrepareNodeFilling(mesh.Nodes.Count());
  ASSERT_TRUE(buffer.Available());
  for (const model::TNode& n : mesh.Nodes) buffer.SetVector(n.ID(), 0.5, -1, 2);
  buffer.PrepareNodeFilling(mesh.Nodes.Count());
  EXPECT_EQ(buffer.GetY(1), -1.0);
  EXPECT_THROW(buffer.GetStressPointVector(1), runtime::EIndexOutOfBounds);
  buffer.InterpolateStressPoints(mesh.Elements);
  EXPECT_EQ(buffer.GetStressPointVector(filtered.GetStressPoint(0)->ID()), (TVrkPointRec{0, 0, 0}));
  const TVrkPointRec inactive = buffer.GetStressPointVector(mesh.Elements.Items(1)->GetStressPoint(2)->ID());
  EXPECT_NEAR(inactive.X, 0.5, 1e-13);
  EXPECT_NEAR(inactive.Z, 2, 1e-13);
  buffer.InterpolateUpdatedCoord(mesh.Elements);  // no node moved
  ForEachStressPoint(
      mesh, [&](const model::TSoilElem&, const model::TStressPoint& sp) { EXPECT_FALSE(sp.HasUpdatedCoord()); });
  for (model::TNode& n : mesh.Nodes) n.SetUpdatedCoord(n.Coord() + TVrkPointRec{0.25, 0, 0});
  buffer.InterpolateUpdatedCoord(mesh.Elements);
  const model::TStressPoint& moved = *mesh.Elements.Items(2)->GetStressPoint(1);
  EXPECT_NEAR(moved.UpdatedCoord().X - moved.Coord().X, 0.25, 1e-14);
  EXPECT_FALSE(filtered.GetStressPoint(0)->HasUpdatedCoord());
  buffer.ConvertValues(0.001);
  EXPECT_DOUBLE_EQ(buffer.GetZ(mesh.Nodes.Count()), 0.002);
  buffer.ZeroValues();
  EXPECT_EQ(buffer.GetX(3), 0.0);
  EXPECT_NEAR(buffer.GetStressPointVector(moved.ID()).X, 0.0005, 1e-16);
  buffer.Clear();
  EXPECT_FALSE(buffer.Available());
}

// An element whose stress points its list does not hold (here: a list
// emptied after making them) stops the interpolation with an error that names the fault, and
// the node values stay as filled.
TEST(NodeVectorBufferTest, AnElementWithoutItsStressPointsRaises) {
  TTestMesh mesh;
  mesh.BuildTriangles(6, 2, 1, 1.0);
  model::TStressPointList none;
  model::TSoilElem& element = *mesh.Elements.Items(mesh.Elements.Count() - 1);
  element.CreateStressPoints(none);
  none.Clear();
  ASSERT_EQ(element.GetStressPoint(0), nullptr);
  TBufNodeVectorData buffer;
  buffer.PrepareNodeFilling(mesh.Nodes.Count());
  for (const model::TNode& n : mesh.Nodes) buffer.SetVector(n.ID(), n.Coord().X, 2, 3);
  try {
    buffer.InterpolateStressPoints(mesh.Elements);
    FAIL() << "no error";
  } catch (const runtime::EIndexOutOfBounds& error) {
    EXPECT_NE(std::string(error.what()).find("missing stress point"), std::string::npos) << error.what();
  }
  for (const model::TNode& n : mesh.Nodes) ASSERT_EQ(buffer.GetVector(n.ID()), (TVrkPointRec{n.Coord().X, 2, 3}));
}

// The stress-point vectors are those of the last interpolation, with its
// bits: whatever the element order, and when the node values change or are
// converted afterwards.
TEST(NodeVectorBufferTest, StressPointVectorsKeepTheBitsOfTheInterpolation) {
  for (const TMeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    TTestMesh mesh;
    Build(mesh, c.nodeCount);
    // The same elements in reverse order: stress point IDs no longer follow
    // the positions.
    model::TSoilElemList reversed(false);
    for (int pos = mesh.Elements.Count() - 1; pos >= 0; --pos) reversed.Add(mesh.Elements.Items(pos));
    TBufNodeVectorData forward, backward;
    for (TBufNodeVectorData* buffer : {&forward, &backward}) {
      buffer->PrepareNodeFilling(mesh.Nodes.Count());
      for (const model::TNode& n : mesh.Nodes)
        buffer->SetVector(n.ID(), Quadratic(n.Coord(), 0), Quadratic(n.Coord(), 1), Quadratic(n.Coord(), 2));
    }
    forward.InterpolateStressPoints(mesh.Elements);
    backward.InterpolateStressPoints(reversed);
    // What an array filled by the interpolation holds, computed here term by term.
    std::vector<TVrkPointRec> expected(static_cast<std::size_t>(mesh.StressPoints.Count()) + 1, TVrkPointRec{0, 0, 0});
    const model::TVrkShapeFunctions& shapes = model::TVrkShapeFunctions::Of(mesh.Elements.Items(0)->SoilElemType());
    ForEachStressPoint(mesh, [&](const model::TSoilElem& e, const model::TStressPoint& sp) {
      int k = 0;
      while (e.GetStressPoint(k) != &sp) ++k;
      const model::TShapeArray& row = shapes.GetStressPointShapeFunction(k + 1);
      TVrkPointRec v{0, 0, 0};
      for (std::size_t i = 0; i < e.Nodes().size(); ++i)
        if (!(std::fabs(row[i]) < 1e-10)) v = v + row[i] * forward.GetVector(e.Nodes()[i]->ID());
      expected[static_cast<std::size_t>(sp.ID())] = v;
    });
    const auto expectAll = [&](double factor) {
      for (int id = 1; id <= mesh.StressPoints.Count(); ++id) {
        SCOPED_TRACE(id);
        TVrkPointRec v = expected[static_cast<std::size_t>(id)];
        if (factor != 1) v = {v.X * factor, v.Y * factor, v.Z * factor};
        ASSERT_EQ(forward.GetStressPointVector(id), v);
        ASSERT_EQ(backward.GetStressPointVector(id), v);
      }
    };
    expectAll(1);
    EXPECT_EQ(forward.GetStressPointVector(0), (TVrkPointRec{0, 0, 0}));
    EXPECT_THROW(forward.GetStressPointVector(mesh.StressPoints.Count() + 1), runtime::EIndexOutOfBounds);
    EXPECT_THROW(backward.GetStressPointVector(-1), runtime::EIndexOutOfBounds);

    // New node values, a larger node array, a conversion: the stress points
    // stay at the interpolated values, scaled as the array would be.
    for (TBufNodeVectorData* buffer : {&forward, &backward}) {
      for (const model::TNode& n : mesh.Nodes) buffer->SetVector(n.ID(), -n.Coord().X, 7, n.Coord().Z);
      buffer->PrepareNodeFilling(mesh.Nodes.Count() + 5);
      buffer->ConvertValues(1000);
    }
    expectAll(1000);
    EXPECT_EQ(forward.GetY(1), 7000.0);

    // The next interpolation takes the node values of then.
    forward.InterpolateStressPoints(mesh.Elements);
    ForEachStressPoint(mesh, [&](const model::TSoilElem&, const model::TStressPoint& sp) {
      const TVrkPointRec v = forward.GetStressPointVector(sp.ID());
      EXPECT_NEAR(v.X, -1000 * sp.Coord().X, 1e-9);
      EXPECT_NEAR(v.Y, 7000, 1e-9);
      EXPECT_NEAR(v.Z, 1000 * sp.Coord().Z, 1e-9);
    });
    forward.Clear();
    EXPECT_THROW(forward.GetStressPointVector(1), runtime::EIndexOutOfBounds);
  }
}

// A mesh whose stress points lie in their places may have its checks
// answered by the node-ID rows and filter flags its element list keeps: the
// vectors, and the faults, are those of the checks over the elements.
TEST(NodeVectorBufferTest, ChecksFromTheKeptArraysAreThoseOfTheElements) {
  struct TCase {
    const char* name;
    bool filterFirst;      // an element filtered out before the flags are kept
    bool filterAfterward;  // one filtered after: the kept flags no longer hold
    bool bounds;           // the rows come with their blocks' bounds
    int missingNodes;      // the node array this much shorter than the mesh
  };
  const TCase cases[] = {{"all elements, with bounds", false, false, true, 0},
                         {"a filtered element, rows only", true, false, false, 0},
                         {"filtered after the flags were kept", false, true, true, 0},
                         {"nodes beyond the array, with bounds", false, false, true, 3},
                         {"nodes beyond the array, rows only", true, false, false, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTestMesh mesh;
    mesh.BuildTetrahedra(3, 2, 2, 0.5);
    model::TSoilElemList& elements = mesh.Elements;
    const int perElement = elements.Items(0)->NrStressPoints();
    model::TSoilStressPointTable table;
    table.Build(elements, mesh.StressPoints);
    ASSERT_TRUE(table.PointsByPlace(perElement));
    if (c.filterFirst) elements.Items(1)->SetIsFiltered(true);
    // The rows and flags as the step's activity reader keeps them.
    const auto width = static_cast<int>(elements.Items(0)->Nodes().size());
    constexpr int kBlock = model::TSoilElemList::kNodeIDBlock;
    const int blocks = (elements.Count() + kBlock - 1) / kBlock;
    model::TSoilElemList::TNodeIDRows rows(static_cast<std::size_t>(elements.Count() * width));
    model::TSoilElemList::TNodeIDBounds bounds{std::vector<std::int32_t>(static_cast<std::size_t>(blocks), INT32_MAX),
                                               std::vector<std::int32_t>(static_cast<std::size_t>(blocks), -1)};
    model::TSoilElemList::TFlags unfiltered(static_cast<std::size_t>(elements.Count()));
    for (int e = 0; e < elements.Count(); ++e) {
      const model::TSoilElem& element = *elements.Items(e);
      unfiltered[static_cast<std::size_t>(e)] = element.IsFiltered() ? 0 : 1;
      for (int j = 0; j < width; ++j) {
        const std::int32_t id = element.Nodes()[static_cast<std::size_t>(j)]->ID();
        rows[static_cast<std::size_t>(e * width + j)] = id;
        bounds.Min[static_cast<std::size_t>(e / kBlock)] =
            std::min(bounds.Min[static_cast<std::size_t>(e / kBlock)], id);
        bounds.Max[static_cast<std::size_t>(e / kBlock)] =
            std::max(bounds.Max[static_cast<std::size_t>(e / kBlock)], id);
      }
    }
    elements.KeepNodeIDs(std::move(rows), width, c.bounds ? std::move(bounds) : model::TSoilElemList::TNodeIDBounds{});
    elements.KeepUnfiltered(std::move(unfiltered), model::TSoilElem::FilterChangeCount());
    if (c.filterAfterward) elements.Items(2)->SetIsFiltered(true);

    TBufNodeVectorData plain, kept, shared;
    for (TBufNodeVectorData* buffer : {&plain, &kept, &shared}) {
      buffer->PrepareNodeFilling(mesh.Nodes.Count() - c.missingNodes);
      for (const model::TNode& n : mesh.Nodes)
        if (n.ID() <= mesh.Nodes.Count() - c.missingNodes)
          buffer->SetVector(n.ID(), Quadratic(n.Coord(), 0), Quadratic(n.Coord(), 1), Quadratic(n.Coord(), 2));
    }
    if (c.missingNodes > 0) {
      EXPECT_THROW(plain.InterpolateStressPoints(elements), runtime::EIndexOutOfBounds);
      EXPECT_THROW(kept.InterpolateStressPoints(elements, perElement), runtime::EIndexOutOfBounds);
      continue;
    }
    plain.InterpolateStressPoints(elements);
    kept.InterpolateStressPoints(elements, perElement);
    shared.InterpolateStressPointsAs(kept, elements);
    int zero = 0;
    for (int id = 0; id <= mesh.StressPoints.Count(); ++id) {
      SCOPED_TRACE(id);
      const TVrkPointRec v = plain.GetStressPointVector(id);
      ASSERT_EQ(kept.GetStressPointVector(id), v);
      ASSERT_EQ(shared.GetStressPointVector(id), v);
      if (v == TVrkPointRec{0, 0, 0}) ++zero;
    }
    // Stress point 0 and those of the filtered elements.
    EXPECT_EQ(zero, 1 + perElement * ((c.filterFirst ? 1 : 0) + (c.filterAfterward ? 1 : 0)));
    EXPECT_THROW(kept.GetStressPointVector(mesh.StressPoints.Count() + 1), runtime::EIndexOutOfBounds);
  }
}

// The checks that visit every element note the node IDs they read, of the
// filtered elements too (which they do not check), with each block's node
// range and what else the smoothing table reads of the elements, for that
// table of the step; the vectors and the faults are
// those of the checks that note nothing. Nothing is noted where the rows
// could not stand for the elements: an element of another width, a check
// that raises, a list that keeps rows of its own.
TEST(NodeVectorBufferTest, TheChecksNoteTheNodeRowsTheyRead) {
  struct TCase {
    const char* name;
    bool byPlace;       // the caller tells that the points lie in their places
    bool filterBeyond;  // the elements at the highest node filtered, that node beyond the array
    bool emptyPosition;
    bool otherWidth;  // a filtered triangle among the tetrahedra
    bool keptRows;    // the list keeps the rows and filter flags itself
    bool raises;      // an unfiltered element's node beyond the array
  };
  const TCase cases[] = {
      {"every element", false, false, false, false, false, false},
      {"points by place", true, false, false, false, false, false},
      {"filtered elements beyond the array", true, true, false, false, false, false},
      {"an empty position", false, false, true, false, false, false},
      {"an element of another width", false, false, false, true, false, false},
      {"rows the list keeps", true, false, false, false, true, false},
      {"a node beyond the array", true, false, false, false, false, true},
  };
  // Ranges that split the blocks.
  const int savedMinItems = buffer_detail::MinItemsPerTask();
  buffer_detail::MinItemsPerTask() = 7;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTestMesh mesh, triangles;
    mesh.BuildTetrahedra(5, 4, 3, 0.5);
    triangles.BuildTriangles(6, 2, 1, 1.0);
    model::TSoilElemList list(false);
    for (model::TSoilElem* element : mesh.Elements) list.Add(element);
    const int perElement = list.Items(0)->NrStressPoints();
    const std::size_t width = list.Items(0)->Nodes().size();
    constexpr int kBlock = TNotedNodeRows::kBlock;
    ASSERT_GT(list.Count(), kBlock);
    int nodes = mesh.Nodes.Count();
    if (c.filterBeyond || c.raises) --nodes;
    if (c.filterBeyond)
      for (model::TSoilElem* element : mesh.Elements)
        for (const model::TNode* node : element->Nodes())
          if (node->ID() > nodes) element->SetIsFiltered(true);
    mesh.Elements.Items(2)->SetIsActive(false);
    mesh.Elements.Items(5)->SetCluster(mesh.Cluster(2));
    if (c.emptyPosition) list.Grow(list.Count() + 1);
    if (c.otherWidth) {
      triangles.Elements.Items(0)->SetIsFiltered(true);
      list.Add(triangles.Elements.Items(0));
    }
    if (c.keptRows) {
      model::TSoilElemList::TNodeIDRows rows;
      model::TSoilElemList::TFlags unfiltered;
      for (const model::TSoilElem* element : list) {
        unfiltered.push_back(1);
        for (const model::TNode* node : element->Nodes()) rows.push_back(node->ID());
      }
      list.KeepNodeIDs(std::move(rows), static_cast<int>(width));
      list.KeepUnfiltered(std::move(unfiltered), model::TSoilElem::FilterChangeCount());
    }
    TBufNodeVectorData plain, noting;
    for (TBufNodeVectorData* buffer : {&plain, &noting}) {
      buffer->PrepareNodeFilling(nodes);
      for (const model::TNode& n : mesh.Nodes)
        if (n.ID() <= nodes)
          buffer->SetVector(n.ID(), Quadratic(n.Coord(), 0), Quadratic(n.Coord(), 1), Quadratic(n.Coord(), 2));
    }
    // A note of an earlier interpolation, which this one replaces.
    TNotedNodeRows note;
    note.List = &mesh.Elements;
    note.Rows.assign(3, 5);
    if (c.raises) {
      EXPECT_THROW(plain.InterpolateStressPoints(list), runtime::EIndexOutOfBounds);
      EXPECT_THROW(noting.InterpolateStressPoints(list, perElement, &note), runtime::EIndexOutOfBounds);
      EXPECT_FALSE(note.Noted());
      EXPECT_TRUE(note.Rows.empty());
      continue;
    }
    plain.InterpolateStressPoints(list);
    noting.InterpolateStressPoints(list, c.byPlace ? perElement : 0, &note);
    // As many as the positions have by the first element's count.
    const int stressPoints = perElement * list.Count();
    for (int id = 0; id <= stressPoints; ++id)
      ASSERT_EQ(noting.GetStressPointVector(id), plain.GetStressPointVector(id));
    EXPECT_THROW(noting.GetStressPointVector(stressPoints + 1), runtime::EIndexOutOfBounds);
    if (c.otherWidth || c.keptRows) {
      EXPECT_FALSE(note.Noted());
      EXPECT_TRUE(note.Rows.empty());
      continue;
    }
    ASSERT_TRUE(note.Noted());
    EXPECT_EQ(note.List, &list);
    EXPECT_EQ(note.Count, list.Count());
    EXPECT_EQ(note.Width, static_cast<int>(width));
    ASSERT_EQ(note.Rows.size(), static_cast<std::size_t>(list.Count()) * width);
    const std::size_t blocks = (static_cast<std::size_t>(list.Count()) + kBlock - 1) / kBlock;
    std::vector<std::int32_t> low(blocks, INT32_MAX), high(blocks, -1);
    for (int pos = 0; pos < list.Count(); ++pos) {
      const model::TSoilElem* element = list.Items(pos);
      for (std::size_t j = 0; j < width; ++j) {
        const std::int32_t id = element != nullptr ? element->Nodes()[j]->ID() : -1;
        ASSERT_EQ(note.Rows[static_cast<std::size_t>(pos) * width + j], id) << "position " << pos;
        if (element == nullptr) continue;
        const auto b = static_cast<std::size_t>(pos / kBlock);
        low[b] = std::min(low[b], id);
        high[b] = std::max(high[b], id);
      }
    }
    EXPECT_EQ(note.BlockMin, low);
    EXPECT_EQ(note.BlockMax, high);
    EXPECT_EQ(note.FilterChanges, model::TSoilElem::FilterChangeCount());
    ASSERT_EQ(note.Clusters.size(), static_cast<std::size_t>(list.Count()));
    ASSERT_NE(note.Active, nullptr);
    for (int pos = 0; pos < list.Count(); ++pos) {
      SCOPED_TRACE(pos);
      const model::TSoilElem* element = list.Items(pos);
      const auto p = static_cast<std::size_t>(pos);
      ASSERT_EQ(note.Clusters[p], element != nullptr ? element->Cluster() : nullptr);
      ASSERT_EQ(note.Dets[p], element != nullptr ? element->Det() : 0.0);
      ASSERT_EQ(note.GlobalIDs[p], element != nullptr ? element->GlobalID().AsOneBasedIndex() : 0);
      ASSERT_EQ(note.Unfiltered[p], element != nullptr && !element->IsFiltered() ? 1 : 0);
      ASSERT_EQ(note.Active[p], element != nullptr && element->IsActive());
    }
  }
  buffer_detail::MinItemsPerTask() = savedMinItems;
}

// ---- strains ----

// Displacements u = 1e-3 (q0, q1, q2) of the quadratic field, planar in 2D.
void FillDisplacements(const TTestMesh& mesh, TBufNodeVectorData& displacements, bool planar) {
  displacements.PrepareNodeFilling(mesh.Nodes.Count());
  for (const model::TNode& n : mesh.Nodes)
    displacements.SetVector(n.ID(), 1e-3 * Quadratic(n.Coord(), 0), 1e-3 * Quadratic(n.Coord(), 1),
                            planar ? 0.0 : 1e-3 * Quadratic(n.Coord(), 2));
}

std::array<double, 6> ExpectedStrain(const TVrkPointRec& p, bool threeD, bool axisymmetric) {
  TVrkPointRec g0 = QuadraticGradient(p, 0), g1 = QuadraticGradient(p, 1), g2 = QuadraticGradient(p, 2);
  if (!threeD) {
    g0.Z = g1.Z = 0;  // a plane mesh has z = 0: the field has no z-derivative there
    return {1e-3 * g0.X, 1e-3 * g1.Y, axisymmetric ? 1e-3 * Quadratic(p, 0) / p.X : 0.0, 1e-3 * (g0.Y + g1.X), 0, 0};
  }
  return {1e-3 * g0.X, 1e-3 * g1.Y, 1e-3 * g2.Z, 1e-3 * (g0.Y + g1.X), 1e-3 * (g1.Z + g2.Y), 1e-3 * (g0.Z + g2.X)};
}

void ExpectStrain(const TStrainRec& s, const std::array<double, 6>& want) {
  const double got[6] = {s.Exx, s.Eyy, s.Ezz, s.Gxy, s.Gyz, s.Gzx};
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(got[j], want[j], kTolerance) << "component " << j;
}

TEST(StrainBufferTest, StrainsOfQuadraticDisplacementsEqualTheirGradient) {
  const struct {
    TMeshCase mesh;
    model::TSoilElemType type;
    model::TAnalysisType analysis;
  } cases[] = {
      {kMeshes[0], model::set2DTriangle6Nodes, model::atPlaneStrain},
      {kMeshes[0], model::set2DTriangle6Nodes, model::atAxisymmetric},
      {kMeshes[2], model::set2DTriangle15Nodes, model::atAxisymmetric},
      {kMeshes[1], model::set3DTetra10Nodes, model::atPlaneStrain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mesh.name) + (c.analysis == model::atAxisymmetric ? ", axisymmetric" : ""));
    TTestMesh mesh;
    Build(mesh, c.mesh.nodeCount);
    const bool threeD = c.mesh.nodeCount == 10;
    const bool axisymmetric = c.analysis == model::atAxisymmetric;
    TBufNodeVectorData displacements;
    FillDisplacements(mesh, displacements, !threeD);
    TBufStrainData strains;
    strains.CalculateStrains(displacements, mesh.Elements,
                             {c.type, c.analysis, mesh.Elements.Items(0)->NrStressPoints()});
    ForEachStressPoint(mesh, [&](const model::TSoilElem&, const model::TStressPoint& sp) {
      ExpectStrain(strains.StressPointStrain(sp.ID()), ExpectedStrain(sp.Coord(), threeD, axisymmetric));
    });
    EXPECT_TRUE(std::isnan(strains.NodeStrain(1, *mesh.Elements.Items(0), true).Gzx));
    if (c.mesh.nodeCount == 15 || axisymmetric) continue;  // strains linear per element only below
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2);
    strains.SmoothNodeData(info, mesh.Elements);
    ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
      ExpectStrain(strains.NodeStrain(n.ID(), e, true), ExpectedStrain(n.Coord(), threeD, false));
    });
  }
}

TEST(StrainBufferTest, FilteredAndInactiveElements) {
  TTestMesh mesh;
  mesh.BuildTriangles(6, 2, 1, 1.0);
  model::TSoilElem& filtered = *mesh.Elements.Items(0);
  model::TSoilElem& inactive = *mesh.Elements.Items(1);
  filtered.SetIsFiltered(true);
  inactive.SetIsActive(false);
  TBufNodeVectorData displacements;
  displacements.PrepareNodeFilling(mesh.Nodes.Count());
  for (const model::TNode& n : mesh.Nodes) displacements.SetVector(n.ID(), 0.01 * n.Coord().X, 0, 0);
  TBufStrainData strains;
  strains.CalculateStrains(displacements, mesh.Elements, {model::set2DTriangle6Nodes, model::atPlaneStrain, 3});
  EXPECT_EQ(strains.StressPointStrain(filtered.GetStressPoint(0)->ID()).Exx, 0.0);
  EXPECT_NEAR(strains.StressPointStrain(inactive.GetStressPoint(0)->ID()).Exx, 0.01, 1e-15);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2);
  strains.SmoothNodeData(info, mesh.Elements);
  EXPECT_EQ(strains.NodeStrain(inactive.Nodes()[0]->ID(), inactive, false).Exx, 0.0);
  const model::TSoilElem& active = *mesh.Elements.Items(2);
  EXPECT_NEAR(strains.NodeStrain(active.Nodes()[0]->ID(), active, true).Exx, 0.01, 1e-15);
  EXPECT_EQ(strains.NodeStrain(active.Nodes()[0]->ID(), active, true).Eyy, 0.0);
}

// ---- one task and all tasks ----

TEST(BufferTasksTest, OneTaskAndAllTasksGiveTheSameBits) {
  TTestMesh mesh;
  mesh.BuildTetrahedra(5, 4, 4, 0.5);
  TBufNodeVectorData displacements;
  FillDisplacements(mesh, displacements, false);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> value(-100, 100);
  std::vector<double> stresses(static_cast<std::size_t>(mesh.StressPoints.Count() + 1) * 6);
  for (double& s : stresses) s = value(random);

  auto run = [&](int minItems) {
    const int saved = buffer_detail::MinItemsPerTask();
    buffer_detail::MinItemsPerTask() = minItems;
    TNodeSmoothInformation info;
    info.Build(mesh.Nodes, mesh.Elements, 2);
    TBufStressData stress;
    stress.PrepareStressPointFilling(mesh.StressPoints.Count());
    for (int id = 1; id <= mesh.StressPoints.Count(); ++id) {
      const double* s = &stresses[static_cast<std::size_t>(id) * 6];
      stress.SetStress(id, s[0], s[1], s[2], s[3], s[4], s[5]);
    }
    stress.SmoothNodeData(info, mesh.Elements);
    TBufStrainData strain;
    strain.CalculateStrains(displacements, mesh.Elements, {model::set3DTetra10Nodes, model::atPlaneStrain, 4});
    strain.SmoothNodeData(info, mesh.Elements);
    std::vector<double> bits;
    ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
      for (bool smoothed : {false, true}) {
        const TStressRec s = stress.NodeStress(n.ID(), e, smoothed);
        const TStrainRec t = strain.NodeStrain(n.ID(), e, smoothed);
        bits.insert(bits.end(), {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx, t.Exx, t.Eyy, t.Ezz, t.Gxy, t.Gyz, t.Gzx});
      }
    });
    buffer_detail::MinItemsPerTask() = saved;
    return bits;
  };
  const std::vector<double> one = run(1 << 30);
  const std::vector<double> all = run(1);
  ASSERT_EQ(one.size(), all.size());
  EXPECT_EQ(std::memcmp(one.data(), all.data(), one.size() * sizeof(double)), 0);
}

TEST(BufferTasksTest, SeveralBuffersInOnePassGiveTheBitsOfOneByOne) {
  TTestMesh mesh;
  mesh.BuildTetrahedra(3, 3, 2, 0.5);
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2);
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> value(-300, 10);
  std::vector<TBufNodeSPValueData> together(3), alone(3);
  for (int b = 0; b < 3; ++b) {
    for (TBufNodeSPValueData* buffer : {&together[b], &alone[b]}) buffer->PrepareFilling(mesh.StressPoints.Count(), 0);
    for (int id = 1; id <= mesh.StressPoints.Count(); ++id) {
      const double v = value(random);
      together[b].SetStressPointValue(id, v);
      alone[b].SetStressPointValue(id, v);
    }
    together[b].SetHasValueInStressPoints(true);
    alone[b].SetHasValueInStressPoints(true);
    alone[b].SmoothNodeData(info, mesh.Elements);
  }
  std::vector<TBufNodeSPValueData*> pointers{&together[0], &together[1], &together[2]};
  TBufNodeSPValueData::SmoothNodeData(pointers, info, mesh.Elements);
  // Both against the average summed here in element order from the
  // element-node values that a query extrapolates element by element: the
  // sum of 1/det times the value over the node's elements of the same
  // material, times 1 over the sum of 1/det.
  auto byHand = [&](const TBufNodeSPValueData& buffer, const model::TNode& n, const model::TSoilElem& e) {
    double sum = 0, weight = 0;
    for (const model::TSoilElem* other : mesh.Elements) {
      if (other->MaterialID() != e.MaterialID()) continue;
      for (const model::TNode* node : other->Nodes())
        if (node->ID() == n.ID()) {
          TBufferValue<double>::AddScaled(sum, 1.0 / other->Det(), buffer.NodeValue(n.ID(), *other, false));
          weight += 1.0 / other->Det();
        }
    }
    TBufferValue<double>::Scale(sum, 1.0 / weight);
    TBufferValue<double>::ZeroSmall(sum);
    return sum;
  };
  ForEachElementNode(mesh, [&](const model::TSoilElem& e, const model::TNode& n) {
    for (int b = 0; b < 3; ++b) {
      const double x = together[b].NodeValue(n.ID(), e, true), y = alone[b].NodeValue(n.ID(), e, true);
      EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
      const double z = byHand(together[b], n, e);
      EXPECT_EQ(std::memcmp(&x, &z, sizeof x), 0) << x << " " << z << " at node " << n.ID();
    }
  });
}

// The values a query works out on request, from several threads at once in
// different orders, against smoothing every node at once: bit for bit, also
// after working out the rest and after a unit conversion, for the stresses,
// a water buffer and several pore pressures in one pass, on a mesh with two
// materials, a dry, an inactive, a filtered and a degenerate element and
// values small enough to be zeroed.
TEST(BufferTasksTest, SmoothingOnRequestGivesTheBitsOfSmoothingEveryNode) {
  TTestMesh mesh;
  mesh.BuildTetrahedra(4, 3, 3, 0.5);
  const int count = mesh.Elements.Count();
  for (int pos : {3, 40, count / 2}) {
    model::TSoilElem& e = *mesh.Elements.Items(pos);
    e.SetCluster(mesh.Cluster(e.MaterialID(), true));
  }
  mesh.Elements.Items(5)->SetIsActive(false);
  mesh.Elements.Items(count / 2 + 1)->SetDet(1e-11);
  // The last element is filtered: its stress points lie beyond the buffers,
  // which read none of them.
  model::TSoilElem& last = *mesh.Elements.Items(count - 1);
  last.SetIsFiltered(true);
  int nrStressPoints = 0;
  for (const model::TSoilElem* e : mesh.Elements)
    if (e != &last)
      for (int k = 0; k < e->NrStressPoints(); ++k)
        nrStressPoints = std::max(nrStressPoints, e->GetStressPoint(k)->ID());
  for (int k = 0; k < last.NrStressPoints(); ++k) ASSERT_GT(last.GetStressPoint(k)->ID(), nrStressPoints);

  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> value(-50, 50);
  std::vector<double> values(static_cast<std::size_t>(nrStressPoints + 1) * 6);
  for (double& v : values) v = value(random);
  // Shear stresses small enough that their smoothed values are zeroed.
  for (std::size_t at = 3; at < values.size(); at += 6) values[at] *= 1e-12;
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2, {}, 17);

  struct TBuffers {
    TBufStressData Stress;
    TBufSPValueData Water;
    std::vector<TBufNodeSPValueData> Pore = std::vector<TBufNodeSPValueData>(6);
  };
  auto smooth = [&](TBuffers& b, bool onRequest, const TNodeSmoothInformation& info) {
    const bool saved = buffer_detail::SmoothOnRequest();
    buffer_detail::SmoothOnRequest() = onRequest;
    b.Stress.PrepareStressPointFilling(nrStressPoints);
    b.Water.PrepareStressPointFilling(nrStressPoints);
    for (TBufNodeSPValueData& p : b.Pore) {
      p.PrepareFilling(nrStressPoints, 0);
      p.SetHasValueInStressPoints(true);
    }
    for (int id = 1; id <= nrStressPoints; ++id) {
      const double* v = &values[static_cast<std::size_t>(id) * 6];
      b.Stress.SetStress(id, v[0], v[1], v[2], v[3], v[4], v[5]);
      b.Water.SetValue(id, v[1]);
      // The last three take the normal stresses and the small shears (not
      // zeroed in pore pressures).
      for (int j = 0; j < 6; ++j) b.Pore[static_cast<std::size_t>(j)].SetStressPointValue(id, v[(j + 3) % 6]);
    }
    b.Stress.SmoothNodeData(info, mesh.Elements);
    b.Water.SmoothNodeDataWater(info, mesh.Elements);
    std::vector<TBufNodeSPValueData*> pore;
    for (TBufNodeSPValueData& p : b.Pore) pore.push_back(&p);
    TBufNodeSPValueData::SmoothNodeData(pore, info, mesh.Elements);
    buffer_detail::SmoothOnRequest() = saved;
  };
  // Every smoothed element-node value of the buffers, from element "from"
  // on (round the list), and the element-node values (which elements are
  // extrapolated: the pore pressures also the inactive one, the water
  // buffer not the dry ones).
  auto bits = [&](const TBuffers& b, int from) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
      const model::TSoilElem& e = *mesh.Elements.Items((from + i) % count);
      for (const model::TNode* n : e.Nodes()) {
        const TStressRec s = b.Stress.NodeStress(n->ID(), e, true);
        out.insert(out.end(), {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx, b.Water.NodeValue(n->ID(), e, true)});
        for (const TBufNodeSPValueData& p : b.Pore) out.push_back(p.NodeValue(n->ID(), e, true));
      }
      for (const model::TNode* n : e.Nodes())
        out.insert(out.end(), {b.Stress.NodeStress(n->ID(), e, false).Syy, b.Water.NodeValue(n->ID(), e, false),
                               b.Pore[0].NodeValue(n->ID(), e, false)});
    }
    std::vector<double> ordered(out.size());
    // Back to the order from element 0.
    const std::size_t perElement = out.size() / static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i)
      std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(i * perElement), perElement,
                  ordered.begin() + static_cast<std::ptrdiff_t>(((from + i) % count) * perElement));
    return ordered;
  };
  auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  };

  TBuffers everyNode, onRequest;
  smooth(everyNode, false, info);
  // A fresh information: the four threads below meet at the first need of
  // its weights and node lists, and of the buffers' arrays.
  TNodeSmoothInformation fresh;
  fresh.Build(mesh.Nodes, mesh.Elements, 2, {}, 17);
  smooth(onRequest, true, fresh);
  const std::vector<double> expected = bits(everyNode, 0);
  ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](double v) { return std::isnan(v); }), 0);
  ASSERT_GT(std::count(expected.begin(), expected.end(), 0.0), 0);
  std::vector<std::vector<double>> seen(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] { seen[static_cast<std::size_t>(t)] = bits(onRequest, t * count / 4); });
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<double>& s : seen) EXPECT_TRUE(same(s, expected));

  TBuffers remaining;
  smooth(remaining, true, info);
  remaining.Stress.NodeStress(mesh.Elements.Items(0)->Nodes()[0]->ID(), *mesh.Elements.Items(0), true);
  remaining.Stress.SmoothRemainingNodes();
  remaining.Water.SmoothRemainingNodes();
  for (TBufNodeSPValueData& p : remaining.Pore) p.SmoothRemainingNodes();
  EXPECT_TRUE(same(bits(remaining, 0), expected));
  // The pore pressures together, one of them asked for a value first: the
  // other two in one pass, that one entry by entry; the stress buffer with
  // nothing asked for in a pass of its own.
  TBuffers together;
  smooth(together, true, info);
  together.Pore[1].NodeValue(mesh.Elements.Items(1)->Nodes()[2]->ID(), *mesh.Elements.Items(1), true);
  together.Stress.SmoothRemainingNodes();
  together.Water.SmoothRemainingNodes();
  TBufNodeSPValueData* const pores[3] = {&together.Pore[0], &together.Pore[1], &together.Pore[2]};
  TBufNodeSPValueData::SmoothRemainingNodes(pores);
  EXPECT_TRUE(same(bits(together, count / 2), expected));
  // The stresses and the pore pressures in one walk: all six pore
  // pressures; then three of them, one asked for first, with the water
  // buffer, which smooths with other weights, in its own pass. And the six
  // pore pressures alone in one pass. Each on the machine's tasks and on
  // three (the walks split the nodes and then the entries among the
  // tasks, one-material and multi-material entries in one range), and
  // each also on the two-wide walk.
  for (int variant = 0; variant < 12; ++variant) {
    std::optional<runtime::testing::ScopedToggles> tasks;
    if (variant % 6 >= 3) tasks.emplace(std::set<std::string>{"PRETEND_3_CPUS"});
    const TLaneChoice saved = ChooseLanes(variant >= 6 ? TLaneChoice::Two : TLaneChoice::Processor);
    TBuffers fused;
    smooth(fused, true, info);
    TStressPointBuffer<TStressRec>* const stresses[] = {&fused.Stress};
    std::vector<TStressPointBuffer<double>*> scalars;
    if (variant % 3 == 1) {
      fused.Pore[2].NodeValue(mesh.Elements.Items(2)->Nodes()[1]->ID(), *mesh.Elements.Items(2), true);
      scalars = {&fused.Pore[0], &fused.Water, &fused.Pore[1], &fused.Pore[2]};
    } else {
      for (TBufNodeSPValueData& p : fused.Pore) scalars.push_back(&p);
    }
    if (variant % 3 == 2) {
      fused.Stress.SmoothRemainingNodes();
      TStressPointBuffer<double>::SmoothRemainingNodes(scalars);
    } else {
      TStressPointBuffer<TStressRec>::SmoothRemainingNodes(std::span<TStressPointBuffer<TStressRec>* const>(stresses),
                                                           std::span<TStressPointBuffer<double>* const>(scalars));
    }
    ChooseLanes(saved);
    EXPECT_TRUE(same(bits(fused, count / 5), expected)) << "variant " << variant;
  }

  // A conversion scales what smoothing every node gave.
  TBuffers converted;
  smooth(converted, true, info);
  for (TBuffers* b : {&everyNode, &converted}) {
    b->Stress.ConvertValues(1e3);
    b->Water.ConvertValues(0.5);
    for (TBufNodeSPValueData& p : b->Pore) p.ConvertValues(3.0);
  }
  EXPECT_TRUE(same(bits(converted, count / 3), bits(everyNode, 0)));
}

}  // namespace
}  // namespace vrk::results

namespace vrk::results {
namespace {

// The walk that smooths every entry at once, four doubles wide where the
// processor has AVX2 and two wide elsewhere: both give the same bits, for
// each set of buffers that walks together (the stresses with six pore
// pressures, the stresses alone, six pore pressures, one) and with the
// nodes split among the machine's tasks or three. The mesh has two
// materials, a dry, an inactive and a degenerate element, and values that
// round, vanish, are signed zeros or are small enough to be zeroed.
TEST(BufferTasksTest, TheWideWalkGivesTheBitsOfTheTwoWideWalk) {
  TTestMesh mesh;
  mesh.BuildTetrahedra(5, 4, 3, 0.5);
  const int count = mesh.Elements.Count();
  for (int pos : {7, count / 3}) {
    model::TSoilElem& e = *mesh.Elements.Items(pos);
    e.SetCluster(mesh.Cluster(e.MaterialID(), true));
  }
  mesh.Elements.Items(11)->SetIsActive(false);
  mesh.Elements.Items(count / 2)->SetDet(1e-11);
  int nrStressPoints = 0;
  for (const model::TSoilElem* e : mesh.Elements)
    for (int k = 0; k < e->NrStressPoints(); ++k) nrStressPoints = std::max(nrStressPoints, e->GetStressPoint(k)->ID());
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  std::vector<double> values(static_cast<std::size_t>(nrStressPoints + 1) * 12);
  for (double& v : values) v = value(random) / 3.0;
  for (std::size_t at = 3; at < values.size(); at += 12) values[at] *= 1e-12;
  for (std::size_t at = 7; at < values.size(); at += 60) values[at] = -0.0;
  for (std::size_t at = 10; at < values.size(); at += 36) values[at] = 0.0;
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 2, {}, 17);

  struct TBuffers {
    TBufStressData Stress;
    std::vector<TBufNodeSPValueData> Pore = std::vector<TBufNodeSPValueData>(6);
  };
  enum TWalk { kStressesAndPores, kStresses, kPores, kOnePore };
  auto smoothed = [&](TWalk walk) {
    TBuffers b;
    const bool saved = buffer_detail::SmoothOnRequest();
    buffer_detail::SmoothOnRequest() = true;
    b.Stress.PrepareStressPointFilling(nrStressPoints);
    for (TBufNodeSPValueData& p : b.Pore) {
      p.PrepareFilling(nrStressPoints, 0);
      p.SetHasValueInStressPoints(true);
    }
    for (int id = 1; id <= nrStressPoints; ++id) {
      const double* v = &values[static_cast<std::size_t>(id) * 12];
      b.Stress.SetStress(id, v[0], v[1], v[2], v[3], v[4], v[5]);
      for (int j = 0; j < 6; ++j) b.Pore[static_cast<std::size_t>(j)].SetStressPointValue(id, v[6 + j]);
    }
    b.Stress.SmoothNodeData(info, mesh.Elements);
    std::vector<TBufNodeSPValueData*> pore;
    for (TBufNodeSPValueData& p : b.Pore) pore.push_back(&p);
    TBufNodeSPValueData::SmoothNodeData(pore, info, mesh.Elements);
    buffer_detail::SmoothOnRequest() = saved;
    TStressPointBuffer<TStressRec>* const stresses[] = {&b.Stress};
    std::vector<TStressPointBuffer<double>*> scalars;
    for (TBufNodeSPValueData& p : b.Pore) scalars.push_back(&p);
    if (walk == kStressesAndPores)
      TStressPointBuffer<TStressRec>::SmoothRemainingNodes(std::span<TStressPointBuffer<TStressRec>* const>(stresses),
                                                           std::span<TStressPointBuffer<double>* const>(scalars));
    else if (walk == kStresses)
      b.Stress.SmoothRemainingNodes();
    else if (walk == kPores)
      TStressPointBuffer<double>::SmoothRemainingNodes(scalars);
    else
      b.Pore[4].SmoothRemainingNodes();
    std::vector<double> out;
    for (const model::TSoilElem* e : mesh.Elements)
      for (const model::TNode* n : e->Nodes()) {
        if (walk != kPores && walk != kOnePore) {
          const TStressRec s = b.Stress.NodeStress(n->ID(), *e, true);
          out.insert(out.end(), {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx});
        }
        if (walk == kOnePore) out.push_back(b.Pore[4].NodeValue(n->ID(), *e, true));
        if (walk == kStressesAndPores || walk == kPores)
          for (const TBufNodeSPValueData& p : b.Pore) out.push_back(p.NodeValue(n->ID(), *e, true));
      }
    return out;
  };
  const bool wide = ProcessorHasWideLanes();
  for (const bool threeTasks : {false, true}) {
    std::optional<runtime::testing::ScopedToggles> tasks;
    if (threeTasks) tasks.emplace(std::set<std::string>{"PRETEND_3_CPUS"});
    for (const TWalk walk : {kStressesAndPores, kStresses, kPores, kOnePore}) {
      const TLaneChoice saved = ChooseLanes(TLaneChoice::Two);
      EXPECT_FALSE(WideLanesChosen());
      const std::vector<double> two = smoothed(walk);
      ChooseLanes(saved);
      ASSERT_GT(std::count_if(two.begin(), two.end(), [](double v) { return v != 0.0 && !std::isnan(v); }),
                static_cast<std::ptrdiff_t>(two.size() / 2));
      if (!wide) continue;
      EXPECT_TRUE(WideLanesChosen());
      const std::vector<double> four = smoothed(walk);
      ASSERT_EQ(four.size(), two.size());
      EXPECT_EQ(std::memcmp(four.data(), two.data(), two.size() * sizeof(double)), 0)
          << "walk " << walk << (threeTasks ? " on three tasks" : "");
    }
  }
  if (!wide) GTEST_SKIP() << "no AVX2 on this processor: the two-wide walk alone";
}

}  // namespace
}  // namespace vrk::results
