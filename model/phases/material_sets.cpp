/*
 * Stores soil sets, beam sets and soil model definitions in lists that are searched from the front
 * by number, for models together with the library name. Add first searches with Get and appends
 * only when nothing is found, so a key stays unique as long as the numbers are not changed
 * afterwards. Items live on the heap, so references to them survive growth of a list.
 */
#include "model/phases/material_sets.h"

#include <cmath>

#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::model {

namespace {

// Turns a slot number into an array index: with 31 to 500, slot 31 gives 0 and slot 500 gives 469.
int CheckedSlot(int slot, int first, int last, const char* what) {
  if (slot < first || slot > last)
    throw runtime::EIndexOutOfBounds(std::string(what) + " slot " + std::to_string(slot) + " is outside " +
                                     std::to_string(first) + " to " + std::to_string(last));
  return slot - first;
}

}  // namespace

std::string& TSoilModelDef::ProLayNames(int slot) {
  return FProLayNames[CheckedSlot(slot, kFirstExtraSlot, kLastSlot, "Parameter name")];
}

std::string& TSoilModelDef::ProLayUnits(int slot) {
  return FProLayUnits[CheckedSlot(slot, kFirstExtraSlot, kLastSlot, "Parameter unit")];
}

TSoilMatSet::TSoilMatSet(std::int32_t num) : No(0) {
  // Checked before narrowing to 16 bits, where 65536 would turn into 0 and pass for another
  // material.
  if (num < 0 || num > 65535)
    throw runtime::ERangeError("Soil material number " + std::to_string(num) + " is outside 0 to 65535");
  No = static_cast<std::uint16_t>(num);
}

double TSoilMatSet::ProLay(int slot) const { return FProLay[CheckedSlot(slot, 1, kProLayCount, "Soil parameter")]; }

void TSoilMatSet::SetProLay(int slot, double value) {
  FProLay[CheckedSlot(slot, 1, kProLayCount, "Soil parameter")] = value;
}

double TSoilMatSet::InitialVoidRatio() const {
  const double n = ProLay(kPorositySlot);
  // A porosity of 0.2 gives 0.25; close to 1 the divisor would vanish, hence the fixed large
  // value.
  return std::fabs(n - 1) > 1e-10 ? n / (1 - n) : 1e100;
}

TBeamMatSet* TBeamMatSetList::Get(std::int32_t matNum) const {
  for (const auto& set : FItems)
    if (set->No == matNum) return set.get();
  return nullptr;
}

TBeamMatSet& TBeamMatSetList::Add(std::int32_t matNum) {
  if (TBeamMatSet* existing = Get(matNum)) return *existing;
  return *FItems.emplace_back(std::make_unique<TBeamMatSet>(matNum));
}

TSoilModelDef* TSoilModelDefList::Get(const std::string& dllName, std::int32_t modelID) const {
  for (const auto& def : FItems)
    if (def->No == modelID && def->DLL == dllName) return def.get();
  return nullptr;
}

TSoilModelDef& TSoilModelDefList::Add(const std::string& modelName, std::int32_t modelID, const std::string& dllName) {
  if (TSoilModelDef* existing = Get(dllName, modelID)) return *existing;
  return *FItems.emplace_back(std::make_unique<TSoilModelDef>(modelName, dllName, modelID));
}

bool TSoilMatSetListEnumerator::MoveNext() {
  // Count is signed, so an empty list compares -1 with -1 and ends at once.
  if (FIndex >= FList.Count() - 1) return false;
  ++FIndex;
  return true;
}

// Before the first MoveNext the index is -1, which GetSoilMatSet rejects.
TSoilMatSet& TSoilMatSetListEnumerator::Current() const { return FList.GetSoilMatSet(FIndex); }

TSoilMatSet* TSoilMatSetList::Get(std::int32_t matNum) const {
  for (const auto& set : FItems)
    if (set->No == matNum) return set.get();
  return nullptr;
}

TSoilMatSet& TSoilMatSetList::Add(std::int32_t matNum) {
  if (TSoilMatSet* existing = Get(matNum)) return *existing;
  // A number that the constructor rejects raises before the list is changed.
  return *FItems.emplace_back(std::make_unique<TSoilMatSet>(matNum));
}

TSoilMatSet& TSoilMatSetList::GetSoilMatSet(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
  return *FItems[static_cast<std::size_t>(index)];
}

std::string TSoilMatSetList::GetMatDescription(std::int32_t matNum) const {
  const TSoilMatSet* set = Get(matNum);
  return set ? set->Name : runtime::TranslateUiText("Unknown");
}

}  // namespace vrk::model
