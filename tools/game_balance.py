#!/usr/bin/env python3
"""Plays the whole game with the autopilot in each cohort family and writes the balance report.

    tools/game_balance.py BINARY [--seed S (1)] [--levels N (25)] [--out DIR (docs/balance)]
                                 [--level-limit MIN (40)] [--cohort NAME ...] [--update]

(--update with --cohort runs only those cohorts again and keeps the others' rows of DIR's CSV.)

One run per cohort family, all at once, each from a fresh data folder:
  default                   levels 1-13 on scenes 1-13, then the wrapped scenes 6-13
  "AmusementPark - iOS"     level 1, then levels 2-13 on the amusement scenes 14-25, then 18-25
  "BundleNewLevels - iOS"   the default list with the announced bonus levels in between

Each run is `BINARY --headless --autopilot --progress` (as tools/level_balance.py runs it, whose
event and progress parsing and per-level table this script reuses) and goes until stored level N
is completed (the whole game: stored levels 1 to N, the bonus levels played on the way included),
or until one level has taken --level-limit game minutes (the run is then reported stuck there), or
no progress line came for a minute of wall time.

Writes DIR/game_balance.csv (one row per level played, per cohort: game minutes, money earned,
purchases, and the headless game seconds per wall second of that level) and DIR/game_balance.png
(the same three per stored level, one line per cohort, the 5-25 minute band shaded). Prints the
tables, each run's speed on level 1 beside the largest amusement level it played (the amusement
scene with the most objects in its file), and every level (bonus levels too) outside 5 to 25 game
minutes.

Game seconds per wall second: the game clock of the level's first and last progress lines over
the wall time between reading them (the game flushes each line as it prints it). The runs share
the machine, so the speed is that of the run's own core under the same load for all its levels.

Needs matplotlib for the chart (Debian: apt-get install -y python3-matplotlib); without it the
CSV and the tables are still written and the script says how to get the chart.

Exit status: 0 when every run finished the whole game with every level within 5 to 25 game
minutes, 1 when a run failed or got stuck, 2 when a level fell outside the band.
"""
import argparse
import csv
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_balance  # noqa: E402  (its parsing and table are reused as they are)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FAMILIES = ("default", "AmusementPark - iOS", "BundleNewLevels - iOS")
AMUSEMENT_SCENES = range(14, 26)
BAND = (5.0, 25.0)
SILENCE_SECONDS = 60.0  # wall seconds without a progress line: the run has hung


def scene_objects(name):
    """Objects written in a scene file (prefab instances count once), or 0 when it is unknown."""
    path = os.path.join(ROOT, "content", "scenes", name + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            objects = json.load(f).get("objects", [])
    except (OSError, ValueError):
        return 0

    def count(objs):
        return sum(1 + count(o.get("children", [])) for o in objs)
    return count(objects)


def play(binary, family, seed, levels, level_limit, scratch):
    """One whole-game run; returns (rows, how it ended)."""
    data_dir = os.path.join(scratch, family.replace(" ", "").replace("-", "_"))
    os.makedirs(data_dir)
    # The event log through a pipe: a whole game writes far more than a regular log file keeps
    # (it rotates), and only the game's events and scene loads are needed, not its sounds.
    events_path = os.path.join(scratch, family.replace(" ", "").replace("-", "_") + ".events")
    os.mkfifo(events_path)
    keep_open = os.open(events_path, os.O_RDONLY | os.O_NONBLOCK)  # the game's open finds a reader
    events, completed = [], set()

    def read_log():
        with open(events_path, encoding="utf-8") as f:
            for raw in f:
                if '"type":"sound"' in raw:
                    continue
                try:
                    e = json.loads(raw)
                except ValueError:
                    continue
                events.append(e)
                m = level_balance.EVENT.match(e.get("name", "")) if e.get("type") == "event" else None
                if m and m.group(2) == "Completed":
                    completed.add(int(m.group(1)))
    log_reader = threading.Thread(target=read_log, daemon=True)
    log_reader.start()
    # Enough game time for every level at the limit; the run is stopped as soon as it is over.
    budget = (levels * 2 + 2) * level_limit * 60
    cmd = [binary, "--headless", "--autopilot", "--progress", "--seconds", str(budget), "--seed", str(seed),
           "--now", "2026-01-01T10:00:00", "--data-dir", data_dir, "--events", events_path, "--ads", "none"]
    if family != "default":
        cmd += ["--cohort", family]
    err_path = os.path.join(data_dir, "stderr.txt")
    with open(err_path, "w", encoding="utf-8") as err_file:
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err_file, text=True, bufsize=1)
    lines = queue.Queue()  # (wall second read, line); None at the end of the output
    threading.Thread(target=lambda: [lines.put((time.monotonic(), x)) for x in proc.stdout] + [lines.put(None)],
                     daemon=True).start()
    progress, stamps = [], []  # level_balance's tuples, and (game s, wall s, scene name)
    reason = "run ended"
    scene, scene_start = None, 0.0
    t0 = time.monotonic()
    while True:
        try:
            item = lines.get(timeout=SILENCE_SECONDS)
        except queue.Empty:
            reason = "no progress for a minute of wall time"
            break
        if item is None:
            break
        wall, line = item
        m = level_balance.PROGRESS.match(line)
        if not m:
            continue
        game = float(m.group(1))
        p = level_balance.PAYOUT.search(line)
        paid = tuple(int(p.group(k + 1)) for k in range(len(level_balance.PAYOUT_KINDS))) if p \
            else (0,) * len(level_balance.PAYOUT_KINDS)
        progress.append((game, int(m.group(4)), *paid))
        stamps.append((game, wall - t0, m.group(3)))
        if m.group(3) != scene:
            scene, scene_start = m.group(3), game
            if levels in completed:
                reason = f"stored level {levels} completed"
                break
        elif game - scene_start > level_limit * 60:
            reason = f"stuck: {scene} over {level_limit} game minutes"
            break
    if proc.poll() is None:
        proc.terminate()
    proc.wait()
    log_reader.join(timeout=30)
    os.close(keep_open)
    with open(err_path, encoding="utf-8", errors="replace") as f:
        err = f.read()
    if reason == "run ended" and proc.returncode != 0:
        reason = f"exited with {proc.returncode}: {err.strip()[-300:]}"
    end_time = stamps[-1][0] if stamps else 0.0
    rows = level_balance.table(events, progress, end_time)
    if reason.startswith("stored level") and rows and not rows[-1]["_completed"]:
        rows.pop()  # the level after the whole game, just loaded when the run was stopped
    for k, r in enumerate(rows):
        name = r["scene"].split(" ", 1)[1]
        start, end = row_span(events, k, end_time)
        inside = [(g, w) for g, w, s in stamps if start <= g < end and s == name]
        r["game s per wall s"] = (f"{(inside[-1][0] - inside[0][0]) / (inside[-1][1] - inside[0][1]):.0f}"
                                  if len(inside) > 1 and inside[-1][1] > inside[0][1] else "")
        r["objects"] = scene_objects(name)
        r["bonus"] = int(name.startswith("Bonus"))
    return rows, reason


def kept_rows(path, rerun):
    """The rows of an earlier report of the cohorts not run again, as this script's rows."""
    out = {}
    try:
        with open(path, newline="", encoding="utf-8") as f:
            for c in csv.DictReader(f):
                if c["cohort"] in rerun:
                    continue
                r = {k: c[k] for k in ("scene", "level", "earned", "purchases", "hired", "attractions", "paid total",
                                       "game s per wall s", "objects")}
                for k in ("earned", "purchases", "hired", "attractions", "paid total", "objects"):
                    r[k] = int(r[k])
                r["bonus"] = int(c["bonus"])
                r["_minutes"] = float(c["minutes"])
                r["_completed"] = c["completed"] == "1"
                r["minutes"] = f"{r['_minutes']:.1f}" + ("" if r["_completed"] else "-")
                out.setdefault(c["cohort"], ([], "kept from the earlier report"))[0].append(r)
    except OSError:
        pass
    return out


def row_span(events, k, end_time):
    """Game seconds from the k-th level's scene load to the next one's (as level_balance.table counts)."""
    loads = [e["t"] for e in events if e.get("type") == "scene_loaded"
             and (e.get("name", "").startswith("Level") or e.get("name", "").startswith("Bonus"))]
    return loads[k], (loads[k + 1] if k + 1 < len(loads) else end_time)


def chart(results, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        hint = "apt-get install -y python3-matplotlib"
        if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
            hint += f", then run this script with /usr/bin/python3 (this is {sys.executable})"
        print(f"game_balance: no chart: matplotlib is missing (Debian: {hint})")
        return False
    fig, axes = plt.subplots(3, 1, figsize=(10, 11), sharex=True)
    marks = {"default": "o", "AmusementPark - iOS": "s", "BundleNewLevels - iOS": "^"}
    for family, (rows, _) in results.items():
        # A bonus level is played at the stored level of the level it follows (that level's
        # completion leads into it and does not count): drawn half a step after it, unconnected.
        levels = [r for r in rows if not r["bonus"] and r["level"] != "?"]
        bonus = [r for r in rows if r["bonus"] and r["level"] != "?"]
        for ax, key in zip(axes, ("_minutes", "earned", "purchases")):
            line, = ax.plot([int(r["level"]) for r in levels], [r[key] for r in levels],
                            marker=marks.get(family, "o"), markersize=4, linewidth=1, label=family)
            if bonus:
                ax.plot([int(r["level"]) + 0.5 for r in bonus], [r[key] for r in bonus], linestyle="none",
                        marker="*", markersize=8, color=line.get_color(), label=f"{family}: bonus levels")
    axes[0].axhspan(*BAND, color="green", alpha=0.08, label="5-25 min")
    axes[0].set_ylabel("game minutes")
    axes[1].set_ylabel("money earned")
    axes[2].set_ylabel("purchases")
    axes[2].set_xlabel("stored level (a bonus level half a step after the level it follows)")
    axes[0].set_title("Float Park: the autopilot through the whole game, per level and cohort")
    for ax in axes:
        ax.grid(True, alpha=0.3)
    axes[0].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binary")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--levels", type=int, default=25, help="the last stored level to complete")
    ap.add_argument("--level-limit", type=float, default=40, help="game minutes after which a level counts as stuck")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    ap.add_argument("--cohort", action="append", help="a cohort family to run (default: all three)")
    ap.add_argument("--update", action="store_true",
                    help="keep the other cohorts' rows of the CSV already in --out (table and chart of all)")
    args = ap.parse_args()
    families = args.cohort or list(FAMILIES)
    kept = kept_rows(os.path.join(args.out, "game_balance.csv"), families) if args.update else {}

    scratch = tempfile.mkdtemp(prefix="fp-wholegame-")
    results = {}
    try:
        threads = []
        for family in families:
            def run(family=family):
                try:
                    results[family] = play(args.binary, family, args.seed, args.levels, args.level_limit, scratch)
                except Exception as exc:  # a failed run is reported with the others
                    results[family] = ([], f"failed: {exc}")
            threads.append(threading.Thread(target=run))
            threads[-1].start()
        for t in threads:
            t.join()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    results = {**kept, **results}
    results = {f: results[f] for f in dict.fromkeys(FAMILIES + tuple(families)) if f in results}

    os.makedirs(args.out, exist_ok=True)
    head = ("cohort", "seed", "scene", "level", "bonus", "minutes", "completed", "earned", "purchases", "hired",
            "attractions", "paid total", "game s per wall s", "objects")
    with open(os.path.join(args.out, "game_balance.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(head)
        for family, (rows, _) in results.items():
            for r in rows:
                w.writerow((family, args.seed, r["scene"], r["level"], r["bonus"], r["_minutes"],
                            int(r["_completed"]), r["earned"], r["purchases"], r["hired"], r["attractions"],
                            r["paid total"], r["game s per wall s"], r["objects"]))
    chart(results, os.path.join(args.out, "game_balance.png"))

    status = 0
    cols = ("scene", "level", "minutes", "earned", "purchases", "hired", "game s per wall s", "objects")
    for family, (rows, reason) in results.items():
        print(f"\n== {family}: {reason}")
        widths = [max(len(c), *(len(str(r[c])) for r in rows)) if rows else len(c) for c in cols]
        print("  ".join(c.ljust(w) for c, w in zip(cols, widths)))
        for r in rows:
            print("  ".join(str(r[c]).ljust(w) for c, w in zip(cols, widths)))
        done = reason.startswith(f"stored level {args.levels} completed") or (
            reason.startswith("kept") and rows and rows[-1]["_completed"] and rows[-1]["level"] == str(args.levels))
        if not done:
            status = 1
        level1 = next((r for r in rows if r["scene"].endswith(" Level1")), None)
        amusement = [r for r in rows if int(r["scene"].split()[0]) in AMUSEMENT_SCENES and r["game s per wall s"]]
        if level1:
            line = f"speed: level 1 {level1['game s per wall s']} game s per wall s"
            if amusement:
                big = max(amusement, key=lambda r: r["objects"])
                line += (f"; largest amusement level {big['scene']} ({big['objects']} objects in its file) "
                         f"{big['game s per wall s']}")
            print(line)
        outside = [r for r in rows if r["_completed"] and not BAND[0] <= r["_minutes"] <= BAND[1]]
        for r in outside:
            print(f"outside {BAND[0]:.0f}-{BAND[1]:.0f} min: {r['scene']} (level {r['level']}) {r['_minutes']} min")
        if outside and status == 0:
            status = 2
    print(f"\nwritten: {os.path.join(args.out, 'game_balance.csv')} and game_balance.png (seed {args.seed})")
    return status


if __name__ == "__main__":
    sys.exit(main())
