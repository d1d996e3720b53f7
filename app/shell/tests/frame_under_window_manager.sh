#!/usr/bin/env bash
# The main window's own title bar and edges under a real window manager
# (openbox): the caption buttons, a double click on the title, a move by the
# title and a resize by a corner and an edge, with real input.
# Usage: frame_under_window_manager.sh <program folder> <artefact folder>
under_x_tools="openbox"
# shellcheck source-path=SCRIPTDIR source=under_x.sh
. "$(dirname "$0")/under_x.sh"
printf '[Version]\r\nEnglish=1\r\nDisplayAgree=0\r\nSplashShowSet=0\r\n' > "$work/home/Version.ini"

openbox > "$work/openbox.log" 2>&1 &
manager=$!
trap 'kill "$manager" 2> /dev/null || true; under_x_cleanup' EXIT
sleep 1
start_program ZORDraw
id=$(window_named "Diagram1-Diagram") || fail "no main window"
sleep 1.5

# Position and size as "x y width height".
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y $WIDTH $HEIGHT"
}
expect() {
  local got
  got=$(geometry)
  [ "$got" = "$2" ] || fail "$1: $got, expected $2"
}
click_at() {
  xdotool mousemove "$1" "$2" sleep 0.4 mousedown 1 sleep 0.2 mouseup 1 sleep 1
}
drag() {
  xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1 sleep 0.3 \
    mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) sleep 0.3 mousemove $(($1 + $3)) $(($2 + $4)) sleep 0.3 mouseup 1 sleep 1
}
maximised="0 0 1280 900"

expect "first start" "$maximised"
# The maximise/restore button at width - 41, top 15.
click_at $((1280 - 35)) 21
read -r x y w h <<< "$(geometry)"
[ "$w" -lt 1280 ] || fail "the restore button left the window maximised"
normal="$x $y $w $h"
xdotool mousemove $((x + 400)) $((y + 20)) sleep 0.3 click --repeat 2 --delay 80 1 sleep 1
expect "double click on the title" "$maximised"
click_at $((1280 - 35)) 21
expect "restore button" "$normal"
click_at $((x + w - 35)) $((y + 21))
expect "maximise button" "$maximised"
click_at $((1280 - 35)) 21
expect "restore button again" "$normal"

drag $((x + 400)) $((y + 20)) 60 50
read -r x2 y2 w2 h2 <<< "$(geometry)"
[ "$x2" -gt "$x" ] && [ "$y2" -gt "$y" ] && [ "$w2 $h2" = "$w $h" ] || fail "title drag: $x2 $y2 $w2 $h2 from $normal"
drag $((x2 + w2 - 5)) $((y2 + h2 - 5)) -100 -80
read -r x3 y3 w3 h3 <<< "$(geometry)"
[ "$x3 $y3" = "$x2 $y2" ] && [ "$w3" -lt "$w2" ] && [ "$h3" -lt "$h2" ] || fail "corner drag: $x3 $y3 $w3 $h3"
drag $((x3 + 2)) $((y3 + 300)) 40 0
read -r x4 y4 w4 h4 <<< "$(geometry)"
[ "$x4" -gt "$x3" ] && [ $((x4 + w4)) -eq $((x3 + w3)) ] && [ "$h4" = "$h3" ] || fail "left edge drag: $x4 $y4 $w4 $h4"
import -window root "$artefacts/frame_under_window_manager.png"

# Minimise: width - 58, top 15.
click_at $((x4 + w4 - 52)) $((y4 + 21))
xprop -id "$id" WM_STATE | grep -q Iconic || fail "the minimise button did not minimise"
echo "PASS: caption buttons, double click, move and resize under openbox"
