/*
 * Builds lookup tables from the library's result list, so that later queries find a result index
 * without calling the library. The constructor walks the list once, turns each result name into a
 * contour type, normalises the data size and files the index under that pair in the table of its
 * location. The lookup methods only read these tables and return false for a pair that was not
 * filed.
 */
#include "results/store/rodkin_result_type_mapper.h"

#include <string_view>

#include "model/definitions/contour_type_tables.h"
#include "model/mesh/mesh_interface.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace vrk::model;

namespace {

// Matches quantity and size exactly and leaves index untouched on a miss, so a caller that accepts
// several sizes has to ask for each in turn.
bool Find(const TRodkinResultTypeMapper::TContourDimDictionary& map, TContourType contourType,
          TRodkinResultDataSize dataSize, std::uint64_t& index) {
  const auto found = map.find({contourType, dataSize});
  if (found == map.end()) return false;
  index = found->second;
  return true;
}

// emplace never replaces an entry, so a repeated key is noticed rather than silently overwriting
// the first index. One quantity may be filed with sizes 2 and 3 side by side, but results of 6 and
// 9 components share the key 9 and collide.
void AddUnique(TRodkinResultTypeMapper::TContourDimDictionary& map, TContourType contourType,
               TRodkinResultDataSize dataSize, std::uint64_t index) {
  if (!map.emplace(std::make_pair(contourType, dataSize), index).second)
    throw runtime::ERuntimeError("Duplicates not allowed");
}

}  // namespace

TRodkinResultTypeMapper::TRodkinResultTypeMapper(std::shared_ptr<IResults> rodkinResults, bool isMPM)
    : FRodkinResultsRef(std::move(rodkinResults)), FIsMPM(isMPM) {
  // Has to be filled before the loop below, which reads it through ContourTypeOfResultName. If a
  // list names both ctSigxxE and ctSigxxT at one place and size, the two meet under ctSigxxT and
  // raise as duplicates.
  if (FIsMPM)
    FRemappings = {{ctSigxxE, ctSigxxT},
                   {ctSigyyE, ctSigyyT},
                   {ctSigzzE, ctSigzzT},
                   {ctPrincipalEffectiveStress, ctPrincipalTotalStress},
                   {ctSigmaEffective1, ctSigmaTotal1},
                   {ctSigmaEffective2, ctSigmaTotal2},
                   {ctSigmaEffective3, ctSigmaTotal3},
                   {ctSigmaESum2, ctSigmaTSum2},
                   {ctMeanEffStress, ctMeanTotStress}};
  IResults& results = *FRodkinResultsRef;
  std::uint64_t count = 0;
  CheckMeshResult(results.GetResultCount(count), "Result count");
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string location;
    CheckMeshResult(results.GetResultLocation(i, location), "Result location");
    // Checked before the name, so an unknown location raises even for a result whose quantity
    // would be skipped. Size and continuity are checked only for recognised quantities.
    if (location != "Node" && location != "StressPoint" && location != "MaterialPoint")
      throw runtime::ERuntimeError("Unsupported result location: " + location);
    std::string name;
    CheckMeshResult(results.GetResultName(i, name), "Result name");
    const TContourType contourType = ContourTypeOfResultName(name);
    if (contourType == ctNone) continue;
    std::uint32_t size = 0;
    CheckMeshResult(results.GetResultDataSize(i, size), "Result data size");
    TRodkinResultDataSize dataSize;
    // Sizes 1 to 4 are kept and 6 becomes 9; 0, 5, 7, 8 and anything above 9 raise.
    if (size >= 1 && size <= 4)
      dataSize = static_cast<TRodkinResultDataSize>(size);
    else if (size == 6 || size == 9)
      dataSize = 9;
    else
      throw runtime::ERuntimeError("Unexpected rodkin result data size " + std::to_string(size) + ".");
    if (location == "Node") {
      std::string continuity;
      CheckMeshResult(results.GetNodeResultContinuity(i, continuity), "Result continuity");
      int c;
      if (continuity == "FullyContinuous")
        c = 0;
      else if (continuity == "PartiallyContinuous")
        c = 1;
      else if (continuity == "Discontinuous")
        c = 2;
      else
        throw runtime::ERuntimeError("Unsupported nodal result continuity: " + continuity);
      AddUnique(FContourTypeToResultIdxMaps_Nodes[c], contourType, dataSize, i);
    } else if (location == "StressPoint") {
      AddUnique(FContourTypeToResultIdxMap_StressPoints, contourType, dataSize, i);
    } else {
      AddUnique(FContourTypeToResultIdxMap_MaterialPoints, contourType, dataSize, i);
    }
  }
}

TContourType TRodkinResultTypeMapper::ContourTypeOfResultName(const std::string& name) const {
  TContourType result = ctNone;
  // A name can match at most one of the two prefixes. For "ResultTypes.Soil.Utot" the prefix has
  // 16 characters, so the rest starts at position 17 and "ctUtot" is looked up. The separator is
  // skipped without checking which character it is.
  for (const std::string_view prefix : {std::string_view("ResultTypes.Soil"), std::string_view("Point.Coordinates")}) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // The prefix is followed by one separator before the quantity's name.
    const std::string rest = name.size() > prefix.size() + 1 ? name.substr(prefix.size() + 1) : std::string();
    result = GetContourTypeFromIdentifier("ct" + rest);
    // Outside a material-point project FRemappings is empty and the type passes unchanged.
    const auto remapped = FRemappings.find(result);
    if (remapped != FRemappings.end()) result = remapped->second;
  }
  return result;
}

bool TRodkinResultTypeMapper::GetRodkinResultIdx_Node(TContourType contourType, TRodkinResultDataSize dataSize,
                                                      int continuity, std::uint64_t& index) const {
  // Guards the array of three maps: any other continuity counts as not found.
  if (continuity < 0 || continuity > 2) return false;
  return Find(FContourTypeToResultIdxMaps_Nodes[continuity], contourType, dataSize, index);
}

bool TRodkinResultTypeMapper::GetRodkinResultIdx_StressPoint(TContourType contourType, TRodkinResultDataSize dataSize,
                                                             std::uint64_t& index) const {
  return Find(FContourTypeToResultIdxMap_StressPoints, contourType, dataSize, index);
}

bool TRodkinResultTypeMapper::GetRodkinResultIdx_MPMPoint(TContourType contourType, TRodkinResultDataSize dataSize,
                                                          std::uint64_t& index) const {
  return Find(FContourTypeToResultIdxMap_MaterialPoints, contourType, dataSize, index);
}

}  // namespace vrk::results
