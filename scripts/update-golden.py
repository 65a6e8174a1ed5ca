#!/usr/bin/env python3
"""Rewrites the golden battles (Tests/Golden/*.golden) from a built kvsim.

Each file keeps its '#' header (args, expect, notes) and gets the lines kvsim prints now for its
args, run from Tests/Golden so that orders files are found by the names the header gives. A
battle whose outcome is not the one its header expects is reported and its file left as it was.
Say why a file changed in a '# note:' line of its header.

usage: update-golden.py KVSIM [NAME...]     NAME: only these files (without .golden)
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(os.path.dirname(HERE), "Tests", "Golden")


def header_value(header, key):
    prefix = f"# {key}:"
    for line in header:
        if line.startswith(prefix):
            return line[len(prefix):].strip()
    return ""


def update(kvsim, name):
    path = os.path.join(GOLDEN, name + ".golden")
    with open(path, encoding="utf-8") as f:
        header = [line.rstrip("\n") for line in f if line.startswith("#")]
    args = header_value(header, "args")
    expect = header_value(header, "expect")
    if not args or not expect:
        print(f"{name}: the header needs '# args:' and '# expect:' lines", file=sys.stderr)
        return False
    run = subprocess.run([kvsim] + args.split(), cwd=GOLDEN, capture_output=True, text=True)
    if run.returncode != 0:
        print(f"{name}: kvsim exited with {run.returncode}:\n{run.stderr}", file=sys.stderr)
        return False
    lines = run.stdout.splitlines()
    if not lines or f" outcome={expect} " not in lines[-1]:
        print(f"{name}: expected {expect}, the battle ended: {lines[-1] if lines else '(nothing)'}",
              file=sys.stderr)
        return False
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(header + lines) + "\n")
    print(f"{name}: {lines[-1]}")
    return True


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip().split("\n\n")[-1])
        return 0 if len(argv) >= 2 else 2
    kvsim = os.path.abspath(argv[1])
    names = argv[2:] or sorted(n[:-len(".golden")] for n in os.listdir(GOLDEN)
                               if n.endswith(".golden"))
    ok = all([update(kvsim, name) for name in names])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
