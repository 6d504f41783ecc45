#!/usr/bin/env python3
"""Bakes the asset tree afresh into a temporary folder and compares it byte for byte with a baked tree.

The build bakes incrementally; a fresh bake must give the same bytes, which
proves both that the generators and converters are deterministic and that
the incremental bake misses nothing.
"""
import argparse
import fcntl
import filecmp
import os
import subprocess
import sys
import tempfile

IGNORED = {".bake-manifest.json", ".bake.lock"}


def tree(root):
    found = set()
    for dirpath, _, names in os.walk(root):
        for n in names:
            if n in IGNORED or n.startswith(".tmp-"):
                continue
            found.add(os.path.relpath(os.path.join(dirpath, n), root))
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True)
    ap.add_argument("--against", required=True, help="the tree the build baked")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--oggenc", default="oggenc")
    args = ap.parse_args()
    bake = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bake.py")
    with tempfile.TemporaryDirectory(prefix="bb-bake-") as tmp:
        out = os.path.join(tmp, "out")
        cmd = [sys.executable, bake, "--src", args.src, "--out", out, "--stage", os.path.join(tmp, "stage"),
               "--contact", os.path.join(tmp, "contact"), "--rsvg", args.rsvg, "--oggenc", args.oggenc, "--force"]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        # Every build shares the tree; another one's bake must not change it while it is read.
        lock = open(os.path.join(args.against, ".bake.lock"), "a")
        fcntl.flock(lock, fcntl.LOCK_SH)
        fresh, built = tree(out), tree(args.against)
        problems = ["only in the fresh bake: " + p for p in sorted(fresh - built)]
        problems += ["only in the build's tree: " + p for p in sorted(built - fresh)]
        same = 0
        for rel in sorted(fresh & built):
            if filecmp.cmp(os.path.join(out, rel), os.path.join(args.against, rel), shallow=False):
                same += 1
            else:
                problems.append("different bytes: " + rel)
        lock.close()
    for p in problems[:50]:
        print(p)
    print("%d files identical, %d differences" % (same, len(problems)))
    return 1 if problems or same == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
