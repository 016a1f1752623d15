#!/usr/bin/env python3
"""Checks the sound of a bot run written to a WAV file: it lasts long enough and is not silent,
with loud moments at more than one place (one launch after another, not a single click).

OpenAL Soft's wave writer uses the extensible header, which Python's `wave` module reads only from
3.12 on, so the RIFF chunks are read here with struct; samples must be 16-bit PCM.

Usage: CheckWave.py FILE.wav MIN_SECONDS [--describe] [--max-dbfs DB] [--loop SECONDS]
  --describe prints the loudness per second; --max-dbfs fails a peak at or above DB decibels of full
  scale (-1 asks for headroom: overlapping sounds must not add up to clipping); --loop checks a
  music loop of that length: from the first sound on, no second is silent (below -60 dBFS), and at each
  point where the loop starts again (counted from the first sound) the sample-to-sample jump is no
  larger than the largest one elsewhere.
"""

import argparse
import array
import math
import struct
import sys

PCM, EXTENSIBLE = 0x0001, 0xFFFE
# A sound the game plays at full volume peaks far above this; dither or a stray click stays below.
MIN_PEAK = 32767 // 8
# Loud moments at least this far apart: the bot launches car after car.
MIN_LOUD_SPAN_SECONDS = 1.0


class WaveError(Exception):
    pass


def ReadWave(path):
    """(rate, samples of the first channel) of a 16-bit PCM WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise WaveError("not a RIFF WAVE file")
    fmt, samples, at = None, None, 12
    while at + 8 <= len(data):
        kind, size = struct.unpack("<4sI", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == EXTENSIBLE and len(body) >= 26:
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]  # the sub-format's tag
        elif kind == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise WaveError("no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag != PCM or bits != 16 or channels < 1:
        raise WaveError(f"only 16-bit PCM is read (format {tag:#x}, {bits} bits, {channels} channels)")
    frames = array.array("h")
    frames.frombytes(samples[:len(samples) - len(samples) % (2 * channels)])
    if sys.byteorder == "big":
        frames.byteswap()
    return rate, frames[0::channels]


def PeaksPerSecond(rate, samples):
    return [max((abs(v) for v in samples[s:s + rate]), default=0) for s in range(0, len(samples), rate)]


def Check(path, minSeconds, maxDbfs=None):
    """(failures, summary line)."""
    rate, samples = ReadWave(path)
    seconds = len(samples) / rate
    peak = max((abs(v) for v in samples), default=0)
    loud = [i for i, v in enumerate(samples) if abs(v) >= MIN_PEAK]
    span = (loud[-1] - loud[0]) / rate if loud else 0.0
    summary = f"{seconds:.2f} s at {rate} Hz, peak {peak} ({peak / 32767:.0%} of full scale), " \
              f"loud moments over {span:.2f} s"
    failures = []
    if seconds < minSeconds:
        failures.append(f"the recording lasts {seconds:.2f} s, expected at least {minSeconds} s")
    if peak < MIN_PEAK:
        failures.append(f"the recording is (nearly) silent: peak {peak}, expected at least {MIN_PEAK}")
    elif span < MIN_LOUD_SPAN_SECONDS:
        failures.append(f"all loud samples lie within {span:.2f} s; expected sounds over at least "
                        f"{MIN_LOUD_SPAN_SECONDS} s")
    if maxDbfs is not None and peak >= 32767 * 10 ** (maxDbfs / 20):
        level = 20 * math.log10(max(peak, 1) / 32767)
        failures.append(f"the peak reaches {level:.1f} dBFS, expected below {maxDbfs} dBFS")
    return failures, summary


def CheckLoop(path, loopSeconds):
    """(failures, summary line) for a music loop's recording."""
    rate, samples = ReadWave(path)
    failures = []
    quiet = 32767 * 0.001  # -60 dBFS
    # The first sound is the first sample above the silence line: the device may write a stray
    # least-significant bit at start-up, long before the music begins.
    first = next((i for i, v in enumerate(samples) if abs(v) >= quiet), None)
    if first is None:
        return ["the recording is silent"], "silent"
    # Seconds are counted from the first sound: on a loaded machine the game may take a moment to
    # start while the device already writes, and that wait is not a gap in the music.
    silent = [i for i, peak in enumerate(PeaksPerSecond(rate, samples[first:])[:-1]) if peak < quiet]
    if silent:
        failures.append(f"{len(silent)} silent seconds, the first at {silent[0]} s after the first sound")
    jumps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
    window = rate // 100  # the mixer's start may lag the clip's by a few milliseconds
    seams, elsewhere = [], 0
    at = first + int(loopSeconds * rate)
    inside = set()
    while at + window < len(jumps):
        seams.append(max(jumps[at - window:at + window]))
        inside.update(range(at - window, at + window))
        at += int(loopSeconds * rate)
    elsewhere = max((j for i, j in enumerate(jumps) if i not in inside), default=0)
    if not seams:
        failures.append(f"the recording ends before the loop comes round ({loopSeconds} s)")
    elif max(seams) > elsewhere:
        failures.append(f"a step at the loop point: a jump of {max(seams)}, elsewhere at most {elsewhere}")
    summary = f"{len(seams)} loop points, largest jump there {max(seams, default=0)}, elsewhere {elsewhere}; " \
              f"{len(silent)} silent seconds"
    return failures, summary


def main(argv):
    parser = argparse.ArgumentParser(prog="CheckWave.py", usage=__doc__.split("Usage: ")[1].splitlines()[0])
    parser.add_argument("wave")
    parser.add_argument("minSeconds", type=float)
    parser.add_argument("--describe", action="store_true")
    parser.add_argument("--max-dbfs", type=float, dest="maxDbfs")
    parser.add_argument("--loop", type=float)
    args = parser.parse_args(argv[1:])  # exits 2 on a usage error
    try:
        if args.describe:
            print(PeaksPerSecond(*ReadWave(args.wave)))
        failures, summary = Check(args.wave, args.minSeconds, args.maxDbfs)
        if args.loop is not None:
            loopFailures, loopSummary = CheckLoop(args.wave, args.loop)
            failures += loopFailures
            summary += "; " + loopSummary
    except (OSError, WaveError, ValueError) as error:
        print(f"CheckWave: {args.wave}: {error}", file=sys.stderr)
        return 1
    print(f"CheckWave: {summary}")
    for failure in failures:
        print(f"CheckWave: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
