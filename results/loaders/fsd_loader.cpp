#include "results/loaders/fsd_loader.h"

#include <cstdint>
#include <memory>

namespace vrk::results {

void TFsdLoader::ReadBlocks() {
  auto& frames = FDataModel->Frames();
  frames.clear();
  const auto points = InterimInts(*FBinFile, "GENERAL");
  const auto coordinates = InterimDoubles(*FBinFile, "NODECOO");
  if (!points) AddError(InterimUnableToFind("FSD.GENERALI"));
  if (!coordinates) AddError(InterimUnableToFind("FSD.NODECOOR"));
  if (HasErrors()) return;

  auto current = std::make_unique<geometry::TPoly>();
  for (const std::int32_t point : *points) {
    if (point <= 0) {
      frames.push_back(std::move(current));
      current = std::make_unique<geometry::TPoly>();
      continue;
    }
    const std::size_t first = 3 * (static_cast<std::size_t>(point) - 1);
    if (first + 3 > coordinates->size()) {
      AddError(InterimWrongSize("FSD.NODECOOR"));
      return;
    }
    current->Add(geometry::TVrkPointRec{(*coordinates)[first], (*coordinates)[first + 1], (*coordinates)[first + 2]});
  }
}

}  // namespace vrk::results
