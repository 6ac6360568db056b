#!/usr/bin/python3
"""Independent checks of the scripting server's envelope with pycryptodome.

The envelope: the message's UTF-8 JSON text padded with blanks to a multiple
of 8 bytes, encrypted with Blowfish in CBC mode under the password's UTF-8
bytes cut to 56 (a single blank for the empty password), sent as the Base64
texts of the 8-byte vector ("Code") and of the ciphertext.

pycryptodome takes Blowfish keys of 4 to 56 bytes. Blowfish's key schedule
reads the key cyclically, so a shorter key is the same cipher as itself
repeated to 4 bytes or more; that is how keys of 1 to 3 bytes are checked.

Modes (complaints go to standard error, the exit status is 1 after any):
  blocks FILE         FILE holds {"key": hex, "block": hex} lines written by
                      the program: checks each block against pycryptodome.
  open FILE           FILE holds {"password", "text", "code", "data"} lines
                      encrypted by the program: decrypts and compares.
  seal IN OUT         IN holds {"password", "text"} lines: writes them
                      encrypted here to OUT for the program to open.
  request PASSWORD OUT  writes an enveloped request {"Code", "RequestData"}
                      holding {"action": {...}, "ReplyCode": "{...}"} to OUT.
  response PASSWORD REPLYCODE FILE  opens the program's answer in FILE and
                      checks its reply code.
"""

import base64
import json
import os
import sys

from Cryptodome.Cipher import Blowfish

PLAINTEXT = bytes.fromhex("FEDCBA9876543210")
complaints = []


def cyclic_key(raw):
    key = raw
    while len(key) < 4:
        key += raw
    return key


def key_bytes(password):
    return cyclic_key(password.encode("utf-8")[:56] or b" ")


def read_lines(path):
    with open(path, encoding="utf-8") as source:
        return [json.loads(line) for line in source if line.strip()]


def blocks(path):
    for case in read_lines(path):
        key = bytes.fromhex(case["key"])
        expected = Blowfish.new(cyclic_key(key), Blowfish.MODE_ECB).encrypt(PLAINTEXT).hex().upper()
        if case["block"].upper() != expected:
            complaints.append(f"key {case['key']}: program {case['block']}, pycryptodome {expected}")


def decrypt(password, code, data):
    iv = base64.b64decode(code, validate=True)
    cipher = base64.b64decode(data, validate=True)
    plain = Blowfish.new(key_bytes(password), Blowfish.MODE_CBC, iv=iv).decrypt(cipher)
    return iv, cipher, plain


def open_cases(path):
    vectors = set()
    for case in read_lines(path):
        iv, cipher, plain = decrypt(case["password"], case["code"], case["data"])
        text = case["text"].encode("utf-8")
        padded = len(text) + (-len(text)) % 8
        if len(cipher) != padded:
            complaints.append(f"{case['text']!r}: {len(cipher)} cipher bytes, expected {padded}")
        if plain != text + b" " * (padded - len(text)):
            complaints.append(f"{case['password']!r}: decrypted {plain!r}, expected {case['text']!r}")
        if iv in vectors:
            complaints.append(f"vector {iv.hex()} used twice")
        vectors.add(iv)


def seal(password, text):
    raw = text.encode("utf-8")
    raw += b" " * ((-len(raw)) % 8)
    iv = os.urandom(8)
    cipher = Blowfish.new(key_bytes(password), Blowfish.MODE_CBC, iv=iv).encrypt(raw)
    return base64.b64encode(iv).decode(), base64.b64encode(cipher).decode()


def seal_cases(source, target):
    with open(target, "w", encoding="utf-8") as out:
        for case in read_lines(source):
            code, data = seal(case["password"], case["text"])
            out.write(json.dumps({"password": case["password"], "text": case["text"], "code": code, "data": data}) + "\n")


def request(password, target):
    message = {"action": {"namedobjects": ["Plot_1"]}, "ReplyCode": "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"}
    code, data = seal(password, json.dumps(message))
    with open(target, "w", encoding="utf-8") as out:
        json.dump({"Code": code, "RequestData": data}, out)


def response(password, reply_code, path):
    with open(path, encoding="utf-8") as source:
        outer = json.load(source)
    _, _, plain = decrypt(password, outer["Code"], outer["Response"])
    inner = json.loads(plain.decode("utf-8").strip())
    if inner.get("ReplyCode") != reply_code:
        complaints.append(f"reply code {inner.get('ReplyCode')!r}, expected {reply_code!r}")
    if "namedobjects" not in inner:
        complaints.append(f"answer without namedobjects: {inner!r}")


def main():
    mode = sys.argv[1]
    if mode == "blocks":
        blocks(sys.argv[2])
    elif mode == "open":
        open_cases(sys.argv[2])
    elif mode == "seal":
        seal_cases(sys.argv[2], sys.argv[3])
    elif mode == "request":
        request(sys.argv[2], sys.argv[3])
    elif mode == "response":
        response(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        complaints.append(f"unknown mode {mode}")
    for complaint in complaints:
        print(complaint, file=sys.stderr)
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main())
