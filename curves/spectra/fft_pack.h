#pragma once
// The discrete Fourier transform of any length N >= 1, forward direction:
//
//   X[k] = sum over j = 0 .. N-1 of x[j] * exp(-2 pi i j k / N), unscaled.
//
// A mixed-radix transform in the manner of FFTPACK's complex transform:
// N is factorised (FFTFactorize) and one pass per factor runs, with special
// passes for 2, 3, 4 and 5 and a general pass for any other odd factor. A
// general pass costs about N * p for a factor p, so a length whose large
// prime factors would make the passes cost more than three transforms of a
// smooth length of at least 2N - 1 is transformed by the chirp-z (Bluestein)
// route instead: a convolution with the chirp exp(i pi m^2 / N) done with
// those smooth transforms. Both routes agree with the sum above within
// rounding (a few 1e-16 of max |X| times log N).
//
// The twiddle factors are taken from one table of exp(2 pi i k / N), built
// for each transform from 2 sqrt(N) directly computed sines and cosines, so
// a factor's angle is exactly j * l1 * i * 2 pi / N with no accumulated
// drift. Nothing is kept between calls; calls may run on several threads.
//
// An empty signal cannot be transformed and raises ECurvesError; so does a
// negative length. Any length up to 2^31 - 1 factorises (the factor list
// grows as needed).

#include <cstdint>
#include <vector>

#include "curves/spectra/complex.h"

namespace vrk::curves {

// The factors of "n" in the order the passes apply them: trial divisors 3,
// 4, 2, 5, then 7, 9, 11, ...; each divided out as long as it divides; a 2
// found after other factors moves to the front. n = 1 gives no factor.
// Examples: 12 -> (3, 4); 8 -> (2, 4); 1000 -> (2, 4, 5, 5, 5).
// n < 1 raises ECurvesError.
std::vector<int> FFTFactorize(std::int32_t n);

// The forward transform of "data" at length n (0: the length of the data).
// Data shorter than n are padded with zeros; longer data are cut to their
// first n values. The caller's array is not changed. An empty result length
// raises ECurvesError "Cannot compute the Fourier transform of empty data".
TArrayComplex FFT(const TArrayComplex& data, std::int32_t n = 0);

// The forward transform of the n values at "data", in place; n >= 1.
void FFTForwardInPlace(TComplex* data, std::int32_t n);

// Whether a transform of length n goes the chirp-z way (for the tests and
// benchmarks that want to see both routes).
bool FFTUsesChirpZ(std::int32_t n);

}  // namespace vrk::curves
