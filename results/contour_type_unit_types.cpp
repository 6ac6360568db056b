// The unit type of every result quantity.
// Generated table; edit with care: every entry is pinned by results_tests.

#include "results/contour_type_unit_types.h"

namespace vrk::results {

namespace {

using model::TUnitType;

// Pairs are first and last ordinal, both included, so a single quantity repeats its number, as in
// {190, 190}.
struct TUnitTypeRanges {
  TUnitType unitType;
  // The list does not own its pairs; they live as long as the entry they were written in. That
  // holds for the constant table below, but a copied entry would still refer to the original's
  // pairs.
  std::initializer_list<std::pair<int, int>> ranges;
};

// Quantities not listed keep utUndefined.
const TUnitTypeRanges kUnitTypeRanges[] = {
    {model::utNone,
     {{191, 195}, {215, 219}, {300, 301}, {308, 309}, {313, 313}, {315, 316},
      {393, 398}, {475, 493}, {496, 496}, {650, 653}}},
    {model::utRatio,
     {{190, 190}, {211, 211}, {247, 252}, {380, 386}, {392, 392}, {422, 428},
      {432, 432}, {448, 448}, {465, 465}, {468, 468}}},
    {model::utPercentage,
     {{189, 189}, {263, 263}, {466, 466}, {531, 532}}},
    {model::utTemperature,
     {{184, 184}}},
    {model::utDistance,
     {{1, 3}, {136, 136}, {182, 182}, {226, 226}, {280, 284}, {297, 297},
      {307, 307}}},
    {model::utAngle,
     {{135, 135}, {214, 214}, {222, 223}, {229, 230}, {233, 234}, {237, 238},
      {334, 341}, {616, 624}, {647, 647}}},
    {model::utVelocity,
     {{16, 19}, {366, 372}, {390, 390}, {408, 414}, {430, 430}, {625, 628}}},
    {model::utAcceleration,
     {{20, 23}, {373, 379}, {391, 391}, {415, 421}, {431, 431}, {632, 635}}},
    {model::utDeformation,
     {{4, 15}, {88, 102}, {287, 295}, {314, 314}, {359, 365}, {389, 389},
      {401, 407}, {429, 429}, {433, 436}, {604, 615}}},
    {model::utStrain,
     {{24, 66}, {85, 87}, {202, 203}, {227, 228}, {231, 232}, {235, 236},
      {239, 245}}},
    {model::utStress,
     {{67, 77}, {79, 84}, {169, 172}, {180, 181}, {183, 183}, {196, 199},
      {201, 201}, {204, 209}, {212, 213}, {220, 221}, {224, 224}, {246, 246},
      {262, 262}, {272, 279}, {299, 299}, {302, 303}, {311, 311}, {387, 388},
      {399, 400}, {437, 437}, {440, 440}, {447, 447}, {449, 452}, {473, 474},
      {494, 495}, {513, 520}}},
    {model::utRelativeStress,
     {{78, 78}, {173, 173}, {439, 439}}},
    {model::utLinearMoment,
     {{107, 108}, {143, 146}, {643, 645}}},
    {model::utPlaneMoment,
     {{117, 119}, {123, 123}, {130, 131}, {163, 168}, {453, 460}, {521, 530},
      {533, 533}, {588, 591}, {600, 603}}},
    {model::utForce,
     {{103, 106}, {132, 134}, {137, 142}, {179, 179}, {264, 267}, {304, 304},
      {497, 504}, {572, 575}, {584, 587}}},
    {model::utLinearForce,
     {{112, 116}, {120, 122}, {124, 129}, {153, 162}, {225, 225}, {268, 271},
      {505, 512}}},
    {model::utEnergy,
     {{178, 178}}},
    {model::utFlowField,
     {{185, 188}, {323, 329}, {469, 469}}},
    {model::utTime,
     {{472, 472}}},
    {model::utVolume,
     {{285, 285}}},
    {model::utArea,
     {{286, 286}}},
    {model::utTotalDischarge,
     {{305, 306}}},
    {model::utTemperaturePerLength,
     {{317, 320}}},
    {model::utVapourflux,
     {{330, 333}}},
    {model::utGlobalLinearForce,
     {{109, 111}, {147, 152}, {438, 438}}},
    {model::utAccelerationInG,
     {{639, 642}}},
    {model::utFlowRatePerLength,
     {{470, 471}}},
    {model::utRotationalVelocity,
     {{629, 631}}},
    {model::utRotationalAcceleration,
     {{636, 638}}},
    {model::utVolumetricWeight,
     {{648, 649}}},
};

}  // namespace

// Expands the ranges into one slot per ordinal. The result depends on nothing but the constant
// table, so repeated calls give equal tables.
TContourTypeUnitTypeTable BuildContourTypeUnitTypes() {
  TContourTypeUnitTypeTable table{};
  // Must come before the ranges are written: it gives the gaps between them their value. Ordinals
  // 174 to 177, for example, lie in no range and stay utUndefined.
  table.fill(model::utUndefined);
  // The entry {393, 398} of utNone writes six slots, and 399 is then left to utStress. If two
  // ranges overlapped, the later entry would win without notice, and a pair with first above last
  // would write nothing. The index is not checked, so no range may go beyond 653, the last of the
  // 654 ordinals.
  for (const TUnitTypeRanges& entry : kUnitTypeRanges)
    for (const auto& [first, last] : entry.ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal)
        table[static_cast<std::size_t>(ordinal)] = entry.unitType;
  return table;
}

}  // namespace vrk::results
