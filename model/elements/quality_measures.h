#pragma once
// Shape-quality arithmetic shared by the soil element kinds: each measure is
// normalised so that the ideal element (equilateral triangle, regular
// tetrahedron) scores 1 and a flat one tends to 0. Pure functions; zero
// lengths give the non-finite results of the plain formulas.

#include <span>

#include "geometry/point.h"

namespace vrk::model {

// (b + c - a)(c + a - b)(a + b - c) / (a b c) of a triangle with edge
// lengths a, b, c.
double TriangleQ(double a, double b, double c);
// TriangleQ of the triangle with these corners.
double TriangleQ(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2);

// Smallest over largest of "values" (at least one); both are started at the
// first value clamped into [-1e100, 1e100].
double MinOverMax(std::span<const double> values);

// Gauss-Jordan elimination with partial pivoting (first row on ties) of an
// n x (n + m) matrix stored column by column (element (row, column) at
// column * n + row). Afterwards the last m columns hold the solution.
// Returns false, leaving the matrix partly reduced, when a pivot is exactly 0.
bool SolveGaussJordan(std::span<double> matrix, int n, int m);

// The circumradius of the tetrahedron p0..p3, -1 when its corners do not
// span a solid (the circumcentre system is singular).
double TetraCircumradius(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1,
                         const geometry::TVrkPointRec& p2, const geometry::TVrkPointRec& p3);
// 3 * inradius / circumradius: 1 for the regular tetrahedron, 0 (possibly
// negative zero) for a flat one.
double TetraRadiusRatio(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1,
                        const geometry::TVrkPointRec& p2, const geometry::TVrkPointRec& p3);

// The distance between the unit directions start -> middle and middle ->
// end (a direction not longer than 1e-10 is used as it is): 0 on a straight
// edge, 2 on a fully folded one.
double EdgeBend(const geometry::TVrkPointRec& start, const geometry::TVrkPointRec& middle,
                const geometry::TVrkPointRec& end);

}  // namespace vrk::model
