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
