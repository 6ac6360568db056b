// Member sets of the quantity classes, as ranges of ordinals.
// Generated table; edit with care: every entry is pinned by model_tests.

#include "model/definitions/contour_type_classes.h"

#include "model/definitions/contour_type_set.h"
#include "model/definitions/contour_type_tables.h"

namespace vrk::model {

namespace {

// Each pair holds the first and last ordinal, both included: {4, 23} is twenty quantities and
// {647, 647} is one. The numbers are positions in TContourType, so an enumerator inserted in the
// middle shifts all later ones, and the ranges of every set here must move with it.
constexpr TContourTypeSet kKinematicContourType =
    TContourTypeSet::FromRanges({{4, 23}, {191, 194}, {248, 251}, {287, 295}, {433, 436}, {647, 647}});
// The kinematic set plus 91 to 102. The ranges are written out again, not derived, so a change to
// the set above has to be repeated here.
constexpr TContourTypeSet kKinematicOrRelativeDisplacementContourType =
    TContourTypeSet::FromRanges({{4, 23}, {91, 102}, {191, 194}, {248, 251}, {287, 295}, {433, 436}, {647, 647}});
constexpr TContourTypeSet kContourTypeOnlyFor3D = TContourTypeSet::FromRanges(
    {{3, 3},     {6, 6},     {10, 10},   {13, 13},   {18, 18},   {22, 22},   {26, 26},   {28, 29},   {32, 32},
     {34, 35},   {38, 38},   {40, 41},   {74, 75},   {81, 81},   {93, 93},   {97, 97},   {101, 101}, {121, 121},
     {126, 127}, {188, 188}, {218, 219}, {250, 250}, {289, 289}, {292, 292}, {295, 295}, {316, 316}, {319, 319},
     {326, 326}, {329, 329}, {332, 332}, {361, 361}, {364, 364}, {368, 368}, {371, 371}, {375, 375}, {378, 378},
     {382, 382}, {385, 385}, {403, 403}, {406, 406}, {410, 410}, {413, 413}, {417, 417}, {420, 420}, {424, 424},
     {427, 427}, {435, 435}, {471, 471}, {481, 481}, {483, 484}, {653, 653}});
// Neither a copy nor a superset of kContourTypeOnlyFor3D: 121, 126, 127 and 218 are in that set
// but not in this one, while entries such as 88 to 90 and 512 to 528 are only here. An edit to one
// set therefore does not settle the other.
constexpr TContourTypeSet kContourTypeIgnoredIn2D = TContourTypeSet::FromRanges(
    {{3, 3},     {6, 6},     {10, 10},   {13, 13},   {18, 18},   {22, 22},   {26, 26},   {28, 29},   {32, 32},
     {34, 35},   {38, 38},   {40, 41},   {74, 75},   {81, 81},   {88, 90},   {93, 93},   {97, 97},   {101, 101},
     {103, 108}, {111, 119}, {153, 168}, {172, 172}, {188, 188}, {193, 193}, {219, 219}, {250, 250}, {267, 267},
     {271, 275}, {283, 283}, {286, 286}, {289, 289}, {292, 292}, {295, 295}, {304, 304}, {316, 316}, {319, 319},
     {326, 326}, {329, 329}, {332, 332}, {336, 341}, {345, 345}, {349, 353}, {357, 357}, {361, 361}, {364, 364},
     {368, 368}, {371, 371}, {375, 375}, {378, 378}, {382, 382}, {385, 385}, {403, 403}, {406, 406}, {410, 410},
     {413, 413}, {417, 417}, {420, 420}, {424, 424}, {427, 427}, {435, 435}, {453, 460}, {464, 464}, {471, 471},
     {481, 481}, {483, 484}, {500, 500}, {504, 504}, {508, 508}, {512, 528}, {643, 643}, {648, 649}, {653, 653}});
// Membership here does not rule out kContourTypeOnlyFor3D: 121, 319 and 361 are in both. Neither
// answer can be had by negating the other, so a caller has to ask for the one it means.
constexpr TContourTypeSet kContourTypeOnlyFor2D = TContourTypeSet::FromRanges({{120, 136},
                                                                               {184, 184},
                                                                               {222, 222},
                                                                               {229, 229},
                                                                               {233, 233},
                                                                               {237, 237},
                                                                               {314, 315},
                                                                               {317, 320},
                                                                               {323, 335},
                                                                               {359, 392},
                                                                               {399, 432},
                                                                               {437, 439},
                                                                               {446, 446},
                                                                               {529, 530},
                                                                               {533, 533}});
// Cuts across the dimension sets: 26, 32, 38, 121, 126 and 127 are also in kContourTypeOnlyFor3D,
// whereas 69 and 72 are not.
constexpr TContourTypeSet kContourTypeForAxisymmetry =
    TContourTypeSet::FromRanges({{26, 26}, {32, 32}, {38, 38}, {69, 69}, {72, 72}, {121, 121}, {126, 127}});
constexpr TContourTypeSet kElementGeometryContourType =
    TContourTypeSet::FromRanges({{215, 217}, {219, 219}, {285, 286}, {300, 301}, {315, 316}});
// Overlaps the element geometry set in 215 to 217, 219, 315 and 316. Ordinals 218 and 313 count
// for quality only, and 285, 286, 300 and 301 for geometry only.
constexpr TContourTypeSet kMeshQualityContourType = TContourTypeSet::FromRanges({{215, 219}, {313, 313}, {315, 316}});
constexpr TContourTypeSet kStructureNodeContourType = TContourTypeSet::FromRanges({{1, 23},
                                                                                   {88, 173},
                                                                                   {180, 183},
                                                                                   {191, 193},
                                                                                   {248, 251},
                                                                                   {262, 263},
                                                                                   {287, 295},
                                                                                   {299, 299},
                                                                                   {304, 304},
                                                                                   {311, 311},
                                                                                   {334, 341},
                                                                                   {359, 386},
                                                                                   {401, 436},
                                                                                   {438, 440},
                                                                                   {447, 448},
                                                                                   {469, 471},
                                                                                   {643, 645},
                                                                                   {647, 647}});
// All of these are in the structure node set too, except 389 to 392. The two predicates thus often
// answer true together, and a true answer from one does not exclude the other.
constexpr TContourTypeSet kNodeContourType = TContourTypeSet::FromRanges(
    {{1, 23}, {181, 182}, {248, 251}, {359, 386}, {389, 392}, {401, 436}, {440, 440}, {647, 647}});
// Made up of the pore pressure set, the flow set and three ordinals that belong to neither: 399,
// 400 and 468. That is 9 + 15 + 3 = 27 quantities. An entry added to either of those sets has to
// be added here as well to keep them inside this one.
constexpr TContourTypeSet kGroundwaterContourType = TContourTypeSet::FromRanges({{180, 183},
                                                                                 {185, 188},
                                                                                 {299, 299},
                                                                                 {323, 326},
                                                                                 {387, 388},
                                                                                 {399, 400},
                                                                                 {437, 437},
                                                                                 {440, 440},
                                                                                 {468, 471},
                                                                                 {650, 653}});
// The union of the flow set and the thermal or vapour flux set below, which is in turn the union
// of the thermal and the vapour set. A new thermal flux ordinal therefore has to be entered in
// three places.
constexpr TContourTypeSet kFlowOrFluxContourType =
    TContourTypeSet::FromRanges({{185, 188}, {317, 320}, {323, 326}, {330, 333}, {469, 471}, {650, 653}});
constexpr TContourTypeSet kFlowContourType =
    TContourTypeSet::FromRanges({{185, 188}, {323, 326}, {469, 471}, {650, 653}});
constexpr TContourTypeSet kThermalOrVapourFluxContourType = TContourTypeSet::FromRanges({{317, 320}, {330, 333}});
constexpr TContourTypeSet kThermalFluxContourType = TContourTypeSet::FromRanges({{317, 320}});
constexpr TContourTypeSet kVapourFluxContourType = TContourTypeSet::FromRanges({{330, 333}});
// Holds the same ordinals as kPlasticPointOrHistoryContourType, history included. Only 195 is a
// plastic point quantity outside the history set.
constexpr TContourTypeSet kPlasticPointContourType = TContourTypeSet::FromRanges({{195, 195}, {393, 398}});
constexpr TContourTypeSet kPlasticPointHistoryContourType = TContourTypeSet::FromRanges({{393, 398}});
constexpr TContourTypeSet kPlasticPointOrHistoryContourType = TContourTypeSet::FromRanges({{195, 195}, {393, 398}});
// Mixes both tensors: 53, 202 and 203 are also in the strain set, 199 and 204 in the stress set.
constexpr TContourTypeSet kPrincipalDirectionsContourType =
    TContourTypeSet::FromRanges({{53, 53}, {199, 199}, {202, 204}});
// Lies wholly inside the envelope or extreme set that follows, so code that treats the two
// differently must test for this one first.
constexpr TContourTypeSet kTotalMinimumContourType = TContourTypeSet::FromRanges({{389, 392}, {429, 432}});
constexpr TContourTypeSet kEnvelopeOrExtremeContourType =
    TContourTypeSet::FromRanges({{124, 131}, {137, 168}, {359, 392}, {401, 432}, {644, 645}});
// Wider than displacements at a single moment: 359 to 365 and 401 to 407 are also in the envelope
// or extreme set, while the remaining ordinals are in the kinematic set.
constexpr TContourTypeSet kDisplacementContourType =
    TContourTypeSet::FromRanges({{4, 15}, {359, 365}, {401, 407}, {433, 436}, {647, 647}});
// The kinematic or relative displacement set without 191 to 194.
constexpr TContourTypeSet kNodeMotionContourType =
    TContourTypeSet::FromRanges({{4, 23}, {91, 102}, {248, 251}, {287, 295}, {433, 436}, {647, 647}});
constexpr TContourTypeSet kVelocityContourType = TContourTypeSet::FromRanges({{16, 19}, {366, 372}});
constexpr TContourTypeSet kAccelerationContourType =
    TContourTypeSet::FromRanges({{20, 23}, {248, 251}, {373, 386}, {415, 428}});
// Exactly the velocity set joined with the acceleration set: {16, 19} and {20, 23} merge into {16,
// 23}, and {366, 372} and {373, 386} into {366, 386}. Keep it in step with both.
constexpr TContourTypeSet kVelocityOrAccelerationContourType =
    TContourTypeSet::FromRanges({{16, 23}, {248, 251}, {366, 386}, {415, 428}});
constexpr TContourTypeSet kStrainContourType =
    TContourTypeSet::FromRanges({{24, 66}, {85, 87}, {202, 203}, {211, 211}});
// Shares no ordinal with the strain set, although the two interleave: 202 and 203 are strains, 204
// to 209 stresses.
constexpr TContourTypeSet kStressContourType =
    TContourTypeSet::FromRanges({{67, 84}, {196, 199}, {201, 201}, {204, 209}, {239, 239}, {303, 303}});
constexpr TContourTypeSet kSoilParameterContourType = TContourTypeSet::FromRanges({{190, 190}, {212, 214}, {302, 302}});
constexpr TContourTypeSet kPorePressureContourType =
    TContourTypeSet::FromRanges({{180, 183}, {299, 299}, {387, 388}, {437, 437}, {440, 440}});
// The flow set less 469 to 471, which are in the interface and structure node sets instead.
constexpr TContourTypeSet kFlowVectorContourType = TContourTypeSet::FromRanges({{185, 188}, {323, 326}, {650, 653}});
// A subset of the structure node set, and disjoint from the interface set below, which takes the
// ordinals on either side of the first range: 88 to 102 and 169 to 173.
constexpr TContourTypeSet kStructureForceContourType =
    TContourTypeSet::FromRanges({{103, 168}, {304, 304}, {334, 341}, {643, 645}});
// Inside the structure node set but for 178 and 179.
constexpr TContourTypeSet kInterfaceContourType = TContourTypeSet::FromRanges({{88, 102},
                                                                               {169, 173},
                                                                               {178, 183},
                                                                               {262, 263},
                                                                               {287, 295},
                                                                               {299, 299},
                                                                               {311, 311},
                                                                               {440, 440},
                                                                               {447, 448},
                                                                               {469, 471}});
constexpr TContourTypeSet kRigidBodyContourType = TContourTypeSet::FromRanges({{569, 642}});
// Leaves out just 191 to 194 of the ordinals up to 653. An ordinal above 653 is not a member until
// the last range is extended, and the same goes for the signed set below.
constexpr TContourTypeSet kNotConnectivityPlotContourType = TContourTypeSet::FromRanges({{0, 190}, {195, 653}});
// The gaps are the unsigned quantities: 7, 11, 15, 19 and 23, then 94, 98 and 102, which are the
// fourth of each group of four counted from 4 and from 91, and finally 191 to 194.
constexpr TContourTypeSet kSignedContourType = TContourTypeSet::FromRanges(
    {{0, 6}, {8, 10}, {12, 14}, {16, 18}, {20, 22}, {24, 93}, {95, 97}, {99, 101}, {103, 190}, {195, 653}});

}  // namespace

// The classes are not exclusive: ordinal 4 is kinematic, a displacement, a node motion, a node
// quantity and a structure node quantity at once. In an else-if chain over these predicates the
// order of the tests decides the outcome.
bool IsKinematicContourType(TContourType contourType) { return kKinematicContourType.Contains(contourType); }

bool IsKinematicOrRelativeDisplacementContourType(TContourType contourType) {
  return kKinematicOrRelativeDisplacementContourType.Contains(contourType);
}

// This and the next three predicates read the unit table instead of a set in this file, so
// changing a quantity's unit there also changes which quantities can be filtered. The enumerator
// is used directly as the index and must be a real ordinal.
bool IsStressUnitContourType(TContourType contourType) { return ContourTypeUnitTypes()[contourType] == utStress; }

bool IsForceUnitContourType(TContourType contourType) { return ContourTypeUnitTypes()[contourType] == utForce; }

bool IsLinearForceUnitContourType(TContourType contourType) {
  return ContourTypeUnitTypes()[contourType] == utLinearForce;
}

bool IsPlaneMomentUnitContourType(TContourType contourType) {
  return ContourTypeUnitTypes()[contourType] == utPlaneMoment;
}

// Groundwater membership blocks only the stress unit branch. A pore pressure such as ordinal 180
// cannot enter through its unit being a stress, but a quantity with one of the three force or
// moment units passes without that test. ctRelativeShearStress is accepted by name, whatever its
// unit.
bool IsFilterableContourType(TContourType contourType) {
  return IsForceUnitContourType(contourType) || IsLinearForceUnitContourType(contourType) ||
         IsPlaneMomentUnitContourType(contourType) ||
         (IsStressUnitContourType(contourType) && !IsGroundwaterContourType(contourType)) ||
         contourType == ctRelativeShearStress;
}

bool IsContourTypeOnlyFor3D(TContourType contourType) { return kContourTypeOnlyFor3D.Contains(contourType); }

bool IsContourTypeIgnoredIn2D(TContourType contourType) { return kContourTypeIgnoredIn2D.Contains(contourType); }

bool IsContourTypeOnlyFor2D(TContourType contourType) { return kContourTypeOnlyFor2D.Contains(contourType); }

bool IsContourTypeForAxisymmetry(TContourType contourType) { return kContourTypeForAxisymmetry.Contains(contourType); }

bool IsElementGeometryContourType(TContourType contourType) {
  return kElementGeometryContourType.Contains(contourType);
}

bool IsMeshQualityContourType(TContourType contourType) { return kMeshQualityContourType.Contains(contourType); }

bool IsStructureNodeContourType(TContourType contourType) { return kStructureNodeContourType.Contains(contourType); }

bool IsNodeContourType(TContourType contourType) { return kNodeContourType.Contains(contourType); }

bool IsGroundwaterContourType(TContourType contourType) { return kGroundwaterContourType.Contains(contourType); }

bool IsFlowOrFluxContourType(TContourType contourType) { return kFlowOrFluxContourType.Contains(contourType); }

bool IsFlowContourType(TContourType contourType) { return kFlowContourType.Contains(contourType); }

bool IsThermalOrVapourFluxContourType(TContourType contourType) {
  return kThermalOrVapourFluxContourType.Contains(contourType);
}

bool IsThermalFluxContourType(TContourType contourType) { return kThermalFluxContourType.Contains(contourType); }

bool IsVapourFluxContourType(TContourType contourType) { return kVapourFluxContourType.Contains(contourType); }

// Also true for the history quantities 393 to 398; to single out 195, combine it with a negated
// IsPlasticPointHistoryContourType.
bool IsPlasticPointContourType(TContourType contourType) { return kPlasticPointContourType.Contains(contourType); }

bool IsPlasticPointHistoryContourType(TContourType contourType) {
  return kPlasticPointHistoryContourType.Contains(contourType);
}

bool IsPlasticPointOrHistoryContourType(TContourType contourType) {
  return kPlasticPointOrHistoryContourType.Contains(contourType);
}

bool IsPrincipalDirectionsContourType(TContourType contourType) {
  return kPrincipalDirectionsContourType.Contains(contourType);
}

bool IsTotalMinimumContourType(TContourType contourType) { return kTotalMinimumContourType.Contains(contourType); }

// True for total minima as well: 389 satisfies both this predicate and IsTotalMinimumContourType.
bool IsEnvelopeOrExtremeContourType(TContourType contourType) {
  return kEnvelopeOrExtremeContourType.Contains(contourType);
}

bool IsDisplacementContourType(TContourType contourType) { return kDisplacementContourType.Contains(contourType); }

bool IsNodeMotionContourType(TContourType contourType) { return kNodeMotionContourType.Contains(contourType); }

bool IsVelocityContourType(TContourType contourType) { return kVelocityContourType.Contains(contourType); }

bool IsAccelerationContourType(TContourType contourType) { return kAccelerationContourType.Contains(contourType); }

bool IsVelocityOrAccelerationContourType(TContourType contourType) {
  return kVelocityOrAccelerationContourType.Contains(contourType);
}

bool IsStrainContourType(TContourType contourType) { return kStrainContourType.Contains(contourType); }

bool IsStressContourType(TContourType contourType) { return kStressContourType.Contains(contourType); }

bool IsSoilParameterContourType(TContourType contourType) { return kSoilParameterContourType.Contains(contourType); }

bool IsPorePressureContourType(TContourType contourType) { return kPorePressureContourType.Contains(contourType); }

// Narrower than IsFlowContourType: 469 satisfies that one but not this one.
bool IsFlowVectorContourType(TContourType contourType) { return kFlowVectorContourType.Contains(contourType); }

bool IsStructureForceContourType(TContourType contourType) { return kStructureForceContourType.Contains(contourType); }

bool IsInterfaceContourType(TContourType contourType) { return kInterfaceContourType.Contains(contourType); }

bool IsRigidBodyContourType(TContourType contourType) { return kRigidBodyContourType.Contains(contourType); }

// The sense is negative, so false marks the special quantities: 190 gives true, 191 to 194 give
// false, and 195 gives true again.
bool IsNotConnectivityPlotContourType(TContourType contourType) {
  return kNotConnectivityPlotContourType.Contains(contourType);
}

// For example, 4, 5 and 6 give true and 7 gives false.
bool IsSignedContourType(TContourType contourType) { return kSignedContourType.Contains(contourType); }

}  // namespace vrk::model
