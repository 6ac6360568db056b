#pragma once
// TRodkinResultTypeMapper: reads the in-house library's list of result kinds
// once and maps each quantity, location and data size to the library's
// result index. Node results are mapped per continuity (0 fully continuous,
// 1 partially continuous, 2 discontinuous). In a material-point project the
// effective-stress quantities are filed under their total-stress
// counterparts, which the library stores.
//
// Built by the result store on first use and kept until its Reset; read
// without locks afterwards. It shares the library interface it was built
// from.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "model/definitions/contour_type.h"
#include "results/store/in_house_results.h"

namespace vrk::results {

// Components of a library result: 1, 2, 3, 4 or 9 (a symmetric tensor of
// six is filed with the full tensors).
using TRodkinResultDataSize = std::uint8_t;

class TRodkinResultTypeMapper {
 public:
  using TContourDimDictionary = std::map<std::pair<model::TContourType, TRodkinResultDataSize>, std::uint64_t>;

  // Builds every map at once. Raises runtime::ERuntimeError "Unsupported
  // result location: <text>", "Unexpected rodkin result data size %d.",
  // "Unsupported nodal result continuity: <text>" or, for a second result
  // of the same quantity, size and place, "Duplicates not allowed"; a
  // failing library call raises model::EModelError.
  TRodkinResultTypeMapper(std::shared_ptr<IResults> rodkinResults, bool isMPM);

  bool GetRodkinResultIdx_Node(model::TContourType contourType, TRodkinResultDataSize dataSize, int continuity,
                               std::uint64_t& index) const;
  bool GetRodkinResultIdx_StressPoint(model::TContourType contourType, TRodkinResultDataSize dataSize,
                                      std::uint64_t& index) const;
  bool GetRodkinResultIdx_MPMPoint(model::TContourType contourType, TRodkinResultDataSize dataSize,
                                   std::uint64_t& index) const;

  // The quantity a library result name stands for ("ResultTypes.Soil.Utot"
  // is ctUtot), after the remapping; ctNone for other names.
  model::TContourType ContourTypeOfResultName(const std::string& name) const;

 private:
  std::shared_ptr<IResults> FRodkinResultsRef;
  TContourDimDictionary FContourTypeToResultIdxMap_MaterialPoints;
  TContourDimDictionary FContourTypeToResultIdxMap_StressPoints;
  TContourDimDictionary FContourTypeToResultIdxMaps_Nodes[3];
  std::map<model::TContourType, model::TContourType> FRemappings;
  bool FIsMPM;
};

}  // namespace vrk::results
