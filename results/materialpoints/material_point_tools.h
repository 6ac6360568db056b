#pragma once
// TMaterialPointToolsWithCache: the value of a material-point result at
// arbitrary positions (the points of a cross section through a
// material-point model). A position's value is the plain mean over the
// material points within FRadius (1.0) of it, at most the
// FMaxPointsToEvaluate (10) nearest. Everything found is cached for the
// tool's lifetime: the positions (a k-d tree with a key per position), each
// position's contributing material points and values, and each material
// point's values. One tool serves one evaluation of one step.
//
// The key of a position is its index among all positions the tool was given
// (identical positions of one AddCoordinates share the first one's key);
// keys are compared only with each other. Unknown keys and positions raise
// EMaterialPointTools "Position entry not found for specified hash".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/phases/boundary_conditions.h"
#include "results/materialpoints/k_dimensional_tree.h"
#include "runtime/errors.h"

namespace vrk::results {

class TDataModel;

class EMaterialPointTools : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

class TMaterialPointToolsWithCache {
 public:
  // The material points within "radius" of a position, nearest first, at
  // most "maxCount" of them.
  using TFindMaterialPoints = std::function<std::vector<model::TMaterialPointWithCoordinateRec>(
      double x, double y, double z, double radius, int maxCount)>;
  // The value of a quantity at a material point (NaN when unknown).
  using TMaterialPointValue = std::function<double(model::TContourType contourType, std::uint64_t materialPointID)>;

  // Searches the data model's material points of its current step and asks
  // its result store for their values. "dataModel" must outlive the tool.
  explicit TMaterialPointToolsWithCache(TDataModel& dataModel);
  // The same over other sources (tests, other result sets).
  TMaterialPointToolsWithCache(TFindMaterialPoints findMaterialPoints, TMaterialPointValue materialPointValue);
  ~TMaterialPointToolsWithCache();
  TMaterialPointToolsWithCache(const TMaterialPointToolsWithCache&) = delete;
  TMaterialPointToolsWithCache& operator=(const TMaterialPointToolsWithCache&) = delete;

  double Radius() const { return FRadius; }
  int MaxPointsToEvaluate() const { return FMaxPointsToEvaluate; }

  // Three coordinates per position; a length that is not a multiple of
  // three raises EKDimensionalTreeError. As the tree does, two or more
  // positions replace the positions known to GetCoordinateHashFor, one joins
  // them.
  void AddCoordinates(std::span<const double> coordinateComponents);
  // The key of the stored position within 1e-6 of (x, y, z).
  std::int32_t GetCoordinateHashFor(double x, double y, double z) const;
  bool HasPositionEntryFor(std::int32_t positionHash) const;
  // Creates the entry for a key at (x, y, z); an existing entry stays.
  void AddPositionEntryFor(std::int32_t positionHash, double x, double y, double z);
  // The entry's position, or NaN coordinates and false.
  bool QueryPositionEntryFor(std::int32_t positionHash, double& x, double& y, double& z) const;
  // The mean of the quantity over the position's material points: NaN when
  // none lies within the radius (searched again on the next call) or when
  // one of them has no value (that NaN is cached for the position only).
  double GetMPMContourTypeDataAtPosition(std::int32_t positionHash, model::TContourType contourType);

 private:
  struct TContributingMaterialPoint {
    model::TMaterialPointWithCoordinateRec FMaterialPoint;
    std::map<model::TContourType, double> FResultValues;
  };
  struct TPositionEntry {
    struct TContributingMaterialPointWithWeightRec {
      TContributingMaterialPoint* Point;
      double Weight;
    };
    double FX, FY, FZ;
    std::vector<TContributingMaterialPointWithWeightRec> FContributingMaterialPoints;
    std::map<model::TContourType, double> FResultValues;
  };

  TPositionEntry& EntryFor(std::int32_t positionHash);
  double PointValue(TContributingMaterialPoint& point, model::TContourType contourType);

  TFindMaterialPoints FFindMaterialPoints;
  TMaterialPointValue FMaterialPointValue;
  double FRadius = 1.0;
  std::int32_t FMaxPointsToEvaluate = 10;
  std::unique_ptr<TKDimensionalTree<std::int32_t>> FCachedCoordinateHashes;
  std::int32_t FPositionsGiven = 0;
  std::map<std::uint64_t, std::unique_ptr<TContributingMaterialPoint>> FContributingMaterialPoints;
  std::map<std::int32_t, TPositionEntry> FPositionEntries;
};

}  // namespace vrk::results
