#!/usr/bin/env python3
"""A hidden window is a paused phone app: no frame is stepped or drawn while it is hidden and the game
waits without using the CPU; shown again it plays on; a stop signal while it waits still stops it.

The frames are counted in the run's replay file (one line per frame, written as it goes); the window
is hidden and shown with xdotool. Run it inside xvfb-run.

Usage: HiddenWindow.py TARVIK WORK_DIR
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

failures = []


def Check(condition, what):
    if not condition:
        failures.append(what)


def Frames(replay):
    with open(replay) as f:
        return sum(1 for _ in f)


def CpuSeconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    tarvik, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    replay = os.path.join(work, "run.replay")
    game = subprocess.Popen([tarvik, "--bot", "--window", "270x480", "--data-dir", os.path.join(work, "data"),
                             "--record", replay], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tarvik$"],
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    time.sleep(2.0)
    Check(Frames(replay) > 30, "the game did not play before it was hidden")

    subprocess.run(["xdotool", "windowunmap", window], check=True)
    time.sleep(0.5)
    frames, cpu = Frames(replay), CpuSeconds(game.pid)
    time.sleep(3.0)
    hiddenFrames, hiddenCpu = Frames(replay) - frames, CpuSeconds(game.pid) - cpu
    print(f"hidden for 3 s: {hiddenFrames} frames stepped, {hiddenCpu:.2f} s of CPU")
    Check(hiddenFrames == 0, f"{hiddenFrames} frames were stepped while the window was hidden")
    Check(hiddenCpu < 0.3, f"the hidden game used {hiddenCpu:.2f} s of CPU in 3 s")

    subprocess.run(["xdotool", "windowmap", window], check=True)
    time.sleep(2.0)
    shown = Frames(replay) - frames
    print(f"shown again for 2 s: {shown} frames")
    Check(shown > 30, f"only {shown} frames in 2 s once shown again")

    # Hidden once more, a stop signal ends the wait.
    subprocess.run(["xdotool", "windowunmap", window], check=True)
    time.sleep(0.5)
    stopped = time.monotonic()
    game.send_signal(signal.SIGTERM)
    try:
        out, err = game.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        game.kill()
        out, err = game.communicate()
        Check(False, "SIGTERM did not end a hidden game")
    took = time.monotonic() - stopped
    print(f"SIGTERM while hidden: exit {game.returncode} after {took:.2f} s")
    summary = json.loads(out.strip().splitlines()[-1]) if out.strip() else {}
    Check(game.returncode == 0 and summary.get("saved") is True, f"exit {game.returncode}: {err[-500:]}")
    Check(took < 2.0, f"the hidden game took {took:.2f} s to stop")
    Check("Stopping on SIGTERM: saving and exiting" in err, "the stop was not logged")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
