#!/usr/bin/env bash
# Builds and starts the drawing program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build/release
if [ -x build/release/app/ZORDraw ]; then
  exec build/release/app/ZORDraw "$@"
fi
echo "The drawing program is not built yet: only the engine libraries and their tests exist so far."
