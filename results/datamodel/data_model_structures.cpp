// The structure side of the data model: per-type lists and global IDs,
// post-processed geometry, stress-point numbering, magnitude extents of
// loads and reactions, and the enable switches.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/structures/connectivity_smoother.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace vrk::model;

model::TStructureList& TDataModel::GetStructureTypeList(TStructureType structureType) {
  if (structureType >= kStructureTypeCount)
    throw runtime::EIndexOutOfBounds("structure type " + std::to_string(static_cast<int>(structureType)) +
                                     " is not one of the " + std::to_string(kStructureTypeCount) + " types");
  return FStructureTypeList[structureType];
}

void TDataModel::InitializeStructuralElements() {
  model::TStructureBuilder& builder = *FStructureBuilder;
  FStructureExists[fsBeam] = builder.BuildBeams();
  FStructureExists[fsPlate] = builder.BuildPlates();
  FStructureExists[fsGeoGrid] = builder.BuildGeoGrids();
  FAxisStrCount = FStructureList.Count();
  FStructureExists[fsInterface] = builder.BuildInterfaces(FGenInfo->NrNodesPerElement == 10 ? 6 : 8);
  FStructureExists[fsPointSupport] = builder.BuildPointSupportElements();
  FStructureExists[fsEmbeddedPile] = builder.BuildEmbeddedPileAndAnchorGroutBodys();
  FStructureExists[fsAnchorGroutBody] = builder.BuildAnchers();
  if (FStructureExists[fsEmbeddedPile] || FStructureExists[fsAnchorGroutBody]) ++FAxisStrCount;
  builder.Clear();
}

void TDataModel::PostProcessStructures() {
  for (TStructure* structure : FStructureList) structure->PostProcess();
  TConnectivityDisplacementData& connectivity = FResultData->ConnectivityDisplacementData();
  connectivity.Clear();
  connectivity.Fill(FIs3D, FStructureList);
  connectivity.Normalize();
  if (!FIs3D && FSoilElementList.Count() > 0)
    TConnectivitySmoother().Execute(connectivity, FSoilElementList, FIs3D, FGenInfo->NrNodesPerElement);
  DetermineMaxLineLength();
}

void TDataModel::DetermineMaxLineLength() {
  double maxLength = 0;
  for (const TStructure* structure : FStructureList) {
    switch (structure->StructureType()) {
      case fsBeam:
      case fsPlate2D:
      case fsWell:
      case fsDrain:
      case fsEmbeddedPile:
      case fsGeoGrid2D:
      case fsEmbeddedPileRow: break;
      case fsInterface:
        if (!FIs3D) break;
        continue;
      default: continue;
    }
    maxLength = std::max(maxLength, structure->GetAreaLength());
  }
  FResultData->SetMaxLineLength(maxLength);
}

void TDataModel::FillStructureTypeList() {
  for (TStructureList& list : FStructureTypeList) list.Clear();
  for (int i = 0; i < FStructureList.Count(); ++i) {
    TStructure* structure = FStructureList.Items(i);
    GetStructureTypeList(structure->StructureType()).Add(structure);
    structure->SetGlobalID(i);
  }
}

void TDataModel::AssignStructureStressPointIDs() {
  // Structure stress points are numbered after all soil stress points.
  std::int32_t counter = FSoilSetUp.StressPointCount() + 1;
  for (TStructure* structure : FStructureList)
    for (int k = 0; k < structure->NrStressPoints(); ++k) structure->GetStressPoints(k)->SetGlobalID(counter++);
}

void TDataModel::DetermineMagnitudeExtents(TMagnitudeType magnitudeType, TStructureType structureType,
                                           TContourType first, TContourType second, double minimumStart) {
  double minimum = minimumStart;
  double maximum = -1e100;
  for (TStructure* structure : GetStructureTypeList(structureType)) {
    if (!structure->Enabled()) continue;
    for (TNode* node : structure->Nodes()) {
      double value = GetStructureNodeContourTypeData(first, structure, node, stNormalSmoothing, false);
      if (second != ctNone) value += GetStructureNodeContourTypeData(second, structure, node, stNormalSmoothing, false);
      const double a = std::fabs(value);
      if (!(a > minimum)) minimum = a;
      if (!(a < maximum)) maximum = a;
    }
  }
  FMagnitudeExtents.SetMinimum(magnitudeType, minimum);
  FMagnitudeExtents.SetMaximum(magnitudeType, maximum);
}

void TDataModel::DetermineAllMagnitudeExtents() {
  DetermineMagnitudeExtents(mtPointLoad, fsPointLoad, ctF, ctFdyn, 0);
  DetermineMagnitudeExtents(mtLineLoad, fsLineLoad, ctq, ctqdyn, 0);
  DetermineMagnitudeExtents(mtAreaLoad, fsDistLoad, ctsig, ctsigdyn, 0);
  DetermineMagnitudeExtents(mtWaterLoad, fsWDistLoad, ctWaterLoad, ctNone, 0);
  DetermineMagnitudeExtents(mtPrescDispl, fsPrediscDispl, ctPrescribedDisplacement, ctPrescribedDisplacementDynamic, 0);
  DetermineMagnitudeExtents(mtReactionForce, fsPrediscDispl, ctReactionForce, ctNone, 0);
  DetermineMagnitudeExtents(mtBendingMomentX, fsPointLoad, ctMx, ctMxdyn, 1e100);
  DetermineMagnitudeExtents(mtBendingMomentY, fsPointLoad, ctMy, ctMydyn, 1e100);
  DetermineMagnitudeExtents(mtBendingMomentZ, fsPointLoad, ctMz, ctMzdyn, 1e100);
}

void TDataModel::InitializeActiveLoadsCounters() {
  FHasLoads = std::any_of(FStructureList.begin(), FStructureList.end(), [](const TStructure* s) {
    return s->StructureType() == fsDistLoad || s->StructureType() == fsLineLoad || s->StructureType() == fsPointLoad;
  });
}

void TDataModel::FixInterfaceMat() {
  for (TStructure* structure : GetStructureTypeList(fsInterface)) {
    auto* interface = dynamic_cast<TStructureInterface*>(structure);
    if (interface == nullptr || interface->SoilElem() == nullptr) continue;
    const std::int32_t matSet = interface->MaterialID();
    if (std::abs(static_cast<std::int64_t>(matSet)) <= 999999) continue;
    const TCluster* cluster = interface->SoilElem()->Cluster();
    const std::int32_t soilMaterial = cluster == nullptr ? 0 : std::abs(cluster->SoilMatNo());
    interface->SetMaterialID(matSet < 0 ? -soilMaterial : soilMaterial);
  }
}

void TDataModel::FixGroutMaterials() {
  if (!FStructureMaterialCounter) return;
  const int pileMaterials = FStructureMaterialCounter(fsEmbeddedPile);
  for (TStructure* structure : FStructureList)
    if (structure->StructureType() == fsAnchorGroutBody && structure->MaterialID() >= pileMaterials)
      structure->SetMaterialID(structure->MaterialID() - pileMaterials);
}

void TDataModel::BuildEmbeddedPileRowSoilLink() {
  for (TStructure* structure : GetStructureTypeList(fsEmbeddedPileRow)) {
    auto* row = dynamic_cast<TStructureEmbeddedBeam*>(structure);
    if (row == nullptr) continue;
    TSoilElem* soil1 = nullptr;
    TSoilElem* soil2 = nullptr;
    int side1 = 0, side2 = 0;
    FSoilStructureLink.GetLinkedSoil(row, soil1, soil2, side1, side2);
    row->SetSoil1(soil1);
    row->SetSoil2(soil2);
  }
}

void TDataModel::ClearStructureForces() {
  for (TStructure* structure : FStructureList) structure->Forces().Clear();
}

void TDataModel::SwitchOnAllStructures() {
  for (TStructure* structure : FStructureList) structure->SetEnabled(true);
}

void TDataModel::SwitchOffAllStructures() {
  for (TStructure* structure : FStructureList) {
    switch (structure->StructureType()) {
      case fsDistLoad:
      case fsLineLoad:
      case fsPointLoad:
      case fsWDistLoad:
      case fsVolumePile: break;
      default: structure->SetEnabled(false);
    }
  }
}

std::vector<int> TDataModel::GetAllStructureIndices(TStructureType structureType, bool filterInactive) const {
  std::vector<int> indices;
  for (int i = 0; i < FStructureList.Count(); ++i) {
    const TStructure* structure = FStructureList.Items(i);
    if (structure->StructureType() == structureType && (!filterInactive || structure->Enabled())) indices.push_back(i);
  }
  return indices;
}

TStructure* TDataModel::GetNodeStructure(const TNode* node) const {
  for (TStructure* structure : FStructureList)
    if (std::find(structure->Nodes().begin(), structure->Nodes().end(), node) != structure->Nodes().end())
      return structure;
  return nullptr;
}

bool TDataModel::GetHasMovingLoads() const {
  return std::any_of(FStructureList.begin(), FStructureList.end(), [](const TStructure* s) {
    const auto* load = dynamic_cast<const TStructureLoad*>(s);
    return load != nullptr && load->Enabled() && load->IsMovingLoad();
  });
}

}  // namespace vrk::results
