#!/usr/bin/env python3
"""Independent reference values for the centre-line tests, computed with
numpy.

Usage: center_line_reference.py MODE INPUT OUTPUT. INPUT and OUTPUT are flat
arrays of little-endian float64.

Modes:
  svd    n, then n points (x, y, z): the unit direction of the principal axis
         of the centred points (first right singular vector), sign chosen
         with a positive largest component.
  plane  p (3), d (3), repeated: for each pair, the footing3d geostatic field at phase 0 integrated
         over the plane through p normal to the unit vector d, inside the
         box 0 <= x, y <= 10, -5 <= z <= 0. Axes: a1 = d, a3 = unit(d x
         guess), a2 = a3 x a1 with the guess (1, 0, 0) (the centre-line axes
         of a steep direction). Output: N = integral of n.S.n + p (n = d),
         M2, M3 = integrals of the same times (x - p).a2, (x - p).a3
         (three values per pair).
"""
import sys

import numpy as np


def svd_direction(values):
    n = int(values[0])
    pts = values[1:1 + 3 * n].reshape(n, 3)
    centred = pts - pts.mean(axis=0)
    _, _, vt = np.linalg.svd(centred)
    d = vt[0]
    if d[np.argmax(np.abs(d))] < 0:
        d = -d
    return d


def clip(poly, normal, offset):
    """Keeps the part of a convex polygon with normal . x + offset >= 0."""
    out = []
    count = len(poly)
    for i in range(count):
        a, b = poly[i], poly[(i + 1) % count]
        fa, fb = normal @ a + offset, normal @ b + offset
        if fa >= 0:
            out.append(a)
        if (fa >= 0) != (fb >= 0):
            t = fa / (fa - fb)
            out.append(a + t * (b - a))
    return out


def field(x, d, sand):
    """Total normal stress on the plane with unit normal d at point x of
    the sand (above the water table) or the clay: the horizontal stress
    jumps at the boundary, so the layer is given, not taken from x."""
    depth = -x[2]
    if sand:
        szz, k0, p = -17 * depth, 0.5, 0.0
    else:
        szz, k0, p = -(34 + 9 * (depth - 2)), 0.6, -10 * (depth - 2)
    sig = np.diag([k0 * szz, k0 * szz, szz])
    return d @ sig @ d + p


def triangle_integrals(tri, d, p, a2, a3, sand):
    area = 0.5 * np.linalg.norm(np.cross(tri[1] - tri[0], tri[2] - tri[0]))
    # Edge midpoints: exact for quadratic integrands over a triangle.
    mids = [(tri[0] + tri[1]) / 2, (tri[1] + tri[2]) / 2, (tri[2] + tri[0]) / 2]
    n = sum(field(m, d, sand) for m in mids) / 3 * area
    m2 = sum(field(m, d, sand) * ((m - p) @ a2) for m in mids) / 3 * area
    m3 = sum(field(m, d, sand) * ((m - p) @ a3) for m in mids) / 3 * area
    return np.array([n, m2, m3])


def plane_forces(values):
    p, d = values[0:3], values[3:6]
    d = d / np.linalg.norm(d)
    a3 = np.cross(d, np.array([1.0, 0.0, 0.0]))
    a3 /= np.linalg.norm(a3)
    a2 = np.cross(a3, d)
    big = 100.0
    poly = [p + big * (s * a2 + t * a3) for s, t in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    for normal, offset in (((1, 0, 0), 0), ((-1, 0, 0), 10), ((0, 1, 0), 0), ((0, -1, 0), 10), ((0, 0, 1), 5),
                           ((0, 0, -1), 0)):
        poly = clip(poly, np.array(normal, dtype=float), offset)
    total = np.zeros(3)
    # The water table and the layer boundary at z = -2 split the field.
    for normal, offset, sand in (((0, 0, 1), 2, True), ((0, 0, -1), -2, False)):
        piece = clip(poly, np.array(normal, dtype=float), offset)
        for i in range(1, len(piece) - 1):
            total += triangle_integrals([piece[0], piece[i], piece[i + 1]], d, p, a2, a3, sand)
    return total


def main():
    mode, inp, outp = sys.argv[1], sys.argv[2], sys.argv[3]
    values = np.fromfile(inp, dtype=np.float64)
    if mode == "svd":
        result = svd_direction(values)
    elif mode == "plane":
        result = np.concatenate([plane_forces(values[i:i + 6]) for i in range(0, len(values), 6)])
    else:
        raise SystemExit("unknown mode " + mode)
    np.asarray(result, dtype=np.float64).tofile(outp)


if __name__ == "__main__":
    main()
