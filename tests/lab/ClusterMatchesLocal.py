#!/usr/bin/env python3
"""The level lab on a Dask cluster writes the same files as on this machine.

Starts a scheduler and two workers as processes of their own on loopback (ports the system picks),
runs the lab there and here on the same levels, mistake rates and seeds, and compares levels.csv and
plays.csv byte for byte. The lab names the game binary by a path relative to its own folder and the
workers run in folders of their own, so they can only play with the binary the run sends them.

Usage: ClusterMatchesLocal.py LAB_PY TARVIK WORK_DIR
"""

import csv
import json
import os
import shutil
import subprocess
import sys
import time

LEVELS = ["0", "5"]
SWEEP = ["--mistakes", "0,0.3", "--seeds", "2", "--no-plot"]


def start(name, args, work):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    log = open(os.path.join(folder, "log.txt"), "w")
    return subprocess.Popen([sys.executable, "-m", *args], cwd=folder, stdout=log, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL)


def scheduler_address(path, scheduler):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if scheduler.poll() is not None:
            sys.exit(f"the scheduler exited with {scheduler.returncode}")
        try:
            with open(path) as f:
                return json.load(f)["address"]
        except (OSError, ValueError, KeyError):
            time.sleep(0.1)
    sys.exit("the scheduler wrote no address in 30 s")


def lab(lab_py, run, *extra):
    out = subprocess.run([sys.executable, lab_py, *LEVELS, "--tarvik", "./tarvik", *SWEEP, *extra],
                         cwd=run, capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        sys.exit(f"lab {' '.join(extra)} exited with {out.returncode}:\n{out.stdout}\n{out.stderr}")
    return out.stdout


def read(path):
    with open(path) as f:
        return f.read()


def main():
    lab_py, tarvik, work = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    run = os.path.join(work, "run")
    os.makedirs(run)
    shutil.copy2(tarvik, os.path.join(run, "tarvik"))
    scheduler_file = os.path.join(work, "scheduler.json")

    processes = [start("scheduler", ["distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0",
                                     "--no-dashboard", "--scheduler-file", scheduler_file], work)]
    try:
        address = scheduler_address(scheduler_file, processes[0])
        for i in (1, 2):
            folder = os.path.join(work, f"worker{i}")
            processes.append(start(f"worker{i}", [
                "distributed.cli.dask_worker", address, "--host", "127.0.0.1", "--nthreads", "2", "--no-nanny",
                "--no-dashboard", "--local-directory", folder], work))
        import distributed
        with distributed.Client(address, timeout=30) as client:
            client.wait_for_workers(2, timeout=30)

        lab(lab_py, run, "--out", "here", "--jobs", "4")
        said = lab(lab_py, run, "--out", "cluster", "--scheduler", address)
    finally:
        for process in reversed(processes):
            process.terminate()
        for process in processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()

    failures = []
    if "on 2 workers" not in said:
        failures.append(f"the plays did not spread over both workers: {said.strip()}")
    for name in ("levels.csv", "plays.csv"):
        here, there = read(os.path.join(run, "here", name)), read(os.path.join(run, "cluster", name))
        if here != there:
            failures.append(f"{name} differs:\n--- here\n{here}--- cluster\n{there}")
    with open(os.path.join(run, "cluster", "plays.csv")) as f:
        plays = [(r["level"], r["mistakes"], r["seed"]) for r in csv.DictReader(f)]
    expected = [(str(level), rate, seed) for level in range(0, 6)
                for rate, seed in (("0", "0"), ("0.3", "0"), ("0.3", "1"))]
    if plays != expected:
        failures.append(f"plays.csv should hold each level once without mistakes and at 0.3 with seeds 0 and 1: "
                        f"{plays}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"cluster and local runs agree: {len(plays)} plays")


if __name__ == "__main__":
    main()
