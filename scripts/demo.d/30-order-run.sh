#!/usr/bin/env bash
set -euo pipefail
echo "== wfdesigner order examples/sample-route.json"
"$WF" order "$WF_ROOT/examples/sample-route.json"
echo "== wfdesigner run DescribeLine examples/sample-route.json --element 33"
"$WF" run DescribeLine "$WF_ROOT/examples/sample-route.json" --element 33 --config-dir "$WF_ROOT/config"
echo "== wfdesigner run CheckStation examples/sample-route.json --element 12 (the leak test station's own entry)"
"$WF" run CheckStation "$WF_ROOT/examples/sample-route.json" --element 12 --config-dir "$WF_ROOT/config"
echo "== wfdesigner run MarkInspected examples/sample-route.json --element 5"
"$WF" run MarkInspected "$WF_ROOT/examples/sample-route.json" --element 5 --config-dir "$WF_ROOT/config"
echo "== wfdesigner run ShowRecord examples/sample-route.json --element 33 (the first command of the node and line menus)"
"$WF" run ShowRecord "$WF_ROOT/examples/sample-route.json" --element 33 --config-dir "$WF_ROOT/config"
echo "== wfdesigner run CheckCatalogue examples/sample-route.json (the canvas menu's command)"
"$WF" run CheckCatalogue "$WF_ROOT/examples/sample-route.json" --config-dir "$WF_ROOT/config"
