#!/usr/bin/env bash
# wfstudio in English in a real X server (Xvfb started here, the keyboard
# through xdotool): started with --lang en on the sample route, its View
# menu opened with Alt+V and the screen taken into docs/, the menu's
# window checked to be there; Ctrl+N then gives the English title of a new
# route.
#
#   studio-lang-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"
FIRST_DISPLAY=160
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

mkdir -p "$WORK/ProductLine"
cp "$SRC/config/ProductLine/WFStationItem.json" "$WORK/ProductLine/"
cp "$SRC/examples/sample-route.json" "$WORK/route.json"
QT_QPA_PLATFORM=xcb WFDESIGNER_CONFIG_ROOT="$SRC/config" "$STUDIO" --lang en --catalogue-dir "$WORK" \
  --settings "$WORK/settings.ini" --recovery "$WORK/recovery" "$WORK/route.json" >"$WORK/studio.log" 2>&1 &
SPID=$!
WID="$(timeout 30 xdotool search --sync --onlyvisible --name route.json | head -n 1)"
[ -n "$WID" ] || { echo "no wfstudio window"; cat "$WORK/studio.log"; exit 1; }
SLOW="${WF_X11_SLOW:-1}"
pause() { sleep "$(python3 -c "print(${1:-0.3} * $SLOW)")"; }
pause 1
xdotool windowfocus --sync "$WID"
eval "$(xdotool getwindowgeometry --shell "$WID")"
# Fit the route to the window, then open the View menu from the keyboard.
xdotool key --clearmodifiers ctrl+0; pause 0.5
windows_before="$(xdotool search --onlyvisible --pid "$SPID" | wc -l)"
xdotool key --clearmodifiers alt+v; pause 0.8
windows_after="$(xdotool search --onlyvisible --pid "$SPID" | wc -l)"
"$GRAB" "$SRC/docs/wfstudio-x11-english.png" >/dev/null
echo "visible windows of wfstudio before Alt+V: $windows_before, with the menu open: $windows_after"
[ "$windows_after" -gt "$windows_before" ] || { echo "Alt+V opened no menu"; exit 1; }
xdotool key --clearmodifiers Escape; pause 0.3
xdotool key --clearmodifiers Escape; pause 0.3

# A new route (the sample is unchanged: nothing to ask) is titled in English.
xdotool key --clearmodifiers ctrl+n
timeout 10 xdotool search --sync --onlyvisible --name "Untitled route" >/dev/null ||
  { echo "no English title after Ctrl+N: $(xdotool getwindowname "$WID")"; exit 1; }
echo "title: $(xdotool getwindowname "$WID")"

xdotool key --clearmodifiers ctrl+q || true
for _ in $(seq 50); do kill -0 "$SPID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$SPID" 2>/dev/null; then echo "Ctrl+Q did not end wfstudio"; exit 1; fi
status=0; wait "$SPID" || status=$?; SPID=""
[ "$status" -eq 0 ] || { echo "wfstudio ended with $status"; cat "$WORK/studio.log"; exit 1; }
echo "1 passed, 0 failed"
