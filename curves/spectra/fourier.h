#pragma once
// Fourier spectra of a real signal sampled at a constant interval dt. The
// signal is transformed at its own length N (never padded to a power of
// two), with no window and no mean removed. Entry i of a spectrum belongs
// to the frequency i * df, df = 1 / dt / N; a spectrum has K = ceil(N / 2)
// entries.
//
//   power:     P[i] = 0.5 |X[i]|^2, scaled so that 2 pi df sum P = 1
//   amplitude: A[i] = |X[i]| / K
//
// So a unit sine at the frequency m df (0 < m < N / 2) gives the amplitude
// 1 at entry m for even N and N / (N + 1) for odd N. An all-zero signal has
// a power spectrum of NaN (0 / 0) and a zero dt an infinite df, as the
// floating-point exceptions of the program are masked. An empty signal
// raises ECurvesError.

#include <cstdint>
#include <span>
#include <vector>

namespace vrk::curves {

enum TFourierSpectrum : std::uint8_t { fsPower = 0, fsAmplitude = 1 };

// Empties "spectrum" first. A kind other than the two raises ECurvesError
// "Fatal error: unexpected Fourier spectrum type: <ordinal>".
void FourierSpectrum(TFourierSpectrum kind, std::span<const double> signal, double dt, double& df,
                     std::vector<double>& spectrum);
void FourierPowerSpectrum(std::span<const double> signal, double dt, double& df, std::vector<double>& spectrum);
void FourierAmplitudeSpectrum(std::span<const double> signal, double dt, double& df, std::vector<double>& spectrum);
// The power 0.5 |X[i]|^2 as it is, not scaled to a unit sum: the spectra of
// two records of one length and step compare in absolute terms (an
// amplification divides them).
void FourierRawPowerSpectrum(std::span<const double> signal, double dt, double& df, std::vector<double>& spectrum);

}  // namespace vrk::curves
