#!/usr/bin/env python3
"""The level lab: measures levels FROM..TO with the game itself and draws the difficulty curve.

For each level it reads the layout report (`tarvik --print-layout L`), lets the automatic player
play that level once without mistakes and once with `--bot-mistakes 0.1`, and writes one row of
lab/levels.csv; then it draws lab/difficulty.png.
"""

import argparse
import concurrent.futures
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile

# A level the bot has not won after this much game time counts as not won.
GAME_SECONDS_CAP = 900
MISTAKES = "0.1"

COLUMNS = [
    "level", "rails", "trains", "fastest_train_speed", "mean_train_speed", "longest_train", "lot_size",
    "coins", "bot_result", "crashes", "cars", "game_seconds",
    "mistakes_result", "mistakes_crashes", "mistakes_cars", "mistakes_game_seconds",
]


def layout_measures(tarvik, level):
    out = subprocess.run([tarvik, "--print-layout", str(level)], capture_output=True, text=True, check=True)
    layout = json.loads(out.stdout)
    platforms = layout["platforms"]
    speeds = [abs(t["speed"]) for p in platforms for t in p.get("trainList", [])]
    pieces = [max(t.get("piecesA", 0), t.get("piecesB", 0)) for p in platforms for t in p.get("trainList", [])]
    # Coins laid out on the level, by value (a ten-coin counts ten).
    def coin_value(entry):
        if isinstance(entry, list):
            return sum(c.get("value", 1) if isinstance(c, dict) else 1 for c in entry)
        return entry if isinstance(entry, (int, float)) else 0
    coins = None
    if any("coins" in p for p in platforms):
        coins = sum(coin_value(p.get("coins", 0)) for p in platforms)
    return {
        "level": level,
        "rails": sum(p["rails"] for p in platforms),
        "trains": sum(p["trains"] for p in platforms),
        "fastest_train_speed": round(max(speeds), 3) if speeds else 0.0,
        "mean_train_speed": round(statistics.fmean(speeds), 3) if speeds else 0.0,
        "longest_train": max(pieces) if pieces else 0,
        "lot_size": sum(p["lotSize"] for p in platforms),
        "coins": "" if coins is None else coins,
    }


def bot_run(tarvik, level, extra):
    with tempfile.TemporaryDirectory(prefix="tarvik-lab-") as data:
        out = subprocess.run(
            [tarvik, "--headless", "--bot", "--level", str(level), "--levels", "1",
             "--seconds", str(GAME_SECONDS_CAP), "--data-dir", data, *extra],
            capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        return {"result": f"exit {out.returncode}", "crashes": "", "cars": "", "game_seconds": ""}
    summary = json.loads(out.stdout.strip().splitlines()[-1])
    return {
        "result": "won" if summary.get("levels_won", 0) >= 1 else "not won",
        "crashes": summary.get("crashes", 0),
        "cars": summary.get("cars_launched", 0),
        "game_seconds": summary.get("game_seconds", 0),
    }


def measure(tarvik, level):
    row = layout_measures(tarvik, level)
    plain = bot_run(tarvik, level, [])
    row.update({"bot_result": plain["result"], "crashes": plain["crashes"], "cars": plain["cars"],
                "game_seconds": plain["game_seconds"]})
    sloppy = bot_run(tarvik, level, ["--bot-mistakes", MISTAKES])
    row.update({"mistakes_result": sloppy["result"], "mistakes_crashes": sloppy["crashes"],
                "mistakes_cars": sloppy["cars"], "mistakes_game_seconds": sloppy["game_seconds"]})
    return row


def progress(done, total, level):
    width = 40
    filled = width * done // total
    sys.stderr.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {done}/{total} levels (last: {level})")
    sys.stderr.flush()


def crashes_of(row, prefix=""):
    crashes = row[prefix + "crashes"]
    return None if crashes == "" else int(crashes)


def plot(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels = [r["level"] for r in rows]
    fig, (speed_ax, count_ax, bot_ax) = plt.subplots(3, 1, figsize=(11, 10), sharex=True)
    first, last = levels[0], levels[-1]
    fig.suptitle(f"Tarvik levels {first}–{last}: difficulty and the automatic player")

    speed_ax.plot(levels, [r["fastest_train_speed"] for r in rows], label="fastest train (°/s)", color="tab:red")
    speed_ax.plot(levels, [r["mean_train_speed"] for r in rows], label="mean train speed (°/s)", color="tab:orange")
    speed_ax.set_ylabel("turning speed, °/s")
    lot_ax = speed_ax.twinx()
    lot_ax.plot(levels, [r["lot_size"] for r in rows], label="cars to park (4 lots)", color="tab:blue", alpha=0.6)
    lot_ax.set_ylabel("cars to park")
    lines = speed_ax.get_legend_handles_labels()
    lot_lines = lot_ax.get_legend_handles_labels()
    speed_ax.legend(lines[0] + lot_lines[0], lines[1] + lot_lines[1], loc="upper left", fontsize=8)

    count_ax.plot(levels, [r["rails"] for r in rows], label="rails (4 platforms)", drawstyle="steps-mid")
    count_ax.plot(levels, [r["trains"] for r in rows], label="trains (4 platforms)", drawstyle="steps-mid")
    count_ax.plot(levels, [r["longest_train"] for r in rows], label="longest train (wagons)", drawstyle="steps-mid")
    count_ax.set_ylabel("count")
    count_ax.legend(loc="upper left", fontsize=8)

    def rates(prefix):
        return [crashes_of(r, prefix) for r in rows]

    def smooth(values, window=9):
        out = []
        for i in range(len(values)):
            near = [v for v in values[max(0, i - window // 2): i + window // 2 + 1] if v is not None]
            out.append(statistics.fmean(near) if near else None)
        return out

    plain = rates("")
    bot_ax.scatter(levels, [v if v is not None else float("nan") for v in plain], s=8, color="tab:green",
                   label="crashes, no mistakes")
    bot_ax.plot(levels, smooth(plain), color="tab:green", alpha=0.7)
    sloppy = rates("mistakes_")
    bot_ax.scatter(levels, [v if v is not None else float("nan") for v in sloppy], s=8, color="tab:purple",
                   label=f"crashes, --bot-mistakes {MISTAKES}")
    bot_ax.plot(levels, smooth(sloppy), color="tab:purple", alpha=0.7)
    top = max([v for v in plain + sloppy if v is not None] + [1])
    for prefix, result, colour, who in (("", "bot_result", "red", "no mistakes"),
                                        ("mistakes_", "mistakes_result", "black", f"--bot-mistakes {MISTAKES}")):
        lost = [r["level"] for r in rows if r[result] not in ("won", "")]
        if lost:
            bot_ax.scatter(lost, [top + 0.4] * len(lost), marker="x", color=colour,
                           label=f"not won in {GAME_SECONDS_CAP} s ({who})")
    bot_ax.set_ylim(-0.1, top + 0.8)
    bot_ax.set_ylabel("crashes in the level (line: 9-level mean)")
    bot_ax.set_xlabel("level (0-based)")
    bot_ax.legend(loc="upper left", fontsize=8)
    for ax in (speed_ax, count_ax, bot_ax):
        ax.grid(alpha=0.3)
        for boundary in (10, 20, 30):
            if first < boundary <= last:
                ax.axvline(boundary, color="grey", linewidth=0.6, linestyle=":")
    fig.tight_layout()
    fig.savefig(path, dpi=110)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("first", type=int)
    parser.add_argument("last", type=int)
    parser.add_argument("--tarvik", default="build/tarvik")
    parser.add_argument("--out", default="lab")
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    if args.first < 0 or args.last < args.first:
        parser.error("expected 0 <= FROM <= TO")

    levels = list(range(args.first, args.last + 1))
    rows = {}
    progress(0, len(levels), "-")
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(measure, args.tarvik, level): level for level in levels}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            level = futures[future]
            rows[level] = future.result()
            progress(done, len(levels), level)
    sys.stderr.write("\n")

    os.makedirs(args.out, exist_ok=True)
    ordered = [rows[level] for level in levels]
    csv_path = os.path.join(args.out, "levels.csv")
    with open(csv_path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=COLUMNS)
        writer.writeheader()
        writer.writerows(ordered)
    png_path = os.path.join(args.out, "difficulty.png")
    plot(ordered, png_path)
    lost = [r["level"] for r in ordered if r["bot_result"] != "won"]
    crashes = sum(int(r["crashes"] or 0) for r in ordered)
    print(f"lab: {csv_path} and {png_path}: {len(ordered)} levels, {crashes} crashes without mistakes, "
          f"not won: {lost if lost else 'none'}")


if __name__ == "__main__":
    main()
