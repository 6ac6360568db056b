/*
 * Holds the soil clusters' material assignment, activity and centre, and the two owning lists for
 * clusters and structure material sets. A cluster gets its material, colour and property summary
 * from the materials object it was given, and setting the material number is what refreshes them.
 * Both lists keep their items on the heap, so a returned reference stays valid while the list
 * grows and ends when its item is removed.
 */
#include "model/mesh/cluster.h"

#include <cmath>
#include <cstdlib>

#include "runtime/errors.h"
#include "runtime/translation.h"

namespace vrk::model {

TCluster::TCluster(std::int32_t no, const IClusterMaterials* materials) : FNo(no), FMaterialList(materials) {}

std::int32_t TCluster::SoilMatNo() const { return FMaterial == nullptr ? 0 : std::abs(FSoilMatNo); }

void TCluster::SetSoilMatNo(std::int32_t value) {
  // The sign counts: going from 5 to -5 is a change and hides the cluster, while going back to 5
  // leaves DoDraw false.
  if (value == FSoilMatNo) return;
  FSoilMatNo = value;
  FMaterial = FMaterialList ? FMaterialList->GetSoilMaterialByNumber(std::abs(value)) : nullptr;
  // -1 means not looked up yet; SoilMatColor fills it on the next call.
  FSoilMatColor = -1;
  if (value < 0) FDoDraw = false;
  FMaterialProperties = FMaterialList ? FMaterialList->ReadSettings(FMaterial) : nullptr;
}

std::int32_t TCluster::SoilMatColor() const {
  if (FSoilMatColor == -1)
    FSoilMatColor = (FMaterial && FMaterialList) ? FMaterialList->GetColor(*FMaterial) : kDefaultSoilColor;
  return FSoilMatColor;
}

bool TCluster::IsActive() const {
  if (!FHasSoil) return false;
  for (const TSoilElem* element : FSoilElementList)
    if (element && !element->IsFiltered()) return element->IsActive();
  return false;
}

void TCluster::CalculateCenterPoint() {
  geometry::TVrkPointRec sum;
  double weights = 0;
  for (const TSoilElem* element : FSoilElementList) {
    if (!element) continue;
    sum = sum + element->Det() * element->GetCenterPoint();
    weights += element->Det();
  }
  // Dets 1 and 3 with centres at x = 0 and x = 4 give x = 12 / 4 = 3. The threshold prevents
  // dividing by a sum near zero.
  FCenterPoint = weights > 1e-10 ? (1.0 / weights) * sum : geometry::TVrkPointRec{};
}

// ---- TClusterList ----

TCluster& TClusterList::Add(std::unique_ptr<TCluster> cluster) {
  FItems.push_back(std::move(cluster));
  return *FItems.back();
}

TCluster& TClusterList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Cluster list index out of bounds (" + std::to_string(index) + ")");
  return *FItems[static_cast<std::size_t>(index)];
}

// Goes by list position alone; the ID stored in the cluster is not consulted.
TCluster& TClusterList::GetClusterByID(std::int32_t clusterID) const {
  if (clusterID < 1 || clusterID > Count())
    throw runtime::EIndexOutOfBounds("Cluster ID " + std::to_string(clusterID) + " is outside 1 to " +
                                     std::to_string(Count()));
  return *FItems[static_cast<std::size_t>(clusterID - 1)];
}

// ---- TQovMatSetList ----

TQovMatData& TQovMatSetList::Add() {
  FItems.push_back(std::make_unique<TQovMatData>());
  return *FItems.back();
}

TQovMatData& TQovMatSetList::GetMaterialSet(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Material set index out of bounds (" + std::to_string(index) + ")");
  return *FItems[static_cast<std::size_t>(index)];
}

int TQovMatSetList::CountNrTypes(std::uint8_t strType) const {
  int count = 0;
  for (const auto& set : FItems)
    if (set->StrID == strType) ++count;
  return count;
}

int TQovMatSetList::GetIndexType(std::uint8_t strType, int index) const {
  int seen = 0;
  // "seen" advances only on sets of the wanted kind: for kinds 4, 5, 4, index 1 of kind 4 gives
  // position 2.
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)]->StrID == strType && seen++ == index) return i;
  return -1;
}

std::string TQovMatSetList::GetMatDescription(std::uint8_t strID, std::int32_t matNr) const {
  for (const auto& set : FItems)
    if (set->StrID == strID && set->ID == matNr) return set->Name;
  return runtime::TranslateUiText("Unknown");
}

void TQovMatSetList::MergeAnchorGrout() {
  constexpr std::uint8_t kAnchor = 4, kGroutBody = 5;
  const int a = CountNrTypes(kGroutBody);
  const int b = CountNrTypes(kAnchor);
  if (a == 0 || b <= a) return;
  // With a = 2 and b = 5, grout body 1 takes anchor 4, then body 0 takes anchor 3. Running
  // backwards removes the last anchor each time, so the smaller ordinals still hold.
  for (int i = a - 1; i >= 0; --i) {
    TQovMatData& p = GetMaterialSet(GetIndexType(kGroutBody, i));
    const int qIndex = GetIndexType(kAnchor, b - a + i);
    const TQovMatData& q = GetMaterialSet(qIndex);
    p.B_Ex = q.B_Ex;
    p.B_A = q.B_A;
    p.B_Iz = q.B_Iz;
    p.B_Iy = q.B_Iy;
    p.B_Iyz = q.B_Iyz;
    p.P_TTop = q.P_TTop;
    p.P_TBottom = q.P_TBottom;
    // Solves area = pi * D^2 / 4 for D.
    p.D = std::sqrt(4 * q.B_A / 3.141592653589793);
    // Destroys the set "q" refers to, so it must follow the copying.
    FItems.erase(FItems.begin() + qIndex);
  }
}

}  // namespace vrk::model
