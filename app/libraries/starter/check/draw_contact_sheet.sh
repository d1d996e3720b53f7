#!/usr/bin/env bash
# Draws the starter library's contact sheet through the real control under
# xvfb-run: bash app/libraries/starter/check/draw_contact_sheet.sh [build folder] [sheet.png]
set -euo pipefail
build=${1:-build/release}
sheet=$(realpath -m "${2:-$build/starter_contact_sheet.png}")
cmake --build "$build" --target starter_contact_sheet zor_program_folder
cd "$build/app"
QT_QPA_PLATFORM=xcb xvfb-run -a ./starter_contact_sheet "$sheet"
echo "$sheet"
