#!/usr/bin/env bash
# wfstudio's English is complete and tidy: lupdate, run over the program's
# sources on a copy of the .ts with the options of the wfstudio_lupdate
# target, leaves the copy as it is (no text added, none dropped), and no
# text of the .ts is unfinished.
#
#   check-translations.sh LUPDATE GENERATOR PROJECT TS OPTIONS...
# GENERATOR and PROJECT are Qt's script and the target's project
# description, from which the target makes lupdate's project file.
set -euo pipefail
LUPDATE="$1"; GENERATOR="$2"; PROJECT="$3"; TS="$4"; shift 4
WORK="$(mktemp -d)"; trap 'rm -rf "$WORK"' EXIT
cp "$TS" "$WORK/copy.ts"
cmake -DIN_FILE="$PROJECT" -DOUT_FILE="$WORK/project.json" -P "$GENERATOR"
python3 - "$WORK/project.json" "$WORK/copy.ts" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))
p["translations"] = [sys.argv[2]]
json.dump(p, open(sys.argv[1], "w"))
PY
"$LUPDATE" -project "$WORK/project.json" "$@" >"$WORK/lupdate.log" 2>&1 ||
  { cat "$WORK/lupdate.log"; exit 1; }
if ! cmp -s "$TS" "$WORK/copy.ts"; then
  echo "the .ts is not up to date with the sources: run the wfstudio_lupdate target, then write the English"
  diff -u "$TS" "$WORK/copy.ts" || true
  exit 1
fi
unfinished="$(grep -c 'type="unfinished"' "$TS" || true)"
[ "$unfinished" -eq 0 ] || { echo "$unfinished texts without their English:"; grep -B2 'type="unfinished"' "$TS"; exit 1; }
texts="$(grep -c '<source>' "$TS")"
echo "$texts texts, each with its English"
