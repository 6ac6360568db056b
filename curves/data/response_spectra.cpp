/*
 * Computes response spectra by integrating one damped oscillator per period through an
 * acceleration history and keeping its largest displacement. CalcSpectrum wraps CalcWithProc,
 * which refreshes the settings from the options file, checks the input, sizes the outputs and
 * spreads the periods over tasks. The two built-in spectra take a batched integrator; any other
 * period function is called once per period. The settings are shared by the whole process behind a
 * mutex, so a computation works from a copy taken at its start.
 */
#include "curves/data/response_spectra.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <numbers>
#include <sstream>
#include <string>

#include "curves/curves_errors.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

// Lock guards both other members; the functions below copy values in or out under it and never
// hand out a reference.
struct TSpectraState {
  std::mutex Lock;
  TResponseSpectrumSettings Settings;
  std::filesystem::path OptionsFolder;
};

TSpectraState& SpectraState() {
  // A local static is built on first use, and the language makes that construction safe when
  // several threads arrive together.
  static TSpectraState state;
  return state;
}

// Limits both the options file and the final period count, which also keeps the later conversion
// to int and the output sizes within bounds.
constexpr double kMaximumPeriods = 100000;

// The first number of a line; false when the line holds none.
bool ReadLeadingNumber(const std::string& line, double& value) {
  // The classic locale makes the decimal sign a point whatever the user's locale. Text after the
  // number is ignored, so "0.002 s" gives 0.002, while "0,002" stops at the comma and gives 0,
  // which the caller's positive check rejects.
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  return static_cast<bool>(in >> value);
}

}  // namespace

TResponseSpectrumSettings ResponseSpectrumSettings() {
  std::lock_guard guard(SpectraState().Lock);
  return SpectraState().Settings;
}

void SetResponseSpectrumSettings(const TResponseSpectrumSettings& settings) {
  std::lock_guard guard(SpectraState().Lock);
  SpectraState().Settings = settings;
}

void SetPSAOptionsFolder(const std::filesystem::path& folder) {
  std::lock_guard guard(SpectraState().Lock);
  SpectraState().OptionsFolder = folder;
}

void ReadPSAOptions(double endTime) {
  std::filesystem::path folder;
  {
    // The lock is held for this copy only. SetResponseSpectrumSettings takes the same mutex
    // further down, and std::mutex cannot be locked twice by one thread; the warning box must not
    // hold up other threads either.
    std::lock_guard guard(SpectraState().Lock);
    folder = SpectraState().OptionsFolder;
  }
  if (folder.empty()) folder = objectmodel::ToggleFolder();
  const std::filesystem::path file = folder / "PSA_OPT.txt";
  std::error_code error;
  // No file is the normal case: the settings stay as they are, including values taken from a file
  // read earlier.
  if (!std::filesystem::is_regular_file(file, error)) return;
  std::ifstream in(file);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  double h = 0, periodStep = 0;
  const bool read = ReadLeadingNumber(first, h) && ReadLeadingNumber(second, periodStep);
  // Whether a period step is accepted depends on the end time: 0.0001 s gives 50,000 periods for 5
  // s and is taken, but 200,000 for 20 s and is refused. An end time that is not finite skips this
  // limit here and is caught by the count check in CalcWithProc.
  const bool usable = read && std::isfinite(h) && h > 0 && std::isfinite(periodStep) && periodStep > 0 &&
                      !(std::isfinite(endTime) && endTime / periodStep > kMaximumPeriods);
  if (!usable) {
    const std::string text =
        runtime::Format(runtime::TranslateUiText("The response spectrum options in %s are not usable (an integration "
                                                 "step and a period step, both positive, for at most 100,000 periods) "
                                                 "and are ignored."),
                        {file.string()});
    runtime::LogInfo(text);
    runtime::ShowWarningMessage(text, runtime::TranslateUiText("Warning"));
    return;
  }
  SetResponseSpectrumSettings(TResponseSpectrumSettings{h, periodStep});
}

namespace {

// The step itself, for the loops of this unit: the exported functions below
// may be interposed in a shared build, so the compiler would not inline
// them, and a period's integration would then pass x and v through memory
// at every step.
inline void Derivatives(double c, double kk, double ag, double x, double v, double& dx, double& dv) {
  // The second-order equation is split into two first-order ones: x changes at the rate v, and v
  // at the rate the equation of motion gives.
  dx = v;
  dv = ag - kk * x - c * v;
}

// One classical fourth-order step, advancing x and v in place. The ground acceleration is the same
// in all four stages, and x and v must keep their old values until the last slope is known.
inline void Step(double c, double kk, double h, double ag, double& x, double& v) {
  double k1x, k1v, k2x, k2v, k3x, k3v, k4x, k4v;
  Derivatives(c, kk, ag, x, v, k1x, k1v);
  Derivatives(c, kk, ag, x + h / 2 * k1x, v + h / 2 * k1v, k2x, k2v);
  Derivatives(c, kk, ag, x + h / 2 * k2x, v + h / 2 * k2v, k3x, k3v);
  Derivatives(c, kk, ag, x + h * k3x, v + h * k3v, k4x, k4v);
  x = x + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
  v = v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
}

}  // namespace

void OscillatorDerivatives(double c, double kk, double ag, double x, double v, double& dx, double& dv) {
  Derivatives(c, kk, ag, x, v, dx, dv);
}

void RungeKutta4Step(double c, double kk, double h, double ag, double& x, double& v) { Step(c, kk, h, ag, x, v); }

// Integrates a single period with settings read afresh at each call.
// BatchMaxOscillatorDisplacement repeats this scheme, so a change to the stepping here has to be
// made there too, or the two paths give different spectra.
void MaxOscillatorDisplacement(int periodIndex, const TArrayOfDouble& accelerations, const TArrayOfDouble& times,
                               double zeta, double& omega, double& xMax) {
  const TResponseSpectrumSettings settings = ResponseSpectrumSettings();
  // Just below zero, so that the first step replaces it even when x stays 0. With fewer than two
  // samples no step runs and this value is returned.
  xMax = -1e-10;
  const double period = settings.PeriodStep * (periodIndex + 1);
  omega = 2 * std::numbers::pi / period;
  const double c = 2 * zeta * omega;
  const double kk = omega * omega;
  double x = 0, v = 0;
  const std::size_t n = std::min(accelerations.size(), times.size());
  // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty history.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double dt = times[i + 1] - times[i];
    // With an integration step of 0.001, an interval of 0.0024 gives m = 2 steps of 0.0012, and
    // one of 0.0004 rounds to 0 and is raised to a single step of 0.0004. Without the lower bound
    // the division by m would fail.
    const int m = std::max(1, static_cast<int>(std::nearbyint(dt / settings.IntegrationStep)));
    const double h = dt / m;
    const double s = (accelerations[i + 1] - accelerations[i]) / m;
    for (int j = 1; j <= m; ++j) {
      // j starts at 1, so the acceleration is the one at the end of the step: from 0 to 1 in five
      // steps it takes 0.2, 0.4 and so on, up to 1.
      const double ag = accelerations[i] + s * j;
      Step(c, kk, h, ag, x, v);
      if (std::fabs(x) > xMax) xMax = std::fabs(x);
    }
  }
}

double PSAAtPeriod(int periodIndex, const TArrayOfDouble& accelerations, const TArrayOfDouble& times, double zeta) {
  double omega = 0, xMax = 0;
  MaxOscillatorDisplacement(periodIndex, accelerations, times, zeta, omega, xMax);
  // At a period of 0.5 s omega is about 12.57, so a peak displacement of 0.01 gives about 1.58.
  return omega * omega * xMax;
}

double RelativeDisplacementAtPeriod(int periodIndex, const TArrayOfDouble& accelerations, const TArrayOfDouble& times,
                                    double zeta) {
  double omega = 0, xMax = 0;
  MaxOscillatorDisplacement(periodIndex, accelerations, times, zeta, omega, xMax);
  return xMax;
}

namespace {

// MaxOscillatorDisplacement of up to kSpectrumBatch neighbouring periods at
// once: the periods' integrations are independent, so running them side by
// side lets the processor overlap (and vectorise) what one period's chain
// of dependent steps cannot. The arithmetic per period is the same.
constexpr int kSpectrumBatch = 8;

// Needs count from 1 to kSpectrumBatch. It writes kSpectrumBatch entries of omega but only count
// entries of xMax, so the omega array must have full batch size even for a short batch.
void BatchMaxOscillatorDisplacement(int firstPeriod, int count, const TArrayOfDouble& accelerations,
                                    const TArrayOfDouble& times, double zeta, const TResponseSpectrumSettings& settings,
                                    double* omega, double* xMax) {
  double c[kSpectrumBatch], kk[kSpectrumBatch], x[kSpectrumBatch], v[kSpectrumBatch], peak[kSpectrumBatch];
  for (int b = 0; b < kSpectrumBatch; ++b) {
    // Spare lanes repeat the last period, so the inner loops keep a fixed length: with count 3,
    // lanes 3 to 7 all integrate the period of lane 2 and their peaks are dropped at the end.
    const int k = firstPeriod + std::min(b, count - 1);
    const double period = settings.PeriodStep * (k + 1);
    omega[b] = 2 * std::numbers::pi / period;
    c[b] = 2 * zeta * omega[b];
    kk[b] = omega[b] * omega[b];
    x[b] = v[b] = 0;
    peak[b] = -1e-10;
  }
  const std::size_t n = std::min(accelerations.size(), times.size());
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double dt = times[i + 1] - times[i];
    // The steps depend only on the sample times and not on the period, which is what lets all
    // lanes share m, h and ag.
    const int m = std::max(1, static_cast<int>(std::nearbyint(dt / settings.IntegrationStep)));
    const double h = dt / m;
    const double s = (accelerations[i + 1] - accelerations[i]) / m;
    for (int j = 1; j <= m; ++j) {
      const double ag = accelerations[i] + s * j;
      for (int b = 0; b < kSpectrumBatch; ++b) {
        // The four stages of Step written out per lane; each lane touches only its own entries, so
        // no lane depends on another.
        const double k1x = v[b], k1v = ag - kk[b] * x[b] - c[b] * v[b];
        const double x2 = x[b] + h / 2 * k1x, v2 = v[b] + h / 2 * k1v;
        const double k2x = v2, k2v = ag - kk[b] * x2 - c[b] * v2;
        const double x3 = x[b] + h / 2 * k2x, v3 = v[b] + h / 2 * k2v;
        const double k3x = v3, k3v = ag - kk[b] * x3 - c[b] * v3;
        const double x4 = x[b] + h * k3x, v4 = v[b] + h * k3v;
        const double k4x = v4, k4v = ag - kk[b] * x4 - c[b] * v4;
        x[b] = x[b] + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v[b] = v[b] + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        peak[b] = std::fabs(x[b]) > peak[b] ? std::fabs(x[b]) : peak[b];
      }
    }
  }
  for (int b = 0; b < count; ++b) xMax[b] = peak[b];
}

using TPeriodFunction = double (*)(int, const TArrayOfDouble&, const TArrayOfDouble&, double);

}  // namespace

void CalcWithProc(const TArrayOfDouble& times, const TArrayOfDouble& accelerations, TArrayOfDouble& periods,
                  TArrayOfDouble& values, double zeta, double endTime, const TCalcStepProc& calcStepProc) {
  periods.clear();
  values.clear();
  // Must come before the settings are copied below, otherwise a changed options file would only
  // take effect at the next computation.
  ReadPSAOptions(endTime);
  if (times.empty()) throw ECurvesError(runtime::TranslateUiText("Missing times"));
  if (accelerations.empty()) throw ECurvesError(runtime::TranslateUiText("Missing accelerations"));
  if (times.size() != accelerations.size()) throw ECurvesError(runtime::TranslateUiText("Arrays mismatch"));
  if (times.size() < 2) throw ECurvesError(runtime::TranslateUiText("Not enough time points"));
  const TResponseSpectrumSettings settings = ResponseSpectrumSettings();
  const double count = std::nearbyint(endTime / settings.PeriodStep);
  // The negated comparison also rejects a count that is not a number. The upper limit is needed
  // again here because a period step accepted for a short end time stays in force for a later,
  // longer one.
  if (!(count >= 0) || count > kMaximumPeriods)
    throw ECurvesError(runtime::Format(runtime::TranslateUiText("Invalid number of periods: %s"),
                                       {runtime::FormatDot("%g", {count})}));
  const int n = static_cast<int>(count);
  // Sized before the tasks start, so that each task only writes elements of its own index range
  // and nothing is reallocated. With a period step of 0.01 and an end time of 20 there are 2000
  // entries.
  periods.assign(static_cast<std::size_t>(n), 0.0);
  values.assign(static_cast<std::size_t>(n), 0.0);
  // The two spectra of this unit run their periods in batches.
  const TPeriodFunction* target = calcStepProc.target<TPeriodFunction>();
  const bool psa = target != nullptr && *target == &PSAAtPeriod;
  const bool displacement = target != nullptr && *target == &RelativeDisplacementAtPeriod;
  runtime::TVrkTaskController::ExecuteThreadedLoop(
      [&](int first, int last) {
        for (int k = first; k <= last; ++k) periods[static_cast<std::size_t>(k)] = settings.PeriodStep * (k + 1);
        if (!psa && !displacement) {
          for (int k = first; k <= last; ++k)
            values[static_cast<std::size_t>(k)] = calcStepProc(k, accelerations, times, zeta);
          return;
        }
        for (int k = first; k <= last; k += kSpectrumBatch) {
          // The range includes last, hence the + 1: for 0 to 99 the batches start at 0, 8 and so
          // on up to 96, and the final one holds 4 periods.
          const int count = std::min(kSpectrumBatch, last - k + 1);
          double omega[kSpectrumBatch], xMax[kSpectrumBatch];
          BatchMaxOscillatorDisplacement(k, count, accelerations, times, zeta, settings, omega, xMax);
          for (int b = 0; b < count; ++b)
            values[static_cast<std::size_t>(k + b)] = psa ? omega[b] * omega[b] * xMax[b] : xMax[b];
        }
      },
      n, 100, runtime::tppNormal);
}

bool CalcSpectrum(const TArrayOfDouble& times, const TArrayOfDouble& accelerations, TArrayOfDouble& periods,
                  TArrayOfDouble& values, double zeta, double endTime, const TCalcStepProc& calcStepProc) {
  try {
    CalcWithProc(times, accelerations, periods, values, zeta, endTime, calcStepProc);
    return true;
  } catch (const runtime::EVrkError& error) {
    // The failure may have come after the outputs were sized or partly filled, so they are emptied
    // again.
    periods.clear();
    values.clear();
    runtime::ShowErrorMessage(runtime::TranslateUiText(error.what()),
                              runtime::TranslateUiText("Curve creation failed unexpectedly"));
    return false;
  }
}

// The success flag is not passed on; after a failure that was shown, the caller finds both outputs
// empty.
void CalcPSASpectrum(const TArrayOfDouble& times, const TArrayOfDouble& accelerations, TArrayOfDouble& periods,
                     TArrayOfDouble& values, double zeta, double endTime) {
  CalcSpectrum(times, accelerations, periods, values, zeta, endTime, PSAAtPeriod);
}

void CalcRelativeDisplacementSpectrum(const TArrayOfDouble& times, const TArrayOfDouble& accelerations,
                                      TArrayOfDouble& periods, TArrayOfDouble& values, double zeta, double endTime) {
  // The function itself is passed, not a wrapper, so that CalcWithProc recognises it and runs the
  // batches.
  CalcSpectrum(times, accelerations, periods, values, zeta, endTime, RelativeDisplacementAtPeriod);
}

}  // namespace vrk::curves
