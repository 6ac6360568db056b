#pragma once
// TCurvesData: the values of curve points by step, point, quantity and
// state-parameter index, with the set of quantities that are present for
// each point.
//
// A key names the point by its ID (node, stress point or material point),
// its structure number and its kind of curve point; the step is the step's
// global number. The state-parameter index is 0 unless the quantity is
// ctStateParameter (the parameter's index) or ctCalcParameter (the
// calculated result's number); any other combination raises ECurvesError
// "Invalid query [with ContourType=%d; StateParameterIndex=%d]".
//
// A quantity becomes present for a point when a value is stored for it that
// is not NaN and, for the quantities that are zero in every static step
// (velocities, accelerations, flows, hydraulic gradients), not zero within
// 1e-12. The present set only grows until Clear.
//
// The values of one point and quantity are kept as one series over the
// steps seen so far, so a long dynamic record costs a double a value.
// Not locked: one thread at a time.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model {
class TNodeStressPoint;
}

namespace vrk::curves {

struct TResultDataPresentKey {
  std::int32_t PointID = 0;
  std::int32_t ContextID = 0;
  model::TContourType ContourType = model::ctUndefined;
  model::TCurvePointType PointType = model::cptNode;
  std::int32_t StateParameterIndex = 0;

  friend bool operator==(const TResultDataPresentKey&, const TResultDataPresentKey&) = default;
};

struct TResultDataPresentKeyHash {
  std::size_t operator()(const TResultDataPresentKey& key) const;
};

class TCurvesData {
 public:
  void Clear();
  // NaN when nothing is stored for the key.
  double GetResultData(const model::TNodeStressPoint& point, std::int32_t step, model::TContourType contourType,
                       std::int32_t stateParameterIndex) const;
  // Stores (adds or replaces) the value, then marks the quantity present.
  void SetResultData(const model::TNodeStressPoint& point, std::int32_t step, model::TContourType contourType,
                     std::int32_t stateParameterIndex, double value);
  bool GetResultDataPresent(const model::TNodeStressPoint& point, model::TContourType contourType,
                            std::int32_t stateParameterIndex) const;
  // The number of point and quantity series held.
  std::size_t SeriesCount() const { return FSeries.size(); }

  static TResultDataPresentKey MakeKey(const model::TNodeStressPoint& point, model::TContourType contourType,
                                       std::int32_t stateParameterIndex);

 private:
  struct TSeries {
    std::vector<double> Values;  // by step slot; NaN where none is stored
    bool Present = false;
  };

  std::unordered_map<TResultDataPresentKey, TSeries, TResultDataPresentKeyHash> FSeries;
  std::unordered_map<std::int32_t, std::uint32_t> FStepSlots;
};

// Whether a value of 0 says nothing about a quantity (zero in every static
// step): ctVx to ctAtot, ctFlowField to ctQz, ctAgx to ctAgtot, ctQEPP to
// ctQEPPz and the hydraulic gradients.
bool IsZeroInStaticSteps(model::TContourType contourType);

}  // namespace vrk::curves
