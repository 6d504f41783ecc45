#!/usr/bin/env bash
# The browser tests: builds the web page (scripts/web-deps.sh, the web preset), installs Debian's
# chromium and playwright-core (npm ci in tests/web), then runs, in headless Chromium:
#   tests/web/smoke.mjs      the page's start, its refusals, one tab per store, the window at phone size
#   tests/web/journeys.mjs   the shell, an avatar, a scene and a movie, each with a touch drag
#   tests/web/video.mjs      a movie's video, made by the desktop build, played to its end in a <video>
# The journeys read saved records with the desktop build's records tool, and the video check makes its
# video with the desktop app; both are built when missing.
#
#   scripts/web-test.sh [--ci] [--shots DIR]
#     --ci        as ./test.sh runs it: what the machine cannot fetch (no network for apt-get or
#                 npm) is said plainly and skips the step, exit 0; the app failing to compile for
#                 the web, or any test failing, still fails
#     --shots DIR pictures of the window steps
set -euo pipefail
cd "$(dirname "$0")/.."
ci=0
args=()
skipped="the web build and the browser tests"
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) ci=1 ;;
    *) args+=("$1") ;;
  esac
  shift
done

# A step that needs the network failed: in CI that is not the code's fault, so it is said and
# skipped; by hand it fails.
cannot_fetch() {
  if [ $ci -eq 1 ]; then
    echo "web-test: SKIPPED $skipped: $* (no network or no package mirror?)." >&2
    echo "web-test: this is not a failure of the code; run scripts/web-test.sh where the network is reachable." >&2
    exit 0
  fi
  echo "web-test: ERROR: $*" >&2
  exit 1
}

# The libraries. web-deps.sh names what failed on its last line of errors; failures to fetch
# (apt-get update, install or source) are the network's, anything else is a real failure.
deps_err=$(mktemp)
trap 'rm -f "$deps_err"' EXIT
if ! BB_WEB_DEPS=$(scripts/web-deps.sh 2> >(tee "$deps_err" >&2)); then
  wait
  if grep -Eq 'web-deps: ERROR: (apt-get update|could not install|apt-get source|no source package)' "$deps_err"; then
    cannot_fetch "scripts/web-deps.sh could not fetch from Debian ($(grep 'web-deps: ERROR' "$deps_err" | head -1))"
  fi
  echo "web-test: ERROR: scripts/web-deps.sh failed (above)" >&2
  exit 1
fi
export BB_WEB_DEPS

# The page: a compile or link error here is the code's and fails, in CI too.
cmake --preset web >/dev/null
cmake --build --preset web
skipped="the browser tests (the page built)"

# What the tests run with. A package or npm failing to arrive is the network's.
scripts/setup.sh scripts/web-test-packages.txt || cannot_fetch "could not install chromium from Debian"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  scripts/setup.sh <(printf 'nodejs\nnpm\n') || cannot_fetch "could not install node and npm from Debian"
fi
(cd tests/web && npm ci --no-audit --no-fund --silent) || cannot_fetch "npm ci could not fetch playwright-core"

records=build/default/src/main/bubblebloom-records
app=build/default/src/main/bubblebloom
if [ ! -x "$records" ] || [ ! -x "$app" ]; then
  scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target bubblebloom-records bubblebloom
fi

node tests/web/smoke.mjs --site build/web/site "${args[@]}"
node tests/web/journeys.mjs --site build/web/site --records "$records" "${args[@]}"
node tests/web/install.mjs --site build/web/site "${args[@]}"
node tests/web/video.mjs --bin "$app" --records "$records"
echo "web-test: every browser test passed"
