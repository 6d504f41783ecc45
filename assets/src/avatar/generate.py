#!/usr/bin/env python3
"""Writes the avatar part pictures, catalogues, palettes, grid buttons and contact sheets.

Usage: generate.py OUTDIR

Output (paths relative to OUTDIR, as the app names them):
  Images/Avatar/<A..N>/<name>.svg    every layer picture of every part
  Data/Avatar<A..U>.json             the 21 catalogues (items, then palettes)
  Data/AvatarItemCount.json          buttons per grid
  ClothesButtons/Avatar/<L>/<nnn>.svg  grid buttons ("0000" for the pose sets, "-001" for Q and S)
  _contact/avatar-*.svg              review sheets

The output depends on nothing but this folder: the same bytes on every run.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The helper kit every picture generator shares.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "shared"))

import accessories  # noqa: E402
import assemble  # noqa: E402
import buttons  # noqa: E402
import contact  # noqa: E402
import faces  # noqa: E402
import hair  # noqa: E402
import palettes  # noqa: E402
import poses  # noqa: E402
from frame import position  # noqa: E402

ITEM_LETTERS = "ABCDEFGHIJKLMN"
PALETTE_LETTERS = "OPQRSTU"


def build_items():
    """Letter -> list of items in grid order."""
    return {
        "A": faces.eyebrows(), "B": faces.eyes(), "C": faces.mouths(), "D": faces.faces(),
        "E": faces.adornments(), "F": hair.front(), "G": hair.back(), "H": hair.extensions(),
        "I": poses.pose_set("I"), "J": poses.pose_set("J"), "K": poses.pose_set("K"),
        "L": accessories.earrings(), "M": accessories.hats(), "N": accessories.glasses(),
    }


def catalogues(items):
    """Letter -> catalogue JSON object, and the item counts per grid."""
    cats, counts = {}, []
    for letter in ITEM_LETTERS:
        x, y = position(letter)
        cats[letter] = {"Llist": [{"iNumber": i, "sCode": it.code, "iXPosition": x, "iYPosition": y}
                                  for i, it in enumerate(items[letter])]}
        counts.append(len(items[letter]))
    for letter in PALETTE_LETTERS:
        cats[letter] = {"Llist": [{"iNumber": i, "sCode": c, "iXPosition": 0, "iYPosition": 0}
                                  for i, c in enumerate(palettes.entries(letter))]}
        counts.append(palettes.count(letter))
    return cats, {"iItemCount": counts}


def write(out, rel, text):
    full = os.path.join(out, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: generate.py OUTDIR\n")
        return 2
    out = argv[1]
    items = build_items()
    seen = set()
    for letter in ITEM_LETTERS:
        for it in items[letter]:
            for pic in it.pics.values():
                rel = f"Images/Avatar/{letter}/{pic.name}.svg"
                if rel in seen:
                    raise SystemExit(f"two parts draw {rel}")
                seen.add(rel)
                write(out, rel, pic.svg())
    cats, counts = catalogues(items)
    for letter, cat in cats.items():
        write(out, f"Data/Avatar{letter}.json", json.dumps(cat, indent=1) + "\n")
    write(out, "Data/AvatarItemCount.json", json.dumps(counts, indent=1) + "\n")
    entries = {e["sCode"]: e for letter in ITEM_LETTERS for e in cats[letter]["Llist"]}
    for rel, svg in buttons.all_buttons(items, entries):
        write(out, rel, svg)
    for name, svg in contact.sheets(items, entries):
        write(out, f"_contact/{name}.svg", svg)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
