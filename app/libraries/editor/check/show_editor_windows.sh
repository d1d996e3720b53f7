#!/usr/bin/env bash
# The database editor and the maintenance form in real windows under xvfb-run:
# bash app/libraries/editor/check/show_editor_windows.sh [build folder] [picture folder]
set -euo pipefail
build=${1:-build/release}
out=$(realpath -m "${2:-$build/editor_windows}")
mkdir -p "$out"
cmake --build "$build" --target editor_window_check zor_program_folder
cd "$build/app"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" ./editor_window_check "$out"
