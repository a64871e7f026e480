#!/usr/bin/env bash
# Runs the demo steps in scripts/demo.d in name order, each on the bundled
# configuration and the sample route.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-build}"
export WF="$ROOT/$BUILD_DIR/apps/wfdesigner/wfdesigner"
export WF_ROOT="$ROOT"
export WFDESIGNER_CONFIG_ROOT="${WFDESIGNER_CONFIG_ROOT:-$ROOT/config}"
for step in "$ROOT"/scripts/demo.d/*.sh; do
  bash "$step"
done
