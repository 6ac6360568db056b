#!/usr/bin/env python3
"""Independent reference values for the cross-section tests, computed with
numpy: plane cuts of linear tetrahedra, line cuts of triangles and of
tetrahedra, and the stress and strain projections of the evaluators.

Usage: cross_section_reference.py MODE INPUT OUTPUT. INPUT and OUTPUT are
flat arrays of little-endian float64; each mode describes its layout.
"""
import sys

import numpy as np


def plane_polygon(points, normal):
    """Orders points of a convex planar polygon around their centroid and
    returns (ordered points, area)."""
    c = points.mean(axis=0)
    u = points[0] - c
    if np.linalg.norm(u) == 0:
        return points, 0.0
    u = u / np.linalg.norm(u)
    v = np.cross(normal, u)
    ang = np.arctan2((points - c) @ v, (points - c) @ u)
    p = points[np.argsort(ang)]
    area = 0.5 * np.linalg.norm(np.sum(np.cross(p, np.roll(p, -1, axis=0)), axis=0))
    return p, area


def convex_cut(corners, edges, d):
    """The corners lying on the plane and the crossings of the edges whose
    ends lie strictly on opposite sides, without repeats."""
    pts = [corners[i] for i in range(len(corners)) if d[i] == 0]
    for a, b in edges:
        if d[a] * d[b] < 0:
            t = d[a] / (d[a] - d[b])
            pts.append(corners[a] + t * (corners[b] - corners[a]))
    out = []
    for p in pts:
        if not any(np.linalg.norm(p - q) < 1e-9 for q in out):
            out.append(p)
    return np.array(out)


TET_EDGES = [(0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3)]
BOX_EDGES = [(0, 1), (2, 3), (4, 5), (6, 7), (0, 2), (1, 3), (4, 6), (5, 7), (0, 4), (1, 5), (2, 6), (3, 7)]


def planeclip(data):
    """In: plane count P, tetrahedron count T, the box (min x y z, max x y
    z), P planes (nx ny nz gamma: distance n.x - gamma, n a unit vector),
    T tetrahedra (4 corners x y z). Out per plane: the area of the plane
    inside the box, then per tetrahedron 14 values: the cut area, the
    corner count and 4 corners (x y z, sorted by x, then y, then z; unused
    corners 0). A tetrahedron counts when some corner lies on the positive
    side and none of the cut lies outside it: a face in the plane belongs
    to the tetrahedron above it."""
    nplanes, ntets = int(data[0]), int(data[1])
    lo, hi = data[2:5], data[5:8]
    planes = data[8:8 + 4 * nplanes].reshape(nplanes, 4)
    tets = data[8 + 4 * nplanes:].reshape(ntets, 4, 3)
    box = np.array([[hi[0] if i & 1 else lo[0], hi[1] if i & 2 else lo[1], hi[2] if i & 4 else lo[2]]
                    for i in range(8)])
    out = []
    for n0, n1, n2, g in planes:
        n = np.array([n0, n1, n2])
        d = box @ n - g
        pts = convex_cut(box, BOX_EDGES, d)
        out.append(plane_polygon(pts, n)[1] if len(pts) >= 3 else 0.0)
        dt = tets @ n - g
        for k in range(ntets):
            rec = np.zeros(14)
            dk = dt[k]
            if dk.max() > 0 and dk.min() <= 0:
                pts = convex_cut(tets[k], TET_EDGES, dk)
                if len(pts) >= 3:
                    _, area = plane_polygon(pts, n)
                    if area > 1e-14:
                        order = np.lexsort((pts[:, 2], pts[:, 1], pts[:, 0]))
                        rec[0] = area
                        rec[1] = len(pts)
                        rec[2:2 + 3 * len(pts)] = pts[order].ravel()
            out.extend(rec)
    return np.array(out)


def clip_interval(p, u, lo, hi, inside_tests):
    """Cuts the parameter interval [lo, hi] of p + t u by half-spaces
    a.x <= b (a list of (a, b)); None when empty."""
    for a, b in inside_tests:
        den = a @ u
        num = b - a @ p
        if abs(den) < 1e-300:
            if num < 0:
                return None
            continue
        t = num / den
        if den > 0:
            hi = min(hi, t)
        else:
            lo = max(lo, t)
        if lo > hi:
            return None
    return lo, hi


def lineclip2d(data):
    """In: triangle count T, the line (x1 y1 x2 y2), the infinite flag, the
    extension (the mesh diagonal), the domain rectangle (xmin ymin xmax
    ymax), T triangles (3 corners x y). Out: the length of the line inside
    the rectangle, then per triangle 5 values: 1 when cut, and the chain
    ends (x y of the end nearer P1, then the other). A triangle counts when
    a corner lies strictly on the left of P1->P2 (more than 1e-12) and none
    more than 1e-12 to the right... of all of them: min <= 1e-12 < max."""
    ntri = int(data[0])
    p1, p2 = data[1:3], data[3:5]
    infinite, ext = data[5], data[6]
    rect = data[7:11]
    tris = data[11:].reshape(ntri, 3, 2)
    d = p2 - p1
    length = np.linalg.norm(d)
    u = d / length
    lo, hi = (-ext, length + ext) if infinite else (0.0, length)
    normal = np.array([-u[1], u[0]])
    g = normal @ p1
    box_tests = [(np.array([-1.0, 0]), -rect[0]), (np.array([0, -1.0]), -rect[1]),
                 (np.array([1.0, 0]), rect[2]), (np.array([0, 1.0]), rect[3])]
    r = clip_interval(p1, u, lo, hi, box_tests)
    out = [0.0 if r is None else r[1] - r[0]]
    for t in tris:
        rec = np.zeros(5)
        s = t @ normal - g
        if s.min() <= 1e-12 and s.max() > 1e-12:
            tests = []
            area2 = np.cross(t[1] - t[0], t[2] - t[0])
            for i in range(3):
                a, b = t[i], t[(i + 1) % 3]
                e = b - a
                outward = np.array([e[1], -e[0]]) if area2 > 0 else np.array([-e[1], e[0]])
                tests.append((outward, outward @ a))
            c = clip_interval(p1, u, lo, hi, tests)
            if c is not None and c[1] - c[0] > 1e-12:
                rec[0] = 1
                rec[1:3] = p1 + c[0] * u
                rec[3:5] = p1 + c[1] * u
        out.extend(rec)
    return np.array(out)


def lineclip3d(data):
    """In: tetrahedron count T, the line (P1 xyz, P2 xyz), the infinite
    flag, T tetrahedra (4 corners x y z). Out per tetrahedron 7 values: the
    length of the piece of the line inside it (0 when none) and the piece's
    ends (nearer P1 first). An infinite line is taken from -1e6 to 1e6."""
    ntet = int(data[0])
    p1, p2 = data[1:4], data[4:7]
    infinite = data[7]
    tets = data[8:].reshape(ntet, 4, 3)
    d = p2 - p1
    length = np.linalg.norm(d)
    u = d / length
    lo, hi = (-1e6, 1e6) if infinite else (0.0, length)
    out = []
    for t in tets:
        rec = np.zeros(7)
        tests = []
        for i in range(4):
            f = [j for j in range(4) if j != i]
            a, b, c = t[f[0]], t[f[1]], t[f[2]]
            n = np.cross(b - a, c - a)
            if n @ (t[i] - a) > 0:
                n = -n
            n = n / np.linalg.norm(n)
            tests.append((n, n @ a))
        r = clip_interval(p1, u, lo, hi, tests)
        if r is not None:
            rec[0] = r[1] - r[0]
            rec[1:4] = p1 + r[0] * u
            rec[4:7] = p1 + r[1] * u
        out.extend(rec)
    return np.array(out)


def sym(v):
    """(xx yy zz xy yz zx) as a symmetric matrix."""
    return np.array([[v[0], v[3], v[5]], [v[3], v[1], v[4]], [v[5], v[4], v[2]]])


def evaluator(data):
    """In per case (38 values): the normal n (3), the axes a1 a2 a3 (9), the
    effective stress (6), a strain with engineering shears (6), the active
    pore pressure, and 13 unused. Out per case: base rows (vertical shear,
    horizontal shear, normal, total normal, shear, normal strain, horizontal
    shear strain, vertical shear strain, shear strain), the same for the 2D
    line and for the free plane, then the five centre-line components
    (sxxT, syyT, sxy, syz, szx): 32 values."""
    out = []
    for case in data.reshape(-1, 38):
        n = case[0:3]
        a1, a2, a3 = case[3:6], case[6:9], case[9:12]
        s = sym(case[12:18])
        e = case[18:24]
        eps = sym(np.array([e[0], e[1], e[2], e[3] / 2, e[4] / 2, e[5] / 2]))
        p = case[24]
        plan = np.array([n[0], n[1], 0.0])
        t = np.array([-n[1], n[0], 0.0])
        z = np.array([0.0, 0.0, 1.0])
        base = [plan @ s @ z, -(plan @ s @ t), plan @ s @ plan, plan @ s @ plan + p, 0.0,
                plan @ eps @ plan, 2 * plan @ eps @ t, -2 * plan @ eps @ z, 0.0]
        line = list(base)
        line[4] = plan @ s @ t
        line[8] = -2 * plan @ eps @ t
        free = list(base)
        free[0], free[1], free[2], free[3] = n @ s @ a1, n @ s @ a2, n @ s @ n, n @ s @ n + p
        structure = [a1 @ s @ a1 + p, a2 @ s @ a2 + p, a1 @ s @ a2, a2 @ s @ a3, a3 @ s @ a1]
        out.extend(base + line + free + structure)
    return np.array(out)


def main():
    mode, inp, outp = sys.argv[1], sys.argv[2], sys.argv[3]
    data = np.fromfile(inp, dtype='<f8')
    result = {'planeclip': planeclip, 'lineclip2d': lineclip2d, 'lineclip3d': lineclip3d,
              'evaluator': evaluator}[mode](data)
    np.asarray(result, dtype='<f8').tofile(outp)


if __name__ == '__main__':
    main()
