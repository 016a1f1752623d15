#!/usr/bin/env python3
"""Checks a screenshot of the first seconds of a run: its size, that it is not blank, and that the
sky, the platform's ground, the road and the level label show where a player sees them.

Regions are fractions of the image, wide enough for the camera and lighting to change a little;
a colour matches when every channel is within the tolerance of the expected one.

Usage: CheckScreenshot.py FILE.png [--describe]   (--describe prints what each region holds)
"""

import struct
import sys
import zlib

WIDTH, HEIGHT = 540, 960
MIN_DISTINCT_COLOURS = 200

# name, (left, top, right, bottom) as fractions of the image, colour, tolerance, share of the
# region's pixels that must match.
REGIONS = [
    ("sky blue at the top", (0.0, 0.0, 1.0, 0.1), (140, 199, 242), 30, 0.5),
    ("ground green in the middle band", (0.2, 0.38, 0.8, 0.52), (120, 196, 98), 50, 0.3),
    ("road grey in the bottom centre column", (0.46, 0.6, 0.58, 1.0), (74, 78, 90), 30, 0.2),
    ("white level label near the top centre", (0.35, 0.03, 0.65, 0.09), (255, 255, 255), 30, 0.015),
]


class PngError(Exception):
    pass


def Chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError("not a PNG file")
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IEND":
            return
    raise PngError("the file ends before IEND")


def Paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def Unfilter(kind, line, previous, bpp):
    """Undoes one scanline's filter in place (types 0-4 of the PNG standard)."""
    n = len(line)
    if kind == 0:
        return
    if kind == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            corner = previous[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + Paeth(left, previous[i], corner)) & 0xFF
    else:
        raise PngError(f"unknown filter type {kind}")


def ReadPng(path):
    """(width, height, rows) with each row a list of (r, g, b); 8-bit RGB or RGBA only."""
    with open(path, "rb") as f:
        data = f.read()
    header, compressed = None, bytearray()
    for kind, body in Chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise PngError(f"only 8-bit RGB/RGBA without interlacing is read (depth {depth}, "
                       f"colour type {colour}, interlace {interlace})")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(bytes(compressed))
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise PngError(f"image data holds {len(raw)} bytes, expected {height * (stride + 1)}")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = bytearray(raw[start + 1:start + 1 + stride])
        Unfilter(raw[start], line, previous, bpp)
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        previous = line
    return width, height, rows


def RegionPixels(rows, width, height, box):
    left, top, right, bottom = box
    for y in range(int(top * height), int(bottom * height)):
        for x in range(int(left * width), int(right * width)):
            yield rows[y][x]


def Matches(pixel, colour, tolerance):
    return all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


def Describe(rows, width, height):
    for name, box, colour, tolerance, share in REGIONS:
        pixels = list(RegionPixels(rows, width, height, box))
        counts = {}
        for p in pixels:
            counts[p] = counts.get(p, 0) + 1
        common = sorted(counts.items(), key=lambda item: -item[1])[:6]
        matched = sum(1 for p in pixels if Matches(p, colour, tolerance)) / len(pixels)
        print(f"{name}: {matched:.2f} match (needs {share}); commonest {common}")


def Check(path):
    """The list of failures; empty when the screenshot looks right."""
    width, height, rows = ReadPng(path)
    if (width, height) != (WIDTH, HEIGHT):
        return [f"the image is {width}x{height}, expected {WIDTH}x{HEIGHT}"]
    failures = []
    distinct = len({p for row in rows for p in row})
    if distinct < MIN_DISTINCT_COLOURS:
        failures.append(f"only {distinct} distinct colours (a blank or flat image?); "
                        f"expected at least {MIN_DISTINCT_COLOURS}")
    for name, box, colour, tolerance, share in REGIONS:
        pixels = list(RegionPixels(rows, width, height, box))
        matched = sum(1 for p in pixels if Matches(p, colour, tolerance)) / len(pixels)
        if matched < share:
            failures.append(f"no {name}: {matched:.1%} of the pixels in {box} are within {tolerance} "
                            f"of {colour}, expected at least {share:.1%}")
    return failures


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        if len(argv) == 3 and argv[2] == "--describe":
            width, height, rows = ReadPng(argv[1])
            Describe(rows, width, height)
            return 0
        failures = Check(argv[1])
    except (OSError, PngError, zlib.error) as error:
        print(f"CheckScreenshot: {argv[1]}: {error}", file=sys.stderr)
        return 1
    for failure in failures:
        print(f"CheckScreenshot: {failure}", file=sys.stderr)
    if not failures:
        print(f"CheckScreenshot: {argv[1]} shows sky, ground, road and the level label")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
