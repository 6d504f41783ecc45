#!/usr/bin/env bash
# Installs what is missing, builds, and starts Bubble Bloom in a window.
#   ./run.sh --web    builds the web page instead and serves it on http://127.0.0.1:8080
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/setup.sh
  BB_WEB_DEPS=$(scripts/web-deps.sh)
  export BB_WEB_DEPS
  cmake --preset web >/dev/null
  cmake --build --preset web
  exec scripts/web-serve.py --port 8080 "$@"
fi
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/src/main/bubblebloom "$@"
