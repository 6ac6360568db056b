/*
 * Averages material-point results at arbitrary positions and remembers every intermediate result.
 * A caller passes positions to AddCoordinates, turns a coordinate into a key with
 * GetCoordinateHashFor, creates an entry under that key, and then asks for values by key and
 * contour type. The first value request of an entry searches its neighbours; later requests, for
 * other contour types too, reuse that list. Material points are shared between entries, so
 * overlapping neighbourhoods ask the value source once per point and type as long as it returns a
 * number.
 */
#include "results/materialpoints/material_point_tools.h"

#include <cmath>
#include <limits>

#include "results/datamodel/data_model.h"
#include "results/materialpoints/material_points_in_sphere.h"
#include "results/rodkin/rodkin_library.h"
#include "results/store/result_data.h"

namespace vrk::results {

namespace {

constexpr double kMaterialPointTolerance = 1e-6;
constexpr const char* kPositionNotFound = "Position entry not found for specified hash";

}  // namespace

// Both lambdas hold a reference to the data model and read its mesh, results and step when called,
// not when the tool is constructed.
TMaterialPointToolsWithCache::TMaterialPointToolsWithCache(TDataModel& dataModel)
    : TMaterialPointToolsWithCache(
          [&dataModel](double x, double y, double z, double radius, int maxCount) {
            return TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
                dataModel.RodkinMesh(), dataModel.ResultData().RodkinResults(), dataModel.Step(), x, y, z, radius,
                maxCount);
          },
          [&dataModel](model::TContourType contourType, std::uint64_t materialPointID) {
            // NaN goes in as the last argument because PointValue takes a NaN result as "no value"
            // and does not cache it.
            return dataModel.ResultData().GetScalarData(contourType, materialPointID, 0,
                                                        std::numeric_limits<double>::quiet_NaN());
          }) {}

TMaterialPointToolsWithCache::TMaterialPointToolsWithCache(TFindMaterialPoints findMaterialPoints,
                                                           TMaterialPointValue materialPointValue)
    : FFindMaterialPoints(std::move(findMaterialPoints)), FMaterialPointValue(std::move(materialPointValue)) {}

TMaterialPointToolsWithCache::~TMaterialPointToolsWithCache() = default;

void TMaterialPointToolsWithCache::AddCoordinates(std::span<const double> coordinateComponents) {
  if (!FCachedCoordinateHashes) FCachedCoordinateHashes = std::make_unique<TKDimensionalTree<std::int32_t>>(3);
  // Keys are the positions' running indices: distinct for distinct
  // positions, where hashes of indices could collide.
  const std::int32_t first = FPositionsGiven;
  // The initialiser must be set before AddRange, which calls it for each new leaf. After a first
  // call with 3 positions (keys 0 to 2), a second call with 2 starts at 3 and gives keys 3 and 4.
  FCachedCoordinateHashes->SetInitializeLeafValue(
      [first](std::span<const double>, int pointIndex) { return first + pointIndex; });
  FCachedCoordinateHashes->AddRange(coordinateComponents);
  // The counter also advances for positions that got no leaf of their own, such as duplicates, so
  // a key is never handed out twice. If AddRange throws, it stays unchanged.
  FPositionsGiven += static_cast<std::int32_t>(coordinateComponents.size() / 3);
}

std::int32_t TMaterialPointToolsWithCache::GetCoordinateHashFor(double x, double y, double z) const {
  std::vector<std::int32_t> found;
  const double point[3] = {x, y, z};
  // The tolerance lets a recomputed coordinate with rounding differences still find its position.
  // If several positions lie within it, the first one in the tree's walk order supplies the key.
  if (!FCachedCoordinateHashes || !FCachedCoordinateHashes->FindNearest(point, kMaterialPointTolerance, found))
    throw EMaterialPointTools(kPositionNotFound);
  return found.front();
}

bool TMaterialPointToolsWithCache::HasPositionEntryFor(std::int32_t positionHash) const {
  return FPositionEntries.contains(positionHash);
}

void TMaterialPointToolsWithCache::AddPositionEntryFor(std::int32_t positionHash, double x, double y, double z) {
  // The coordinates given here become the centre of the neighbour search; they are not compared
  // with the tree's position for this key.
  FPositionEntries.try_emplace(positionHash, TPositionEntry{x, y, z, {}, {}});
}

bool TMaterialPointToolsWithCache::QueryPositionEntryFor(std::int32_t positionHash, double& x, double& y,
                                                         double& z) const {
  const auto found = FPositionEntries.find(positionHash);
  if (found == FPositionEntries.end()) {
    x = y = z = std::numeric_limits<double>::quiet_NaN();
    return false;
  }
  x = found->second.FX;
  y = found->second.FY;
  z = found->second.FZ;
  return true;
}

// The returned reference stays valid while other entries are added, because std::map does not move
// its elements.
TMaterialPointToolsWithCache::TPositionEntry& TMaterialPointToolsWithCache::EntryFor(std::int32_t positionHash) {
  const auto found = FPositionEntries.find(positionHash);
  if (found == FPositionEntries.end()) throw EMaterialPointTools(kPositionNotFound);
  return found->second;
}

double TMaterialPointToolsWithCache::PointValue(TContributingMaterialPoint& point, model::TContourType contourType) {
  const auto cached = point.FResultValues.find(contourType);
  if (cached != point.FResultValues.end()) return cached->second;
  const double value = FMaterialPointValue(contourType, point.FMaterialPoint.MaterialPoint.ID);
  // A point without a value may get one later (another step's data); only
  // real values are kept.
  if (!std::isnan(value)) point.FResultValues.emplace(contourType, value);
  return value;
}

double TMaterialPointToolsWithCache::GetMPMContourTypeDataAtPosition(std::int32_t positionHash,
                                                                     model::TContourType contourType) {
  TPositionEntry& entry = EntryFor(positionHash);
  const auto cached = entry.FResultValues.find(contourType);
  if (cached != entry.FResultValues.end()) return cached->second;
  if (entry.FContributingMaterialPoints.empty()) {
    const auto points = FFindMaterialPoints(entry.FX, entry.FY, entry.FZ, FRadius, FMaxPointsToEvaluate);
    // Returning before anything is stored leaves the contributor list empty, which is what makes
    // the next call search again.
    if (points.empty()) return std::numeric_limits<double>::quiet_NaN();
    for (const model::TMaterialPointWithCoordinateRec& point : points) {
      // The map owns each material point on the heap and nothing erases it, so the raw pointers
      // stored in the entries stay valid for the tool's lifetime.
      auto& shared = FContributingMaterialPoints[point.MaterialPoint.ID];
      if (!shared) shared = std::make_unique<TContributingMaterialPoint>(TContributingMaterialPoint{point, {}});
      entry.FContributingMaterialPoints.push_back({shared.get(), std::numeric_limits<double>::quiet_NaN()});
    }
    // Every point weighs the same.
    const double weight = 1.0 / static_cast<double>(entry.FContributingMaterialPoints.size());
    for (auto& contributing : entry.FContributingMaterialPoints) contributing.Weight = weight;
  }
  // Four points weigh 0.25 each, so values 1, 2, 3 and 6 give 3. A single NaN among them makes the
  // whole sum NaN.
  double value = 0;
  for (auto& contributing : entry.FContributingMaterialPoints)
    value += contributing.Weight * PointValue(*contributing.Point, contourType);
  entry.FResultValues.emplace(contourType, value);
  return value;
}

}  // namespace vrk::results
