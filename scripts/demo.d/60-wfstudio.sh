#!/usr/bin/env bash
# A picture of wfstudio with the sample route, taken offscreen, and how to
# start it on a display.
set -euo pipefail
STUDIO="$WF_ROOT/$BUILD_DIR/apps/wfstudio/wfstudio"
OUT="${TMPDIR:-/tmp}/wfstudio-sample-route.png"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
echo "== wfstudio examples/sample-route.json --screenshot $OUT (offscreen)"
# Settings and recovery files of its own, so the demo leaves the user's alone.
QT_QPA_PLATFORM=offscreen "$STUDIO" --catalogue-dir "$WF_ROOT/config" --settings "$SCRATCH/settings.ini" \
  --recovery "$SCRATCH/recovery" "$WF_ROOT/examples/sample-route.json" --screenshot "$OUT" 2>/dev/null
echo "start it on a display with:"
echo "  $STUDIO $WF_ROOT/examples/sample-route.json"
