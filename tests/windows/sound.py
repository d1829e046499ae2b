"""Compares the Windows game's sound with the desktop game's, both recorded in real time by
SDL's disk driver (16-bit stereo at 44.1 kHz) through the same scripted play, stretch by
stretch between the frames the play keeps (joined into stretches of at least SHORTEST
seconds, as the two plays' moments differ by a few tenths): each stretch's level within
LEVEL_DB, and the
title music, from its start, at the desktop's pitch (its zero crossings a second within
PITCH of the desktop's).
    sound.py DESKTOP.raw DESKTOP_MARKS WINDOWS.raw WINDOWS_MARKS"""
import math
import struct
import sys

RATE = 44100
LEVEL_DB = 4.0
SHORTEST = 1.0
PITCH = 0.1


def frames(path):
    data = open(path, "rb").read()
    data = data[: len(data) // 4 * 4]
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return [(samples[i] + samples[i + 1]) / 2 for i in range(0, len(samples), 2)]


def marks(path):
    out = []
    for line in open(path):
        name, size = line.split()
        out.append((name, int(size) // 4))
    return out


def level(part):
    power = sum(v * v for v in part) / max(len(part), 1)
    return 10 * math.log10(power / 32768.0**2) if power else -120.0


def crossings(part):
    """Zero crossings a second of the first two seconds after the sound starts."""
    start = next((i for i, v in enumerate(part) if abs(v) > 64), None)
    if start is None:
        return 0.0
    window = part[start : start + 2 * RATE]
    count = sum(1 for a, b in zip(window, window[1:]) if (a < 0) != (b < 0))
    return count * RATE / max(len(window), 1)


def bounds(kept, length):
    """Where each stretch ends, on both plays: at a kept frame once both stretches since the
    last end are SHORTEST long, and at the end of the recordings."""
    out, at = [], (0, 0)
    for name, ends in kept:
        if min(e - a for e, a in zip(ends, at)) >= SHORTEST * RATE:
            out.append(("until " + name, ends))
            at = ends
    last = ("until the end", length)
    if out and min(e - a for e, a in zip(length, at)) < SHORTEST * RATE:
        last = (out.pop()[0] + " and the end", length)
    return out + [last]


def main(desktop_raw, desktop_marks, windows_raw, windows_marks):
    desktop, windows = frames(desktop_raw), frames(windows_raw)
    kept_d, kept_w = marks(desktop_marks), marks(windows_marks)
    if [n for n, _ in kept_d] != [n for n, _ in kept_w]:
        sys.exit("the plays kept different frames: %s and %s" % (kept_d, kept_w))
    wrong, at = [], (0, 0)
    kept = [(n, (d, w)) for (n, d), (_, w) in zip(kept_d, kept_w)]
    for name, ends in bounds(kept, (len(desktop), len(windows))):
        d, w = desktop[at[0] : ends[0]], windows[at[1] : ends[1]]
        at = ends
        ld, lw = level(d), level(w)
        ok = abs(ld - lw) <= LEVEL_DB
        print("%-22s desktop %6.1f dB in %5.2f s, Windows %6.1f dB in %5.2f s%s"
              % (name, ld, len(d) / RATE, lw, len(w) / RATE, "" if ok else "  <- differs"))
        if not ok:
            wrong.append(name)
    cd, cw = crossings(desktop), crossings(windows)
    print("title music: %.0f zero crossings a second on the desktop, %.0f on Windows" % (cd, cw))
    if not cd or abs(cw / cd - 1) > PITCH:
        wrong.append("the title music's pitch")
    if wrong:
        sys.exit("the Windows game's sound differs from the desktop's: " + ", ".join(wrong))


main(*sys.argv[1:])
