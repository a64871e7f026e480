#!/usr/bin/env bash
# Runs every fuzz target of a build folder for FUZZ_SECONDS on a working copy
# of its seed corpus (fuzz/corpus/<target>); findings go to fuzz/out/<target>.
# FUZZ_JOBS targets run at once (default 1); each one's output is kept in
# fuzz/out/<target>/log.txt and its last lines are printed when it ends.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-build-fuzz}" && pwd)"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
JOBS="${FUZZ_JOBS:-1}"
export WFDESIGNER_CONFIG_ROOT="$ROOT/config"

run_one() {
  local t="$1" name seeds out
  name="$(basename "$t")"
  seeds="$ROOT/fuzz/corpus/${name#fuzz_}"
  out="$ROOT/fuzz/out/$name"
  mkdir -p "$out/corpus" "$out/findings"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$out/corpus"/ 2>/dev/null || true
  local status=0
  (cd "$out" && "$t" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
      -artifact_prefix="$out/findings/" "$out/corpus" >"$out/log.txt" 2>&1) || status=1
  echo "== $name (${SECONDS_EACH}s)"
  tail -25 "$out/log.txt"
  return $status
}

status=0
pids=()
for t in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  run_one "$t" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$JOBS" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
