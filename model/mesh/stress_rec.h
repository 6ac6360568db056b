#pragma once
// TStressRec: the stress tensor at one point, six components with
// compression negative. Model objects only store it; the result derivation
// computes its principal values and other measures.

namespace vrk::model {

struct TStressRec {
  double Sxx = 0;
  double Syy = 0;
  double Szz = 0;
  double Sxy = 0;
  double Syz = 0;
  double Szx = 0;

  void Clear() { *this = TStressRec{}; }
  // Adds weight times "other", component by component.
  void WeightAdd(double weight, const TStressRec& other) {
    Sxx += weight * other.Sxx;
    Syy += weight * other.Syy;
    Szz += weight * other.Szz;
    Sxy += weight * other.Sxy;
    Syz += weight * other.Syz;
    Szx += weight * other.Szx;
  }
};

}  // namespace vrk::model
