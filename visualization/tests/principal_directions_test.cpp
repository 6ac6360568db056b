#include "visualization/principal_directions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/contour_fixture.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

// A display manager that shows a chosen quantity without a report.
class TQuantityDisplay : public TDisplayManager {
 public:
  explicit TQuantityDisplay(model::TContourType shown)
      : TDisplayManager(nullptr, TDisplayManProjectData{}, nullptr), FShown(shown) {}
  model::TContourType MainContourType() const override { return FShown; }
  model::TContourType FShown;
};

double Dot(const TVrkPointRec& a, const TVrkPointRec& b) { return TVrkPointRec::Dot(a, b); }

TEST(PrincipalDirectionsTest, StressDirectionsAreTheEigenvectors) {
  std::vector<results::TStressRec> tensors = {
      {0, 0, 0, 5, 0, 0},    // pure shear
      {-10, 0, 0, 0, 0, 0},  // uniaxial
  };
  std::mt19937 random(105);
  std::uniform_real_distribution<double> component(-50, 50);
  for (int n = 0; n < 4; ++n) {
    tensors.emplace_back(component(random), component(random), component(random), component(random), component(random),
                         component(random));
  }
  std::ostringstream script;
  script.precision(17);
  script << "for s in [";
  for (const auto& t : tensors) {
    script << "[[" << t.Sxx << "," << t.Sxy << "," << t.Szx << "],[" << t.Sxy << "," << t.Syy << "," << t.Syz << "],["
           << t.Szx << "," << t.Syz << "," << t.Szz << "]],";
  }
  script << "]:\n  w, v = np.linalg.eigh(np.array(s))\n  print(*w, *v.T.flatten())\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  ASSERT_EQ(expected->size(), tensors.size() * 12);

  const double pore = -7;
  for (const model::TContourType shown : {model::ctPrincipalEffectiveStress, model::ctPrincipalTotalStress}) {
    TQuantityDisplay display(shown);
    plot::TColorManager colours;
    plot::TPlotRecLinePieces lines;
    TPrincipalDirections drawer(display, colours, lines, 1e6, true);
    const double added = shown == model::ctPrincipalTotalStress ? pore : 0;
    for (std::size_t n = 0; n < tensors.size(); ++n) {
      const double* w = &(*expected)[n * 12];
      const double* v = w + 3;
      TVrkPointRec d[3];
      double values[3];
      ASSERT_EQ(drawer.GetPrincipalDirections({}, tensors[n], pore, d, values), 3);
      // The principal values come from the invariants, which lose accuracy
      // at a repeated root (about 4e-9 of the tensor's size for the
      // uniaxial case); distinct roots hold 1e-9.
      const bool repeated = std::abs(w[1] - w[0]) < 1e-6 || std::abs(w[2] - w[1]) < 1e-6;
      const double scale = std::max({std::abs(w[0]), std::abs(w[2]), 1.0});
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(values[k], w[k] + added, repeated ? 1e-8 * scale : 1e-9) << "tensor " << n << " value " << k;
        const TVrkPointRec eig{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
        const bool distinct =
            (k == 0 || std::abs(w[k] - w[k - 1]) > 1e-6) && (k == 2 || std::abs(w[k + 1] - w[k]) > 1e-6);
        if (distinct) {
          EXPECT_NEAR(std::abs(Dot(d[k], eig)), 1, 1e-9) << "tensor " << n << " direction " << k;
        }
        // Along an eigenvector: the tensor maps the direction onto itself.
        const auto& t = tensors[n];
        const TVrkPointRec mapped{t.Sxx * d[k].X + t.Sxy * d[k].Y + t.Szx * d[k].Z,
                                  t.Sxy * d[k].X + t.Syy * d[k].Y + t.Syz * d[k].Z,
                                  t.Szx * d[k].X + t.Syz * d[k].Y + t.Szz * d[k].Z};
        EXPECT_NEAR(TVrkPointRec::Distance(mapped, TVrkPointRec::MultiplyBy(d[k], w[k])), 0, 1e-9 * 100);
      }
      // The drawn lines (single-precision storage) run along the same
      // directions with the length of the scaled value.
      plot::TPlotRecLinePieces drawn;
      TPrincipalDirections drawing(display, colours, drawn, 1e6, true);
      const TVrkPointRec at{1, 2, 3};
      drawing.DrawPrincipalDirections(at, {}, tensors[n], pore);
      // Without a displayed range every line is drawn, zero-length ones too.
      int line = 0;
      for (int k = 0; k < 3; ++k) {
        ASSERT_LT(line, drawn.Count());
        const TVrkPointRec a{drawn.GetVectorValueAt(6 * line), drawn.GetVectorValueAt(6 * line + 1),
                             drawn.GetVectorValueAt(6 * line + 2)};
        const TVrkPointRec b{drawn.GetVectorValueAt(6 * line + 3), drawn.GetVectorValueAt(6 * line + 4),
                             drawn.GetVectorValueAt(6 * line + 5)};
        EXPECT_NEAR(TVrkPointRec::Distance(a, b), std::abs(values[k]), 1e-5 * (1 + std::abs(values[k])));
        const TVrkPointRec along{b.X - a.X, b.Y - a.Y, b.Z - a.Z};
        EXPECT_NEAR(std::abs(Dot(along, d[k])), TVrkPointRec::Distance(a, b), 1e-4);
        ++line;
      }
      EXPECT_EQ(drawn.Count(), line);
    }
  }
}

TEST(PrincipalDirectionsTest, StrainsPorePressuresAndSingleDirections) {
  // Engineering shear: gamma 2 is a tensor shear of 1, principal strains
  // -1, 0, 1.
  results::TStrainRec strain;
  strain.Gxy = 2;
  TQuantityDisplay display(model::ctTotPrincipalStrain);
  plot::TColorManager colours;
  plot::TPlotRecLinePieces lines;
  TPrincipalDirections drawer(display, colours, lines, 1e6, true);
  TVrkPointRec d[3];
  double values[3];
  ASSERT_EQ(drawer.GetPrincipalDirections(strain, {}, 0, d, values), 3);
  EXPECT_NEAR(values[0], -1, 1e-12);
  EXPECT_NEAR(values[2], 1, 1e-12);
  EXPECT_NEAR(std::abs(d[2].X), std::sqrt(0.5), 1e-12);

  display.FShown = model::ctEps3;
  ASSERT_EQ(drawer.GetPrincipalDirections(strain, {}, 0, d, values), 1);
  EXPECT_NEAR(values[0], 1, 1e-12);

  display.FShown = model::ctPActive;
  ASSERT_EQ(drawer.GetPrincipalDirections(strain, {}, -4, d, values), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(values[k], -4);
  EXPECT_EQ(d[1].Y, 1);

  display.FShown = model::ctUtot;
  EXPECT_EQ(drawer.GetPrincipalDirections(strain, {}, -4, d, values), 0);
}

TEST(PrincipalDirectionsTest, LengthLimitsAndArrowHeads) {
  TQuantityDisplay display(model::ctPrincipalEffectiveStress);
  display.SetMinMaxValues(-100, 100, 0, 0, 0, 0, TMeshPointType::mptStress, TMeshPointType::mptStress);
  plot::TColorManager colours;
  struct TCase {
    double Value;
    bool Is3D;
    int Lines;
  };
  // Minimum length 1 (1 % of 100), mesh diagonal 50.
  for (const TCase& c :
       {TCase{0.5, true, 0}, TCase{60, true, 0}, TCase{20, true, 1}, TCase{20, false, 5}, TCase{-20, false, 1}}) {
    plot::TPlotRecLinePieces lines;
    TPrincipalDirections drawer(display, colours, lines, 50, c.Is3D);
    drawer.DrawPrincipalDirection({0, 0, 0}, {1, 0, 0}, c.Value);
    EXPECT_EQ(lines.Count(), c.Lines) << c.Value << (c.Is3D ? " 3D" : " 2D");
  }
}

TEST(PrincipalDirectionsTest, RunningExtremes) {
  double minValue = 1e100, maxValue = -1e100;
  std::int32_t minId = -1, maxId = -1;
  DetermineMinMaxStressPointValues(3, 1, minValue, maxValue, minId, maxId);
  DetermineMinMaxStressPointValues(3, 2, minValue, maxValue, minId, maxId);
  DetermineMinMaxStressPointValues(std::numeric_limits<double>::infinity(), 3, minValue, maxValue, minId, maxId);
  DetermineMinMaxStressPointValues(-1, 4, minValue, maxValue, minId, maxId);
  EXPECT_EQ(maxValue, 3);
  EXPECT_EQ(maxId, 1);
  EXPECT_EQ(minValue, -1);
  EXPECT_EQ(minId, 4);
}

}  // namespace
}  // namespace vrk::visualization
