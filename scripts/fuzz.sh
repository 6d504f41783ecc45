#!/usr/bin/env bash
# Builds the record decoder's fuzz target with clang and AddressSanitizer and runs it for a short
# while (BB_FUZZ_SECONDS, 30 by default), seeded with the record fixtures of the tests. Any crash,
# hang, leak or runaway allocation makes it exit non-zero and leaves the input in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${BB_FUZZ_SECONDS:-30}"

cmake --preset fuzz
cmake --build --preset fuzz --target records_decode_fuzzer

corpus=build/fuzz/corpus/records
seeds=build/fuzz/seeds/records
mkdir -p "$corpus" "$seeds"
cp tests/records/data/*.bin "$seeds"/

build/fuzz/fuzz/records_decode_fuzzer \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=32768 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/ \
  "$corpus" "$seeds"
