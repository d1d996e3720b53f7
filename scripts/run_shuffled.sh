#!/usr/bin/env bash
# Runs every GoogleTest program that ctest knows in <build dir> once whole,
# its tests shuffled with <seed>, <jobs> programs at a time; prints the output
# of each program that fails and fails if any does.
#   run_shuffled.sh <build dir> <seed> [jobs]
set -euo pipefail
dir="$1"; seed="$2"; jobs="${3:-$(nproc)}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# The programs behind the tests that gtest_discover_tests made.
mapfile -t programs < <(ctest --test-dir "$dir" --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys
seen = set()
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if len(command) > 1 and any(a.startswith("--gtest_filter=") for a in command) and command[0] not in seen:
        seen.add(command[0])
        print(command[0])
')
if [ ${#programs[@]} -eq 0 ]; then
  echo "no test programs found in $dir" >&2
  exit 1
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
run_one() {
  local program="$1" log="$2/$(basename "$1").log"
  if (cd "$(dirname "$program")" && timeout 1800 "$program" --gtest_shuffle --gtest_random_seed="$3" --gtest_brief=1) >"$log" 2>&1; then
    echo "passed  $(basename "$program")"
  else
    echo "FAILED  $(basename "$program") (seed $3):"
    cat "$log"
    return 1
  fi
}
export -f run_one
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$logs" "$seed"
