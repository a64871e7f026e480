#!/usr/bin/env bash
# wfstudio in English in a real X server (Xvfb started here, the keyboard
# through xdotool): started with --lang en on the sample route, its View
# menu opened with Alt+V and the screen taken, the menu's
# window checked to be there; the search bar finds a station and the
# screen is taken again; Ctrl+N then gives the English title of a new route.
#
#   studio-lang-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"; SHOTS="${WF_SCREENSHOT_DIR:-$4}"
FIRST_DISPLAY=160
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
# shellcheck source=studio-session.sh
source "$(dirname "$0")/studio-session.sh"

cp "$SRC/examples/sample-route.json" "$WORK/route.json"
start_studio "$WORK/route.json" "$WORK/studio.log" --lang en
# Fit the route to the window, then open the View menu from the keyboard.
xdotool key --clearmodifiers ctrl+0; pause 0.5
windows_before="$(xdotool search --onlyvisible --pid "$SPID" | wc -l)"
xdotool key --clearmodifiers alt+v; pause 0.8
windows_after="$(xdotool search --onlyvisible --pid "$SPID" | wc -l)"
"$GRAB" "$SHOTS/wfstudio-x11-english.png" >/dev/null
echo "visible windows of wfstudio before Alt+V: $windows_before, with the menu open: $windows_after"
[ "$windows_after" -gt "$windows_before" ] || { echo "Alt+V opened no menu"; exit 1; }
xdotool key --clearmodifiers Escape; pause 0.3
xdotool key --clearmodifiers Escape; pause 0.3

# The search bar in English: Ctrl+F, the press-fit station's identifier and
# Enter locate node 9 (压装轴承), the only node at it; the screen is kept,
# and a rename by F2 then saved shows the located node was selected.
before="$(stat -c %Y.%s "$WORK/route.json")"
xdotool mousemove --sync $((X + 260)) $((Y + 120)) click 1; pause
xdotool key --clearmodifiers ctrl+f; pause
xdotool type --delay 60 ST-AS-01; pause
xdotool key --clearmodifiers Return; pause 0.6
"$GRAB" "$SHOTS/wfstudio-x11-english-search.png" >/dev/null
xdotool key --clearmodifiers Escape; pause
xdotool key --clearmodifiers F2; pause 0.5
xdotool type --delay 40 FOUND; pause 0.2
xdotool key --clearmodifiers Return; pause
save_and_wait "$WORK/route.json" "$before"
found="$(saved_names "$WORK/route.json" 9)"
[ "$found" = "FOUND" ] || { echo "the English search did not select node 9: $found"; exit 1; }

# A new route (the route is saved: nothing to ask) is titled in English.
xdotool key --clearmodifiers ctrl+n
timeout 10 xdotool search --sync --onlyvisible --name "Untitled route" >/dev/null ||
  { echo "no English title after Ctrl+N: $(xdotool getwindowname "$WID")"; exit 1; }
echo "title: $(xdotool getwindowname "$WID")"

quit_studio "$WORK/studio.log"
echo "1 passed, 0 failed"
