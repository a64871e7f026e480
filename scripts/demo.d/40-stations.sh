#!/usr/bin/env bash
set -euo pipefail
echo "== wfdesigner stations --catalogue-dir config"
"$WF" stations --catalogue-dir "$WF_ROOT/config"
echo "== wfdesigner stations --group 装配线 --catalogue-dir config"
"$WF" stations --group 装配线 --catalogue-dir "$WF_ROOT/config"
