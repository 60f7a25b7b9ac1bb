#!/usr/bin/env python3
"""Plays the game with the autopilot from a fresh data folder and prints a table per level.

    tools/level_balance.py BINARY [--seconds N (6000)] [--seed S] [--cohort TEXT] [--ads none|fill|cancel]
                                  [--keep DIR]

Runs `BINARY --headless --autopilot --progress --seconds N --data-dir <fresh> --events <file>`
(a fresh temporary data folder unless --keep names one, which must not exist yet) and reads two
things back:

- the event log (one JSON object a line):
  * `scene_loaded` lines mark where each level scene starts; a level's game minutes are from its
    scene's load to the next scene's load (the victory ride included), or to the end of the run
    for a level left unfinished (marked "-");
  * game events are tracked as "level" + stored level + "-" + name; per level this counts
    purchases: "UnlockSlideK", "UnlockPumpK", "CarrierHiredK", "UnloaderHiredK", "CashierHired1",
    every "Upgrade*" and "*Upgrade*" event ("UpgradePlayer", "UpgradeSupply", "PumpUpgradeK",
    "CarrierUpgrade", "UnloaderUpgrade", "MoneyBoxUpgradeK"), "UnlockMoneyBoxK",
    "Unlock-DropSlideK", "Unlock-CannonK", "Unlock-AmusementPoolK", "UnlockIceCreamStand",
    "Unlock-AmusementPark" and "Completed" itself (the level zone is a purchase too); workers hired
    are the "CarrierHired*", "UnloaderHired*" and "CashierHired*" events; a rewarded purchase
    ("RewardedBuy-...") is counted in its own column, since its action sends its event as well;
- the progress lines (every 10 s of run time): `earned E` is the running total of coins that came
  into the wallet (every rise of the wallet from one frame to the next: register piles, picked-up
  notes, a broken money box, a new scene's start money). Money earned in a level is the rise of E
  from the last progress line before its scene loaded to the last one before the next scene loaded,
  so it is exact to the 10 s between two lines.

Exit status: 0, or 1 when the game run failed.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

PURCHASE = re.compile(
    r"^(UnlockSlide\d+|UnlockPump\d+|CarrierHired\d+|UnloaderHired\d+|CashierHired\d+|Upgrade.*|.*Upgrade.*"
    r"|UnlockMoneyBox\d*|Unlock-DropSlide\d*|Unlock-Cannon\d*|Unlock-AmusementPool\d*|UnlockIceCreamStand"
    r"|Unlock-AmusementPark|Completed|Bonus-Completed)$")
HIRE = re.compile(r"^(CarrierHired|UnloaderHired|CashierHired)\d+$")
EVENT = re.compile(r"^level(\d+)-(.*)$")
PROGRESS = re.compile(r"^\[\s*([\d.]+) s\] scene (-?\d+) (\S*) .*?earned (\d+)")


def run_game(binary, seconds, seed, cohort, ads, data_dir, events):
    cmd = [binary, "--headless", "--autopilot", "--progress", "--seconds", str(seconds), "--seed", str(seed),
           "--now", "2026-01-01T10:00:00", "--data-dir", data_dir, "--events", events, "--ads", ads]
    if cohort:
        cmd += ["--cohort", cohort]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        raise SystemExit(f"level_balance: {' '.join(cmd)} exited with {done.returncode}")
    return done.stdout


def read_events(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line:
                out.append(json.loads(line))
    return out


def earned_before(progress, t):
    """The running `earned` total on the last progress line at or before run second t."""
    value = 0
    for when, total in progress:
        if when <= t + 1e-6:
            value = total
    return value


def table(events, progress, end_time):
    loads = [(e["t"], e.get("index"), e.get("name", "")) for e in events if e.get("type") == "scene_loaded"]
    levels = [(t, i, n) for t, i, n in loads if n.startswith("Level") or n.startswith("Bonus")]
    rows = []
    for k, (start, index, name) in enumerate(levels):
        nxt = levels[k + 1][0] if k + 1 < len(levels) else None
        end = nxt if nxt is not None else end_time
        inside = [e for e in events if e.get("type") == "event" and start <= e["t"] < end]
        purchases = hires = rewarded = thrown = 0
        completed = False
        stored = None
        for e in inside:
            m = EVENT.match(e.get("name", ""))
            if not m:
                continue
            stored = stored or m.group(1)
            what = m.group(2)
            if what.startswith("RewardedBuy-"):
                rewarded += 1
                continue
            if what.startswith("ThrowItemOnTrash-"):
                thrown += 1
                continue
            if PURCHASE.match(what):
                purchases += 1
            if HIRE.match(what):
                hires += 1
            if what in ("Completed", "Bonus-Completed"):
                completed = True
        earned = earned_before(progress, end) - earned_before(progress, start)
        minutes = (end - start) / 60.0
        rows.append({
            "scene": f"{index} {name}",
            "level": stored or "?",
            "minutes": f"{minutes:.1f}" if completed and nxt is not None else f"{minutes:.1f}-",
            "earned": earned,
            "purchases": purchases,
            "hired": hires,
            "rewarded": rewarded,
            "thrown": thrown,
        })
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binary")
    ap.add_argument("--seconds", type=float, default=6000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--cohort", default="")
    ap.add_argument("--ads", default="none", choices=["none", "fill", "cancel"])
    ap.add_argument("--keep", help="data folder to use and keep (must not exist)")
    args = ap.parse_args()

    scratch = None
    if args.keep:
        if os.path.exists(args.keep):
            raise SystemExit(f"level_balance: {args.keep} exists; a fresh data folder is needed")
        data_dir = args.keep
    else:
        scratch = tempfile.mkdtemp(prefix="fp-balance-")
        data_dir = os.path.join(scratch, "data")
    events_file = os.path.join(data_dir, "balance-events.jsonl")
    os.makedirs(data_dir)
    try:
        out = run_game(args.binary, args.seconds, args.seed, args.cohort, args.ads, data_dir, events_file)
        events = read_events(events_file)
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    progress = []
    for line in out.splitlines():
        m = PROGRESS.match(line)
        if m:
            progress.append((float(m.group(1)), int(m.group(4))))
    rows = table(events, progress, args.seconds)
    head = ("scene", "level", "minutes", "earned", "purchases", "hired", "rewarded", "thrown")
    widths = [max(len(h), *(len(str(r[h])) for r in rows)) if rows else len(h) for h in head]
    print("  ".join(h.ljust(w) for h, w in zip(head, widths)))
    for r in rows:
        print("  ".join(str(r[h]).ljust(w) for h, w in zip(head, widths)))
    print(f"(run of {args.seconds:.0f} s, seed {args.seed}; minutes marked '-' did not complete)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
