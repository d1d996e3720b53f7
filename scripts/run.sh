#!/usr/bin/env bash
# Builds and starts the drawing program; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build/release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Run it under a virtual X server instead:" >&2
  echo "    xvfb-run -a -s '-screen 0 1280x900x24' build/release/app/ZORDraw" >&2
  exit 2
fi
exec build/release/app/ZORDraw "$@"
