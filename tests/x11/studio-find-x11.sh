#!/usr/bin/env bash
# Finding one's way in wfstudio in a real X server (Xvfb started here, the
# real keyboard through xdotool): on the sample route, Ctrl+F, a station's
# identifier typed in lower case and Enter select the one node at that
# station; Escape gives the keyboard back to the canvas, where F2 renames
# the node found, Tab goes on to the next node in product-line order and F2
# renames that one too. Ctrl+S saves, and the saved route must show both
# names on the nodes expected. The window with the search bar open, and
# with the node Tab went to framed, is written to the screenshot folder.
#
#   studio-find-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"; SHOTS="${WF_SCREENSHOT_DIR:-$4}"
FIRST_DISPLAY=150
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
# shellcheck source=studio-session.sh
source "$(dirname "$0")/studio-session.sh"

cp "$SRC/examples/sample-route.json" "$WORK/find.json"
before="$(stat -c %Y.%s "$WORK/find.json")"
start_studio "$WORK/find.json" "$WORK/studio.log"

# The canvas has the keyboard after a click on its empty top-left corner.
xdotool mousemove --sync $((X + 260)) $((Y + 120)) click 1; pause

# "st-as-01" is the press-fit station's identifier, in the other case:
# node 9 (压装轴承) alone stands at it.
xdotool key --clearmodifiers ctrl+f; pause
xdotool type --delay 60 st-as-01; pause
xdotool key --clearmodifiers Return; pause 0.6
"$GRAB" "$SHOTS/wfstudio-x11-search.png" >/dev/null
xdotool key --clearmodifiers Escape; pause

xdotool key --clearmodifiers F2; pause 0.5
xdotool type --delay 40 FOUND; pause 0.2
xdotool key --clearmodifiers Return; pause
# In product-line order 11 (拧紧端盖) follows 9.
xdotool key --clearmodifiers Tab; pause
"$GRAB" "$SHOTS/wfstudio-x11-tab.png" >/dev/null
xdotool key --clearmodifiers F2; pause 0.5
xdotool type --delay 40 NEXT; pause 0.2
xdotool key --clearmodifiers Return; pause

save_and_wait "$WORK/find.json" "$before"
names="$(saved_names "$WORK/find.json" 9 11)"
echo "saved names of 9 and 11: $names"
[ "$names" = "FOUND NEXT" ] || {
  echo "the search or Tab did not select the nodes expected"; cat "$WORK/studio.log"; exit 1; }

quit_studio "$WORK/studio.log"
echo "1 passed, 0 failed"
