#!/usr/bin/env python3
"""Checks that a shared helper module is part of the source digest of exactly the groups that
import it, so that changing the kit redoes every picture drawn with it and nothing else."""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # the check runs from the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bake  # noqa: E402


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as src:
        write(src, "shared/svgkit.py", "def f(x):\n    return str(x)\n")
        write(src, "draws/generate.py", "import os\n")
        write(src, "draws/art.py", "from svgkit import f\n")
        write(src, "plain/generate.py", "import os\n# svgkit is only named here\n")
        shared = bake.shared_modules(src)
        if bake.modules_used(os.path.join(src, "draws"), shared) != ["svgkit"]:
            failures.append("a group importing the kit does not list it")
        if bake.modules_used(os.path.join(src, "plain"), shared):
            failures.append("a group that only names the kit in a comment lists it")
        before = {g: bake.group_hash(os.path.join(src, g), shared) for g in ("draws", "plain")}
        write(src, "shared/svgkit.py", "def f(x):\n    return repr(x)\n")
        after = {g: bake.group_hash(os.path.join(src, g), shared) for g in ("draws", "plain")}
        if before["draws"] == after["draws"]:
            failures.append("changing the kit leaves the digest of a group that uses it unchanged")
        if before["plain"] != after["plain"]:
            failures.append("changing the kit changes the digest of a group that does not use it")
    for f in failures:
        sys.stderr.write("check_shared_kit: %s\n" % f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
