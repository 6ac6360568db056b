// The unit type of every result quantity: the physical quantity of its
// values, which decides how stored values are converted to presentation
// units and which unit is shown beside them.
// Generated table; edit with care: every entry is pinned by model_tests.

#include <cstddef>

#include "model/definitions/contour_type_tables.h"

namespace vrk::model {

namespace {

// One row gives a unit type to a run of ordinals. Rows are grouped by unit type and not sorted by
// ordinal, so finding a quantity means searching the whole list. A unit type takes several rows
// where its ordinals are interrupted: utStress has 67 to 77 and 79 to 84, because 78 between them
// is utRelativeStress.
struct TUnitTypeRange {
  TUnitType UnitType;
  int First;
  // Belongs to the range, so a row for a single quantity repeats its ordinal, as in 78, 78. A row
  // with Last below First would set nothing and raise no error.
  int Last;
};

// Ranges of ordinals, inclusive. Quantities not listed (the reserved
// ordinals, groups, identifiers and dynamic quantities among them) have no
// unit of their own and keep utUndefined.
constexpr TUnitTypeRange kUnitTypeRanges[] = {
    {utNone, 191, 195},
    {utNone, 215, 219},
    {utNone, 300, 301},
    {utNone, 308, 309},
    {utNone, 313, 313},
    {utNone, 315, 316},
    {utNone, 393, 398},
    {utNone, 475, 493},
    {utNone, 496, 496},
    {utNone, 650, 653},
    {utRatio, 190, 190},
    {utRatio, 211, 211},
    {utRatio, 247, 252},
    {utRatio, 380, 386},
    {utRatio, 392, 392},
    {utRatio, 422, 428},
    {utRatio, 432, 432},
    {utRatio, 448, 448},
    {utRatio, 465, 465},
    {utRatio, 468, 468},
    {utPercentage, 189, 189},
    {utPercentage, 263, 263},
    {utPercentage, 466, 466},
    {utPercentage, 531, 532},
    {utTemperature, 184, 184},
    {utDistance, 1, 3},
    {utDistance, 136, 136},
    {utDistance, 182, 182},
    {utDistance, 226, 226},
    {utDistance, 280, 284},
    {utDistance, 297, 297},
    {utDistance, 307, 307},
    {utAngle, 135, 135},
    {utAngle, 214, 214},
    {utAngle, 222, 223},
    {utAngle, 229, 230},
    {utAngle, 233, 234},
    {utAngle, 237, 238},
    {utAngle, 334, 341},
    {utAngle, 616, 624},
    {utAngle, 647, 647},
    {utVelocity, 16, 19},
    {utVelocity, 366, 372},
    {utVelocity, 390, 390},
    {utVelocity, 408, 414},
    {utVelocity, 430, 430},
    {utVelocity, 625, 628},
    {utAcceleration, 20, 23},
    {utAcceleration, 373, 379},
    {utAcceleration, 391, 391},
    {utAcceleration, 415, 421},
    {utAcceleration, 431, 431},
    {utAcceleration, 632, 635},
    {utDeformation, 4, 15},
    {utDeformation, 88, 102},
    {utDeformation, 287, 295},
    {utDeformation, 314, 314},
    {utDeformation, 359, 365},
    {utDeformation, 389, 389},
    {utDeformation, 401, 407},
    {utDeformation, 429, 429},
    {utDeformation, 433, 436},
    {utDeformation, 604, 615},
    {utStrain, 24, 66},
    {utStrain, 85, 87},
    {utStrain, 202, 203},
    {utStrain, 227, 228},
    {utStrain, 231, 232},
    {utStrain, 235, 236},
    {utStrain, 239, 245},
    {utStress, 67, 77},
    {utStress, 79, 84},
    {utStress, 169, 172},
    {utStress, 180, 181},
    {utStress, 183, 183},
    {utStress, 196, 199},
    {utStress, 201, 201},
    {utStress, 204, 209},
    {utStress, 212, 213},
    {utStress, 220, 221},
    {utStress, 224, 224},
    {utStress, 246, 246},
    {utStress, 262, 262},
    {utStress, 272, 279},
    {utStress, 299, 299},
    {utStress, 302, 303},
    {utStress, 311, 311},
    {utStress, 387, 388},
    {utStress, 399, 400},
    {utStress, 437, 437},
    {utStress, 440, 440},
    {utStress, 447, 447},
    {utStress, 449, 452},
    {utStress, 473, 474},
    {utStress, 494, 495},
    {utStress, 513, 520},
    {utRelativeStress, 78, 78},
    {utRelativeStress, 173, 173},
    {utRelativeStress, 439, 439},
    {utLinearMoment, 107, 108},
    {utLinearMoment, 143, 146},
    {utLinearMoment, 643, 645},
    {utPlaneMoment, 117, 119},
    {utPlaneMoment, 123, 123},
    {utPlaneMoment, 130, 131},
    {utPlaneMoment, 163, 168},
    {utPlaneMoment, 453, 460},
    {utPlaneMoment, 521, 530},
    {utPlaneMoment, 533, 533},
    {utPlaneMoment, 588, 591},
    {utPlaneMoment, 600, 603},
    {utForce, 103, 106},
    {utForce, 132, 134},
    {utForce, 137, 142},
    {utForce, 179, 179},
    {utForce, 264, 267},
    {utForce, 304, 304},
    {utForce, 497, 504},
    {utForce, 572, 575},
    {utForce, 584, 587},
    {utLinearForce, 112, 116},
    {utLinearForce, 120, 122},
    {utLinearForce, 124, 129},
    {utLinearForce, 153, 162},
    {utLinearForce, 225, 225},
    {utLinearForce, 268, 271},
    {utLinearForce, 505, 512},
    {utEnergy, 178, 178},
    {utFlowField, 185, 188},
    {utFlowField, 323, 329},
    {utFlowField, 469, 469},
    {utTime, 472, 472},
    {utVolume, 285, 285},
    {utArea, 286, 286},
    {utTotalDischarge, 305, 306},
    {utTemperaturePerLength, 317, 320},
    {utVapourflux, 330, 333},
    {utGlobalLinearForce, 109, 111},
    {utGlobalLinearForce, 147, 152},
    {utGlobalLinearForce, 438, 438},
    {utAccelerationInG, 639, 642},
    {utFlowRatePerLength, 470, 471},
    {utRotationalVelocity, 629, 631},
    {utRotationalAcceleration, 636, 638},
    {utVolumetricWeight, 648, 649},
};

// Runs during compilation, because its result initialises a constexpr table. A row with an ordinal
// outside 0 to 653 therefore stops the build: indexing past the array is not allowed in a constant
// expression.
constexpr TContourTypeUnitTypeTable BuildContourTypeUnitTypes() {
  TContourTypeUnitTypeTable table{};
  // Sets the default explicitly, so unlisted ordinals do not depend on which unit type has the
  // value zero. For example, 200 lies between the utStress rows 196 to 199 and 201 to 201 but is
  // in no row, so it stays utUndefined, while 191 to 195 are listed and get utNone.
  for (TUnitType& unitType : table) unitType = utUndefined;
  // Rows are applied in list order and each write replaces an earlier one, so overlapping rows
  // would compile and the later would win. When an ordinal moves to another unit type, its old row
  // must be shortened or split as well. The row utDistance, 1, 3 writes entries 1, 2 and 3.
  for (const TUnitTypeRange& range : kUnitTypeRanges)
    for (int ordinal = range.First; ordinal <= range.Last; ++ordinal)
      table[static_cast<std::size_t>(ordinal)] = range.UnitType;
  return table;
}

// Built by the compiler: constant data, the same answer before and after
// any unit has initialised.
constexpr TContourTypeUnitTypeTable kContourTypeUnitTypes = BuildContourTypeUnitTypes();

}  // namespace

// The reference stays valid for the whole run and can be read from any thread. Unlike the caption
// and identifier tables, which are empty until InitializeDataModelTexts fills them, this one needs
// no call beforehand.
const TContourTypeUnitTypeTable& ContourTypeUnitTypes() { return kContourTypeUnitTypes; }

}  // namespace vrk::model
