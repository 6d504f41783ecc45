#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer and runs each
# for a short while (BB_FUZZ_SECONDS per target, 20 by default): the record decoder, seeded with
# the record fixtures of the tests and the kept regression inputs, and the picture and preferences
# paths, seeded with fuzz/seeds/picture_prefs. Any crash, undefined behaviour, hang, leak or
# runaway allocation makes it exit non-zero and leaves the input in build/fuzz/. Inputs worth
# keeping go to fuzz/regressions/<target>/, which the tests run on every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${BB_FUZZ_SECONDS:-20}"

cmake --preset fuzz
cmake --build --preset fuzz --target records_decode_fuzzer picture_prefs_fuzzer

run() {
  local target=$1 corpus=build/fuzz/corpus/$2
  shift 2
  mkdir -p "$corpus"
  "build/fuzz/fuzz/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/ \
    "$corpus" "$@"
}

seeds=build/fuzz/seeds/records
mkdir -p "$seeds"
cp tests/records/data/*.bin "$seeds"/
run records_decode_fuzzer records "$seeds" fuzz/regressions/records
run picture_prefs_fuzzer picture_prefs fuzz/seeds/picture_prefs
