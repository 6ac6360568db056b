/*
 * Keeps doubles in one series per point, quantity and index, and finds a value in two look-ups:
 * the key gives the series, the step gives the slot inside it. The step-to-slot map is shared by
 * the series, so a slot number means the same step in each of them. Only writes hand out slots, in
 * the order steps are first seen, so steps may arrive in any order. Reads and writes build their
 * keys with the same function, and a read that finds nothing changes nothing.
 */
#include "curves/data/curves_data.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "curves/curves_errors.h"
#include "geometry/lookup3.h"
#include "model/definitions/curve_point_types.h"
#include "model/mesh/curve_points.h"
#include "runtime/format.h"

namespace vrk::curves {

// Copying field by field leaves out the padding of the struct. Hashing the struct's raw memory
// could give equal keys different hashes.
std::size_t TResultDataPresentKeyHash::operator()(const TResultDataPresentKey& key) const {
  // The fields back to back, as a packed record would hold them.
  unsigned char bytes[15];
  std::memcpy(bytes, &key.PointID, 4);
  std::memcpy(bytes + 4, &key.ContextID, 4);
  const auto contourType = static_cast<std::uint16_t>(key.ContourType);
  std::memcpy(bytes + 8, &contourType, 2);
  bytes[10] = static_cast<unsigned char>(key.PointType);
  std::memcpy(bytes + 11, &key.StateParameterIndex, 4);
  return geometry::HashLittle(bytes, sizeof bytes, 0);
}

bool IsZeroInStaticSteps(model::TContourType contourType) {
  const int ordinal = static_cast<int>(contourType);
  return (ordinal >= 16 && ordinal <= 23) || (ordinal >= 185 && ordinal <= 188) || (ordinal >= 248 && ordinal <= 251) ||
         (ordinal >= 323 && ordinal <= 326) || (ordinal >= 650 && ordinal <= 653);
}

TResultDataPresentKey TCurvesData::MakeKey(const model::TNodeStressPoint& point, model::TContourType contourType,
                                           std::int32_t stateParameterIndex) {
  if (stateParameterIndex != 0 && contourType != model::ctStateParameter && contourType != model::ctCalcParameter)
    throw ECurvesError(runtime::FormatDot("Invalid query [with ContourType=%d; StateParameterIndex=%d]",
                                          {static_cast<int>(contourType), stateParameterIndex}));
  TResultDataPresentKey key;
  key.PointID = point.ID();
  key.ContextID = point.StructureID();
  key.ContourType = contourType;
  key.PointType = model::NSPMPTypeToCurvePointType(point.NSPMPType());
  key.StateParameterIndex = stateParameterIndex;
  return key;
}

// Both maps go together: if the slots alone were reset, new steps would reuse the slot numbers of
// values still held.
void TCurvesData::Clear() {
  FSeries.clear();
  FStepSlots.clear();
}

double TCurvesData::GetResultData(const model::TNodeStressPoint& point, std::int32_t step,
                                  model::TContourType contourType, std::int32_t stateParameterIndex) const {
  const auto series = FSeries.find(MakeKey(point, contourType, stateParameterIndex));
  if (series == FSeries.end()) return std::numeric_limits<double>::quiet_NaN();
  const auto slot = FStepSlots.find(step);
  // A series ends at the last slot written to it, so a step seen only for other series can lie
  // beyond its end.
  if (slot == FStepSlots.end() || slot->second >= series->second.Values.size())
    return std::numeric_limits<double>::quiet_NaN();
  return series->second.Values[slot->second];
}

void TCurvesData::SetResultData(const model::TNodeStressPoint& point, std::int32_t step,
                                model::TContourType contourType, std::int32_t stateParameterIndex, double value) {
  const TResultDataPresentKey key = MakeKey(point, contourType, stateParameterIndex);
  // A new step gets the map's size before insertion: steps 5, 9 and 12 stored in that order get
  // slots 0, 1 and 2. A known step keeps its slot.
  const std::uint32_t slot = FStepSlots.try_emplace(step, static_cast<std::uint32_t>(FStepSlots.size())).first->second;
  TSeries& series = FSeries[key];
  if (series.Values.size() <= slot) {
    // Grow to the steps seen so far, so later steps seldom reallocate.
    series.Values.reserve(FStepSlots.size());
    // A series first written at slot 2 gets NaN in slots 0 and 1, which reads as not stored.
    series.Values.resize(slot + 1, std::numeric_limits<double>::quiet_NaN());
  }
  series.Values[slot] = value;
  // The value is already in the series here; the returns below only keep it from marking the
  // quantity present.
  if (std::isnan(value)) return;
  if (std::fabs(value) <= 1e-12 && IsZeroInStaticSteps(contourType)) return;
  series.Present = true;
}

bool TCurvesData::GetResultDataPresent(const model::TNodeStressPoint& point, model::TContourType contourType,
                                       std::int32_t stateParameterIndex) const {
  const auto series = FSeries.find(MakeKey(point, contourType, stateParameterIndex));
  return series != FSeries.end() && series->second.Present;
}

}  // namespace vrk::curves
