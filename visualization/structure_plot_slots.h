/*
 * Names indices into the colour table, so that drawing code can ask for a slot without repeating
 * raw numbers. The values have gaps and follow the table, so a number may change only together
 * with its table entry, while the order of the lines here has no effect.
 */
#pragma once
// The colour slots the structure plot builders draw with (the project's
// colour table, plot/color_table.h), by their registry names.

namespace vrk::visualization::structure_slots {

inline constexpr int clPenColor = 3;
inline constexpr int clFixations = 19;
inline constexpr int clInactiveStructure = 30;
// structure_drawing.cpp repeats this number and that of clNodes, 37 and 52, in its own constants,
// so both places must change together.
inline constexpr int clStructureContour = 37;
inline constexpr int clNodes = 52;
inline constexpr int clStressPoint3D = 58;
inline constexpr int clPositive = 74;
inline constexpr int clNegative = 75;
inline constexpr int clMinMaxSymbol = 76;
inline constexpr int clMinMaxBg = 77;
inline constexpr int clFootForces = 78;
inline constexpr int clFootForcesText = 79;
inline constexpr int clFootForcesBg = 80;
inline constexpr int clDeformationsDirections = 83;
inline constexpr int clForcesContour = 87;
inline constexpr int clDeformationsContour = 88;
inline constexpr int clContourAxisBg = 94;
inline constexpr int clDirectionsWater = 104;
inline constexpr int clEnvelope = 109;
inline constexpr int clEnvelopeLine = 110;
inline constexpr int clEnvelopeDark = 124;
inline constexpr int clAxes1 = 125;
inline constexpr int clAxes2 = 126;
inline constexpr int clAxes3 = 127;

}  // namespace vrk::visualization::structure_slots
