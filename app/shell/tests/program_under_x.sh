#!/usr/bin/env bash
# Starts the real program from a fresh data folder under an X server of its
# own, agrees and starts with real clicks, drags a rubber band with the select
# tool and closes the main window with a close request.
# Usage: program_under_x.sh <program folder> <artefact folder>
# shellcheck source-path=SCRIPTDIR source=under_x.sh
. "$(dirname "$0")/under_x.sh"

start_program ZORDraw

# Clicks at x, y inside a window.
click_in() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) sleep 0.2 click 1
}

agreement=$(window_named "End-User Agreement") || fail "no agreement window"
sleep 0.5
import -window root "$artefacts/program_under_x_agreement.png"
click_in "$agreement" 71 561
question=$(window_named "Confirm") || fail "no question after agreeing"
# Yes: show the agreement again next time.
xdotool windowfocus --sync "$question" key Return

splash=$(window_named "^ZORDraw") || fail "no splash"
sleep 0.5
import -window root "$artefacts/program_under_x_splash.png"
click_in "$splash" 437 275

main=$(window_named "Diagram1-Diagram") || fail "no main window with its first drawing"
sleep 1
# The first backup is written at start; a clean close removes it.
[ -s "$work/home/Bak/Bak.zord" ] || fail "no backup of the first drawing"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 150)) $((Y + 150)) mousedown 1 \
  mousemove $((X + 250)) $((Y + 220)) sleep 0.2 mousemove $((X + 400)) $((Y + 330)) sleep 0.5
import -window root "$artefacts/program_under_x_main.png"
xdotool mouseup 1
# The band's top edge is drawn in black across the grid's grey lines.
darkest=$(convert "$artefacts/program_under_x_main.png" -crop 240x1+$((X + 155))+$((Y + 150)) +repage \
  -colorspace gray -format "%[fx:minima]" info:)
awk -v d="$darkest" 'BEGIN { exit !(d < 0.2) }' || fail "no rubber band under the drag (darkest $darkest)"
sleep 0.3

close_program "$main"
[ ! -e "$work/home/Bak/Bak.zord" ] || fail "Bak.zord is still there"
grep -q "DisplayAgree=0" "$work/home/Version.ini" && fail "the agreement was turned off"

# The symbol tool starts from the same folder, now without the agreement.
printf 'DisplayAgree=0\r\n' >> "$work/home/Version.ini"
start_program ZORDrawSymbol
tool=$(window_named "^Tool$") || fail "no symbol tool window"
sleep 0.5
import -window root "$artefacts/program_under_x_symbol_tool.png"
close_program "$tool"
echo "PASS: agreed, started, dragged and closed; the symbol tool started and closed; screenshots in $artefacts"
