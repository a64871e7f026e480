#!/usr/bin/env bash
# wfstudio's first frame of a route file and its peak resident memory, each
# run a process of its own, beside the minimal Qt program studio_anchor
# (RapidJSON and a QGraphicsView) on the same file. Routes are the chains of
# bench/RouteGenerator.h (route_anchor make chain), of about twice as many
# elements as nodes. For each size it prints the least time to the first
# frame over the runs (as each program measures it from the launch time the
# script hands it), the largest peak resident set (/usr/bin/time %M), and the
# ratios wfstudio / anchor (target: at most 1.2 for both).
#
#   scripts/measure-studio-open.sh [BUILD] [ELEMENTS...]
#
# BUILD defaults to build-bench (a Release build with studio_first_frame,
# studio_anchor and route_anchor); ELEMENTS to 1000 10000 100000 1000000.
# RUNS (default 3) sets the runs per program and size, WORK (default a fresh
# folder under /tmp) where the routes go. The runs are one after another:
# a route of 1,000,000 elements is about 400 MB and wfstudio holds it whole.
set -euo pipefail

BUILD="${1:-build-bench}"
shift || true
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1000 10000 100000 1000000)
RUNS="${RUNS:-3}"
STUDIO="$BUILD/bench/studio_first_frame"
ANCHOR="$BUILD/bench/studio_anchor"
MAKER="$BUILD/bench/route_anchor"
for exe in "$STUDIO" "$ANCHOR" "$MAKER"; do
  [ -x "$exe" ] || { echo "missing $exe (cmake --build $BUILD --target studio_first_frame studio_anchor route_anchor)" >&2; exit 2; }
done
WORK="${WORK:-$(mktemp -d /tmp/studio-open.XXXXXX)}"
mkdir -p "$WORK"
trap 'rm -f "$WORK"/route_*.json "$WORK"/time.txt "$WORK"/out.txt' EXIT
export QT_QPA_PLATFORM=offscreen

# Runs the program on a route RUNS times; prints "milliseconds kilobytes":
# the least time to the first frame and the largest peak resident set.
measure() {
  local best="" peak=0 ms kb
  for ((i = 0; i < RUNS; ++i)); do
    WF_LAUNCH_NS=$(date +%s%N) /usr/bin/time -f "%M" -o "$WORK/time.txt" "$@" > "$WORK/out.txt" 2> /dev/null
    ms=$(awk '/^first_frame_ms/ {print $2}' "$WORK/out.txt")
    [ -n "$ms" ] || { echo "no first frame from $*" >&2; exit 1; }
    kb=$(tail -n 1 "$WORK/time.txt")
    if [ -z "$best" ] || awk "BEGIN{exit !($ms < $best)}"; then best=$ms; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak"
}

printf "%9s %9s %9s %9s %7s %9s %9s %7s %8s\n" elements file_MB ours_ms anchor_ms x_time \
  ours_MB anchor_MB x_rss ours/in
for elements in "${SIZES[@]}"; do
  route="$WORK/route_$elements.json"
  "$MAKER" make chain $((elements / 2)) "$route"
  input=$(stat -c %s "$route")
  read -r om ok < <(measure "$STUDIO" "$route")
  read -r am ak < <(measure "$ANCHOR" "$route")
  awk -v e="$elements" -v in_="$input" -v om="$om" -v am="$am" -v ok="$ok" -v ak="$ak" 'BEGIN {
    printf "%9d %9.1f %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f %8.2f\n", e, in_ / 1048576, om, am,
      om / am, ok / 1024, ak / 1024, ok / ak, ok * 1024 / in_ }'
  rm -f "$route"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
