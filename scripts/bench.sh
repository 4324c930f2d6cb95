#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures (make bench).
set -euo pipefail
build=${1:-build}
for b in "$build"/bin/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
  echo
done
