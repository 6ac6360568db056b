#pragma once
// The sets, arrays, records and callback types that the whole data model
// shares, next to the enumerations of data_model_enums.h.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/enum_set.h"

namespace vrk::model {

// The groups of result quantities that are loaded together from a step's
// result file. Their ordinals and meaning belong to the result store; the
// data model only declares the type so that it can name groups and sets.
enum TResultGroup : std::uint8_t {};

// Sets of enumeration values, bit i for the value with ordinal i.
using TStructureTypeSet = TEnumSet<TStructureType, std::uint32_t>;
using TModelComponentSet = TEnumSet<TModelComponentType, std::uint64_t>;  // 40 bits used
using TCallTypeSet = TEnumSet<TCallType, std::uint16_t>;
using TSoilModelTypeSet = TEnumSet<TSoilModelType, std::uint16_t>;
using TCrossSectionSet = TEnumSet<TCrossSectionType, std::uint8_t>;
using TTestableCalculationTypeSet = TEnumSet<TTestableCalculationType, std::uint8_t>;
using TNSPMPTypeSet = TEnumSet<TNSPMPType, std::uint8_t>;
using TPlasticPointSet = TEnumSet<TPlasticPointType, std::uint32_t>;
using TResultGroupSet = TEnumSet<TResultGroup, std::uint64_t>;

using TArrayOfInteger = std::vector<std::int32_t>;
using TArrayOfDouble = std::vector<double>;
using TScaleGroupArray = std::vector<TScaleGroup>;
// The node numbers of the triangles of a surface, three per triangle.
using TMshTriangulatedSurface = std::vector<std::int32_t>;
// The three node numbers of one triangle.
using TMshTriangleConnectivity = std::array<std::int32_t, 3>;

// A volume pile as the mesh gives it.
struct TMshVolumePile {
  std::vector<std::int32_t> Nodes;
  std::vector<std::int32_t> SoilElem;
};
using TMshVolumePileArray = std::vector<TMshVolumePile>;

// The two end nodes of a node-to-node anchor.
struct TMshNodeToNodeAnchorConnectivities {
  std::array<std::int32_t, 2> Nodes{};
};
using TMshNodeToNodeAnchorArray = std::vector<TMshNodeToNodeAnchorConnectivities>;

// A state parameter of a soil model.
struct TStateParameterRec {
  std::string Name;
  std::string Units;
  std::int32_t Index = 0;
};

// Callbacks (bound to the object that answers them).
// The state parameter with the given index and its unit type.
using TGetStateParamInfoFunction =
    std::function<void(std::int32_t index, TStateParameterRec& AStateParam, TUnitType& UnitType)>;
// The name, unit text and unit type of the calculated parameter with the
// given index.
using TGetCalcParamInfoFunction =
    std::function<void(std::int32_t index, std::string& ParamName, std::string& ParamUnits, TUnitType& UnitType)>;
// Whether the result store holds values of the quantity.
using TIsContourTypePresentFunction = std::function<bool(TContourType ContourType)>;

}  // namespace vrk::model
