#!/usr/bin/env python3
"""Adds what makes the linked page an installable app that starts offline.

It copies the web manifest and the app's icons (the 192 and 512 pixel ones the bake makes for
the desktop) into the site, and writes the service worker from its template with the list of the
site's files and a version made from their bytes, so every build whose files differ has a worker
(and a cache) of its own.

usage: finish_site.py --site DIR --assets DIR --web DIR
"""
import argparse
import hashlib
import json
import os
import shutil

ICON_SIZES = (192, 512)
# The files the page needs to start and to go on without a network, relative to the site.
APP_FILES = ["index.html", "index.js", "index.worker.js", "index.wasm", "index.data", "assets-rest.json",
             "assets-rest.data", "fonts/NotoSansCJK-Regular.ttc", "manifest.webmanifest"]


def copy_if_different(src, dst):
    if os.path.isfile(dst):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--web", required=True, help="the folder of sw.js and manifest.webmanifest")
    args = parser.parse_args()

    copy_if_different(os.path.join(args.web, "manifest.webmanifest"), os.path.join(args.site, "manifest.webmanifest"))
    files = list(APP_FILES)
    for size in ICON_SIZES:
        name = "icons/bubblebloom-%d.png" % size
        copy_if_different(os.path.join(args.assets, "Desktop", "bubblebloom-%d.png" % size), os.path.join(args.site, name))
        files.append(name)

    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(args.site, name), "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
    version = digest.hexdigest()[:16]

    with open(os.path.join(args.web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("'@BB_VERSION@'", json.dumps(version)).replace("@BB_FILES@", json.dumps(files))
    out = os.path.join(args.site, "sw.js")
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(tmp, out)
    print(f"finish_site: service worker of version {version} for {len(files)} files")


if __name__ == "__main__":
    main()
