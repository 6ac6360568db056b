#!/usr/bin/env python3
"""Writes a project's cylinder definitions (".centerlines") with Python's json.

Usage: write_cylinder_definitions.py OUT CYLINDERS [--drop NODE] [--as-text] [--type NAME]
                                     [--set ENTRY:NODE=TEXT]

CYLINDERS is a JSON list of objects with the members "source" (the volume's
GUID text, or null to leave "SourceID" out), "name", "origin", "end" and
"axes" (three vectors). --drop leaves the node NODE out of every entry,
--as-text writes the numbers as texts, --type names the entries otherwise,
--set writes TEXT as the value of the node NODE of entry ENTRY (from 1).
The layout is the JSON form of the hierarchic storage: "__name", "__attr"
and "__value" per node.
"""
import json
import sys


def node(name, value, attr=None):
    result = {"__name": name}
    if attr:
        result["__attr"] = attr
    result["__value"] = value
    return result


def main():
    out, cylinders = sys.argv[1], json.loads(sys.argv[2])
    options = sys.argv[3:]
    drop = options[options.index("--drop") + 1] if "--drop" in options else None
    as_text = "--as-text" in options
    type_name = options[options.index("--type") + 1] if "--type" in options else "SFCenterLineCylindricalObject"
    settings = {}
    for i, option in enumerate(options):
        if option == "--set":
            place, text = options[i + 1].split("=", 1)
            entry, name = place.split(":", 1)
            settings[(int(entry), name)] = text
    entries = []
    for number, cylinder in enumerate(cylinders, 1):
        children = [node("SourceName", cylinder["name"])]
        if cylinder.get("source") is not None:
            children.append(node("SourceID", cylinder["source"]))
        vectors = [("CylOrigin", cylinder["origin"]), ("CylEndPoint", cylinder["end"])]
        vectors += [("CylAxis%d" % (i + 1), axis) for i, axis in enumerate(cylinder["axes"])]
        for prefix, vector in vectors:
            for letter, value in zip("XYZ", vector):
                children.append(node(prefix + letter, repr(float(value)) if as_text else value))
        children = [child for child in children if child["__name"] != drop]
        for child in children:
            if (number, child["__name"]) in settings:
                child["__value"] = settings[(number, child["__name"])]
        entries.append(node(type_name, children, {"name": cylinder["name"]}))
    with open(out, "w") as stream:
        json.dump(node("list", entries, {"name": "Cylinders"}), stream, indent=1)


if __name__ == "__main__":
    main()
