#!/bin/sh
# Walks every screen and window (walk.txt) off-screen at the phone and tablet sizes in every
# language and keeps the pictures for looking at by eye:
#
#   tests/walk/walk.sh [OUTDIR] [BINARY]
#
# OUTDIR (default walk-shots) gets one folder per size and language, <size>/<language number>/,
# with the numbered pictures of walk.txt. Four runs go at a time. The pictures are not kept in
# the repository; a failing run is named and the walk goes on.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-walk-shots}
bin=${2:-$here/../../build/default/src/main/bubblebloom}
sizes="1080x1920 1080x2340 1536x2048 720x1280"
languages=$(seq 0 13)
[ -x "$bin" ] || { echo "walk.sh: no app at $bin (build it first)" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
for size in $sizes; do
    for language in $languages; do
        echo "$size $language"
    done
done | xargs -P 4 -n 2 sh -c '
    out=$1 bin=$2 walk=$3 size=$4 language=$5
    dir="$out/$size/$language"
    rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
    if "$bin" --headless --size "$size" --script "$walk" --data data --language "$language" > walk.log 2>&1; then
        rm -rf data
        echo "walked $size in language $language"
    else
        echo "FAILED $size in language $language (see $dir/walk.log)"
    fi' walker "$out" "$bin" "$here/walk.txt"
