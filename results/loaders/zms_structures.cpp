// The structure, load, well and drain readers of TZmsLoader.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "results/loaders/zms_loader.h"

namespace vrk::results {

namespace {

template <class T>
bool ZmsHoldsValues(const std::optional<std::vector<T>>& values) {
  return values && !values->empty();
}

}  // namespace

void TZmsLoader::ReadBeams() {
  if (HasErrors()) return;
  const auto beams = InterimInts(*FBinFile, "FSBEAMC");
  if (!ZmsHoldsValues(beams)) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  builder.SetBeams(*beams);
  if (const auto chains = InterimInts(*FBinFile, "FSBEAMN"); ZmsHoldsValues(chains))
    builder.SetBeamChainNumbers(*chains);
  if (const auto axes = InterimDoubles(*FBinFile, "LOCAXPN"); ZmsHoldsValues(axes)) {
    // Three groups of nine values per element; the second holds the axes.
    std::vector<double> secondGroups(axes->size() / 3, 0.0);
    for (std::size_t i = 0; i < secondGroups.size() / 9; ++i)
      std::copy_n(axes->begin() + static_cast<std::ptrdiff_t>(27 * i + 9), 9,
                  secondGroups.begin() + static_cast<std::ptrdiff_t>(9 * i));
    builder.SetBeamLocalAxes(secondGroups);
  }
  if (const auto axes = InterimDoubles(*FBinFile, "LOCALCB"); ZmsHoldsValues(axes)) builder.SetBeamLocalAxes(*axes);
}

void TZmsLoader::ReadPlates() {
  if (HasErrors()) return;
  const auto plates = InterimInts(*FBinFile, "FSPLATC");
  if (!ZmsHoldsValues(plates)) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  builder.SetPlates(*plates);
  if (const auto chains = InterimInts(*FBinFile, "FSPLATN"); ZmsHoldsValues(chains))
    builder.SetPlateChainNumbers(*chains);
  if (const auto axes = InterimDoubles(*FBinFile, "LOCALCP"); ZmsHoldsValues(axes)) builder.SetPlateLocalAxes(*axes);
}

void TZmsLoader::ReadGeoGrids() {
  if (HasErrors()) return;
  const auto geoGrids = InterimInts(*FBinFile, "GEOGRDC");
  if (!ZmsHoldsValues(geoGrids)) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  builder.SetGeoGrids(*geoGrids);
  if (const auto chains = InterimInts(*FBinFile, "GEOGRDN"); ZmsHoldsValues(chains))
    builder.SetGeoGridChainNumbers(*chains);
  if (const auto axes = InterimDoubles(*FBinFile, "LOCALCG"); ZmsHoldsValues(axes))
    builder.SetGeoGridLocalAxes(*axes);
}

void TZmsLoader::ReadInterfaces() {
  if (HasErrors()) return;
  const auto interfaces = InterimInts(*FBinFile, "FSINTFA");
  if (!ZmsHoldsValues(interfaces)) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  // Present but empty still replaces what the input file gave.
  if (const auto chains = InterimInts(*FBinFile, "FSINTFN")) builder.SetInterfaceChainNumbers(*chains);
  if (const auto thicknesses = InterimDoubles(*FBinFile, "FSINTFA")) builder.SetInterfaceVThickness(*thicknesses);
  if (const auto axes = InterimDoubles(*FBinFile, "LOCALCI"); ZmsHoldsValues(axes))
    builder.SetInterfaceLocalAxes(*axes);
  builder.SetInterfaces(*interfaces);
}

void TZmsLoader::ReadPointSupports() {
  if (HasErrors()) return;
  const auto supports = InterimInts(*FBinFile, "FSSUP1C");
  if (!ZmsHoldsValues(supports)) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  builder.SetPointSupports(*supports);
  if (const auto chains = InterimInts(*FBinFile, "FSSUP1N"); ZmsHoldsValues(chains))
    builder.SetPointSupportChainNumbers(*chains);
}

void TZmsLoader::ReadEmbeddedPiles() {
  if (HasErrors()) return;
  const auto values = InterimInts(*FBinFile, "FSEPILC");
  if (!ZmsHoldsValues(values)) return;
  // Two leading values this viewer does not use, then per pile its element
  // count n (any sign) and n rows of three node numbers and a soil element.
  const std::int64_t count = static_cast<std::int64_t>(values->size());
  std::vector<model::TMshEmbeddedStructure> piles;
  std::int64_t p = 2;
  while (p < count) {
    const std::int64_t n = std::llabs(static_cast<std::int64_t>((*values)[static_cast<std::size_t>(p)]));
    ++p;
    if (count < p + 4 * n) {
      AddError(InterimWrongSize("ZMS.FSEPILCI"));
      return;
    }
    model::TMshEmbeddedStructure& pile = piles.emplace_back();
    pile.Nodes.resize(static_cast<std::size_t>(3 * n));
    pile.SoilElem.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int32_t* row = values->data() + p + 4 * i;
      std::copy_n(row, 3, pile.Nodes.begin() + static_cast<std::ptrdiff_t>(3 * i));
      pile.SoilElem[static_cast<std::size_t>(i)] = model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(row[3]);
    }
    p += 4 * n;
  }
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  if (const auto axes = InterimDoubles(*FBinFile, "LOCALCE"); ZmsHoldsValues(axes))
    builder.SetEmbeddedPileLocalAxes(*axes);
  builder.SetEmbeddedPilesAndAnchorGroutBodies(piles);
  // This mesh has no separate grout bodies.
  builder.SetNoGroutBodies(true);
}

void TZmsLoader::ReadPileBasePoints() {
  if (HasErrors()) return;
  const auto values = InterimDoubles(*FBinFile, "EPBASEP");
  if (!ZmsHoldsValues(values)) return;
  if (values->size() % 6 != 0) {
    AddError(InterimWrongSize("ZMS.EPBASEPR"));
    return;
  }
  auto& points = FDataModel->EmbeddedPileBuildList();
  points.clear();
  for (std::size_t i = 0; i < values->size(); i += 3)
    points.push_back(std::make_unique<geometry::TVrkPoint>((*values)[i], (*values)[i + 1], (*values)[i + 2]));
}

void TZmsLoader::ReadAnchors() {
  if (HasErrors()) return;
  auto values = InterimInts(*FBinFile, "NODANCH");
  if (!values) values = InterimInts(*FBinFile, "FSANCHC");
  if (!ZmsHoldsValues(values)) return;
  std::vector<model::TMshNodeToNodeAnchorConnectivities> anchors(values->size() / 2);
  for (std::size_t i = 0; i < anchors.size(); ++i) anchors[i].Nodes = {(*values)[2 * i], (*values)[2 * i + 1]};
  FDataModel->StructureBuilder().SetAnchors(anchors);
}

void TZmsLoader::ReadLoads(model::TStructureType structureType, std::string_view connectivityName,
                           std::string_view valueName) {
  if (HasErrors()) return;
  const auto connectivity = InterimInts(*FBinFile, connectivityName);
  if (!ZmsHoldsValues(connectivity)) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  bool exists = false;
  if (structureType == model::fsPointLoad) {
    builder.SetPointLoads(*connectivity);
    exists = builder.BuildPointLoads();
  } else if (structureType == model::fsLineLoad) {
    builder.SetLineLoads(*connectivity);
    exists = builder.BuildLineLoads();
  } else {
    builder.SetDistLoads(*connectivity);
    exists = builder.BuildDistLoads();
  }
  FDataModel->SetStructureExists(structureType, exists);
  if (FDataModel->CallType() != model::TCallType::GeneratedMesh) return;
  if (const auto values = InterimDoubles(*FBinFile, valueName); ZmsHoldsValues(values))
    ReadLoadValues(structureType, *values);
}

void TZmsLoader::ReadLoadValues(model::TStructureType structureType, std::span<const double> values) {
  const model::TStructureList& structures = FDataModel->StructureList();
  std::size_t expected = 0;
  for (int s = 0; s < structures.Count(); ++s)
    if (structures.Items(s)->StructureType() == structureType) expected += structures.Items(s)->NodeCount();
  if (values.size() != 3 * expected) {
    AddError(runtime::TranslateUiText("The number of loads differs from the number of expected loads."));
    return;
  }
  std::size_t r = 0;
  for (int s = 0; s < structures.Count(); ++s) {
    model::TStructure& structure = *structures.Items(s);
    if (structure.StructureType() != structureType) continue;
    double magnitude = 0;
    for (int node = 0; node < structure.NodeCount(); ++node, ++r) {
      const geometry::TVrkPointRec load{values[3 * r], values[3 * r + 1], values[3 * r + 2]};
      structure.Forces().Add(structure.GetConnec(node)).SetResultVector(model::TStructureForces::rtvLoad, load);
      magnitude += std::abs(load.X) + std::abs(load.Y) + std::abs(load.Z);
    }
    structure.SetEnabled(magnitude > 1e-5);
  }
}

void TZmsLoader::ReadWellsAndDrains() {
  if (HasErrors()) return;
  model::TStructureBuilder& builder = FDataModel->StructureBuilder();
  const int sideNodes = FDataModel->GenInfo().NrSideNodes;
  if (const auto wells = InterimInts(*FBinFile, "WELLSCO"); ZmsHoldsValues(wells))
    builder.Build3DWells(*wells, sideNodes);
  if (HasErrors()) return;
  if (const auto drains = InterimInts(*FBinFile, "DRAINLC"); ZmsHoldsValues(drains))
    builder.Build3DLineDrains(*drains, sideNodes);
  if (HasErrors()) return;
  if (const auto drains = InterimInts(*FBinFile, "DRAINSC"); ZmsHoldsValues(drains))
    builder.Build3DSurfaceDrains(*drains);
}

}  // namespace vrk::results
