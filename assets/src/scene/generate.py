#!/usr/bin/env python3
"""Writes the scene part of the asset tree: backdrops, presets, item pictures,
animations, button pictures, catalogues and contact sheets.

Usage: generate.py OUTDIR

The output depends on nothing but this folder, so every run writes the same bytes.
"""

import json
import os
import sys

# The bake runs this from the source tree; keep it free of byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The helper kit every picture generator shares.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "shared"))

import catalogue  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: generate.py OUTDIR\n")
        return 2
    out = sys.argv[1]
    files = catalogue.build()
    for rel in sorted(files):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = files[rel]
        if not isinstance(data, str):
            data = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
