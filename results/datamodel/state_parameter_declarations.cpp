/*
 * Keeps the table of state parameters the soil materials' user-defined models declare, plus a
 * count of state parameters per material number. Control runs in a fixed order:
 * ResetStateParameterCounts sizes the count table, SetStateParameterCount fills it, and
 * BuildStateParameterDeclarations turns the counts into one list in which materials with the same
 * model key share a block of consecutive global indices. The build then writes offset and count to
 * the clusters and checks the numbering. Lookups use the global index as the position in that
 * list, so the order of adding is part of the result.
 */
#include "results/datamodel/state_parameter_declarations.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "model/mesh/cluster.h"
#include "model/model_errors.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

// Compares without regard to case, byte by byte. The sizes are compared first because std::equal
// takes its length from "a" alone and would read past a shorter "b".
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for the negative values a plain char can
           // hold for bytes of 0x80 and above.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// One UTF-8 character starting at "pos": its code point and length. A
// broken sequence gives one byte of code 0x80, which is never kept.
std::pair<std::uint32_t, std::size_t> NextCodePoint(const std::string& text, std::size_t pos) {
  // "pos" must lie inside the text. The lead byte's high bits give the length: 110 starts two
  // bytes, 1110 three, 11110 four.
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) return {0x80, 1};  // invalid: never kept
  // The mask strips the length bits: for 0xCE 0xB1 it leaves 0x0E, and the loop makes (14 << 6) |
  // 0x31 = 945.
  std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    // Only one byte is consumed, so the caller resumes at the very next byte and a good character
    // after a broken one is not lost.
    if ((next & 0xC0) != 0x80) return {0x80, 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

// Codes 128 to 255 are refused, which is what drops the 0x80 of a broken sequence; an accented
// Latin letter such as code 233 goes with them. Anything above 255 passes as a letter.
bool IsIdentifierLetter(std::uint32_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code > 255;
}

std::string StateParameterCaption(std::int32_t number) {
  return runtime::TranslateUiText("State parameter") + " " + std::to_string(number);
}

}  // namespace

TStateParameterDeclarations::TStateParameterWrapper::TStateParameterWrapper(
    const model::TStateParameterRec& stateParameterRec, std::string shortParameterName, std::string udsmModelName,
    std::int32_t indexInUDSMModel)
    : FStateParameterRec(stateParameterRec),
      FShortParameterName(std::move(shortParameterName)),
      FUDSMModelName(std::move(udsmModelName)),
      FIndexInUDSMModel(indexInUDSMModel) {}

void TStateParameterDeclarations::Clear() {
  FParams.clear();
  FUDSMModels.clear();
  FMaterialNameToUDSMModel.clear();
}

// The local index counts within the model and the global one is offset plus local: offset 3 and
// local 1 give 4. Entries must be added in ascending global order, since Item looks them up by
// position.
void TStateParameterDeclarations::Add(const std::string& materialName, const std::string& udsmModelName,
                                      const std::string& paramName, const std::string& paramCaption,
                                      const std::string& paramUnits, std::int32_t globalOffset,
                                      std::int32_t localIndex) {
  const model::TStateParameterRec rec{paramCaption, paramUnits, globalOffset + localIndex};
  FParams.push_back(std::make_unique<TStateParameterWrapper>(rec, paramName, udsmModelName, localIndex));
  AddMaterialName(materialName, udsmModelName);
}

// Records which model a material uses; a later call for the same material name replaces the model.
// With no material name the model alone is recorded, and with no model name nothing is.
void TStateParameterDeclarations::AddMaterialName(const std::string& materialName, const std::string& udsmModelName) {
  if (udsmModelName.empty()) return;
  FUDSMModels.insert(udsmModelName);
  if (materialName.empty()) return;
  for (auto& [material, modelName] : FMaterialNameToUDSMModel)
    if (material == materialName) {
      modelName = udsmModelName;
      return;
    }
  FMaterialNameToUDSMModel.emplace_back(materialName, udsmModelName);
}

// Walks the list in runs of equal model names. Local indices must restart at 0 in a new run, and
// global ones must continue after the previous run: after a model of three parameters, the next
// one's entries must be 3, 4 and so on. A mismatch raises EModelError.
void TStateParameterDeclarations::CheckConsistency() const {
  std::string current;
  std::int32_t base = 0, local = 0;
  for (const auto& param : FParams) {
    if (param->FUDSMModelName != current) {
      if (!current.empty()) base += local;
      local = 0;
      current = param->FUDSMModelName;
    }
    if (local != param->FIndexInUDSMModel)
      throw model::EModelError("State parameter (local index) consistency check failure!");
    if (base + local != param->FStateParameterRec.Index)
      throw model::EModelError("State parameter (global index) consistency check failure!");
    ++local;
  }
}

const TStateParameterDeclarations::TStateParameterWrapper& TStateParameterDeclarations::Item(int globalIndex) const {
  if (globalIndex < 0 || globalIndex >= GetCount())
    throw runtime::EIndexOutOfBounds("state parameter " + std::to_string(globalIndex) + " is not declared (" +
                                     std::to_string(GetCount()) + " declared)");
  return *FParams[static_cast<std::size_t>(globalIndex)];
}

model::TStateParameterRec TStateParameterDeclarations::GetItems(int globalIndex) const {
  return Item(globalIndex).FStateParameterRec;
}

// Reduces the name to an identifier: until a letter has been kept, digits and underscores are
// dropped too, so "2_e0 v" becomes "e0v". The result is empty when the name holds no accepted
// letter.
std::string TStateParameterDeclarations::GetShortName(int globalIndex) const {
  const std::string& name = Item(globalIndex).FShortParameterName;
  std::string result;
  for (std::size_t pos = 0; pos < name.size();) {
    const auto [code, length] = NextCodePoint(name, pos);
    const bool keep = result.empty() ? IsIdentifierLetter(code)
                                     : IsIdentifierLetter(code) || (code >= '0' && code <= '9') || code == '_';
    if (keep) result.append(name, pos, length);
    pos += length;
  }
  return result;
}

// Reports the model name first, then the materials using it. An undeclared index or a parameter
// without a model gives no call instead of the exception Item would raise.
void TStateParameterDeclarations::EnumerateContainersOfParameter(int parameterGlobalIndex,
                                                                 const TEnumerateContainersProcRef& enumProc) const {
  if (parameterGlobalIndex < 0 || parameterGlobalIndex >= GetCount()) return;
  const std::string& modelName = Item(parameterGlobalIndex).FUDSMModelName;
  if (modelName.empty()) return;
  enumProc(modelName);
  for (const auto& [material, materialModel] : FMaterialNameToUDSMModel)
    if (SameText(materialModel, modelName)) enumProc(material);
}

std::size_t TStateParameters::CheckedIndex(std::int32_t soilMatNo) const {
  // The sign is ignored, so -3 and 3 share an entry. Widening to 64 bits first keeps the absolute
  // value of the lowest 32-bit number representable.
  const std::int64_t index = std::llabs(static_cast<std::int64_t>(soilMatNo));
  if (index >= static_cast<std::int64_t>(FNrStateParameters.size()))
    throw runtime::EIndexOutOfBounds("soil material " + std::to_string(soilMatNo) + " has no state-parameter count (" +
                                     std::to_string(FNrStateParameters.size()) + " entries)");
  return static_cast<std::size_t>(index);
}

void TStateParameters::ResetStateParameterCounts(int soilMaterialCount) {
  // One entry more than the materials, because numbers index the table directly and entry 0 stands
  // for no material. A negative count is taken as 0.
  FNrStateParameters.assign(static_cast<std::size_t>(std::max(soilMaterialCount, 0)) + 1, 0);
  FDeclarations.Clear();
}

void TStateParameters::SetStateParameterCount(std::int32_t soilMatNo, std::int32_t value) {
  FNrStateParameters[CheckedIndex(soilMatNo)] = value;
}

std::int32_t TStateParameters::GetStateParameterCount(std::int32_t soilMatNo) const {
  return FNrStateParameters[CheckedIndex(soilMatNo)];
}

std::int32_t TStateParameters::GetMaxNumberStateParameters() const {
  return FNrStateParameters.empty() ? 0 : *std::max_element(FNrStateParameters.begin(), FNrStateParameters.end());
}

void TStateParameters::AddStateParameterData(const std::string& paramName, const std::string& paramUnits,
                                             std::int32_t paramIndex) {
  // Without a model the offset is 0, so "paramIndex" is both the local and the global index, and
  // no material is registered.
  FDeclarations.Add("", "", paramName, paramName, paramUnits, 0, paramIndex);
}

// Does not throw for an undeclared index: it returns a numbered caption, "State parameter 5" for
// index 4, with empty units and an undefined unit type. The unit type also stays undefined without
// "materials".
void TStateParameters::GetStateParameterData(std::int32_t index, model::TStateParameterRec& stateParameter,
                                             model::TUnitType& unitType,
                                             const IStateParameterMaterials* materials) const {
  stateParameter = model::TStateParameterRec{"", "", index};
  unitType = model::utUndefined;
  if (index >= 0 && index < FDeclarations.GetCount()) {
    stateParameter = FDeclarations.GetItems(index);
    if (materials) unitType = materials->GetUnitTypeFromString(stateParameter.Units);
  }
  if (stateParameter.Name.empty()) stateParameter.Name = StateParameterCaption(index + 1);
}

void TStateParameters::AddMaterialStateParameters(const IStateParameterMaterials& materials,
                                                  const model::TVrkMaterial& material, std::int32_t globalOffset,
                                                  std::int32_t count) {
  const std::string modelName = materials.GetUserDefinedModelName(material);
  if (modelName.empty()) return;
  const std::string materialName = materials.MaterialName(material);
  for (std::int32_t k = 0; k < count; ++k) {
    std::string name, units;
    materials.GetUserDefinedStateVariableNameAndUnit(material, k, name, units);
    // An unnamed variable is captioned from 1 while its stored index k stays zero-based; its units
    // are dropped with the missing name.
    if (name.empty()) {
      name = StateParameterCaption(k + 1);
      units.clear();
    }
    const std::string caption = "[" + modelName + "] " + name;
    FDeclarations.Add(materialName, modelName, name, caption, units, globalOffset, k);
  }
}

// Needs the counts set beforehand. With materials 1 and 2 on one model key with three parameters
// and material 3 on another with two, the offsets become 0, 0 and 3.
void TStateParameters::BuildStateParameterDeclarations(const IStateParameterMaterials& materials,
                                                       model::TClusterList& clusters) {
  FDeclarations.Clear();
  std::map<std::string, std::int32_t> modelOffsets;
  std::map<const model::TVrkMaterial*, std::int32_t> materialOffsets;
  std::int32_t offset = 0;
  for (std::size_t m = 0; m < FNrStateParameters.size(); ++m) {
    const model::TVrkMaterial* material =
        m == 0 ? nullptr : materials.GetSoilMaterialByNumber(static_cast<std::int32_t>(m));
    const std::string key = material ? materials.GetUserDefinedModelKey(*material) : std::string();
    // A reference, so that the limit applied below also reaches the stored table, from which the
    // clusters take their counts at the end.
    std::int32_t& count = FNrStateParameters[m];
    if (count == 0 || key.empty()) {
      // Number 0 files its -1 under the null pointer, so a cluster without a material finds it
      // too.
      materialOffsets[material] = -1;
      continue;
    }
    // Inserts the current offset only for a new key; a known key returns the offset of the first
    // material that had it, and nothing is declared twice.
    auto [known, isNew] = modelOffsets.try_emplace(key, offset);
    if (isNew) {
      const int variables = materials.GetUserDefinedStateVariableCount(*material);
      // Limits the count to what the model declares: 10 asked of a model with 6 variables becomes
      // 6. A result of 0 or less leaves the count as it was.
      if (variables > 0) count = std::min(count, variables);
      AddMaterialStateParameters(materials, *material, offset, count);
      offset += count;
    }
    materialOffsets[material] = known->second;
    // Materials after the first of a key are registered only here, as they add no parameters;
    // without it EnumerateContainersOfParameter would miss them.
    FDeclarations.AddMaterialName(materials.MaterialName(*material), materials.GetUserDefinedModelName(*material));
  }
  for (const auto& cluster : clusters) {
    const auto found = materialOffsets.find(cluster->Material());
    cluster->SetUDSMOffset(found == materialOffsets.end() ? -1 : found->second);
    cluster->SetStateParameterCount(GetStateParameterCount(cluster->SoilMatNo()));
  }
  FDeclarations.CheckConsistency();
}

}  // namespace vrk::results
