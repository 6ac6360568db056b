/*
 * Forwards the scripted legend properties to the borrowed legend data. Each setter changes the
 * legend first and ends in Set, so listeners and OnSet see the new value; the grey-scale switch
 * leaves automatic scaling as it is.
 */
#include "views/legend_settings.h"

#include "objectmodel/errors.h"

namespace vrk::views {

// Settings made with a manager alone have no legend: each getter and setter then throws here,
// before anything has changed.
plot::TLegendData& TLegendSettings::Legend() const {
  if (FLegendData == nullptr) throw objectmodel::EVrkException("The legend settings have no legend");
  return *FLegendData;
}

void TLegendSettings::Set() {
  Legend().UpdateLegendListeners();
  // The callback is optional, and calling an empty std::function would throw.
  if (OnSet) OnSet();
}

std::int32_t TLegendSettings::GetIntervals() const { return Legend().NumberIntervals(); }

void TLegendSettings::SetIntervals(std::int32_t value) {
  plot::TLegendData& legend = Legend();
  legend.SetAutoScale(false);
  // A new count rebuilds the table from the displayed range: the range the
  // user sees stays.
  const double minValue = legend.MinValue();
  const double maxValue = legend.MaxValue();
  legend.SetNumberIntervals(value);
  legend.SetMinValue(minValue);
  legend.SetMaxValue(maxValue);
  Set();
}

double TLegendSettings::GetMinValue() const { return Legend().MinValue(); }

void TLegendSettings::SetMinValue(double value) {
  Legend().SetAutoScale(false);
  Legend().SetMinValue(value);
  Set();
}

double TLegendSettings::GetMaxValue() const { return Legend().MaxValue(); }

void TLegendSettings::SetMaxValue(double value) {
  Legend().SetAutoScale(false);
  Legend().SetMaxValue(value);
  Set();
}

bool TLegendSettings::GetGrayscale() const { return Legend().IsGrayScale(); }

void TLegendSettings::SetGrayscale(bool value) {
  Legend().SetIsGrayScale(value);
  Set();
}

}  // namespace vrk::views
