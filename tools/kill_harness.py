#!/usr/bin/env python3
"""Kills the autopilot with SIGKILL at random moments and checks that nothing committed is lost.

Each round starts `floatpark --headless --autopilot` on one data folder (the game goes on from
where the last round left it), kills it after a random wall-clock delay, then checks:
  - the preference store opens (`floatpark prefs list` exits 0 and warns of nothing);
  - nothing was moved aside (no "*.damaged-N" file appeared in the data folder);
  - a restart (4 s headless without the autopilot, past the first scene, with a dump) starts cleanly and
    shows what the store had committed: the wallet, the level and every finished purchase;
  - against the previous round, the level never goes back, and in the same scene a finished
    purchase never comes back unfinished and a hire count never drops.
Not part of the default tests (it takes minutes). Prints one line per round and a summary; exit
status 1 when any round lost something.

  tools/kill_harness.py --binary build/release/floatpark --kills 100
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

NOW = "2026-06-01T09:00:00Z"
HIRE_ACTIONS = {"BuyPumperServer", "BuyCarrierServer"}
HIRE_KEYS = ("PumperisSold", "CarrierisSold")


def prefs(binary, data):
    run = subprocess.run([binary, "prefs", "list", "--data-dir", data], capture_output=True, text=True, timeout=60)
    values = {}
    for line in run.stdout.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3:
            key, kind, value = parts
            values[key] = int(value) if kind == "int" else float(value) if kind == "float" else value
    return run, values


def restart(binary, data, dump):
    if os.path.exists(dump):
        os.remove(dump)
    run = subprocess.run([binary, "--headless", "--seconds", "4", "--seed", "1", "--now", NOW, "--data-dir", data,
                          "--dump-state", dump], capture_output=True, text=True, timeout=120)
    state = None
    if os.path.exists(dump):
        with open(dump) as f:
            state = json.load(f)
    return run, state


def damaged(data):
    return sorted(n for n in os.listdir(data) if ".damaged-" in n)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "floatpark"))
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=7, help="seed of the kill moments and of the first run")
    ap.add_argument("--min-delay", type=float, default=0.2, help="shortest wall seconds before a kill")
    ap.add_argument("--max-delay", type=float, default=3.0, help="longest wall seconds before a kill")
    ap.add_argument("--data-dir", help="data folder to use (default: a fresh temporary one)")
    args = ap.parse_args()

    binary = os.path.abspath(args.binary)
    rng = random.Random(args.seed)
    data = args.data_dir or tempfile.mkdtemp(prefix="floatpark-kill-")
    os.makedirs(data, exist_ok=True)
    dump = os.path.join(data, "..", os.path.basename(data) + "-dump.json")
    losses = []
    previous = None  # (scene index, player level, finished purchase names, hire counts)
    wall = 0.0
    for round_no in range(1, args.kills + 1):
        delay = rng.uniform(args.min_delay, args.max_delay)
        game = subprocess.Popen([binary, "--headless", "--autopilot", "--seed", str(args.seed + round_no), "--seconds",
                                 "100000", "--now", NOW, "--data-dir", data],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(delay)
        wall += delay
        ended_early = game.poll() is not None
        if not ended_early:
            game.send_signal(signal.SIGKILL)
        game.wait()
        problems = []
        if ended_early:
            problems.append("the run ended before the kill: " + game.stderr.read().decode(errors="replace").strip())
        game.stderr.close()

        listing, stored = prefs(binary, data)
        if listing.returncode != 0 or listing.stderr.strip():
            problems.append("the store does not open cleanly: " + listing.stderr.strip())
        aside = damaged(data)
        if aside:
            problems.append("moved aside: " + ", ".join(aside))
        run, state = restart(binary, data, dump)
        if run.returncode != 0 or state is None:
            problems.append("the restart failed (%d): %s" % (run.returncode, run.stderr.strip()))
        elif "moved" in run.stderr or "damaged" in run.stderr:
            problems.append("the restart reports damage: " + run.stderr.strip())
        aside = damaged(data)
        if aside and not any(p.startswith("moved aside") for p in problems):
            problems.append("moved aside at the restart: " + ", ".join(aside))

        if state is not None:
            scene = state["scene"]["index"]
            level = state["playerLevel"]
            # Hire zones open again for the next worker, so theirs is a count that only grows
            # ("PumperisSold" = "flag_count"), not a finished flag.
            finished = {p["name"] for p in state.get("purchases", [])
                        if p.get("finished") and p.get("action") not in HIRE_ACTIONS}
            hires = {key: int(str(stored[key]).split("_")[-1]) for key in HIRE_KEYS
                     if key in stored and str(stored[key]).split("_")[-1].isdigit()}
            # The store's view of the same figures, where it keeps them under a plain key.
            # A kill between a level's end and the next level's first write leaves no wallet key:
            # the next level then starts with its own money, which is not a loss.
            # The restart plays 4 s: the player may pick up notes lying at the spawn in that time (a
            # fresh level's start money), so only a wallet below the stored one is a loss.
            for key, default, shown in (("playerMoney", None, state.get("wallet")), ("PlayerLevel", 1, level)):
                want = stored.get(key, default)
                if want is None or shown is None:
                    continue
                if shown < want if key == "playerMoney" else shown != want:
                    problems.append("%s: stored %s, the restart shows %s" % (key, want, shown))
            if previous is not None:
                p_scene, p_level, p_finished, p_hires = previous
                if level < p_level:
                    problems.append("the level went back from %d to %d" % (p_level, level))
                if scene == p_scene and not p_finished <= finished:
                    problems.append("purchases came back unfinished: " + ", ".join(sorted(p_finished - finished)))
                for key, count in p_hires.items():
                    if scene == p_scene and hires.get(key, 0) < count:
                        problems.append("%s went back from %d to %d hires" % (key, count, hires.get(key, 0)))
            previous = (scene, level, finished, hires)
            summary = "scene %d level %d wallet %s finished %d" % (scene, level, state.get("wallet"), len(finished))
        else:
            summary = "no state"
        print("round %3d: killed after %.2f s: %s%s" % (round_no, delay, summary,
                                                         "" if not problems else " LOST: " + "; ".join(problems)))
        sys.stdout.flush()
        if problems:
            losses.append((round_no, problems))
    print("%d kills, %d losses, %.0f s of play killed, data folder %s" % (args.kills, len(losses), wall, data))
    return 1 if losses else 0


if __name__ == "__main__":
    sys.exit(main())
