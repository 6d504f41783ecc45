#!/usr/bin/env python3
"""Splits the baked asset tree into the page's two parts.

The first part is what the intro, the menu and the loading screen draw, play and read; the page
preloads it, so it is in memory before the first frame. The rest (the avatar parts, the scene
items and their animations, the grid buttons and the tutorial pictures) is packed into one file
the page fetches in the background once the first frame is up, and the loading screen waits for
it. The desktop's icons are not part of the app's tree and go to neither.

usage: split_assets.py --assets DIR --first DIR --rest-data FILE --rest-index FILE --stamp FILE

--first gets a copy of the first part (emcc preloads it). --rest-data gets the rest's files one
after the other and --rest-index a JSON list of [path in the tree, offset, length] for them.
Files are rewritten only when their bytes change, and --stamp is touched when the first part
changed, so an unchanged tree does not relink the page.
"""
import argparse
import filecmp
import json
import os
import shutil
import sys

# Folders of the tree that only the screens after the loading screen use.
LATER = ("Images/Avatar/", "Images/Scene/", "ClothesButtons/", "Tutorial/")
# The animated scene items are the one-letter folders of ImagesAni; the intro and the interface's
# animations beside them are needed at once.
LATER_ANIMATION_ROOT = "ImagesAni/"
LEFT_OUT = ("Desktop/",)


def is_later(rel):
    if rel.startswith(LATER):
        return True
    if rel.startswith(LATER_ANIMATION_ROOT):
        first = rel[len(LATER_ANIMATION_ROOT):].split("/", 1)[0]
        return len(first) == 1
    return False


def tree_files(root):
    out = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.startswith("."):
                continue  # the bake's manifest
            path = os.path.join(folder, name)
            out.append(os.path.relpath(path, root).replace(os.sep, "/"))
    return out


def write_if_changed(path, data):
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--first", required=True)
    parser.add_argument("--rest-data", required=True)
    parser.add_argument("--rest-index", required=True)
    parser.add_argument("--stamp", required=True)
    args = parser.parse_args()

    files = tree_files(args.assets)
    if not files:
        sys.exit(f"split_assets: the asset tree {args.assets} is empty")
    first = [f for f in files if not f.startswith(LEFT_OUT) and not is_later(f)]
    rest = [f for f in files if not f.startswith(LEFT_OUT) and is_later(f)]

    # The first part as a mirror of the tree: copied files are kept while their bytes match.
    wanted = set(first)
    changed = not os.path.isfile(args.stamp)
    for rel in first:
        src = os.path.join(args.assets, rel)
        dst = os.path.join(args.first, rel)
        if os.path.isfile(dst) and filecmp.cmp(src, dst, shallow=False):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        changed = True
    for rel in tree_files(args.first) if os.path.isdir(args.first) else []:
        if rel not in wanted:
            os.remove(os.path.join(args.first, rel))
            changed = True

    data = bytearray()
    index = []
    for rel in rest:
        with open(os.path.join(args.assets, rel), "rb") as f:
            body = f.read()
        index.append([rel, len(data), len(body)])
        data += body
    write_if_changed(args.rest_data, bytes(data))
    write_if_changed(args.rest_index, (json.dumps(index, separators=(",", ":")) + "\n").encode())
    if changed:
        with open(args.stamp, "w") as f:
            f.write("the first part of the asset tree changed\n")
    print(f"split_assets: {len(first)} files preloaded, {len(rest)} files ({len(data)} bytes) fetched later")


if __name__ == "__main__":
    main()
