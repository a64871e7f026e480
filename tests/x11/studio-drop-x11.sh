#!/usr/bin/env bash
# wfstudio in a real X server (Xvfb started here, the real pointer and
# keyboard through xdotool): an operation placed by Alt+1 and a click, a
# second one dragged from the palette onto the canvas (the button held,
# the pointer moved in steps, released over the canvas), the two joined,
# both selected and their common description edited once in the
# properties dock (the line added to the selection afterwards shows it as
# mixed), then the route saved with Ctrl+S and compared: the dropped
# operation lies where it was dropped and both have the text.
#
#   studio-drop-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"; SHOTS="${WF_SCREENSHOT_DIR:-$4}"
FIRST_DISPLAY=140
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
# shellcheck source=studio-session.sh
source "$(dirname "$0")/studio-session.sh"

printf '{"ProcessName":"drop","WorkNodes":[],"WorkLines":[]}' >"$WORK/drop.json"
before="$(stat -c %Y.%s "$WORK/drop.json")"
start_studio "$WORK/drop.json" "$WORK/studio.log"

fail() { echo "$1 (the screen: /tmp/studio-drop-x11-failed.png)"; "$GRAB" /tmp/studio-drop-x11-failed.png >/dev/null || true; cat "$WORK/studio.log"; exit 1; }
# Operation A placed by a click, P where the palette's operation is dropped.
AX=$((X + WIDTH / 2 - 160)); AY=$((Y + HEIGHT / 3 - 40))
PX=$((X + WIDTH / 2 + 60)); PY=$((AY + 130))

xdotool key --clearmodifiers alt+1; pause 0.2
at "$AX" "$AY"; xdotool click 1; pause
xdotool key --clearmodifiers Escape; pause 0.2

# The palette's operation entry is its gear picture in the palette's column.
read -r gear EX EY <<<"$("$GRAB" "$WORK/palette.png" 46648c "$X" $((Y + 50)) $((X + 200)) $((Y + 220)))"
[ "$gear" -gt 50 ] || fail "no operation entry in the palette"
at "$EX" "$EY"; xdotool mousedown 1; pause 0.1
for step in $(seq 1 12); do
  at $((EX + (PX - EX) * step / 12)) $((EY + (PY - EY) * step / 12)); pause 0.05
done
pause 0.3
"$GRAB" "$SHOTS/wfstudio-x11-palette-drag.png" >/dev/null
xdotool mouseup 1; pause 0.5

# A line joins them, so that the route saves as a route.
xdotool key --clearmodifiers alt+3; pause 0.2
at "$AX" "$AY"; xdotool mousedown 1
for step in 1 2 3 4 5 6; do at $((AX + (PX - AX) * step / 6)) $((AY + (PY - AY) * step / 6)); pause 0.05; done
xdotool mouseup 1; pause
at $((AX + 40)) $((PY + 160)); xdotool click 3; pause

# Both selected (a click beside each centre, off the line), then the dock's
# first common row below its group, the description, edited by a double
# click on its value: the grid's rows alternate white and f7f7f7.
at $((AX - 12)) $((AY + 12)); xdotool click 1; pause
at $((PX + 12)) $((PY + 12)); xdotool keydown ctrl click 1 keyup ctrl; pause 0.5
VX=$((X + WIDTH - 60))
row="$("$GRAB" "$WORK/dock.png" --column "$VX" $((Y + 50)) $((Y + HEIGHT - 60)) | python3 -c '
import sys
rows = [l.split() for l in sys.stdin]
state, start = 0, None
for y, colour in rows:
    y = int(y)
    if state == 0 and colour == "b8b8b8": state = 1       # the header
    elif state == 1 and colour == "ffffff": state = 2     # the group row
    elif state == 2 and colour == "f7f7f7": state, start = 3, y
    elif state == 3 and colour != "f7f7f7":
        print((start + y) // 2); break
')"
[ -n "$row" ] || fail "no rows in the properties dock"
at "$VX" "$row"; xdotool click --repeat 2 --delay 80 1; pause 0.5
xdotool type --delay 40 x11; pause 0.2
xdotool key --clearmodifiers Return; pause 0.3
# From the grid to 还原, then to 应用, which the space bar presses.
xdotool key --clearmodifiers Tab Tab space; pause 0.5
# The line added to the selection: the description, now differing, shows
# as mixed.
at $(((AX + PX) / 2)) $(((AY + PY) / 2)); xdotool keydown ctrl click 1 keyup ctrl; pause 0.5
"$GRAB" "$SHOTS/wfstudio-x11-common-rows.png" >/dev/null

xdotool key --clearmodifiers ctrl+s
for _ in $(seq 50); do [ "$(stat -c %Y.%s "$WORK/drop.json")" != "$before" ] && break; sleep 0.1; done
saved="$(python3 - "$WORK/drop.json" $((PX - AX)) $((PY - AY)) <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
want = [int(sys.argv[2]), int(sys.argv[3])]
ops = doc["WorkNodes"]
if len(ops) != 2:
    print("wrong", len(ops), "operations saved")
    sys.exit(0)
# "RectShape" is left, top, bottom, right; both are placed centred.
def centre(n):
    l, t, b, r = n["RectShape"]
    return [l + (r - l) // 2, t + (b - t) // 2]
a, p = sorted(ops, key=lambda n: centre(n)[0])
moved = [centre(p)[0] - centre(a)[0], centre(p)[1] - centre(a)[1]]
texts = sorted(n.get("description", "") for n in ops)
print("at drop point" if moved == want else "dropped %s from A, not %s" % (moved, want),
      len(doc["WorkLines"]), " ".join(texts))
PY
)"
echo "saved: $saved"
[ "$saved" = "at drop point 1 x11 x11" ] || { cat "$WORK/drop.json"; fail "the saved route is not what was done"; }

quit_studio "$WORK/studio.log"
echo "1 passed, 0 failed"
