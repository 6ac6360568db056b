#pragma once
// TMaterialFileReader: reads the material block file of a calculated phase
// into a project's material list: units, soil sets with their parameter
// arrays and drainage, the structure sets of both block generations, names,
// colours, comments, GUIDs, material indices, the additional values keyed by
// GUID with their shared point tables, and the numbering per class.
//
// The reader only reads the file; it never writes it. Every count and
// position taken from the file is checked against the block it addresses
// (material_file_blocks.h); damage raises EMaterialFileError naming the
// file, the block and the value. Failures of the material objects pass
// through unchanged. The sets created before a failure stay in the list.
//
// GUIDs are looked up, deleted and given in the GUID register of the list's
// object manager (the global register only for a list without a manager),
// so that a load never reaches the objects of another project.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "materials/base/material_list.h"
#include "runtime/units.h"

namespace vrk::files {

class TMaterialFileBlocks;

enum TMaterialFileReaderSetting : std::uint8_t {
  // The GUID step is skipped, unless Read is asked to clear the list.
  frsDontReadGUIDs,
  // In the GUID step a set whose GUID is registered already is removed from
  // the list and freed.
  frsIgnoreMaterialsWithAlreadyUsedUniqueIDs,
  // Accepted; change nothing in reading.
  frsDontSetNumberOfLoadCases,
  frsExpandLoadCases,
};
using TMaterialFileReaderSettings = std::set<TMaterialFileReaderSetting>;

class TMaterialFileReader {
 public:
  // "unitConverter" (may be nil) gives the storage units used when the file
  // has no unit block; it is copied, not kept.
  TMaterialFileReader(std::string materialFileName, const runtime::units::TUnitConverter* unitConverter);
  ~TMaterialFileReader();
  TMaterialFileReader(const TMaterialFileReader&) = delete;
  TMaterialFileReader& operator=(const TMaterialFileReader&) = delete;

  const std::string& MaterialFileName() const { return FMaterialFileName; }
  void SetMaterialFileName(std::string value) { FMaterialFileName = std::move(value); }
  // The units the file's values are stored in (after Read: those of its
  // unit block).
  const runtime::units::TUnitConverter& StorageUnitConverter() const { return *FStorageUnitConverter; }

  // Reads the whole file into "materials" (emptied first when
  // "clearMaterials"); true, also for a missing file. Raises on failure
  // after the file was released, the list's undo snapshot ended and its
  // manager's revert unlocked. The list must outlive the call only.
  bool Read(materials::TVrkMaterialList& materials, bool clearMaterials, const TMaterialFileReaderSettings& settings);

 private:
  bool HasSetting(TMaterialFileReaderSetting setting) const { return FSettings.count(setting) != 0; }
  void ReadSteps(TMaterialFileBlocks& blocks, bool clearMaterials);
  void ReadUnits(TMaterialFileBlocks& blocks);
  void ReadSoilSets(TMaterialFileBlocks& blocks);
  void ReadSoilColours(TMaterialFileBlocks& blocks);
  void ReadMaterialIndices(TMaterialFileBlocks& blocks);
  void ReadNames(TMaterialFileBlocks& blocks);
  void ReadColours(TMaterialFileBlocks& blocks);
  void ReadComments(TMaterialFileBlocks& blocks);
  void ReadGUIDs(TMaterialFileBlocks& blocks);
  void NumberMaterials();
  // The structure families (structure_material_sets.cpp).
  void ReadStructureSets(TMaterialFileBlocks& blocks);
  // The values keyed by GUID (additional_material_values.cpp).
  void ReadAdditionalValues(TMaterialFileBlocks& blocks);

  std::string FMaterialFileName;
  materials::TVrkMaterialList* FMaterials = nullptr;
  std::unique_ptr<runtime::units::TUnitConverter> FStorageUnitConverter;
  TMaterialFileReaderSettings FSettings;
};

}  // namespace vrk::files
