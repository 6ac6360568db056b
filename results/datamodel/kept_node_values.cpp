#include "results/datamodel/kept_node_values.h"

#include <algorithm>

#include "model/definitions/contour_type_classes.h"

namespace vrk::results {

namespace {

// A table holds a value and a flag per node: a few hundred megabytes for the
// largest meshes, so only the quantities a user moves between are kept.
constexpr std::size_t kMaxTables = 4;

}  // namespace

bool HasOneValuePerNode(model::TContourType contourType) {
  return model::IsNodeContourType(contourType) && !model::IsGroundwaterContourType(contourType);
}

TKeptNodeValues::TTable::TTable(model::TContourType contourType, bool smoothed, std::size_t slots)
    : FContourType(contourType), FSmoothed(smoothed), FValues(slots), FKnown(slots) {}

TKeptNodeValues::TTable* TKeptNodeValues::Table(model::TContourType contourType, bool smoothed,
                                                std::int32_t highestNodeID) {
  if (!HasOneValuePerNode(contourType) || highestNodeID < 0) return nullptr;
  const auto slots = static_cast<std::size_t>(highestNodeID) + 1;
  const auto found = std::find_if(FTables.begin(), FTables.end(), [&](const std::unique_ptr<TTable>& table) {
    return table->Matches(contourType, smoothed);
  });
  if (found != FTables.end()) {
    // A table over other nodes belongs to a mesh of before.
    if ((*found)->Slots() == slots) {
      std::rotate(found, found + 1, FTables.end());
      return FTables.back().get();
    }
    FTables.erase(found);
  }
  if (FTables.size() >= kMaxTables) FTables.erase(FTables.begin());
  FTables.push_back(std::make_unique<TTable>(contourType, smoothed, slots));
  return FTables.back().get();
}

}  // namespace vrk::results
