#!/usr/bin/env python3
"""Stamps the build's files after the link: first the game's script with the SHA-256 of the wasm and
the data it belongs to (the page refuses files of different builds), then the service worker with
every file it caches, each with its SHA-256 (it refuses a download that is not the build's), and a
cache name made from them, so a new build replaces the old cache. Running it again re-stamps.
Usage: StampServiceWorker.py TEMPLATE OUT FILE...   (in the folder of the files)"""
import hashlib
import json
import re
import sys

SCRIPT = "tarvik.js"
SCRIPT_FILES = ("tarvik.wasm", "tarvik.data")
# The placeholder of web/build-files.pre.js, or the object an earlier run wrote in its place.
STAMP = re.compile(r'(tarvikFiles"?\]?\s*=\s*)("@TARVIK_FILES@"|\{[^{}]*\})')


def sha256(name):
    with open(name, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def stamp_script(files):
    if SCRIPT not in files:
        return
    stamp = json.dumps({name: sha256(name) for name in SCRIPT_FILES if name in files}, separators=(",", ":"))
    with open(SCRIPT, encoding="utf-8") as f:
        text = f.read()
    stamped, count = STAMP.subn(lambda m: m.group(1) + stamp, text, count=1)
    if count != 1:
        sys.exit(f"{SCRIPT}: no place for the build's file hashes (is web/build-files.pre.js linked?)")
    write_if_changed(SCRIPT, text, stamped)


def write_if_changed(name, old, new):
    # An unchanged file keeps its time, so a build that changed nothing changes nothing.
    if old != new:
        with open(name, "w", encoding="utf-8") as f:
            f.write(new)


def main():
    template, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    stamp_script(files)
    hashes = {name: sha256(name) for name in files}
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + hashes[name].encode())
    listed = [["./", hashes["index.html"]]] if "index.html" in hashes else []
    listed += [[name, hashes[name]] for name in files]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace('"@CACHE_NAME@"', json.dumps("tarvik-" + digest.hexdigest()[:16]))
    text = text.replace('["@FILES@"]', json.dumps(listed))
    try:
        with open(out, encoding="utf-8") as f:
            before = f.read()
    except FileNotFoundError:
        before = None
    write_if_changed(out, before, text)


if __name__ == "__main__":
    main()
