#!/usr/bin/env python3
"""Kills bot runs with SIGKILL at random instants, all on one data folder, and checks after each kill
that the settings file parses, that the saved level never goes back and that it grows as levels are
won (it is saved as it changes, not only at exit).

Usage: KillTest.py TARVIK WORK_DIR [KILLS] [--seed=N] [--max-delay=SECONDS]
Each run is killed at a random instant between 0.05 s and --max-delay (default 0.9 s) after its start-up,
the time a first run took to write its save (long for a sanitizer build on a busy machine).
Prints one line of figures; exits 1 at the first kill that breaks a rule.
"""

import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time


def Fail(message):
    print("KillTest: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    seed = int(options["seed"]) if "seed" in options else None
    max_delay = float(options.get("max-delay", 0.9))
    if len(args) < 2:
        Fail("usage: KillTest.py TARVIK WORK_DIR [KILLS] [--seed=N] [--max-delay=SECONDS]")
    tarvik, work = args[0], args[1]
    kills = int(args[2]) if len(args) > 2 else 200
    seed = seed if seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    settings = os.path.join(work, "settings.json")
    command = [tarvik, "--headless", "--bot", "--data-dir", work]
    started = time.monotonic()
    warm_up = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(settings) and warm_up.poll() is None and time.monotonic() - started < 120:
        time.sleep(0.01)
    start_up = time.monotonic() - started
    warm_up.send_signal(signal.SIGKILL)
    warm_up.wait()
    if not os.path.exists(settings):
        Fail("a first run wrote no save within 120 s")

    first, previous, rises = None, None, 0
    for kill in range(1, kills + 1):
        run = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(start_up + rng.uniform(0.05, max_delay))
        run.send_signal(signal.SIGKILL)
        run.wait()
        if not os.path.exists(settings):
            if previous is not None:
                Fail(f"kill {kill}: the settings file is gone (seed {seed})")
            continue
        with open(settings, "rb") as f:
            text = f.read()
        try:
            level = json.loads(text)["currentLevelID"]
        except (ValueError, KeyError) as error:
            Fail(f"kill {kill}: the settings file does not parse ({error}): {text[:200]!r} (seed {seed})")
        if previous is not None and level < previous:
            Fail(f"kill {kill}: the saved level went back from {previous} to {level} (seed {seed})")
        if previous is not None and level > previous:
            rises += 1
        if first is None:
            first = level
        previous = level
    aside = [name for name in os.listdir(work) if ".corrupt-" in name]
    if aside:
        Fail(f"a settings file was found unreadable and set aside: {aside} (seed {seed})")
    if previous is None or previous <= first:
        Fail(f"the saved level did not grow as levels were won: first {first}, last {previous}, "
             f"{rises} rises in {kills} kills (seed {seed})")
    print(f"KillTest: {kills} kills, saved level {first} -> {previous}, rose after {rises} kills, "
          f"every file parsed, never went back ({time.monotonic() - started:.1f} s, start-up {start_up:.2f} s, "
          f"seed {seed})")


if __name__ == "__main__":
    main()
