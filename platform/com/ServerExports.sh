#!/bin/sh
# Fails unless the server library exports exactly the four server entry points.
set -eu
exports=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')
expected="DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer "
if [ "$exports" != "$expected" ]; then
  echo "$1 exports: $exports" >&2
  exit 1
fi
