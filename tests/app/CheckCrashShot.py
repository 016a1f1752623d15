#!/usr/bin/env python3
"""Checks the frame shortly after a crash: around the crashed car's last place on the screen the
explosion's fire (orange to yellow: red well above blue, green not above red) shows, and no panel
covers it. With --clear, the scene is not dimmed either: the continue popup's dimmer keeps
everything below it at no more than 40 % of full brightness, so a sky still bright at the top
means it has not come yet.

Usage: CheckCrashShot.py FILE.png X Y [--clear]   (X, Y: window pixel from the top left)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckScreenshot import PngError, ReadPng  # noqa: E402

RADIUS = 45          # pixels around the crash that are looked at
MIN_FIRE_PIXELS = 500  # of about 6,400 in that circle
MIN_BRIGHT_SKY = 0.5   # share of the top strip's pixels brighter than the dimmer lets through


def IsFire(pixel):
    r, g, b = pixel[0], pixel[1], pixel[2]
    return r >= 75 and r - b >= 40 and 0.3 * r <= g <= r + 4


def FirePixels(rows, width, height, x, y):
    count = 0
    for row in range(max(0, y - RADIUS), min(height, y + RADIUS + 1)):
        for column in range(max(0, x - RADIUS), min(width, x + RADIUS + 1)):
            if (row - y) ** 2 + (column - x) ** 2 <= RADIUS * RADIUS and IsFire(rows[row][column]):
                count += 1
    return count


def BrightSkyShare(rows, width, height):
    strip = [rows[row][column] for row in range(0, height // 20) for column in range(width)]
    bright = sum(1 for pixel in strip if max(pixel[0], pixel[1], pixel[2]) > 0.4 * 255 + 10)
    return bright / len(strip)


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        width, height, rows = ReadPng(argv[1])
    except (OSError, PngError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    x, y = int(argv[2]), int(argv[3])
    if not (0 <= x < width and 0 <= y < height):
        print(f"the crash at {x} {y} is outside the {width}x{height} image", file=sys.stderr)
        return 1
    fire = FirePixels(rows, width, height, x, y)
    print(f"{fire} fire-coloured pixels within {RADIUS} px of the crash at {x} {y}")
    if fire < MIN_FIRE_PIXELS:
        print(f"expected at least {MIN_FIRE_PIXELS}: the explosion is not seen", file=sys.stderr)
        return 1
    if "--clear" in argv[4:]:
        share = BrightSkyShare(rows, width, height)
        print(f"{share:.0%} of the top strip brighter than the dimmer allows")
        if share < MIN_BRIGHT_SKY:
            print(f"expected at least {MIN_BRIGHT_SKY:.0%}: the scene is dimmed already", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
