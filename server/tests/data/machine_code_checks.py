#!/usr/bin/python3
"""Derives the scripting server's machine code and default password with
Python's hashlib from the same inputs the program used, and compares.

  check FILE   FILE holds {"date", "version", "application", "computer",
               "description", "code", "password"} lines written by the
               program; every derived value must match.

The derivation, written here from its description rather than from the
program: the BIOS description is the date's first line (without trailing
blanks, "01/2000" when empty), " |", and each piece of the version text
between control characters followed by CR LF (reading stops at a zero
byte; "NO_BIOS_VERSION_SET" when there is none). The machine code is the
first 16 upper-case hex digits of the MD5 of the description in Latin-1
(other characters as "?"), in groups of four joined by "-". The password
maps the low 6 bits of each of the first 16 bytes of SHA-256 over the UTF-16
little-endian form of application + computer + code + salt to the alphabet.
"""

import hashlib
import json
import re
import sys

SALT = "vRk0ut$3rv3r#S4l"
ALPHABET = "pkceEK#8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT%sOBV73wtXJzQr"


def description(date, version):
    first = re.split(r"[\r\n]", date)[0].rstrip(" \t") or "01/2000"
    version = version.split("\0")[0]
    pieces = [piece for piece in re.split(r"[\x00-\x1f]", version) if piece]
    lines = "".join(piece + "\r\n" for piece in pieces) or "NO_BIOS_VERSION_SET"
    return first + " |" + lines


def machine_code(text):
    digits = hashlib.md5(text.encode("latin-1", errors="replace")).hexdigest().upper()[:16]
    return "-".join(digits[i : i + 4] for i in range(0, 16, 4))


def password(application, computer, code):
    digest = hashlib.sha256((application + computer + code + SALT).encode("utf-16-le")).digest()
    return "".join(ALPHABET[b & 63] for b in digest[:16])


def main():
    if len(set(ALPHABET)) != 64 or len(SALT) != 16:
        print("the alphabet or the salt is malformed", file=sys.stderr)
        return 1
    complaints = []
    with open(sys.argv[2], encoding="utf-8") as source:
        for line in source:
            case = json.loads(line)
            text = description(case["date"], case["version"])
            code = machine_code(text)
            secret = password(case["application"], case["computer"], code)
            for name, ours in (("description", text), ("code", code), ("password", secret)):
                if case[name] != ours:
                    complaints.append(f"{name} of {case['date']!r}/{case['version']!r}: program {case[name]!r}, hashlib {ours!r}")
    for complaint in complaints:
        print(complaint, file=sys.stderr)
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main())
