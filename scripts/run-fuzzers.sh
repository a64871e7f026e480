#!/usr/bin/env bash
# Runs every fuzz target of a build folder for FUZZ_SECONDS on a working copy
# of its seed corpus (fuzz/corpus/<target>); findings go to fuzz/out/<target>.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-build-fuzz}" && pwd)"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
export WFDESIGNER_CONFIG_ROOT="$ROOT/config"
status=0
for t in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  name="$(basename "$t")"
  seeds="$ROOT/fuzz/corpus/${name#fuzz_}"
  work="$ROOT/fuzz/out/$name/corpus"
  mkdir -p "$work" "$ROOT/fuzz/out/$name/findings"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  echo "== $name (${SECONDS_EACH}s)"
  if ! (cd "$ROOT/fuzz/out/$name" && "$t" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$ROOT/fuzz/out/$name/findings/" "$work" 2>&1 | tail -25); then
    status=1
  fi
done
exit $status
