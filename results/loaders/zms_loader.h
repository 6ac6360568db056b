#pragma once
// TZmsLoader reads the 3D mesh file ".zms" into the data model: the soil
// clusters, the nodes, the soil elements (created on the loading thread,
// then completed in parallel, see soil_element_completion.h), the fixities
// of a freshly generated mesh, and then the structures, loads, wells and
// drains, which it hands to the data model's structure builder.
//
// The 3D input file must have been read first: its element count and
// nodes per element fix the size of the connectivity block. Problems become
// message lines of the loader (see TBaseloader); the first one stops every
// later reader, and what the readers before it wrote stays in the model.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/mesh/cluster.h"
#include "results/loaders/base_mesh_loader.h"

namespace vrk::results {

class TZmsLoader : public TBaseMeshLoader {
 public:
  TZmsLoader(std::string fileName, TDataModel& dataModel) : TBaseMeshLoader(std::move(fileName), dataModel, "ZMS") {}

 protected:
  void ReadBlocks() override;
  // The mesh's blocks are read once each, straight from the file.
  bool ReadsBlocksOnDemand() const override { return true; }

 private:
  // Soil mesh and fixities.
  void ReadClusters();
  void ReadNodeCoordinates();
  void ReadSoilElements();
  void BuildClusterBlock(std::int32_t soilElements);
  void ReadFixities();
  // Structures, loads and hydraulic conditions.
  void ReadBeams();
  void ReadPlates();
  void ReadGeoGrids();
  void ReadInterfaces();
  void ReadPointSupports();
  void ReadEmbeddedPiles();
  void ReadPileBasePoints();
  void ReadAnchors();
  void ReadLoads(model::TStructureType structureType, std::string_view connectivityName, std::string_view valueName);
  void ReadLoadValues(model::TStructureType structureType, std::span<const double> values);
  void ReadWellsAndDrains();

  // Entry i: the cluster of the soil element at zero-based index i; null
  // when none. Lives only during the load.
  std::vector<model::TCluster*> FClusterBlock;
};

}  // namespace vrk::results
