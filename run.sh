#!/usr/bin/env bash
# Installs what is missing, builds, and starts Bubble Bloom in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/src/main/bubblebloom "$@"
