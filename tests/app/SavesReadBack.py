#!/usr/bin/env python3
"""Every save reads back, and the settings a start finds are judged value by value, end to end:

- a file near the 1 MiB read limit, full of keys the game does not use: after a level the next start
  reads it whole, with the level won;
- bytes that are not UTF-8 in one value and 1e400 in another: those two keys are repaired (the wallet
  to its full 2147483647), the level and the cars are kept;
- twenty starts with a bad value: the copies kept aside stay a few;
- a folder or a link at the name the lock file once had: a second game on the folder is still refused.

Usage: SavesReadBack.py TARVIK WORK_DIR
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

READ_LIMIT = 1024 * 1024
failures = []


def Check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def Fresh(work, name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def Run(tarvik, folder, *options):
    return subprocess.run([tarvik, "--headless", "--data-dir", folder, *options], capture_output=True, text=True,
                          timeout=120)


def Saved(folder):
    with open(os.path.join(folder, "settings.json"), "rb") as f:
        return json.loads(f.read())


def ANearlyFullFileReadsBackAfterALevel(tarvik, work):
    folder = Fresh(work, "near-full")
    # As another version may leave it: compact, 990 KB, mostly keys this one does not use.
    text = '{"currentLevelID":11,"coinsValue":470,"c3":1,"sis3":1'
    unknown = ",".join(f'"k{i}":1' for i in range(100000))
    text += "," + unknown[:unknown.rindex(",", 0, 990 * 1024 - len(text))] + "}"
    with open(os.path.join(folder, "settings.json"), "w") as f:
        f.write(text)
    run = Run(tarvik, folder, "--bot", "--levels", "1")
    Check(run.returncode == 0, f"near full: the level's run exited {run.returncode}: {run.stderr[-400:]}")
    size = os.path.getsize(os.path.join(folder, "settings.json"))
    Check(size <= READ_LIMIT, f"near full: the save grew to {size} bytes, beyond what a start reads")
    again = Run(tarvik, folder, "--seconds", "0.1")
    Check("unreadable" not in again.stderr, f"near full: the next start set the save aside: {again.stderr[-400:]}")
    saved = Saved(folder)
    Check(saved.get("currentLevelID") == 12 and saved.get("c3") == 1 and "coinsValue" in saved,
          f"near full: the progress after a level: {dict((k, saved.get(k)) for k in ('currentLevelID', 'coinsValue', 'c3'))}")


def DamagedValuesAreRepairedAlone(tarvik, work):
    folder = Fresh(work, "damaged")
    with open(os.path.join(folder, "settings.json"), "wb") as f:
        f.write(b'{"currentLevelID": 25, "c3": 1, "sis3": 1, "dbr": "2026/\xff\xfe", "coinsValue": 1e400}')
    run = Run(tarvik, folder, "--seconds", "0.2")
    Check(run.returncode == 0, f"damaged values: exit {run.returncode}: {run.stderr[-400:]}")
    Check("unreadable" not in run.stderr, f"damaged values: the whole file was set aside: {run.stderr[-400:]}")
    for line in ('Stored value "dbr" is a text with bytes that are not UTF-8, expected a text; using the default',
                 'Stored value "coinsValue" is the number 1e400, beyond the range of a number, expected at least 0; '
                 'using 2147483647'):
        Check(f"[error] {line}" in run.stderr, f"damaged values: not said: {line}\n{run.stderr[-600:]}")
    saved = Saved(folder)
    Check(saved.get("currentLevelID") == 25 and saved.get("c3") == 1 and saved.get("sis3") == 1,
          f"damaged values: the other keys were not kept: {saved}")
    Check(saved.get("coinsValue") == 2147483647, f"damaged values: the wallet is {saved.get('coinsValue')}")


def TwentyBadStartsKeepAFewCopies(tarvik, work):
    folder = Fresh(work, "bad-starts")
    for start in range(20):
        with open(os.path.join(folder, "settings.json"), "w") as f:
            f.write('{"currentLevelID": -1, "start": %d}' % start)
        run = Run(tarvik, folder, "--seconds", "0.05")
        if not Check(run.returncode == 0, f"bad starts: start {start} exited {run.returncode}: {run.stderr[-300:]}"):
            return
    copies = sorted(name for name in os.listdir(folder) if name.startswith("settings.json.corrupt-"))
    Check(len(copies) == 5, f"bad starts: {len(copies)} copies kept aside: {copies}")
    with open(os.path.join(folder, "settings.json.corrupt-20")) as f:
        Check('"start": 19' in f.read(), "bad starts: the newest copy is not the last start's")


def SavedLevel(folder):
    try:
        return Saved(folder).get("currentLevelID", 0)
    except (OSError, ValueError):
        return 0


def SecondGameRefused(tarvik, work, name, plant):
    folder = Fresh(work, name)
    plant(folder)
    first = subprocess.Popen([tarvik, "--headless", "--bot", "--level", "3", "--data-dir", folder],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and first.poll() is None and SavedLevel(folder) <= 3:
        time.sleep(0.05)
    second = Run(tarvik, folder, "--bot", "--level", "0", "--levels", "1")
    Check(second.returncode != 0 and "Another game is running on the data folder" in second.stderr,
          f"{name}: the second game ran: exit {second.returncode}: {second.stderr[-300:]}")
    first.send_signal(signal.SIGTERM)
    first.communicate(timeout=60)
    Check(first.returncode == 0, f"{name}: the first game exited {first.returncode}")
    Check(SavedLevel(folder) > 3, f"{name}: the first game's progress went back to level {SavedLevel(folder)}")


def main():
    tarvik, work = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(work, exist_ok=True)
    tests = [
        ("a nearly full file", lambda: ANearlyFullFileReadsBackAfterALevel(tarvik, work)),
        ("damaged values", lambda: DamagedValuesAreRepairedAlone(tarvik, work)),
        ("twenty bad starts", lambda: TwentyBadStartsKeepAFewCopies(tarvik, work)),
        ("a folder at tarvik.lock", lambda: SecondGameRefused(
            tarvik, work, "lock-folder", lambda folder: os.makedirs(os.path.join(folder, "tarvik.lock")))),
        ("a link at tarvik.lock", lambda: SecondGameRefused(
            tarvik, work, "lock-link", lambda folder: os.symlink("/nonexistent", os.path.join(folder, "tarvik.lock")))),
    ]
    for name, test in tests:
        before = len(failures)
        test()
        print(f"{name}: {'ok' if len(failures) == before else 'FAILED'}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
