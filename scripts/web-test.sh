#!/usr/bin/env bash
# The browser's smoke test: builds the web page (scripts/web-deps.sh, the web preset), installs
# Debian's chromium and playwright-core (npm ci in tests/web), and runs tests/web/smoke.mjs,
# which serves the site and drives the page in headless Chromium.
#   scripts/web-test.sh [--shots DIR]     DIR gets pictures of the page at phone size
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh scripts/web-test-packages.txt
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  scripts/setup.sh <(printf 'nodejs\nnpm\n')
fi
BB_WEB_DEPS=$(scripts/web-deps.sh)
export BB_WEB_DEPS
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund --silent)
exec node tests/web/smoke.mjs --site build/web/site "$@"
