#!/usr/bin/env python3
"""Draws the app icons (icon-192.png, icon-512.png) into the given folder: an evening sky over a road
that crosses a railway, with a car at its foot. Plain PNG writing, no imaging library."""
import struct
import sys
import zlib


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(x, y):
    """Colour at (x, y) in a unit square, y from the top."""
    sky_top, sky_low = (58, 104, 196), (255, 178, 120)
    grass, road, rail, car, stripe = (86, 170, 84), (70, 74, 86), (210, 210, 220), (236, 64, 58), (250, 230, 120)
    if y < 0.45:
        return mix(sky_top, sky_low, y / 0.45)
    half = 0.08 + 0.22 * (y - 0.45) / 0.55  # the road widens towards the viewer
    inside = abs(x - 0.5) < half
    if abs(y - 0.62) < 0.018 or abs(y - 0.70) < 0.018:  # the two rails across
        return rail
    if 0.78 < y < 0.93 and abs(x - 0.5) < 0.11:  # the car waiting at the foot of the road
        return car
    if inside:
        if abs(x - 0.5) < 0.012 and int(y * 30) % 2 == 0:
            return stripe
        return road
    return grass


def png(size):
    rows = bytearray()
    for j in range(size):
        rows.append(0)
        for i in range(size):
            rows.extend(pixel((i + 0.5) / size, (j + 0.5) / size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (192, 512):
        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
