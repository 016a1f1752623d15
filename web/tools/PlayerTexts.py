#!/usr/bin/env python3
"""Reads the player texts' tables: the game's (game/text/PlayerTexts.cpp) and the page's (web/texts.js).
Each entry is one line of its file. Usage: PlayerTexts.py ROOT [--markdown | --english-characters OUT]"""
import json
import os
import re
import sys

STRING = r'"(?:[^"\\]|\\.)*"'
GAME_ENTRY = re.compile(r'^\s*\{(' + STRING + r'),\s*(' + STRING + r'),\s*(' + STRING + r')\},?\s*$')
PAGE_ENTRY = re.compile(r'^\s*(' + STRING + r'):\s*\[(' + STRING + r'),\s*(' + STRING + r')\],?\s*$')
GAME_TABLE = os.path.join("game", "text", "PlayerTexts.cpp")
PAGE_TABLE = os.path.join("web", "texts.js")


def entries(root):
    """(key, Chinese, English, table file) for every entry of both tables, in their order."""
    found = []
    for name, pattern in ((GAME_TABLE, GAME_ENTRY), (PAGE_TABLE, PAGE_ENTRY)):
        with open(os.path.join(root, name), encoding="utf-8") as table:
            for line in table:
                match = pattern.match(line)
                if match:
                    key, zh, en = (json.loads(part) for part in match.groups())
                    found.append((key, zh, en, name))
    return found


def english_characters(root):
    """Printable ASCII and every character of the English texts: the Latin face's cut."""
    found = {chr(c) for c in range(0x20, 0x7F)}
    for _, _, en, _ in entries(root):
        found.update(c for c in en if c.isprintable())
    return "".join(sorted(found))


def markdown(root):
    cell = lambda text: text.replace("|", "\\|").replace("\n", "<br>")
    lines = ["| key | Chinese | English |", "|---|---|---|"]
    lines += [f"| `{key}` | {cell(zh)} | {cell(en)} |" for key, zh, en, _ in entries(root)]
    return "\n".join(lines)


def main():
    if len(sys.argv) == 3 and sys.argv[2] == "--markdown":
        print(markdown(sys.argv[1]))
    elif len(sys.argv) == 4 and sys.argv[2] == "--english-characters":
        os.makedirs(os.path.dirname(os.path.abspath(sys.argv[3])), exist_ok=True)
        with open(sys.argv[3], "w", encoding="utf-8") as out:
            out.write(english_characters(sys.argv[1]) + "\n")
    else:
        sys.exit("usage: PlayerTexts.py ROOT [--markdown | --english-characters OUT]")


if __name__ == "__main__":
    main()
