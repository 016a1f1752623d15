#!/usr/bin/env python3
"""Counts the #include arrows between the folders of one layer of the tree (game/ by default).

    tools/layers/include_arrows.py [ROOT]

Prints one line per arrow, "from -> to count", then the pairs of folders that include each other.
Only quoted includes count ("game/core/GameManager.h"); system headers are not ours.
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path, root):
    parts = path.relative_to(root).parts
    return parts[0] if len(parts) > 1 else "."


def main():
    top = pathlib.Path(__file__).resolve().parents[2]
    layer = sys.argv[1] if len(sys.argv) > 1 else "game"
    root = top / layer
    arrows = collections.Counter()
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(source, root)
        for line in source.read_text(encoding="utf-8", errors="replace").splitlines():
            match = INCLUDE.match(line)
            if not match or not match.group(1).startswith(layer + "/"):
                continue
            target = pathlib.Path(match.group(1)).parts
            there = target[1] if len(target) > 2 else "."
            if there != here:
                arrows[(here, there)] += 1
    for (here, there), count in sorted(arrows.items()):
        print(f"{here} -> {there} {count}")
    both = sorted({tuple(sorted(pair)) for pair in arrows if (pair[1], pair[0]) in arrows})
    print("both ways:", ", ".join(f"{a}<->{b}" for a, b in both) if both else "none")


if __name__ == "__main__":
    main()
