#!/usr/bin/env python3
"""Names the page's data file by its content in the page's code, and has the code check it.

Emscripten's file packager writes a random package id into quolt-defense.js, so that no two
builds of the same sources were the same. This replaces it with one made from the SHA-256 of
quolt-defense.data, and has the loader hand the data to pre.js's Module.checkData, with that
id, before unpacking it: a page refuses a data file of another build, whose pictures and
sounds would sit at other offsets.

    stamp-data.py JS DATA
"""
import hashlib
import pathlib
import re
import sys

UNPACK = re.compile(r"function processPackageData\((\w+)\)\s*\{")
CHECK = 'Module["checkData"]({}, PACKAGE_UUID);'


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stamp-data.py JS DATA")
    js, data = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    digest = hashlib.sha256(data.read_bytes()).hexdigest()
    package_id = f"{digest[:8]}-{digest[8:12]}-{digest[12:16]}-{digest[16:20]}-{digest[20:32]}"
    code = js.read_text()
    code, ids = re.subn(r'"package_uuid":( ?)"[0-9a-f-]{36}"', rf'"package_uuid":\1"{package_id}"', code)
    if ids != 1:
        sys.exit(f"stamp-data.py: {js} names its data {ids} times, not once: another Emscripten?")
    places = list(UNPACK.finditer(code))
    if len(places) != 1:
        sys.exit(f"stamp-data.py: {js} has no one place where its data is unpacked: another Emscripten?")
    place, check = places[0], CHECK.format(places[0].group(1))
    if not code.startswith(check, place.end()):
        code = code[: place.end()] + check + code[place.end() :]
    js.write_text(code)


if __name__ == "__main__":
    main()
