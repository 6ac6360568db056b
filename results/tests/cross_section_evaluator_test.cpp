// The evaluators of values at cut points: every derived row of the four
// kinds against numpy's tensor projections (cross_section_reference.py) for
// random nodal tensors, normals and axes, and the rules around them: the
// quantities that are always 0, hidden quantities, NaN, fixed bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/definitions/contour_type_tables.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/crosssections/cross_section_evaluator.h"
#include "results/tests/cross_section_support.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;
using model::TContourType;

// Node results by node: a stress, a strain (the incremental and phase
// strains are 2 and 3 times the total one), an active pore pressure and
// plain values; counts every query.
class TFakeNodeResults : public ICrossSectionNodeResults {
 public:
  // An active pore pressure must have been set for the node, or at() throws; any other quantity
  // without an entry reads as 0. A test that expects 0 therefore has to store something else
  // first.
  double NodeValue(TContourType contourType, model::TSoilElem&, model::TNode& node, std::int32_t, bool) override {
    ++Queries;
    if (contourType == model::ctPActive) return PActive.at(&node);
    const auto found = Values.find({contourType, &node});
    return found == Values.end() ? 0 : found->second;
  }
  TStressRec NodeStress(model::TSoilElem&, model::TNode& node, bool) override {
    ++Queries;
    return Stress.at(&node);
  }
  TStrainRec NodeStrain(TContourType strainType, model::TSoilElem&, model::TNode& node, bool) override {
    ++Queries;
    TStrainRec strain = Strain.at(&node);
    // Works on a copy, so the stored total strain stays as it was. The different factors reveal
    // which of the three tensors an evaluator asked for.
    strain.Multiply(strainType == model::ctdEps ? 2 : strainType == model::ctPEps ? 3 : 1);
    return strain;
  }
  // Not counted as a query: the counter covers only reads of nodal data.
  bool IsResultFiltered(TContourType contourType, const model::TSoilElem&) const override {
    return Hidden.contains(contourType);
  }

  // The maps are keyed by node address, so entries belong to the nodes of one fixture and stay
  // valid only while those nodes exist.
  std::map<const model::TNode*, TStressRec> Stress;
  std::map<const model::TNode*, TStrainRec> Strain;
  std::map<const model::TNode*, double> PActive;
  std::map<std::pair<TContourType, const model::TNode*>, double> Values;
  std::set<TContourType> Hidden;
  int Queries = 0;
};

// One 10-node tetrahedron over nodes of its own.
class EvaluatorTest : public ::testing::Test {
 protected:
  // Keeps the address of each node that Add returns, so the node list must not move its nodes as
  // it grows. The coordinates (i, 2i, 3i) lie on one straight line; the tests use the element only
  // for its shape values at local positions and as a key to nodal results.
  EvaluatorTest() : Element(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1)) {
    std::vector<model::TNode*> nodes;
    for (int i = 0; i < 10; ++i) nodes.push_back(&Nodes.Add(i, 2 * i, 3 * i));
    Element.SetNodes(nodes);
  }
  model::TNode& Node(int i) { return *Element.Nodes()[static_cast<std::size_t>(i)]; }

  // Declared before the element so that it is destroyed after it, since the element points to
  // these nodes.
  model::TNodeList Nodes;
  model::TSoilElem3DTetra Element;
  TFakeNodeResults Results;
};

// Returns a right-handed set of unit axes. The second axis needs no normalising, being the cross
// product of two perpendicular unit vectors. With a1 along X and b along Y, a3 is Z and the second
// axis is Z x X = Y. Normally distributed components favour no direction.
TLocalAxes RandomAxes(std::mt19937& random) {
  std::normal_distribution<double> g;
  TVrkPointRec a1{g(random), g(random), g(random)}, b{g(random), g(random), g(random)};
  a1 = a1.Normalized();
  const TVrkPointRec a3 = TVrkPointRec::Cross(a1, b).Normalized();
  return {a1, TVrkPointRec::Cross(a3, a1), a3};
}

// Each case gives 32 rows: nine quantities from each of three evaluators, then five from the
// centre-line kind. The order in which they are pushed must match the order in which the script
// writes them.
TEST_F(EvaluatorTest, EveryDerivedRowOfTheFourKindsMatchesNumpy) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> value(-100, 100), unit(0, 1);
  constexpr int kCases = 30;
  // The order matters beyond the script: rows 5, 7 and 8, the normal, vertical shear and total
  // shear strain, are picked by number further down.
  const TContourType baseRows[] = {model::ctVerticalShearStress,
                                   model::ctHorizontalShearStress,
                                   model::ctEffNormalStress,
                                   model::ctTotNormalStress,
                                   model::ctTotShearStress,
                                   model::ctTotalNormalStrain,
                                   model::ctTotalHorizontalShearStrain,
                                   model::ctTotalVerticalShearStrain,
                                   model::ctTotalShearStrain};
  const TContourType structureRows[] = {model::ctSigxxT, model::ctSigyyT, model::ctSigxy, model::ctSigyz,
                                        model::ctSigzx};
  std::vector<double> input;
  std::vector<std::vector<double>> ours;
  for (int c = 0; c < kCases; ++c) {
    TVrkPointRec normal{value(random), value(random), value(random)};
    normal = normal.Normalized();
    const TLocalAxes axes = RandomAxes(random);
    // A local point inside the tetrahedron and its shape values.
    double a = unit(random), b = unit(random) * (1 - a), d = unit(random) * (1 - a - b);
    // b is drawn from what a leaves and d from what both leave, so their sum can't exceed 1. Three
    // draws of 0.5 give 0.5, 0.25 and 0.125.
    const model::TShapeArray shape = Element.GetShapeArray(a, b, d);
    TStressRec stress;
    TStrainRec strain;
    double p = 0;
    // The reference gets the tensor interpolated at the point, while the evaluators start from the
    // ten nodal ones. Both ways agree because projecting onto fixed directions is linear in the
    // tensor.
    for (int i = 0; i < 10; ++i) {
      const TStressRec s(value(random), value(random), value(random), value(random), value(random), value(random));
      const TStrainRec e{value(random), value(random), value(random), value(random), value(random), value(random)};
      Results.Stress[&Node(i)] = s;
      Results.Strain[&Node(i)] = e;
      Results.PActive[&Node(i)] = value(random);
      stress.WeightAdd(shape[static_cast<std::size_t>(i)], s);
      strain.WeightAdd(shape[static_cast<std::size_t>(i)], e);
      p += shape[static_cast<std::size_t>(i)] * Results.PActive[&Node(i)];
    }
    input.insert(input.end(), {normal.X,     normal.Y,     normal.Z,     axes.Axis1.X, axes.Axis1.Y,
                               axes.Axis1.Z, axes.Axis2.X, axes.Axis2.Y, axes.Axis2.Z, axes.Axis3.X,
                               axes.Axis3.Y, axes.Axis3.Z, stress.Sxx,   stress.Syy,   stress.Szz,
                               stress.Sxy,   stress.Syz,   stress.Szx,   strain.Exx,   strain.Eyy,
                               strain.Ezz,   strain.Gxy,   strain.Gyz,   strain.Gzx,   p});
    // Fills the record up from 25 to 38 numbers, the fixed length of a case; without it every
    // later case would be read from the wrong place.
    input.insert(input.end(), 13, 0.0);
    // New evaluators for each case, because they keep the nodal stresses they have read and would
    // otherwise go on using those of the previous case.
    TCrossSectionEvaluator base(Results, Element, normal, false);
    TCrossSectionEvaluator2D line(Results, Element, normal, false);
    TCrossSectionEvaluatorGeneric free(Results, Element, normal, false, axes);
    TCrossSectionEvaluator3DPlaneStructure structure(Results, Element, false, axes);
    std::vector<double> row;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (TCrossSectionEvaluator* evaluator :
         {static_cast<TCrossSectionEvaluator*>(&base), static_cast<TCrossSectionEvaluator*>(&line),
          static_cast<TCrossSectionEvaluator*>(&free)})
      for (TContourType type : baseRows) row.push_back(evaluator->CalculateCrossSectionPointValue(type, shape, 0));
    for (TContourType type : structureRows) row.push_back(structure.CalculateCrossSectionPointValue(type, shape, 0));
    // The incremental and phase strain rows project their own tensors.
    EXPECT_NEAR(base.CalculateCrossSectionPointValue(model::ctIncrementalNormalStrain, shape, 0), 2 * row[5],
                1e-9 * (1 + std::fabs(row[5])));
    // Row 9 + 8 is the total shear strain of the 2D evaluator, whose rows follow the nine of the
    // base one. The tolerance is absolute for small values and relative for large ones.
    EXPECT_NEAR(line.CalculateCrossSectionPointValue(model::ctPhaseShearStrain, shape, 0), 3 * row[9 + 8],
                1e-9 * (1 + std::fabs(row[9 + 8])));
    EXPECT_NEAR(base.CalculateCrossSectionPointValue(model::ctPhaseVerticalShearStrain, shape, 0), 3 * row[7],
                1e-9 * (1 + std::fabs(row[7])));
    ours.push_back(row);
  }
  const std::vector<double> numpy = cross_section_testing::CrossSectionReference("evaluator", input);
  ASSERT_EQ(numpy.size(), static_cast<std::size_t>(kCases) * 32);
  const char* const kinds[] = {"base", "2D", "free"};
  for (int c = 0; c < kCases; ++c)
    for (int k = 0; k < 32; ++k) {
      // Place 2 * 32 + 17 = 81, for example, is case 2, row 8 of the 2D kind.
      const double expected = numpy[static_cast<std::size_t>(c * 32 + k)];
      EXPECT_NEAR(ours[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)], expected,
                  1e-9 * (1 + std::fabs(expected)))
          << "case " << c << ", " << (k < 27 ? kinds[k / 9] : "centre line") << " row " << (k < 27 ? k % 9 : k - 27);
    }
}

// A fixed stress at every node.
void SetUniform(TFakeNodeResults& results, model::TSoilElem& element, const TStressRec& stress, double p) {
  // With equal values at all nodes the interpolated value is the same at every local point, since
  // the shape values add up to 1. The zero strain is stored too, because the fake throws for a
  // node without an entry.
  for (model::TNode* node : element.Nodes()) {
    results.Stress[node] = stress;
    results.PActive[node] = p;
    results.Strain[node] = {};
  }
}

TEST_F(EvaluatorTest, RowsOnTheCoordinateAxes) {
  // The components are Sxx, Syy, Szz, Sxy, Syz and Szx in that order, so each expected number
  // shows which one was used. On the plane with normal X the effective normal stress is Sxx = 1,
  // the total one 1 - 10 = -9, the vertical shear Szx = 6 and the horizontal shear -Sxy = -4.
  SetUniform(Results, Element, {1, 2, 3, 4, 5, 6}, -10);
  const model::TShapeArray shape = Element.GetShapeArray(0.2, 0.3, 0.1);
  TCrossSectionEvaluator base(Results, Element, {1, 0, 0}, false);
  TCrossSectionEvaluator2D line(Results, Element, {1, 0, 0}, false);
  TCrossSectionEvaluator3DPlaneStructure structure(Results, Element, false, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  const struct {
    TCrossSectionEvaluator* Evaluator;
    TContourType Type;
    double Expected;
  } cases[] = {{&base, model::ctEffNormalStress, 1},     {&base, model::ctHorizontalShearStress, -4},
               {&base, model::ctTotShearStress, 0},      {&base, model::ctTotNormalStress, -9},
               {&base, model::ctVerticalShearStress, 6}, {&line, model::ctTotShearStress, 4},
               {&structure, model::ctSigxxT, 1 - 10},    {&structure, model::ctSigyz, 5},
               {&structure, model::ctSigzx, 6}};
  for (const auto& c : cases)
    EXPECT_NEAR(c.Evaluator->CalculateCrossSectionPointValue(c.Type, shape, 0), c.Expected, 1e-12)
        << model::ContourTypeIdentifiers()[c.Type];
}

// A vertical shear on a plane whose normal is (1, 1, 0)/sqrt 2 with Szx =
// Syz is not 0.
TEST_F(EvaluatorTest, VerticalShearOnADiagonalPlane) {
  // The vertical part of the traction is r * Szx + r * Syz = 6r, about 4.243. Taking the
  // difference of the two terms would give 0 here, which the cases on the coordinate axes can't
  // reveal.
  SetUniform(Results, Element, {0, 0, 0, 0, 3, 3}, 0);
  const double r = std::sqrt(0.5);
  TCrossSectionEvaluator base(Results, Element, {r, r, 0}, false);
  EXPECT_NEAR(
      base.CalculateCrossSectionPointValue(model::ctVerticalShearStress, Element.GetShapeArray(0.1, 0.1, 0.1), 0),
      6 * r, 1e-12);
}

TEST_F(EvaluatorTest, ZeroHiddenNaNAndBounds) {
  SetUniform(Results, Element, {1, 2, 3, 4, 5, 6}, 0);
  const model::TShapeArray shape = Element.GetShapeArray(0.25, 0.25, 0.25);
  TCrossSectionEvaluator evaluator(Results, Element, {1, 0, 0}, false);

  // Always 0, without a query.
  for (TContourType type :
       {model::ctNone, model::ctUndefined, model::ctCUx, model::ctCUy, model::ctCUz, model::ctCUtot}) {
    // The nodes hold 7, so a result of 0 can't come from the fake's default. The unchanged counter
    // then shows that the nodes weren't even asked.
    for (model::TNode* node : Element.Nodes()) Results.Values[{type, node}] = 7;
    const int before = Results.Queries;
    EXPECT_EQ(evaluator.CalculateCrossSectionPointValue(type, shape, 0), 0) << model::ContourTypeIdentifiers()[type];
    EXPECT_EQ(Results.Queries, before);
  }
  // Hidden: 0 whatever the nodes hold.
  Results.Hidden = {model::ctUtot, model::ctEffNormalStress};
  for (model::TNode* node : Element.Nodes()) Results.Values[{model::ctUtot, node}] = 7;
  EXPECT_EQ(evaluator.CalculateCrossSectionPointValue(model::ctUtot, shape, 0), 0);
  EXPECT_EQ(evaluator.CalculateCrossSectionPointValue(model::ctEffNormalStress, shape, 0), 0);
  // The same evaluator returns the stored 7 once the quantity is shown again, so the earlier 0
  // came from the filter and was not remembered.
  Results.Hidden.clear();
  EXPECT_NEAR(evaluator.CalculateCrossSectionPointValue(model::ctUtot, shape, 0), 7, 1e-12);

  // A bounded quantity: values beyond a bound become the bound, NaN stays
  // NaN (not the bound).
  TContourType upper = model::ctUndefined, lower = model::ctUndefined;
  // Picks the first quantity with a maximum of 100 and the first with a minimum of 0 and no
  // maximum, so the test follows the bounds table instead of naming quantities.
  for (std::size_t t = 0; t < model::kContourTypeCount; ++t) {
    const model::TContourTypeFixedBounds& bounds = model::GetContourTypeFixedBounds(static_cast<TContourType>(t));
    if (bounds.HasMaximum && bounds.Maximum == 100 && upper == model::ctUndefined) upper = static_cast<TContourType>(t);
    if (bounds.HasMinimum && !bounds.HasMaximum && bounds.Minimum == 0 && lower == model::ctUndefined)
      lower = static_cast<TContourType>(t);
  }
  // Without a match the checks below would run on ctUndefined, which gives 0 whatever the nodes
  // hold.
  ASSERT_NE(upper, model::ctUndefined);
  ASSERT_NE(lower, model::ctUndefined);
  const auto fill = [&](TContourType type, double v) {
    for (model::TNode* node : Element.Nodes()) Results.Values[{type, node}] = v;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    TContourType Type;
    double Node, Expected;
  } cases[] = {{upper, 100.2, 100}, {upper, 99, 99}, {lower, -0.001, 0}, {lower, 0.5, 0.5}};
  for (const auto& c : cases) {
    fill(c.Type, c.Node);
    EXPECT_NEAR(evaluator.CalculateCrossSectionPointValue(c.Type, shape, 0), c.Expected, 1e-9)
        << model::ContourTypeIdentifiers()[c.Type] << " " << c.Node;
  }
  fill(upper, nan);
  EXPECT_TRUE(std::isnan(evaluator.CalculateCrossSectionPointValue(upper, shape, 0)));
  fill(lower, 1);
  // One NaN among ten nodes is enough: NaN times any weight, even 0, is NaN, and so is the sum.
  // The other nodes hold 1, which is within the bound.
  Results.Values[{lower, &Node(4)}] = nan;
  EXPECT_TRUE(std::isnan(evaluator.CalculateCrossSectionPointValue(lower, shape, 0)));

  // The centre-line kind derives five quantities only.
  TCrossSectionEvaluator3DPlaneStructure structure(Results, Element, false, {});
  TNodeValueArray values{};
  // Calls the derivation directly with a quantity it doesn't derive. The message is compared in
  // full, including the ordinal; an exception of another type would leave the test and be reported
  // by the framework.
  try {
    structure.CalculateNodeValues(values, model::ctUtot);
    ADD_FAILURE() << "no exception";
  } catch (const ECrossSection& e) {
    EXPECT_EQ(std::string(e.what()), "Fatal error: wrong contour type for TCrossSectionEvaluator3DPlaneStructure: " +
                                         std::to_string(static_cast<int>(model::ctUtot)));
  }
  // Through the general entry the same evaluator still accepts a plain nodal quantity, which it
  // interpolates without using its axes; they are left at zero here.
  for (model::TNode* node : Element.Nodes()) Results.Values[{model::ctUx, node}] = 7;
  EXPECT_NEAR(structure.CalculateCrossSectionPointValue(model::ctUx, shape, 0), 7, 1e-12);
}

// The stress tensors and pore pressures are read once per element.
TEST_F(EvaluatorTest, NodalStressesAreReadOncePerElement) {
  SetUniform(Results, Element, {1, 2, 3, 4, 5, 6}, 1);
  // One evaluator serves all the points, as the tensors it has read are kept in the evaluator
  // itself.
  TCrossSectionEvaluatorGeneric evaluator(Results, Element, {0, 0, 1}, false, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  for (int i = 0; i < 5; ++i)
    for (TContourType type : {model::ctEffNormalStress, model::ctTotNormalStress, model::ctVerticalShearStress,
                              model::ctHorizontalShearStress})
      evaluator.CalculateCrossSectionPointValue(type, Element.GetShapeArray(0.1 * i, 0.1, 0.1), 0);
  // Ten stresses and ten pore pressures, for 5 points times 4 quantities. Reading afresh each time
  // would take ten stress queries per value and ten more for each total normal stress: 5 * (40 +
  // 10) = 250.
  EXPECT_EQ(Results.Queries, 20);
}

}  // namespace
}  // namespace vrk::results
