#!/usr/bin/env bash
# Configures the host project over this source tree, builds the host program
# with the control it embeds, and runs it with a home of its own.
# check_host.sh <source folder> <work folder> [cmake arguments...]
set -euo pipefail
source=$1 work=$2
shift 2
rm -rf "$work"
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$source/tests/host" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOR_SOURCE="$source" \
  -DZOR_BENCHMARKS=OFF "${launcher[@]}" "$@" > "$work.log" 2>&1 || { cat "$work.log"; exit 1; }
cmake --build "$work" --target zor_host -- -j2 >> "$work.log" 2>&1 ||
  { tail -n 60 "$work.log"; echo "FAIL: the host did not build the control"; exit 1; }
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" ZORDRAW_REGISTRY="$home/registry.reg" \
  QT_QPA_PLATFORM=offscreen "$work/host/zor_host"
rm -rf "$work" "$work.log"
