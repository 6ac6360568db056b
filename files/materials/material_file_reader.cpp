/*
 * Fills a material list from a material file. Read clears the list if asked, opens the file and
 * runs ReadSteps, whose methods look up their blocks by name and skip the step when the block is
 * absent. ReadUnits prepares FStorageUnitConverter, ReadSoilSets creates the soil materials with
 * it, and later steps attach colours, names, comments and GUIDs by position, so the sets must
 * exist by then. FMaterials and FSettings are set at the start of Read and shared by the steps.
 * NumberMaterials runs last, once the file is closed.
 */
#include "files/materials/material_file_reader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "files/materials/material_file_blocks.h"
#include "files/materials/material_property_writes.h"
#include "materials/base/material_queries.h"
#include "materials/base/soil_model_names.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/user_defined_strategy.h"
#include "materials/soil/udsm/user_dlls.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/standard_properties.h"
#include "objectmodel/table_property.h"

namespace vrk::files {

using materials::TMatPropKind;
using materials::TVrkMaterial;
using materials::TVrkMaterialListFilter;
namespace writes = material_writes;

namespace {

// Kernel soil-model numbers 21 to 30 are the ten slots of user-defined models.
constexpr int kFirstUserDefinedKernelModel = 21;
// Inclusive bound: model 30 is the tenth slot, with index 9.
constexpr int kLastUserDefinedKernelModel = 30;
// The suction table of a soil set: 20 rows from this array index on.
constexpr int kPsiPermSatFirstIndex = 120;
constexpr int kPsiPermSatRows = 20;

// Older files name only length, force and time; the mass unit then follows
// the force unit.
std::string MassUnitOfForceUnit(const std::string& force) {
  // Built once, on the first call. A force unit not listed here gives an empty string, which
  // ReadUnits takes as "leave the mass unit alone"; "kN" gives "t".
  static const std::map<std::string, std::string> kMassUnits = {
      {"N", "kg"}, {"kN", "t"}, {"MN", "kt"}, {"lbf", "lb"}, {"kip", "klb"}};
  const auto found = kMassUnits.find(force);
  return found != kMassUnits.end() ? found->second : std::string();
}

// The drainage candidates of a soil code without a drainage block, first
// choice first.
std::vector<materials::TDrainageSetting> DrainageCandidates(int code) {
  // The code is the hundreds part of a soil code. Any value other than 1, 2 or 3, including 0, has
  // no candidates.
  switch (code) {
    case 1: return {materials::dsDrained, materials::dsNonPorous, materials::dsUndrainedA};
    case 2: return {materials::dsUndrainedA, materials::dsNonPorous, materials::dsDrained};
    case 3: return {materials::dsNonPorous, materials::dsDrained, materials::dsUndrainedA};
    default: return {};
  }
}

// The manager's revert lock and the list's undo snapshot for the whole read.
class TReadScope {
 public:
  // The list may have no object manager, in which case only the undo snapshot is opened.
  explicit TReadScope(materials::TVrkMaterialList& list) : FList(list), FManager(list.ObjectManager()) {
    if (FManager != nullptr) FManager->LockRevert();
    FList.BeginUndoSnapshot("");
  }
  // Closes in reverse order of opening. Being a destructor, it also runs when a read step throws,
  // so neither the lock nor the snapshot stays open.
  ~TReadScope() {
    FList.EndUndoSnapshot();
    if (FManager != nullptr) FManager->UnlockRevert();
  }
  // A copy would end the snapshot and release the lock a second time.
  TReadScope(const TReadScope&) = delete;
  TReadScope& operator=(const TReadScope&) = delete;

 private:
  materials::TVrkMaterialList& FList;
  objectmodel::TVrkObjectManager* FManager;
};

}  // namespace

TMaterialFileReader::TMaterialFileReader(std::string materialFileName,
                                         const runtime::units::TUnitConverter* unitConverter)
    : FMaterialFileName(std::move(materialFileName)),
      FStorageUnitConverter(std::make_unique<runtime::units::TUnitConverter>()) {
  // The units are copied into a converter of the reader's own, so ReadUnits can change them
  // without touching the caller's. They remain in force for a file that has no UNITS__ block.
  if (unitConverter != nullptr) FStorageUnitConverter->CopyUnitsFrom(*unitConverter);
}

TMaterialFileReader::~TMaterialFileReader() = default;

bool TMaterialFileReader::Read(materials::TVrkMaterialList& materials, bool clearMaterials,
                               const TMaterialFileReaderSettings& settings) {
  FMaterials = &materials;
  // Clearing happens before TReadScope opens, so it is not part of the undo snapshot, and before
  // the file is looked for, so the list ends up empty even if there is no file. The catch keeps
  // BeginUpdate and EndUpdate paired when Clear throws.
  if (clearMaterials) {
    materials.BeginUpdate();
    try {
      materials.Clear();
    } catch (...) {
      materials.EndUpdate();
      throw;
    }
    materials.EndUpdate();
  }
  FSettings = settings;
  std::error_code error;
  // The overload with an error code reports a failed lookup as false instead of throwing. A
  // missing path or a directory therefore ends the read here without an exception.
  if (!std::filesystem::is_regular_file(FMaterialFileName, error)) return true;
  {
    // Encloses both the reading and the numbering. If a step throws, the file closes first, then
    // this scope, and NumberMaterials is skipped.
    TReadScope scope(materials);
    {
      // The file is released before the sets are numbered, also on failure.
      TBinaryFile file(FMaterialFileName, cmInMemory, imFullIndex);
      TMaterialFileBlocks blocks(file, FMaterialFileName);
      ReadSteps(blocks, clearMaterials);
      ReadAdditionalValues(blocks);
    }
    NumberMaterials();
  }
  return true;
}

// The order matters. Units come first because ReadSoilSets converts values with them. Sets precede
// everything matched by position. GUIDs come last because ReadGUIDs can take materials out of the
// list, which would shift the positions that names, colours and comments rely on.
void TMaterialFileReader::ReadSteps(TMaterialFileBlocks& blocks, bool clearMaterials) {
  ReadUnits(blocks);
  ReadSoilSets(blocks);
  ReadSoilColours(blocks);
  ReadStructureSets(blocks);
  ReadMaterialIndices(blocks);
  ReadNames(blocks);
  ReadColours(blocks);
  ReadComments(blocks);
  // A cleared list takes the file's GUIDs even if the setting frsDontReadGUIDs is on.
  if (clearMaterials || !HasSetting(frsDontReadGUIDs)) ReadGUIDs(blocks);
}

void TMaterialFileReader::ReadUnits(TMaterialFileBlocks& blocks) {
  TTextBlock* units = blocks.Texts("UNITS__");
  if (units == nullptr) return;
  if (units->Count() < 3) blocks.Fail(*units, "holds " + std::to_string(units->Count()) + " lines, 3 expected");
  const std::string length = units->GetStringValue(0);
  const std::string force = units->GetStringValue(1);
  const std::string time = units->GetStringValue(2);
  // These values serve blocks of exactly three lines. From four lines on, all four are replaced,
  // including the mass unit derived from the force unit.
  std::string temperature = "K";
  std::string energy = "kJ";
  std::string power = "kW";
  std::string mass = MassUnitOfForceUnit(force);
  if (units->Count() >= 4) {
    temperature = units->GetStringValue(3);
    // A line that is not there becomes an empty string, which is skipped below. With 5 lines,
    // temperature and energy are set, while power and mass get no call of their own.
    energy = units->Count() > 4 ? units->GetStringValue(4) : std::string();
    power = units->Count() > 5 ? units->GetStringValue(5) : std::string();
    mass = units->Count() > 6 ? units->GetStringValue(6) : std::string();
  }
  runtime::units::TUnitConverter& converter = *FStorageUnitConverter;
  // Length, time and force are required and set even when empty; the other four are optional. A
  // unit the converter rejects is reported as an error of the UNITS__ block.
  try {
    converter.Length().SetProjectUnit(length);
    converter.Time().SetProjectUnit(time);
    converter.SetForceProjectUnit(force);
    if (!temperature.empty()) converter.Temperature().SetProjectUnit(temperature);
    if (!energy.empty()) converter.Energy().SetProjectUnit(energy);
    if (!power.empty()) converter.Power().SetProjectUnit(power);
    if (!mass.empty()) converter.Mass().SetProjectUnit(mass);
  } catch (const runtime::EVrkError& unitError) {
    blocks.Fail(*units, unitError.what());
  }
}

// Creates one material per integer in PROLAYS. The integer packs the kernel model and the drainage
// code, the double block of the same name holds the parameters, and further blocks supply
// libraries, model names, drainage and identification. Each set is filled with parameter updates
// suspended and then re-initialized, also on failure.
void TMaterialFileReader::ReadSoilSets(TMaterialFileBlocks& blocks) {
  TIntegerBlock* codes = blocks.Integers("PROLAYS");
  if (codes == nullptr) return;
  TDoubleBlock* values = blocks.Doubles("PROLAYS");
  TByteBlock* names = blocks.Bytes("SOILNAM");
  TIntegerBlock* drainages = blocks.Integers("PROLAYD");
  TByteBlock* libraries = blocks.Bytes("DLLNAME");
  TByteBlock* modelNames = blocks.Bytes("SMODNAM");
  const bool hasSoilExtras = blocks.Has("SOILXID", btInteger);
  const int setCount = codes->Count();
  // The value block is parameter-major: all sets' values of array index 0,
  // then those of index 1, and so on. Positions past its end read as 0.
  std::vector<double> soilValues;
  if (values != nullptr) soilValues = blocks.DoubleRange(*values, 0, values->Count(), "the soil values");
  // With 3 sets, array index 2 of set 1 is at 2 * 3 + 1 = 7. The 64-bit index keeps the product
  // from overflowing.
  const auto valueAt = [&](std::int64_t arrayIndex, int set) {
    const std::int64_t position = arrayIndex * setCount + set;
    return position >= 0 && position < static_cast<std::int64_t>(soilValues.size())
               ? soilValues[static_cast<std::size_t>(position)]
               : 0.0;
  };
  // Both counters are separate from the set number, since DLLNAME and SMODNAM are consumed by
  // user-defined sets only. DLLNAME advances for each such set, SMODNAM only when a new pair of
  // library and model number turns up.
  int libraryCounter = 0;
  int modelNameCounter = 0;
  std::map<std::string, std::string> modelNameCache;
  for (int set = 0; set < setCount; ++set) {
    const int code = codes->GetValue(set);
    // Code 203 gives model 3 and drainage code 2. Adding 100 before the second remainder keeps a
    // negative code in 0 to 99: -5 gives 95.
    const int kernelModel = ((code % 100) + 100) % 100;
    const int drainageCode = code / 100;
    TVrkMaterial* material = FMaterials->CreateMaterial(&materials::TMatSoil::StaticClass(), true,
                                                        static_cast<materials::TSoilModelType>(kernelModel));
    // Null if the list created some other class; the soil-only steps below test for it.
    auto* soil = dynamic_cast<materials::TMatSoil*>(material);
    if (materials::GetMaterialSoilModel(*material) == materials::kUserDefinedSoilModel) {
      if (libraries == nullptr)
        blocks.Fail(*codes, "user-defined soil set " + std::to_string(set) + " without block DLLNAME B");
      const std::string library = materials::UserDLLs().UnMangleFileName(
          blocks.String(*libraries, libraryCounter, "library of soil set " + std::to_string(set)));
      // Advances even when the material has no user-defined strategy, so the next set still finds
      // its own string.
      ++libraryCounter;
      auto* strategy =
          soil != nullptr ? dynamic_cast<materials::TMatSoilUserDefinedStrategy*>(soil->Strategy()) : nullptr;
      if (strategy != nullptr) strategy->SetDLLName(library);
      // Sets sharing library and model number share one stored name. With non-empty names, sets
      // using models 21, 21 and 22 of one library read DLLNAME strings 0, 1 and 2, but SMODNAM
      // strings 0 and 1.
      const std::string key = library + std::to_string(kernelModel);
      std::string modelName;
      if (const auto cached = modelNameCache.find(key); cached != modelNameCache.end()) {
        modelName = cached->second;
      } else {
        if (modelNames == nullptr)
          blocks.Fail(*codes, "user-defined soil set " + std::to_string(set) + " without block SMODNAM B");
        modelName = blocks.String(*modelNames, modelNameCounter, "model name of soil set " + std::to_string(set));
        modelNameCache[key] = modelName;
        if (!modelName.empty()) ++modelNameCounter;
      }
      if (strategy != nullptr) strategy->SetUserModelName(modelName);
    }
    // Stays on while values arrive one by one; both the normal path and the catch switch it off
    // again.
    material->SetSuspendUpdatingParameters(true);
    try {
      material->Read([&](TVrkMaterial& target) {
        if (soil != nullptr) {
          if (auto* table = dynamic_cast<objectmodel::TIPTable*>(
                  target.GetIntrinsicPropertyByEnum(materials::ppTablePsiPermSat))) {
            // The rows must exist before values are put in. The table is stored row by row: with 2
            // columns, row 3 and column 1 come from array index 120 + 6 + 1 = 127.
            table->SetRowCount(kPsiPermSatRows);
            const int columns = table->ColCount();
            for (int row = 0; row < kPsiPermSatRows; ++row)
              for (int column = 0; column < columns; ++column)
                table->SetValue(row, column, valueAt(kPsiPermSatFirstIndex + row * columns + column, set));
          }
        }
        for (materials::TMatParameter* parameter : target.MaterialParameters()) {
          // A negative index marks a parameter without a place in the value block, so it is left
          // as it is. The converter passed here carries the units found by ReadUnits.
          if (parameter->IndexInArray() >= 0)
            target.SetValueFromSaved(*parameter, FStorageUnitConverter.get(), valueAt(parameter->IndexInArray(), set));
        }
      });
      material->SetSoilModel(
          materials::KernelSoilModelToSoilModelValue(static_cast<materials::TSoilModelType>(kernelModel)));
      if (soil != nullptr) {
        const bool userSlot = kernelModel >= kFirstUserDefinedKernelModel && kernelModel <= kLastUserDefinedKernelModel;
        // Model 23 becomes index 2; a model outside the ten slots gets 0.
        soil->SetChoice(materials::ppUserDefinedIndex, userSlot ? kernelModel - kFirstUserDefinedKernelModel : 0);
        auto* drainage =
            dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(materials::ppDrainage));
        // An explicit PROLAYD value takes precedence over the drainage code packed into the soil
        // code.
        if (drainage != nullptr && drainages != nullptr) {
          drainage->SetIntValue(blocks.Integer(*drainages, set, "drainage of soil set " + std::to_string(set)));
        } else if (drainage != nullptr) {
          for (materials::TDrainageSetting candidate : DrainageCandidates(drainageCode)) {
            if (!drainage->IsDisabledIntValue(candidate)) {
              drainage->SetIntValue(candidate);
              break;
            }
          }
          drainage->SetIntValue(soil->GetRecommendedDrainageSetting());
        }
      }
      material->SetIdentification(
          names != nullptr ? blocks.String(*names, set, "name of soil set " + std::to_string(set)) : std::string());
      // Without a SOILXID block, ppRInterRsdStrength takes over the value of ppRInter. This has to
      // follow the Read call above, which fills ppRInter.
      if (!hasSoilExtras)
        material->SetParameterValue(materials::ppRInterRsdStrength, material->GetParameterValue(materials::ppRInter));
    } catch (...) {
      // The material is already in the list, so it is brought through the same closing steps as a
      // successful set before the exception goes on. An exception from those steps is swallowed,
      // so the first one reaches the caller.
      material->SetSuspendUpdatingParameters(false);
      try {
        if (soil != nullptr && soil->Strategy() != nullptr) soil->ReinitializeManualOrAutomatic();
        material->UpdateParameters(materials::ppInitialize);
      } catch (...) {
        // The failure of the set is the one to report.
      }
      throw;
    }
    material->SetSuspendUpdatingParameters(false);
    // A kernel model number this program has no model for leaves the set
    // without strategy: it is read and shown, without K0 re-derivation.
    if (soil != nullptr && soil->Strategy() != nullptr) soil->ReinitializeManualOrAutomatic();
    material->UpdateParameters(materials::ppInitialize);
  }
}

void TMaterialFileReader::ReadSoilColours(TMaterialFileBlocks& blocks) {
  TIntegerBlock* colours = blocks.Integers("DBASEID");
  if (colours == nullptr) return;
  const auto soils = FMaterials->CreateFilter({&materials::TMatSoil::StaticClass()});
  // The shorter side decides: surplus colours are ignored and surplus soils keep their colour.
  // ReadColours runs later and can overwrite these.
  const int count = std::min(colours->Count(), soils->Count());
  for (int position = 0; position < count; ++position)
    soils->GetMaterial(position)->SetColor(colours->GetValue(position));
}

void TMaterialFileReader::ReadMaterialIndices(TMaterialFileBlocks& blocks) {
  TTextBlock* indices = blocks.Texts("MATINDX");
  if (indices == nullptr) return;
  for (int line = 0; line < indices->Count(); ++line) {
    FMaterials->MarkMatIndexAsUsed(line);
    const objectmodel::TUniqueID id = blocks.Guid(*indices, line);
    if (id.IsEmpty()) continue;
    const int position = FMaterials->IndexOfID(id);
    if (position >= 0) FMaterials->GetMaterial(position)->SetMatIndex(line);
  }
}

void TMaterialFileReader::ReadNames(TMaterialFileBlocks& blocks) {
  TTextBlock* names = blocks.Texts("NAMES__");
  if (names == nullptr) return;
  const auto sorted = TVrkMaterialListFilter::CreateSorted(*FMaterials);
  // Sets beyond the last line get an empty name rather than keeping their current one.
  for (int set = 0; set < sorted->Count(); ++set)
    sorted->GetMaterial(set)->SetName(set < names->Count() ? names->GetStringValue(set) : std::string());
}

void TMaterialFileReader::ReadColours(TMaterialFileBlocks& blocks) {
  TIntegerBlock* colours = blocks.Integers("COLOURS");
  // COLOURS is used only if there is no integer block COLORS_ in the file.
  if (colours == nullptr || blocks.Has("COLORS_", btInteger)) return;
  const auto sorted = TVrkMaterialListFilter::CreateSorted(*FMaterials);
  // All or nothing: a block with fewer colours than sets is ignored, so the sets keep the colours
  // they have.
  if (colours->Count() < sorted->Count()) return;
  for (int set = 0; set < sorted->Count(); ++set) sorted->GetMaterial(set)->SetColor(colours->GetValue(set));
}

void TMaterialFileReader::ReadComments(TMaterialFileBlocks& blocks) {
  TTextBlock* comments = blocks.Texts("COMMENT");
  if (comments == nullptr) return;
  const auto sorted = TVrkMaterialListFilter::CreateSorted(*FMaterials);
  // As with names, a set without a line has its comment emptied.
  for (int set = 0; set < sorted->Count(); ++set) {
    sorted->GetMaterial(set)->Set(objectmodel::standard_properties::Comments,
                                  set < comments->Count() ? comments->GetStringValue(set) : std::string());
  }
}

void TMaterialFileReader::ReadGUIDs(TMaterialFileBlocks& blocks) {
  TTextBlock* guids = blocks.Texts("GUIDS__");
  if (guids == nullptr) return;
  objectmodel::TUniqueIDList ids;
  for (int line = 0; line < guids->Count(); ++line) {
    const objectmodel::TUniqueID id = blocks.Guid(*guids, line);
    // A repeated GUID is kept once, so no two sets can be given the same id.
    if (ids.IndexOf(id) < 0) ids.Add(id);
  }
  // Only the project's own register: the global one would reach the
  // objects of other projects.
  objectmodel::TUniqueIDRegister& uidRegister = FMaterials->DefaultUIDRegister();
  const auto sorted = TVrkMaterialListFilter::CreateSorted(*FMaterials);
  // Runs from the last set to the first, because Extract takes a material out of the list and the
  // positions still to be visited lie before it. The smaller count bounds both lists; sets without
  // a GUID line keep their id.
  for (int set = std::min(ids.Count(), sorted->Count()) - 1; set >= 0; --set) {
    const objectmodel::TUniqueID id = ids.Get(set);
    TVrkMaterial* material = sorted->GetMaterial(set);
    const bool registered = uidRegister.HasID(id);
    // With this setting, a set whose GUID is already registered is dropped: it leaves the list and
    // is handed to a local owner that ends with this branch.
    if (registered && HasSetting(frsIgnoreMaterialsWithAlreadyUsedUniqueIDs)) {
      objectmodel::TVrkOwned<TVrkMaterial> removed(
          objectmodel::CheckedCast<TVrkMaterial>(FMaterials->Extract(material)));
      continue;
    }
    // The old entry has to go first, so that the id is free when this material takes it.
    if (registered) uidRegister.Delete(id);
    material->SetUniqueID(id);
  }
}

// Numbers the whole list, including materials that were there before the read. The first pass
// collects the distinct classes in order of appearance, skipping null items; the second counts
// from 1 within each class's filter, so a filter of three yields 1, 2 and 3.
void TMaterialFileReader::NumberMaterials() {
  std::vector<materials::TVrkMaterialClass> classes;
  for (objectmodel::TVrkObject* item : FMaterials->Items()) {
    if (item == nullptr) continue;
    const materials::TVrkMaterialClass itemClass = &item->ClassType();
    if (std::find(classes.begin(), classes.end(), itemClass) == classes.end()) classes.push_back(itemClass);
  }
  for (materials::TVrkMaterialClass materialClass : classes) {
    const auto filter = FMaterials->CreateFilter({materialClass});
    for (int i = 0; i < filter->Count(); ++i) filter->GetMaterial(i)->SetNumber(i + 1);
  }
}

}  // namespace vrk::files
