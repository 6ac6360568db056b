/*
 * Turns a real signal into a power or amplitude spectrum, with one forward transform per call. The
 * samples are copied into complex values with zero imaginary part and transformed in place, so the
 * caller's signal stays as it was, and df is set in the same step. The scaled power is built on
 * the raw power and needs both its df and its entries. The choice by kind covers the scaled power
 * and the amplitude; the raw power has only its own function.
 */
#include "curves/spectra/fourier.h"

#include <cmath>

#include "curves/curves_errors.h"
#include "curves/spectra/complex.h"
#include "curves/spectra/fft_pack.h"
#include "runtime/format.h"

namespace vrk::curves {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The transform of the signal and df.
TArrayComplex TransformSignal(std::span<const double> signal, double dt, double& df) {
  TArrayComplex values(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) values[i] = TComplex(signal[i], 0);
  FFTForwardInPlace(values.data(), static_cast<std::int32_t>(values.size()));
  df = 1.0 / dt / static_cast<double>(values.size());
  return values;
}

// Real samples give a transform mirrored about N / 2, so the lower half is enough. N = 7 and N = 8
// both keep entries 0 to 3; for even N the entry at N / 2 is left out.
std::size_t SpectrumLength(std::size_t n) { return (n + 1) / 2; }

}  // namespace

void FourierRawPowerSpectrum(std::span<const double> signal, double dt, double& df, std::vector<double>& spectrum) {
  const TArrayComplex transform = TransformSignal(signal, dt, df);
  const std::size_t k = SpectrumLength(transform.size());
  spectrum.assign(k, 0.0);
  for (std::size_t i = 0; i < k; ++i)
    spectrum[i] = 0.5 * (transform[i].Re * transform[i].Re + transform[i].Im * transform[i].Im);
}

void FourierPowerSpectrum(std::span<const double> signal, double dt, double& df, std::vector<double>& spectrum) {
  FourierRawPowerSpectrum(signal, dt, df, spectrum);
  double sum = 0;
  for (double value : spectrum) sum += value;
  // The raw call has already set df. The 0.5 in each raw value is in the sum too, so it cancels.
  const double scale = 1.0 / (df * kTwoPi * sum);
  for (double& value : spectrum) value *= scale;
}

void FourierAmplitudeSpectrum(std::span<const double> signal, double dt, double& df, std::vector<double>& spectrum) {
  const TArrayComplex transform = TransformSignal(signal, dt, df);
  const std::size_t k = SpectrumLength(transform.size());
  spectrum.assign(k, 0.0);
  const double scale = 1.0 / static_cast<double>(k);
  for (std::size_t i = 0; i < k; ++i)
    spectrum[i] = scale * std::sqrt(transform[i].Re * transform[i].Re + transform[i].Im * transform[i].Im);
}

void FourierSpectrum(TFourierSpectrum kind, std::span<const double> signal, double dt, double& df,
                     std::vector<double>& spectrum) {
  // Cleared before the switch, so an unknown kind throws with the spectrum empty.
  spectrum.clear();
  switch (kind) {
    case fsPower: FourierPowerSpectrum(signal, dt, df, spectrum); return;
    case fsAmplitude: FourierAmplitudeSpectrum(signal, dt, df, spectrum); return;
  }
  throw ECurvesError(runtime::FormatDot("Fatal error: unexpected Fourier spectrum type: %d", {static_cast<int>(kind)}));
}

}  // namespace vrk::curves
