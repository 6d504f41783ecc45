#!/usr/bin/env python3
"""Fails when a source file includes a header from its own level or a higher one.

The level table is read from the architecture notes (the Markdown table whose rows are
`| level | `src/folder` | ... |`), so the notes and the check cannot drift apart. A file may
include headers of its own folder and of folders on lower levels; a folder under src/ that the
table does not list is an error too, so a new folder gets its level when it is added.
"""
import argparse
import os
import re
import sys

ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`(src/[^`]+)`\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_EXTS = (".h", ".hpp", ".cpp", ".cc", ".c")


def read_table(path):
    levels = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line)
            if m:
                levels[m.group(2).rstrip("/")[len("src/"):]] = int(m.group(1))
    return levels


GENERATED_VIEWS = "views/"


def owner(relpath, levels):
    """The table folder that holds relpath (longest match), or None. A view generated for a
    folder ("views/scene/SceneView.h", in the build tree) belongs to that folder."""
    if relpath.startswith(GENERATED_VIEWS):
        relpath = relpath[len(GENERATED_VIEWS):]
    best = None
    for folder in levels:
        if relpath == folder or relpath.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check(root, table):
    levels = read_table(table)
    if not levels:
        return [f"{table}: no level table found (rows like | 2 | `src/engine` | ...)"]
    problems = []
    src = os.path.join(root, "src")
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_EXTS):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            mine = owner(rel, levels)
            if mine is None:
                problems.append(f"src/{rel}: its folder has no level in {table}")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    theirs = owner(m.group(1), levels)
                    if theirs is None or theirs == mine:
                        continue
                    if levels[theirs] >= levels[mine]:
                        kind = "sideways" if levels[theirs] == levels[mine] else "upwards"
                        problems.append(
                            f"src/{rel}:{number}: includes \"{m.group(1)}\" ({kind}: "
                            f"src/{mine} is level {levels[mine]}, src/{theirs} is level {levels[theirs]})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the folder that holds src/")
    parser.add_argument("--table", required=True, help="the Markdown file with the level table")
    args = parser.parse_args()
    problems = check(args.root, args.table)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the level rules")
        return 1
    print("every include follows the level rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
