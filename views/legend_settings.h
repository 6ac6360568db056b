#pragma once
// The scripting face of a plot view's legend ("LegendSettings" of a plot):
// the number of intervals, the range and the grey-scale switch of the
// view's legend data. Every write switches automatic scaling off where it
// concerns the range (the range then holds over other steps), tells the
// legend's listeners and then OnSet.
//
// The legend data is borrowed from the view's display manager and must
// outlive this object.

#include <functional>

#include "model/definitions/from_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "plot/legend_data.h"

namespace vrk::views {

class TLegendSettings : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TLegendSettings, .typeName = "LegendSettings")
 public:
  TLegendSettings(objectmodel::TVrkObjectManager* manager, plot::TLegendData* legendData)
      : TVrkObservableObject(manager), FLegendData(legendData) {}
  explicit TLegendSettings(objectmodel::TVrkObjectManager* manager) : TLegendSettings(manager, nullptr) {}

  plot::TLegendData* LegendData() const { return FLegendData; }
  // Called after every write, once the legend holds the value: the plot
  // that owns the settings has its view drawn with it.
  std::function<void()> OnSet;

  std::int32_t GetIntervals() const;
  // Keeps the current minimum and maximum.
  void SetIntervals(std::int32_t value);
  double GetMinValue() const;
  void SetMinValue(double value);
  double GetMaxValue() const;
  void SetMaxValue(double value);
  bool GetGrayscale() const;
  void SetGrayscale(bool value);

  // 1 to 255, the legend's own largest count: other counts are refused with
  // the integer kind's range message and change nothing.
  static inline const model::TIntegerFromProperty<TLegendSettings> Intervals{
      "Intervals",
      {.min = 1, .max = plot::TLegendData::kMaxNumberIntervals, .caption = "Intervals"},
      [](const TLegendSettings& owner) { return owner.GetIntervals(); },
      [](TLegendSettings& owner, const std::int32_t& value) { owner.SetIntervals(value); }};
  static inline const objectmodel::TAccessorProperty<TLegendSettings, model::TIPDoubleFromProperty, double> MinValue{
      "MinValue",
      {.caption = "Minimum value"},
      [](const TLegendSettings& owner) { return owner.GetMinValue(); },
      [](TLegendSettings& owner, const double& value) { owner.SetMinValue(value); }};
  static inline const objectmodel::TAccessorProperty<TLegendSettings, model::TIPDoubleFromProperty, double> MaxValue{
      "MaxValue",
      {.caption = "Maximum value"},
      [](const TLegendSettings& owner) { return owner.GetMaxValue(); },
      [](TLegendSettings& owner, const double& value) { owner.SetMaxValue(value); }};
  static inline const objectmodel::TAccessorProperty<TLegendSettings, model::TIPBooleanFromProperty, bool> Grayscale{
      "Grayscale",
      {.caption = "Greyscale"},
      [](const TLegendSettings& owner) { return owner.GetGrayscale(); },
      [](TLegendSettings& owner, const bool& value) { owner.SetGrayscale(value); }};
  VRK_PROPERTIES(Intervals, MinValue, MaxValue, Grayscale)

 private:
  plot::TLegendData& Legend() const;
  void Set();
  plot::TLegendData* FLegendData;
};

}  // namespace vrk::views
