#!/usr/bin/env bash
set -euo pipefail
OUT="${TMPDIR:-/tmp}/wfdesigner-sample-route.png"
echo "== wfdesigner render examples/sample-route.json -o $OUT --select 3"
"$WF" render "$WF_ROOT/examples/sample-route.json" -o "$OUT" --select 3
