#!/usr/bin/env bash
# wfstudio's overview dock in a real X server (Xvfb started here, the real
# pointer through xdotool): the sample route opened and zoomed in, a click
# in the overview away from its rectangle moves the canvas there (the
# rectangle, placed from the canvas's scroll position, comes to the click),
# and a drag takes it on to where the button is let go. The window with the
# dock is left in wfstudio-x11-overview.png.
#
#   studio-overview-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"; SHOTS="${WF_SCREENSHOT_DIR:-$4}"
FIRST_DISPLAY=170
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

# shellcheck source=studio-session.sh
source "$(dirname "$0")/studio-session.sh"
cp "$SRC/examples/sample-route.json" "$WORK/route.json"
start_studio "$WORK/route.json" "$WORK/studio.log"

# The overview's rectangle (its red outline) and its nodes (their fill):
# count, left, top, right, bottom on the screen.
RECT=d03030; NODES=c8d4e8
box() { "$GRAB" "$WORK/grab.png" "$1" box; }
centre() { read -r _ l t r b <<<"$1"; echo $(((l + r) / 2)) $(((t + b) / 2)); }

xdotool key --clearmodifiers ctrl+equal; pause
xdotool key --clearmodifiers ctrl+equal; pause 0.5
read -r n nl nt nr nb <<<"$(box $NODES)"
[ "$n" -gt 0 ] || { echo "the overview shows no nodes"; cp "$WORK/grab.png" /tmp/studio-overview-x11-failed.png; exit 1; }
r0="$(box $RECT)"; read -r c0x c0y <<<"$(centre "$r0")"
[ "${r0%% *}" -gt 0 ] || { echo "the overview shows no rectangle"; exit 1; }
echo "nodes in the overview: $nl,$nt - $nr,$nb; the rectangle's centre: $c0x,$c0y"

# A click on the far side of the drawing from the rectangle.
if [ "$c0x" -lt $(((nl + nr) / 2)) ]; then tx=$((nr - (nr - nl) / 6)); else tx=$((nl + (nr - nl) / 6)); fi
ty=$(((nt + nb) / 2))
at "$tx" "$ty"; xdotool click 1; pause 0.5
read -r c1x c1y <<<"$(centre "$(box $RECT)")"
echo "clicked $tx,$ty: the rectangle's centre went to $c1x,$c1y"
python3 - "$c0x" "$c0y" "$c1x" "$c1y" "$tx" "$ty" <<'PY' || { echo "the click did not move the view"; exit 1; }
import sys
x0, y0, x1, y1, tx, ty = map(int, sys.argv[1:])
before, after = abs(tx - x0) + abs(ty - y0), abs(tx - x1) + abs(ty - y1)
# At the drawing's edge the canvas stops scrolling: nearer, and well moved.
sys.exit(0 if after < before and abs(x1 - x0) > 20 else 1)
PY

# A drag from there back across the middle.
mx=$(((nl + nr) / 2)); my=$(((nt + nb) / 2))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do at $((tx + (mx - tx) * step / 6)) $((ty + (my - ty) * step / 6)); pause 0.05; done
xdotool mouseup 1; pause 0.5
read -r c2x c2y <<<"$(centre "$(box $RECT)")"
echo "dragged to $mx,$my: the rectangle's centre went to $c2x,$c2y"
[ $((c2x > mx ? c2x - mx : mx - c2x)) -le 3 ] && [ $((c2y > my ? c2y - my : my - c2y)) -le 3 ] ||
  { echo "the drag did not take the view along"; exit 1; }
"$GRAB" "$SHOTS/wfstudio-x11-overview.png" >/dev/null

quit_studio "$WORK/studio.log"
echo "1 passed, 0 failed"
