#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop and a
# new user meet it: the desktop entries, the drawings' file type by name and
# by content with the drawing program as its handler, then the installed
# program's first run under Xvfb from a fresh HOME, which must leave nothing
# under the prefix changed.
# check_install.sh <build folder> <source folder> <artefact folder>
set -euo pipefail
build=$1 source=$2 artefacts=$3
for tool in desktop-file-validate xdg-mime update-mime-database gio; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for program in zordraw zordraw-symbol; do
  [ -x "$prefix/bin/$program" ] || fail "no $program in $prefix/bin"
  desktop-file-validate "$prefix/share/applications/$program.desktop" || fail "$program.desktop is not valid"
done
for file in lib/zordraw/libVecdraftControl.so lib/zordraw/Pristine/Data/SymbolDB.sqlite lib/zordraw/Help/English.html \
            share/icons/hicolor/scalable/apps/zordraw.svg share/icons/hicolor/48x48/apps/zordraw.png; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

# What a packager's trigger does after installing.
update-mime-database "$prefix/share/mime"
export HOME=$work/home XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=/usr/share XDG_CONFIG_HOME=$work/config
# xdg-mime asks GLib (as on a GNOME desktop), which reads the shared-MIME data.
query() { XDG_CURRENT_DESKTOP=GNOME xdg-mime query "$@"; }
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
head -c 64 /dev/zero > "$work/by name.zord"
printf '\xf9\xd5\x3b\x83\xd8\x38\x26\x41\x93\x5f\xb6\x58\x6c\xa0\xb5\x45\x05\x00\x00\x00' > "$work/by content"
head -c 64 /dev/zero >> "$work/by content"
for file in "$work/by name.zord" "$work/by content"; do
  type=$(query filetype "$file")
  [ "$type" = application/x-zordraw ] || fail "$(basename "$file") is $type"
done
handler=$(query default application/x-zordraw)
[ "$handler" = zordraw.desktop ] || fail "the drawings' handler is '$handler'"

/usr/bin/python3 "$source/tests/acceptance/first_run.py" "$prefix/lib/zordraw" "$artefacts/installed" --installed "$prefix"
