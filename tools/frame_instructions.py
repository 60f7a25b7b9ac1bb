#!/usr/bin/env python3
"""Instructions per steady frame of a fixed headless autopilot run, counted by callgrind.

Builds nothing: give it the floatpark binary (a Release build, as played). It runs the same
autopilot game twice under callgrind, counting only inside Engine::runFrame: once to the start of
the measured window and once to its end. Both runs are identical up to the start (same seed, same
clock, fresh data folders), so the difference is exactly the frames of the window: loading, the
level's warm-up and the quit are left out. Prints instructions per frame and the functions costing
most inside the window (inclusive).

    tools/frame_instructions.py build/release/floatpark            # level 1, game seconds 120-240
    tools/frame_instructions.py BIN --from 60 --to 180 --seed 3 --top 30

The default window lies inside level 1 (the autopilot finishes it after about 350 game seconds),
after its first purchases. Under callgrind the game runs about 50 times slower than natively: the
default window takes about half a minute.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

FRAME_FUNCTION = "eng::Engine::runFrame(float)"
FRAMES_PER_SECOND = 60  # the headless runner's fixed frame


def run_callgrind(binary, seconds, args, workdir, tag):
    data = os.path.join(workdir, f"data-{tag}")
    out = os.path.join(workdir, f"callgrind-{tag}.out")
    shutil.rmtree(data, ignore_errors=True)  # a fresh game: a kept save would start further on
    os.makedirs(data)
    cmd = [
        "valgrind", "--tool=callgrind", f"--toggle-collect={FRAME_FUNCTION}",
        f"--callgrind-out-file={out}", binary, "--headless", "--autopilot", "--seed", str(args.seed),
        "--seconds", f"{seconds:g}", "--now", args.now, "--data-dir", data,
    ]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"frame_instructions: the run to {seconds:g} s failed ({done.returncode}):\n{done.stderr[-2000:]}")
    return out


def totals(out_file):
    with open(out_file) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    sys.exit(f"frame_instructions: no totals in {out_file}")


LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(.*?)\s*$")


def inclusive(out_file):
    """Inclusive instructions per function, as callgrind_annotate reports them."""
    text = subprocess.run(
        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", out_file],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True,
    ).stdout
    costs = {}
    in_table = False
    for line in text.splitlines():
        if "file:function" in line:
            in_table = True
            continue
        if not in_table:
            continue
        if line.startswith("--") and costs:
            break  # the table ends where annotated sources (of a build with debug info) begin
        m = LINE.match(line)
        if not m or not m.group(2):
            continue
        name = m.group(2)
        # "file:function [object]" -> "function"
        name = re.sub(r"\s*\[[^\]]*\]$", "", name)
        if ":" in name and not name.startswith("0x"):
            head, _, tail = name.partition(":")
            if "/" in head or head.startswith("???") or "." in head:
                name = tail
        # With debug info a function is listed once per source file its lines come from, each entry
        # with the whole inclusive cost: keep the largest.
        costs[name] = max(costs.get(name, 0), int(m.group(1).replace(",", "")))
    return costs


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary", help="the floatpark binary to measure")
    ap.add_argument("--from", dest="start", type=float, default=120.0, help="game second the window starts (120)")
    ap.add_argument("--to", dest="end", type=float, default=240.0, help="game second the window ends (240)")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--now", default="2026-06-01T09:00:00Z")
    ap.add_argument("--top", type=int, default=25, help="functions listed (25)")
    ap.add_argument("--keep", help="keep the callgrind files in this folder")
    args = ap.parse_args()
    if not (0 <= args.start < args.end):
        sys.exit("frame_instructions: --from must be at least 0 and less than --to")
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"frame_instructions: {args.binary} is not an executable")
    if shutil.which("valgrind") is None or shutil.which("callgrind_annotate") is None:
        sys.exit("frame_instructions: needs valgrind (callgrind and callgrind_annotate)")
    binary = os.path.abspath(args.binary)

    workdir = args.keep or tempfile.mkdtemp(prefix="frame-instr-")
    os.makedirs(workdir, exist_ok=True)
    try:
        before = run_callgrind(binary, args.start, args, workdir, "start")
        after = run_callgrind(binary, args.end, args, workdir, "end")
        frames = round((args.end - args.start) * FRAMES_PER_SECOND)
        total = totals(after) - totals(before)
        print(f"level 1, autopilot, seed {args.seed}, game seconds {args.start:g}-{args.end:g}: {frames} frames")
        print(f"instructions per frame: {total / frames:,.0f}")
        a, b = inclusive(after), inclusive(before)
        # Only what runs inside a frame: the callers above it are the whole window too.
        window = {name: cost - b.get(name, 0) for name, cost in a.items()
                  if (cost - b.get(name, 0)) < total or name == FRAME_FUNCTION}
        print(f"\ntop {args.top} functions by inclusive instructions per frame (share of the frame):")
        for name, cost in sorted(window.items(), key=lambda kv: -kv[1])[: args.top]:
            print(f"{cost / frames:12,.0f}  {100.0 * cost / total:5.1f} %  {name}")
    finally:
        if not args.keep:
            shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
