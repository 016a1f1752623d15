#!/usr/bin/env python3
"""What a player's machine can put in the game's way, end to end:

- two games on one data folder: the second says so in one line and exits non-zero without reading or
  writing the folder; the first plays on and keeps its progress;
- a FIFO as the save: refused at once (moved aside), the game starts from defaults and saves;
- a stop signal while an open waits (a recording into a FIFO nobody reads) ends the game;
- the analytics file and the host log on a full disk: exit 1 and one line each;
- a large replay: the memory it takes stays within a small multiple of its size.

Usage: OutsideFiles.py TARVIK WORK_DIR [--sanitized]
"""

import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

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


def SavedLevel(folder):
    try:
        with open(os.path.join(folder, "settings.json")) as f:
            return json.load(f).get("currentLevelID", 0)
    except (OSError, ValueError):
        return 0


def Listing(folder):
    """The folder's files, leaving out the temp file of a save the first game may be making."""
    return sorted(name for name in os.listdir(folder) if ".tmp-" not in name)


def TwoGamesOnOneFolder(tarvik, work):
    folder = Fresh(work, "shared")
    first = subprocess.Popen([tarvik, "--headless", "--bot", "--level", "10", "--data-dir", folder],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and first.poll() is None and SavedLevel(folder) <= 10:
        time.sleep(0.05)
    before = Listing(folder)
    second = subprocess.run([tarvik, "--headless", "--bot", "--level", "0", "--data-dir", folder],
                            capture_output=True, text=True, timeout=30)
    lines = second.stderr.strip().splitlines()
    Check(second.returncode != 0, f"the second game on one folder exited {second.returncode}")
    Check(len(lines) == 1 and "Another game is running on the data folder" in lines[0],
          f"the second game said: {second.stderr[-600:]}")
    Check(second.stdout == "", f"the second game printed a summary: {second.stdout[:200]}")
    Check(Listing(folder) == before, f"the second game changed the folder: {before} -> {os.listdir(folder)}")
    reached = SavedLevel(folder)
    Check(reached > 10, f"the first game's progress: level {reached}")
    first.send_signal(signal.SIGTERM)
    out, err = first.communicate(timeout=60)
    summary = json.loads(out.strip().splitlines()[-1]) if out.strip() else {}
    Check(first.returncode == 0 and summary.get("saved") is True, f"the first game: exit {first.returncode} {err[-400:]}")
    Check(SavedLevel(folder) >= reached, f"the first game's level went back from {reached} to {SavedLevel(folder)}")
    # Its lock went with it: the folder is free again.
    again = subprocess.run([tarvik, "--headless", "--seconds", "0.1", "--data-dir", folder],
                           capture_output=True, text=True, timeout=30)
    Check(again.returncode == 0, f"after the first game ended the folder stayed taken: {again.stderr[-300:]}")


def AFifoAsTheSave(tarvik, work):
    folder = Fresh(work, "fifo")
    os.mkfifo(os.path.join(folder, "settings.json"))
    try:
        run = subprocess.run([tarvik, "--headless", "--seconds", "0.5", "--data-dir", folder],
                             capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        Check(False, "a FIFO as the save blocked the start")
        return
    Check(run.returncode == 0, f"a FIFO as the save: exit {run.returncode}: {run.stderr[-400:]}")
    Check("not a regular file (a FIFO)" in run.stderr, f"a FIFO as the save was not named: {run.stderr[-400:]}")
    aside = os.path.join(folder, "settings.json.corrupt-1")
    Check(os.path.exists(aside) and not os.path.isfile(aside), "the FIFO was not moved aside")
    Check(os.path.isfile(os.path.join(folder, "settings.json")), "no save written after the FIFO")


def AStopSignalWhileAnOpenWaits(tarvik, work):
    # Recording into a FIFO with no reader: the open waits for one. A stop signal must still end it.
    folder = Fresh(work, "record-fifo")
    fifo = os.path.join(folder, "run.replay")
    os.mkfifo(fifo)
    run = subprocess.Popen([tarvik, "--headless", "--bot", "--data-dir", os.path.join(folder, "data"), "--record", fifo],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    time.sleep(0.5)
    run.send_signal(signal.SIGTERM)
    try:
        _, err = run.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        run.kill()
        run.communicate()
        Check(False, "SIGTERM did not end a game waiting to open its recording")
        return
    Check("Cannot record to" in err, f"the interrupted recording was not named: {err[-300:]}")


def OutputsOnAFullDisk(tarvik, work):
    for option in ("--analytics", "--host-log"):
        folder = Fresh(work, "full" + option)
        run = subprocess.run([tarvik, "--headless", "--bot", "--levels", "1", "--data-dir", folder, option, "/dev/full"],
                             capture_output=True, text=True, timeout=120)
        said = [line for line in run.stderr.splitlines() if "/dev/full" in line]
        Check(run.returncode == 1, f"{option} /dev/full: exit {run.returncode}")
        Check(len(said) == 1 and "No space left on device" in said[0], f"{option} /dev/full said: {said}")
        summary = json.loads(run.stdout.strip().splitlines()[-1]) if run.stdout.strip() else {}
        Check(summary.get("levels_won") == 1 and summary.get("saved") is True,
              f"{option} /dev/full: the run itself did not go on: {run.stdout[-300:]}")


def PeakKb(command):
    """The child's peak resident memory in KiB, and its run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    run = subprocess.run(command, capture_output=True, text=True, timeout=600)
    after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return max(after, before), run


def ALargeReplay(tarvik, work):
    folder = Fresh(work, "replay")
    small = os.path.join(folder, "small.replay")
    subprocess.run([tarvik, "--headless", "--seconds", "0.2", "--data-dir", os.path.join(folder, "rec"),
                    "--record", small], capture_output=True, timeout=60, check=True)
    with open(small) as f:
        lines = f.read().splitlines()
    header, first = lines[0], lines[1]
    # Frames of the shortest kind (the length unchanged, nothing from outside), then an end line that
    # miscounts them: the whole file is read and checked before it is refused.
    def Write(path, frames):
        with open(path, "w") as f:
            f.write(header + "\n" + first + "\n")
            f.write("{}\n" * frames)
            f.write('{"end":1,"sum":"0000000000000000"}\n')
        return os.path.getsize(path)

    # ru_maxrss of the children only grows: measure the small one first.
    tiny = os.path.join(folder, "tiny.replay")
    Write(tiny, 10)
    base, run = PeakKb([tarvik, "--replay", tiny, "--data-dir", os.path.join(folder, "a")])
    Check(run.returncode == 2, f"the miscounted small replay: exit {run.returncode}")
    big = os.path.join(folder, "big.replay")
    size = Write(big, 3_000_000)
    peak, run = PeakKb([tarvik, "--replay", big, "--data-dir", os.path.join(folder, "b")])
    Check(run.returncode == 2 and "the end line counts 1 frames" in run.stderr,
          f"the large replay: exit {run.returncode}: {run.stderr[-300:]}")
    grown = (peak - base) * 1024
    print(f"a replay of {size} bytes: peak resident memory {peak} KiB, {grown / size:.2f} times its size above "
          f"a small one's {base} KiB")
    # A sanitizer's allocator keeps freed memory in quarantine: its figure says nothing about ours.
    if "--sanitized" not in sys.argv:
        Check(grown <= 3 * size, f"a replay of {size} bytes took {grown} bytes more than a small one")


def main():
    tarvik, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    for test in (TwoGamesOnOneFolder, AFifoAsTheSave, AStopSignalWhileAnOpenWaits, OutputsOnAFullDisk, ALargeReplay):
        before = len(failures)
        test(tarvik, work)
        print(f"{test.__name__}: {'ok' if len(failures) == before else 'FAILED'}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
