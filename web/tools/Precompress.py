#!/usr/bin/env python3
"""Writes FILE.gz (and FILE.br, where Debian's brotli is installed) beside each named file, so a static
host can send the compressed copy to a browser that accepts it. Usage: Precompress.py FILE..."""
import gzip
import shutil
import subprocess
import sys


def main():
    brotli = shutil.which("brotli")
    for name in sys.argv[1:]:
        with open(name, "rb") as f:
            data = f.read()
        # mtime 0: the same build gives the same bytes.
        with open(name + ".gz", "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            subprocess.run([brotli, "--best", "--force", "--output=" + name + ".br", name], check=True)


if __name__ == "__main__":
    main()
