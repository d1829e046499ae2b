#!/usr/bin/env python3
"""Writes DIR/sw.js: the page's service worker (web/sw.js) headed by the SHA-256 of each file
of the page built in DIR, and the name of this build, a hash of those, which names its cache.
A build that changes any file changes sw.js, and the browser installs it as an update.

    stamp-worker.py DIR
"""
import hashlib
import json
import pathlib
import sys

# Every file the page loads; the licence text is read by people, not by the page.
FILES = [
    "index.html",
    "quolt-defense.js",
    "quolt-defense.wasm",
    "quolt-defense.data",
    "favicon.png",
    "Comfortaa-Bold.ttf",
    "manifest.webmanifest",
    "icon-192.png",
    "icon-512.png",
]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: stamp-worker.py DIR")
    web = pathlib.Path(sys.argv[1])
    hashes = {name: hashlib.sha256((web / name).read_bytes()).hexdigest() for name in FILES}
    build = hashlib.sha256(json.dumps(hashes, sort_keys=True).encode()).hexdigest()[:16]
    worker = pathlib.Path(__file__).with_name("sw.js").read_text()
    (web / "sw.js").write_text(
        f"const BUILD = {json.dumps(build)};\nconst FILES = {json.dumps(hashes, indent=2)};\n\n{worker}"
    )


if __name__ == "__main__":
    main()
