#!/usr/bin/env python3
"""Independent reader of the binary storage form, used by the tests.

Reads a .vrkml file with nothing but the layout: the header lines up to the
0x1A byte, the nine sections (name, size, content, CR LF), the element
records, the names, the value tables, the named values and the hierarchy.
Prints one JSON document describing the header, the sections and the tree,
and fails loudly on anything that does not fit.
"""
import json
import struct
import sys

TYPES = ["none", "boolean", "int32", "int64", "double", "string", "blob"]


def read_string(table, pos):
    (count,) = struct.unpack_from("<i", table, pos)
    assert count >= 0 and pos + 4 + count <= len(table), "string outside its table"
    return table[pos + 4:pos + 4 + count].decode("utf-8")


def main(path):
    data = open(path, "rb").read()
    end = data.index(b"\x1a")
    header_text = data[:end].decode("utf-8")
    assert header_text.endswith("\r\n"), "header lines end with CR LF"
    lines = header_text[:-2].split("\r\n")
    header = {"marker": lines[0], "keys": [line.split("=", 1)[0] for line in lines[1:]],
              "values": dict(line.split("=", 1) for line in lines[1:])}

    sections, order = {}, []
    pos = end + 1
    while pos < len(data):
        (name_len,) = struct.unpack_from("<i", data, pos)
        name = data[pos + 4:pos + 4 + name_len].decode("utf-8")
        pos += 4 + name_len
        (size,) = struct.unpack_from("<i", data, pos)
        pos += 4
        sections[name] = data[pos:pos + size]
        assert len(sections[name]) == size, "section " + name + " runs past the file"
        pos += size
        assert data[pos:pos + 2] == b"\r\n", "section " + name + " not closed by CR LF"
        pos += 2
        order.append([name, size])

    elements, names = sections["Elements"], sections["Names"]
    attributes, hierarchy = sections["Attributes"], sections["ElementsHierarchy"]
    assert len(elements) % 9 == 0, "element records are 9 bytes each"

    def value_of(vtype, field):
        if vtype == "boolean":
            return field == 1
        if vtype == "int32":
            return struct.unpack_from("<i", sections["DataInt32"], field)[0]
        if vtype == "int64":
            return struct.unpack_from("<q", sections["DataInt64"], field)[0]
        if vtype == "double":
            return struct.unpack_from("<d", sections["DataDouble"], field)[0]
        if vtype == "string":
            return read_string(sections["DataString"], field)
        if vtype == "blob":
            (count,) = struct.unpack_from("<i", sections["DataBlob"], field)
            return sections["DataBlob"][field + 4:field + 4 + count].hex()
        return None

    state = {"attr": 0, "hier": 0}

    def read_node():
        (named_size,) = struct.unpack_from("<i", attributes, state["attr"])
        assert named_size % 8 == 0, "named values are 8 bytes each"
        named = {}
        for i in range(named_size // 8):
            name_pos, value_pos = struct.unpack_from("<ii", attributes, state["attr"] + 4 + 8 * i)
            named[read_string(names, name_pos)] = read_string(sections["DataString"], value_pos)
        state["attr"] += 4 + named_size
        element_pos, child_count = struct.unpack_from("<ii", hierarchy, state["hier"])
        state["hier"] += 8
        name_pos, type_byte, field = struct.unpack_from("<iBi", elements, element_pos)
        vtype = TYPES[type_byte]
        node = {"name": read_string(names, name_pos), "record": element_pos, "type": vtype,
                "value": value_of(vtype, field), "named": named, "children": []}
        for _ in range(child_count):
            node["children"].append(read_node())
        return node

    tree = read_node()
    assert state["attr"] == len(attributes) and state["hier"] == len(hierarchy), "tables fully used"
    print(json.dumps({"header": header, "sections": order, "tree": tree}, sort_keys=True))


if __name__ == "__main__":
    main(sys.argv[1])
