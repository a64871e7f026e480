#!/usr/bin/env bash
# wfstudio in a real X server: Xvfb started here, wfstudio on a route of
# its own, the real pointer and keyboard driven with xdotool. Ctrl+B shows
# the product-line order badges (read back from the screen), Ctrl+S saves
# the route in the library's order, Ctrl+Q ends the program. Then, on an
# empty route, two operations are placed and connected by mouse and saved.
#
#   studio-x11.sh WFSTUDIO SCREEN_GRAB SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail
STUDIO="$1"; GRAB="$2"; SRC="$3"; SHOTS="${WF_SCREENSHOT_DIR:-$4}"
FIRST_DISPLAY=90
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
# shellcheck source=studio-session.sh
source "$(dirname "$0")/studio-session.sh"


# Two operations and a work step leading into the second, stored flat: the
# saved document nests the step under its operation.
python3 - "$WORK/route.json" <<'PY'
import json, sys
def node(i, name, kind, x, y, image):
    return {"id": i, "name": name, "element_type": 0, "__objecttype__": kind,
            "image": {"image": image}, "Location": [x, y], "RectShape": [x, y, y + 48, x + 48]}
doc = {"ProcessName": "x11", "WorkNodes": [
    node("1", "下料", 0, 80, 80, "node_l.bmp"),
    node("2", "装配", 0, 320, 80, "node_l.bmp"),
    node("3", "预装", 1, 200, 240, "step_l.bmp")],
  "WorkLines": [{"id": "4", "StartID": "1", "EndID": "2"}, {"id": "5", "StartID": "3", "EndID": "2"}]}
json.dump(doc, open(sys.argv[1], "w"), ensure_ascii=False)
PY
before="$(stat -c %Y.%s "$WORK/route.json")"

start_studio "$WORK/route.json" "$WORK/studio.log"
# The real pointer over the canvas, then the keyboard.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 3))
sleep 0.3
badges_before="$("$GRAB" "$WORK/before.png" 1e6ec8)"
xdotool key --clearmodifiers ctrl+b
sleep 0.5
badges_after="$("$GRAB" "$WORK/shot.png" 1e6ec8)"
echo "badge pixels before Ctrl+B: $badges_before, after: $badges_after"
[ "$badges_before" -eq 0 ] && [ "$badges_after" -gt 50 ] || { echo "Ctrl+B did not show the order badges"; exit 1; }
cp "$WORK/shot.png" "$SHOTS/wfstudio-x11.png"

save_and_wait "$WORK/route.json" "$before"
order="$(python3 - "$WORK/route.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
print(" ".join(n["id"] + "[" + " ".join(s["id"] for s in n.get("Next", [])) + "]" for n in doc["WorkNodes"]),
      doc.get("ProcessName"))
PY
)"
echo "saved: $order"
[ "$order" = "1[] 2[3] x11" ] || { echo "Ctrl+S did not save the ordered route"; cat "$WORK/studio.log"; exit 1; }

quit_studio "$WORK/studio.log"
# An empty route: Alt+1 makes the operation the active item, two clicks on
# the canvas place two, Alt+3 and a drag from the first to the second
# connect them, a right click ends drawing, Ctrl+S saves.
printf '{"ProcessName":"drawn","WorkNodes":[],"WorkLines":[]}' >"$WORK/drawn.json"
before="$(stat -c %Y.%s "$WORK/drawn.json")"
start_studio "$WORK/drawn.json" "$WORK/studio2.log"
AX=$((X + WIDTH / 2 - 120)); BX=$((X + WIDTH / 2 + 120)); RY=$((Y + HEIGHT / 3))
xdotool key --clearmodifiers alt+1
sleep 0.2
for px in "$AX" "$BX"; do
  xdotool mousemove --sync "$px" "$RY" click 1
  sleep 0.3
done
xdotool key --clearmodifiers alt+3
sleep 0.2
xdotool mousemove --sync "$AX" "$RY" mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((AX + (BX - AX) * step / 6)) "$RY"
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --sync "$AX" $((RY + 200)) click 3
sleep 0.3
"$GRAB" "$SHOTS/wfstudio-x11-drawn.png" 000000 >/dev/null
save_and_wait "$WORK/drawn.json" "$before"
drawn="$(python3 - "$WORK/drawn.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
nodes, lines = doc["WorkNodes"], doc["WorkLines"]
ends = [(l["StartID"], l["EndID"]) for l in lines]
ids = [n["id"] for n in nodes]
print(len(nodes), len(lines), "connected" if ends == [(ids[0], ids[1])] else "not connected",
      " ".join(str(n.get("__objecttype__")) for n in nodes), doc.get("ProcessName"))
PY
)"
echo "drawn and saved: $drawn"
[ "$drawn" = "2 1 connected 0 0 drawn" ] || { echo "the drawn route was not saved as drawn"; cat "$WORK/studio2.log"; exit 1; }
quit_studio "$WORK/studio2.log"

# A route the rules refuse (two operations, no line): Ctrl+S shows the
# draft dialog with its problems, and Return (保存为草稿, the default
# button) writes the route as it stands, marked a draft.
printf '{"ProcessName":"half","WorkNodes":[{"id":"1","name":"下料","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},"Location":[80,80],"RectShape":[80,80,128,128]},{"id":"2","name":"装配","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},"Location":[320,80],"RectShape":[320,80,368,128]}],"WorkLines":[]}' >"$WORK/half.json"
before="$(stat -c %Y.%s "$WORK/half.json")"
start_studio "$WORK/half.json" "$WORK/studio3.log"
xdotool key --clearmodifiers ctrl+s
DID="$(timeout 10 xdotool search --sync --onlyvisible --name "路线未通过检查" | head -n 1)"
[ -n "$DID" ] || { echo "Ctrl+S on a refused route showed no draft dialog"; cat "$WORK/studio3.log"; exit 1; }
sleep 0.5
"$GRAB" "$SHOTS/wfstudio-x11-draft.png" >/dev/null
xdotool windowfocus --sync "$DID" key --clearmodifiers Return
for _ in $(seq 50); do [ "$(stat -c %Y.%s "$WORK/half.json")" != "$before" ] && break; sleep 0.1; done
draft="$(python3 - "$WORK/half.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
print(doc.get("__draft__"), len(doc["WorkNodes"]), len(doc["WorkLines"]), doc.get("ProcessName"))
PY
)"
echo "saved as a draft: $draft"
[ "$draft" = "True 2 0 half" ] || { echo "the refused route was not saved as a draft"; cat "$WORK/studio3.log"; exit 1; }
xdotool search --onlyvisible --name "half.json（草稿）" >/dev/null || { echo "the title does not say 草稿"; exit 1; }
xdotool windowfocus --sync "$WID"
quit_studio "$WORK/studio3.log"
echo "3 passed, 0 failed"
