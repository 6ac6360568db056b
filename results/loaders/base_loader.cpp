/*
 * Opens one calculation file and runs the subclass's block readers on it, turning what they raise
 * into message lines. It also gives the stress-point count of an element family.
 */
#include "results/loaders/base_loader.h"

#include <exception>
#include <new>

#include "files/binary_file.h"

namespace vrk::results {

int StressPointsOfElementFamily(bool is3D, int nodesPerElement) {
  switch (nodesPerElement) {
    case 6: return is3D ? 0 : 3;
    case 10: return is3D ? 4 : 0;
    case 15: return is3D ? 6 : 12;
    default: return 0;
  }
}

TBaseloader::TBaseloader(std::string fileName, TDataModel& dataModel, std::string_view fileLabel)
    : FDataModel(dataModel), FFileName(std::move(fileName)), FFileLabel(fileLabel) {}

// Defined here, where TBinaryFile is a complete type: unique_ptr needs that to delete the file.
TBaseloader::~TBaseloader() = default;

bool TBaseloader::Load() {
  try {
    FBinFile = std::make_unique<files::TBinaryFile>(
        FFileName, ReadsBlocksOnDemand() ? files::cmCacheOnDemand : files::cmInMemory, files::imFullIndex);
    ReadBlocks();
  } catch (const std::bad_alloc&) {
    // Not a damage of the file: the caller tells the user that memory ran
    // out.
    throw;
  } catch (const std::exception& error) {
    AddError(error.what());
  }
  // Messages that ReadBlocks records itself fail the load too, without an exception.
  return !HasErrors();
}

}  // namespace vrk::results
