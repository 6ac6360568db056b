#!/usr/bin/python3
"""Writes a calculated 3D project of any size for the benchmarks.

The project is the 3D reference project (samples/footing3d, see its
README.txt) with a finer mesh: the same 10 m x 10 m x 5 m soil box, cut into
nx x ny x nz boxes of six 10-node tetrahedra each (6 nx ny nz elements),
with the same node, element and stress-point numbering, the same two
clusters (sand in the top 40 % of the box layers, clay below), the same
phases and saved steps 0 to 4, and every block of every file the reference
project has. The blocks that do not depend on the mesh (counters aside)
are copied from the reference project; the mesh blocks and the results
are made from closed formulas of position:

  - step 0: geostatic effective stresses and steady pore pressures below
    the water table 2 m down, no displacement;
  - steps 1 and 2: half and all of the settlement of the reference project;
  - steps 3 and 4: half and all of a footing trough around (5, 5) added,
    with stress increments, excess pore pressures in the clay and plastic
    points under the footing's edge.

Usage: generate_3d_project.py OUTPUT_FOLDER NX [NY NZ]
Writes OUTPUT_FOLDER/<name>.v3d and OUTPUT_FOLDER/<name>.v3ddat/ with
<name> = "generated3d", and prints one line of JSON with the counts and
the bytes written.
"""

import json
import os
import re
import shutil
import struct
import sys

import numpy as np

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "footing3d")
NAME = "generated3d"
# Local positions (xi, eta, zeta) of the four stress points, corner 0 at
# (0, 0, 0), corner 1 at (0, 0, 1), corner 2 at (1, 0, 0), corner 3 at
# (0, 1, 0).
A, B = 0.1381966011250105, 0.5854101966249684
STRESS_POINTS = np.array([[A, A, A], [A, A, B], [B, A, A], [A, B, A]])
FREE = 1e20


def read_blocks(path):
    """The header text and the blocks (name, type, raw bytes) of a block file."""
    with open(path, "rb") as f:
        data = f.read()
    header, blocks, pos = data[:80], [], 80
    while pos < len(data):
        if data[pos:pos + 2] != b"$$":
            raise ValueError(f"{path}: no block marker at byte {pos}")
        name, kind = data[pos + 2:pos + 9].decode("latin-1"), chr(data[pos + 9])
        (size,) = struct.unpack("<i", data[pos + 12:pos + 16])
        blocks.append((name, kind, data[pos + 16:pos + 16 + size]))
        pos += 16 + size
    return header, blocks


def write_blocks(path, header, blocks):
    """Writes the blocks; a block is (name, kind, bytes or numpy array)."""
    written = 0
    with open(path, "wb") as f:
        f.write(header)
        for name, kind, values in blocks:
            raw = values if isinstance(values, (bytes, bytearray)) else np.ascontiguousarray(values).tobytes()
            if len(raw) >= 2**31:
                raise ValueError(f"block {name} of {path} would hold {len(raw)} bytes")
            f.write(b"$$" + name.encode("latin-1") + kind.encode() + b"##" + struct.pack("<i", len(raw)))
            f.write(raw)
        written = f.tell()
    return written


def replaced(blocks, values):
    """The blocks with the given names' contents replaced."""
    return [(name, kind, values.get(name, raw)) for name, kind, raw in blocks]


class Mesh:
    def __init__(self, nx, ny, nz):
        self.nx, self.ny, self.nz = nx, ny, nz
        self.NX, self.NY, self.NZ = 2 * nx + 1, 2 * ny + 1, 2 * nz + 1
        self.nodes = self.NX * self.NY * self.NZ
        i, j, k = np.meshgrid(np.arange(self.NX), np.arange(self.NY), np.arange(self.NZ), indexing="ij")
        # Numbered x fastest, then y, then z.
        order = (i + self.NX * (j + self.NY * k)).ravel()
        xyz = np.empty((self.nodes, 3))
        xyz[order, 0] = (i * (10.0 / (2 * nx))).ravel()
        xyz[order, 1] = (j * (10.0 / (2 * ny))).ravel()
        xyz[order, 2] = (-5.0 + k * (5.0 / (2 * nz))).ravel()
        self.xyz = xyz
        self.sand_layers = int(round(0.4 * nz))
        layers = [range(nz - self.sand_layers, nz), range(0, nz - self.sand_layers)]
        self.cluster_sizes = [6 * nx * ny * len(layer) for layer in layers]
        self.elements = sum(self.cluster_sizes)
        self.stress_points = 4 * self.elements
        # The six paths from the low to the high corner of a box.
        axes = [(0, 1, 2), (0, 2, 1), (1, 0, 2), (1, 2, 0), (2, 0, 1), (2, 1, 0)]
        corners = []
        for first, second, _ in axes:
            p1 = np.zeros(3, int)
            p1[first] = 2
            p2 = p1.copy()
            p2[second] = 2
            p3 = np.array([2, 2, 2])
            if np.dot(p1, np.cross(p2, p3)) < 0:
                p1, p2 = p2, p1
            corners.append([np.zeros(3, int), p1, p2, p3])
        corners = np.array(corners)  # path, corner, axis (half-step offsets)
        edges = [(0, 1), (1, 2), (0, 2), (0, 3), (1, 3), (2, 3)]
        offsets = np.concatenate([corners, np.stack([(corners[:, a] + corners[:, b]) // 2 for a, b in edges], 1)], 1)
        connectivity, low_z, material = [], [], []
        for cluster, layer in enumerate(layers):
            kz, jy, ix = np.meshgrid(np.array(layer), np.arange(ny), np.arange(nx), indexing="ij")
            low = np.stack([2 * ix.ravel(), 2 * jy.ravel(), 2 * kz.ravel()], 1)  # box, axis
            at = low[:, None, None, :] + offsets[None, :, :, :]  # box, path, node, axis
            connectivity.append((1 + at[..., 0] + self.NX * (at[..., 1] + self.NY * at[..., 2])).reshape(-1, 10))
            material.append(np.full(len(low) * 6, cluster + 1, np.int32))
        self.connectivity = np.concatenate(connectivity).astype(np.int32)
        self.material = np.concatenate(material)
        # Stress-point positions: the tetrahedron's linear map of the local
        # positions (straight edges).
        p = self.xyz[self.connectivity[:, :4] - 1]  # element, corner, axis
        self.sp_xyz = (p[:, None, 0, :] + STRESS_POINTS[None, :, 0, None] * (p[:, None, 2] - p[:, None, 0]) +
                       STRESS_POINTS[None, :, 1, None] * (p[:, None, 3] - p[:, None, 0]) +
                       STRESS_POINTS[None, :, 2, None] * (p[:, None, 1] - p[:, None, 0])).reshape(-1, 3)
        x, y, z = self.xyz.T
        tiny = 1e-9
        self.fixities = np.full((self.nodes, 3), FREE)
        self.fixities[(np.abs(x) < tiny) | (np.abs(x - 10) < tiny) | (np.abs(z + 5) < tiny), 0] = 0
        self.fixities[(np.abs(y) < tiny) | (np.abs(y - 10) < tiny) | (np.abs(z + 5) < tiny), 1] = 0
        self.fixities[np.abs(z + 5) < tiny, 2] = 0


def displacement(mesh, step):
    x, y, z = mesh.xyz.T
    g = ((z + 5) / 5) ** 2
    u = np.stack([0.002 * np.sin(np.pi * x / 10) * g * (1 + 0.05 * y),
                  0.001 * np.sin(np.pi * y / 10) * g * (1 + 0.1 * x),
                  -0.01 * g * (1 + 0.02 * x + 0.01 * y)], 1)
    u *= {0: 0.0, 1: 0.5}.get(step, 1.0)
    if step >= 3:
        trough = np.exp(-((x - 5) ** 2 + (y - 5) ** 2) / 4) * g
        u[:, 2] -= 0.02 * trough * (0.5 if step == 3 else 1.0)
    u[mesh.fixities == 0] = 0.0
    return u


def stresses(mesh, step):
    """Sxx, Syy, Szz, Sxy, Syz, Szx, excess and steady pore pressure per stress point."""
    x, y, z = mesh.sp_xyz.T
    depth = -z
    material = np.repeat(mesh.material, 4)
    k0 = np.where(material == 1, 0.5, 0.6)
    szz = np.where(depth < 2, -17 * depth, -(34 + 9 * (depth - 2)))
    s = np.zeros((len(z), 6))
    s[:, 0] = s[:, 1] = k0 * szz
    s[:, 2] = szz
    steady = np.where(depth > 2, -10 * (depth - 2), 0.0)
    excess = np.zeros(len(z))
    if step >= 3:
        f = (0.5 if step == 3 else 1.0) * np.exp(-((x - 5) ** 2 + (y - 5) ** 2) / 4) * np.exp(z / 2)
        s[:, 0] += -2.0 * f
        s[:, 1] += -1.6 * f
        s[:, 2] += -5.0 * f
        s[:, 3] += 0.3 * f * (x - 5) * (y - 5) / 4
        s[:, 4] += -1.4 * f * (y - 5) / 2
        s[:, 5] += -2.2 * f * (x - 5) / 2
        excess = np.where(material == 2, -4.5 * f, 0.0)
    return s, excess, steady


def main():
    out = sys.argv[1]
    nx = int(sys.argv[2])
    ny, nz = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) > 4 else (nx, nx)
    mesh = Mesh(nx, ny, nz)
    data = os.path.join(out, NAME + ".v3ddat")
    os.makedirs(data, exist_ok=True)
    source = os.path.join(SOURCE, "footing3d.v3ddat")
    shutil.copyfile(os.path.join(SOURCE, "footing3d.v3d"), os.path.join(out, NAME + ".v3d"))
    sizes = {}

    def block_file(name, values):
        header, blocks = read_blocks(os.path.join(source, name))
        sizes[name] = write_blocks(os.path.join(data, name), header, replaced(blocks, values))

    for name in sorted(os.listdir(source)):
        if re.fullmatch(r"data\.(zin|zms|\d{3}|[lhw]\d\d)", name):
            continue
        shutil.copyfile(os.path.join(source, name), os.path.join(data, name))
    block_file("data.zin", {"COUNTER": np.array([mesh.elements, mesh.nodes, 0, 0, 0, 0, 0], "<i4")})
    block_file("data.zms", {"CLUSTEL": np.array(mesh.cluster_sizes, "<i4"), "NODECOO": mesh.xyz,
                            "FSSOILC": mesh.connectivity, "DISPLAC": mesh.fixities})
    for name in ("data.l00", "data.l01", "data.l02", "data.h00"):
        block_file(name, {"FSSOILS": mesh.material, "DISPLAC": mesh.fixities})
    depth = -mesh.xyz[mesh.connectivity - 1, 2]
    steady_at_nodes = np.where(depth > 2, -10 * (depth - 2), 0.0)
    for name in ("data.w00", "data.w01", "data.w02"):
        block_file(name, {"FSWPRES": steady_at_nodes})
    parent_last = {0: 0, 1: 0, 2: 0, 3: 2, 4: 2}
    nsp = mesh.stress_points
    stiffness = np.stack([np.where(np.repeat(mesh.material, 4) == 1, 30000.0, 20000.0),
                          np.where(np.repeat(mesh.material, 4) == 1, 1.0, 0.0)], 1)
    for step in range(5):
        u = displacement(mesh, step)
        s, excess, steady = stresses(mesh, step)
        plastic = np.zeros(nsp, "<i4")
        history = np.zeros((nsp, 5), "<i4")
        if step >= 3:
            x, y, z = mesh.sp_xyz.T
            edge = (np.abs(np.hypot(x - 5, y - 5) - 1.5) < 0.25) & (z > -1.5)
            plastic[edge] = 1
            history[edge, 0] = 1
        block_file(f"data.00{step}", {
            "FSSOILS": mesh.material, "PLASGPS": plastic, "IPLHIST": history, "UTOT___": u,
            "DUTOT__": u - displacement(mesh, step - 1 if step > 0 else 0),
            "DUTOTPH": u - displacement(mesh, parent_last[step]),
            "SIG_XX0": s[:, 0], "SIG_YY0": s[:, 1], "SIG_ZZ0": s[:, 2], "SIG_XY0": s[:, 3], "SIG_YZ0": s[:, 4],
            "SIG_ZX0": s[:, 5], "SIG_WP0": excess, "WPINIT_": steady, "SATEFFE": np.ones(nsp),
            "DSATURA": np.ones(nsp), "E__C___": stiffness})
    print(json.dumps({"project": os.path.join(out, NAME + ".v3d"), "elements": mesh.elements, "nodes": mesh.nodes,
                      "stress_points": nsp, "bytes": sizes}))


if __name__ == "__main__":
    main()
