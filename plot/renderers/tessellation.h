#pragma once
// Geometry shared by the families that tessellate their own solids: the
// ring of unit directions around a tube's axis (pipes, 3D arrows) and the
// signed powers of the superquadric glyphs.

#include <vector>

#include "geometry/point.h"

namespace vrk::plot::renderers {

using geometry::TVrkPointRec;

// n + 1 unit directions c(k) = sin(2 pi k / n) U + cos(2 pi k / n) V around
// the unit axis "axis" (the last equals the first), with U = unit(axis x
// ref), V = unit(axis x U) and ref = (0, 0, 1), or (1, 0, 0) when the axis
// lies within 1e-5 of +z or -z.
std::vector<TVrkPointRec> RingDirections(const TVrkPointRec& axis, int n);

// sign(cos w) |cos w|^e and sign(sin w) |sin w|^e; the sign of 0 is 0.
double SignedCosPower(double w, double e);
double SignedSinPower(double w, double e);

// Sends the triangles of a grid of "rows" x "columns" quads in immediate
// mode: for each quad (i, j) the nodes (i, j), (i + 1, j), (i + 1, j + 1)
// and (i, j), (i + 1, j + 1), (i, j + 1), each through "node".
template <class TNode>
void EmitGridTriangles(int rows, int columns, TNode node) {
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      node(i, j);
      node(i + 1, j);
      node(i + 1, j + 1);
      node(i, j);
      node(i + 1, j + 1);
      node(i, j + 1);
    }
}

// Stores "p" as three floats at values index .. index + 2 of "values".
inline void PutFloats(std::vector<float>& values, std::size_t index, const TVrkPointRec& p) {
  values[index] = static_cast<float>(p.X);
  values[index + 1] = static_cast<float>(p.Y);
  values[index + 2] = static_cast<float>(p.Z);
}

// Stores a vertex and its normal at values "index" .. "index" + 2.
inline void PutVertex(std::vector<float>& vectors, std::vector<float>& normals, std::size_t index,
                      const TVrkPointRec& p, const TVrkPointRec& normal) {
  PutFloats(vectors, index, p);
  PutFloats(normals, index, normal);
}

// The side of a tube from "start" to "end" around "ring" (RingDirections):
// per segment j two triangles (A_j, B_j+1, A_j+1) and (B_j+1, A_j, B_j),
// A on the start ring and B on the end ring, each vertex with its ring
// direction as normal; 18 n values from "first", wound outwards.
void PutTubeSide(std::vector<float>& vectors, std::vector<float>& normals, std::size_t first, const TVrkPointRec& start,
                 const TVrkPointRec& end, double radius, const std::vector<TVrkPointRec>& ring);
// A cap of the ring around "centre" closed at "apex": per segment the
// triangle (rim_j, rim_j+1, apex), or (rim_j+1, rim_j, apex) when
// "reversed"; rim vertices carry their ring direction, the apex
// "apexNormal"; 9 n values from "first".
void PutRingCap(std::vector<float>& vectors, std::vector<float>& normals, std::size_t first, const TVrkPointRec& centre,
                const TVrkPointRec& apex, const TVrkPointRec& apexNormal, double radius,
                const std::vector<TVrkPointRec>& ring, bool reversed);

}  // namespace vrk::plot::renderers
