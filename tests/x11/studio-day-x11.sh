#!/usr/bin/env bash
# A planner's day in wfstudio in a real X server (Xvfb started here, the
# real pointer and keyboard through xdotool): two operations and a work
# step drawn from the keyboard's palette keys, the second operation renamed
# by F2, the first and its step selected by a click and a Ctrl+click,
# copied and pasted at the pointer and joined after the renamed one, the
# view zoomed with the zoom box, and the route saved with Ctrl+S and
# compared with what was done.
#
#   studio-day-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"; SHOTS="${WF_SCREENSHOT_DIR:-$4}"
FIRST_DISPLAY=120
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
# shellcheck source=studio-session.sh
source "$(dirname "$0")/studio-session.sh"

printf '{"ProcessName":"day","WorkNodes":[],"WorkLines":[]}' >"$WORK/day.json"
before="$(stat -c %Y.%s "$WORK/day.json")"
start_studio "$WORK/day.json" "$WORK/studio.log"
drag() {  # x1 y1 x2 y2, in six steps
  at "$1" "$2"; xdotool mousedown 1
  for step in 1 2 3 4 5 6; do at $(($1 + ($3 - $1) * step / 6)) $(($2 + ($4 - $2) * step / 6)); pause 0.05; done
  xdotool mouseup 1; pause
}
# Node centres on the screen: operations A and B, the step C under A, and
# P, where the copy goes. A click 12 pixels off a centre misses the lines.
AX=$((X + WIDTH / 2 - 160)); AY=$((Y + HEIGHT / 3 - 60))
BX=$((X + WIDTH / 2 + 80)); BY=$AY
CX=$AX; CY=$((AY + 160))
PX=$((BX - 40)); PY=$((CY + 40))

xdotool key --clearmodifiers alt+1; pause 0.2
at "$AX" "$AY"; xdotool click 1; pause
at "$BX" "$BY"; xdotool click 1; pause
xdotool key --clearmodifiers alt+2; pause 0.2
at "$CX" "$CY"; xdotool click 1; pause
xdotool key --clearmodifiers alt+3; pause 0.2
drag "$CX" "$CY" "$AX" "$AY"
drag "$AX" "$AY" "$BX" "$BY"
at $((AX + 60)) $((CY + 150)); xdotool click 3; pause

# F2 renames the selected operation: the old name is selected, typing replaces it.
at $((BX + 12)) $((BY + 12)); xdotool click 1; pause
xdotool key --clearmodifiers F2; pause 0.5
"$GRAB" "$SHOTS/wfstudio-x11-rename.png" >/dev/null
xdotool type --delay 40 OP20; pause 0.2
"$GRAB" "$SHOTS/wfstudio-x11-renaming.png" >/dev/null
xdotool key --clearmodifiers Return; pause

# A click and a Ctrl+click select the operation and its step; Ctrl+C, then
# Ctrl+V with the pointer at P pastes them there.
at $((AX + 12)) $((AY + 12)); xdotool click 1; pause
at $((CX + 12)) $((CY + 12)); xdotool keydown ctrl click 1 keyup ctrl; pause
xdotool key --clearmodifiers ctrl+c; pause 0.2
at "$PX" "$PY"; pause 0.2
xdotool key ctrl+v; pause
# The copy's operation follows the renamed one, so that the route has one
# end and saves as a route.
xdotool key --clearmodifiers alt+3; pause 0.2
drag $((BX)) $((BY)) $((PX + 24)) $((PY + 24))
at $((AX + 200)) $((CY + 200)); xdotool click 3; pause

# The zoom box round the first operation and its step.
at $((AX + 200)) $((CY + 200)); pause 0.2
nodes_before="$("$GRAB" "$WORK/before.png" 46648c)"
xdotool key --clearmodifiers ctrl+shift+b; pause 0.2
at $((AX - 40)) $((AY - 40)); xdotool mousedown 1
for step in 1 2 3 4 5 6; do at $((AX - 40 + 120 * step / 6)) $((AY - 40 + 240 * step / 6)); pause 0.05; done
pause 0.3
"$GRAB" "$SHOTS/wfstudio-x11-zoom-box.png" >/dev/null
xdotool mouseup 1; pause 0.5
nodes_after="$("$GRAB" "$SHOTS/wfstudio-x11-zoomed.png" 46648c)"
echo "node picture pixels before the zoom box: $nodes_before, after: $nodes_after"
[ "$nodes_after" -gt $((nodes_before * 5 / 4)) ] || { echo "the zoom box did not zoom"; exit 1; }
at $((AX + 200)) $((CY + 200)); xdotool click 3; pause

"$GRAB" "$WORK/before-save.png" >/dev/null
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 50); do [ "$(stat -c %Y.%s "$WORK/day.json")" != "$before" ] && break; sleep 0.1; done
saved="$(python3 - "$WORK/day.json" $((PX - AX)) $((PY - AY)) <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
dx, dy = int(sys.argv[2]), int(sys.argv[3])
ops = doc["WorkNodes"]
steps = {s["id"]: s for op in ops for s in op.get("Next", [])}
names = sorted(op["name"] for op in ops)
lines = {(l["StartID"], l["EndID"]) for l in doc["WorkLines"]}
if len(ops) < 3:
    print("wrong", len(ops), "operations saved")
    sys.exit(0)
a, b = ops[0], ops[1]
copies = [op for op in ops[2:] if len(op.get("Next", [])) == 1]
ok = (len(ops) == 3 and len(steps) == 2 and b["name"] == "OP20" and len(copies) == 1 and
      (a["Next"][0]["id"], a["id"]) in lines and (a["id"], b["id"]) in lines and
      (copies[0]["Next"][0]["id"], copies[0]["id"]) in lines and
      (b["id"], copies[0]["id"]) in lines and len(lines) == 4)
# "RectShape" is left, top, bottom, right. A node is placed centred on the
# click, so the first operation's centre is where A was clicked; the copy's
# box has its top-left corner where the pointer was.
def box(nodes):
    return (min(n["RectShape"][0] for n in nodes), min(n["RectShape"][1] for n in nodes))
l, t, btm, r = a["RectShape"]
centre = (l + (r - l) // 2, t + (btm - t) // 2)
corner = box([copies[0], copies[0]["Next"][0]])
moved = [corner[0] - centre[0], corner[1] - centre[1]]
print("ok" if ok else "wrong", len(ops), len(steps), len(lines), b["name"],
      "at pointer" if moved == [dx, dy] else "moved %s, not %s" % (moved, [dx, dy]))
PY
)"
echo "saved: $saved"
[ "$saved" = "ok 3 2 4 OP20 at pointer" ] || {
  echo "the saved route is not what was done (the screen before the save: /tmp/studio-day-x11-failed.png)"
  cp "$WORK/before-save.png" /tmp/studio-day-x11-failed.png; cat "$WORK/day.json"; exit 1; }

# Fit (Ctrl+0) shows the drawing's box; the PNG export's dialog opens
# beside the route with its name, Return takes it and the scale 1.
xdotool key --clearmodifiers ctrl+0; pause 0.5
"$GRAB" "$SHOTS/wfstudio-x11-fitted.png" >/dev/null
xdotool key --clearmodifiers ctrl+shift+e
pause 1
xdotool key --clearmodifiers Return; pause 1
xdotool key --clearmodifiers Return
for _ in $(seq 50); do [ -s "$WORK/day.png" ] && break; sleep 0.1; done
[ -s "$WORK/day.png" ] || { echo "the export did not write day.png beside the route"; cat "$WORK/studio.log"; exit 1; }
cp "$WORK/day.png" "$SHOTS/wfstudio-export-fitted.png"
echo "exported: $(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$WORK/day.png")"

# Without a window manager the keyboard stays where the dialogs were.
xdotool windowfocus --sync "$WID"
quit_studio "$WORK/studio.log"
echo "1 passed, 0 failed"
