#!/usr/bin/env python3
"""Cuts the Chinese, Japanese and Korean font down to the characters the app itself shows.

The whole Noto Sans CJK font is 20 MB; the page starts with this subset (about 1 MB) and fetches
the whole font in the background for the text a user types. The subset holds every character of
the baked tree's JSON files (the texts of all languages, the layouts and the catalogues), the
kana and the CJK punctuation and full-width forms, from the font's first face, which is the one
SDL_ttf opens. It is made with fontTools' subsetter (Debian's python3-fonttools) and kept while
the characters stay the same.

usage: cjk_subset.py --assets DIR --font NotoSansCJK-Regular.ttc --out NotoSansCJK-Subset.otf
"""
import argparse
import glob
import json
import os
import subprocess
import sys

# Ranges a typed Japanese word needs most, small enough to keep: the kana, the CJK symbols and
# punctuation, and the half- and full-width forms.
ALWAYS = [(0x3000, 0x30FF), (0xFF00, 0xFFEF)]


def characters(assets):
    found = set()

    def walk(value):
        if isinstance(value, str):
            found.update(value)
        elif isinstance(value, dict):
            for key, item in value.items():
                walk(key)
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    for path in sorted(glob.glob(os.path.join(assets, "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    for low, high in ALWAYS:
        found.update(chr(c) for c in range(low, high + 1))
    return "".join(sorted(c for c in found if ord(c) >= 0x20))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    text = characters(args.assets)
    listing = args.out + ".chars"
    if os.path.isfile(args.out) and os.path.isfile(listing):
        with open(listing, encoding="utf-8") as f:
            if f.read() == text and os.path.getmtime(args.out) >= os.path.getmtime(args.font):
                return
    with open(listing + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    tmp = args.out + ".tmp"
    # The layout features stay, so the subset shapes (vertical forms aside) as the whole font does.
    subprocess.run([sys.executable, "-m", "fontTools.subset", args.font, "--font-number=0",
                    "--text-file=" + listing + ".tmp", "--layout-features=*", "--output-file=" + tmp],
                   check=True)
    os.replace(tmp, args.out)
    os.replace(listing + ".tmp", listing)
    print(f"cjk_subset: {len(text)} characters, {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
