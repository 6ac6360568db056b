#pragma once
// The axes of a curve, the quantities of the whole project that a curve
// axis may show at each step instead of a point's result (project data,
// TProjectDataType, ordinals 0 to 26, 0 meaning none), and the quantity
// groups of curve axes (TCurveDataGroup, 0 to 22), with their translated
// captions.
//
// InitializeCurveQuantityNames fills both caption tables once at start-up,
// after the interface language is set: the captions are then in that
// language for the whole run. Until then, and for the ordinals without a
// caption, the entries are empty strings. Readers index by ordinal; an
// ordinal outside the table raises runtime::EIndexOutOfBounds.
//
// Captions use the quantity-caption mark-up: "_" opens a subscript and "#"
// closes it ("F_X#"); the multipliers start with U+03A3.

#include <array>
#include <cstdint>
#include <string>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::curves {

enum TAxes : std::uint8_t { XAxis = 0, YAxis = 1, ZAxis = 2 };

using TProjectDataType = std::uint8_t;
inline constexpr int kProjectDataTypeCount = 27;
// The ordinals the code refers to by name.
inline constexpr TProjectDataType pdtNone = 0;
inline constexpr TProjectDataType pdtStep = 1;
inline constexpr TProjectDataType pdtTime = 2;
inline constexpr TProjectDataType pdtDynamicTime = 3;
inline constexpr TProjectDataType pdtTimeOther = 4;
inline constexpr TProjectDataType pdtForceX = 5;
inline constexpr TProjectDataType pdtForceY = 6;
inline constexpr TProjectDataType pdtForceZ = 7;
inline constexpr TProjectDataType pdtSumMWeight = 11;
inline constexpr TProjectDataType pdtSumMChange = 12;
inline constexpr TProjectDataType pdtSumMContrA = 13;
inline constexpr TProjectDataType pdtSumMContrB = 14;
inline constexpr TProjectDataType pdtSumMArea = 15;
inline constexpr TProjectDataType pdtSumMStage = 16;
inline constexpr TProjectDataType pdtSumMSf = 17;
inline constexpr TProjectDataType pdtPMax = 19;
inline constexpr TProjectDataType pdtStepEnergyGain = 20;
inline constexpr TProjectDataType pdtPhaseEnergyGain = 21;
inline constexpr TProjectDataType pdtReachedAcceleration = 22;
inline constexpr TProjectDataType pdtCSP = 25;
inline constexpr TProjectDataType pdtGlobalError = 26;

using TProjectDataValues = std::array<double, kProjectDataTypeCount>;

enum TCurveDataGroup : std::uint8_t {
  cdgNone = 0,
  cdgStep = 1,
  cdgTime = 2,
  cdgMultiplier = 3,
  cdgForce = 4,
  cdgEnergy = 5,
  cdgDisplacement = 10,
  cdgVelocity = 11,
  cdgAcceleration = 12,
  cdgStrain = 13,
  cdgStress = 14,
  cdgStateParameters = 15,
  cdgUserStateParameters = 16,
  cdgPorePressure = 17,
  cdgFlow = 18,
  cdgStructureForce = 20,
  cdgInterfaceStress = 21,
  cdgCalculatedResults = 22,
};
inline constexpr int kCurveDataGroupCount = 23;

// Fills both tables (translated); running it again translates anew.
void InitializeCurveQuantityNames();
// Empties both tables (program end).
void FinalizeCurveQuantityNames();

const std::string& ProjectDataTypeCaption(int projectDataType);
const std::string& CurveDataGroupCaption(int group);

// The untranslated captions, for the translation catalogue and the tests.
const char* ProjectDataTypeEnglishCaption(int projectDataType);
const char* CurveDataGroupEnglishCaption(int group);

// The group of an axis quantity: for the project-data quantity (ctNone) by
// the project data type (0 -> 0, 1 -> Step, 2-4 -> Time, 5-7 -> Force,
// 20-21 -> Energy, any other -> Multiplier); for a result quantity by its
// family, tested in this order: displacement, velocity, acceleration,
// strain, stress, soil parameter, ctStateParameter, ctCalcParameter, pore
// pressure, flow vector, structure force, interface; anything else 0.
TCurveDataGroup GetCurveDataGroup(model::TContourType contourType, TProjectDataType projectDataType);

// The unit type of a project quantity: 2 and 4 time, 3 dynamic time, 5-7
// point force, 19 stress, 20-21 energy, every other none.
model::TUnitType ProjectDataUnitType(TProjectDataType projectDataType);

}  // namespace vrk::curves
