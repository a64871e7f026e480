#!/usr/bin/env bash
# Whole-process figures of `wfdesigner save` and `check` on generated routes,
# each beside the RapidJSON-only program bench/route_anchor doing the same
# work as a process of its own. For every route it prints the least wall time
# of the runs, the peak resident memory (both from /usr/bin/time), their
# ratios to the anchor, and the peak over the size of the route file.
#
#   scripts/measure-route-process.sh [BUILD] [NODES...]
#
# BUILD defaults to build-bench (a Release build of wfdesigner and
# route_anchor); NODES to 100000 1000000. RUNS (default 3) sets the runs per
# case, SHAPES (default "chain operations steps") the routes, WORK (default a
# fresh folder under /tmp) where the routes and outputs go. The chain is
# generated as the tool saves it, so there the two programs' outputs are
# compared byte for byte and a difference stops the script; the joins are
# reordered by the save and get "Next" members, so theirs differ. KEEP=1
# keeps the tool's outputs (WORK/saved_SHAPE_NODES.json) for comparing builds.
set -euo pipefail

BUILD="${1:-build-bench}"
shift || true
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(100000 1000000)
RUNS="${RUNS:-3}"
SHAPES="${SHAPES:-chain operations steps}"
TOOL="$BUILD/apps/wfdesigner/wfdesigner"
ANCHOR="$BUILD/bench/route_anchor"
for exe in "$TOOL" "$ANCHOR"; do
  [ -x "$exe" ] || { echo "missing $exe (cmake --build $BUILD --target wfdesigner route_anchor)" >&2; exit 2; }
done
WORK="${WORK:-$(mktemp -d /tmp/route-process.XXXXXX)}"
mkdir -p "$WORK"
trap 'rm -f "$WORK"/route_*.json "$WORK"/out_*.json "$WORK"/time.txt' EXIT

# Runs the command RUNS times; prints "seconds kilobytes": the least time and
# the largest peak resident set.
measure() {
  local best="" peak=0 s kb
  for ((i = 0; i < RUNS; ++i)); do
    /usr/bin/time -f "%e %M" -o "$WORK/time.txt" "$@" > /dev/null
    read -r s kb < "$WORK/time.txt"
    if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak"
}

printf "%-10s %8s %-6s %9s %9s %7s %9s %9s %7s %8s %8s\n" shape nodes work \
  ours_s anchor_s x_time ours_MB anchor_MB x_rss ours/in anchor/in
for nodes in "${SIZES[@]}"; do
  for shape in $SHAPES; do
    route="$WORK/route_${shape}_${nodes}.json"
    "$ANCHOR" make "$shape" "$nodes" "$route"
    input=$(stat -c %s "$route")
    for work in save check; do
      if [ "$work" = save ]; then
        read -r ts tk < <(measure "$TOOL" save "$route" "$WORK/out_tool.json")
        read -r as ak < <(measure "$ANCHOR" save "$route" "$WORK/out_anchor.json")
        if [ "$shape" = chain ] && ! cmp -s "$WORK/out_tool.json" "$WORK/out_anchor.json"; then
          echo "saved documents differ for $shape $nodes" >&2
          exit 1
        fi
        [ "${KEEP:-0}" = 1 ] && mv "$WORK/out_tool.json" "$WORK/saved_${shape}_${nodes}.json"
      else
        read -r ts tk < <(measure "$TOOL" check "$route")
        read -r as ak < <(measure "$ANCHOR" check "$route")
      fi
      awk -v shape="$shape" -v n="$nodes" -v w="$work" -v ts="$ts" -v as="$as" \
        -v tk="$tk" -v ak="$ak" -v in_="$input" 'BEGIN {
          printf "%-10s %8d %-6s %9.2f %9.2f %7.2f %9.0f %9.0f %7.2f %8.2f %8.2f\n",
            shape, n, w, ts, as, (as > 0 ? ts / as : 0), tk / 1024, ak / 1024,
            (ak > 0 ? tk / ak : 0), tk * 1024 / in_, ak * 1024 / in_ }'
    done
    rm -f "$route" "$WORK"/out_*.json
  done
done
