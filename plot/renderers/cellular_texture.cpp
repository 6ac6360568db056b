/*
 * Computes the distances from a point to its nearest and second-nearest scattered feature points,
 * and supplies the GLSL sources that do the same per pixel. A cube's coordinates give a seed, the
 * seed picks a point count from the table, and further seeds place the points. The fragment shader
 * receives the table from the array here, but repeats the seed constants, the density and the grey
 * formula as text, so a change to those must be made in both places.
 */
#include "plot/renderers/cellular_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vrk::plot::renderers {

// The index is the low byte of a seed, so the table must keep 256 entries. Their order is part of
// the pattern: swapping two counts moves the grains. A count of 0 is valid and adds no points.
const std::array<std::uint8_t, 256> kCellularFeatureCounts = {
    3, 5, 1, 2, 2, 0, 5, 3, 5, 3, 5, 4, 6, 2, 4, 3, 4, 1, 1, 3, 3, 3, 4, 2, 2, 0, 1, 5, 2, 1, 1, 0, 5, 3, 1, 2, 1,
    4, 3, 0, 1, 2, 4, 1, 1, 2, 4, 4, 2, 1, 1, 2, 4, 2, 2, 4, 6, 1, 4, 4, 2, 2, 4, 1, 4, 3, 2, 2, 3, 4, 5, 3, 3, 0,
    1, 1, 3, 2, 1, 8, 4, 2, 0, 1, 3, 4, 2, 3, 1, 3, 3, 3, 3, 2, 3, 2, 3, 3, 4, 2, 4, 1, 1, 1, 5, 0, 2, 4, 2, 1, 5,
    0, 1, 1, 1, 3, 2, 0, 1, 2, 3, 1, 1, 5, 2, 2, 4, 6, 2, 2, 3, 2, 2, 3, 1, 2, 5, 2, 1, 4, 1, 2, 3, 2, 4, 3, 0, 0,
    6, 4, 0, 0, 1, 2, 3, 1, 5, 1, 2, 4, 3, 3, 1, 2, 2, 2, 5, 4, 1, 2, 2, 4, 1, 2, 0, 3, 3, 3, 2, 2, 2, 6, 2, 3, 6,
    3, 3, 7, 3, 3, 7, 3, 3, 3, 0, 5, 0, 2, 2, 3, 1, 2, 2, 3, 4, 3, 3, 4, 1, 6, 1, 3, 1, 3, 3, 3, 2, 1, 1, 1, 1, 0,
    2, 7, 4, 1, 3, 3, 1, 4, 2, 1, 2, 2, 2, 2, 4, 2, 0, 4, 4, 5, 0, 2, 5, 0, 3, 1, 2, 2, 0, 5, 2, 2, 3, 1,
};

// The casts to unsigned make negative coordinates and overflow wrap modulo 2^32, where signed
// products would be undefined. Cube (0, 0, 0) has seed 0 and so takes the first count, 3.
std::uint32_t CellularCubeSeed(std::int32_t x, std::int32_t y, std::int32_t z) {
  return 702395077u * static_cast<std::uint32_t>(x) + 915488749u * static_cast<std::uint32_t>(y) +
         2120969693u * static_cast<std::uint32_t>(z);
}

double CellularOffset(std::uint32_t seed) {
  // Widening to 64 bits comes before the absolute value because the lowest 32-bit integer has no
  // positive counterpart in 32 bits. Seed 0 gives 0.5 / 2^32, so the offset never reaches 0, and
  // seed 0x80000000 gives the largest result, just above 0.5.
  const auto s = static_cast<std::int64_t>(static_cast<std::int32_t>(seed));
  return (static_cast<double>(std::llabs(s)) + 0.5) / 4294967296.0;
}

namespace {

// The two smallest squared distances so far.
struct TNearest {
  // The huge start values stand for "none yet", so neighbours are not ruled out until two points
  // are known. D1 <= D2 holds throughout: adding 4, 9 and 1 leaves 1 and 4.
  double D1 = 1e30;
  double D2 = 1e30;
  void Add(double d2) {
    if (d2 < D1) {
      D2 = D1;
      D1 = d2;
    } else if (d2 < D2) {
      D2 = d2;
    }
  }
};

void AddSamples(std::int32_t xi, std::int32_t yi, std::int32_t zi, const double at[3], TNearest& nearest) {
  std::uint32_t seed = CellularCubeSeed(xi, yi, zi);
  const int count = kCellularFeatureCounts[seed & 0xFFu];
  seed = CellularNextSeed(seed);
  // Each point uses up four seeds, three for its offsets and one that is passed over. The shader
  // steps in the same way, and leaving out a step would move the later points of the cube.
  for (int j = 0; j < count; ++j) {
    seed = CellularNextSeed(seed);
    const double fx = CellularOffset(seed);
    seed = CellularNextSeed(seed);
    const double fy = CellularOffset(seed);
    seed = CellularNextSeed(seed);
    const double fz = CellularOffset(seed);
    seed = CellularNextSeed(seed);
    const double dx = xi + fx - at[0], dy = yi + fy - at[1], dz = zi + fz - at[2];
    nearest.Add(dx * dx + dy * dy + dz * dz);
  }
}

}  // namespace

TCellularDistances CellularF1F2(const geometry::TVrkPointRec& point) {
  const double at[3] = {point.X * kCellularDensityAdjustment, point.Y * kCellularDensityAdjustment,
                        point.Z * kCellularDensityAdjustment};
  // Rounding has to go down, not towards zero: -0.3 belongs to cube -1 with fraction 0.7. The
  // scaled coordinates must fit in 32 bits for these casts.
  const auto x = static_cast<std::int32_t>(std::floor(at[0]));
  const auto y = static_cast<std::int32_t>(std::floor(at[1]));
  const auto z = static_cast<std::int32_t>(std::floor(at[2]));
  TNearest n;
  AddSamples(x, y, z, at, n);
  // Squared distances to the lower (x2) and upper (mx2) faces of the cube.
  const double fx = at[0] - x, fy = at[1] - y, fz = at[2] - z;
  // The sum of the squared distances to the faces crossed is the least squared distance to a
  // neighbour cube. If it is not below D2, nothing in that cube can change the result. With a
  // fraction of 0.2 on x and D2 = 0.25, cube x - 1 is visited (0.04) and cube x + 1 is not (0.64).
  const double x2 = fx * fx, y2 = fy * fy, z2 = fz * fz;
  const double mx2 = (1 - fx) * (1 - fx), my2 = (1 - fy) * (1 - fy), mz2 = (1 - fz) * (1 - fz);
  // Faces.
  if (x2 < n.D2) AddSamples(x - 1, y, z, at, n);
  if (y2 < n.D2) AddSamples(x, y - 1, z, at, n);
  if (z2 < n.D2) AddSamples(x, y, z - 1, at, n);
  if (mx2 < n.D2) AddSamples(x + 1, y, z, at, n);
  if (my2 < n.D2) AddSamples(x, y + 1, z, at, n);
  if (mz2 < n.D2) AddSamples(x, y, z + 1, at, n);
  // Edges.
  if (x2 + y2 < n.D2) AddSamples(x - 1, y - 1, z, at, n);
  if (x2 + z2 < n.D2) AddSamples(x - 1, y, z - 1, at, n);
  if (y2 + z2 < n.D2) AddSamples(x, y - 1, z - 1, at, n);
  if (mx2 + my2 < n.D2) AddSamples(x + 1, y + 1, z, at, n);
  if (mx2 + mz2 < n.D2) AddSamples(x + 1, y, z + 1, at, n);
  if (my2 + mz2 < n.D2) AddSamples(x, y + 1, z + 1, at, n);
  if (x2 + my2 < n.D2) AddSamples(x - 1, y + 1, z, at, n);
  if (x2 + mz2 < n.D2) AddSamples(x - 1, y, z + 1, at, n);
  if (y2 + mz2 < n.D2) AddSamples(x, y - 1, z + 1, at, n);
  if (mx2 + y2 < n.D2) AddSamples(x + 1, y - 1, z, at, n);
  if (mx2 + z2 < n.D2) AddSamples(x + 1, y, z - 1, at, n);
  if (my2 + z2 < n.D2) AddSamples(x, y + 1, z - 1, at, n);
  // Corners.
  if (x2 + y2 + z2 < n.D2) AddSamples(x - 1, y - 1, z - 1, at, n);
  if (x2 + y2 + mz2 < n.D2) AddSamples(x - 1, y - 1, z + 1, at, n);
  if (x2 + my2 + z2 < n.D2) AddSamples(x - 1, y + 1, z - 1, at, n);
  if (x2 + my2 + mz2 < n.D2) AddSamples(x - 1, y + 1, z + 1, at, n);
  if (mx2 + y2 + z2 < n.D2) AddSamples(x + 1, y - 1, z - 1, at, n);
  if (mx2 + y2 + mz2 < n.D2) AddSamples(x + 1, y - 1, z + 1, at, n);
  if (mx2 + my2 + z2 < n.D2) AddSamples(x + 1, y + 1, z - 1, at, n);
  if (mx2 + my2 + mz2 < n.D2) AddSamples(x + 1, y + 1, z + 1, at, n);
  return {std::sqrt(n.D1) / kCellularDensityAdjustment, std::sqrt(n.D2) / kCellularDensityAdjustment};
}

double CellularGrey(const TCellularDistances& d) {
  return 1 - std::sqrt(1 - std::clamp(0.03 * d.F2 + 0.5 * d.F1, 0.0, 1.0));
}

// The texture position comes from the untransformed vertex, so the grains stay fixed to the object
// when the view turns.
const std::string& CellularVertexShader() {
  static const std::string source = R"(#version 130
uniform vec4 light;
uniform float factor;
varying vec3 normal;
varying vec3 rawpos;
varying vec3 lightDir;
varying vec3 eyeVec;
varying vec4 FrontColor;
void main() {
  gl_FrontColor = gl_Color;
  normal = gl_NormalMatrix * gl_Normal;
  rawpos = factor * gl_Vertex.xyz;
  vec3 eye = vec3(gl_ModelViewMatrix * gl_Vertex);
  lightDir = light.xyz - eye;
  eyeVec = -eye;
  gl_Position = ftransform();
}
)";
  return source;
}

const std::string& CellularFragmentShader() {
  // The text is put together on the first call and kept, so the returned reference stays valid.
  // The shader computes in 32-bit floats and the functions above in doubles, so their results
  // agree only approximately.
  static const std::string source = [] {
    std::string counts;
    for (std::size_t i = 0; i < kCellularFeatureCounts.size(); ++i)
      counts += (i ? "," : "") + std::to_string(kCellularFeatureCounts[i]);
    return R"(#version 130
varying vec3 rawpos;
const int counts[256] = int[256]()" +
           counts + R"();
const float density = 0.398150;
float offsetOf(uint seed) {
  // |seed| of the signed 32-bit seed.
  float s = seed < 0x80000000u ? float(seed) : 4294967296.0 - float(seed);
  return (s + 0.5) / 4294967296.0;
}
uint nextSeed(uint seed) { return 1402024253u * seed + 586950981u; }
void addSamples(ivec3 cube, vec3 at, inout float d1, inout float d2) {
  uint seed = 702395077u * uint(cube.x) + 915488749u * uint(cube.y) + 2120969693u * uint(cube.z);
  int count = counts[int(seed & 255u)];
  seed = nextSeed(seed);
  for (int j = 0; j < count; ++j) {
    seed = nextSeed(seed);
    float fx = offsetOf(seed);
    seed = nextSeed(seed);
    float fy = offsetOf(seed);
    seed = nextSeed(seed);
    float fz = offsetOf(seed);
    seed = nextSeed(seed);
    vec3 d = vec3(cube) + vec3(fx, fy, fz) - at;
    float dd = dot(d, d);
    if (dd < d1) { d2 = d1; d1 = dd; } else if (dd < d2) { d2 = dd; }
  }
}
// The 26 neighbour cubes: faces, then edges, then corners.
const ivec3 neighbours[26] = ivec3[26](
    ivec3(-1, 0, 0), ivec3(0, -1, 0), ivec3(0, 0, -1), ivec3(1, 0, 0), ivec3(0, 1, 0), ivec3(0, 0, 1),
    ivec3(-1, -1, 0), ivec3(-1, 0, -1), ivec3(0, -1, -1), ivec3(1, 1, 0), ivec3(1, 0, 1), ivec3(0, 1, 1),
    ivec3(-1, 1, 0), ivec3(-1, 0, 1), ivec3(0, -1, 1), ivec3(1, -1, 0), ivec3(1, 0, -1), ivec3(0, 1, -1),
    ivec3(-1, -1, -1), ivec3(-1, -1, 1), ivec3(-1, 1, -1), ivec3(-1, 1, 1),
    ivec3(1, -1, -1), ivec3(1, -1, 1), ivec3(1, 1, -1), ivec3(1, 1, 1));
void main() {
  vec3 at = density * rawpos;
  ivec3 c = ivec3(floor(at));
  float d1 = 1e30;
  float d2 = 1e30;
  addSamples(c, at, d1, d2);
  // Squared distances to the cube's lower and upper faces on each axis.
  vec3 f = at - vec3(c);
  vec3 lo = f * f;
  vec3 hi = (1.0 - f) * (1.0 - f);
  for (int k = 0; k < 26; ++k) {
    ivec3 n = neighbours[k];
    vec3 part = mix(vec3(0.0), lo, lessThan(n, ivec3(0))) + mix(vec3(0.0), hi, greaterThan(n, ivec3(0)));
    if (part.x + part.y + part.z < d2) addSamples(c + n, at, d1, d2);
  }
  float f1 = sqrt(d1) / density;
  float f2 = sqrt(d2) / density;
  float g = 1.0 - sqrt(1.0 - clamp(0.03 * f2 + 0.5 * f1, 0.0, 1.0));
  gl_FragColor = vec4(0.5 * (gl_Color.rgb + vec3(g)), gl_Color.a);
}
)";
  }();
  return source;
}

}  // namespace vrk::plot::renderers
