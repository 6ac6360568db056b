#!/usr/bin/env python3
"""Independent reference values for the tensor, capsule, k-d tree,
material-point and buffer tests, computed with numpy and scipy.

Usage: numpy_reference.py MODE INPUT OUTPUT. INPUT and OUTPUT are flat arrays
of little-endian float64; the layout of each mode is described at its
function. The C++ tests write INPUT, run this script and compare with OUTPUT.
"""
import sys

import numpy as np


def tensors(rows):
    """Rows of (xx, yy, zz, xy, yz, zx) as symmetric 3 x 3 matrices."""
    a = np.empty((len(rows), 3, 3))
    a[:, 0, 0], a[:, 1, 1], a[:, 2, 2] = rows[:, 0], rows[:, 1], rows[:, 2]
    a[:, 0, 1] = a[:, 1, 0] = rows[:, 3]
    a[:, 1, 2] = a[:, 2, 1] = rows[:, 4]
    a[:, 2, 0] = a[:, 0, 2] = rows[:, 5]
    return a


def invariants(a):
    """Mean, J2 and J3 of each tensor, from the deviator."""
    mean = np.trace(a, axis1=1, axis2=2) / 3
    s = a - mean[:, None, None] * np.eye(3)
    j2 = 0.5 * np.einsum('nij,nji->n', s, s)
    j3 = np.linalg.det(s)
    return mean, j2, j3


def eigh(data):
    """In: n x 6. Out per tensor: 3 ascending eigenvalues, the 3 unit
    eigenvectors (x, y, z each, same order), the mean, Sqrt(3 J2) and the
    Lode angle (1/3) arcsin(-(3 Sqrt(3) / 2) J3 / J2^1.5) (0 where J2 is 0)."""
    a = tensors(data.reshape(-1, 6))
    w, v = np.linalg.eigh(a)
    mean, j2, j3 = invariants(a)
    with np.errstate(divide='ignore', invalid='ignore'):
        b = np.where(j2 > 0, -(3 * np.sqrt(3) / 2) * j3 / j2 ** 1.5, 0.0)
    lode = np.arcsin(np.clip(b, -1, 1)) / 3
    vectors = np.transpose(v, (0, 2, 1)).reshape(-1, 9)
    return np.column_stack([w, vectors, mean, np.sqrt(3 * j2), lode])


def stress(data):
    """In per state (26 values): Sxx Syy Szz Sxy Syz Szx, a plane normal
    nx ny nz, an active pore pressure, phi (rad), cRef, cIncr, yRef, y, the
    strength-reduction multiplier, sigci, mi, GSI, D, M, sin(phi) of the cap
    model, the cohesion at the point, K0nc, the 3D flag and the
    Sekiguchi-Ohta floor pressure.
    Out per state (21 values): sigma1..3, p, q, the normal stress on the
    plane, (s1 + s3)/2, the same plus the pore pressure, (s1 - s3)/2, the
    largest Mohr radius, the in-plane principal angle (clockwise from X, of
    the larger XY stress, degrees in (-90, 90]), the angle of the projected
    sigma2 direction to X (degrees, sign of the vector not fixed), the
    mobilized friction angle, the Mohr-Coulomb strength, the relative shear
    stress, the Hoek-Brown strength, p_eq of Modified Cam-Clay, of the
    soft-soil cap, of a softening model and of Sekiguchi-Ohta, and the
    Modified Cam-Clay OCR for a preconsolidation stress of 1.5 |p|."""
    d = data.reshape(-1, 26)
    a = tensors(d[:, :6])
    w, v = np.linalg.eigh(a)
    s1, s2, s3 = w[:, 0], w[:, 1], w[:, 2]
    n = d[:, 6:9]
    p_active, phi, c_ref, c_incr, y_ref, y, msf = (d[:, i] for i in range(9, 16))
    sigci, mi, gsi, dist, m, sin_phi_cap, c_point, k0nc, is3d, floor = (d[:, i] for i in range(16, 26))
    mean, j2, _ = invariants(a)
    p = np.where(np.abs(mean) < 1e-10, 0.0, mean)
    q = np.sqrt(3 * j2)
    normal = np.einsum('ni,nij,nj->n', n, a, n)
    angle = -0.5 * np.degrees(np.arctan2(2 * d[:, 3], d[:, 0] - d[:, 1]))
    angle = np.where(angle <= -90, angle + 180, angle)
    mid = v[:, :, 1].copy()
    mid[:, 1] = 0
    rotation = np.degrees(np.arccos(np.clip(mid[:, 0] / np.linalg.norm(mid, axis=1), -1, 1)))
    tau = 0.5 * (s3 - s1)
    mob_phi = np.degrees(np.arcsin((s3 - s1) / (-(s1 + s3) + 2 * c_ref / np.tan(phi))))
    phi_r = np.arctan(np.tan(phi) / msf)
    c = np.where(y > y_ref, c_ref, c_ref + (y_ref - y) * c_incr)
    c = np.maximum(c, 0)
    tau_mc = np.maximum(-0.5 * (s1 + s3) * np.sin(phi_r) + c / msf * np.cos(phi_r), 0)
    rel = np.minimum(np.where(tau_mc > 0, tau / tau_mc, 1.0), 1.0)
    mb = mi * np.exp((gsi - 100) / (28 - 14 * dist))
    s_hb = np.exp((gsi - 100) / (9 - 3 * dist))
    a_hb = 0.5 + (np.exp(-gsi / 15) - np.exp(-20 / 3)) / 6
    base = mb * (-s3) / sigci + s_hb
    ok = base > 0
    bp = np.where(ok, base, 1.0)
    tau_c = 0.5 * sigci * bp ** a_hb
    k = -a_hb * mb * bp ** (a_hb - 1)
    big_a = (1 / msf ** 2 - 1) * k ** 2 / (2 - k) ** 2 + 1
    tau_hb = np.where(ok, tau_c / (0.5 * (msf * (2 - k) * np.sqrt(big_a) + k)), s3 - s1)
    p_mcc = -p + q ** 2 / (m ** 2 * (-p))
    cot = np.sqrt(1 - sin_phi_cap ** 2) / sin_phi_cap
    p_cc = -p + q ** 2 / (m ** 2 * (-p + c_point * cot))
    p_soft = np.sqrt(p ** 2 + q ** 2 / m ** 2)
    g = (1 - k0nc) / (1 + 2 * k0nc)
    diag = np.stack([d[:, 0], d[:, 1], d[:, 2]], axis=1) - p[:, None]
    k0_offset = np.where(is3d[:, None] > 0, np.array([1.0, 1.0, -2.0]), np.array([1.0, -2.0, 1.0])) * (p * g)[:, None]
    dev = diag + k0_offset
    q_star = np.sqrt(1.5 * (np.sum(dev ** 2, axis=1) + 2 * (d[:, 3] ** 2 + d[:, 4] ** 2 + d[:, 5] ** 2)))
    pc = np.maximum(-p, floor)
    p_so = pc * np.exp(q_star / (m * pc))
    ocr = np.minimum(1.5 * np.abs(p) / p_mcc, 1000)
    return np.column_stack([s1, s2, s3, p, q, normal, (s1 + s3) / 2, (s1 + s3) / 2 + p_active, (s1 - s3) / 2,
                            tau, angle, rotation, mob_phi, tau_mc, rel, tau_hb, p_mcc, p_cc, p_soft, p_so, ocr])


def strain(data):
    """In per state (7 values): Exx Eyy Ezz Gxy Gyz Gzx (engineering shear)
    and e0. Out per state (21 values): eps1..3, the volumetric strain small
    and with updated mesh, the deviatoric strain, (e1 + e3)/2, (e1 - e3)/2,
    the angle of the eps1 direction to Y (signed by X, degrees), the angle
    of the projected eps2 direction to X (degrees, sign of the vector not
    fixed), the void ratio small and with updated mesh, and the eps1, eps2
    and eps3 directions (x, y, z each; sign not fixed)."""
    d = data.reshape(-1, 7)
    t = d[:, :6].copy()
    t[:, 3:] *= 0.5
    a = tensors(t)
    w, v = np.linalg.eigh(a)
    e1, e2, e3 = w[:, 0], w[:, 1], w[:, 2]
    exx, eyy, ezz = d[:, 0], d[:, 1], d[:, 2]
    ev = exx + eyy + ezz
    ev_updated = (1 + exx) * (1 + eyy) * (1 + ezz) - 1
    dev = np.sqrt(2 / 9 * ((e1 - e2) ** 2 + (e2 - e3) ** 2 + (e3 - e1) ** 2))
    d1 = v[:, :, 0] * np.where(v[:, 1, 0] < 0, -1.0, 1.0)[:, None]
    angle = np.degrees(np.arccos(np.clip(d1[:, 1], -1, 1))) * np.where(d1[:, 0] < 0, -1.0, 1.0)
    mid = v[:, :, 1].copy()
    mid[:, 1] = 0
    rotation = np.degrees(np.arccos(np.clip(mid[:, 0] / np.linalg.norm(mid, axis=1), -1, 1)))
    e0 = d[:, 6]
    vectors = np.transpose(v, (0, 2, 1)).reshape(-1, 9)
    return np.column_stack([e1, e2, e3, ev, ev_updated, dev, (e1 + e3) / 2, (e1 - e3) / 2, angle, rotation,
                            e0 + ev * (1 + e0), e0 + ev_updated * (1 + e0), vectors])


def capsule(data):
    """In per case (10 values): cap centre 1, cap centre 2, radius, point.
    Out: the distance of the point to the segment between the centres."""
    d = data.reshape(-1, 10)
    c1, c2, p = d[:, 0:3], d[:, 3:6], d[:, 7:10]
    axis = c2 - c1
    t = np.clip(np.einsum('ni,ni->n', p - c1, axis) / np.einsum('ni,ni->n', axis, axis), 0, 1)
    return np.linalg.norm(p - (c1 + t[:, None] * axis), axis=1)


def ball(data):
    """In: point count n, query count m, n points (x y z), m queries (x y z r).
    Out per query: the count k and the k sorted point indices."""
    from scipy.spatial import cKDTree
    n, m = int(data[0]), int(data[1])
    points = data[2:2 + 3 * n].reshape(-1, 3)
    queries = data[2 + 3 * n:].reshape(m, 4)
    tree = cKDTree(points)
    out = []
    for q in queries:
        found = sorted(tree.query_ball_point(q[:3], q[3]))
        out.append(len(found))
        out.extend(found)
    return np.array(out, dtype=float)


def sphere(data):
    """In: point count n, query count m, n points (id x y z), m queries
    (x y z radius maxCount). Out per query: the count k, the k identifiers
    nearest first (ties by identifier), and the mean x, y, z of those k
    points (0 when k is 0)."""
    n, m = int(data[0]), int(data[1])
    points = data[2:2 + 4 * n].reshape(-1, 4)
    queries = data[2 + 4 * n:].reshape(m, 5)
    out = []
    for q in queries:
        dist = np.linalg.norm(points[:, 1:] - q[:3], axis=1)
        inside = np.nonzero(dist <= q[3])[0]
        order = inside[np.lexsort((points[inside, 0], dist[inside]))]
        if q[4] > 0:
            order = order[:int(q[4])]
        out.append(len(order))
        out.extend(points[order, 0])
        out.extend(points[order, 1:].mean(axis=0) if len(order) else [0.0, 0.0, 0.0])
    return np.array(out, dtype=float)


def smooth(data):
    """In: E, N, K, T; the N x K extrapolation matrix (row: element node,
    column: stress point); per element its weight 1 / Det (0 when it adds to
    no node), the N smoothed entries its nodes add to (-1 for none) and its
    K stress-point values. Out: the T weighted means of the element-node
    values, extrapolated with einsum and summed with bincount."""
    e, n, k, t = (int(v) for v in data[:4])
    m = data[4:4 + n * k].reshape(n, k)
    rows = data[4 + n * k:].reshape(e, 1 + n + k)
    weight, targets, values = rows[:, 0], rows[:, 1:1 + n].astype(int), rows[:, 1 + n:]
    element_nodes = np.einsum('nk,ek->en', m, values)
    used = targets >= 0
    w = np.broadcast_to(weight[:, None], targets.shape)[used]
    sums = np.bincount(targets[used], weights=w * element_nodes[used], minlength=t)
    weights = np.bincount(targets[used], weights=w, minlength=t)
    return sums / weights


def extremes(data):
    """In: values, NaN where a point has none. Out: the minimum, its first
    position, the maximum, its first position (nanargmin and nanargmax
    take the first of equal values)."""
    return [np.nanmin(data), np.nanargmin(data), np.nanmax(data), np.nanargmax(data)]


MODES = {'extremes': extremes, 'smooth': smooth, 'eigh': eigh, 'stress': stress, 'strain': strain, 'capsule': capsule, 'ball': ball, 'sphere': sphere}

if __name__ == '__main__':
    mode, source, target = sys.argv[1:4]
    # NaN and infinite values are part of the expected results.
    with np.errstate(all='ignore'):
        result = MODES[mode](np.fromfile(source, dtype='<f8'))
    np.asarray(result, dtype='<f8').tofile(target)
