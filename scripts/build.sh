#!/usr/bin/env bash
# Configures and builds one flavour: build.sh <dir> [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"; shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZOR_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -- -j"$(nproc)"
