#pragma once
// The extreme points of a chart's curve: over the curve's own points for a
// chart of curves over steps (points of disabled phases never count), over
// its computed spectrum for the other kinds of chart (the value on the
// spectrum's data axis is sought).

#include "curves/charts/extreme_values.h"
#include "curves/charts/graph.h"

namespace vrk::curves {

class TNormalPointGatherer : public TPointGatherer_Virtual {
 public:
  explicit TNormalPointGatherer(const TCurve& curve) : FCurve(curve) {}
  int GetCount() const override { return static_cast<int>(FCurve.Points.size()); }
  double GetX(int index) const override {
    return FCurve.Points.at(static_cast<std::size_t>(index)).FCoordinates[XAxis];
  }
  double GetY(int index) const override {
    return FCurve.Points.at(static_cast<std::size_t>(index)).FCoordinates[YAxis];
  }
  bool IsEnabled(int index) const override {
    return FCurve.IsPhaseEnabled(TPhaseNoRec::Create(FCurve.Points.at(static_cast<std::size_t>(index)).FPhaseNo));
  }

 private:
  const TCurve& FCurve;
};

class TComputedPointGatherer : public TPointGatherer_Virtual {
 public:
  explicit TComputedPointGatherer(const TCurve& curve) : FCurve(curve) {}
  int GetCount() const override { return static_cast<int>(FCurve.ComputedCurveData.size()); }
  double GetX(int index) const override { return At(index).FCoordinates[XAxis]; }
  double GetY(int index) const override { return At(index).FCoordinates[YAxis]; }
  double GetData(int index) const override { return At(index).FCoordinates[FCurve.SpectrumDataAxis()]; }
  bool IsEnabled(int) const override { return true; }

 private:
  const TPointRec& At(int index) const { return FCurve.ComputedCurveData.at(static_cast<std::size_t>(index)); }
  const TCurve& FCurve;
};

// The extreme values of a curve for the chart's type, sorted by x (by y for
// a spectrum whose time axis is not x; equal within a relative 1e-12).
TExtremeValueList CreateExtremeValues(const TCurve& curve, TGraphType graphType);

}  // namespace vrk::curves
