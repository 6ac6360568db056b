#include "materials/kinds/hardening_soil_check.h"

#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/numpy_check.h"

namespace vrk::materials {
namespace {

struct TInputs {
  double E50 = 30000, Eur = 90000, NuUr = 0.2, Phi = 30, Pref = 100, Rf = 0.9, M = 0.5, K0nc = -1, EoedRatio = 1;
};

struct TOutputs {
  double Alpha = -7, KsKc = -7, G = -7, K0ncResult = -7, EoedRatioResult = -7;
  std::string Messages = "stale";
  int Code = -99;
};

TOutputs Check(const TInputs& in) {
  TOutputs out;
  CheckHardeningSoilStiffness(in.E50, in.Eur, in.NuUr, in.Phi, in.Pref, in.Rf, in.M, in.K0nc, in.EoedRatio, out.Alpha,
                              out.KsKc, out.G, out.K0ncResult, out.EoedRatioResult, out.Messages, out.Code);
  return out;
}

std::vector<std::string> Lines(const std::string& messages) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = messages.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(messages.substr(start, at - start));
  lines.push_back(messages.substr(start));
  return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Whether the numbers standing after a blank in "line" are written with these
// decimals, in order (Eoed values above 999 have none, K0nc values three).
bool NumbersAre(const std::string& line, const std::vector<int>& decimals) {
  std::vector<int> found;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i])) || (i > 0 && line[i - 1] != ' ')) continue;
    std::size_t end = i;
    while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.')) ++end;
    std::string number = line.substr(i, end - i);
    if (!number.empty() && number.back() == '.') number.pop_back();  // the full stop of the sentence
    const std::size_t point = number.find('.');
    found.push_back(point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1));
    i = end;
  }
  return found == decimals;
}

TEST(FormatFixedNumber, DecimalsFromMagnitudeAndFixed) {
  struct TCase {
    double Value;
    int Width, Decimals;
    const char* Expected;
  };
  const TCase cases[] = {
      {20000, 1, 0, "20000"},  {120.5, 1, 0, "120.5"},  {45.678, 1, 0, "45.68"},     {0.4258, 1, 0, "0.426"},
      {8.9999, 1, 0, "9.000"}, {998.96, 1, 0, "999.0"}, {-15283.4, 1, 0, "-15283"},  {1.0 / 3.0, 1, 3, "0.333"},
      {0.5, 1, 3, "0.500"},    {1.5, 6, 1, "   1.5"},   {12345.6, 3, 2, "12345.60"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatFixedNumber(c.Value, c.Width, c.Decimals), c.Expected) << c.Value;
}

// Pre-checks. Each case that passes a check makes another one fail, so that
// no simulation runs and the messages show exactly which checks failed.
TEST(HardeningSoilStiffness, PreChecks) {
  struct TCase {
    const char* Name;
    double Eur, EoedRatio, Phi, K0nc;
    int Code;
    const char* Messages;
  };
  const TCase cases[] = {
      {"Eur = 2 E50 passes -1", 60000, 1, 30, 0.3, -5, " Use K0-nc > 0.333!"},
      {"Eur just below 2 E50", 59960, 1, 30, 0.3, -5, " Use E50 < Eur/2!\r\n Use K0-nc > 0.333!"},
      {"Eur = 20 E50 passes -2", 600000, 1, 30, 0.3, -5, " Use K0-nc > 0.333!"},
      {"Eur above 20.01 E50", 600400, 1, 30, 0.3, -5, " Use Eur < 20*E50!\r\n Use K0-nc > 0.333!"},
      {"Eoed = 3 E50 passes -3", 90000, 3, 30, 0.3, -5, " Use K0-nc > 0.333!"},
      {"Eoed = 0.1 E50 passes -4", 90000, 0.1, 30, 0.3, -5, " Use K0-nc > 0.333!"},
      {"Eoed below 0.0999 E50", 90000, 0.0998, 30, 0.3, -5, " Use Eoed > 0.1*E50!\r\n Use K0-nc > 0.333!"},
      {"K0nc 0.9999 passes -6", 30000, 1, 30, 0.9999, -1, " Use E50 < Eur/2!"},
      {"K0nc 0.99995 fails -6", 90000, 1, 30, 0.99995, -6, " Use K0-nc < 1!"},
      {"phi 0 with default K0nc", 90000, 1, 0, -1, -6, " Use K0-nc < 1!"},
      {"phi 0 with K0nc 0.6", 90000, 1, 0, 0.6, -5, " Use K0-nc > 1.000!"},
      {"two lines, last code wins", 45000, 4, 30, 0.5, -3, " Use E50 < Eur/2!\r\n Use Eoed < 3*E50!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TInputs in;
    in.Eur = c.Eur;
    in.EoedRatio = c.EoedRatio;
    in.Phi = c.Phi;
    in.K0nc = c.K0nc;
    const TOutputs out = Check(in);
    EXPECT_EQ(out.Messages, c.Messages);
    EXPECT_EQ(out.Code, c.Code);
    // No simulation ran.
    EXPECT_EQ(out.Alpha, 1);
    EXPECT_EQ(out.KsKc, 5);
    EXPECT_DOUBLE_EQ(out.G, in.E50 / (2 * (1 + in.NuUr)));
    EXPECT_EQ(out.EoedRatioResult, in.EoedRatio);
    const double k0nc = in.K0nc < 0 ? 1 - std::sin(in.Phi * std::numbers::pi / 180) : in.K0nc;
    EXPECT_EQ(out.K0ncResult, k0nc);
  }
}

TEST(HardeningSoilStiffness, NegativeK0ncIsOneMinusSinPhi) {
  TInputs in;
  in.Eur = 30000;  // fails -1 only
  in.K0nc = -1;
  const TOutputs out = Check(in);
  EXPECT_EQ(out.Code, -1);  // 0.5 passes -5
  EXPECT_NEAR(out.K0ncResult, 0.5, 1e-15);
}

// With both yield surfaces inactive the compliance is Hooke's law with the
// stress-dependent Eur; its inverse must be the Lamé form, from numpy.
TEST(HardeningSoilStiffness, ElasticComplianceInvertsToHookesLaw) {
  const TInputs in;
  HardeningSoilWorkState state(in.E50, in.Eur, in.NuUr, in.Phi, in.Pref, in.Rf, in.M, in.K0nc, in.EoedRatio);
  state.X = 1.5;
  state.Alpha = 1.2;
  state.GammaP = 1e9;
  state.Pp = 1e9;
  const TVector3 sigma{180, 70, 50};
  const TMatrix3 c = state.ComputeHSCompliance(sigma, 2.0);
  const TMatrix3 d = InvertMatrix3(c);
  const auto expected = test_support::RunNumpy(R"(
E = 90000 * ((70 + 50) / 2 / 100) ** 0.5
nu = 0.2
lam = E * nu / ((1 + nu) * (1 - 2 * nu))
mu = E / (2 * (1 + nu))
D = lam * np.ones((3, 3)) + 2 * mu * np.eye(3)
print(' '.join(repr(v) for v in D.flatten()))
)");
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(expected->size(), 9u);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(d[i][j], (*expected)[3 * i + j], 1e-9 * (*expected)[0]) << i << j;
}

// The plastic compliance (both surfaces active) inverted here and by numpy.
TEST(HardeningSoilStiffness, InvertMatrix3MatchesNumpy) {
  const TInputs in;
  HardeningSoilWorkState state(in.E50, in.Eur, in.NuUr, in.Phi, in.Pref, in.Rf, in.M, in.K0nc, in.EoedRatio);
  state.X = 1.5;
  state.Alpha = 1.2;
  state.GammaP = 0;
  state.Pp = 1;  // far below the cap pressure of the state: cap active
  const TMatrix3 c = state.ComputeHSCompliance({180, 70, 50}, 2.0);
  ASSERT_TRUE(state.ShearActive());
  ASSERT_GT(state.Kp, 0);
  std::ostringstream script;
  script.precision(17);
  script << "C = np.array([";
  for (const TVector3& row : c) script << '[' << row[0] << ',' << row[1] << ',' << row[2] << "],";
  script << "])\nprint(' '.join(repr(v) for v in np.linalg.inv(C).flatten()))\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(expected->size(), 9u);
  const TMatrix3 d = InvertMatrix3(c);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(d[i][j], (*expected)[3 * i + j], 1e-9 * std::fabs((*expected)[0])) << i << j;
  // The plastic parts make it softer than the elastic law in the axial direction.
  EXPECT_GT(c[0][0], 1 / state.EurS);
}

// Consistent parameters: code 0, and the oedometer rerun with the returned
// alpha and Ks/Kc (and the stiffness ratio behind G) lands on the targets.
TEST(HardeningSoilStiffness, ConsistentParametersReproduceEoedAndK0nc) {
  struct TCase {
    double E50, Eur, Phi, K0nc, EoedRatio, M;
  };
  const TCase cases[] = {
      {30000, 90000, 30, -1, 1, 0.5},
      {30000, 90000, 35, -1, 1, 0.5},
      {20000, 60000, 30, 0.5, 1, 0.5},
      {40000, 120000, 25, 0.6, 0.8, 0.7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Phi) + " " + std::to_string(c.K0nc) + " " + std::to_string(c.EoedRatio));
    TInputs in;
    in.E50 = c.E50;
    in.Eur = c.Eur;
    in.Phi = c.Phi;
    in.K0nc = c.K0nc;
    in.EoedRatio = c.EoedRatio;
    in.M = c.M;
    const TOutputs out = Check(in);
    ASSERT_EQ(out.Code, 0) << out.Messages;
    EXPECT_EQ(out.Messages, "");
    HardeningSoilWorkState state(in.E50, in.Eur, in.NuUr, in.Phi, in.Pref, in.Rf, in.M, in.K0nc, in.EoedRatio);
    EXPECT_EQ(out.K0ncResult, state.K0nc);  // within 0.1 %: the target itself
    EXPECT_EQ(out.EoedRatioResult, in.EoedRatio);
    EXPECT_GE(out.KsKc, 1);
    EXPECT_GT(out.Alpha, 0);

    const double x = in.Eur / (out.G * 2 * (1 + in.NuUr));
    EXPECT_GE(x, (2 - in.Rf) / 2 * (1 - 1e-12));
    // The triaxial test with that ratio gives E50 back (unless the ratio sat
    // on its floor, where Ks/Kc was fitted to E50 instead).
    EXPECT_NEAR(state.SimulateDrainedTriaxial(x, out.KsKc, out.Alpha) / in.E50, 1, 1e-4);
    if (out.KsKc >= 1.0001)
      state.FindK0ByLateralStrain(x, out.KsKc, out.Alpha);
    else
      state.SimulateK0Compression(x, out.KsKc, out.Alpha);
    EXPECT_NEAR(state.K0c / state.K0nc, 1, 1e-4);
    EXPECT_NEAR(state.Eoedc / state.Eoed, 1, 1e-3);
  }
}

TEST(HardeningSoilStiffness, EoedOutOfReach) {
  {
    SCOPED_TRACE("Eoed too low");
    TInputs in;
    in.EoedRatio = 0.3;
    const TOutputs out = Check(in);
    EXPECT_EQ(out.Code, 1);
    const auto lines = Lines(out.Messages);
    ASSERT_EQ(lines.size(), 4u) << out.Messages;
    EXPECT_EQ(lines[0], " Compared to other model parameters Eoed = 9000 is too low!");
    EXPECT_TRUE(StartsWith(lines[1], " Simplest solution: Retain other parameters and use Eoed >= ")) << lines[1];
    EXPECT_TRUE(NumbersAre(lines[1], {0, 3})) << lines[1];
    EXPECT_EQ(lines[2], " Other solution: Modify other model parameters.");
    EXPECT_EQ(lines[3], " Possible modifications: Reduce E50 and/or Eur.");
    EXPECT_GT(out.EoedRatioResult, 1.01 * in.EoedRatio);
  }
  {
    SCOPED_TRACE("Eoed too high");
    TInputs in;
    in.EoedRatio = 2.9;
    const TOutputs out = Check(in);
    EXPECT_EQ(out.Code, 2);
    const auto lines = Lines(out.Messages);
    ASSERT_GE(lines.size(), 4u) << out.Messages;
    EXPECT_EQ(lines[0], " Compared to other model parameters Eoed = 87000 is too high!");
    if (out.KsKc > 1.001) {
      EXPECT_EQ(lines[3], " Possible modifications: Increase E50 and/or Eur.");
    } else {
      EXPECT_TRUE(StartsWith(lines[1], " Resulting values: Eoed = ")) << lines[1];
      EXPECT_TRUE(NumbersAre(lines[1], {0, 3})) << lines[1];
      EXPECT_EQ(lines[3], " Other solution: Increase E50 and/or Eur.");
    }
    EXPECT_TRUE(StartsWith(lines[2], " Simplest solution: Retain other parameters and use Eoed <= ") ||
                StartsWith(lines[2], " Other solution: Modify other model parameters."))
        << lines[2];
    EXPECT_LT(out.EoedRatioResult, 0.99 * in.EoedRatio);
    EXPECT_EQ(out.Messages.substr(out.Messages.size() - 1), ".");  // no line break after the last line
  }
}

// Inputs the pre-checks let through but the simulations cannot handle.
TEST(HardeningSoilStiffness, NonFiniteResultsGiveCode3) {
  struct TCase {
    const char* Name;
    TInputs In;
  };
  TCase cases[] = {{"pref 0", {}}, {"E50 = Eur = 0", {}}, {"m 0 with pref 0", {}}};
  cases[0].In.Pref = 0;
  cases[1].In.E50 = 0;
  cases[1].In.Eur = 0;
  cases[2].In.Pref = 0;
  cases[2].In.M = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TOutputs out = Check(c.In);
    EXPECT_EQ(out.Code, 3);
    EXPECT_EQ(out.Messages, " The stiffness parameters cannot be checked with these values.");
    EXPECT_EQ(out.Alpha, 1);
    EXPECT_EQ(out.KsKc, 5);
    EXPECT_DOUBLE_EQ(out.G, c.In.E50 / (2 * (1 + c.In.NuUr)));
    EXPECT_NEAR(out.K0ncResult, 0.5, 1e-15);
    EXPECT_EQ(out.EoedRatioResult, c.In.EoedRatio);
  }
}

}  // namespace
}  // namespace vrk::materials
