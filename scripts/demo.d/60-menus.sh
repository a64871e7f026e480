#!/usr/bin/env bash
set -euo pipefail
OUT="${TMPDIR:-/tmp}/wfdesigner-menu-report.json"
echo "== wfdesigner replay examples/sample-route.json examples/menu-script.json --config-dir config -o $OUT"
echo "   (browse mode: mark operation 5 inspected from its menu, show its record, open the canvas menu)"
"$WF" replay "$WF_ROOT/examples/sample-route.json" "$WF_ROOT/examples/menu-script.json" \
  --config-dir "$WF_ROOT/config" -o "$OUT"
python3 - "$OUT" <<'PY'
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
for menu in report["menus"]:
    items = " | ".join("-" if i.get("separator") else i["text"] + ("" if i["enabled"] else " (grayed)")
                       for i in menu["items"])
    print(f"menu kind {menu['kind']}: {items}")
    if menu["chosen"]:
        print(f"  chose {menu['chosen']}: {menu['answer'].get('message', '')}")
PY
