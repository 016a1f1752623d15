#!/usr/bin/env python3
"""No player text is written outside the tables: no Chinese character in the game's sources, the
page's files or the tools that build them, except in the two tables and the listed exceptions.
Usage: CjkOutsideTheTables.py ROOT"""
import os
import re
import sys

FOLDERS = ("app", "content", "engine", "game", "platform", "web")
TABLES = {"game/text/PlayerTexts.cpp", "web/texts.js"}
# Kept verbatim, each for its reason:
EXCEPTIONS = {
    # The rival names, a data file read as it stands; no step of the game places their labels.
    "content/text/rival_names.txt",
    # The install card's description: one file for every visitor, read by the browser, not the page.
    "web/manifest.webmanifest",
}
# CJK punctuation, kana, ideographs, full-width forms.
CJK = re.compile(r"[\u3000-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff00-\uffef]")


def main():
    root = sys.argv[1]
    found = []
    for folder in FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                # The folders' READMEs quote texts for the developer; players never read them.
                if relative in TABLES or relative in EXCEPTIONS or name.endswith(".md"):
                    continue
                try:
                    with open(path, encoding="utf-8") as source:
                        lines = source.readlines()
                except (UnicodeDecodeError, OSError):
                    continue  # binary files hold no texts
                found += [f"{relative}:{n}: {line.strip()}" for n, line in enumerate(lines, 1) if CJK.search(line)]
    for line in found:
        print(line)
    if found:
        sys.exit(f"{len(found)} line(s) with Chinese outside the tables: give each text a key in game/text/PlayerTexts.cpp")
    print("no Chinese outside the tables")


if __name__ == "__main__":
    main()
