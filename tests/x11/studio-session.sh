# Sourced by the real X server tests after xvfb-session.sh: the catalogue
# copied into WORK, wfstudio started on a route and ended by Ctrl+Q, and
# the pointer's small steps. Each step waits for the program to take it; a
# slower build (the sanitizers) sets WF_X11_SLOW to wait longer.
mkdir -p "$WORK/ProductLine"
cp "$SRC/config/ProductLine/WFStationItem.json" "$WORK/ProductLine/"

SLOW="${WF_X11_SLOW:-1}"
pause() { sleep "$(python3 -c "print(${1:-0.3} * $SLOW)")"; }
at() { xdotool mousemove --sync "$1" "$2"; }

# wfstudio on ROUTE with any further OPTIONs, its output in LOG; sets SPID,
# WID and the window's geometry (X, Y, WIDTH, HEIGHT) once the window shows
# and has the keyboard.
start_studio() {
  local route="$1" log="$2" name
  shift 2
  name="$(basename "$route")"
  QT_QPA_PLATFORM=xcb WFDESIGNER_CONFIG_ROOT="$SRC/config" "$STUDIO" "$@" --catalogue-dir "$WORK" \
    --settings "$WORK/settings.ini" --recovery "$WORK/recovery" "$route" >"$log" 2>&1 &
  SPID=$!
  WID="$(timeout 30 xdotool search --sync --onlyvisible --name "$name" | head -n 1)"
  [ -n "$WID" ] || { echo "no wfstudio window for $name"; cat "$log"; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$WID"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
}
# Ctrl+S, then waits until FILE's stamp moves on from STAMP.
save_and_wait() {
  local file="$1" stamp="$2"
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 50); do [ "$(stat -c %Y.%s "$file")" != "$stamp" ] && break; sleep 0.1; done
}
# The saved names of the nodes with the IDs given, operations and their
# nested steps alike, on one line.
saved_names() {
  python3 - "$@" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
nodes = {n["id"]: n["name"] for op in doc["WorkNodes"] for n in [op] + op.get("Next", [])}
print(*(nodes.get(i) for i in sys.argv[2:]))
PY
}
# Ctrl+Q, and wfstudio must end by itself with status 0.
quit_studio() {
  local log="$1" status=0
  xdotool key --clearmodifiers ctrl+q || true
  for _ in $(seq 50); do kill -0 "$SPID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$SPID" 2>/dev/null; then echo "Ctrl+Q did not end wfstudio"; exit 1; fi
  wait "$SPID" || status=$?
  SPID=""
  [ "$status" -eq 0 ] || { echo "wfstudio ended with $status"; cat "$log"; exit 1; }
}
