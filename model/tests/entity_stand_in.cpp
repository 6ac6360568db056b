/*
 * Fills plain containers with a synthetic mesh, materials and structures, and answers the entity
 * model's lookups from them. Clusters hold only a material number, which is resolved when a lookup
 * asks for it. Material records go out under another pointer type and are cast back in the name
 * lookups, so these accept only pointers that came from MaterialPtr. The temporary file class ties
 * a folder on disk to an object's lifetime.
 */
#include "model/tests/entity_stand_in.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "model/elements/soil_elem_2d.h"

namespace vrk::model::testing {

void TEntityStandIn::BuildMesh(const std::vector<int>& clusterSizes, int nodeCount) {
  for (int i = 0; i < nodeCount; ++i) FNodes.Add(i, 0.0, 0.0);
  // Runs on across clusters: sizes {2, 1} give elements 0 and 1 to cluster 1 and element 2 to
  // cluster 2.
  std::int32_t elementID = 0;
  for (std::size_t c = 0; c < clusterSizes.size(); ++c) {
    auto cluster = std::make_unique<TCluster>(static_cast<std::int32_t>(c + 1), this);
    cluster->SetID(static_cast<std::int32_t>(c + 1));
    cluster->SetSoilMatNo(static_cast<std::int32_t>(c + 1));
    TCluster& added = FClusters.Add(std::move(cluster));
    for (int e = 0; e < clusterSizes[c]; ++e) {
      auto* element = new TSoilElem2D6Node(TSoilElem::TGlobalID::CreateFromZeroBasedIndex(elementID));
      element->SetCluster(&added);
      element->SetIsActive(true);
      FElements.Add(element);
      added.SoilElemList().Add(element);
      // Stress point numbers start at 1, so element 0 gets 1 to 3 and element 1 gets 4 to 6.
      for (int k = 1; k <= 3; ++k) FStressPoints.Add(elementID * 3 + k, 0.0, 0.0, 0.0);
      ++elementID;
    }
  }
}

// Names continue from the current size: a call with 2 and then one with 1 end at "Soil-3".
void TEntityStandIn::AddMaterials(int count) {
  for (int i = 0; i < count; ++i)
    FMaterials.push_back(std::make_unique<TStandInMaterial>(
        TStandInMaterial{"SoilMat", "Soil-" + std::to_string(FMaterials.size() + 1)}));
}

TStructure& TEntityStandIn::AddStructure(std::unique_ptr<TStructure> structure) {
  structure->SetGlobalID(FStructures.Count());
  return *FStructures.Add(std::move(structure));
}

// An index outside the list, negative ones included, makes at() throw std::out_of_range.
TVrkMaterial* TEntityStandIn::MaterialPtr(int index) const {
  // The entity model treats materials as opaque pointers.
  return reinterpret_cast<TVrkMaterial*>(FMaterials.at(static_cast<std::size_t>(index)).get());
}

std::vector<TStructure*> TEntityStandIn::GetStructureTypeList(TStructureType structureType) const {
  std::vector<TStructure*> result;
  for (TStructure* structure : FStructures)
    if (structure->StructureType() == structureType) result.push_back(structure);
  return result;
}

TVrkMaterial* TEntityStandIn::GetStructureMaterial(const TStructure& structure) const {
  auto it = StructureMaterials.find(&structure);
  return it == StructureMaterials.end() ? nullptr : MaterialPtr(it->second);
}

std::string TEntityStandIn::GetMaterialTypeName(const TVrkMaterial& material) const {
  return reinterpret_cast<const TStandInMaterial&>(material).TypeName;
}

std::string TEntityStandIn::GetMaterialName(const TVrkMaterial& material) const {
  return reinterpret_cast<const TStandInMaterial&>(material).Name;
}

std::string TEntityStandIn::GetEntityFileName(std::int32_t phase) const {
  auto it = EntityFiles.find(phase);
  return it == EntityFiles.end() ? "/nonexistent/entity/file.e" + std::to_string(phase) : it->second;
}

TVrkMaterial* TEntityStandIn::GetSoilMaterialByNumber(std::int32_t number) const {
  // Numbers are 1-based: 1 maps to index 0, while 0 and anything above the count give null.
  if (number < 1 || number > MaterialCount()) return nullptr;
  return MaterialPtr(number - 1);
}

TTempEntityFile::TTempEntityFile(const std::string& text) {
  static int counter = 0;
  // The process ID separates parallel test runs, the counter separates objects within one run.
  FFolder = (std::filesystem::temp_directory_path() /
             ("vrk_entities_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
                .string();
  std::filesystem::create_directories(FFolder);
  FPath = FFolder + "/data.e00";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // constructor returns.
  std::ofstream(FPath, std::ios::binary) << text;
}

TTempEntityFile::~TTempEntityFile() {
  std::error_code error;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(FFolder, error);
}

}  // namespace vrk::model::testing
