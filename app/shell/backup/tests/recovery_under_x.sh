#!/usr/bin/env bash
# The real program killed with SIGKILL under an X server of its own: its
# backup is left behind, the next start offers it, Cancel keeps it as a
# "Recovered" copy, and a clean close leaves no backup. Screenshots of the
# question and of the auto-save label both ways go to the artefact folder.
# Usage: recovery_under_x.sh <program folder> <artefact folder>
set -euo pipefail
folder=$1
artefacts=$2
for tool in xvfb-run xdotool import; do
  command -v $tool > /dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
if [ -z "${ZOR_UNDER_X:-}" ]; then
  export ZOR_UNDER_X=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$@"
fi

here=$(cd "$(dirname "$0")/../../tests" && pwd)
work=$(mktemp -d)
program=
trap '[ -n "$program" ] && kill -9 "$program" 2> /dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$artefacts"
cp -r "$folder/Language" "$folder/Data" "$folder/Userlib" "$folder/Version.ini" "$work/home/"
printf 'DisplayAgree=0\r\nSplashShowSet=0\r\nAutoSave=1\r\nAutoSaveInterval=7\r\n' >> "$work/home/Version.ini"
export ZORDRAW_HOME="$work/home" ZORDRAW_REGISTRY="$work/registry.reg" XDG_RUNTIME_DIR="$work"
unset QT_QPA_PLATFORM
bak="$work/home/Bak"

fail() {
  echo "FAIL: $*"
  import -window root "$artefacts/recovery_under_x_failure.png" || true
  cat "$work/program.log"
  exit 1
}

window_named() {
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

start() {
  "$folder/ZORDraw" > "$work/program.log" 2>&1 &
  program=$!
}

start
window_named "Diagram1-Diagram" > /dev/null || fail "no main window"
for _ in $(seq 50); do [ -s "$bak/Bak.zord" ] && break; sleep 0.1; done
[ -s "$bak/Bak.zord" ] || fail "no backup after the start"
sleep 1
import -window root "$artefacts/recovery_under_x_label_on.png"
kill -9 "$program"
wait "$program" 2> /dev/null || true
program=
[ -s "$bak/Bak.zord" ] || fail "the backup went with the killed program"
cp "$bak/Bak.zord" "$work/left.zord"

# The next start asks; Cancel keeps the backup as a recovered copy.
sed -i 's/^AutoSave=1/AutoSave=0/' "$work/home/Version.ini"
start
question=$(window_named "^Information$") || fail "no recovery question at start"
sleep 0.5
import -window root "$artefacts/recovery_under_x_question.png"
xdotool windowfocus --sync "$question" key Escape
main=$(window_named "Diagram1-Diagram") || fail "no main window after the question"
sleep 1
import -window root "$artefacts/recovery_under_x_label_off.png"
recovered=$(ls "$bak"/Recovered*.zord 2> /dev/null | head -1)
[ -n "$recovered" ] || fail "no Recovered copy"
cmp -s "$recovered" "$work/left.zord" || fail "the Recovered copy is not the backup left behind"

/usr/bin/python3 "$here/close_request.py" "$main"
for _ in $(seq 100); do
  kill -0 "$program" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$program" 2> /dev/null && fail "the program did not end after the close request"
set +e
wait "$program"
code=$?
set -e
program=
[ "$code" -eq 0 ] || fail "exit code $code"
[ ! -e "$bak/Bak.zord" ] || fail "Bak.zord is still there after a clean close"
[ -e "$recovered" ] || fail "the Recovered copy went"
echo "PASS: killed, offered, kept as $(basename "$recovered"), closed cleanly; screenshots in $artefacts"
