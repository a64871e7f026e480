#!/usr/bin/env python3
"""Writes examples/sample-route.json: the route of a gearbox housing, twelve
operations in a row with the work steps of four of them nested under them."""
import json
import os

OPS = [
    ("毛坯检验", "ST-QC-02", "st_vision.png"),
    ("粗铣底面", "ST-MC-02", "st_mill.bmp"),
    ("钻定位孔", "ST-MC-02", "st_mill.bmp"),
    ("精铣端面", "ST-MC-02", "st_mill.bmp"),
    ("镗轴承孔", "ST-MC-01", "st_lathe.bmp"),
    ("攻丝", "ST-MC-01", "st_lathe.bmp"),
    ("去毛刺", "ST-MC-03", "st_deburr.bmp"),
    ("清洗", "", "node_l.bmp"),
    ("压装轴承", "ST-AS-01", "st_press.bmp"),
    ("涂胶封合", "ST-AS-03", "st_glue.png"),
    ("拧紧端盖", "ST-AS-02", "st_torque.bmp"),
    ("气密检测", "ST-QC-01", "st_leak.bmp"),
]
STEPS = {
    4: ["装夹找正", "粗镗", "精镗"],
    8: ["涂油", "压入"],
    10: ["预拧", "终拧"],
    11: ["充气", "保压", "检漏"],
}
SIZE = 48

next_id = 1


def new_id():
    global next_id
    value = str(next_id)
    next_id += 1
    return value


def font():
    return {"charset": 134, "height": -13, "width": 0, "weight": 400, "italic": 0,
            "strikethrough": 0, "underline": 0, "quality": 1, "family": "宋体"}


def node(name, objtype, serial, x, y, image, station):
    return {
        "id": new_id(), "name": name, "element_type": 0, "__objecttype__": objtype,
        "SerialNo": serial, "station_id": station, "TextPosition": 1 if objtype == 0 else 0,
        "image": {"image": image}, "FontColor": 0, "Font": font(),
        "Location": [x, y], "RectShape": [x, y, y + SIZE, x + SIZE], "Size": [0, 0],
        "description": "",
    }


def line(start, end, draw_type=0, color=250):
    return {
        "id": new_id(), "name": "", "element_type": 1, "__objecttype__": 2,
        "StartID": start["id"], "EndID": end["id"], "LineType": 0, "LineColor": color,
        "LineWidth": 1, "DrawLineType": draw_type, "FontColor": 0, "Font": font(),
        "StartPoint": [0, 0], "EndPoint": [0, 0], "ListPoint": [], "Size": [0, 0],
    }


ops = []
lines = []
step_serial = 0
for i, (name, station, image) in enumerate(OPS):
    row, col = divmod(i, 6)
    x = 280 + (col if row == 0 else 5 - col) * 230
    y = 90 if row == 0 else 470
    op = node(name, 0, i + 1, x, y, image, station)
    op["Next"] = []
    ops.append(op)

# The steps of an operation form a chain that ends beside the operation and
# leads into it with one vertical turn. Under the upper row the chain runs
# left to right and turns up into the operation from below (its caption then
# goes above it); over the lower row, whose operations run right to left, the
# chain runs right to left and turns down into the operation from above.
for i, op in enumerate(ops):
    if i not in STEPS:
        continue
    names = STEPS[i]
    x0, y0 = op["Location"]
    below = i < 6
    sy = y0 + 150 if below else y0 - 130
    steps = []
    for k, sname in enumerate(names):
        step_serial += 1
        offset = 100 + 62 * (len(names) - 1 - k)
        sx = x0 - offset if below else x0 + offset - 20
        steps.append(node(sname, 1, step_serial, sx, sy, "step_l.bmp", ""))
    if below:
        op["TextPosition"] = 0
    op["Next"] = steps
    for a, b in zip(steps, steps[1:]):
        lines.append(line(a, b, 0, 0x00A05000))
    lines.append(line(steps[-1], op, 2 if below else 1, 0x00A05000))

for a, b in zip(ops, ops[1:]):
    lines.append(line(a, b, 0))

doc = {
    "ProcessName": "减速器壳体加工装配工艺路线",
    "ProcessVersion": "A.3",
    "Product": {"code": "JSQ-KT-200", "name": "减速器壳体"},
    "WorkNodes": ops,
    "WorkLines": lines,
}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "sample-route.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=2)
    f.write("\n")
print(out)
