#!/usr/bin/env bash
# One stretch of the soak under an X server of its own with a window manager:
# the real program, started from a fresh data folder, gets random real input
# (clicks, double clicks, right clicks and drags anywhere in its windows, keys)
# for the given time. Every input goes to the input log before it is sent. It
# fails when the program dies; a program that ended by the user's Exit is
# started again.
# Usage: soak_under_x.sh <program folder> <artefact folder> <program> <seconds> <seed>
under_x_tools="openbox"
# shellcheck source-path=SCRIPTDIR source=../app/shell/tests/under_x.sh
. "$(dirname "$0")/../app/shell/tests/under_x.sh"
# Random clicks reach the file dialogs, which make, rename and delete files
# and folders: the program starts in a folder of its own, and where the soak
# runs as root, as a user who can write nowhere else that matters.
folder=$(cd "$folder" && pwd)
export HOME="$work/home"
cd "$work"
as_user=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
  if [ -n "${XAUTHORITY:-}" ]; then
    cp "$XAUTHORITY" "$work/xauthority"
    export XAUTHORITY="$work/xauthority"
  fi
  chown -R nobody "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
start_program() {
  "${as_user[@]}" "$folder/$1" > "$work/program.log" 2>&1 &
  program=$!
}
name=$3
seconds=$4
seed=$5
RANDOM=$seed
log="$artefacts/$name-x-$seed.input"
: > "$log"
# The agreement and the splash once agreed to; the walk starts at the main window.
printf 'DisplayAgree=0\r\nSplashShowSet=0\r\n' >> "$work/home/Version.ini"
openbox > /dev/null 2>&1 &

send() {
  echo "$(date +%T.%N | cut -c1-12) xdotool $*" >> "$log"
  xdotool "$@" 2> /dev/null || true
}

# The program's windows that show now: the main window and its dialogs.
windows() {
  xdotool search --onlyvisible --pid "$program" 2> /dev/null || true
}

died() {
  set +e
  wait "$program"
  local code=$?
  set -e
  program=
  echo "the program ended with code $code; the last input:" >> "$log"
  [ "$code" -eq 0 ] && return 1
  tail -n 40 "$log"
  fail "$name died (code $code) under random input with seed $seed; input log $log"
}

start_program "$name"
end=$((SECONDS + seconds))
actions=0
while [ $SECONDS -lt $end ]; do
  if ! kill -0 "$program" 2> /dev/null; then
    died || true
    echo "restart" >> "$log"
    start_program "$name"
    sleep 2
    continue
  fi
  mapfile -t ids < <(windows)
  if [ ${#ids[@]} -eq 0 ]; then
    sleep 0.2
    continue
  fi
  # The newest window is the one a modal dialog puts in front.
  id=${ids[$((${#ids[@]} - 1))]}
  [ $((RANDOM % 4)) -eq 0 ] && id=${ids[$((RANDOM % ${#ids[@]}))]}
  eval "$(xdotool getwindowgeometry --shell "$id" 2> /dev/null)" || continue
  [ "$WIDTH" -gt 4 ] && [ "$HEIGHT" -gt 4 ] || continue
  x=$((X + RANDOM % WIDTH))
  y=$((Y + RANDOM % HEIGHT))
  case $((RANDOM % 20)) in
    0|1|2|3|4|5) send mousemove "$x" "$y" click 1 ;;
    6) send mousemove "$x" "$y" click --repeat 2 1 ;;
    7|8) send mousemove "$x" "$y" click 3 ;;
    9|10|11) send mousemove "$x" "$y" mousedown 1 mousemove_relative -- $((RANDOM % 161 - 80)) $((RANDOM % 121 - 60)) \
      mousemove_relative -- $((RANDOM % 41 - 20)) $((RANDOM % 41 - 20)) mouseup 1 ;;
    12) send key Escape ;;
    13) send key Return ;;
    14) send key Delete ;;
    15) keys=(ctrl+z ctrl+u ctrl+r ctrl+c ctrl+x ctrl+v ctrl+a ctrl+s ctrl+n Tab Left Right Up Down)
        send key "${keys[$((RANDOM % ${#keys[@]}))]}" ;;
    16) send type "A1 x" ;;
    17) send mousemove "$x" "$y" click 4 ;;
    *) send mousemove "$x" "$y" ;;
  esac
  actions=$((actions + 1))
  sleep 0.05
done
echo "$name under X with seed $seed: $actions inputs in $seconds s, no crash; input log $log"
if [ -n "$program" ] && kill -0 "$program" 2> /dev/null; then
  kill -9 "$program"
  program=
fi
