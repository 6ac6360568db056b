// The 3D step-result loader over small step files written by the tests:
// node vectors and their extremes, the velocity/acceleration fallback,
// soil stresses (per stress point and from wedge nodes), state parameters,
// plastic-point history, multipliers and iteration records, the header,
// the load and water file numbers, damaged blocks, and a project folder
// that stays as it was.
#include <gtest/gtest.h>
#include <array>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/elements/soil_elem_2d.h"
#include "model/mesh/shape_functions.h"
#include "model/phases/calculation_settings.h"
#include "results/loaders/data_loader.h"
#include "results/tests/loader_result3d_test_project.h"

namespace vrk::results::loader3d_test {

using loader3d_testing::Dbl;
using loader3d_testing::Int;
using loader3d_testing::Ramp;
using loader3d_testing::SixStresses;
using loader3d_testing::TTestBlock;
using loader3d_testing::TTestProject3D;
using loader3d_testing::With;
using model::TContourType;

// ---- node vectors ----

TEST(Result3DLoaderNodes, VectorBlocksGoToTheirBuffersByNodeID) {
  TTestProject3D project;
  const int n = project.Model.GenInfo().NrNodes;
  project.WriteStep({Dbl("UTOT___", Ramp(3 * n)), Dbl("DUTOTPH", Ramp(3 * n, 1000)), Dbl("DUTOT__", Ramp(3 * n, -50))});
  ASSERT_TRUE(project.Load({rgTotalDisplacements, rgPhaseDisplacements, rgIncrementalDisplacements}))
      << project.LastErrors;
  const TResultData& store = project.Model.ResultData();
  for (const auto& [type, start] : {std::pair{model::ctUtot, 1.0}, {model::ctPUtot, 1000.0}, {model::ctdUtot, -50.0}}) {
    const TBufNodeVectorData& buffer = store.GetVectorContourBuffer(type);
    for (int id : {1, n / 2, n}) {
      const geometry::TVrkPointRec v = buffer.GetVector(id);
      EXPECT_EQ(v.X, start + 3 * (id - 1));
      EXPECT_EQ(v.Y, start + 3 * (id - 1) + 1);
      EXPECT_EQ(v.Z, start + 3 * (id - 1) + 2);
    }
  }
}

// A list numbered 1 .. Count in order takes the block whole into the
// buffer, in pieces on all cores when it is large; any other numbering goes
// node by node. Each stores node k's three values under ID k, the same
// bits either way, and leaves the entry before the first node alone.
TEST(Result3DLoaderNodes, EveryNumberingStoresEachNodesValuesUnderItsID) {
  struct TCase {
    const char* Name;
    int Cubes;  // a mesh of that many cubes a side, or 0: loose nodes
    int Nodes;  // loose nodes, numbered from the last down to 1
  };
  for (const TCase& c : {TCase{"a large mesh in order", 30, 0}, TCase{"a small mesh in order", 1, 0},
                         TCase{"nodes numbered backwards", 0, 2000}}) {
    SCOPED_TRACE(c.Name);
    TTestProject3D project(c.Cubes, c.Cubes, c.Cubes);
    for (int id = c.Nodes; id >= 1; --id) project.Model.Nodes().AddNode(id, id, 0, 0);
    project.UpdateCounts(4, 10);
    const int n = project.Model.GenInfo().NrNodes;
    ASSERT_GT(n, 0);
    // Values no ramp of small steps would round to: each its own bits.
    std::vector<double> values(3 * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::sqrt(static_cast<double>(i) + 0.5);
    project.WriteStep({Dbl("UTOT___", values)});
    ASSERT_TRUE(project.Load({rgTotalDisplacements})) << project.LastErrors;
    const TBufNodeVectorData& buffer = project.Model.ResultData().GetVectorContourBuffer(model::ctUtot);
    ASSERT_EQ(buffer.NodeBuffer().size(), 3 * static_cast<std::size_t>(n + 1));
    EXPECT_EQ(buffer.NodeBuffer()[0], 0.0);
    EXPECT_EQ(buffer.NodeBuffer()[1], 0.0);
    EXPECT_EQ(buffer.NodeBuffer()[2], 0.0);
    int wrong = 0;
    for (int id = 1; id <= n; ++id) {
      const geometry::TVrkPointRec v = buffer.GetVector(id);
      const std::size_t at = 3 * static_cast<std::size_t>(id - 1);
      wrong += v.X != values[at] || v.Y != values[at + 1] || v.Z != values[at + 2] ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Result3DLoaderNodes, WrongSizeNamesTheBlockAndStoresNothing) {
  TTestProject3D project;
  const int n = project.Model.GenInfo().NrNodes;
  project.WriteStep({Dbl("DUTOT__", Ramp(3 * n - 1))});
  EXPECT_FALSE(project.Load({rgIncrementalDisplacements}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.DUTOT__R\n");
  EXPECT_EQ(project.Model.ResultData().GetVectorContourBuffer(model::ctdUtot).GetX(1), 0.0);
}

TEST(Result3DLoaderNodes, CombinedVelocityAccelerationBlockIsTheFallback) {
  TTestProject3D project;
  const int n = project.Model.GenInfo().NrNodes;
  project.WriteStep({Dbl("VELACC1", Ramp(6 * n))});
  ASSERT_TRUE(project.Load({rgVelocities, rgAccelerations})) << project.LastErrors;
  const TResultData& store = project.Model.ResultData();
  EXPECT_EQ(store.GetVectorContourBuffer(model::ctVtot).GetVector(2).Y, 1.0 + 3 + 1);
  EXPECT_EQ(store.GetVectorContourBuffer(model::ctAtot).GetVector(2).Y, 1.0 + 3 * n + 3 + 1);
  // Present through the combined block: not marked absent.
  EXPECT_TRUE(store.IsContourTypePresent(model::ctVtot));
  EXPECT_TRUE(store.IsContourTypePresent(model::ctAgtot));

  // Velocities of their own win over the combined block.
  project.WriteStep({Dbl("VELOCIN", Ramp(3 * n, 500)), Dbl("VELACC1", Ramp(6 * n))});
  ASSERT_TRUE(project.Load({rgVelocities})) << project.LastErrors;
  EXPECT_EQ(store.GetVectorContourBuffer(model::ctVtot).GetVector(1).X, 500.0);

  // Half the values: a size error naming the combined block.
  project.WriteStep({Dbl("VELACC1", Ramp(3 * n))});
  EXPECT_FALSE(project.Load({rgVelocities}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.VELACC1R\n");
}

TEST(Result3DLoaderNodes, ExtremesHoldSevenValuesForTotalsAndFiveForPhases) {
  TTestProject3D project;
  const int n = project.Model.Nodes().Count();
  project.WriteStep({Dbl("UTOT___", Ramp(3 * n)), Dbl("UEXTRCA", Ramp(7 * n)), Dbl("UEXTRPH", Ramp(5 * n, 100))});
  TBufExtremeData& phase = project.Model.ResultData().GetExtremeContourBuffer(cegPhaseDisplacement);
  project.Model.SetLoadedResultGroups({rgPhaseDisplacements});
  phase.SetMinZ(3, -77);
  phase.SetMaxZ(3, 77);
  ASSERT_TRUE(project.Load({rgTotalDisplacements, rgPhaseDisplacements})) << project.LastErrors;
  const TBufExtremeData& total = project.Model.ResultData().GetExtremeContourBuffer(cegTotalDisplacement);
  // Node 3 starts at value 7 x 2 (totals) and 5 x 2 (phases): MinX, MaxX,
  // MinY, MaxY, MinZ, MaxZ, MaxTot in block order.
  EXPECT_EQ(total.GetMin(3).X, 15);
  EXPECT_EQ(total.GetMax(3).X, 16);
  EXPECT_EQ(total.GetMin(3).Y, 17);
  EXPECT_EQ(total.GetMax(3).Y, 18);
  EXPECT_EQ(total.GetMin(3).Z, 19);
  EXPECT_EQ(total.GetMax(3).Z, 20);
  EXPECT_EQ(total.Get(3, 6), 21);
  EXPECT_EQ(phase.GetMin(3).X, 110);
  EXPECT_EQ(phase.GetMax(3).Y, 113);
  EXPECT_EQ(phase.Get(3, 6), 114);
  EXPECT_EQ(phase.GetMin(3).Z, -77);
  EXPECT_EQ(phase.GetMax(3).Z, 77);

  project.WriteStep({Dbl("UTOT___", Ramp(3 * n)), Dbl("UEXTRPH", Ramp(7 * n))});
  EXPECT_FALSE(project.Load({rgPhaseDisplacements}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.UEXTRPHR\n");
}

TEST(Result3DLoaderNodes, AbsentBlocksMarkTheirQuantities) {
  TTestProject3D project;
  const int n = project.Model.GenInfo().NrNodes;
  project.WriteStep({Dbl("UTOTPH_", {}), Dbl("UEXTRCA", Ramp(7 * n))});
  ASSERT_TRUE(project.Load({rgSumPhaseDisplacements})) << project.LastErrors;
  const TResultData& store = project.Model.ResultData();
  EXPECT_FALSE(store.IsContourTypePresent(model::ctSPUtot));
  EXPECT_FALSE(store.IsContourTypePresent(model::ctUtotMin));
  EXPECT_TRUE(store.IsContourTypePresent(model::ctUxMax));
  EXPECT_FALSE(store.IsContourTypePresent(model::ctVtot));
  EXPECT_FALSE(store.IsContourTypePresent(model::ctPlasticPointHistoryCap));
  EXPECT_EQ(store.GetVectorContourBuffer(model::ctSPUtot).GetZ(n), 0.0);
}

// ---- soil stresses ----

TEST(Result3DLoaderStresses, ComponentsPerStressPointAndAMissingOneIsNamed) {
  TTestProject3D project;
  const int points = 4 * project.Model.SoilElementList().Count();
  project.WriteStep(SixStresses(points, 1));
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  const model::TSoilElem& second = *project.Model.SoilElementList().Items(1);
  const TStressRec& s = project.Model.ResultData().StressData().StressPointStress(second.GetStressPoint(2)->ID());
  EXPECT_EQ(s.Sxx, 7);
  EXPECT_EQ(s.Syy, 1007);
  EXPECT_EQ(s.Szz, 2007);
  EXPECT_EQ(s.Sxy, 3007);
  EXPECT_EQ(s.Syz, 4007);
  EXPECT_EQ(s.Szx, 5007);
  EXPECT_TRUE(project.Model.StressInStressPoints());
  EXPECT_TRUE(project.Model.ResultData().IsContourTypePresent(model::ctSigyyE));

  // A component missing or without values: no stress of the step is read
  // (none would be 0), and the quantities are not there to show.
  for (const bool empty : {false, true}) {
    std::vector<TTestBlock> blocks = SixStresses(points, 1);
    if (empty)
      blocks[4].Doubles.clear();
    else
      blocks.erase(blocks.begin() + 4);
    project.WriteStep(blocks);
    EXPECT_FALSE(project.Load({rgStresses}));
    EXPECT_EQ(project.LastErrors, "Step 1 of phase 0: data.001 holds no stresses (SIG_YZ0)\n");
    EXPECT_FALSE(project.Model.ResultData().IsContourTypePresent(model::ctSigyyE));
  }
  // A groundwater flow step writes no stresses: nothing to tell.
  project.Model.ResultData().Reset();
  project.WriteStep({Dbl("SIG_XX0", Ramp(points))}, "GWAT step");
  EXPECT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  EXPECT_FALSE(project.Model.ResultData().IsContourTypePresent(model::ctSigyyE));
}

TEST(Result3DLoaderStresses, PointsAwayFromThePlaceOfTheirElementGetTheValuesOfTheirPosition) {
  // Three stress points announced where the elements have four: position
  // e * 3 + k of a block belongs to point k of element e, whose ID is not
  // e * 3 + k + 1 (every element but the first), and a filtered element
  // keeps what it had. The IDs of the elements from three quarters on lie
  // beyond the buffer: those take no part.
  TTestProject3D project(12, 12, 10);
  project.UpdateCounts(3, 10);
  model::TSoilElemList& elements = project.Model.SoilElementList();
  const int filtered = elements.Count() / 2;
  const int last = 3 * elements.Count() / 4 - 1;
  elements.Items(filtered)->SetIsFiltered(true);
  for (int e = last + 1; e < elements.Count(); ++e) elements.Items(e)->SetIsFiltered(true);
  const int points = 3 * elements.Count();
  project.WriteStep({Dbl("SIG_XX0", Ramp(points)), Dbl("SIG_YY0", Ramp(points, 0.5)), Dbl("SIG_ZZ0", Ramp(points, 2)),
                     Dbl("SIG_XY0", Ramp(points, 3)), Dbl("SIG_YZ0", Ramp(points, 4)),
                     Dbl("SIG_ZX0", Ramp(points, 5))});
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  const TBufStressData& stresses = project.Model.ResultData().StressData();
  for (const int e : {0, 1, filtered - 1, filtered, filtered + 1, last - 1, last})
    for (int k = 0; k < 3; ++k) {
      const double at = 3.0 * e + k;
      const TStressRec& s = stresses.StressPointStress(elements.Items(e)->GetStressPoint(k)->ID());
      if (e == filtered) {
        EXPECT_EQ(s.Sxx, 0) << e;
        continue;
      }
      EXPECT_EQ(s.Sxx, at + 1) << e << " " << k;
      EXPECT_EQ(s.Syy, at + 0.5);
      EXPECT_EQ(s.Szz, at + 2);
      EXPECT_EQ(s.Sxy, at + 3);
      EXPECT_EQ(s.Syz, at + 4);
      EXPECT_EQ(s.Szx, at + 5);
    }
}

TEST(Result3DLoaderStresses, FilterChangedAfterTheStepsActivityIsFollowed) {
  // The step's activity reader notes the elements' filter flags for the
  // stress readers after it: a flag changed between the two (either way)
  // must be followed by the stresses read next.
  TTestProject3D project(3, 3, 3);
  model::TSoilElemList& elements = project.Model.SoilElementList();
  const int count = elements.Count();
  const int points = 4 * count;
  const int filteredLater = count / 3, unfilteredLater = 2 * count / 3;
  elements.Items(unfilteredLater)->SetIsFiltered(true);
  project.WriteStep(
      With({Int("FSSOILS", std::vector<std::int32_t>(static_cast<std::size_t>(count), 1))}, SixStresses(points)));
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  TBufStressData& stresses = project.Model.ResultData().StressData();
  auto sxx = [&](int e) { return stresses.StressPointStress(elements.Items(e)->GetStressPoint(0)->ID()).Sxx; };
  EXPECT_EQ(sxx(filteredLater), 4.0 * filteredLater + 1);
  EXPECT_EQ(sxx(unfilteredLater), 0);

  elements.Items(filteredLater)->SetIsFiltered(true);
  elements.Items(unfilteredLater)->SetIsFiltered(false);
  project.WriteStep(SixStresses(points, 0.5));
  TResult3DLoader loader(*project.Dir, project.Model);
  ASSERT_TRUE(loader.LoadResultGroups({rgStresses}));
  EXPECT_EQ(sxx(filteredLater), 4.0 * filteredLater + 1);  // kept what it had
  EXPECT_EQ(sxx(unfilteredLater), 4.0 * unfilteredLater + 0.5);
  EXPECT_EQ(sxx(0), 0.5);
}

TEST(Result3DLoaderStresses, ShortComponentIsRefusedBeforeAnythingIsStored) {
  TTestProject3D project;
  const int points = 4 * project.Model.SoilElementList().Count();
  std::vector<TTestBlock> blocks = SixStresses(points);
  blocks[4].Doubles.pop_back();
  project.WriteStep(blocks);
  EXPECT_FALSE(project.Load({rgStresses}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.SIG_YZ0R\n");
  EXPECT_EQ(project.Model.ResultData().StressData().StressPointStress(1).Sxx, 0);

  blocks = SixStresses(points);
  blocks[0].Doubles.push_back(0);
  project.WriteStep(blocks);
  EXPECT_FALSE(project.Load({rgStresses}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.SIG_XX0R\n");
}

// A 15-node wedge with six stress points; the model has no such element
// class, so the test makes one on the 15-node triangle.
class TWedgeTestElem : public model::TSoilElem2D15Node {
 public:
  using TSoilElem2D15Node::TSoilElem2D15Node;
  int NrStressPoints() const override { return 6; }
};

// The local positions (a, b, c) of the wedge's nodes, found from the shape
// functions themselves: node j is where N_j is 1.
std::array<std::array<double, 3>, 15> WedgeNodePositions() {
  std::vector<std::array<double, 3>> candidates;
  for (double c : {-1.0, 0.0, 1.0})
    for (auto [a, b] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {0.5, 0.0}, {0.5, 0.5}, {0.0, 0.5}})
      candidates.push_back({a, b, c});
  std::array<std::array<double, 3>, 15> positions{};
  std::array<bool, 15> found{};
  for (const auto& p : candidates) {
    const model::TShapeArray n = model::CalculatePrism15ShapeFunctions(p[0], p[1], p[2]);
    for (std::size_t j = 0; j < 15; ++j)
      if (std::fabs(n[j] - 1.0) < 1e-12) {
        positions[j] = p;
        found[j] = true;
      }
  }
  for (bool f : found) EXPECT_TRUE(f);
  return positions;
}

TEST(Result3DLoaderStresses, WedgeInterpolationReproducesAQuadraticField) {
  TTestProject3D project(0);
  model::TNodeList& nodes = project.Model.Nodes();
  const auto positions = WedgeNodePositions();
  std::vector<model::TNode*> wedgeNodes;
  for (const auto& p : positions) wedgeNodes.push_back(&nodes.Add(p[0], p[1], p[2]));
  auto* wedge = new TWedgeTestElem(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  wedge->SetNodes(wedgeNodes);
  wedge->CreateStressPoints(project.Model.StressPoints());
  wedge->SetIsActive(true);
  project.Model.SoilElementList().Add(wedge);
  project.UpdateCounts(6, 15);

  // Six quadratic fields of (a, b, c), one per component.
  auto field = [](int component, double a, double b, double c) {
    const double k = component + 1;
    return 3 * k + 2 * a - b * k + 0.5 * c + a * a * k - 1.5 * a * b + 0.25 * b * b + k * a * c - b * c + 0.75 * c * c;
  };
  std::vector<double> normal, shear;
  for (const auto& p : positions)
    for (int c = 0; c < 3; ++c) {
      normal.push_back(field(c, p[0], p[1], p[2]));
      shear.push_back(field(c + 3, p[0], p[1], p[2]));
    }
  project.WriteStep({Dbl("FSNSTRS", normal), Dbl("FSSSTRS", shear)});
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  EXPECT_FALSE(project.Model.StressInStressPoints());

  // The same fields evaluated by numpy at the kernel's six stress points.
  const std::optional<std::vector<double>> expected = test_support::RunNumpy(R"(
w = np.array([[0.166666666666667, 0.666666666666667, -0.57735026921],
              [0.166666666666667, 0.166666666666667, -0.57735026921],
              [0.666666666666667, 0.166666666666667, -0.57735026921],
              [0.166666666666667, 0.666666666666667, 0.57735026921],
              [0.166666666666667, 0.166666666666667, 0.57735026921],
              [0.666666666666667, 0.166666666666667, 0.57735026921]])
a, b, c = w[:, 0], w[:, 1], w[:, 2]
for p in range(6):
    for comp in range(6):
        k = comp + 1
        v = 3*k + 2*a[p] - b[p]*k + 0.5*c[p] + a[p]**2*k - 1.5*a[p]*b[p] + 0.25*b[p]**2 + k*a[p]*c[p] - b[p]*c[p] + 0.75*c[p]**2
        print(repr(float(v)))
)");
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  ASSERT_EQ(expected->size(), 36u);
  const TBufStressData& stresses = project.Model.ResultData().StressData();
  for (int k = 0; k < 6; ++k) {
    const TStressRec& s = stresses.StressPointStress(wedge->GetStressPoint(k)->ID());
    const double got[6] = {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx};
    for (int c = 0; c < 6; ++c)
      EXPECT_NEAR(got[c], (*expected)[static_cast<std::size_t>(6 * k + c)], 1e-10) << "point " << k << " comp " << c;
  }

  // Without the shear block the step holds no shear stresses: it is told,
  // never read as zeros, and nothing of the step is stored.
  const TStressRec before = stresses.StressPointStress(wedge->GetStressPoint(2)->ID());
  project.WriteStep({Dbl("FSNSTRS", Ramp(normal.size()))});
  EXPECT_FALSE(project.Load({rgStresses}));
  EXPECT_EQ(project.LastErrors, "Step 1 of phase 0: data.001 holds no stresses (FSSSTRS)\n");
  const TStressRec& after = stresses.StressPointStress(wedge->GetStressPoint(2)->ID());
  EXPECT_EQ(after.Sxx, before.Sxx);
  EXPECT_EQ(after.Sxy, before.Sxy);
}

TEST(Result3DLoaderStresses, NodeStressesLeaveOtherElementsWithoutStressAndSaySoOnce) {
  TTestProject3D project;
  const int elements = project.Model.SoilElementList().Count();
  project.WriteStep({Dbl("FSNSTRS", Ramp(3 * 10 * elements)), Dbl("FSSSTRS", Ramp(3 * 10 * elements))});
  EXPECT_FALSE(project.Load({rgStresses}));
  EXPECT_EQ(project.LastErrors,
            "XXX.FSNSTRSR: stresses at element nodes are read for 15-node wedges only; 6 other elements got no "
            "stresses\n");
  EXPECT_EQ(project.Model.ResultData().StressData().StressPointStress(1).Sxx, 0);
}

// ---- state parameters and plastic points ----

TEST(Result3DLoaderSoil, StateParametersFollowTheElementsWithParameters) {
  TTestProject3D project;
  project.Model.StateParameters().ResetStateParameterCounts(2);
  project.Model.StateParameters().SetStateParameterCount(1, 2);
  project.Model.StateParameters().SetStateParameterCount(2, 3);
  model::TSoilElemList& elements = project.Model.SoilElementList();
  // Elements in list order: their materials, the second inactive.
  elements.Items(1)->SetIsActive(false);
  std::vector<int> counts;
  for (const model::TSoilElem* e : elements)
    counts.push_back(!e->IsActive() ? 0 : project.Model.StateParameters().GetStateParameterCount(e->MaterialID()));
  int total = 0;
  for (int c : counts) total += 4 * c;
  ASSERT_GT(total, 0);
  project.WriteStep({Dbl("STVARAL", Ramp(static_cast<std::size_t>(total)))});
  ASSERT_TRUE(project.Load({rgStateParameters})) << project.LastErrors;
  const TBufSPStateParamData& buffer = project.Model.ResultData().StateParamData();
  // The third element's values follow the first's directly.
  const model::TSoilElem& third = *elements.Items(2);
  const double first = 1 + 4 * counts[0];
  EXPECT_EQ(buffer.StressPointValue(third.GetStressPoint(0)->ID(), 0), first);
  EXPECT_EQ(buffer.StressPointValue(third.GetStressPoint(1)->ID(), 0), first + counts[2]);

  project.WriteStep({Dbl("STVARAL", Ramp(static_cast<std::size_t>(total - 1)))});
  EXPECT_FALSE(project.Load({rgStateParameters}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.STVARALR\n");
}

TEST(Result3DLoaderSoil, PlasticPointHistoryReadsTheKindsEachPointHas) {
  struct TCase {
    int PerPoint;
    std::vector<std::int32_t> FirstPoint;
    std::uint32_t Expected;
  };
  const TCase cases[] = {
      {4, {1, 0, 1, 1}, (1u << 1) | (1u << 3) | (1u << 5)},
      {5, {0, 1, 0, 0, 1}, (1u << 2) | (1u << 6)},
      {1, {1}, 1u << 1},  // one value a point: only the first kind
  };
  for (const TCase& c : cases) {
    TTestProject3D project;
    const int points = 4 * project.Model.SoilElementList().Count();
    std::vector<std::int32_t> values(static_cast<std::size_t>(c.PerPoint * points), 0);
    std::copy(c.FirstPoint.begin(), c.FirstPoint.end(), values.begin());
    // A value a point beyond the kinds of the others, at the last point.
    values.back() = 1;
    project.WriteStep({Int("IPLHIST", values)});
    ASSERT_TRUE(project.Load({rgPlasticPointHistory})) << project.LastErrors;
    const model::TSoilElemList& elements = project.Model.SoilElementList();
    EXPECT_EQ(elements.Items(0)->GetStressPoint(0)->IPLHistory().Bits(), c.Expected) << c.PerPoint;
    EXPECT_EQ(elements.Items(0)->GetStressPoint(1)->IPLHistory().Bits(), 0u) << c.PerPoint;
    EXPECT_TRUE(project.Model.ResultData().IsContourTypePresent(model::ctPlasticPointHistoryCap));
  }
  TTestProject3D project;
  project.WriteStep({Int("IPLHIST", std::vector<std::int32_t>(4 * 24 + 1, 1))});
  EXPECT_FALSE(project.Load({rgPlasticPointHistory}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.IPLHISTI\n");
}

TEST(Result3DLoaderSoil, HistoryWithoutSoilElementsReadsNothing) {
  TTestProject3D project(0);
  project.WriteStep({Int("IPLHIST", {1, 1, 1, 1})});
  EXPECT_TRUE(project.Load({rgPlasticPointHistory})) << project.LastErrors;
}

// The histories are read when one of their quantities is asked for, not
// with the step: opening a step leaves the points as they were, whatever
// the block holds; asked for, the block of the step the model is at is
// read, and a damaged one is named then, with its step file.
TEST(Result3DLoaderSoil, PlasticPointHistoryIsReadWhenItsGroupIsAskedFor) {
  TTestProject3D project;
  const model::TSoilElemList& elements = project.Model.SoilElementList();
  const int points = 4 * elements.Count();
  model::TStressPoint& first = *elements.Items(0)->GetStressPoint(0);
  model::TStressPoint& last = *elements.Items(elements.Count() - 1)->GetStressPoint(3);
  // Four values a point: the kinds of bits 1, 2, 3 and 5. Step 1 has the
  // second kind at its first point, step 2 the fourth at its last.
  std::vector<std::int32_t> step1(static_cast<std::size_t>(4 * points), 0);
  std::vector<std::int32_t> step2 = step1;
  step1[1] = 1;
  step2.back() = 1;
  const TTestBlock displacements = Dbl("UTOT___", Ramp(3 * project.Model.GenInfo().NrNodes));
  project.WriteStep(With({Int("IPLHIST", step1), displacements}, SixStresses(points)));
  loader3d_testing::WriteBlockFile(project.Data("002"),
                                   With({Int("IPLHIST", step2), displacements}, SixStresses(points)), "PLAS step");
  const model::TPlasticPointSet earlier = model::TPlasticPointSet::FromBits(1u << 6);
  first.SetIPLHistory(earlier);
  last.SetIPLHistory(earlier);

  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  EXPECT_EQ(first.IPLHistory(), earlier);
  EXPECT_TRUE(project.Model.ResultData().IsContourTypePresent(model::ctPlasticPointHistoryMohrCoulomb));
  const std::unique_ptr<TDataLoader> loader = TDataLoader::GetDataLoader(project.Model, *project.Dir);
  ASSERT_TRUE(loader->LoadResultGroups({rgPlasticPointHistory})) << loader->LoadProblems();
  EXPECT_EQ(first.IPLHistory().Bits(), 1u << 2);
  EXPECT_EQ(last.IPLHistory().Bits(), 0u);

  // Another step: its opening again reads no history; asked for, the
  // histories are that step's.
  project.Model.SetStep(2);
  project.Model.ResultData().ResetLoadedResultGroups();
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  EXPECT_EQ(first.IPLHistory().Bits(), 1u << 2);
  ASSERT_TRUE(loader->LoadResultGroups({rgPlasticPointHistory})) << loader->LoadProblems();
  EXPECT_EQ(first.IPLHistory().Bits(), 0u);
  EXPECT_EQ(last.IPLHistory().Bits(), 1u << 5);

  // A block one value short: the step opens, the request fails naming
  // the block and the file, and the points keep what they had.
  step1.pop_back();
  project.WriteStep(With({Int("IPLHIST", step1), displacements}, SixStresses(points)));
  project.Model.SetStep(1);
  project.Model.ResultData().ResetLoadedResultGroups();
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  EXPECT_FALSE(loader->LoadResultGroups({rgPlasticPointHistory}));
  EXPECT_EQ(loader->LoadProblems(), "Could not read " + project.Data("001") + "\r\nWrong size of XXX.IPLHISTI");
  EXPECT_EQ(last.IPLHistory().Bits(), 1u << 5);
}

TEST(Result3DLoaderSoil, PlasticIndicatorOfEveryStressPointFilteredOnesIncluded) {
  TTestProject3D project;
  model::TSoilElemList& elements = project.Model.SoilElementList();
  elements.Items(0)->SetIsFiltered(true);
  std::vector<std::int32_t> codes(static_cast<std::size_t>(4 * elements.Count()), 0);
  codes[1] = -3;
  codes[5] = 7;
  project.WriteStep({Int("PLASGPS", codes)});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  EXPECT_EQ(elements.Items(0)->GetStressPoint(1)->GetIPL(), 3);
  EXPECT_EQ(elements.Items(1)->GetStressPoint(1)->GetIPL(), 7);

  project.WriteStep({});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  EXPECT_EQ(elements.Items(1)->GetStressPoint(1)->GetIPL(), 0);
}

TEST(Result3DLoaderSoil, PlasticPointsOfALargeMeshAreReadInEveryBlockOrNotAtAll) {
  // 8,640 tetrahedra: the indicators and histories are read on all cores,
  // in blocks of 4,096 elements. The points of a mesh as the mesh loader
  // makes them lie in their places of one reserved block, whose codes are
  // read range by range into the list's array; those made one by one are
  // set point by point.
  for (const bool reserved : {false, true}) {
    SCOPED_TRACE(reserved ? "reserved" : "one by one");
    TTestProject3D project(0, 0, 0);
    if (reserved) project.Model.StressPoints().ReserveSoilPoints(4 * 6 * 12 * 12 * 10);
    project.Mesh.BuildTetrahedra(12, 12, 10, 1.0);
    project.UpdateCounts(4, 10);
    ASSERT_EQ(project.Model.SoilStressPointTable().StatesByPlace(4), reserved);
    model::TSoilElemList& elements = project.Model.SoilElementList();
    ASSERT_GT(elements.Count(), 2 * 4096);
    const int points = 4 * elements.Count();
    std::vector<std::int32_t> codes(static_cast<std::size_t>(points));
    std::vector<std::int32_t> history(static_cast<std::size_t>(5 * points), 0);
    for (int i = 0; i < points; ++i) {
      codes[static_cast<std::size_t>(i)] = (i % 2 == 0 ? 1 : -1) * (i % 200);
      // The second kind (bit 2) at every third point.
      history[static_cast<std::size_t>(5 * i + 1)] = i % 3 == 0 ? 1 : 0;
    }
    // A filtered element of the middle block keeps the history it has.
    model::TSoilElem& filtered = *elements.Items(6000);
    filtered.SetIsFiltered(true);
    filtered.GetStressPoint(0)->SetIPLHistory(model::TPlasticPointSet::FromBits(1u << 6));
    project.WriteStep(With({Int("PLASGPS", codes), Int("IPLHIST", history)}, SixStresses(points)));
    ASSERT_TRUE(project.Load({rgStresses, rgPlasticPointHistory})) << project.LastErrors;
    const TBufStressData& stresses = project.Model.ResultData().StressData();
    for (const int e : {0, 4095, 4096, 8191, elements.Count() - 1})
      for (int k = 0; k < 4; ++k) {
        const model::TStressPoint& point = *elements.Items(e)->GetStressPoint(k);
        EXPECT_EQ(point.GetIPL(), (4 * e + k) % 200) << e << " " << k;
        EXPECT_EQ(point.IPLHistory().Bits(), (4 * e + k) % 3 == 0 ? 1u << 2 : 0u) << e << " " << k;
        // The stresses of the points after a filtered element come from
        // their own places.
        EXPECT_EQ(stresses.StressPointStress(point.ID()).Sxx, 1 + 4 * e + k) << e << " " << k;
      }
    EXPECT_EQ(filtered.GetStressPoint(0)->IPLHistory().Bits(), 1u << 6);
    EXPECT_EQ(stresses.StressPointStress(filtered.GetStressPoint(0)->ID()).Sxx, 0);
    EXPECT_EQ(filtered.GetStressPoint(1)->GetIPL(), (4 * 6000 + 1) % 200);

    // A code without an absolute value in the last block or the first, or
    // a block one code short: the step is refused and no indicator changes,
    // not even in the first block or the last; so with stresses too short
    // by one, which stores none of them.
    const model::TStressPoint& lastPoint = *elements.Items(elements.Count() - 1)->GetStressPoint(3);
    const int lastCode = lastPoint.GetIPL();
    struct TDamage {
      const char* What;
      std::size_t At;  // where the smallest integer goes; beyond: one short
    };
    for (const TDamage& damage : {TDamage{"last", static_cast<std::size_t>(points) - 1}, TDamage{"first", 0},
                                  TDamage{"short", static_cast<std::size_t>(points)}}) {
      SCOPED_TRACE(damage.What);
      std::vector<std::int32_t> damaged(static_cast<std::size_t>(points), 5);
      if (damage.At < damaged.size())
        damaged[damage.At] = std::numeric_limits<std::int32_t>::min();
      else
        damaged.pop_back();
      project.WriteStep({Int("PLASGPS", damaged)});
      EXPECT_FALSE(project.Load({}));
      EXPECT_EQ(project.LastErrors, "Wrong size of XXX.PLASGPSI\n");
      EXPECT_EQ(elements.Items(0)->GetStressPoint(1)->GetIPL(), 1);
      EXPECT_EQ(lastPoint.GetIPL(), lastCode);
    }
    std::vector<TTestBlock> shortStresses = SixStresses(points, 1000);
    shortStresses[0].Doubles.pop_back();
    project.WriteStep(shortStresses);
    EXPECT_FALSE(project.Load({rgStresses}));
    EXPECT_EQ(project.LastErrors, "Wrong size of XXX.SIG_XX0R\n");
    EXPECT_EQ(stresses.StressPointStress(elements.Items(0)->GetStressPoint(0)->ID()).Sxx, 1);
  }
}

TEST(Result3DLoaderSoil, PlasticCodesOfAStepRefusedBeforeThemStayAsTheyWere) {
  // The codes of a large mesh are read on the workers while the readers
  // before them run: a step that one of those refuses must not change a
  // code, and the next good step gets all of its own.
  TTestProject3D project(0, 0, 0);
  project.Model.StressPoints().ReserveSoilPoints(4 * 6 * 12 * 12 * 10);
  project.Mesh.BuildTetrahedra(12, 12, 10, 1.0);
  project.UpdateCounts(4, 10);
  ASSERT_TRUE(project.Model.SoilStressPointTable().StatesByPlace(4));
  const model::TSoilElemList& elements = project.Model.SoilElementList();
  const int count = elements.Count();
  const int points = 4 * count;
  auto codesOf = [&](int shift) {
    std::vector<std::int32_t> codes(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) codes[static_cast<std::size_t>(i)] = (i + shift) % 17;
    return codes;
  };
  auto expectCodes = [&](int shift) {
    for (const int e : {0, count / 2, count - 1})
      for (int k = 0; k < 4; ++k) EXPECT_EQ(elements.Items(e)->GetStressPoint(k)->GetIPL(), (4 * e + k + shift) % 17);
  };
  const std::vector<std::int32_t> active(static_cast<std::size_t>(count), 1);
  project.WriteStep({Int("FSSOILS", active), Int("PLASGPS", codesOf(0))});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  expectCodes(0);

  struct TCase {
    const char* What;
    std::vector<TTestBlock> Before;  // refused before the codes are read
    const char* Error;
  };
  const TCase cases[] = {
      {"activity one short",
       {Int("FSSOILS", std::vector<std::int32_t>(static_cast<std::size_t>(count - 1), 1))},
       "Wrong size of XXX.FSSOILSI\n"},
      {"a volume too many",
       {Dbl("V0CLUST", std::vector<double>(static_cast<std::size_t>(project.Model.Clusters().Count() + 1), 1.0))},
       "Wrong size of XXX.V0CLUSTR\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TTestBlock> step = c.Before;
    step.push_back(Int("PLASGPS", codesOf(5)));
    project.WriteStep(step);
    EXPECT_FALSE(project.Load({}));
    EXPECT_EQ(project.LastErrors, c.Error);
    expectCodes(0);
  }
  project.WriteStep({Int("FSSOILS", active), Int("PLASGPS", codesOf(5))});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  expectCodes(5);
}

TEST(Result3DLoaderSoil, StressComponentsNeedToReachTheLastElementThatTakesPart) {
  // The last element filtered: a component may end with the element before
  // it, but not one stress point earlier.
  TTestProject3D project(12, 12, 10);
  model::TSoilElemList& elements = project.Model.SoilElementList();
  const int last = elements.Count() - 1;
  elements.Items(last)->SetIsFiltered(true);
  const int points = 4 * elements.Count();
  std::vector<TTestBlock> blocks = SixStresses(points);
  blocks[3].Doubles = Ramp(points - 4, 100);
  project.WriteStep(blocks);
  ASSERT_TRUE(project.Load({rgStresses})) << project.LastErrors;
  const TBufStressData& stresses = project.Model.ResultData().StressData();
  const model::TStressPoint& point = *elements.Items(last - 1)->GetStressPoint(3);
  EXPECT_EQ(stresses.StressPointStress(point.ID()).Sxy, 100 + points - 5);
  EXPECT_EQ(stresses.StressPointStress(point.ID()).Sxx, points - 4);

  blocks = SixStresses(points, 1000);
  blocks[3].Doubles = Ramp(points - 5, 100);
  project.WriteStep(blocks);
  EXPECT_FALSE(project.Load({rgStresses}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.SIG_XY0R\n");
  EXPECT_EQ(stresses.StressPointStress(elements.Items(0)->GetStressPoint(0)->ID()).Sxx, 1);
}

TEST(Result3DLoaderSoil, MissingStressPointOfTheLastElementStoresNothingAnywhere) {
  // Five stress points an element announced where the elements have four:
  // the fifth is the next element's first, but the last element's fifth is
  // missing. Every reader checks all blocks of the large mesh first. The
  // plastic points are read with every step (and report the missing point
  // before any later reader), the stresses also when a view asks for them.
  for (const bool stresses : {false, true}) {
    TTestProject3D project(12, 12, 10);
    project.UpdateCounts(5, 10);
    const model::TSoilElemList& elements = project.Model.SoilElementList();
    const int points = 5 * elements.Count();
    project.WriteStep(
        With({Int("PLASGPS", std::vector<std::int32_t>(static_cast<std::size_t>(points), 1))}, SixStresses(points)));
    std::string errors;
    if (stresses) {
      project.Model.SetLoadedResultGroups({rgStresses});
      TResult3DLoader loader(*project.Dir, project.Model);
      EXPECT_FALSE(loader.LoadResultGroups({rgStresses}));
      for (const std::string& line : loader.Errors().Lines()) errors += line + "\n";
    } else {
      EXPECT_FALSE(project.Load({}, &errors));
    }
    EXPECT_EQ(errors, "Invalid stress point " + std::to_string(4 * elements.Count() + 1) + " in XXX." +
                          (stresses ? "SIG_XX0R" : "PLASGPSI") + "\n");
    const model::TStressPoint& first = *elements.Items(0)->GetStressPoint(0);
    EXPECT_EQ(first.GetIPL(), 0);
    if (stresses) {
      EXPECT_EQ(project.Model.ResultData().StressData().StressPointStress(first.ID()).Sxx, 0);
    }
  }
}

// ---- per-stress-point values ----

TEST(Result3DLoaderSoil, StressPointValuesSkipFilteredElementsInTheirPlace) {
  TTestProject3D project;
  model::TSoilElemList& elements = project.Model.SoilElementList();
  elements.Items(0)->SetIsFiltered(true);
  const int points = 4 * elements.Count();
  project.WriteStep({Dbl("RELPERM", Ramp(points)), Dbl("E__C___", Ramp(2 * points, 10)),
                     Dbl("KXKYRES", Ramp(3 * points, 20)), Dbl("SATEFFE", Ramp(points, 40))});
  ASSERT_TRUE(project.Load({rgRelativePermeability, rgCohesion, rgActualPermeability, rgEffectiveSaturation}))
      << project.LastErrors;
  const TResultData& store = project.Model.ResultData();
  const std::int32_t id = elements.Items(1)->GetStressPoint(1)->ID();
  EXPECT_EQ(store.SPValueBuffer(rgRelativePermeability).StressPointValue(id), 6);
  EXPECT_EQ(store.SPValueBuffer(rgCohesion).StressPointValue(id), 10 + 2 * 5 + 1);
  EXPECT_EQ(store.SPValueBuffer(rgStiffness).StressPointCapacity(), 0);
  EXPECT_EQ(store.ActualPermeabilityData().StressPointVector(id).Z, 20 + 3 * 5 + 2);
  EXPECT_TRUE(project.Model.GenInfo().HasEffectiveSaturation);
  // The filtered element keeps what it had.
  EXPECT_EQ(store.SPValueBuffer(rgRelativePermeability).StressPointValue(elements.Items(0)->GetStressPoint(0)->ID()),
            0);

  project.WriteStep({Dbl("KXKYRES", {})});
  EXPECT_FALSE(project.Load({rgActualPermeability, rgEffectiveSaturation}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.KXKYRESR\n");
  EXPECT_FALSE(project.Model.GenInfo().HasEffectiveSaturation);
}

// ---- step settings ----

TEST(Result3DLoaderSettings, MultipliersNeedAllTwentySixValues) {
  TTestProject3D project;
  project.WriteStep({Dbl("CALINFO", {0.5, 2.0, 0.25}), Dbl("MULTIPN", Ramp(26, 0)), Dbl("ITERINF", Ramp(30, 0)),
                     Dbl("FORCES_", {1, 2, 3}), Dbl("PSEUDOA", {0.1, 0.2, 0.3})});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  const model::TCalcInfo& calcInfo = project.Model.CalcInfo();
  const model::TReached& reached = project.Model.Reached();
  EXPECT_EQ(calcInfo.FacPre, 2.0);
  EXPECT_EQ(reached.ExtraPol, 0.5);
  EXPECT_EQ(calcInfo.MTime, 3);
  EXPECT_EQ(calcInfo.MDynTime, 5);
  EXPECT_EQ(reached.MStage, 12);
  EXPECT_EQ(reached.MSf, 7);
  EXPECT_EQ(reached.PPMax, 11);
  EXPECT_EQ(reached.SumMStage, 24);
  EXPECT_EQ(reached.MArea, 25);
  ASSERT_EQ(calcInfo.IterInfo().size(), 2u);
  EXPECT_EQ(calcInfo.IterInfo()[1].Data[0], 1);
  EXPECT_EQ(calcInfo.IterInfo()[1].Data[14], 29);
  EXPECT_EQ(reached.GlobalError, 1);
  EXPECT_EQ(reached.ForceZ, 3);
  EXPECT_EQ(reached.PseudoStaticAccelerationY, 0.2);

  TTestProject3D shortOne;
  shortOne.WriteStep({Dbl("MULTIPN", Ramp(25, 100))});
  EXPECT_FALSE(shortOne.Load({}));
  EXPECT_EQ(shortOne.LastErrors, "Wrong size of XXX.MULTIPNR\n");
  EXPECT_EQ(shortOne.Model.CalcInfo().MTime, 0);
  EXPECT_EQ(shortOne.Model.Reached().MArea, 0);
}

TEST(Result3DLoaderSettings, HeaderGivesCalculationTypeAndKernelVersion) {
  struct TCase {
    const char* Header;
    model::TCalculationType Type;
    const char* Version;  // null: left as it was
  };
  const TCase cases[] = {
      {"PLAS UPDA kernel step file 2026.1", model::calUpdatedMesh, "2026.1"},
      {"CONS then DYNA", model::calDynamic, nullptr},
      {"nothing known here 23ch", model::calInitial, nullptr},  // exactly 23 characters
      {"GWAT step written by  k 3.14\rsecond line", model::calGroundwater, "3.14"},
  };
  for (const TCase& c : cases) {
    TTestProject3D project;
    const std::string before = project.Model.CalcInfo().KernelVersion;
    project.WriteStep({}, c.Header);
    ASSERT_TRUE(project.Load({})) << project.LastErrors;
    EXPECT_EQ(project.Model.CalcInfo().CalculationType, c.Type) << c.Header;
    EXPECT_EQ(project.Model.CalcInfo().UpdatedMesh, c.Type == model::calUpdatedMesh) << c.Header;
    EXPECT_EQ(project.Model.CalcInfo().KernelVersion, c.Version ? c.Version : before) << c.Header;
  }
}

TEST(Result3DLoaderSettings, SoilActivitySignAndMaterialOfEachElement) {
  TTestProject3D project;
  model::TSoilElemList& elements = project.Model.SoilElementList();
  std::vector<std::int32_t> activity(static_cast<std::size_t>(elements.Count()), 1);
  activity.back() = -2;  // the last element of the cluster decides
  project.WriteStep({Int("FSSOILS", activity)});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  EXPECT_TRUE(elements.Items(0)->IsActive());
  EXPECT_FALSE(elements.Items(elements.Count() - 1)->IsActive());
  const model::TCluster* cluster = elements.Items(0)->Cluster();
  EXPECT_FALSE(cluster->DoDraw());
  EXPECT_EQ(cluster->SoilMatNo(), 2);

  activity.pop_back();
  project.WriteStep({Int("FSSOILS", activity)});
  EXPECT_FALSE(project.Load({}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.FSSOILSI\n");
}

TEST(Result3DLoaderSettings, SoilActivityOfAMeshOfManyBlocks) {
  // 8640 elements, the two clusters taking turns along every row: each
  // element, node and cluster ends as a pass over the elements in list
  // order leaves it (a cluster as its last unfiltered element says).
  TTestProject3D project(12, 12, 10);
  model::TSoilElemList& elements = project.Model.SoilElementList();
  const int count = elements.Count();
  ASSERT_GT(count, 2 * 4096);
  std::vector<std::int32_t> activity(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) activity[static_cast<std::size_t>(i)] = (i * 7 + i / 97) % 5 - 2;
  for (int i = 0; i < count; i += 611) elements.Items(i)->SetIsFiltered(true);
  std::map<const model::TCluster*, std::int32_t> last;
  std::set<const model::TNode*> soilNodes;
  for (int i = 0; i < count; ++i) {
    const model::TSoilElem* element = elements.Items(i);
    if (element->IsFiltered()) continue;
    const std::int32_t value = activity[static_cast<std::size_t>(i)];
    last[element->Cluster()] = value;
    if (value >= 0) soilNodes.insert(element->Nodes().begin(), element->Nodes().end());
  }
  ASSERT_EQ(last.size(), 2u);
  project.WriteStep({Int("FSSOILS", activity)});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  for (int i = 0; i < count; ++i) {
    const model::TSoilElem* element = elements.Items(i);
    EXPECT_EQ(element->IsActive(), !element->IsFiltered() && activity[static_cast<std::size_t>(i)] >= 0) << i;
  }
  for (const auto& [cluster, value] : last) {
    EXPECT_EQ(cluster->DoDraw(), value > 0);
    EXPECT_EQ(cluster->SoilMatNo(), value == 0 ? 1 : std::abs(value));
  }
  for (const model::TNode& node : project.Model.Nodes())
    EXPECT_EQ(node.IsSoilNode(), soilNodes.count(&node) == 1) << node.ID();
}

TEST(Result3DLoaderSettings, SoilActivityOfLaterStepsOfTheSameMesh) {
  // The steps after the first take what the list keeps of the mesh (its
  // filter flags, clusters and the last element of each cluster): each
  // step still ends as a pass over the elements in list order leaves it,
  // also after a filter change, which moves the last unfiltered element of
  // a cluster, with every element of one cluster filtered, and after the
  // last elements were moved to the other cluster.
  TTestProject3D project(12, 12, 10);
  model::TSoilElemList& elements = project.Model.SoilElementList();
  const int count = elements.Count();
  model::TCluster* const first = elements.Items(0)->Cluster();
  model::TCluster* second = nullptr;
  for (int i = 0; i < count && second == nullptr; ++i)
    if (elements.Items(i)->Cluster() != first) second = elements.Items(i)->Cluster();
  ASSERT_NE(second, nullptr);
  struct TCase {
    int Multiplier;    // of the activity pattern
    int FilterEvery;   // 0: the filter flags of the case before
    int FilteredTail;  // the last elements filtered too
    bool FilterSecondCluster;
    int MovedTail;  // the last elements given the other cluster
  };
  const TCase cases[] = {{7, 611, 0, false, 0}, {11, 0, 0, false, 0},   {13, 0, 0, false, 0},
                         {3, 5, 300, false, 0}, {31, 0, 0, false, 0},   {5, 0, 0, true, 0},
                         {17, 0, 0, false, 0},  {19, 0, 0, false, 500}, {23, 0, 0, false, 0}};
  for (const TCase& c : cases) {
    if (c.FilterEvery > 0 || c.FilterSecondCluster)
      for (int i = 0; i < count; ++i) {
        model::TSoilElem* element = elements.Items(i);
        const bool filtered = c.FilterSecondCluster
                                  ? element->Cluster() == second || i % 1000 == 0
                                  : (count - 1 - i) % c.FilterEvery == 0 || i >= count - c.FilteredTail;
        if (element->IsFiltered() != filtered) element->SetIsFiltered(filtered);
      }
    for (int i = count - c.MovedTail; i < count; ++i) {
      model::TSoilElem* element = elements.Items(i);
      element->SetCluster(element->Cluster() == first ? second : first);
    }
    // As a step change does, before the step is read.
    elements.ResetSoilData();
    std::vector<std::int32_t> activity(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) activity[static_cast<std::size_t>(i)] = (i * c.Multiplier + i / 97) % 5 - 2;
    std::map<const model::TCluster*, std::int32_t> last;
    for (int i = 0; i < count; ++i)
      if (!elements.Items(i)->IsFiltered()) last[elements.Items(i)->Cluster()] = activity[static_cast<std::size_t>(i)];
    project.WriteStep({Int("FSSOILS", activity)});
    ASSERT_TRUE(project.Load({})) << project.LastErrors;
    for (int i = 0; i < count; ++i) {
      const model::TSoilElem* element = elements.Items(i);
      ASSERT_EQ(element->IsActive(), !element->IsFiltered() && activity[static_cast<std::size_t>(i)] >= 0)
          << c.Multiplier << ' ' << i;
    }
    for (const auto& [cluster, value] : last) {
      EXPECT_EQ(cluster->DoDraw(), value > 0) << c.Multiplier;
      EXPECT_EQ(cluster->SoilMatNo(), value == 0 ? 1 : std::abs(value)) << c.Multiplier;
    }
  }
}

TEST(Result3DLoaderSettings, FileNumbersComeFromTheStepAndNeedAValue) {
  TTestProject3D project;
  loader3d_testing::WriteBlockFile(project.Data("l02"), {});
  project.WriteStep({Int("LXXFILE", {2}), Int("SITGWNS", {5})});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  EXPECT_EQ(project.Model.LFile(), 2);
  EXPECT_EQ(project.Model.WFile(), 5);

  project.WriteStep({Int("LXXFILE", {})});
  EXPECT_FALSE(project.Load({}));
  EXPECT_EQ(project.LastErrors, "Wrong size of XXX.LXXFILEI\n");
  EXPECT_EQ(project.Model.LFile(), 2);
}

TEST(Result3DLoaderSettings, MissingLoadFileOfThePhaseFailsTheLoad) {
  TTestProject3D project;
  project.WriteStep({Int("LXXFILE", {4})});
  EXPECT_FALSE(project.Load({}));
  EXPECT_NE(project.LastErrors.find("Unable To find: "), std::string::npos) << project.LastErrors;
  EXPECT_NE(project.LastErrors.find("data.l04"), std::string::npos) << project.LastErrors;

  project.Model.SetCallType(model::TCallType::PreviewIntermediateResults);
  project.WriteStep({Int("LXXFILE", {4})});
  EXPECT_TRUE(project.Load({})) << project.LastErrors;
}

TEST(Result3DLoaderSettings, CallTypeDecidesTheFilesAndTheStressFlag) {
  struct TCase {
    model::TCallType CallType;
    bool ReadsStep;       // the step file's kernel version arrives
    bool StressPerPoint;  // the flag after Load
  };
  const TCase cases[] = {
      {model::TCallType::CalculationResults, true, true},
      {model::TCallType::CurveResults, true, true},
      {model::TCallType::PreviewIntermediateResults, true, true},
      {model::TCallType::GeneratedMesh, false, true},  // ".h00" instead of the load file, missing: silent
      {model::TCallType::Preview, false, false},
      {model::TCallType::WaterPreview, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.CallType));
    TTestProject3D project;
    project.Model.SetCallType(c.CallType);
    const std::string before = project.Model.CalcInfo().KernelVersion;
    project.WriteStep({}, "PLAS step written by the kernel 9.9");
    ASSERT_TRUE(project.Load({})) << project.LastErrors;
    EXPECT_EQ(project.Model.CalcInfo().KernelVersion != before, c.ReadsStep);
    EXPECT_EQ(project.Model.StressInStressPoints(), c.StressPerPoint);
  }
}

TEST(Result3DLoaderSettings, ContinuousNodePairsTakeWholePairsOfExistingNodes) {
  TTestProject3D project;
  project.WriteStep({Int("PLATEPA", {1, 2, 3, 4, 5})});
  ASSERT_TRUE(project.Load({})) << project.LastErrors;
  TContinuousNodePairs& pairs = project.Model.ContinuousNodePairs();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs.at(project.Model.Nodes().Get(3))->ID(), 4);

  project.WriteStep({Int("PLATEPA", {1, 999999})});
  EXPECT_FALSE(project.Load({}));
  EXPECT_NE(project.LastErrors.find("XXX.PLATEPAI"), std::string::npos) << project.LastErrors;
  EXPECT_TRUE(pairs.empty());
}

// ---- damage and the project folder ----

TEST(Result3DLoaderDamage, EveryBlockOneValueShortOrOfAnotherTypeIsNamed) {
  TTestProject3D probe;
  const int n = probe.Model.GenInfo().NrNodes;
  const int nodes = probe.Model.Nodes().Count();
  const int points = 4 * probe.Model.SoilElementList().Count();
  const std::vector<TTestBlock> blocks = {
      Dbl("UTOT___", Ramp(3 * n)),      Dbl("DUTOTPH", Ramp(3 * n)),
      Dbl("UTOTPH_", Ramp(3 * n)),      Dbl("VELOCIN", Ramp(3 * n)),
      Dbl("ACCELEN", Ramp(3 * n)),      Dbl("UEXTRCA", Ramp(7 * nodes)),
      Dbl("VEXTRPH", Ramp(5 * nodes)),  Dbl("SIG_XX0", Ramp(points)),
      Dbl("SIG_YY0", Ramp(points)),     Dbl("SIG_ZZ0", Ramp(points)),
      Dbl("SIG_XY0", Ramp(points)),     Dbl("SIG_YZ0", Ramp(points)),
      Dbl("SIG_ZX0", Ramp(points)),     Dbl("CAMDPMD", Ramp(points)),
      Dbl("E__C___", Ramp(2 * points)), Dbl("ADPSTVA", Ramp(2 * points)),
      Dbl("DARCYFL", Ramp(3 * points)), Dbl("SIG_WP0", Ramp(points)),
      Dbl("EPPEXTR", Ramp(2 * points)), Int("PLASGPS", std::vector<std::int32_t>(static_cast<std::size_t>(points), 1)),
      Dbl("CALINFO", {1, 1, 1}),        Dbl("FORCES_", {1, 2, 3}),
      Dbl("PSEUDOA", {1, 2, 3}),
  };
  const TResultGroupSet groups{rgTotalDisplacements,
                               rgPhaseDisplacements,
                               rgSumPhaseDisplacements,
                               rgVelocities,
                               rgAccelerations,
                               rgStresses,
                               rgPreconsolidationStress,
                               rgStiffness,
                               rgCohesion,
                               rgASSGammaP,
                               rgASSRKappa,
                               rgGroundwaterFlow,
                               rgExcessPorePressure};
  {
    TTestProject3D whole;
    whole.WriteStep(blocks);
    ASSERT_TRUE(whole.Load(groups)) << whole.LastErrors;
  }
  // A block of another type letter is another block: these readers then
  // find theirs missing, which is no error, so only the short forms must
  // fail.
  for (std::size_t damaged = 0; damaged < blocks.size(); ++damaged) {
    std::vector<TTestBlock> step = blocks;
    TTestBlock& block = step[damaged];
    if (block.IsInteger)
      block.Integers.pop_back();
    else
      block.Doubles.pop_back();
    TTestProject3D project;
    project.WriteStep(step);
    std::string errors;
    EXPECT_FALSE(project.Load(groups, &errors)) << block.Name;
    EXPECT_NE(errors.find("XXX." + block.Name + (block.IsInteger ? 'I' : 'R')), std::string::npos)
        << block.Name << ": " << errors;
  }
}

TEST(Result3DLoaderDamage, LoadingWritesNothingIntoTheProjectFolder) {
  TTestProject3D project;
  const int n = project.Model.GenInfo().NrNodes;
  project.WriteStep(With({Dbl("UTOT___", Ramp(3 * n)), Int("IPLHIST", std::vector<std::int32_t>(96, 0))},
                         SixStresses(4 * project.Model.SoilElementList().Count())));
  const auto before = files::testing::FolderSnapshot(project.Folder());
  ASSERT_TRUE(project.Load({rgTotalDisplacements, rgStresses})) << project.LastErrors;
  TResult3DLoader again(*project.Dir, project.Model);
  EXPECT_TRUE(again.LoadResultGroups({rgVelocities}));
  again.LoadPhaseSettings();
  EXPECT_EQ(files::testing::FolderSnapshot(project.Folder()), before);
}

}  // namespace vrk::results::loader3d_test
