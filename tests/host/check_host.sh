#!/usr/bin/env bash
# Configures the host project over this source tree and builds the component
# layer the control is loaded through in it.
# check_host.sh <source folder> <work folder>
set -euo pipefail
source=$1 work=$2
rm -rf "$work"
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$source/tests/host" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOR_SOURCE="$source" \
  -DZOR_BENCHMARKS=OFF "${launcher[@]}" > "$work.log" 2>&1 || { cat "$work.log"; exit 1; }
cmake --build "$work" --target zor_com -- -j2
[ -f "$work/zordraw/platform/com/libzor_com.so" ] || { echo "FAIL: the component layer was not built in the host's tree"; exit 1; }
rm -rf "$work" "$work.log"
