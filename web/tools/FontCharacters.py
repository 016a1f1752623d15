#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII, every character of the player texts'
tables in both languages (PlayerTexts.py) and each other character found in the given sources and text
files. Usage: FontCharacters.py OUT FILE..."""
import os
import sys

import PlayerTexts

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for _, zh, en, _ in PlayerTexts.entries(ROOT):
        found.update(c for c in zh + en if c.isprintable())
    for path in paths:
        with open(path, encoding="utf-8") as source:
            found.update(c for c in source.read() if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(found))


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: FontCharacters.py OUT FILE...")
    text = characters(sys.argv[2:])
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(text + "\n")


if __name__ == "__main__":
    main()
