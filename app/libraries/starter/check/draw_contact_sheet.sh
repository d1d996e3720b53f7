#!/usr/bin/env bash
# Draws the starter library's contact sheets through the real control under
# xvfb-run: bash app/libraries/starter/check/draw_contact_sheet.sh [build folder] [sheet.png]
# writes sheet.png (every symbol), sheet_circuits.png and sheet_100.png (the
# symbols as large as the view shows them at 100 %).
set -euo pipefail
build=${1:-build/release}
sheet=$(realpath -m "${2:-$build/starter_contact_sheet.png}")
cmake --build "$build" --target starter_contact_sheet zor_program_folder
cd "$build/app"
QT_QPA_PLATFORM=xcb xvfb-run -a ./starter_contact_sheet "$sheet" "${sheet%.png}_circuits.png" "${sheet%.png}_100.png"
echo "$sheet" "${sheet%.png}_circuits.png" "${sheet%.png}_100.png"
