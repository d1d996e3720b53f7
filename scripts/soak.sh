#!/usr/bin/env bash
# Walks both programs for as long as asked: the in-process walkers with a
# fresh seed each round, alternating programs, and every fourth round from
# the second (so a short soak has one too) the real programs under an X server
# of their own, driven with real input (scripts/soak_under_x.sh). Failures
# keep their output, their steps and the input log in <build>/artefacts/soak;
# the run fails when any round failed.
#   scripts/soak.sh [minutes]        (30 by default)
# ZOR_SOAK_BUILD names the build folder: build/asan when it is there (its
# sanitizers report what the programs do wrong), else build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
build="${ZOR_SOAK_BUILD:-}"
if [ -z "$build" ]; then
  build=build/release
  [ -x build/asan/app_build/shell/draw_walker ] && build=build/asan
fi
walkers="$build/app_build/shell"
for walker in draw_walker symbol_walker; do
  [ -x "$walkers/$walker" ] || { echo "no $walkers/$walker: build it first (scripts/build.sh $build)"; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
out="$build/artefacts/soak/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
steps="${ZOR_SOAK_STEPS:-1500}"
deadline=$((SECONDS + minutes * 60))
round=0 failures=0 walked=0 walk_seconds=0 x_inputs=0 dialogs=0
echo "== soak of $build for $minutes minutes; output in $out"
while [ $SECONDS -lt $deadline ]; do
  round=$((round + 1))
  seed=$(( (RANDOM << 15 | RANDOM) % 999999999 + 1 ))
  if [ $((round % 2)) -eq 1 ]; then program=ZORDraw walker=draw_walker; else program=ZORDrawSymbol walker=symbol_walker; fi
  left=$((deadline - SECONDS))
  if [ $((round % 4)) -eq 2 ]; then
    # Those rounds are even: the programs take turns by their own count.
    if [ $((round / 4 % 2)) -eq 0 ]; then program=ZORDraw; else program=ZORDrawSymbol; fi
    stretch=$(( left < 180 ? left : 180 ))
    [ "$stretch" -ge 20 ] || continue
    if scripts/soak_under_x.sh "$build/app" "$out" "$program" "$stretch" "$seed" > "$out/x-$round.log" 2>&1; then
      grep -h "no crash" "$out/x-$round.log" || cat "$out/x-$round.log"
      x_inputs=$((x_inputs + $(grep -ho "[0-9]* inputs" "$out/x-$round.log" | cut -d' ' -f1 || echo 0)))
      rm -f "$out/$program-x-$seed.input"
    elif grep -q "^SKIP" "$out/x-$round.log"; then
      cat "$out/x-$round.log"
    else
      failures=$((failures + 1))
      echo "FAILED: $program under X, seed $seed; see $out/x-$round.log and $out/$program-x-$seed.input"
    fi
    continue
  fi
  # A walk that could not end by the deadline is made shorter.
  run_steps=$steps
  [ "$left" -lt 600 ] && run_steps=$(( steps * left / 600 + 20 ))
  log="$out/$program-$seed.log"
  started=$SECONDS
  if (cd "$walkers" && ZOR_WALK_STRICT=1 ZOR_WALK_SEED=$seed ZOR_WALK_STEPS=$run_steps ZOR_WALK_SECONDS=$(( left < 300 ? left + 60 : 300 )) \
        ZOR_WALK_LOG="$out/$program-$seed.steps" ZOR_WALK_ITEMS="$out/$program-$seed.shown" \
        timeout $((left + 600)) "./$walker" --gtest_filter='*FromAFreshSeed') > "$log" 2>&1; then
    grep -h "walk, seed" "$log" || true
    done_steps=$(grep -ho "[0-9]* steps in" "$log" | head -1 | cut -d' ' -f1)
    opened=$(grep -ho "[0-9]* dialogs" "$log" | head -1 | cut -d' ' -f1)
    walked=$((walked + ${done_steps:-0})) dialogs=$((dialogs + ${opened:-0}))
    walk_seconds=$((walk_seconds + SECONDS - started))
    # The menu table's items this walk ran, for the commands reached.
    sed -n 's/^menu \([A-Za-z0-9_]*\)\( |.*\)\?$/\1/p' "$out/$program-$seed.steps" >> "$out/$program.items"
    cat "$out/$program-$seed.shown" >> "$out/$program.shown"
    rm -f "$log" "$out/$program-$seed.steps" "$out/$program-$seed.shown"
  else
    failures=$((failures + 1))
    sed -n 's/^menu \([A-Za-z0-9_]*\)\( |.*\)\?$/\1/p' "$out/$program-$seed.steps" >> "$out/$program.items" 2> /dev/null || true
    cat "$out/$program-$seed.shown" >> "$out/$program.shown" 2> /dev/null || true
    echo "FAILED: $program, seed $seed (ZOR_WALK_SEED=$seed repeats it); see $log and $out/$program-$seed.steps"
    grep -h -A30 "failed:\|walk died\|ERROR: AddressSanitizer\|runtime error" "$log" | head -40 || true
  fi
done
per_minute=0
[ "$walk_seconds" -gt 0 ] && per_minute=$((walked * 60 / walk_seconds))
for program in ZORDraw ZORDrawSymbol; do
  touch "$out/$program.items" "$out/$program.shown"
  sort -u -o "$out/$program.items" "$out/$program.items"
  sort -u -o "$out/$program.shown" "$out/$program.shown"
  reached=$(comm -12 "$out/$program.items" "$out/$program.shown" | grep -c . || true)
  shown=$(grep -c . "$out/$program.shown" || true)
  echo "== $program: $reached of the $shown items of the menu table it shows reached"
  missed=$(comm -13 "$out/$program.items" "$out/$program.shown" | tr '\n' ' ')
  [ -z "$missed" ] || echo "   not reached: $missed"
done
echo "== soak done: $round rounds, $walked walker steps ($per_minute a minute), $dialogs dialogs opened," \
  "$x_inputs inputs under X, $failures failed"
[ "$failures" -eq 0 ]
