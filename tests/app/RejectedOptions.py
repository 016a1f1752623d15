#!/usr/bin/env python3
"""Option values that are not what they claim are refused before anything runs, with one short line;
the values just inside the limits are taken.

Usage: RejectedOptions.py TARVIK WORK_DIR
"""

import os
import subprocess
import sys

# (options, a fragment of the refusal); the run is headless and would otherwise play.
REFUSED = [
    (["--seconds", "nan"], "--seconds: expected a number of seconds above 0 and at most 1000000"),
    (["--seconds", "inf"], "--seconds: expected a number of seconds"),
    (["--seconds", "1e16"], "--seconds: expected a number of seconds"),
    (["--seconds", "1e309"], "--seconds: expected a number of seconds"),
    (["--seconds", "0"], "--seconds: expected a number of seconds"),
    (["--seconds", "5s"], "--seconds: expected a number of seconds"),
    (["--window", "540x960junk"], "--window: expected WIDTHxHEIGHT"),
    (["--window", "540x"], "--window: expected WIDTHxHEIGHT"),
    (["--window", "0x960"], "--window: expected WIDTHxHEIGHT"),
    (["--window", "99999x960"], "--window: expected WIDTHxHEIGHT"),
    (["--level", "-1"], "--level: expected a whole number from 0 to 2147483647"),
    (["--level", "2147483648"], "--level: expected a whole number from 0 to 2147483647"),
    (["--level", "1e400"], "--level: expected a whole number"),
    (["--level", "3.5"], "--level: expected a whole number"),
    (["--levels", "0"], "--levels: expected a whole number from 1 to 2147483647"),
    (["--print-layout", "-5"], "--print-layout: expected a whole number from 0 to 2147483647"),
    (["--bot-mistakes", "nan"], "--bot-mistakes: expected a number from 0 to 1"),
    (["--bot-mistakes", "-0.1"], "--bot-mistakes: expected a number from 0 to 1"),
    (["--bot-mistakes", "1.5"], "--bot-mistakes: expected a number from 0 to 1"),
    (["--bot-seed", "-1"], "--bot-seed: expected a whole number from 0 to 4294967295"),
    (["--bot-seed", "4294967296"], "--bot-seed: expected a whole number from 0 to 4294967295"),
    (["--linger", "nan"], "--linger: expected a number of seconds from 0 to 1000000"),
    (["--lang", "fr"], "--lang: fr not in {zh,en}"),
    (["--lang", "EN"], "--lang: EN not in {zh,en}"),
    (["--linger", "1e308"], "--linger: expected a number of seconds from 0 to 1000000"),
    (["--linger", "inf"], "--linger: expected a number of seconds from 0 to 1000000"),
    (["--linger", "-1"], "--linger: expected a number of seconds from 0 to 1000000"),
    (["--date", "0000-01-01"], "--date: expected a date yyyy-MM-dd"),
    (["--date", "2027-02-29"], "--date: expected a date yyyy-MM-dd"),
    (["--date", "2027-1-01"], "--date: expected a date yyyy-MM-dd"),
    (["--date", "+027-01-01"], "--date: expected a date yyyy-MM-dd"),
    # Run as root, the game would put its files in among the system's.
    (["--seconds", "0.05", "--data-dir", "/dev"], "--data-dir: /dev is a folder of the system's own"),
    (["--seconds", "0.05", "--data-dir", "/tmp/../etc"], "--data-dir: /tmp/../etc is a folder of the system's own"),
    (["--seconds", "0.05", "--data-dir", "/proc/self"], "--data-dir: /proc/self is a folder of the system's own"),
    (["--seconds", "0.05", "--data-dir", "/"], "--data-dir: / is a folder of the system's own"),
]

TAKEN = [
    ["--seconds", "0.05"],
    ["--seconds", "0.05", "--level", "2147483647"],
    ["--seconds", "0.05", "--window", "1x16384"],
    ["--seconds", "0.05", "--bot", "--bot-mistakes", "1", "--linger", "1000000"],
    ["--seconds", "0.05", "--bot", "--bot-mistakes", "1", "--bot-seed", "4294967295"],
    ["--seconds", "0.05", "--date", "0001-01-01"],
    ["--seconds", "0.05", "--date", "9999-12-31"],
    ["--seconds", "0.05", "--date", "2028-02-29"],
]


def main():
    tarvik, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    failures = []
    for options, fragment in REFUSED:
        folder = [] if "--data-dir" in options else ["--data-dir", work]
        result = subprocess.run([tarvik, "--headless"] + folder + options, capture_output=True, text=True, timeout=30)
        said = (result.stdout + result.stderr).strip()
        if result.returncode == 0 or fragment not in said or len(said) > 200:
            failures.append(f"{' '.join(options)}: exit {result.returncode}, said: {said[:400]}")
    for options in TAKEN:
        result = subprocess.run([tarvik, "--headless", "--data-dir", work] + options,
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            failures.append(f"{' '.join(options)} was refused: {result.stderr[-400:]}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
