#pragma once
// Response spectra of an acceleration history: for each natural period T
// of a range, a damped single-degree-of-freedom oscillator at rest,
//
//   x'' + 2 zeta omega x' + omega^2 x = a_g(t),   omega = 2 pi / T,
//
// is driven by the history and the largest |x| is recorded. The relative
// displacement spectrum (DRF curves) is that displacement; the
// pseudo-spectral acceleration (PSA) is omega^2 times it.
//
// The periods are dT, 2 dT, ..., N dT with N = round(end time / dT)
// (halves to even). Every interval between two samples, the first one
// included, is integrated over its own length dt_i in m = max(1,
// round(dt_i / h)) classical Runge-Kutta steps of dt_i / m, the ground
// acceleration of a step being the linear interpolation at the step's end
// held over the step. So an interval always integrates exactly its own
// time, whatever h, and unequal sample steps are followed as they are.
//
// h (default 0.001 s) and dT (default 0.01 s) are process-wide settings.
// The options file "PSA_OPT.txt" in the folder "Toggles" beside the program
// replaces them for the rest of the process: a number on its first line
// for h and one on its second for dT, taken only when both are finite and
// positive and dT gives at most 100,000 periods up to the end time asked;
// otherwise a warning names the file and the settings stay.
//
// The periods are spread over worker tasks (at least 100 periods a task).
// Input errors ("Missing times", "Missing accelerations", "Arrays mismatch",
// "Not enough time points") and any failure inside the computation are
// shown in an error box titled "Curve creation failed unexpectedly" by
// CalcSpectrum, which then leaves both outputs empty.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace vrk::curves {

using TArrayOfDouble = std::vector<double>;
// Period index, accelerations, sample times, damping ratio -> the value.
using TCalcStepProc = std::function<double(int periodIndex, const TArrayOfDouble& accelerations,
                                           const TArrayOfDouble& times, double zeta)>;

struct TResponseSpectrumSettings {
  double IntegrationStep = 0.001;  // h, seconds
  double PeriodStep = 0.01;        // dT, seconds
};
// The settings in force (process-wide; read before every computation).
TResponseSpectrumSettings ResponseSpectrumSettings();
void SetResponseSpectrumSettings(const TResponseSpectrumSettings& settings);
// Where ReadPSAOptions looks (the "Toggles" folder beside the program);
// tests may point it elsewhere. Empty: the default.
void SetPSAOptionsFolder(const std::filesystem::path& folder);
// Reads the options file when there is one (see above), for a computation
// up to "endTime".
void ReadPSAOptions(double endTime);

void CalcPSASpectrum(const TArrayOfDouble& times, const TArrayOfDouble& accelerations, TArrayOfDouble& periods,
                     TArrayOfDouble& values, double zeta, double endTime);
void CalcRelativeDisplacementSpectrum(const TArrayOfDouble& times, const TArrayOfDouble& accelerations,
                                      TArrayOfDouble& periods, TArrayOfDouble& values, double zeta, double endTime);
// Runs CalcWithProc and shows its failure (then both outputs are empty).
// Answers whether it succeeded.
bool CalcSpectrum(const TArrayOfDouble& times, const TArrayOfDouble& accelerations, TArrayOfDouble& periods,
                  TArrayOfDouble& values, double zeta, double endTime, const TCalcStepProc& calcStepProc);
// The computation; raises ECurvesError for the input errors.
void CalcWithProc(const TArrayOfDouble& times, const TArrayOfDouble& accelerations, TArrayOfDouble& periods,
                  TArrayOfDouble& values, double zeta, double endTime, const TCalcStepProc& calcStepProc);

// The steps of one period, with the settings in force.
double PSAAtPeriod(int periodIndex, const TArrayOfDouble& accelerations, const TArrayOfDouble& times, double zeta);
double RelativeDisplacementAtPeriod(int periodIndex, const TArrayOfDouble& accelerations, const TArrayOfDouble& times,
                                    double zeta);
void MaxOscillatorDisplacement(int periodIndex, const TArrayOfDouble& accelerations, const TArrayOfDouble& times,
                               double zeta, double& omega, double& xMax);
void OscillatorDerivatives(double c, double kk, double ag, double x, double v, double& dx, double& dv);
void RungeKutta4Step(double c, double kk, double h, double ag, double& x, double& v);

}  // namespace vrk::curves
