/*
 * Samples one result quantity on a regular grid and writes one byte per point. The dumpers reach
 * the model only through IVoxelSource. TVoxelSampler scans the counted elements once for the value
 * range, then answers each grid point by finding the element there and interpolating its node
 * values. Both dumpers collect all bytes in memory and open the file last, so an exception during
 * sampling leaves an existing file as it was. They differ in their grids and in how they treat
 * values outside the range.
 */
#include "export/voxel_dumper.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "export/export_errors.h"
#include "geometry/box.h"
#include "model/mesh/soil_element.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::exports {

namespace {

class TDataModelVoxelSource : public IVoxelSource {
 public:
  TDataModelVoxelSource(results::TDataModel& dataModel, model::TContourType quantity)
      : FDataModel(dataModel), FFilter(dataModel), FQuantity(quantity) {
    // The pointers are collected once so that SoilElements can return a reference; elements added
    // to the model later do not appear in the list.
    for (model::TSoilElem* element : dataModel.SoilElementList()) FElements.push_back(element);
  }
  geometry::TVrkPointRec BoundsMin() const override {
    return geometry::TVrkPointRec::FromPoint(&FDataModel.GeometryBounds().Min());
  }
  geometry::TVrkPointRec BoundsMax() const override {
    return geometry::TVrkPointRec::FromPoint(&FDataModel.GeometryBounds().Max());
  }
  const std::vector<model::TSoilElem*>& SoilElements() const override { return FElements; }
  bool CountsForRange(const model::TSoilElem& element) const override {
    return !element.IsFiltered() && element.IsActive() && !FFilter.IsResultFiltered(FQuantity, element);
  }
  double NodeValue(model::TSoilElem& element, int node) override {
    return FDataModel.GetSoilNodeContourTypeData(FQuantity, &element, element.Nodes()[node], 0, NAN, true);
  }
  model::TSoilElem* ElementAt(const geometry::TVrkPointRec& point) override {
    model::TSoilElem* element = nullptr;
    // The out parameter counts only when the search reports success; otherwise the caller gets
    // null.
    return FDataModel.FindSoilElementAt(point, element, false) ? element : nullptr;
  }

 private:
  results::TDataModel& FDataModel;
  results::TResultFilter FFilter;
  model::TContourType FQuantity;
  std::vector<model::TSoilElem*> FElements;
};

void WriteVoxelFile(const std::filesystem::path& fileName, const std::vector<unsigned char>& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, because buffered bytes may reach the disk only then; the one test covers a
  // failed open, write or flush.
  if (!out) throw EExportError(runtime::Format(runtime::TranslateUiText("Could not write [%s]"), {fileName.string()}));
}

}  // namespace

// The source keeps a reference to the data model, which must outlive it.
std::unique_ptr<IVoxelSource> VoxelSourceOf(results::TDataModel& dataModel, model::TContourType quantity) {
  return std::make_unique<TDataModelVoxelSource>(dataModel, quantity);
}

// The range starts inverted, so the first finite value sets both ends, which is why the two
// comparisons are independent. If no value is found, the maximum stays below the minimum, which
// NormalisedValueAt reads as no range.
TVoxelSampler::TVoxelSampler(IVoxelSource& source) : FSource(source) {
  for (model::TSoilElem* element : source.SoilElements()) {
    if (!source.CountsForRange(*element)) continue;
    for (int k = 0; k < static_cast<int>(element->Nodes().size()); ++k) {
      const double value = source.NodeValue(*element, k);
      // A single infinite node value would otherwise stretch the range and make the scaling
      // useless.
      if (!std::isfinite(value)) continue;
      if (value > FMaxValue) FMaxValue = value;
      if (value < FMinValue) FMinValue = value;
    }
  }
}

// With a range of 10 to 30, an interpolated 15 gives 0.25. The result is not limited to 0..1, so
// callers must handle values outside it before converting to a byte.
double TVoxelSampler::NormalisedValueAt(const geometry::TVrkPointRec& point) {
  // No finite value, or one value only: nothing to scale.
  if (!(FMaxValue > FMinValue)) return 0;
  model::TSoilElem* element = FSource.ElementAt(point);
  if (element == nullptr) return 0;
  double xi = 0, eta = 0, zeta = 0;
  if (!element->GetPointFactors(point, xi, eta, zeta, false, false)) return 0;
  const model::TShapeArray shape = element->GetShapeArray(xi, eta, zeta);
  double value = 0;
  // The smaller count keeps the index within both the node list and the shape array.
  const int nodes = std::min(static_cast<int>(element->Nodes().size()), static_cast<int>(shape.size()));
  for (int k = 0; k < nodes; ++k) value += shape[k] * FSource.NodeValue(*element, k);
  const double normalised = (value - FMinValue) / (FMaxValue - FMinValue);
  // A non-finite node value spreads through the sum; such a point is written like one outside
  // soil.
  return std::isfinite(normalised) ? normalised : 0;
}

void DumpDF3(IVoxelSource& source, const std::filesystem::path& fileName) {
  const geometry::TVrkPointRec m = source.BoundsMin(), M = source.BoundsMax();
  const double step = std::max({M.X - m.X, M.Y - m.Y, M.Z - m.Z}) / 64;
  // Written as a negation so that a NaN step is refused too; this must precede the divisions by
  // step below.
  if (!(step > 0) || !std::isfinite(step))
    throw EExportError(runtime::TranslateUiText("The model has no extent: there is nothing to export"));
  const double lows[3] = {m.X, m.Y, m.Z}, highs[3] = {M.X, M.Y, M.Z};
  long long first[3], size[3];
  for (int axis = 0; axis < 3; ++axis) {
    // Grid points are whole multiples of step, not offsets from the model's minimum. For a longest
    // axis from -1 to 3, step is 0.0625, first is -16 and size is 48 + 16 + 1 = 65.
    first[axis] = static_cast<long long>(std::trunc(lows[axis] / step));
    size[axis] = static_cast<long long>(std::trunc(highs[axis] / step)) - first[axis] + 1;
    // Checked before the file exists: the header holds 16 bits per size.
    if (size[axis] > 65535 || size[axis] < 1)
      throw EExportError(runtime::Format(runtime::TranslateUiText("A density file holds at most 65535 points on an "
                                                                  "axis; this grid has %d"),
                                         {static_cast<int>(std::min<long long>(size[axis], 2147483647))}));
  }
  TVoxelSampler sampler(source);
  std::vector<unsigned char> bytes;
  bytes.reserve(6 + static_cast<std::size_t>(size[0] * size[1] * size[2]));
  // High byte first: a size of 300 becomes 1, 44.
  for (const long long n : size) {
    bytes.push_back(static_cast<unsigned char>(n >> 8));
    bytes.push_back(static_cast<unsigned char>(n & 0xFF));
  }
  for (long long ix = 0; ix < size[0]; ++ix)
    for (long long iy = 0; iy < size[1]; ++iy)
      for (long long iz = 0; iz < size[2]; ++iz) {
        const geometry::TVrkPointRec point{(first[0] + ix) * step, (first[1] + iy) * step, (first[2] + iz) * step};
        // Clamping must come before the cast, as converting a double outside the byte's range is
        // undefined. A value of 0.5 gives 127 and 1 gives 255.
        const double value = std::clamp(sampler.NormalisedValueAt(point), 0.0, 1.0);
        bytes.push_back(static_cast<unsigned char>(std::trunc(255 * value)));
      }
  WriteVoxelFile(fileName, bytes);
}

void DumpRaw(IVoxelSource& source, const std::filesystem::path& fileName) {
  const geometry::TVrkPointRec m = source.BoundsMin(), M = source.BoundsMax();
  TVoxelSampler sampler(source);
  std::vector<unsigned char> bytes;
  bytes.reserve(256 * 256 * 256);
  // Dividing by 255 rather than 256 puts index 0 on low and index 255 on high; from 0 to 51, index
  // 10 falls on 2.
  const auto at = [](double low, double high, int i) { return low + i / 255.0 * (high - low); };
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j)
      for (int k = 0; k < 256; ++k) {
        const double value = sampler.NormalisedValueAt({at(m.X, M.X, i), at(m.Y, M.Y, j), at(m.Z, M.Z, k)});
        // The top of the range gets the same 0 as points outside soil. The largest value kept,
        // 0.9999, gives 254, so 255 never occurs and the cast stays in range.
        bytes.push_back(value > 0.9999 || value < 0 ? 0 : static_cast<unsigned char>(std::trunc(255 * value)));
      }
  WriteVoxelFile(fileName, bytes);
}

}  // namespace vrk::exports
