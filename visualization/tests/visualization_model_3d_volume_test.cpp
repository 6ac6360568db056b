// The volume plots, the result grid, the legend range and picking of the 3D
// builder on the tetrahedral unit cube.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/elements/soil_elem_2d.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"
#include "runtime/number_format.h"
#include "visualization/tests/model_3d_fixture.h"

namespace vrk::visualization::model3d_test {
namespace {

// The field is 0 at the origin and 6 at (1, 1, 1), so a legend from 0 to 6 in 6 steps puts its
// inner levels on the whole numbers 1 to 5. A linear field is reproduced exactly inside a
// tetrahedron, so each iso surface must be a flat section whose area can be computed
// independently.
TEST(Model3DIsoVolumes, IsoSurfacesOfALinearFieldAreThePlaneSectionsOfTheCube) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X + 2 * p.Y + 3 * p.Z; };
  scene.SetLegend(0, 6, 6);
  scene.Build(plot::ptIsoAreas);
  std::map<int, double> areas;
  for (const auto& tri : Triangles(*scene.Builder->IsoPlotRecTris())) {
    // The triangles carry no level here, so it is recovered from the field at the centroid. A
    // triangle that joined two levels, say corners at 2, 2 and 3, would round to 2 and fail on its
    // third corner.
    const double level = std::round(scene.Results.Field((1.0 / 3) * (tri[0] + tri[1] + tri[2])));
    for (const TVrkPointRec& p : tri) EXPECT_NEAR(scene.Results.Field(p), level, 1e-5);
    // Summing by level makes the way a section is split into triangles irrelevant, while a gap or
    // a doubled triangle still changes the total.
    areas[static_cast<int>(level)] += TriangleArea(tri);
  }
  // numpy: the polygon where the plane x + 2y + 3z = c cuts the unit cube.
  const auto expected = test_support::RunNumpy(
      "import itertools\n"
      "n = np.array([1.0, 2.0, 3.0])\n"
      "corners = [np.array(c, float) for c in itertools.product((0, 1), repeat=3)]\n"
      "edges = [(a, b) for a in corners for b in corners if np.sum(np.abs(a - b)) == 1 and tuple(a) < tuple(b)]\n"
      "out = []\n"
      "for c in range(1, 6):\n"
      "    pts = []\n"
      "    for a, b in edges:\n"
      "        fa, fb = n @ a - c, n @ b - c\n"
      "        if fa * fb < 0: pts.append(a + fa / (fa - fb) * (b - a))\n"
      "        elif fa == 0: pts.append(a)\n"
      "    pts = np.unique(np.round(np.array(pts), 12), axis=0)\n"
      "    m = pts.mean(axis=0); u = pts[0] - m; u /= np.linalg.norm(u); v = np.cross(n / np.linalg.norm(n), u)\n"
      "    pts = sorted(pts, key=lambda p: np.arctan2((p - m) @ v, (p - m) @ u))\n"
      "    s = np.zeros(3)\n"
      "    for i in range(len(pts)): s += np.cross(pts[i], pts[(i + 1) % len(pts)])\n"
      "    out.append(0.5 * np.linalg.norm(s))\n"
      "print(*out)\n");
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  // Levels 0 and 6 touch the cube in a single corner and have no area, so 1 to 5 are compared. A
  // level without triangles reads as 0 from the map and fails the comparison.
  for (int c = 1; c <= 5; ++c) EXPECT_NEAR(areas[c], (*expected)[c - 1], 1e-5) << "level " << c;
}

// A constant field leaves no interval in which a level could be placed, so the build must end with
// empty records instead of dividing by a zero range.
TEST(Model3DIsoVolumes, AnEqualMinimumAndMaximumDrawsNoIsoAreasAndNoFaces) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec&) { return 4.0; };
  scene.Build(plot::ptIsoAreas);
  EXPECT_EQ(scene.Builder->IsoPlotRecTris()->Count(), 0);
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 0);
}

TEST(Model3DIsoVolumes, OnlyTenNodeTetrahedraAreCutIntoSubTetrahedra) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X + p.Y + p.Z; };
  scene.SetLegend(0, 3, 3);
  scene.Build(plot::ptIsoAreas);
  // Count with tetrahedra alone; the same build with the triangle added must give this number
  // again.
  const int tetraFaces = scene.Builder->IsoPlotRecTris()->Count();
  // A 6-node triangle among the elements: its six nodes would be read as
  // ten; it is left out of the iso volume instead.
  model::TSoilElem2D6Node triangle(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(99));
  // The triangle borrows six nodes of an existing tetrahedron, so its coordinates and field values
  // are valid and the node count is what sets it apart.
  std::vector<model::TNode*> nodes(scene.Mesh.Owned[0]->Nodes().begin(), scene.Mesh.Owned[0]->Nodes().begin() + 6);
  triangle.SetNodes(nodes);
  // Active, so that it is not passed over merely for being inactive.
  triangle.SetIsActive(true);
  scene.Mesh.Elements.Add(&triangle);
  scene.Build(plot::ptIsoAreas);
  EXPECT_EQ(scene.Builder->IsoPlotRecTris()->Count(), tetraFaces);
  // The single iso area has no count to compare; the build just has to get through the mixed
  // element list.
  scene.Build(plot::ptSingleIsoArea);
  // The triangle is a local that is destroyed before the scene, so the list must give up its
  // pointer first.
  scene.Mesh.Elements.Delete(scene.Mesh.Elements.Count() - 1);
}

TEST(Model3DShrink, ExplodedShrinkContoursStayWithTheirMovedElements) {
  TModel3DScene scene(2, 2, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X; };
  scene.SetLegend(0, 1, 4);
  // An explode factor of 3 moves a cluster by (3 - 1) times its distance from the model centre:
  // 0.75 - 0.5 = 0.25 becomes a shift of 0.5, and the range 0.5 to 1 becomes 1 to 1.5.
  scene.Display.SetExplodeFactor(3);
  scene.Build(plot::ptShrinkShading);
  // The second cluster (x > 0.5, centre x 0.75) moves by 2 x 0.25 along x,
  // so its shrunk elements lie beyond x = 1.
  const plot::TPlotRecTris& tris = *scene.Builder->ContourShadingPlotRecTris();
  ASSERT_GT(tris.Count(), 0);
  int moved = 0;
  for (int t = 0; t < tris.Count(); ++t) {
    const model::T3DElemSide* side = tris.GetElementSide(t);
    ASSERT_NE(side, nullptr);
    if (side->SoilElem()->ClusterID() != 2) continue;
    // Nine coordinates are stored per triangle and three per vertex, so this index is the x of
    // vertex v. Contours left at the unmoved place would give values below 1.
    for (int v = 0; v < 3; ++v) EXPECT_GE(tris.GetVectorValueAt(9 * t + 3 * v), 1.0 - 1e-6);
    ++moved;
  }
  // Without this the loop could pass by finding no triangle of the second cluster.
  EXPECT_GT(moved, 0);
  // Without a usable range the plain shrunk elements are drawn.
  scene.Display.SetMinMaxLocked(false);
  scene.Results.Field = [](const TVrkPointRec&) { return NAN; };
  scene.Display.ResetMinMaxValues();
  // A minimum above the maximum is the empty range, the same pair that is published when no value
  // is found.
  scene.Display.LegendData().SetMinMaxValues(1e100, -1e100);
  scene.Build(plot::ptShrinkShading);
  // 2 x 2 x 2 cells of 6 tetrahedra make 48 elements, each with 4 faces drawn as 4 triangles: 768
  // in total.
  EXPECT_EQ(scene.Builder->QualityPlotRecTris()->Count(), 48 * 4 * 4);
}

// ---- the result grid ----

TEST(Model3DGrid, BoxQuadsFaceOutward) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  // The centre lies off the origin and the three sizes differ, so normals that were taken relative
  // to the origin would not pass by symmetry.
  const TVrkPointRec centre{2, 3, 4};
  scene.Builder->AddBox(centre, {0.5, 0.25, 1}, 0xFF);
  const plot::TPlotRecTris& tris = *scene.Builder->BoxPlotRecTris();
  // Six quads of two triangles each.
  ASSERT_EQ(tris.Count(), 12);
  for (int t = 0; t < tris.Count(); ++t) {
    // The stored per-vertex normals (TriNormal of the quad's corners).
    const TVrkPointRec normal{tris.GetNormalValueAt(9 * t), tris.GetNormalValueAt(9 * t + 1),
                              tris.GetNormalValueAt(9 * t + 2)};
    const TVrkPointRec corner{tris.GetVectorValueAt(9 * t), tris.GetVectorValueAt(9 * t + 1),
                              tris.GetVectorValueAt(9 * t + 2)};
    // On a box face the vector from the centre to a corner has a positive part along the outward
    // normal, whichever corner is taken. Reversed corner order flips the normal and makes this
    // negative.
    EXPECT_GT(TVrkPointRec::Dot(normal, corner - centre), 0) << "triangle " << t;
    EXPECT_NEAR(normal.GetVectorLength(), 1, 1e-6);
  }
}

TEST(Model3DGrid, AZeroStepBecomesAThirtiethOfTheModelAndIsKept) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Display.SetResultGridStep({0, 0, 0});
  scene.Builder->EnsureResultGridStep();
  const TVrkPointRec step = scene.Display.ResultGridStep();
  EXPECT_DOUBLE_EQ(step.X, 1.0 / 30);
  EXPECT_DOUBLE_EQ(step.Y, 1.0 / 30);
  EXPECT_DOUBLE_EQ(step.Z, 1.0 / 30);
  // A step that is already set must come through unchanged, so the default is filled in for zero
  // and does not overwrite a choice.
  scene.Display.SetResultGridStep({0.5, 0.25, 0.125});
  scene.Builder->EnsureResultGridStep();
  EXPECT_EQ(scene.Display.ResultGridStep().Y, 0.25);
}

TEST(Model3DGrid, ATinyStepIsRefusedWithAMessageNamingIt) {
  TModel3DScene scene(1, 1, model::ctUtot);
  // A step of 0.001 over the unit cube means 1001 points along each axis, about 10^9 in all.
  scene.Display.SetResultGridStep({1e-3, 1e-3, 1e-3});
  int visited = 0;
  try {
    scene.Builder->WalkResultGrid([&](const TVrkPointRec&, const model::TSoilElem&) { ++visited; });
    FAIL() << "a grid of 10^9 points was walked";
  } catch (const runtime::ERangeError& error) {
    EXPECT_NE(std::string(error.what()).find("0.001"), std::string::npos) << error.what();
  }
  // The refusal has to come before the first callback, not part way through the walk.
  EXPECT_EQ(visited, 0);
  // 11^3 points of step 0.1, all inside the cube.
  scene.Display.SetResultGridStep({0.1, 0.1, 0.1});
  scene.Builder->WalkResultGrid([&](const TVrkPointRec&, const model::TSoilElem&) { ++visited; });
  // Both ends of each axis count, 0 and 1 included, so points on the boundary must be located in
  // an element and rounding in 10 x 0.1 must not lose the last one.
  EXPECT_EQ(visited, 11 * 11 * 11);
}

TEST(Model3DGrid, AnArrowOfExactlyOnePercentIsNotDrawn) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Report.SetScaleGroup(model::sgDeformation);
  scene.Display.SetDisplayType(&scene.Report);
  // The legend maximum 100 puts the threshold at 1 (true scale).
  scene.Display.ScaleFactors().SetScalingType(model::sgDeformation, plot::stTrueScaling);
  scene.Results.Field = [](const TVrkPointRec& p) { return 100 * p.X; };
  // With two cells per axis and mid-edge nodes, x takes the values 0, 0.25, 0.5, 0.75 and 1. Just
  // x = 0 falls below 0.25; the other nodes exceed the threshold by 1e-7, so the comparison must
  // be strict and without a tolerance.
  scene.Results.Displacement = [](const TVrkPointRec& p) {
    return p.X < 0.25 ? TVrkPointRec{0, 0, 1.0} : TVrkPointRec{0, 0, 1.0000001};
  };
  scene.Build(plot::ptNodeArrows);
  // The count below means something only if the threshold is exactly 1, so that is settled first.
  ASSERT_DOUBLE_EQ(scene.Display.ScaleValue(0.01 * scene.Display.MaxDisplayedValue()), 1.0);
  const auto arrows = base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerMain);
  // Of the 5 x 5 x 5 nodes, the 25 at x = 0 carry exactly 1 and get none.
  EXPECT_EQ(arrows.size(), 100u);
}

TEST(Model3DGrid, ADisplacementStraightDownGetsAGlyph) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Report.SetScaleGroup(model::sgDeformation);
  scene.Display.SetDisplayType(&scene.Report);
  scene.Results.Field = [](const TVrkPointRec&) { return 1.0; };
  // Straight down is the degenerate direction: a second axis formed by a cross product with the
  // vertical would have zero length. The unit-length checks on the other two axes would show that.
  scene.Results.Displacement = [](const TVrkPointRec&) { return TVrkPointRec{0, 0, -1}; };
  scene.Display.SetResultGridStep({0.5, 0.5, 0.5});
  scene.Build(plot::ptGridDirGlyphs);
  const auto glyphs = base_test::RecordsOf<plot::TPlotRecDirectionGlyph>(*scene.Data, plot::layerMain);
  ASSERT_FALSE(glyphs.empty());
  for (const auto* glyph : glyphs) {
    EXPECT_NEAR(glyph->Axis1().Z, -1, 1e-12);
    EXPECT_NEAR(glyph->Axis2().GetVectorLength(), 1, 1e-12);
    EXPECT_NEAR(glyph->Axis3().GetVectorLength(), 1, 1e-12);
    EXPECT_NEAR(TVrkPointRec::Dot(glyph->Axis1(), glyph->Axis2()), 0, 1e-12);
  }
}

// ---- legend range ----

TEST(Model3DRange, ExtremesAndIdsMatchAPythonSearchOverTheShownNodes) {
  TModel3DScene scene(2, 1, model::ctUtot);
  // Ties on purpose: the value takes few distinct levels.
  scene.Results.Field = [](const TVrkPointRec& p) { return std::round(4 * std::sin(3 * p.X + 2 * p.Y) + p.Z); };
  // Elements 3, 5 and 7 are left out for three different reasons: hidden, inactive and filtered
  // from the results. The script skips the same three.
  scene.Visibility.Hidden.insert(scene.Mesh.Elements.Items(3));
  scene.Mesh.Elements.Items(5)->SetIsActive(false);
  scene.Results.ResultFiltered.insert(scene.Mesh.Elements.Items(7));
  scene.Build(plot::ptShadings);
  std::ostringstream script;
  script << "v = [];ids = [];els = []\n";
  for (int e = 0; e < scene.Mesh.Elements.Count(); ++e) {
    if (e == 3 || e == 5 || e == 7) continue;
    const model::TSoilElem* elem = scene.Mesh.Elements.Items(e);
    // Shared nodes are written again for each element that has them, so the position in the list
    // decides both the node and the element reported for a tie.
    for (const model::TNode* node : elem->Nodes())
      script << "v.append(" << scene.Results.Field(node->Coord()) << "); ids.append(" << node->ID() << "); els.append("
             << elem->GlobalID().AsOneBasedIndex() << ")\n";
  }
  // argmin and argmax return the first position of a tie, which requires the builder to keep the
  // first extreme it meets in element order.
  script << "v = np.array(v); a = int(np.argmin(v)); b = int(np.argmax(v))\n"
         << "print(v[a], v[b], ids[a], ids[b], els[a], els[b])\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  EXPECT_EQ(scene.Display.MinDisplayedValue(), (*expected)[0]);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), (*expected)[1]);
  EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), (*expected)[2]);
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), (*expected)[3]);
  EXPECT_EQ(scene.Display.ElementNumberMinValue(), (*expected)[4]);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), (*expected)[5]);
}

TEST(Model3DRange, StressPointValuesSkipAMissingValueAndGoOn) {
  TModel3DScene scene(1, 1, model::ctSigxxE);
  scene.Build(plot::ptNone);
  // Element 0's second stress point has no value; the rest have one each.
  int count = 0;
  for (const model::TSoilElem* elem : scene.Mesh.Elements)
    for (int i = 0; i < elem->NrStressPoints(); ++i) {
      const std::int32_t id = elem->GetStressPoint(i)->ID();
      // Each point's value is its own ID, so a value in the result tells which point it came from.
      scene.Results.StressPointValues[id] = (elem == scene.Mesh.Elements.Items(0) && i == 1) ? NAN : id;
      ++count;
    }
  // The -1 already in the vector must stay, as values are appended. With one point missing, 1 +
  // (count - 1) equals count.
  std::vector<double> values{-1};
  scene.Builder->GetValues(values);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(values.front(), -1);
  // The last value belongs to the last element's fourth point, which shows that the walk did not
  // stop at the gap.
  EXPECT_EQ(values.back(), scene.Mesh.Elements.Items(5)->GetStressPoint(3)->ID());
}

// ---- picking ----

TEST(Model3DPicking, AFacePickedInADeformedViewGivesTheUndeformedLocalCoordinates) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X + 2 * p.Y + 3 * p.Z; };
  model::TSoilElem& elem = *scene.Mesh.Elements.Items(2);
  const TVrkPointRec centre = elem.GetCenterPoint();
  // A uniform shrink towards the element's centre keeps the drawn element
  // inside the undeformed one, where point location searches.
  const TVrkPointRec toCentre = centre;
  scene.Project.Model3D.Deformation3D.Displacement = [toCentre](const TVrkPointRec& p) {
    return -0.3 * (p - toCentre);
  };
  scene.Display.SetShowDeformedMesh(true);
  scene.Build(plot::ptShadings);
  // A point on side 9 (corners 0, 1, 2) of the undeformed element.
  const TVrkPointRec q =
      0.5 * elem.Nodes()[0]->Coord() + 0.3 * elem.Nodes()[1]->Coord() + 0.2 * elem.Nodes()[2]->Coord();
  double xi = 0, eta = 0, zeta = 0;
  ASSERT_TRUE(elem.GetPointFactors(q, xi, eta, zeta, false, false));
  THitData hit;
  hit.ComponentType = model::esSoil_TSide_1;
  hit.SoilElem = &elem;
  // The hit lies where the deformed view draws q, with the same display scaling. ProcessHitData
  // has to undo this displacement before it looks for local coordinates.
  hit.Location = q + scene.Display.ScaleDeformation(-0.3 * (q - toCentre));
  scene.Builder->ProcessHitData(hit);
  EXPECT_NEAR(hit.Xi, xi, 1e-9);
  EXPECT_NEAR(hit.Eta, eta, 1e-9);
  EXPECT_NEAR(hit.Zeta, zeta, 1e-9);
  const model::TContourType types[] = {model::ctUtot};
  // The field is linear, so interpolation at the right local coordinates gives its value at q;
  // using the drawn position would give another value.
  EXPECT_NEAR(scene.Builder->GetHitDataContourTypeValues(hit, types)[0], scene.Results.Field(q), 1e-9);
  // Other items are left as they are and answer NaN.
  THitData other;
  other.ComponentType = model::esNone;
  scene.Builder->ProcessHitData(other);
  EXPECT_TRUE(std::isnan(scene.Builder->GetHitDataContourTypeValues(other, types)[0]));
}

TEST(Model3DPicking, APickedNodeGetsAnElementThatHoldsIt) {
  TModel3DScene scene(2, 1, model::ctUtot);
  const model::TNode& node = *scene.Mesh.Elements.Items(10)->Nodes()[3];
  THitData hit;
  hit.ComponentType = model::esNode;
  hit.Node = &node;
  scene.Builder->ProcessHitData(hit);
  ASSERT_NE(hit.SoilElem, nullptr);
  // A node is shared by several elements, so whichever of them is chosen is accepted; it need not
  // be element 10.
  EXPECT_NE(std::find(hit.SoilElem->Nodes().begin(), hit.SoilElem->Nodes().end(), &node), hit.SoilElem->Nodes().end());
}

}  // namespace
}  // namespace vrk::visualization::model3d_test
