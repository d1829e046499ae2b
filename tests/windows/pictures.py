"""Writes small PNG files of every colour type and depth, with and without transparency, and
damaged ones, into the folder named: the cases where two PNG readers could differ. A grey
picture with a transparent colour is left out: SDL_image 1.2 gives it as red = grey, green =
alpha, and Windows' reader does not copy that (windows/README.md).
    pictures.py FOLDER"""
import os
import struct
import sys
import zlib

W, H = 13, 7


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(colour, depth, rows, palette=None, trns=None, width=W, height=H):
    """rows: one list of sample values per row (already in the type's sample layout)."""
    data = b""
    for row in rows:
        if depth < 8:
            bits = "".join(format(v, "0%db" % depth) for v in row)
            bits += "0" * (-len(bits) % 8)
            line = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
        else:
            line = b"".join(v.to_bytes(depth // 8, "big") for v in row)
        data += b"\0" + line
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b"")


def samples(channels, top):
    """A different value in every sample, wrapping at top."""
    return [[(x * 37 + y * 11 + c * 53 + 5) % (top + 1) for x in range(W) for c in range(channels)] for y in range(H)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    palette = [((i * 40) % 256, (i * 90) % 256, (255 - i * 25) % 256) for i in range(9)]
    indices = [[(x + y * 3) % 9 for x in range(W)] for y in range(H)]
    files = {
        "gray1": png(0, 1, samples(1, 1)),
        "gray4": png(0, 4, samples(1, 15)),
        "gray8": png(0, 8, samples(1, 255)),
        "gray16": png(0, 16, samples(1, 65535)),
        "gray-alpha8": png(4, 8, samples(2, 255)),
        "rgb8": png(2, 8, samples(3, 255)),
        "rgb16": png(2, 16, samples(3, 65535)),
        "rgb8-key": png(2, 8, samples(3, 255), trns=struct.pack(">HHH", 5, 58, 111)),
        "rgba8": png(6, 8, samples(4, 255)),
        "rgba16": png(6, 16, samples(4, 65535)),
        "palette": png(3, 8, indices, palette),
        "palette4": png(3, 4, indices, palette),
        "palette-key": png(3, 8, indices, palette, trns=bytes([255, 255, 0, 255])),
        "palette-translucent": png(3, 8, indices, palette, trns=bytes([255, 128, 0, 40])),
        "palette-two-clear": png(3, 8, indices, palette, trns=bytes([0, 255, 0])),
    }
    whole = files["rgba8"]
    files["cut-before-end"] = whole[:-12]
    files["cut-in-data"] = whole[: len(whole) // 2]
    files["too-wide"] = png(6, 8, [[0] * 4 * 2049], width=2049, height=1)
    files["garbage"] = b"\x89PNG\r\n\x1a\n" + bytes((i * 151 + 7) % 256 for i in range(300))
    files["empty"] = b""
    for name, data in files.items():
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(data)


main(sys.argv[1])
