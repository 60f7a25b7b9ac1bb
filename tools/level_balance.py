#!/usr/bin/env python3
"""Plays the game with the autopilot from a fresh data folder and prints a table per level.

    tools/level_balance.py BINARY [--seconds N (6000)] [--seed S] [--cohort TEXT] [--ads none|fill|cancel]
                                  [--keep DIR] [--csv FILE]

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
  so it is exact to the 10 s between two lines. The same lines carry `payouts drop D cannon C box B
  vip V`, the running totals of what the attractions paid as the autopilot saw them pay (a drop slide
  press, a cannon shot, a broken money box, a VIP group served), read per level the same way;
- the attractions bought per level ("UnlockMoneyBoxK", "Unlock-DropSlideK", "Unlock-CannonK",
  "Unlock-AmusementPoolK", "UnlockIceCreamStand") and the drop slide rides ("Dropslide") and pool
  rides ("PlayerSlide") from the game events.

--csv FILE also writes the table as CSV (one row a level, the same columns, minutes without the
"-" mark and a `completed` column instead).

Exit status: 0, or 1 when the game run failed.
"""
import argparse
import csv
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
ATTRACTION = re.compile(r"^(UnlockMoneyBox\d*|Unlock-DropSlide\d*|Unlock-Cannon\d*|Unlock-AmusementPool\d*|UnlockIceCreamStand)$")
PAYOUT = re.compile(r"payouts drop (\d+) cannon (\d+) box (\d+) vip (\d+)")
PAYOUT_KINDS = ("drop", "cannon", "box", "vip")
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


def earned_before(progress, t, column=0):
    """A running total (`earned`, or a payout by its index + 1) on the last progress line at or
    before run second t."""
    value = 0
    for when, *totals in progress:
        if when <= t + 1e-6:
            value = totals[column]
    return value


def table(events, progress, end_time):
    loads = [(e["t"], e.get("index"), e.get("name", "")) for e in events if e.get("type") == "scene_loaded"]
    levels = [(t, i, n) for t, i, n in loads if n.startswith("Level") or n.startswith("Bonus")]
    rows = []
    for k, (start, index, name) in enumerate(levels):
        nxt = levels[k + 1][0] if k + 1 < len(levels) else None
        end = nxt if nxt is not None else end_time
        inside = [e for e in events if e.get("type") == "event" and start <= e["t"] < end]
        purchases = hires = rewarded = thrown = attractions = drops = pools = 0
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
            if ATTRACTION.match(what):
                attractions += 1
            if what == "Dropslide":
                drops += 1
            if what == "PlayerSlide":
                pools += 1
            if HIRE.match(what):
                hires += 1
            if what in ("Completed", "Bonus-Completed"):
                completed = True
        earned = earned_before(progress, end) - earned_before(progress, start)
        paid = {k: earned_before(progress, end, c + 1) - earned_before(progress, start, c + 1)
                for c, k in enumerate(PAYOUT_KINDS)}
        minutes = (end - start) / 60.0
        done = completed and nxt is not None
        rows.append({
            "scene": f"{index} {name}",
            "level": stored or "?",
            "minutes": f"{minutes:.1f}" if done else f"{minutes:.1f}-",
            "earned": earned,
            "purchases": purchases,
            "hired": hires,
            "rewarded": rewarded,
            "thrown": thrown,
            "attractions": attractions,
            "drop rides": drops,
            "pool rides": pools,
            **{f"paid {k}": v for k, v in paid.items()},
            "paid total": sum(paid.values()),
            "_minutes": round(minutes, 2),
            "_completed": done,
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
    ap.add_argument("--csv", help="also write the table to this CSV file")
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
            p = PAYOUT.search(line)
            paid = tuple(int(p.group(k + 1)) for k in range(len(PAYOUT_KINDS))) if p else (0,) * len(PAYOUT_KINDS)
            progress.append((float(m.group(1)), int(m.group(4)), *paid))
    rows = table(events, progress, args.seconds)
    head = ("scene", "level", "minutes", "earned", "purchases", "hired", "rewarded", "thrown", "attractions",
            "drop rides", "pool rides", *(f"paid {k}" for k in PAYOUT_KINDS), "paid total")
    if args.csv:
        with open(args.csv, "w", newline="", encoding="utf-8") as f:
            w = csv.writer(f)
            w.writerow(("seed",) + tuple("minutes" if h == "minutes" else h for h in head) + ("completed",))
            for r in rows:
                w.writerow((args.seed,) + tuple(r["_minutes"] if h == "minutes" else r[h] for h in head)
                           + (int(r["_completed"]),))
    widths = [max(len(h), *(len(str(r[h])) for r in rows)) if rows else len(h) for h in head]
    print("  ".join(h.ljust(w) for h, w in zip(head, widths)))
    for r in rows:
        print("  ".join(str(r[h]).ljust(w) for h, w in zip(head, widths)))
    print(f"(run of {args.seconds:.0f} s, seed {args.seed}; minutes marked '-' did not complete)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
