#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII plus each other character found in the
given sources and text files (their texts are written in the sources). Usage: FontCharacters.py OUT FILE..."""
import os
import sys


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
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
