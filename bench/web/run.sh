#!/usr/bin/env bash
# The web benchmark, run by hand: builds the page and the desktop's frame_bench, installs
# playwright-core (tests/web), then prints the page's figures beside the desktop's (bench.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
BB_WEB_DEPS=$(scripts/web-deps.sh)
export BB_WEB_DEPS
cmake --preset web >/dev/null
cmake --build --preset web
cmake --preset default >/dev/null
cmake --build --preset default --target frame_bench
scripts/setup.sh scripts/web-test-packages.txt
(cd tests/web && npm ci --no-audit --no-fund --silent)
exec node bench/web/bench.mjs --site build/web/site --native build/default "$@"
