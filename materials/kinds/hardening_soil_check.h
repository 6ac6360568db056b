#pragma once
// Consistency check of hardening-soil stiffness parameters.
//
// The hardening-soil model has two internal cap parameters that nobody
// enters: the cap shape factor alpha and the ratio Ks/Kc of the unloading
// bulk modulus to the bulk modulus of primary compression. They are the
// values with which the model, run on a simulated oedometer test, reproduces
// the entered oedometer modulus Eoed and K0 for normal consolidation.
// CheckHardeningSoilStiffness finds them by simulating drained triaxial and
// oedometer tests with the model's own stress-strain law, and explains in
// user-facing lines what to change when the parameters cannot be reconciled.
//
// Stresses are effective, compression positive, in the unit of the inputs;
// cohesion and dilatancy angle are taken as zero. Everything runs on the
// caller's thread with no shared state apart from the translation call.

#include <array>
#include <string>

namespace vrk::materials {

using TVector3 = std::array<double, 3>;
using TMatrix3 = std::array<TVector3, 3>;

// The text of the check that replaces every other when the arithmetic of the
// simulations breaks down (Code 3).
inline constexpr const char* kStiffnessNotCheckableText =
    "The stiffness parameters cannot be checked with these values.";

// Checks the hardening-soil stiffness parameters E50ref, Eurref, nu_ur, the
// friction angle phi (degrees), pref, Rf, m, K0nc (negative: 1 - sin phi) and
// Eoed/E50 (the ratio of the target oedometer modulus to E50), and sets every
// output on every call:
// - alpha, ksKc: the fitted cap parameters (1 and 5 when nothing was fitted);
// - g: Eur / (x 2 (1 + nu_ur)) with x the fitted stiffness ratio Eur/E50
//   inside the model; E50 / (2 (1 + nu_ur)) when nothing was fitted;
// - k0ncResult, eoedRatioResult: the K0nc and Eoed/E50 the model reproduces
//   (the targets themselves when within 0.1 % of them);
// - messages: lines, each one blank and a translated text, joined by CR LF;
//   empty when the parameters are consistent;
// - code: 0 consistent; -1 to -6 the last failed pre-check (no simulation
//   ran, messages hold every failed pre-check); 1 Eoed too low, 2 Eoed too
//   high for the other parameters; 3 the simulations gave a value that is
//   not finite (pref 0, E50 = Eur = 0, ...): the outputs are then those of a
//   failed pre-check and messages holds kStiffnessNotCheckableText only.
// Raises nothing; outputs are never infinite or not-a-number when the inputs
// are finite.
void CheckHardeningSoilStiffness(double e50, double eur, double nuUr, double phi, double pref, double rf, double m,
                                 double k0nc, double eoedRatio, double& alpha, double& ksKc, double& g,
                                 double& k0ncResult, double& eoedRatioResult, std::string& messages, int& code);

// "value" as fixed-point text with "." as decimal point whatever the locale,
// padded with leading blanks to at least "width" characters. Decimals 0
// chooses them from the magnitude: 3 below 9, 2 below 99, 1 below 999,
// none otherwise. Negative decimals count as 0.
std::string FormatFixedNumber(double value, int width, int decimals);

// The inverse as adjugate over determinant. A singular matrix gives
// infinities or not-a-number values, no exception.
TMatrix3 InvertMatrix3(const TMatrix3& matrix);

// The working state of one check, with the model's stress-strain law and the
// simulated laboratory tests. CheckHardeningSoilStiffness uses one per call;
// it is public so that callers can rerun a simulation with fitted values.
struct HardeningSoilWorkState {
  // Targets and model constants, with K0nc after its default and
  // Eoed = eoedRatio x E50.
  HardeningSoilWorkState(double e50, double eur, double nuUr, double phi, double pref, double rf, double m, double k0nc,
                         double eoedRatio);

  // Targets.
  double E50 = 0, Eoed = 0, K0nc = 0;
  // Model constants.
  double Eur = 0, NuUr = 0, SinPhi = 0, Pref = 0, Rf = 0, M = 0;
  // Fitted values and the results of the last simulations.
  double Alpha = 1, KsKc = 5;
  double X = 1;  // Eur / E50 inside the simulations
  double E50c = 0, Eoedc = 0, K0c = 0;
  bool FloorHit = false;
  int Code = 0;
  std::string Messages;
  // Current stress state and hardening parameters.
  TVector3 Sigma{}, Epsilon{};
  double GammaP = 0;  // plastic shear strain of the shear yield surface
  double Pp = 0;      // pre-consolidation pressure of the cap
  // Quantities of the last stress state given to ComputeQuantities.
  double EurS = 0, E50S = 0, Kur = 0, Kc = 0, Kp = 0, Q = 0, P = 0, Qf = 0, Qa = 0, Peq = 0, Fs = 0;

  // The quantities at "sigma" with the current X, KsKc and Alpha.
  void ComputeQuantities(const TVector3& sigma);
  // Whether the shear yield surface, and the cap, are active with the
  // quantities last computed and the current GammaP and Pp.
  bool ShearActive() const;
  // The compliance at "sigma" (depsilon = C dsigma); sets KsKc.
  TMatrix3 ComputeHSCompliance(const TVector3& sigma, double ksKc);
  // The increments of GammaP and Pp for "dsigma" at "sigma".
  void ComputeHardeningIncrements(const TVector3& sigma, const TVector3& dsigma, double& dGammaP, double& dPp);

  // Drained triaxial test from an isotropic pref to half the failure
  // deviator; returns the secant modulus E50 of the model.
  double SimulateDrainedTriaxial(double x, double ksKc, double alpha);
  // One oedometer load step from the normally consolidated state
  // (pref, K pref, K pref).
  void OedometerTrialStep(double k, double& dEps3, double& dEps1, double& dSigma1);
  // K0c and Eoedc as the K of zero lateral strain (KsKc >= 1.0001).
  void FindK0ByLateralStrain(double x, double ksKc, double alpha);
  // Eoedc and K0c from strain-driven one-dimensional compression
  // (KsKc < 1.0001).
  void SimulateK0Compression(double x, double ksKc, double alpha);
  // Mode 0 fits X (and, on its floor, KsKc) to E50 and clamps alpha and
  // ksKc, writing back; modes 1 and 2 keep X. All modes then set Eoedc, K0c.
  void RunHardeningSoilSimulations(int mode, double& alpha, double& ksKc);
  // Newton iteration on alpha and ksKc towards Eoed and K0nc; sets Messages
  // and Code (0, 1 or 2).
  void FitCapParameters(double& alpha, double& ksKc);
};

}  // namespace vrk::materials
