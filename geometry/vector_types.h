#pragma once
// The array vector and matrix types: fixed arrays of doubles, trivially
// copyable, passed by reference to const and returned by value.
//
// Conventions: vectors are rows multiplied from the left (v' = v * M); an
// affine TMatrix4d keeps its translation in row 3; a product A x B applies A
// first; cross products and rotations are right-handed; angles are radians.

#include <array>
#include <vector>

namespace vrk::geometry {

using TVector2d = std::array<double, 2>;
using TVector3d = std::array<double, 3>;
// A homogeneous vector, also a plane: elements 0..2 the normal N, element 3
// the offset d; the plane holds the points p with Dot(p, N) + d = 0.
using TVector4d = std::array<double, 4>;
using TVector3dArray = std::vector<TVector3d>;

// M[row][column], rows stored one after another.
using TMatrix3d = std::array<std::array<double, 3>, 3>;
using TMatrix4d = std::array<std::array<double, 4>, 4>;

}  // namespace vrk::geometry
