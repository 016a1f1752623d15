#!/usr/bin/env python3
"""A bot run whose settings cannot be saved must say so: "saved": false in its summary, a non-zero
exit status, one clear error line, and a wallet (coins_value) that is what the file holds, not the
coins in memory that were never saved. Cases: a data folder under a regular file, a read-only file
system and a full one (small tmpfs mounts in a private mount namespace; skipped, and said so, where
the machine does not allow them).

Usage: SaveFailures.py TARVIK WORK_DIR
"""

import json
import os
import shutil
import subprocess
import sys


def Run(command):
    return subprocess.run(command, capture_output=True, text=True, timeout=120)


def CanMount(work):
    probe = os.path.join(work, "probe")
    os.makedirs(probe, exist_ok=True)
    result = subprocess.run(["unshare", "-m", "sh", "-c", f"mount -t tmpfs -o size=64k tmpfs '{probe}'"],
                            capture_output=True)
    return result.returncode == 0


def Check(name, result, coins_in_file):
    lines = result.stdout.strip().splitlines()
    try:
        summary = json.loads(lines[-1])
    except (IndexError, ValueError):
        return f"{name}: no summary line (exit {result.returncode})\n{result.stdout}\n{result.stderr[-2000:]}"
    if result.returncode == 0:
        return f"{name}: exit status 0 although the save failed: {summary}"
    if summary.get("saved") is not False:
        return f"{name}: the summary does not say \"saved\": false: {summary}"
    if summary.get("levels_won") != 2:
        return f"{name}: the run did not play its two levels: {summary}"
    if summary.get("coins_value") != coins_in_file:
        return f"{name}: coins_value {summary.get('coins_value')}, but the file holds {coins_in_file}: {summary}"
    errors = [line for line in result.stderr.splitlines() if line.startswith("[error] Could not save settings")]
    if len(errors) != 1:
        return f"{name}: expected one line about the failed saves, found {len(errors)}:\n{result.stderr[-2000:]}"
    print(f"{name}: exit {result.returncode}, {errors[0]}")
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tarvik, work = sys.argv[1], os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    bot = [tarvik, "--headless", "--bot", "--levels", "2"]
    failures = []

    blocker = os.path.join(work, "a-file")
    with open(blocker, "w") as f:
        f.write("not a folder")
    failures.append(Check("data folder under a file", Run(bot + ["--data-dir", os.path.join(blocker, "data")]), 0))

    if CanMount(work):
        mount = os.path.join(work, "mnt")
        os.makedirs(mount)
        read_only = f"mount -t tmpfs -o size=64k,ro tmpfs '{mount}'"
        # A page-sized file system holding a save, filled to the last byte: writing the temp file fails
        # with ENOSPC, and the save from before stays.
        full = (f"mount -t tmpfs -o size=4k tmpfs '{mount}' && printf '{{\"coinsValue\":77}}' > '{mount}/settings.json' && "
                f"(head -c 1048576 /dev/zero > '{mount}/filler' 2>/dev/null || true)")
        for name, prepare, coins in [("read-only file system", read_only, 0), ("full file system", full, 77)]:
            script = prepare + ' && exec "$@"'
            command = ["unshare", "-m", "sh", "-c", script, "sh"] + bot + ["--data-dir", mount]
            failures.append(Check(name, Run(command), coins))
    else:
        print("read-only and full file systems: skipped (no private tmpfs mounts on this machine)")

    failures = [f for f in failures if f]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
