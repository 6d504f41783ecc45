#!/usr/bin/env python3
"""Writes the app's texts: one file per language, Texts/<code>.json, merged from the area files
of that language's folder here (<code>/shell.json, <code>/scene.json, …).

Usage: generate.py OUTDIR

Each area file is a flat JSON object from a text's identifier to its words. An identifier may
appear in only one area file of a language; adding a language is adding its folder.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))


def merged(code):
    texts = {}
    folder = os.path.join(HERE, code)
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as fh:
            area = json.load(fh)
        if not isinstance(area, dict):
            raise ValueError(f"{code}/{name}: not an object")
        for key, words in area.items():
            if not isinstance(words, str):
                raise ValueError(f"{code}/{name}: {key} is not a string")
            if key in texts:
                raise ValueError(f"{code}/{name}: {key} is defined twice")
            texts[key] = words
    return texts


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: generate.py OUTDIR\n")
        return 2
    out = os.path.join(sys.argv[1], "Texts")
    os.makedirs(out, exist_ok=True)
    for code in sorted(os.listdir(HERE)):
        if not os.path.isdir(os.path.join(HERE, code)) or code.startswith("_"):
            continue
        texts = merged(code)
        with open(os.path.join(out, code + ".json"), "w", encoding="utf-8", newline="\n") as fh:
            json.dump(dict(sorted(texts.items())), fh, ensure_ascii=False, indent=1)
            fh.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
