#pragma once
// The granular texture of soil faces at hardware level 6: Worley's cellular
// basis function of order 2 (F1 and F2, the distances to the nearest and
// second-nearest feature points scattered through unit cubes), evaluated
// per pixel by a GLSL program and, for checks, by the CPU port below, which
// follows the shader step by step.

#include <array>
#include <cstdint>
#include <string>

#include "geometry/point.h"

namespace vrk::plot::renderers {

// Positions are scaled by this before the cubes are found and distances
// divided by it after, so one feature point falls on about one unit.
inline constexpr double kCellularDensityAdjustment = 0.398150;

// Feature points per cube, indexed by the low 8 bits of the cube's seed:
// 256 counts distributed as Poisson with mean 2.5, in a fixed shuffled
// order.
extern const std::array<std::uint8_t, 256> kCellularFeatureCounts;

struct TCellularDistances {
  double F1 = 0;
  double F2 = 0;
};

// The seed of the cube with integer coordinates (x, y, z), 32-bit wrap.
std::uint32_t CellularCubeSeed(std::int32_t x, std::int32_t y, std::int32_t z);
// The next seed of the feature-point sequence.
constexpr std::uint32_t CellularNextSeed(std::uint32_t seed) { return 1402024253u * seed + 586950981u; }
// A coordinate offset in (0, 1) from a seed read as signed 32-bit.
double CellularOffset(std::uint32_t seed);

// F1 and F2 at a point (unscaled), visiting the 26 neighbour cubes only
// where they can hold a nearer point than the current second.
TCellularDistances CellularF1F2(const geometry::TVrkPointRec& at);
// The shader's grey level 1 - sqrt(1 - clamp(0.03 F2 + 0.5 F1, 0, 1)).
double CellularGrey(const TCellularDistances& distances);

// The level-6 shader pair (GLSL 1.30, fixed-pipeline inputs). Uniforms
// "light" (vec4) and "factor" (float; the object position is scaled by it
// before the texture is looked up).
const std::string& CellularVertexShader();
const std::string& CellularFragmentShader();

}  // namespace vrk::plot::renderers
