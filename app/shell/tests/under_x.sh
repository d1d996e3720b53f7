# shellcheck shell=bash
# Sourced, with the script's own arguments, by the scripts that drive the
# real program under an X server of their own:
#   under_x_tools="openbox"   # tools needed besides xvfb-run, xdotool, import
#   . "<this folder>/under_x.sh"
# Arguments: <program folder> <artefact folder>. Re-runs the script under
# xvfb-run, gives it a data folder of its own in $work/home (copied from the
# program folder's pristine copy, whatever a run left in the program folder)
# and the helpers below. Skips (77) when a tool is missing.
set -euo pipefail
folder=$1
artefacts=$2
for tool in xvfb-run xdotool import ${under_x_tools:-}; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
if [ -z "${ZOR_UNDER_X:-}" ]; then
  export ZOR_UNDER_X=1
  # Without -noreset the server resets whenever its last running client goes,
  # closing any client still setting up its connection: a program starting
  # while an xdotool poll ends, or just after a kill, could not connect.
  exec xvfb-run -a -s "-screen 0 1280x900x24 -noreset" "$0" "$@"
fi

under_x_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
chmod 700 "$work"
program=
under_x_cleanup() {
  if [ -n "$program" ]; then kill -9 "$program" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap under_x_cleanup EXIT
mkdir -p "$work/home" "$artefacts"
cp -r "$folder/Pristine/Language" "$folder/Pristine/Data" "$folder/Pristine/Userlib" "$folder/Pristine/Version.ini" \
  "$work/home/"
export ZORDRAW_HOME="$work/home" ZORDRAW_REGISTRY="$work/registry.reg" XDG_RUNTIME_DIR="$work"
# A user's home of its own too: what Qt and the desktop keep there (a file
# dialog's settings, the trash) stays out of the real home.
mkdir -p "$work/user/.config" "$work/user/.local/share"
export HOME="$work/user" XDG_CONFIG_HOME="$work/user/.config" XDG_DATA_HOME="$work/user/.local/share"
unset QT_QPA_PLATFORM

# Says why, keeps a screenshot and the program's output, and ends the script.
fail() {
  echo "FAIL: $*"
  import -window root "$artefacts/$(basename "$0" .sh)_failure.png" || true
  cat "$work/program.log" 2> /dev/null || true
  exit 1
}

# Starts a program of the program folder in the background; its id in $program.
start_program() {
  "$folder/$1" > "$work/program.log" 2>&1 &
  program=$!
}

# The first shown window whose title matches, within fifteen seconds.
window_named() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Asks the window to close as a window manager would and waits for the
# program to end with exit code 0.
close_program() {
  local code
  /usr/bin/python3 "$under_x_folder/close_request.py" "$1"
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
}
