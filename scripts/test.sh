#!/usr/bin/env bash
# Builds and runs the whole suite twice: once normally, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure fails the run.
# The normal build also runs each test program once whole with its tests in a
# shuffled order, so a test that leans on another's leftovers fails at once;
# ZOR_TEST_SEED=<seed> repeats the order of an earlier run; ZOR_WALK_SEED=<seed>
# repeats the walkers' walks.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# The walkers (app/walker) drive both programs through random sequences of
# user actions, in both builds, from a fresh seed on every run.
walk_seed="${ZOR_WALK_SEED:-$(( (RANDOM << 15 | RANDOM) % 999999999 + 1 ))}"
export ZOR_WALK_SEED="$walk_seed"
echo "== the walkers take seed $walk_seed (ZOR_WALK_SEED=$walk_seed repeats their walks)"

echo "== normal build"
scripts/build.sh build/release
ctest --test-dir build/release --output-on-failure -j"$jobs" --timeout 600

seed="${ZOR_TEST_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
echo "== normal build, each test program whole, shuffled with seed $seed (ZOR_TEST_SEED=$seed repeats it)"
scripts/run_shuffled.sh build/release "$seed" "$jobs"

echo "== sanitizer build"
scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZOR_SANITIZE=ON -DZOR_BENCHMARKS=OFF
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 900

echo "== all tests passed in both builds"
