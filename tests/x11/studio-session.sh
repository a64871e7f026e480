# Sourced by the real X server tests after xvfb-session.sh: wfstudio
# started on a route in WORK with the bundled catalogue, the pointer and
# pauses that wait longer on a slower build (WF_X11_SLOW), and the program
# ended by Ctrl+Q with its status checked.
SLOW="${WF_X11_SLOW:-1}"
pause() { sleep "$(python3 -c "print(${1:-0.3} * $SLOW)")"; }
at() { xdotool mousemove --sync "$1" "$2"; }

# start_studio ROUTE: sets SPID and WID, the window focused.
start_studio() {
  mkdir -p "$WORK/ProductLine"
  cp "$SRC/config/ProductLine/WFStationItem.json" "$WORK/ProductLine/"
  QT_QPA_PLATFORM=xcb WFDESIGNER_CONFIG_ROOT="$SRC/config" "$STUDIO" --catalogue-dir "$WORK" \
    --settings "$WORK/settings.ini" --recovery "$WORK/recovery" "$1" >"$WORK/studio.log" 2>&1 &
  SPID=$!
  WID="$(timeout 30 xdotool search --sync --onlyvisible --name "$(basename "$1")" | head -n 1)"
  [ -n "$WID" ] || { echo "no wfstudio window"; cat "$WORK/studio.log"; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$WID"
}

quit_studio() {
  xdotool key --clearmodifiers ctrl+q || true
  for _ in $(seq 50); do kill -0 "$SPID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$SPID" 2>/dev/null; then echo "Ctrl+Q did not end wfstudio"; exit 1; fi
  local status=0
  wait "$SPID" || status=$?
  SPID=""
  [ "$status" -eq 0 ] || { echo "wfstudio ended with $status"; cat "$WORK/studio.log"; exit 1; }
}
