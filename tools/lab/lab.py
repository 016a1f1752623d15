#!/usr/bin/env python3
"""The level lab: measures levels FROM..TO with the game itself and draws the difficulty curve.

For each level it reads the layout report (`tarvik --print-layout L`) and lets the automatic player
play that level alone at each mistake rate of `--mistakes` (default 0 and 0.1), each rate above 0 once
per seed of `--seeds` (`--bot-seed 0..N-1`). It writes lab/plays.csv (one row per play),
lab/levels.csv (one row per level) and lab/difficulty.png.

The plays run on this machine (`--jobs` at a time) or, with `--scheduler ADDRESS`, on a Dask
cluster: the game binary travels with the run, so the workers need only the game's libraries.
"""

import argparse
import concurrent.futures
import csv
import hashlib
import json
import os
import statistics
import subprocess
import sys
import tempfile

# A level the bot has not won after this much game time counts as not won.
GAME_SECONDS_CAP = 900

LAYOUT_COLUMNS = [
    "level", "rails", "trains", "fastest_train_speed", "mean_train_speed", "longest_train", "lot_size", "coins",
]
PLAY_MEASURES = ["result", "crashes", "cars", "game_seconds"]
PLAY_COLUMNS = ["level", "mistakes", "seed"] + PLAY_MEASURES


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


def bot_run(tarvik, level, mistakes, seed):
    extra = ["--bot-mistakes", mistakes] if float(mistakes) > 0 else []
    if seed:  # seed 0 is the game's own sequence
        extra += ["--bot-seed", str(seed)]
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


def plays_of(rates, seeds):
    """(rate, seed) of every play of a level; without mistakes a seed changes nothing."""
    return [(rate, seed) for rate in rates for seed in (range(seeds) if float(rate) > 0 else [0])]


def measure(tarvik, level, plays):
    """The layout row of one level and the rows of its plays."""
    layout = layout_measures(tarvik, level)
    return layout, [{"level": level, "mistakes": rate, "seed": seed, **bot_run(tarvik, level, rate, seed)}
                    for rate, seed in plays]


# On the cluster: the run sends the game binary to every worker (those that join later too) as a
# worker plugin, and each worker keeps it in its own scratch folder, so no worker needs a path of
# this machine.
def binary_name(digest):
    return f"tarvik-{digest[:16]}"


def measure_on_worker(level, plays, digest):
    import distributed
    worker = distributed.get_worker()
    tarvik = os.path.join(worker.local_directory, binary_name(digest))
    if not os.access(tarvik, os.X_OK):
        raise RuntimeError(f"worker {worker.address} has no game binary {tarvik}")
    return (*measure(tarvik, level, plays), worker.address)


def game_binary_plugin(data, digest):
    from distributed.diagnostics.plugin import WorkerPlugin

    class GameBinary(WorkerPlugin):
        name = binary_name(digest)

        def setup(self, worker):
            path = os.path.join(worker.local_directory, binary_name(digest))
            fd, partial = tempfile.mkstemp(dir=worker.local_directory)
            with os.fdopen(fd, "wb") as f:
                f.write(data)
            os.chmod(partial, 0o755)
            os.replace(partial, path)

    return GameBinary()


def run_local(tarvik, levels, plays, jobs, done):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(measure, tarvik, level, plays): level for level in levels}
        for future in concurrent.futures.as_completed(futures):
            done(futures[future], *future.result())
    return None


def run_on_cluster(address, tarvik, levels, plays, done):
    import distributed
    with open(tarvik, "rb") as f:
        data = f.read()
    digest = hashlib.sha256(data).hexdigest()
    workers = set()
    with distributed.Client(address, timeout=30) as client:
        plugin = game_binary_plugin(data, digest)
        client.register_worker_plugin(plugin, name=plugin.name)
        try:
            # Not pure: a play is cheap to repeat, and a cached result must never stand in for one.
            futures = client.map(measure_on_worker, levels, plays=plays, digest=digest, pure=False, retries=1)
            for future, (layout, rows, worker) in distributed.as_completed(futures, with_results=True):
                workers.add(worker)
                done(layout["level"], layout, rows)
        finally:
            client.unregister_worker_plugin(plugin.name)
    return workers


def progress(done, total, level):
    width = 40
    filled = width * done // total
    sys.stderr.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {done}/{total} levels (last: {level})")
    sys.stderr.flush()


def prefix_of(rate, rates):
    """The levels.csv columns of a rate: none for no mistakes, `mistakes_` for the one other rate."""
    if float(rate) == 0:
        return ""
    return "mistakes_" if sum(float(r) > 0 for r in rates) == 1 else f"mistakes_{rate}_"


def result_column(prefix):
    return "bot_result" if prefix == "" else prefix + "result"


def level_columns(rates):
    columns = list(LAYOUT_COLUMNS)
    for rate in rates:
        p = prefix_of(rate, rates)
        columns += [result_column(p), p + "crashes", p + "cars", p + "game_seconds"]
    return columns


def level_row(layout, rows, rates):
    """One level: its layout, and per rate the plays' result ("won" or "won K/N" over the seeds)
    and their mean crashes, cars and game seconds."""
    row = dict(layout)
    for rate in rates:
        p = prefix_of(rate, rates)
        plays = [r for r in rows if r["mistakes"] == rate]
        won = sum(r["result"] == "won" for r in plays)
        if len(plays) == 1:
            result = plays[0]["result"]
        else:
            result = "won" if won == len(plays) else f"won {won}/{len(plays)}"
        row[result_column(p)] = result
        for measure_name in ("crashes", "cars", "game_seconds"):
            values = [r[measure_name] for r in plays if r[measure_name] != ""]
            if len(plays) == 1 or not values:
                row[p + measure_name] = values[0] if len(values) == 1 else ""
            else:
                row[p + measure_name] = round(statistics.fmean(values), 3)
    return row


def crashes_of(row, prefix):
    crashes = row[prefix + "crashes"]
    return None if crashes == "" else float(crashes)


def describe(rate, seeds):
    if float(rate) == 0:
        return "no mistakes"
    return f"--bot-mistakes {rate}" + (f", mean of {seeds} seeds" if seeds > 1 else "")


def plot(rows, rates, seeds, path):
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

    def smooth(values, window=9):
        out = []
        for i in range(len(values)):
            near = [v for v in values[max(0, i - window // 2): i + window // 2 + 1] if v is not None]
            out.append(statistics.fmean(near) if near else None)
        return out

    colours = ["tab:green", "tab:purple", "tab:brown", "tab:pink", "tab:olive", "tab:cyan", "tab:grey"]
    everything = []
    for rate, colour in zip(rates, colours * len(rates)):
        crashes = [crashes_of(r, prefix_of(rate, rates)) for r in rows]
        everything += crashes
        bot_ax.scatter(levels, [v if v is not None else float("nan") for v in crashes], s=8, color=colour,
                       label=f"crashes, {describe(rate, seeds)}")
        bot_ax.plot(levels, smooth(crashes), color=colour, alpha=0.7)
    top = max([v for v in everything if v is not None] + [1])
    for rate, colour in zip(rates, colours * len(rates)):
        lost = [r["level"] for r in rows if r[result_column(prefix_of(rate, rates))] not in ("won", "")]
        if lost:
            bot_ax.scatter(lost, [top + 0.4] * len(lost), marker="x", color=colour,
                           label=f"not won in {GAME_SECONDS_CAP} s ({describe(rate, seeds)})")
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


def rates_of(text):
    """`0,0.1` as the rates' own texts, each a number from 0 to 1 written the short way."""
    rates = []
    for part in text.split(","):
        try:
            rate = float(part)
        except ValueError:
            raise argparse.ArgumentTypeError(f"not a number: {part!r}")
        if not 0 <= rate <= 1:
            raise argparse.ArgumentTypeError(f"a mistake rate is from 0 to 1: {part!r}")
        if f"{rate:g}" not in rates:
            rates.append(f"{rate:g}")
    return rates


def write_csv(path, columns, rows):
    with open(path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=columns)
        writer.writeheader()
        writer.writerows(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("first", type=int)
    parser.add_argument("last", type=int)
    parser.add_argument("--tarvik", default="build/tarvik")
    parser.add_argument("--out", default="lab")
    parser.add_argument("--jobs", type=int, default=6, help="plays at a time on this machine")
    parser.add_argument("--mistakes", type=rates_of, default=["0", "0.1"],
                        help="mistake rates, comma-separated (default 0,0.1)")
    parser.add_argument("--seeds", type=int, default=1,
                        help="plays per level at each rate above 0, with --bot-seed 0..N-1 (default 1)")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="play on the Dask cluster of this scheduler (e.g. tcp://10.0.0.5:8786)")
    parser.add_argument("--no-plot", action="store_true", help="write the CSV files only")
    args = parser.parse_args()
    if args.first < 0 or args.last < args.first:
        parser.error("expected 0 <= FROM <= TO")
    if args.seeds < 1:
        parser.error("--seeds: expected at least 1")
    if not os.access(args.tarvik, os.X_OK):
        parser.error(f"no game binary at {args.tarvik}")

    levels = list(range(args.first, args.last + 1))
    plays = plays_of(args.mistakes, args.seeds)
    layouts, play_rows = {}, {}

    def done(level, layout, rows):
        layouts[level], play_rows[level] = layout, rows
        progress(len(layouts), len(levels), level)

    progress(0, len(levels), "-")
    if args.scheduler:
        workers = run_on_cluster(args.scheduler, args.tarvik, levels, plays, done)
    else:
        workers = run_local(args.tarvik, levels, plays, args.jobs, done)
    sys.stderr.write("\n")

    os.makedirs(args.out, exist_ok=True)
    ordered = [level_row(layouts[level], play_rows[level], args.mistakes) for level in levels]
    csv_path = os.path.join(args.out, "levels.csv")
    write_csv(csv_path, level_columns(args.mistakes), ordered)
    write_csv(os.path.join(args.out, "plays.csv"), PLAY_COLUMNS, [r for level in levels for r in play_rows[level]])
    outputs = f"{csv_path}, plays.csv"
    if not args.no_plot:
        png_path = os.path.join(args.out, "difficulty.png")
        plot(ordered, args.mistakes, args.seeds, png_path)
        outputs += " and difficulty.png"
    where = f" on {len(workers)} workers" if workers is not None else ""
    summary = f"lab: {outputs}: {len(ordered)} levels, {len(plays) * len(ordered)} plays{where}"
    if "0" in args.mistakes:
        lost = [r["level"] for r in ordered if r["bot_result"] != "won"]
        crashes = sum(int(r["crashes"] or 0) for r in ordered)
        summary += f", {crashes} crashes without mistakes, not won: {lost if lost else 'none'}"
    print(summary)


if __name__ == "__main__":
    main()
