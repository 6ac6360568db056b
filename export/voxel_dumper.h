#pragma once
// Voxel dumps of one scalar result quantity of a 3D model: samples on a
// regular grid over the model's bounds, one byte per sample, the value
// interpolated in the soil element at the sample point (0 outside soil)
// and scaled to 0..255 between the smallest and the largest node value of
// the elements that count (not filtered, active, not hidden by the result
// filter).
//
// DumpDF3 writes a density file: the grid sizes nx, ny, nz as big-endian
// 16-bit numbers, then nx ny nz bytes, z fastest; the grid step is 1/64 of
// the largest extent and the indices run from trunc(min/step) to
// trunc(max/step) on each axis. A grid above 65535 points on an axis is
// refused before the file exists. DumpRaw writes 256 x 256 x 256 bytes,
// both ends of each axis sampled, no header; a normalised value above
// 0.9999 or below 0 writes 0.
//
// A quantity without finite node values, or whose extremes are equal,
// writes 0 everywhere; a density sample outside 0..1 (quadratic shape
// functions overshoot) is clamped.

#include <filesystem>
#include <vector>

#include <memory>
#include "geometry/point.h"

#include "model/definitions/contour_type.h"

namespace vrk::model {
class TSoilElem;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::exports {

// What the dumpers ask of the model.
class IVoxelSource {
 public:
  virtual ~IVoxelSource() = default;
  virtual geometry::TVrkPointRec BoundsMin() const = 0;
  virtual geometry::TVrkPointRec BoundsMax() const = 0;
  virtual const std::vector<model::TSoilElem*>& SoilElements() const = 0;
  // The element counts for the range of the quantity.
  virtual bool CountsForRange(const model::TSoilElem& element) const = 0;
  // The value of the quantity at local node "node" of the element.
  virtual double NodeValue(model::TSoilElem& element, int node) = 0;
  // The active soil element at "point" of the undeformed mesh, or null.
  virtual model::TSoilElem* ElementAt(const geometry::TVrkPointRec& point) = 0;
};

// The source of a data model for one quantity (smoothed node values, state
// parameter 0).
std::unique_ptr<IVoxelSource> VoxelSourceOf(results::TDataModel& dataModel, model::TContourType quantity);

class TVoxelSampler {
 public:
  explicit TVoxelSampler(IVoxelSource& source);
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  // (value - min) / (max - min) at the point; 0 outside soil or without a
  // range.
  double NormalisedValueAt(const geometry::TVrkPointRec& point);

 private:
  IVoxelSource& FSource;
  double FMinValue = 1e100;
  double FMaxValue = -1e100;
};

void DumpDF3(IVoxelSource& source, const std::filesystem::path& fileName);
void DumpRaw(IVoxelSource& source, const std::filesystem::path& fileName);

}  // namespace vrk::exports
