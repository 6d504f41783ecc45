#!/usr/bin/env python3
"""Writes the interface pictures as SVG sources: generate.py OUTDIR."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The helper kit every picture generator shares.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "shared"))

import ui_art  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: generate.py OUTDIR")
    ui_art.write_all(sys.argv[1])


if __name__ == "__main__":
    main()
