#!/usr/bin/env bash
# The real program killed with SIGKILL under an X server of its own: its
# backup is left behind, the next start offers it, Cancel keeps it as a
# "Recovered" copy, and a clean close leaves no backup. Then the program is
# killed at each point of a timer backup (before the copy, after the copy,
# after the read-back, after the rename): the backup on disk is always the
# whole last good one, a half-done temporary file is never offered, and the
# next start offers the backup. Screenshots of the question and of the
# auto-save label both ways go to the artefact folder.
# Usage: recovery_under_x.sh <program folder> <artefact folder>
# shellcheck source-path=SCRIPTDIR source=../../tests/under_x.sh
. "$(dirname "$0")/../../tests/under_x.sh"
printf 'DisplayAgree=0\r\nSplashShowSet=0\r\nAutoSave=1\r\nAutoSaveInterval=7\r\n' >> "$work/home/Version.ini"
bak="$work/home/Bak"

# Waits until the program stopped itself at the crash-test point.
wait_stopped() {
  for _ in $(seq 150); do
    [ "$(awk '{print $3}' "/proc/$program/stat" 2> /dev/null)" = T ] && return 0
    sleep 0.1
  done
  return 1
}

kill_program() {
  kill -9 "$program"
  wait "$program" 2> /dev/null || true
  program=
}

# Cancel in the recovery question; sets recovered to the copy it made.
cancel_recovery() {
  local question
  ls "$bak"/Recovered*.zord > "$work/before" 2> /dev/null || true
  question=$(window_named "^Information$") || fail "no recovery question at start"
  if [ -n "${1:-}" ]; then sleep 0.5; import -window root "$1"; fi
  xdotool windowfocus --sync "$question" key Escape
  for _ in $(seq 50); do
    ls "$bak"/Recovered*.zord > "$work/after" 2> /dev/null || true
    recovered=$(comm -13 "$work/before" "$work/after")
    [ -n "$recovered" ] && break
    sleep 0.1
  done
  [ -n "$recovered" ] && [ "$(echo "$recovered" | wc -l)" -eq 1 ] || fail "not one new Recovered copy"
}

close_cleanly() {
  close_program "$1"
  [ ! -e "$bak/Bak.zord" ] || fail "Bak.zord is still there after a clean close"
}

start_program ZORDraw
window_named "Diagram1-Diagram" > /dev/null || fail "no main window"
for _ in $(seq 50); do [ -s "$bak/Bak.zord" ] && break; sleep 0.1; done
[ -s "$bak/Bak.zord" ] || fail "no backup after the start"
sleep 1
import -window root "$artefacts/recovery_under_x_label_on.png"
kill_program
[ -s "$bak/Bak.zord" ] || fail "the backup went with the killed program"
cp "$bak/Bak.zord" "$work/left.zord"

# The next start asks; Cancel keeps the backup as a recovered copy.
sed -i 's/^AutoSave=1/AutoSave=0/' "$work/home/Version.ini"
start_program ZORDraw
cancel_recovery "$artefacts/recovery_under_x_question.png"
main=$(window_named "Diagram1-Diagram") || fail "no main window after the question"
sleep 1
import -window root "$artefacts/recovery_under_x_label_off.png"
cmp -s "$recovered" "$work/left.zord" || fail "the Recovered copy is not the backup left behind"
close_cleanly "$main"
[ -e "$recovered" ] || fail "the Recovered copy went"
echo "PASS: killed, offered, kept as $(basename "$recovered"), closed cleanly"

# Killed at each point of a timer backup. Each start first answers the
# question about what the kill before it left. The drawing does not change
# between the start's backup and the timer's, so which of the two is on disk
# shows in the file's inode: a rename replaces it.
left=
for point in before-copy after-copy after-read-back after-rename; do
  ZORDRAW_CRASH_TEST_STOP=$point start_program ZORDraw
  if [ -n "$left" ]; then
    cancel_recovery
    cmp -s "$recovered" "$work/left.zord" || fail "after $left: the Recovered copy is not the backup left behind"
    [ ! -e "$bak/Bak.temp.zord" ] || fail "after $left: the killed program's temporary file outlived the next start"
  fi
  for _ in $(seq 100); do [ -s "$bak/Bak.zord" ] && break; sleep 0.1; done
  [ -s "$bak/Bak.zord" ] || fail "$point: no backup after the start"
  cp "$bak/Bak.zord" "$work/first.zord"
  inode=$(stat -c %i "$bak/Bak.zord")
  wait_stopped || fail "$point: the program did not stop at the crash-test point"
  kill_program
  now=$(stat -c %i "$bak/Bak.zord" 2> /dev/null) || fail "$point: the kill lost the backup"
  cmp -s "$bak/Bak.zord" "$work/first.zord" || fail "$point: the backup left is not a whole backup"
  case $point in
    before-copy) [ "$now" = "$inode" ] && [ ! -e "$bak/Bak.temp.zord" ] || fail "$point: the backup was touched" ;;
    after-copy | after-read-back)
      [ "$now" = "$inode" ] || fail "$point: the backup was replaced before its copy was read back"
      cmp -s "$bak/Bak.temp.zord" "$work/first.zord" || fail "$point: the temporary copy is not whole" ;;
    after-rename) [ "$now" != "$inode" ] && [ ! -e "$bak/Bak.temp.zord" ] || fail "$point: the checked copy did not replace the backup" ;;
  esac
  echo "killed at $point: Bak.zord $(stat -c %s "$bak/Bak.zord") bytes, $([ "$now" = "$inode" ] && echo 'the start backup' || echo 'the timer backup')," \
    "temporary file $([ -e "$bak/Bak.temp.zord" ] && echo "$(stat -c %s "$bak/Bak.temp.zord") bytes" || echo none);" \
    "Bak/: $(ls "$bak" | tr '\n' ' ')"
  cp "$bak/Bak.zord" "$work/left.zord"
  left=$point
done

start_program ZORDraw
cancel_recovery
cmp -s "$recovered" "$work/left.zord" || fail "after $left: the Recovered copy is not the backup left behind"
main=$(window_named "Diagram1-Diagram") || fail "no main window after the last question"
close_cleanly "$main"
echo "PASS: killed at each slice of a timer backup, each backup whole and offered; screenshots in $artefacts"
