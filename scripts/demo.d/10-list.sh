#!/usr/bin/env bash
set -euo pipefail
echo "== wfdesigner list examples/sample-route.json"
"$WF" list "$WF_ROOT/examples/sample-route.json"
