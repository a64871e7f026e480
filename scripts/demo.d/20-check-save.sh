#!/usr/bin/env bash
# Check and save the sample route; show what a route breaking a rule prints.
set -euo pipefail
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "== wfdesigner check examples/sample-route.json"
"$WF" check "$WF_ROOT/examples/sample-route.json"

echo "== wfdesigner save examples/sample-route.json saved.json --summary"
"$WF" save "$WF_ROOT/examples/sample-route.json" "$out/saved.json" --summary
echo "(saved.json: $(wc -c <"$out/saved.json") bytes; the other root members are kept)"
grep -E '"(ProcessName|ProcessVersion)"' "$out/saved.json"

echo "== wfdesigner check examples/broken-route.json (a line from an operation to a work step)"
status=0
"$WF" check "$WF_ROOT/examples/broken-route.json" || status=$?
echo "(exit status $status)"
"$WF" check --json "$WF_ROOT/examples/broken-route.json" || true

echo "== wfdesigner save of the broken route leaves OUT alone"
echo '{"untouched": true}' >"$out/kept.json"
"$WF" save "$WF_ROOT/examples/broken-route.json" "$out/kept.json" || true
cat "$out/kept.json"
