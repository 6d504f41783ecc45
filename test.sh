#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then the same tests under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc)

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# Short fuzzing run of the record decoder, when its target exists.
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi

# The web build and the browser tests (docs/web.md): the app must compile with Debian's
# emscripten, and the page must pass its tests in Debian's Chromium. What the machine cannot fetch
# (Debian's sources, chromium, playwright-core) is said plainly and skipped; a compile error or a
# failing test fails.
scripts/web-test.sh --ci
