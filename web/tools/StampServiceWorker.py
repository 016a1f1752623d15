#!/usr/bin/env python3
"""Copies the service worker with the list of files it caches and a cache name made from their
contents, so a new build replaces the old cache. Usage: StampServiceWorker.py TEMPLATE OUT FILE..."""
import hashlib
import json
import sys


def main():
    template, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    for name in files:
        with open(name, "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace('"@CACHE_NAME@"', json.dumps("tarvik-" + digest.hexdigest()[:16]))
    text = text.replace('["@FILES@"]', json.dumps(["./"] + files))
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
