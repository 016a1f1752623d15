#!/usr/bin/env python3
"""SIGINT, SIGTERM and SIGHUP stop a bot run cleanly: exit 0, the summary printed with "saved": true,
the save holds the levels the summary says were won (also when the last one is still on its result
screen) and the wallet the summary gives.

Each signal is sent once the save shows a level won (polled, so a slow sanitizer build works too).

Usage: StopSignals.py TARVIK WORK_DIR
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

START_LEVEL = 10


def SavedLevel(folder):
    try:
        with open(os.path.join(folder, "settings.json")) as f:
            return json.load(f).get("currentLevelID", START_LEVEL)
    except (OSError, ValueError):
        return START_LEVEL


def WaitForAWin(run, folder, limit=60.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline and run.poll() is None and SavedLevel(folder) <= START_LEVEL:
        time.sleep(0.05)


def main():
    tarvik, work = sys.argv[1], sys.argv[2]
    failures = []
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        folder = os.path.join(work, sig.name)
        shutil.rmtree(folder, ignore_errors=True)
        run = subprocess.Popen([tarvik, "--headless", "--bot", "--level", str(START_LEVEL), "--data-dir", folder],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        WaitForAWin(run, folder)
        run.send_signal(sig)
        out, err = run.communicate(timeout=60)
        try:
            summary = json.loads(out.strip().splitlines()[-1])
            with open(os.path.join(folder, "settings.json")) as f:
                saved = json.load(f)
            level = saved["currentLevelID"]
        except (IndexError, ValueError, KeyError, OSError) as error:
            failures.append(f"{sig.name}: no summary or save ({error}); exit {run.returncode}\n{err[-1000:]}")
            continue
        won = summary.get("levels_won", 0)
        # A won level is saved at the win: the save holds the level after the last one won.
        if run.returncode != 0 or summary.get("saved") is not True or won < 1 or level != START_LEVEL + won:
            failures.append(f"{sig.name}: exit {run.returncode}, saved level {level}, summary {summary}")
        elif summary.get("coins_value") != saved.get("coinsValue", 0) or summary.get("wallet") != summary.get("coins_value"):
            failures.append(f"{sig.name}: the summary's coins_value and wallet are not what the file holds "
                            f"({saved.get('coinsValue', 0)}): {summary}")
        elif f"Stopping on {sig.name}: saving and exiting" not in err:
            failures.append(f"{sig.name}: the stop was not logged")
        else:
            print(f"{sig.name}: exit 0, {won} levels won, saved level {level}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
