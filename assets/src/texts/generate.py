#!/usr/bin/env python3
"""Writes the app's texts: one file per language, Texts/<code>.json, merged from the area files
of that language's folder here (<code>/shell.json, <code>/scene.json, …), and the list of
languages, Texts/Languages.json, from each folder's language.json.

Usage: generate.py OUTDIR

Each area file is a flat JSON object from a text's identifier to its words. An identifier may
appear in only one area file of a language. A folder's language.json gives the language's number
(its place in the settings list and in the stored setting; numbers run from 0 without gaps) and
the device language tags that choose it on a first launch. Adding a language is adding its
folder.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
LANGUAGE_FILE = "language.json"


def merged(code):
    texts = {}
    folder = os.path.join(HERE, code)
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json") or name == LANGUAGE_FILE:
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


def language(code):
    with open(os.path.join(HERE, code, LANGUAGE_FILE), encoding="utf-8") as fh:
        meta = json.load(fh)
    number, tags = meta.get("number"), meta.get("deviceTags", [])
    if not isinstance(number, int) or number < 0:
        raise ValueError(f"{code}/{LANGUAGE_FILE}: number must be a whole number from 0")
    if not isinstance(tags, list) or not all(isinstance(t, str) and t for t in tags):
        raise ValueError(f"{code}/{LANGUAGE_FILE}: deviceTags must be a list of language tags")
    return number, {"code": code, "deviceTags": tags}


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: generate.py OUTDIR\n")
        return 2
    out = os.path.join(sys.argv[1], "Texts")
    os.makedirs(out, exist_ok=True)
    languages = {}
    for code in sorted(os.listdir(HERE)):
        if not os.path.isdir(os.path.join(HERE, code)) or code.startswith("_"):
            continue
        number, entry = language(code)
        if number in languages:
            raise ValueError(f"{code}: number {number} is also {languages[number]['code']}")
        languages[number] = entry
        texts = merged(code)
        with open(os.path.join(out, code + ".json"), "w", encoding="utf-8", newline="\n") as fh:
            json.dump(dict(sorted(texts.items())), fh, ensure_ascii=False, indent=1)
            fh.write("\n")
    if sorted(languages) != list(range(len(languages))) or 0 not in languages:
        raise ValueError("language numbers must run from 0 (English) without gaps: " + str(sorted(languages)))
    with open(os.path.join(out, "Languages.json"), "w", encoding="utf-8", newline="\n") as fh:
        json.dump([languages[n] for n in range(len(languages))], fh, ensure_ascii=False, indent=1)
        fh.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
