#include "curves/spectra/fft_pack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "curves/curves_errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

using std::size_t;

// exp(2 pi i k / n) for 0 <= k < n, from two short tables (k = a m + b):
// each entry is one product of two directly computed roots, so every angle
// is exact to a few units in the last place, whatever k.
class TFftRoots {
 public:
  explicit TFftRoots(size_t n) : FN(n) {
    FStep = std::max<size_t>(1, static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n)))));
    FSmall.resize(FStep);
    for (size_t b = 0; b < FStep; ++b) FSmall[b] = Root(b);
    FBig.resize((n + FStep - 1) / FStep + 1);
    for (size_t a = 0; a < FBig.size(); ++a) FBig[a] = Root((a * FStep) % n);
  }
  TComplex operator()(size_t k) const {
    const TComplex& big = FBig[k / FStep];
    const TComplex& small = FSmall[k % FStep];
    return TComplex(big.Re * small.Re - big.Im * small.Im, big.Re * small.Im + big.Im * small.Re);
  }

 private:
  TComplex Root(size_t k) const {
    const long double angle =
        2.0L * std::numbers::pi_v<long double> * static_cast<long double>(k) / static_cast<long double>(FN);
    return TComplex(static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle)));
  }

  size_t FN;
  size_t FStep;
  std::vector<TComplex> FSmall;
  std::vector<TComplex> FBig;
};

// a = conj(w) * c: the forward twiddle.
inline TComplex FftConjMul(const TComplex& w, const TComplex& c) {
  return TComplex(w.Re * c.Re + w.Im * c.Im, w.Re * c.Im - w.Im * c.Re);
}

// One factor's pass: "ip" the factor, "l1" the product of the factors
// before it, "ido" = n / (l1 ip); its twiddles start at "tw" (ip - 1 rows
// of ido - 1 entries: row j - 1, column i - 1 holds exp(2 pi i j l1 i / n))
// and, for a general pass, its ip roots of unity at "tws".
struct TFftPass {
  size_t ip;
  size_t l1;
  size_t ido;
  size_t tw;
  size_t tws;
};

struct TFftPlan {
  size_t n = 0;
  std::vector<TFftPass> passes;
  std::vector<TComplex> twiddles;
};

// Accessors of the pass arrays: CC is the input (ido x ip x l1), CH the
// output (ido x l1 x ip), WA the twiddles of row x at column i.
#define FFT_CC(a, b, c) cc[(a) + ido * ((b) + cdim * (c))]
#define FFT_CH(a, b, c) ch[(a) + ido * ((b) + l1 * (c))]
#define FFT_WA(x, i) wa[(i)-1 + (x) * (ido - 1)]

inline void FftPmc(TComplex& a, TComplex& b, const TComplex& c, const TComplex& d) {
  a = TComplex(c.Re + d.Re, c.Im + d.Im);
  b = TComplex(c.Re - d.Re, c.Im - d.Im);
}

void FftPass2(size_t ido, size_t l1, const TComplex* cc, TComplex* ch, const TComplex* wa) {
  const size_t cdim = 2;
  for (size_t k = 0; k < l1; ++k) {
    FftPmc(FFT_CH(0, k, 0), FFT_CH(0, k, 1), FFT_CC(0, 0, k), FFT_CC(0, 1, k));
    for (size_t i = 1; i < ido; ++i) {
      TComplex t;
      FftPmc(FFT_CH(i, k, 0), t, FFT_CC(i, 0, k), FFT_CC(i, 1, k));
      FFT_CH(i, k, 1) = FftConjMul(FFT_WA(0, i), t);
    }
  }
}

void FftPass3(size_t ido, size_t l1, const TComplex* cc, TComplex* ch, const TComplex* wa) {
  const size_t cdim = 3;
  constexpr double tw1r = -0.5;
  constexpr double tw1i = -0.86602540378443864676;  // -sin 60 degrees: the forward sign
  for (size_t k = 0; k < l1; ++k) {
    for (size_t i = 0; i < ido; ++i) {
      const TComplex t0 = FFT_CC(i, 0, k);
      TComplex t1, t2;
      FftPmc(t1, t2, FFT_CC(i, 1, k), FFT_CC(i, 2, k));
      FFT_CH(i, k, 0) = TComplex(t0.Re + t1.Re, t0.Im + t1.Im);
      const TComplex ca(t0.Re + tw1r * t1.Re, t0.Im + tw1r * t1.Im);
      const TComplex cb(-(tw1i * t2.Im), tw1i * t2.Re);
      if (i == 0) {
        FftPmc(FFT_CH(0, k, 1), FFT_CH(0, k, 2), ca, cb);
      } else {
        TComplex da, db;
        FftPmc(da, db, ca, cb);
        FFT_CH(i, k, 1) = FftConjMul(FFT_WA(0, i), da);
        FFT_CH(i, k, 2) = FftConjMul(FFT_WA(1, i), db);
      }
    }
  }
}

void FftPass4(size_t ido, size_t l1, const TComplex* cc, TComplex* ch, const TComplex* wa) {
  const size_t cdim = 4;
  for (size_t k = 0; k < l1; ++k) {
    {
      TComplex t1, t2, t3, t4;
      FftPmc(t2, t1, FFT_CC(0, 0, k), FFT_CC(0, 2, k));
      FftPmc(t3, t4, FFT_CC(0, 1, k), FFT_CC(0, 3, k));
      t4 = TComplex(t4.Im, -t4.Re);  // times -i
      FftPmc(FFT_CH(0, k, 0), FFT_CH(0, k, 2), t2, t3);
      FftPmc(FFT_CH(0, k, 1), FFT_CH(0, k, 3), t1, t4);
    }
    for (size_t i = 1; i < ido; ++i) {
      TComplex c2, c3, c4, t1, t2, t3, t4;
      FftPmc(t2, t1, FFT_CC(i, 0, k), FFT_CC(i, 2, k));
      FftPmc(t3, t4, FFT_CC(i, 1, k), FFT_CC(i, 3, k));
      t4 = TComplex(t4.Im, -t4.Re);
      FftPmc(FFT_CH(i, k, 0), c3, t2, t3);
      FftPmc(c2, c4, t1, t4);
      FFT_CH(i, k, 1) = FftConjMul(FFT_WA(0, i), c2);
      FFT_CH(i, k, 2) = FftConjMul(FFT_WA(1, i), c3);
      FFT_CH(i, k, 3) = FftConjMul(FFT_WA(2, i), c4);
    }
  }
}

void FftPass5(size_t ido, size_t l1, const TComplex* cc, TComplex* ch, const TComplex* wa) {
  const size_t cdim = 5;
  // cos and -sin of 72 and 144 degrees (the forward sign).
  constexpr double tw1r = 0.3090169943749474241;
  constexpr double tw1i = -0.95105651629515357212;
  constexpr double tw2r = -0.8090169943749474241;
  constexpr double tw2i = -0.58778525229247312917;
  for (size_t k = 0; k < l1; ++k) {
    for (size_t i = 0; i < ido; ++i) {
      const TComplex t0 = FFT_CC(i, 0, k);
      TComplex t1, t2, t3, t4;
      FftPmc(t1, t4, FFT_CC(i, 1, k), FFT_CC(i, 4, k));
      FftPmc(t2, t3, FFT_CC(i, 2, k), FFT_CC(i, 3, k));
      FFT_CH(i, k, 0) = TComplex(t0.Re + t1.Re + t2.Re, t0.Im + t1.Im + t2.Im);
      // (u1, u2) = (1, 4) with (tw1, tw2, +tw1i, +tw2i), (2, 3) with
      // (tw2, tw1, +tw2i, -tw1i).
      const auto part = [&](size_t u1, size_t u2, double twar, double twbr, double twai, double twbi) {
        const TComplex ca(t0.Re + twar * t1.Re + twbr * t2.Re, t0.Im + twar * t1.Im + twbr * t2.Im);
        const TComplex cb(-(twai * t4.Im + twbi * t3.Im), twai * t4.Re + twbi * t3.Re);
        if (i == 0) {
          FftPmc(FFT_CH(0, k, u1), FFT_CH(0, k, u2), ca, cb);
        } else {
          TComplex da, db;
          FftPmc(da, db, ca, cb);
          FFT_CH(i, k, u1) = FftConjMul(FFT_WA(u1 - 1, i), da);
          FFT_CH(i, k, u2) = FftConjMul(FFT_WA(u2 - 1, i), db);
        }
      };
      part(1, 4, tw1r, tw2r, tw1i, tw2i);
      part(2, 3, tw2r, tw1r, tw2i, -tw1i);
    }
  }
}

// The general pass of an odd prime factor ip (> 5). It leaves its result in
// "cc", the array it was given: the caller does not swap after it.
void FftPassGeneral(size_t ido, size_t ip, size_t l1, TComplex* cc, TComplex* ch, const TComplex* wa,
                    const TComplex* roots) {
  const size_t cdim = ip;
  const size_t ipph = (ip + 1) / 2;
  const size_t idl1 = ido * l1;
  // The forward roots exp(-2 pi i j / ip).
  std::vector<TComplex> wal(ip);
  for (size_t j = 0; j < ip; ++j) wal[j] = roots[j].Conjugate();
#define FFT_CX(a, b, c) cc[(a) + ido * ((b) + l1 * (c))]
#define FFT_CX2(a, b) cc[(a) + idl1 * (b)]
#define FFT_CH2(a, b) ch[(a) + idl1 * (b)]
  for (size_t k = 0; k < l1; ++k)
    for (size_t i = 0; i < ido; ++i) FFT_CH(i, k, 0) = FFT_CC(i, 0, k);
  for (size_t j = 1, jc = ip - 1; j < ipph; ++j, --jc)
    for (size_t k = 0; k < l1; ++k)
      for (size_t i = 0; i < ido; ++i) FftPmc(FFT_CH(i, k, j), FFT_CH(i, k, jc), FFT_CC(i, j, k), FFT_CC(i, jc, k));
  for (size_t k = 0; k < l1; ++k)
    for (size_t i = 0; i < ido; ++i) {
      TComplex tmp = FFT_CH(i, k, 0);
      for (size_t j = 1; j < ipph; ++j) tmp = tmp + FFT_CH(i, k, j);
      FFT_CX(i, k, 0) = tmp;
    }
  for (size_t l = 1, lc = ip - 1; l < ipph; ++l, --lc) {
    for (size_t ik = 0; ik < idl1; ++ik) {
      FFT_CX2(ik, l).Re = FFT_CH2(ik, 0).Re + wal[l].Re * FFT_CH2(ik, 1).Re + wal[2 * l].Re * FFT_CH2(ik, 2).Re;
      FFT_CX2(ik, l).Im = FFT_CH2(ik, 0).Im + wal[l].Re * FFT_CH2(ik, 1).Im + wal[2 * l].Re * FFT_CH2(ik, 2).Im;
      FFT_CX2(ik, lc).Re = -(wal[l].Im * FFT_CH2(ik, ip - 1).Im + wal[2 * l].Im * FFT_CH2(ik, ip - 2).Im);
      FFT_CX2(ik, lc).Im = wal[l].Im * FFT_CH2(ik, ip - 1).Re + wal[2 * l].Im * FFT_CH2(ik, ip - 2).Re;
    }
    size_t iwal = 2 * l;
    size_t j = 3, jc = ip - 3;
    for (; j + 1 < ipph; j += 2, jc -= 2) {
      iwal += l;
      if (iwal >= ip) iwal -= ip;
      const TComplex xwal = wal[iwal];
      iwal += l;
      if (iwal >= ip) iwal -= ip;
      const TComplex xwal2 = wal[iwal];
      for (size_t ik = 0; ik < idl1; ++ik) {
        FFT_CX2(ik, l).Re += FFT_CH2(ik, j).Re * xwal.Re + FFT_CH2(ik, j + 1).Re * xwal2.Re;
        FFT_CX2(ik, l).Im += FFT_CH2(ik, j).Im * xwal.Re + FFT_CH2(ik, j + 1).Im * xwal2.Re;
        FFT_CX2(ik, lc).Re -= FFT_CH2(ik, jc).Im * xwal.Im + FFT_CH2(ik, jc - 1).Im * xwal2.Im;
        FFT_CX2(ik, lc).Im += FFT_CH2(ik, jc).Re * xwal.Im + FFT_CH2(ik, jc - 1).Re * xwal2.Im;
      }
    }
    for (; j < ipph; ++j, --jc) {
      iwal += l;
      if (iwal >= ip) iwal -= ip;
      const TComplex xwal = wal[iwal];
      for (size_t ik = 0; ik < idl1; ++ik) {
        FFT_CX2(ik, l).Re += FFT_CH2(ik, j).Re * xwal.Re;
        FFT_CX2(ik, l).Im += FFT_CH2(ik, j).Im * xwal.Re;
        FFT_CX2(ik, lc).Re -= FFT_CH2(ik, jc).Im * xwal.Im;
        FFT_CX2(ik, lc).Im += FFT_CH2(ik, jc).Re * xwal.Im;
      }
    }
  }
  // Shuffle and twiddle.
  if (ido == 1) {
    for (size_t j = 1, jc = ip - 1; j < ipph; ++j, --jc)
      for (size_t ik = 0; ik < idl1; ++ik) {
        const TComplex t1 = FFT_CX2(ik, j), t2 = FFT_CX2(ik, jc);
        FftPmc(FFT_CX2(ik, j), FFT_CX2(ik, jc), t1, t2);
      }
  } else {
    for (size_t j = 1, jc = ip - 1; j < ipph; ++j, --jc)
      for (size_t k = 0; k < l1; ++k) {
        const TComplex t1 = FFT_CX(0, k, j), t2 = FFT_CX(0, k, jc);
        FftPmc(FFT_CX(0, k, j), FFT_CX(0, k, jc), t1, t2);
        for (size_t i = 1; i < ido; ++i) {
          TComplex x1, x2;
          FftPmc(x1, x2, FFT_CX(i, k, j), FFT_CX(i, k, jc));
          FFT_CX(i, k, j) = FftConjMul(wa[(j - 1) * (ido - 1) + i - 1], x1);
          FFT_CX(i, k, jc) = FftConjMul(wa[(jc - 1) * (ido - 1) + i - 1], x2);
        }
      }
  }
#undef FFT_CX
#undef FFT_CX2
#undef FFT_CH2
}

#undef FFT_CC
#undef FFT_CH
#undef FFT_WA

std::vector<size_t> FftFactorsOf(size_t n) {
  std::vector<size_t> factors;
  size_t rest = n;
  size_t divisor = 0;
  size_t trial = 0;
  static constexpr size_t kTrialDivisors[4] = {3, 4, 2, 5};
  while (rest > 1) {
    divisor = trial < 4 ? kTrialDivisors[trial] : divisor + 2;
    ++trial;
    // A divisor above the square root of the rest cannot divide it unless
    // it is the rest itself: jump to the rest, a prime.
    if (trial > 4 && divisor * divisor > rest) divisor = rest;
    while (rest % divisor == 0) {
      rest /= divisor;
      factors.push_back(divisor);
      if (divisor == 2 && factors.size() > 1) {
        factors.pop_back();
        factors.insert(factors.begin(), 2);
      }
    }
  }
  return factors;
}

TFftPlan FftMakePlan(size_t n) {
  TFftPlan plan;
  plan.n = n;
  if (n <= 1) return plan;
  const std::vector<size_t> factors = FftFactorsOf(n);
  const TFftRoots roots(n);
  size_t l1 = 1;
  size_t size = 0;
  for (size_t ip : factors) {
    const size_t ido = n / (l1 * ip);
    size += (ip - 1) * (ido - 1) + (ip > 5 ? ip : 0);
    l1 *= ip;
  }
  plan.twiddles.resize(size);
  l1 = 1;
  size_t at = 0;
  for (size_t ip : factors) {
    const size_t ido = n / (l1 * ip);
    TFftPass pass{ip, l1, ido, at, 0};
    for (size_t j = 1; j < ip; ++j)
      for (size_t i = 1; i < ido; ++i) plan.twiddles[at++] = roots(j * l1 * i);
    if (ip > 5) {
      pass.tws = at;
      for (size_t j = 0; j < ip; ++j) plan.twiddles[at++] = roots(j * l1 * ido);
    }
    plan.passes.push_back(pass);
    l1 *= ip;
  }
  return plan;
}

// The passes of "plan" over "c", with "scratch" of the same length.
void FftRunPlan(const TFftPlan& plan, TComplex* c, TComplex* scratch) {
  if (plan.n <= 1) return;
  TComplex* p1 = c;
  TComplex* p2 = scratch;
  const TComplex* tw = plan.twiddles.data();
  for (const TFftPass& pass : plan.passes) {
    switch (pass.ip) {
      case 2: FftPass2(pass.ido, pass.l1, p1, p2, tw + pass.tw); break;
      case 3: FftPass3(pass.ido, pass.l1, p1, p2, tw + pass.tw); break;
      case 4: FftPass4(pass.ido, pass.l1, p1, p2, tw + pass.tw); break;
      case 5: FftPass5(pass.ido, pass.l1, p1, p2, tw + pass.tw); break;
      default:
        FftPassGeneral(pass.ido, pass.ip, pass.l1, p1, p2, tw + pass.tw, tw + pass.tws);
        std::swap(p1, p2);  // the general pass leaves its result where it started
        break;
    }
    std::swap(p1, p2);
  }
  if (p1 != c) std::memcpy(static_cast<void*>(c), p1, plan.n * sizeof(TComplex));
}

// An estimate of the work of the passes for n: about n times the sum of the
// factors, the general pass weighted a little more.
double FftCostGuess(size_t n) {
  double cost = 0;
  for (size_t factor : FftFactorsOf(n))
    cost += factor <= 5 ? static_cast<double>(factor) : 1.1 * static_cast<double>(factor);
  return cost * static_cast<double>(n);
}

// The smallest product of 2, 3 and 5 at least n.
size_t FftSmoothSizeAtLeast(size_t n) {
  if (n <= 6) return n;
  size_t best = 2 * n;
  for (size_t f2 = 1; f2 < best; f2 *= 2)
    for (size_t f23 = f2; f23 < best; f23 *= 3)
      for (size_t f235 = f23; f235 < best; f235 *= 5) {
        if (f235 >= n) {
          best = f235;
          break;
        }
      }
  return best;
}

bool FftChirpZPays(size_t n) {
  if (n < 50) return false;
  const double direct = FftCostGuess(n);
  const double chirp = 1.5 * 3 * FftCostGuess(FftSmoothSizeAtLeast(2 * n - 1));
  return chirp < direct;
}

// The chirp-z route: with b[m] = exp(i pi m^2 / n),
//   X[k] = conj(b[k]) * sum_j (x[j] conj(b[j])) b[k - j],
// a cyclic convolution of length m2 >= 2n - 1 done with smooth transforms
// (the inverse one as the forward one of the conjugate).
void FftChirpZ(TComplex* data, size_t n) {
  const size_t m2 = FftSmoothSizeAtLeast(2 * n - 1);
  const TFftPlan plan = FftMakePlan(m2);
  // m^2 mod 2n keeps the chirp's angle exact however large m grows.
  const TFftRoots roots(2 * n);
  std::vector<TComplex> chirp(n);
  for (size_t m = 0; m < n; ++m) {
    const auto square = static_cast<std::uint64_t>(m) * m % (2 * static_cast<std::uint64_t>(n));
    chirp[m] = roots(static_cast<size_t>(square));
  }
  std::vector<TComplex> scratch(m2);
  std::vector<TComplex> kernel(m2);
  kernel[0] = chirp[0];
  for (size_t m = 1; m < n; ++m) kernel[m] = kernel[m2 - m] = chirp[m];
  FftRunPlan(plan, kernel.data(), scratch.data());
  std::vector<TComplex> signal(m2);
  for (size_t j = 0; j < n; ++j) signal[j] = FftConjMul(chirp[j], data[j]);
  FftRunPlan(plan, signal.data(), scratch.data());
  // conj(A K): the inverse transform is the conjugate of the forward one of
  // the conjugate.
  for (size_t k = 0; k < m2; ++k) signal[k] = (signal[k] * kernel[k]).Conjugate();
  FftRunPlan(plan, signal.data(), scratch.data());
  const double scale = 1.0 / static_cast<double>(m2);
  for (size_t k = 0; k < n; ++k) {
    const TComplex convolved(signal[k].Re * scale, -signal[k].Im * scale);
    data[k] = FftConjMul(chirp[k], convolved);
  }
}

}  // namespace

std::vector<int> FFTFactorize(std::int32_t n) {
  if (n < 1) throw ECurvesError(runtime::FormatDot("Cannot factorise the transform length %d", {n}));
  std::vector<int> answer;
  for (size_t factor : FftFactorsOf(static_cast<size_t>(n))) answer.push_back(static_cast<int>(factor));
  return answer;
}

bool FFTUsesChirpZ(std::int32_t n) { return n > 0 && FftChirpZPays(static_cast<size_t>(n)); }

void FFTForwardInPlace(TComplex* data, std::int32_t n) {
  if (n < 1) throw ECurvesError(runtime::TranslateUiText("Cannot compute the Fourier transform of empty data"));
  const auto length = static_cast<size_t>(n);
  if (length == 1) return;
  if (FftChirpZPays(length)) {
    FftChirpZ(data, length);
    return;
  }
  const TFftPlan plan = FftMakePlan(length);
  std::vector<TComplex> scratch(length);
  FftRunPlan(plan, data, scratch.data());
}

TArrayComplex FFT(const TArrayComplex& data, std::int32_t n) {
  if (n < 0) throw ECurvesError(runtime::FormatDot("Invalid transform length %d", {n}));
  if (n == 0) n = static_cast<std::int32_t>(data.size());
  if (n == 0) throw ECurvesError(runtime::TranslateUiText("Cannot compute the Fourier transform of empty data"));
  TArrayComplex result(static_cast<size_t>(n));
  std::copy_n(data.begin(), std::min(data.size(), result.size()), result.begin());
  FFTForwardInPlace(result.data(), n);
  return result;
}

}  // namespace vrk::curves
