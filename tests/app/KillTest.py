#!/usr/bin/env python3
"""Kills bot runs with SIGKILL at random instants, all on one data folder, and checks after each kill
that the settings file parses, that the saved level never goes back and that it grows as levels are
won (it is saved as it changes, not only at exit), and that the wallet in the file holds every coin
picked up until a quarter of a second of play before the kill (the file is written off the frame and may
trail it by that much): each run is recorded, and its recording, replayed up to where the kill cut it
and again without its last BEHIND_FRAMES frames, must bracket the wallet the killed run left in its file.

Usage: KillTest.py TARVIK WORK_DIR [KILLS] [--seed=N] [--max-delay=SECONDS] [--wallet-checks=N]
Each run is killed at a random instant between 0.05 s and --max-delay (default 0.9 s) after its start-up,
the time a first run took to write its save (long for a sanitizer build on a busy machine).
--wallet-checks: how many of the kills, spread over the series, are recorded and replayed (default all).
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

# The settings writer's bound (SettingsWriter::maxBehindSeconds, 0.25 s) in headless 1/60 s frames,
# and the frame whose end-of-frame wait a kill may cut short: the file holds at least the state the
# recording had that many frames before its end.
BEHIND_FRAMES = 15 + 1


def Fail(message):
    print("KillTest: " + message, file=sys.stderr)
    sys.exit(1)


def Replayed(tarvik, recording, folder):
    """The settings a replay of the recording saved and its wallet at the last frame (its summary's),
    or None when it holds no frame to replay."""
    shutil.rmtree(folder, ignore_errors=True)
    replay = subprocess.run([tarvik, "--replay", recording, "--data-dir", folder],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=300)
    settings = os.path.join(folder, "settings.json")
    if replay.returncode == 2 and not os.path.exists(settings):
        return None  # killed before its first frame was written
    if replay.returncode != 0:
        Fail(f"the replay of {recording} failed with exit {replay.returncode}: {replay.stderr[-600:]}")
    with open(settings, "rb") as f:
        return json.loads(f.read()), json.loads(replay.stdout.strip().splitlines()[-1])["wallet"]


def WithoutLastFrames(recording, copy, count):
    with open(recording, "rb") as f:
        lines = f.read().rstrip(b"\n").split(b"\n")
    count = min(count, len(lines) - 2)
    with open(copy, "wb") as f:
        f.write(b"\n".join(lines[:len(lines) - count]) + b"\n")
    return count > 0


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    seed = int(options["seed"]) if "seed" in options else None
    max_delay = float(options.get("max-delay", 0.9))
    if len(args) < 2:
        Fail("usage: KillTest.py TARVIK WORK_DIR [KILLS] [--seed=N] [--max-delay=SECONDS] [--wallet-checks=N]")
    tarvik, work = args[0], args[1]
    kills = int(args[2]) if len(args) > 2 else 200
    wallet_checks = min(kills, int(options.get("wallet-checks", kills)))
    checked_kills = {round((i + 1) * kills / wallet_checks) for i in range(wallet_checks)} if wallet_checks else set()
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

    recording = os.path.join(work, "run.replay")
    cut = os.path.join(work, "cut.replay")
    replayed = os.path.join(work + "-replay")
    first, previous, rises, coin_checks, ahead = None, None, 0, 0, 0
    for kill in range(1, kills + 1):
        recorded = kill in checked_kills
        run = subprocess.Popen(command + (["--record", recording] if recorded else []), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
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

        # A frame's line is recorded just before the frame's own save, which the writer's thread makes
        # while play goes on: the file trails the recording by up to BEHIND_FRAMES frames. A save in the
        # middle of a frame (the shop's lottery, a reward, the best score) is handed over at once: a kill
        # right after it leaves the file a frame ahead, holding that frame's other values or more coins,
        # never fewer coins alone.
        if not recorded:
            continue
        saved = json.loads(text)
        replay = Replayed(tarvik, recording, replayed)
        if replay is None:
            continue
        final, at_last = replay
        coins = saved.get("coinsValue", 0)
        before_last = None
        if coins != at_last and WithoutLastFrames(recording, cut, BEHIND_FRAMES):
            before = Replayed(tarvik, cut, replayed)
            before_last = before[1] if before else None
        others = {k: v for k, v in saved.items() if k != "coinsValue"}
        if coins == at_last or (before_last is not None and before_last <= coins <= at_last):
            coin_checks += 1
        elif others != {k: v for k, v in final.items() if k != "coinsValue"} or coins > at_last:
            ahead += 1
        else:
            Fail(f"kill {kill}: the file holds {coins} coins, the run had {at_last} at its last frame "
                 f"({before_last} {BEHIND_FRAMES} frames before) (seed {seed})")

    aside = [name for name in os.listdir(work) if ".corrupt-" in name]
    if aside:
        Fail(f"a settings file was found unreadable and set aside: {aside} (seed {seed})")
    if previous is None or previous <= first:
        Fail(f"the saved level did not grow as levels were won: first {first}, last {previous}, "
             f"{rises} rises in {kills} kills (seed {seed})")
    if coin_checks == 0:
        Fail(f"no kill left a recording to check the wallet against (seed {seed})")
    print(f"KillTest: {kills} kills, saved level {first} -> {previous}, rose after {rises} kills, "
          f"every file parsed, never went back, the wallet held every coin picked up up to {BEHIND_FRAMES} frames "
          f"before the kill in {coin_checks} "
          f"({ahead} cut inside a frame's own save) ({time.monotonic() - started:.1f} s, start-up {start_up:.2f} s, seed {seed})")


if __name__ == "__main__":
    main()
