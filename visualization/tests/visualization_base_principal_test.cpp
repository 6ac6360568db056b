/*
 * The tests put known stresses, pore pressures and plastic statuses on one six-node triangle and
 * check which lines and symbols the view's builder draws for them. Values go by hand into the
 * scene's fake model, keyed by stress point or node and by quantity. The builder is then called
 * directly, and the result is read back from its plot records. A first draw has to come before
 * those calls, which the fixture's constructor sees to. Records pile up within a scene, so a test
 * counts them after its last call or takes a fresh scene for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/visualization_base_fakes.h"

namespace vrk::visualization {
namespace {

using base_test::RecordsOf;
using base_test::TScene;
using geometry::TVrkPointRec;

// One six-node triangle with corners (0,0), (4,0), (0,4) and its three
// stress points in a scene whose report shows "shown".
struct TPrincipalScene {
  // The geometry flags start out empty, so a test that depends on a flag has to switch it on
  // itself.
  explicit TPrincipalScene(const std::string& tag, model::TContourType shown) : Scene(tag) {
    Report.SetOutputType(reports::otImage);
    Report.SetScalarContour(0, shown);
    // The display receives the address of the report member, so the fixture must stay in place for
    // as long as the scene draws.
    Scene.Display.SetDisplayType(&Report);
    Scene.Display.FlagManager()->SetGeometryFlags({});
    Elem = std::make_unique<model::TSoilElem2D6Node>(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(0));
    const TVrkPointRec c0{0, 0, 0}, c1{4, 0, 0}, c2{0, 4, 0};
    std::vector<model::TNode*> nodes;
    // Each local location is mapped onto the triangle by its two edge vectors. With edges of
    // length 4, a local point (0.5, 0) lands on (2, 0).
    for (int k = 0; k < 6; ++k) {
      const TVrkPointRec local = Elem->ShapeData().GetShapeLocations(k);
      const TVrkPointRec p = c0 + local.X * (c1 - c0) + local.Y * (c2 - c0);
      // The addresses are kept while more nodes are added, so this relies on a node list that does
      // not move its nodes when it grows.
      nodes.push_back(&Scene.Project.Model_.NodeList.Add(p.X, p.Y, p.Z));
    }
    Elem->SetNodes(nodes);
    Elem->SetIsActive(true);
    Elem->CreateStressPoints(StressPoints);
    Scene.FirstDraw();
    // A displayed range of +-10: lines shorter than a tenth are left out.
    Scene.Display.SetMinMaxValues(-10, 10, -1, -1, -1, -1, TMeshPointType::mptStress, TMeshPointType::mptStress);
  }
  const model::TStressPoint& StressPoint(int i) const { return *Elem->GetStressPoint(i); }
  // The key is the address of the stress point together with the quantity, so a second call for
  // the same pair replaces the first value.
  void SetStressPointValue(int i, model::TContourType contourType, double value) {
    Scene.Project.Model_.StressPointValues[{&StressPoint(i), contourType}] = value;
  }
  // The drawn lines as point pairs (single precision in the record).
  std::vector<std::pair<TVrkPointRec, TVrkPointRec>> Lines() const {
    const plot::TPlotRecLinePieces& lines = *Scene.Builder->PrincipalDirectionsLines();
    std::vector<std::pair<TVrkPointRec, TVrkPointRec>> result;
    for (int i = 0; i < lines.Count(); ++i) {
      const auto at = [&](int k) { return double(lines.GetVectorValueAt(6 * i + k)); };
      result.push_back({{at(0), at(1), at(2)}, {at(3), at(4), at(5)}});
    }
    return result;
  }
  // Expected lengths go through the display's own scaling, so the tests hold whatever factor the
  // view picks.
  double Scaled(double value) const { return Scene.Display.ScaleValue(value); }

  TScene Scene;
  reports::TReportInformation Report;
  model::TStressPointList StressPoints;
  std::unique_ptr<model::TSoilElem2D6Node> Elem;
};

// The order matters: column c of the tensor table in the next test is stored under entry c of this
// list.
const model::TContourType kEffectiveStressComponents[] = {model::ctSigxxE, model::ctSigyyE, model::ctSigzzE,
                                                          model::ctSigxy,  model::ctSigyz,  model::ctSigzx};

// The expected eigenvectors come from numpy, so the builder's averaging and its eigenvalue
// solution are checked against independent code.
TEST(BuilderPrincipalDirections, ElementCentreShowsTheEigenvectorsOfTheAverageTensor) {
  TPrincipalScene s("baseprincipal_centre", model::ctPrincipalEffectiveStress);
  // xx, yy, zz, xy, yz, zx at each stress point.
  const double tensors[3][6] = {
      {-3, -1, -2, 0.5, 0.2, -0.4}, {-2.5, -1.5, -2, 0.1, 0, 0.3}, {-4, -0.5, -1, 0.9, -0.6, 0}};
  // The builder has to average these itself. For xx the mean is (-3 - 2.5 - 4) / 3, about -3.17.
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 6; ++c) s.SetStressPointValue(i, kEffectiveStressComponents[c], tensors[i][c]);
  s.Scene.Builder->DrawElementCenterPrincipalDirections(*s.Elem);

  std::ostringstream script;
  // Seventeen significant digits carry a double through text without loss, so numpy works on the
  // same tensors as the builder.
  script.precision(17);
  script << "t = np.mean(np.array([";
  for (const auto& t : tensors)
    script << "[[" << t[0] << "," << t[3] << "," << t[5] << "],[" << t[3] << "," << t[1] << "," << t[4] << "],[" << t[5]
           << "," << t[4] << "," << t[2] << "]],";
  // eigh returns the eigenvectors as columns. Transposing before flattening puts each one in three
  // successive numbers, after the three eigenvalues, which gives twelve numbers in all.
  script << "]), axis=0)\nw, v = np.linalg.eigh(t)\nprint(*w, *v.T.flatten())\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  ASSERT_EQ(expected->size(), 12u);

  TVrkPointRec centre;
  // The expected centre is the mean of the three stress point positions, the same equal weighting
  // as for the tensors.
  for (int i = 0; i < 3; ++i) centre = centre + (1.0 / 3) * s.StressPoint(i).Coord();
  const auto lines = s.Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Each eigenvector of numpy has a line through the centre along it, as
  // long as its scaled value.
  for (int k = 0; k < 3; ++k) {
    const double w = (*expected)[k];
    // Eigenvector k starts at number 3 + 3k, so the one for k = 1 is read from 6, 7 and 8.
    const TVrkPointRec v{(*expected)[3 + 3 * k], (*expected)[4 + 3 * k], (*expected)[5 + 3 * k]};
    // The drawing order is not relied on, so a line is found by its length. That is unambiguous
    // here because the eigenvalues are about -3.3, -1.7 and -0.9.
    const auto match = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
      return std::abs(TVrkPointRec::Distance(line.first, line.second) - std::abs(s.Scaled(w))) < 1e-5;
    });
    ASSERT_NE(match, lines.end()) << "eigenvalue " << w;
    const TVrkPointRec along = match->second - match->first;
    // The numpy vector has length one, so the dot product reaches the full length of the line only
    // when both are parallel. The absolute value is needed because the sign of an eigenvector is
    // arbitrary.
    EXPECT_NEAR(std::abs(TVrkPointRec::Dot(along, v)), along.GetVectorLength(), 1e-5) << "eigenvalue " << w;
    EXPECT_NEAR(TVrkPointRec::Distance(0.5 * (match->first + match->second), centre), 0, 1e-5);
  }
}

// The pore pressure is added to the normal components only. Total stress along x is -4 + 1 = -3
// and along y and z 0 + 1 = 1, hence the lengths 1, 1 and 3. For effective stress the two zero
// values draw no line, which leaves the single length 4.
TEST(BuilderPrincipalDirections, PorePressuresAddToTotalStressesAndStandAlongTheAxes) {
  struct TCase {
    model::TContourType Shown;
    std::vector<double> Lengths;  // the scaled |value| of each drawn line, sorted
  };
  // Uniaxial effective stress -4 along x with an active pore pressure of 1.
  for (const TCase& c : {TCase{model::ctPrincipalEffectiveStress, {4}}, TCase{model::ctPrincipalTotalStress, {1, 1, 3}},
                         TCase{model::ctPActive, {1, 1, 1}}}) {
    SCOPED_TRACE(::testing::Message() << "quantity " << int(c.Shown));
    TPrincipalScene s("baseprincipal_pore", c.Shown);
    for (int i = 0; i < 3; ++i) {
      // All components are set to zero first, so the two values below are the only ones that
      // differ from zero.
      for (model::TContourType component : kEffectiveStressComponents) s.SetStressPointValue(i, component, 0);
      s.SetStressPointValue(i, model::ctSigxxE, -4);
      s.SetStressPointValue(i, model::ctPActive, 1);
    }
    s.Scene.Builder->DrawElementCenterPrincipalDirections(*s.Elem);
    std::vector<double> lengths;
    for (const auto& line : s.Lines()) lengths.push_back(TVrkPointRec::Distance(line.first, line.second));
    // Sorting makes the comparison independent of the drawing order, which is checked for the pore
    // pressure alone.
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), c.Lengths.size());
    for (std::size_t k = 0; k < lengths.size(); ++k) EXPECT_NEAR(lengths[k], s.Scaled(c.Lengths[k]), 1e-5);
    if (c.Shown == model::ctPActive) {
      // Along x, y and z in turn.
      const auto lines = s.Lines();
      for (int k = 0; k < 3; ++k) {
        const TVrkPointRec along = lines[k].second - lines[k].first;
        // Checking X and Z is enough. The middle line has neither, so its length, checked above,
        // must lie along y.
        EXPECT_NEAR(std::abs(along.X), k == 0 ? s.Scaled(1) : 0, 1e-6);
        EXPECT_NEAR(std::abs(along.Z), k == 2 ? s.Scaled(1) : 0, 1e-6);
      }
    }
  }
}

// Both a scalar and a tensor are taken from nodal values here, and a position outside the triangle
// must give no result for either.
TEST(BuilderPrincipalDirections, NodalValuesAreInterpolatedInsideTheElementOnly) {
  TPrincipalScene s("baseprincipal_nodes", model::ctPrincipalEffectiveStress);
  base_test::TFakeModel& model = s.Scene.Project.Model_;
  // f = x + 2y at the nodes: the quadratic element reproduces it exactly.
  for (model::TNode* node : s.Elem->Nodes()) {
    // The scalar is stored under the principal stress quantity itself, while the tensor below uses
    // the six component quantities, so the two do not mix.
    model.NodeValues[{node, model::ctPrincipalEffectiveStress}] = node->Coord().X + 2 * node->Coord().Y;
    for (model::TContourType component : kEffectiveStressComponents) model.NodeValues[{node, component}] = 0;
    model.NodeValues[{node, model::ctSigyyE}] = -2;
  }
  model::TSoilElem& elem = *s.Elem;
  // At (1, 0.5) the function is 1 + 2 * 0.5 = 2, and at (2.5, 1.25) it is 2.5 + 2.5 = 5. Both
  // points have x + y below 4 and so lie inside.
  EXPECT_NEAR(s.Scene.Builder->InterpolateNodeValues({1, 0.5, 0}, elem), 2, 1e-12);
  EXPECT_NEAR(s.Scene.Builder->InterpolateNodeValues({2.5, 1.25, 0}, elem), 5, 1e-12);
  // The point (3, 3) has x + y = 6 and lies outside. The marker 1e-100 is returned instead of an
  // extrapolated 9, and it is compared exactly because it is not a computed value.
  EXPECT_EQ(s.Scene.Builder->InterpolateNodeValues({3, 3, 0}, elem), 1e-100);

  // The outside point goes first, so the one line counted further down can come only from the
  // inside point.
  s.Scene.Builder->DrawStressPointDirectionAt({3, 3, 0}, elem);
  EXPECT_TRUE(s.Lines().empty());
  // A uniform uniaxial -2 along y: one line along y (the zero values are
  // below a hundredth of the displayed range).
  s.Scene.Builder->DrawStressPointDirectionAt({1, 1, 0}, elem);
  const auto lines = s.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(std::abs(lines[0].second.Y - lines[0].first.Y), s.Scaled(2), 1e-5);
  // The line is centred on the position asked for, not on a node or stress point.
  EXPECT_NEAR(0.5 * (lines[0].first.X + lines[0].second.X), 1, 1e-6);
}

// Directions and values are given ready-made per stress point here, so no eigenvalues need to be
// found. A filtered stress point contributes no lines.
TEST(BuilderPrincipalDirections, StressPointDirectionsFollowTheFilter) {
  TPrincipalScene s("baseprincipal_filter", model::ctPrincipalEffectiveStress);
  base_test::TFakeModel& model = s.Scene.Project.Model_;
  for (int i = 0; i < 3; ++i) {
    model.PrincipalDirections[&s.StressPoint(i)] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    model.PrincipalValues[&s.StressPoint(i)] = {-3, -2, 5};
  }
  s.Scene.Visibility.Filtered.insert(&s.StressPoint(1));
  for (int i = 0; i < 3; ++i) s.Scene.Builder->DrawStressPointPrincipalDirections(*s.Elem, s.StressPoint(i));
  const auto lines = s.Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NEAR(TVrkPointRec::Distance(lines[3].first, lines[3].second), s.Scaled(3), 1e-5);
  EXPECT_NEAR(0.5 * (lines[3].first.X + lines[3].second.X), s.StressPoint(2).Coord().X, 1e-6);
}

// The kind of symbol a record stands for.
std::string PlasticSymbolKind(const plot::TPlotRec& rec) {
  // The first matching cast wins. A record type derived from another one in this list must be
  // asked for before its base, or it would be reported as the base.
  if (dynamic_cast<const plot::TPlotRecSymbolPlasticPointRect*>(&rec)) return "rect";
  if (dynamic_cast<const plot::TPlotRecSymbolLiquefaction*>(&rec)) return "liquefaction";
  if (dynamic_cast<const plot::TPlotRecSymbolCap*>(&rec)) return "cap";
  if (dynamic_cast<const plot::TPlotRecSymbolCapHardening*>(&rec)) return "cap hardening";
  if (dynamic_cast<const plot::TPlotRecSymbolHardening*>(&rec)) return "hardening";
  return "other";
}

// The status number picks symbol and colour slot, and for the plastic point quantity a geometry
// flag must also be on. Each case gets its own scene, so what one case draws cannot count in
// another.
TEST(BuilderPlasticPoints, StatusChoosesSymbolColourAndFlag) {
  struct TCase {
    model::TContourType Shown;
    double Value;
    reports::TGeometryFlagSet Flags;
    std::string Symbol;  // "" nothing, "point" an elastic stress point
    int Slot;
  };
  const model::TContourType history = static_cast<model::TContourType>(393);
  // The fraction of 12.9 is dropped: rounded up it would be 13, which is a cap. NaN and 1e300 draw
  // nothing even with flag 85 on, which shows status 0 as a point. The history quantity needs no
  // flag for status 2 and draws nothing for status 0 or 7.
  const TCase cases[] = {
      {model::ctPlasticPoint, 1, {40}, "rect", 54},
      {model::ctPlasticPoint, 1, {}, "", 0},
      {model::ctPlasticPoint, 12.9, {77}, "rect", 55},
      {model::ctPlasticPoint, 13, {78}, "cap", 56},
      {model::ctPlasticPoint, 4, {43}, "cap hardening", 135},
      {model::ctPlasticPoint, 15, {80}, "hardening", 57},
      {model::ctPlasticPoint, 6, {92}, "liquefaction", 146},
      {model::ctPlasticPoint, 16, {88}, "hardening", 143},
      {model::ctPlasticPoint, 17, {89}, "cap", 144},
      {model::ctPlasticPoint, 18, {90}, "cap hardening", 145},
      {model::ctPlasticPoint, 0, {85}, "point", 0},
      {model::ctPlasticPoint, 0, {}, "", 0},
      {model::ctPlasticPoint, NAN, {85}, "", 0},
      {model::ctPlasticPoint, 1e300, {85}, "", 0},
      {history, 0, {85}, "", 0},
      {history, 2, {}, "rect", 55},
      {history, 7, {}, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.Shown) << " status " << c.Value);
    TPrincipalScene s("baseplastic", c.Shown);
    s.Scene.Display.FlagManager()->SetGeometryFlags(c.Flags);
    // An elastic point is added to this collection, so it must be in the layer before the drawing
    // call.
    plot::TPlotRecStressPointCollection* points = s.Scene.Data.AddStressPointCollection(plot::layerGeo);
    s.SetStressPointValue(0, c.Shown, c.Value);
    const plot::TColorValue given = 0x445566;
    s.Scene.Builder->DrawPlasticPoint(*s.Elem, s.StressPoint(0), {1, 2, 0}, given, plot::layerGeo);
    const auto symbols = RecordsOf<plot::TPlotRecSymbol>(s.Scene.Data, plot::layerGeo);
    // Symbols and collection are both checked in each branch, so a status that drew in both places
    // would be noticed. The given colour is used for the elastic point, while symbols take theirs
    // from the colour slot.
    if (c.Symbol.empty()) {
      EXPECT_TRUE(symbols.empty());
      EXPECT_EQ(points->Count(), 0);
    } else if (c.Symbol == "point") {
      EXPECT_TRUE(symbols.empty());
      ASSERT_EQ(points->Count(), 1);
      EXPECT_EQ(points->GetStressPoint(0).Color(), given);
      EXPECT_EQ(points->GetStressPoint(0).RelativeSize(), 1.0);
    } else {
      ASSERT_EQ(symbols.size(), 1u);
      EXPECT_EQ(PlasticSymbolKind(*symbols[0]), c.Symbol);
      EXPECT_EQ(symbols[0]->Color(), s.Scene.Project.Colors.GetColor(c.Slot));
      EXPECT_EQ(points->Count(), 0);
    }
  }
}

// The same call draws either a plain stress point or its status symbol, depending on whether the
// report has the plastic point flag enabled. Switching on flag 40 in the display is not enough.
TEST(BuilderPlasticPoints, StressPointsShowTheirStatusOnlyWhenTheReportHasPlasticPoints) {
  TPrincipalScene s("baseplastic_sp", model::ctPlasticPoint);
  plot::TPlotRecStressPointCollection* points = s.Scene.Data.AddStressPointCollection(plot::layerGeo);
  s.Scene.Display.FlagManager()->SetGeometryFlags({40, 19});
  for (int i = 0; i < 3; ++i) s.SetStressPointValue(i, model::ctPlasticPoint, 1);
  s.Scene.Visibility.Hidden.insert(&s.StressPoint(2));

  // Without plastic points in the report: the visible stress points, 0.8
  // of a symbol, with their numbers (flag 19).
  for (int i = 0; i < 3; ++i) s.Scene.Builder->DrawStressPoint(*s.Elem, s.StressPoint(i), 0x10);
  ASSERT_EQ(points->Count(), 2);
  EXPECT_EQ(points->GetStressPoint(1).StressPoint(), &s.StressPoint(1));
  EXPECT_EQ(points->GetStressPoint(1).RelativeSize(), 0.8);
  EXPECT_TRUE(points->GetStressPoint(1).Text());

  // The report is handed to the display again after its flags change. All three stress points then
  // get a symbol, including number 2, which is hidden and was left out of the plain drawing.
  s.Report.SetEnabledGeometryFlags({40});
  s.Scene.Display.SetDisplayType(&s.Report);
  for (int i = 0; i < 3; ++i) s.Scene.Builder->DrawStressPoint(*s.Elem, s.StressPoint(i), 0x10);
  EXPECT_EQ(RecordsOf<plot::TPlotRecSymbolPlasticPointRect>(s.Scene.Data, plot::layerGeo).size(), 3u);
}

// The extremes are passed in and out by reference, so one pair of values and ids runs through all
// calls. NaN and infinity must leave all four unchanged.
TEST(BuilderPlasticPoints, RunningExtremesOverStressPoints) {
  TPrincipalScene s("baseminmax", model::ctSigyyE);
  const double values[] = {3, NAN, -2, 3, INFINITY, -2};
  // The limits start far outside the data, so the first finite value, 3 at stress point 0, becomes
  // both low and high. The -2 at stress point 2 then lowers only the low one.
  double low = 1e100, high = -1e100;
  std::int32_t lowId = -1, highId = -1;
  for (int k = 0; k < 6; ++k) {
    // Six values go over three stress points, so the second round overwrites the first. Stress
    // point 1 gets NaN and then infinity and never becomes an extreme.
    s.SetStressPointValue(k % 3, model::ctSigyyE, values[k]);
    s.Scene.Builder->DetermineMinMaxStressPointValues(*s.Elem, s.StressPoint(k % 3), low, high, lowId, highId);
  }
  EXPECT_EQ(high, 3);
  EXPECT_EQ(highId, s.StressPoint(0).ID());
  EXPECT_EQ(low, -2);
  EXPECT_EQ(lowId, s.StressPoint(2).ID());
}

}  // namespace
}  // namespace vrk::visualization
