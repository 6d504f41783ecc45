#!/usr/bin/env python3
"""Bakes the packaged asset tree from the generators under assets/src.

Every group folder (assets/src/<group>/generate.py) writes its sources into a
staging folder: SVG pictures, WAV sounds and JSON data under their final
relative paths.  This driver renders the pictures to PNG with rsvg-convert,
encodes the sounds to Ogg Vorbis with oggenc and copies the data, all into the
asset folder.  Contact sheets (`_contact/<name>.svg`) go to a separate folder,
never into the packaged tree.

Helper modules that several groups share live in src/shared (a folder without a
generate.py, so not a group); a group's generator finds them on its path.

Incremental by content: a generator runs again only when a file of its group,
or a shared module it imports, changed, and an output is redone only when the bytes of its source changed
(hashes kept in a manifest next to the outputs).  Outputs that no generator
writes any more are removed.
"""

import argparse
import concurrent.futures
import fcntl
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Bump when a conversion changes, so that every output is redone once.
RECIPE = "bake-1"
OGG_SERIAL = "20240101"
OGG_QUALITY = "4"
MANIFEST = ".bake-manifest.json"
CONTACT_PREFIX = "_contact/"
SHARED = "shared"   # src/shared: helper modules the generators import (not a group)


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def walk_files(root):
    """Relative paths of every file under root, sorted, with '/' separators."""
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if d != "__pycache__")
        for name in filenames:
            if name.endswith(".pyc") or name.startswith(".bake"):
                continue
            full = os.path.join(dirpath, name)
            found.append(os.path.relpath(full, root).replace(os.sep, "/"))
    return sorted(found)


def shared_modules(src):
    """The helper modules under src/shared that generators import, by module name."""
    d = os.path.join(src, SHARED)
    if not os.path.isdir(d):
        return {}
    return {n[:-3]: os.path.join(d, n) for n in sorted(os.listdir(d)) if n.endswith(".py")}


def modules_used(group_dir, shared):
    """The shared modules that a group's Python files import, sorted by name."""
    used = set()
    for rel in walk_files(group_dir):
        if not rel.endswith(".py"):
            continue
        with open(os.path.join(group_dir, rel), encoding="utf-8") as fh:
            text = fh.read()
        for name in shared:
            if re.search(r"^\s*(?:from|import)\s+%s\b" % re.escape(name), text, re.M):
                used.add(name)
    return sorted(used)


def group_hash(group_dir, shared=None):
    """The digest of a group's sources and of the shared modules it imports: a change to the kit
    redoes every group that draws with it, and no other."""
    shared = shared or {}
    h = hashlib.sha256(RECIPE.encode())
    for rel in walk_files(group_dir):
        h.update(rel.encode() + b"\0")
        h.update(file_hash(os.path.join(group_dir, rel)).encode())
    for name in modules_used(group_dir, shared):
        h.update((SHARED + "/" + name + ".py").encode() + b"\0")
        h.update(file_hash(shared[name]).encode())
    return h.hexdigest()


def output_for(rel):
    """Maps a staged source path to (kind, destination root key, output path)."""
    base, ext = os.path.splitext(rel)
    if rel.startswith(CONTACT_PREFIX):
        if ext != ".svg":
            raise ValueError(f"contact sheet {rel} is not an SVG")
        return "svg", "contact", base[len(CONTACT_PREFIX):] + ".png"
    if ext == ".svg":
        return "svg", "out", base + ".png"
    if ext == ".wav":
        return "wav", "out", base + ".ogg"
    if ext == ".json":
        return "json", "out", rel
    raise ValueError(f"{rel}: a generator may write only .svg, .wav or .json files")


def run_generators(groups, src, stage, force):
    """Runs the generators whose group changed, in parallel; returns the staged folder per group."""
    env = dict(os.environ, PYTHONHASHSEED="0", PYTHONDONTWRITEBYTECODE="1", LC_ALL="C.UTF-8")
    running = []
    staged = {}
    shared = shared_modules(src)
    for group in groups:
        gdir = os.path.join(src, group)
        gstage = os.path.join(stage, group)
        stamp = os.path.join(stage, group + ".source-hash")
        digest = group_hash(gdir, shared)
        staged[group] = gstage
        if not force and os.path.isdir(gstage) and os.path.isfile(stamp):
            with open(stamp) as f:
                if f.read().strip() == digest:
                    continue
        if os.path.exists(stamp):
            os.remove(stamp)
        shutil.rmtree(gstage, ignore_errors=True)
        os.makedirs(gstage)
        proc = subprocess.Popen([sys.executable, os.path.join(gdir, "generate.py"), gstage],
                                cwd=gdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        running.append((group, proc, stamp, digest))
    failed = []
    for group, proc, stamp, digest in running:
        out, _ = proc.communicate()
        if proc.returncode != 0:
            failed.append(group)
            sys.stderr.write(f"bake {group}: generate.py failed ({proc.returncode})\n")
            sys.stderr.write(out.decode(errors="replace"))
        else:
            with open(stamp, "w") as f:
                f.write(digest + "\n")
    return staged, failed


def convert(kind, source, dest, tools):
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(dest), prefix=".tmp-")
    os.close(fd)
    try:
        if kind == "svg":
            cmd = [tools.rsvg, "--format=png", "-o", tmp, source]
        elif kind == "wav":
            cmd = [tools.oggenc, "-Q", "-q", OGG_QUALITY, "-s", OGG_SERIAL, "-o", tmp, source]
        else:
            cmd = None
            shutil.copyfile(source, tmp)
        if cmd:
            result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if result.returncode != 0:
                raise RuntimeError(f"{' '.join(cmd)}\n{result.stdout.decode(errors='replace')}")
        os.chmod(tmp, 0o644)
        os.replace(tmp, dest)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def load_manifest(root):
    try:
        with open(os.path.join(root, MANIFEST)) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def save_manifest(root, manifest):
    os.makedirs(root, exist_ok=True)
    tmp = os.path.join(root, MANIFEST + ".tmp")
    with open(tmp, "w") as f:
        json.dump(dict(sorted(manifest.items())), f, indent=0)
    os.replace(tmp, os.path.join(root, MANIFEST))


def prune_empty_dirs(root, rel):
    d = os.path.dirname(rel)
    while d:
        full = os.path.join(root, d)
        try:
            os.rmdir(full)
        except OSError:
            return
        d = os.path.dirname(d)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="folder holding one subfolder per group")
    ap.add_argument("--out", required=True, help="the packaged asset tree")
    ap.add_argument("--stage", required=True, help="scratch folder for generator output")
    ap.add_argument("--contact", required=True, help="where contact sheets go")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--oggenc", default="oggenc")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--force", action="store_true", help="run every generator again")
    tools = ap.parse_args()

    src = os.path.abspath(tools.src)
    roots = {"out": os.path.abspath(tools.out), "contact": os.path.abspath(tools.contact)}
    stage = os.path.abspath(tools.stage)
    for path in list(roots.values()) + [stage]:
        os.makedirs(path, exist_ok=True)
    for key, root in roots.items():
        if stage == root or stage.startswith(root + os.sep):
            sys.exit("bake: the staging folder %s must not lie inside the %s folder %s" % (stage, key, root))

    # Every build (each preset) shares one asset folder; bake one at a time, and the check of a
    # fresh bake reads it under a shared lock.
    lock = open(os.path.join(roots["out"], ".bake.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)

    groups = sorted(g for g in os.listdir(src)
                    if os.path.isfile(os.path.join(src, g, "generate.py")))
    staged, failed = run_generators(groups, src, stage, tools.force)

    manifests = {key: load_manifest(root) for key, root in roots.items()}
    wanted = {key: {} for key in roots}
    owner = {}
    jobs = []
    counts = {}
    errors = list(failed)
    for group in groups:
        if group in failed:
            # Keep what this group baked before, so a broken generator loses nothing.
            for key in roots:
                for rel, digest in manifests[key].items():
                    if digest.startswith(group + ":"):
                        wanted[key][rel] = digest
            continue
        tally = {"svg": 0, "wav": 0, "json": 0, "redo": 0}
        for rel in walk_files(staged[group]):
            try:
                kind, key, dest = output_for(rel)
            except ValueError as e:
                errors.append(group)
                sys.stderr.write(f"bake {group}: {e}\n")
                continue
            if (key, dest) in owner:
                errors.append(group)
                sys.stderr.write(f"bake {group}: {dest} is also written by {owner[(key, dest)]}\n")
                continue
            owner[(key, dest)] = group
            source = os.path.join(staged[group], rel)
            digest = group + ":" + hashlib.sha256((RECIPE + kind).encode() + file_hash(source).encode()).hexdigest()
            wanted[key][dest] = digest
            tally[kind] += 1
            if manifests[key].get(dest) != digest or not os.path.isfile(os.path.join(roots[key], dest)):
                tally["redo"] += 1
                jobs.append((group, kind, source, key, dest, digest))
        counts[group] = tally

    done = {key: {rel: d for rel, d in manifests[key].items() if wanted[key].get(rel) == d}
            for key in roots}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, tools.jobs)) as pool:
        futures = {pool.submit(convert, kind, source, os.path.join(roots[key], dest), tools):
                   (group, key, dest, digest) for group, kind, source, key, dest, digest in jobs}
        for future in concurrent.futures.as_completed(futures):
            group, key, dest, digest = futures[future]
            try:
                future.result()
                done[key][dest] = digest
            except Exception as e:  # report every failure, then fail the build once
                errors.append(group)
                sys.stderr.write(f"bake {group}: {dest}: {e}\n")

    removed = 0
    for key, root in roots.items():
        for rel in sorted(set(manifests[key]) - set(wanted[key])):
            path = os.path.join(root, rel)
            if os.path.isfile(path):
                os.remove(path)
                removed += 1
            prune_empty_dirs(root, rel)
        save_manifest(root, done[key])

    for group in groups:
        if group in counts:
            t = counts[group]
            print(f"bake {group}: {t['svg']} pictures, {t['wav']} sounds, {t['json']} data files"
                  f" ({t['redo']} redone)")
    if removed:
        print(f"bake: removed {removed} outputs no generator writes any more")
    if errors:
        sys.stderr.write("bake failed in: " + ", ".join(sorted(set(errors))) + "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
