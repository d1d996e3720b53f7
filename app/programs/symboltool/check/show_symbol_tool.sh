#!/usr/bin/env bash
# The symbol tool in a real window under Xvfb, drawn in with real input:
# its work area, a rectangle with connection points on it, the rectangle
# dragged onto a user-library folder, the database editor docked below, and
# the parts page.
# bash app/programs/symboltool/check/show_symbol_tool.sh [build folder] [picture folder]
set -euo pipefail
build=$(realpath "${1:-build/release}")
out=$(realpath -m "${2:-$build/symbol_tool_windows}")
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$build" "$out"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
cp -r "$build/app/Pristine/Language" "$build/app/Pristine/Data" "$build/app/Pristine/Userlib" "$work/home/"
mkdir -p "$work/home/Userlib/Valves"
printf '[Version]\r\nEnglish=1\r\nDisplayAgree=0\r\n' > "$work/home/Version.ini"
export ZORDRAW_HOME="$work/home" ZORDRAW_REGISTRY="$work/registry.reg"
unset QT_QPA_PLATFORM
"$build/app/ZORDrawSymbol" > "$work/program.log" 2>&1 &
program=$!
trap 'kill $program 2> /dev/null || true; rm -rf "$work"' EXIT
tool=""
for _ in $(seq 100); do
  tool=$(xdotool search --onlyvisible --name "^Tool$" 2> /dev/null | head -1 || true)
  [ -n "$tool" ] && break
  sleep 0.1
done
[ -n "$tool" ] || { cat "$work/program.log"; echo "no symbol tool window"; exit 1; }
sleep 0.5
import -window root "$out/symbol_tool_window.png"
click() { eval "$(xdotool getwindowgeometry --shell "$tool")"; xdotool mousemove $((X + $1)) $((Y + $2)) sleep 0.2 click 1; }
drag() {
  eval "$(xdotool getwindowgeometry --shell "$tool")"
  xdotool mousemove $((X + $1)) $((Y + $2)) sleep 0.2 mousedown 1 sleep 0.1 \
    mousemove $((X + ($1 + $3) / 2)) $((Y + ($2 + $4) / 2)) sleep 0.1 mousemove $((X + $3)) $((Y + $4)) sleep 0.1 mouseup 1
}
# The rectangle tool, a rectangle, then connection points on its left and right edges.
click 274 81
drag 260 300 420 420
click 536 81
click 260 360
click 536 81
click 420 360
# The select tool and a click on the empty page clear the selection, whose
# handles at the edge middles would cover the points' marks.
click 216 81
click 500 600
sleep 0.5
import -window root "$out/symbol_tool_symbol.png"
# The user library's folder chosen, then the rectangle dragged by its left
# edge (away from the grip at its middle) onto the folder's list.
click 769 204
sleep 0.3
click 850 224
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$tool")"
xdotool mousemove $((X + 254)) $((Y + 335)) sleep 0.2 mousedown 1 sleep 0.2 \
  mousemove $((X + 300)) $((Y + 340)) sleep 0.2 mousemove $((X + 700)) $((Y + 450)) sleep 0.2 \
  mousemove $((X + 860)) $((Y + 520)) sleep 0.2 mousemove $((X + 870)) $((Y + 530)) sleep 0.3 mouseup 1
sleep 0.5
import -window root "$out/symbol_tool_user_library.png"
# Tool > Editor: the database editor docked below the work area.
click 191 54
sleep 0.3
click 221 141
sleep 0.8
import -window root "$out/symbol_tool_editor.png"
# The parts library's page with its class tree.
click 888 164
sleep 0.5
import -window root "$out/symbol_tool_parts.png"
echo "pictures in $out"
