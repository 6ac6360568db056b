#pragma once
// TComplex: the complex-number record of the spectra, two doubles Re and Im
// laid out back to back (an array of them is the interleaved form the
// transforms work on), and TArrayComplex, a dynamic array of them.
//
// Equality compares both parts with ==, so a NaN part is never equal.

#include <cmath>
#include <vector>

namespace vrk::curves {

struct TComplex {
  double Re = 0;
  double Im = 0;

  constexpr TComplex() = default;
  constexpr TComplex(double re, double im) : Re(re), Im(im) {}
  // The implicit conversion of a real value.
  constexpr TComplex(double value) : Re(value), Im(0) {}  // NOLINT(google-explicit-constructor)

  static constexpr TComplex Create(double re, double im) { return TComplex(re, im); }
  double Magnitude() const { return std::sqrt(Re * Re + Im * Im); }
  constexpr TComplex Conjugate() const { return TComplex(Re, -Im); }

  friend constexpr TComplex operator+(const TComplex& left, const TComplex& right) {
    return TComplex(left.Re + right.Re, left.Im + right.Im);
  }
  friend constexpr TComplex operator-(const TComplex& left, const TComplex& right) {
    return TComplex(left.Re - right.Re, left.Im - right.Im);
  }
  friend constexpr TComplex operator*(const TComplex& left, const TComplex& right) {
    return TComplex(left.Re * right.Re - left.Im * right.Im, left.Re * right.Im + left.Im * right.Re);
  }
  friend constexpr bool operator==(const TComplex& left, const TComplex& right) {
    return left.Re == right.Re && left.Im == right.Im;
  }
};

static_assert(sizeof(TComplex) == 2 * sizeof(double), "TComplex is the interleaved pair of its parts");

using TArrayComplex = std::vector<TComplex>;

}  // namespace vrk::curves
