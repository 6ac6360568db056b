/*
 * Names and classifies the quantities a curve can show. InitializeCurveQuantityNames translates
 * two constant English tables into static caption arrays, which the caption functions then read;
 * before that call, and after FinalizeCurveQuantityNames, those captions are empty. The English
 * caption functions read the constant tables directly and need no initialization.
 * GetCurveDataGroup and ProjectDataUnitType keep no state and map a quantity to its group and unit
 * by number.
 */
#include "curves/charts/curve_definitions.h"

#include "model/definitions/contour_type_classes.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

// The position is the project data type: "Step" is 1, "p_max#" 19, "Step energy gain" 20.
// GetCurveDataGroup and ProjectDataUnitType use the same numbers as literals, so an entry inserted
// in the middle would shift the captions away from their groups and units. The empty entries hold
// the positions of the later ones.
constexpr const char* kProjectDataEnglish[kProjectDataTypeCount] = {"",
                                                                    "Step",
                                                                    "Time",
                                                                    "Dynamic time",
                                                                    "Time",
                                                                    "F_X#",
                                                                    "F_Y#",
                                                                    "F_Z#",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "\u03A3Mweight",
                                                                    "\u03A3Mchange",
                                                                    "\u03A3McontrA",
                                                                    "\u03A3McontrB",
                                                                    "\u03A3Marea",
                                                                    "\u03A3Mstage",
                                                                    "\u03A3Msf",
                                                                    "",
                                                                    "p_max#",
                                                                    "Step energy gain",
                                                                    "Phase energy gain",
                                                                    "Reached acc.",
                                                                    "",
                                                                    "",
                                                                    "CSP",
                                                                    "Global error"};

// Indexed by group number in the same way; the blanks at 6 to 9 are what puts "Displacement" at
// 10.
constexpr const char* kGroupEnglish[kCurveDataGroupCount] = {"",
                                                             "Step",
                                                             "Time",
                                                             "Multiplier",
                                                             "Force",
                                                             "Energy",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "Displacement",
                                                             "Velocity",
                                                             "Acceleration",
                                                             "Strain",
                                                             "Stress",
                                                             "State parameters",
                                                             "User defined state parameters",
                                                             "Pore pressure",
                                                             "Flow",
                                                             "",
                                                             "Structure force",
                                                             "Interface stress",
                                                             "Calculated results"};

// As a local static, the array is constructed on first use, so it can be reached during start-up
// whatever the order in which other static objects are built.
std::array<std::string, kProjectDataTypeCount>& ProjectDataCaptions() {
  static std::array<std::string, kProjectDataTypeCount> captions;
  return captions;
}

std::array<std::string, kCurveDataGroupCount>& GroupCaptions() {
  static std::array<std::string, kCurveDataGroupCount> captions;
  return captions;
}

// The arrays are indexed without a check of their own, so the public caption functions call this
// first.
void CheckCaptionIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw runtime::EIndexOutOfBounds(runtime::FormatDot("List index out of bounds (%d)", {index}));
}

}  // namespace

// May be called again, for instance after a change of language: the strings are overwritten in
// place, and references handed out earlier then show the new text. Entry 0 stays empty and is not
// passed to the translation.
void InitializeCurveQuantityNames() {
  for (int i = 0; i < kProjectDataTypeCount; ++i)
    ProjectDataCaptions()[i] = i == 0 ? std::string() : runtime::TranslateUiText(kProjectDataEnglish[i]);
  for (int i = 0; i < kCurveDataGroupCount; ++i)
    GroupCaptions()[i] = i == 0 ? std::string() : runtime::TranslateUiText(kGroupEnglish[i]);
}

// Empties the strings but keeps the arrays, so a reference obtained earlier remains valid and
// reads as empty.
void FinalizeCurveQuantityNames() {
  for (std::string& caption : ProjectDataCaptions()) caption.clear();
  for (std::string& caption : GroupCaptions()) caption.clear();
}

// The reference points into the shared array; copy the text if it must outlast a later initialize
// or finalize call.
const std::string& ProjectDataTypeCaption(int projectDataType) {
  CheckCaptionIndex(projectDataType, kProjectDataTypeCount);
  return ProjectDataCaptions()[static_cast<std::size_t>(projectDataType)];
}

const std::string& CurveDataGroupCaption(int group) {
  CheckCaptionIndex(group, kCurveDataGroupCount);
  return GroupCaptions()[static_cast<std::size_t>(group)];
}

// Returns a string literal, valid for the whole run and unaffected by translation.
const char* ProjectDataTypeEnglishCaption(int projectDataType) {
  CheckCaptionIndex(projectDataType, kProjectDataTypeCount);
  return kProjectDataEnglish[projectDataType];
}

const char* CurveDataGroupEnglishCaption(int group) {
  CheckCaptionIndex(group, kCurveDataGroupCount);
  return kGroupEnglish[group];
}

// The project data type counts only when the contour type is ctNone; otherwise it is ignored and
// the contour type alone decides. With ctNone, type 3 gives cdgTime and type 6 gives cdgForce.
TCurveDataGroup GetCurveDataGroup(model::TContourType contourType, TProjectDataType projectDataType) {
  using namespace model;
  if (contourType == ctNone) {
    if (projectDataType == 0) return cdgNone;
    if (projectDataType == 1) return cdgStep;
    if (projectDataType >= 2 && projectDataType <= 4) return cdgTime;
    if (projectDataType >= 5 && projectDataType <= 7) return cdgForce;
    if (projectDataType == 20 || projectDataType == 21) return cdgEnergy;
    // The remaining numbers end here, for example 11 to 17. There is no range check, so a number
    // beyond the caption table also yields cdgMultiplier instead of an error.
    return cdgMultiplier;
  }
  // The tests run from top to bottom and the first match wins, so if two of them accept the same
  // contour type, their order decides the group.
  if (IsDisplacementContourType(contourType)) return cdgDisplacement;
  if (IsVelocityContourType(contourType)) return cdgVelocity;
  if (IsAccelerationContourType(contourType)) return cdgAcceleration;
  if (IsStrainContourType(contourType)) return cdgStrain;
  if (IsStressContourType(contourType)) return cdgStress;
  if (IsSoilParameterContourType(contourType)) return cdgStateParameters;
  if (contourType == ctStateParameter) return cdgUserStateParameters;
  if (contourType == ctCalcParameter) return cdgCalculatedResults;
  if (IsPorePressureContourType(contourType)) return cdgPorePressure;
  if (IsFlowVectorContourType(contourType)) return cdgFlow;
  if (IsStructureForceContourType(contourType)) return cdgStructureForce;
  if (IsInterfaceContourType(contourType)) return cdgInterfaceStress;
  // A contour type that none of the tests accepts has no group; this is not treated as an error.
  return cdgNone;
}

// Finer than the grouping: types 2, 3 and 4 share the group cdgTime, but 3 has the unit type
// utDynamicTime.
model::TUnitType ProjectDataUnitType(TProjectDataType projectDataType) {
  switch (projectDataType) {
    case 2:
    case 4: return model::utTime;
    case 3: return model::utDynamicTime;
    case 5:
    case 6:
    case 7: return model::utPointForce;
    case 19: return model::utStress;
    case 20:
    case 21: return model::utEnergy;
    // Quantities without a unit, such as the step number (1), end here, as does any unknown
    // number.
    default: return model::utNone;
  }
}

}  // namespace vrk::curves
