"""User-defined state parameters for a copy of the footing2d reference project.

    footing2d_state_parameters.py write <data folder>
        Makes the clay (material set 2, cluster 2) a user-defined soil model
        ("ClayModel" of the library "claymodel.so") with two state
        parameters: the material files (data.m00 .. data.m02) get its model
        number, library and model name, every step file (data.000 ..
        data.004) the
        cluster information (no parameters for the sand, two for the clay)
        and the state parameters of the clay's 480 stress points: parameter
        j of stress point i at step s is 100 s + i / 1000 + 10 j plus a
        small sine, so that no two values are equal.

    footing2d_state_parameters.py read <data folder> <stress point id>
        Prints, for steps 0 .. 4, the step number and the two parameters of
        the stress point as the step files hold them (read from the blocks,
        not recomputed).

The stress points are stored element by element, three a element; the sand's
elements 1 .. 40 hold none, so clay stress point i (121 .. 600) holds the
positions 2 (i - 121) and 2 (i - 121) + 1.
"""

import math
import struct
import sys

STEPS = 5
FIRST_CLAY_POINT = 121
STRESS_POINTS = 600
PARAMETERS = 2
# Drainage 1, the first user-defined kernel soil model; the sand stays 102.
CLAY_MODEL_CODE = 121
LIBRARY = b"claymodel.so"
MODEL = b"ClayModel"


def read_blocks(path):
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
    with open(path, "wb") as f:
        f.write(header)
        for name, kind, raw in blocks:
            f.write(b"$$" + name.encode("latin-1") + kind.encode() + b"##" + struct.pack("<i", len(raw)))
            f.write(raw)


def value(step, point, parameter):
    return 100.0 * step + point / 1000.0 + 10.0 * parameter + 0.01 * math.sin(point + 7 * parameter + 3 * step)


def write(folder):
    for phase in range(3):
        path = f"{folder}/data.m{phase:02d}"
        header, blocks = read_blocks(path)
        codes = [k for k, (name, kind, _) in enumerate(blocks) if name == "PROLAYS" and kind == "I"][0]
        sand, clay = struct.unpack("<2i", blocks[codes][2])
        if (sand, clay) != (102, 101):
            raise ValueError(f"{path}: unexpected soil model codes {sand}, {clay}")
        blocks[codes] = ("PROLAYS", "I", struct.pack("<2i", sand, CLAY_MODEL_CODE))
        names = [k for k, (name, _, _) in enumerate(blocks) if name == "SOILNAM"][0]
        blocks[names + 1:names + 1] = [("DLLNAME", "B", bytes([len(LIBRARY)]) + LIBRARY),
                                       ("SMODNAM", "B", bytes([len(MODEL)]) + MODEL)]
        write_blocks(path, header, blocks)
    for step in range(STEPS):
        path = f"{folder}/data.{step:03d}"
        header, blocks = read_blocks(path)
        if any(name == "STVARAL" for name, _, _ in blocks):
            raise ValueError(f"{path} already holds state parameters")
        info = struct.pack("<6i", 0, 0, 0, 0, PARAMETERS, 0)
        values = [value(step, i, j) for i in range(FIRST_CLAY_POINT, STRESS_POINTS + 1) for j in range(PARAMETERS)]
        added = [("CLUSINF", "I", info), ("STVARAL", "R", struct.pack(f"<{len(values)}d", *values))]
        end = [k for k, (name, _, _) in enumerate(blocks) if name == "ENDOFFI"][0]
        write_blocks(path, header, blocks[:end] + added + blocks[end:])


def read(folder, point):
    for step in range(STEPS):
        _, blocks = read_blocks(f"{folder}/data.{step:03d}")
        raw = [raw for name, _, raw in blocks if name == "STVARAL"][0]
        at = (point - FIRST_CLAY_POINT) * PARAMETERS
        print(step, *struct.unpack_from(f"<{PARAMETERS}d", raw, 8 * at))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        read(sys.argv[2], int(sys.argv[3]))
