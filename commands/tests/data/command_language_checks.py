"""Independent checks of the command language, run by python_checks_test.cpp.

  numbers-generate OUT          writes 10^4 reprs of random doubles, one a line
  numbers-check IN RESULTS      each line of RESULTS ("number <hex bits>" or what
                                the tokenizer made of the line) against float()
  positions TOKENS_JSON         slicing each text by its tokens' positions and
                                lengths gives the tokens' texts; tokens ordered,
                                disjoint and inside the text
  commands SAVED EXPECTED_JSON  the saved command table lists every registered
                                form once, under its own class

Exit status 0 when the check holds; the failures go to stderr.
"""
import json
import math
import random
import struct
import sys


def fail(messages):
    for message in messages[:20]:
        print(message, file=sys.stderr)
    if len(messages) > 20:
        print("... and %d more" % (len(messages) - 20), file=sys.stderr)
    sys.exit(1 if messages else 0)


def numbers_generate(path):
    rng = random.Random(20240611)
    values = []
    for i in range(10000):
        kind = i % 5
        if kind == 0:
            value = struct.unpack("<d", rng.getrandbits(64).to_bytes(8, "little"))[0]
        elif kind == 1:
            value = rng.random() * 10.0 ** rng.randint(-320, 308)
        elif kind == 2:
            value = -rng.uniform(0, 1e6)
        elif kind == 3:
            value = float(rng.randint(-2**53, 2**53))
        else:
            value = rng.choice([0.0, -0.0, 0.1, 5e-324, 1.7976931348623157e308, float("inf"),
                                float("-inf"), float("nan"), 1e21, 1e-7, 2.5])
        values.append(repr(value))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(values) + "\n")


def numbers_check(source, results):
    with open(source, encoding="utf-8") as f:
        texts = f.read().splitlines()
    with open(results, encoding="utf-8") as f:
        made = f.read().splitlines()
    problems = []
    if len(texts) != len(made):
        problems.append("%d texts but %d results" % (len(texts), len(made)))
    for text, result in zip(texts, made):
        expected = float(text)
        fields = result.split()
        if len(fields) != 2 or fields[0] != "number":
            problems.append("%r was tokenized as %r" % (text, result))
            continue
        value = struct.unpack("<d", struct.pack("<Q", int(fields[1], 16)))[0]
        if math.isnan(expected):
            if not math.isnan(value):
                problems.append("%r read as %r" % (text, value))
        elif struct.pack("<d", value) != struct.pack("<d", expected):
            problems.append("%r read as %r" % (text, value))
    fail(problems)


def positions(path):
    with open(path, encoding="utf-8") as f:
        cases = json.load(f)
    problems = []
    for case in cases:
        text = case["text"]
        end = 0
        for token in case["tokens"]:
            start = token["position"] - 1
            stop = start + token["length"]
            if start < end or token["length"] <= 0 or stop > len(text):
                problems.append("%r: token %r overlaps or leaves the text" % (text, token))
            if text[start:stop] != token["value"]:
                problems.append("%r: slice %r is not the token %r" % (text, text[start:stop], token["value"]))
            end = stop
        if case["errorpos"] and not 1 <= case["errorpos"] <= len(text) + 1:
            problems.append("%r: error position %d" % (text, case["errorpos"]))
    fail(problems)


def commands(saved, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    blocks = {}
    current = None
    problems = []
    with open(saved, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("  "):
                if current is None:
                    problems.append("form %r before any class" % line)
                    continue
                blocks[current].append(line[2:])
            elif line.endswith(":"):
                current = line[:-1]
                if current in blocks:
                    problems.append("class %s listed twice" % current)
                blocks.setdefault(current, [])
            else:
                problems.append("unexpected line %r" % line)
    for name, forms in blocks.items():
        for form in set(forms):
            if forms.count(form) > 1:
                problems.append("%s lists %s %d times" % (name, form, forms.count(form)))
    wanted = {}
    for entry in expected:
        heading = entry["class"] or "<global>"
        wanted.setdefault(heading, []).append(entry["command"] + entry["pattern"])
    if sorted(wanted) != sorted(blocks):
        problems.append("classes %s, expected %s" % (sorted(blocks), sorted(wanted)))
    for name, forms in wanted.items():
        if sorted(forms) != sorted(blocks.get(name, [])):
            problems.append("%s lists %s, expected %s" % (name, blocks.get(name), forms))
    fail(problems)


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    {"numbers-generate": numbers_generate, "numbers-check": numbers_check, "positions": positions,
     "commands": commands}[mode](*args)
