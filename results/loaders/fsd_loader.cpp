/*
 * Builds one polyline at a time from the point numbers, looking up three coordinates for each, and
 * hands it to the data model when a closing value comes.
 */
#include "results/loaders/fsd_loader.h"

#include <cstdint>
#include <memory>

#include "results/datamodel/data_model.h"

namespace vrk::results {

void TFsdLoader::ReadBlocks() {
  auto& frames = DataModel().Frames();
  frames.clear();
  const TBlockAccess blocks = Blocks();
  const TIntBlockView points = blocks.Ints("GENERAL");
  const TDblBlockView coordinates = blocks.Doubles("NODECOO");
  if (HasErrors()) return;

  auto current = std::make_unique<geometry::TPoly>();
  for (const std::int32_t point : points.Values()) {
    if (point <= 0) {
      frames.push_back(std::move(current));
      current = std::make_unique<geometry::TPoly>();
      continue;
    }
    // Point 3 starts at index 6 and needs 9 coordinates. The 64-bit product keeps a huge point
    // number from overflowing before the range check.
    const std::int64_t first = 3 * (std::int64_t{point} - 1);
    if (first + 3 > coordinates.Count()) {
      coordinates.ReportWrongSize();
      return;
    }
    current->Add(
        geometry::TVrkPointRec{coordinates.Get(first), coordinates.Get(first + 1), coordinates.Get(first + 2)});
  }
}

}  // namespace vrk::results
