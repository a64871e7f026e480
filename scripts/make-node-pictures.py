#!/usr/bin/env python3
"""Draws the node pictures of the bundled configuration.

Writes 48 x 48 pictograms into config/ComponentCfg/AssemblyProcess/wf_images:
the generic operation and work step pictures and one per station of the
catalogue. Bitmaps are drawn on white, the key colour that the canvas leaves
out; PNG pictures have a transparent background and soft (alpha) edges.
Only the Python standard library is used, so the pictures can be rebuilt
anywhere:  python3 scripts/make-node-pictures.py [output-folder]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 48


class Canvas:
    """RGBA picture; shapes are given as inside-tests on continuous
    coordinates and sampled 4 x 4 per pixel. Bitmaps take a sample majority
    (hard edges, so the white key stays exact); PNGs keep the coverage."""

    def __init__(self, soft):
        self.soft = soft
        self.px = [[(255, 255, 255, 0 if soft else 255)] * SIZE for _ in range(SIZE)]

    def fill(self, inside, color):
        r, g, b = color
        for y in range(SIZE):
            for x in range(SIZE):
                hits = sum(1 for sy in range(4) for sx in range(4)
                           if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4))
                if not hits:
                    continue
                cov = hits / 16
                if not self.soft:
                    if cov < 0.5:
                        continue
                    cov = 1.0
                dr, dg, db, da = self.px[y][x]
                da /= 255
                a = cov + da * (1 - cov)
                mix = lambda s, d: round((s * cov + d * da * (1 - cov)) / a) if a else 0
                self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), round(a * 255))

    # Shapes.
    def circle(self, cx, cy, rad, color):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad, color)

    def ring(self, cx, cy, r0, r1, color):
        self.fill(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1, color)

    def rect(self, x0, y0, x1, y1, color):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color)

    def line(self, x0, y0, x1, y1, width, color):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy or 1)))
            return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
        self.fill(inside, color)

    def polygon(self, pts, color):
        def inside(x, y):
            c = False
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    c = not c
            return c
        self.fill(inside, color)

    def gear(self, cx, cy, r_in, r_out, teeth, color):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            a = math.atan2(y - cy, x - cx) * teeth / (2 * math.pi)
            tooth = (a - math.floor(a)) < 0.5
            return d <= (r_out if tooth else r_in)
        self.fill(inside, color)

    # Files.
    def save_bmp(self, path):
        row = SIZE * 3
        pad = (4 - row % 4) % 4
        data = bytearray()
        for y in reversed(range(SIZE)):
            for x in range(SIZE):
                r, g, b, _ = self.px[y][x]
                data += bytes((b, g, r))
            data += b"\0" * pad
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        write_atomically(path, header + info + bytes(data))

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(c for p in self.px[y] for c in p) for y in range(SIZE))
        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        write_atomically(path, png)


def write_atomically(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


STEEL = (70, 100, 140)
DARK = (40, 48, 60)
ORANGE = (230, 120, 30)
GREEN = (40, 150, 80)
BLUE = (40, 110, 200)
GREY = (150, 155, 160)
RED = (200, 40, 40)
YELLOW = (240, 190, 30)


def node(c):       # generic operation: a gear
    c.gear(24, 24, 15, 20, 10, STEEL)
    c.circle(24, 24, 7, (255, 255, 255))
    c.ring(24, 24, 7, 9, DARK)


def step(c):       # work step: a tab with a forward chevron
    c.rect(5, 10, 43, 38, GREEN)
    c.polygon([(16, 15), (26, 24), (16, 33), (21, 33), (31, 24), (21, 15)], (250, 250, 250))
    c.polygon([(26, 15), (36, 24), (26, 33), (31, 33), (41, 24), (31, 15)], (250, 250, 250))


def lathe(c):      # headstock, chuck, workpiece and tool
    c.rect(3, 12, 14, 36, STEEL)
    c.rect(14, 16, 19, 32, DARK)
    c.rect(19, 20, 40, 28, GREY)
    c.rect(40, 22, 45, 26, DARK)
    c.polygon([(27, 29), (33, 29), (30, 36)], ORANGE)
    c.rect(28, 36, 32, 44, ORANGE)
    c.rect(2, 40, 46, 44, DARK)


def mill(c):       # spindle with a toothed cutter above a table
    c.rect(18, 2, 30, 14, STEEL)
    c.rect(21, 14, 27, 20, DARK)
    c.gear(24, 25, 5, 8, 8, ORANGE)
    c.rect(8, 34, 40, 38, GREY)
    c.rect(4, 38, 44, 44, DARK)


def deburr(c):     # grinding wheel with sparks
    c.circle(20, 22, 15, GREY)
    c.ring(20, 22, 12, 15, DARK)
    c.circle(20, 22, 4, DARK)
    for dx, dy in ((36, 30), (42, 26), (40, 36), (45, 33)):
        c.line(31, 32, dx, dy, 1.6, ORANGE)
    c.rect(24, 38, 46, 43, STEEL)


def press(c):      # C frame pressing a ram onto a part
    c.rect(4, 4, 12, 44, STEEL)
    c.rect(4, 4, 40, 11, STEEL)
    c.rect(4, 38, 40, 44, STEEL)
    c.rect(26, 11, 32, 22, DARK)
    c.rect(21, 22, 37, 26, RED)
    c.rect(22, 32, 36, 38, ORANGE)
    c.polygon([(29, 27), (25, 30), (33, 30)], RED)


def torque(c):     # hexagon nut with a turning arrow
    hexagon = [(24 + 11 * math.cos(math.pi / 3 * i), 26 + 11 * math.sin(math.pi / 3 * i)) for i in range(6)]
    c.polygon(hexagon, STEEL)
    c.circle(24, 26, 4.5, (255, 255, 255))
    c.fill(lambda x, y: 15.5 ** 2 <= (x - 24) ** 2 + (y - 26) ** 2 <= 19 ** 2 and y < 22, BLUE)
    c.polygon([(39, 16), (46, 24), (36, 25)], BLUE)


def glue(c):       # glue nozzle with a drop (soft edges)
    c.rect(16, 2, 32, 16, GREY)
    c.polygon([(18, 16), (30, 16), (26, 28), (22, 28)], DARK)
    c.fill(lambda x, y: (x - 24) ** 2 + (y - 38) ** 2 <= 49 or
           (y < 38 and y > 29 and abs(x - 24) <= (y - 29) * 0.75), YELLOW)
    c.rect(6, 44, 42, 46, STEEL)


def leak(c):       # pressure gauge above rising bubbles
    c.circle(24, 20, 15, DARK)
    c.circle(24, 20, 12, (250, 250, 250))
    c.line(24, 20, 32, 13, 2.2, RED)
    c.circle(24, 20, 2.5, DARK)
    for x, y, r in ((15, 42, 3), (24, 39, 2.2), (33, 43, 2.6)):
        c.ring(x, y, r - 1.2, r, BLUE)


def vision(c):     # camera looking at a part (soft edges)
    c.polygon([(6, 10), (32, 10), (32, 28), (6, 28)], DARK)
    c.rect(32, 14, 40, 24, GREY)
    c.circle(19, 19, 6, BLUE)
    c.circle(19, 19, 2.5, (230, 240, 255))
    c.polygon([(40, 16), (46, 34), (30, 34)], (120, 180, 240))
    c.rect(22, 36, 46, 42, ORANGE)


PICTURES = [
    ("node_l.bmp", node), ("step_l.bmp", step),
    ("st_lathe.bmp", lathe), ("st_mill.bmp", mill), ("st_deburr.bmp", deburr),
    ("st_press.bmp", press), ("st_torque.bmp", torque), ("st_glue.png", glue),
    ("st_leak.bmp", leak), ("st_vision.png", vision),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "config", "ComponentCfg", "AssemblyProcess", "wf_images")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        canvas = Canvas(soft=name.endswith(".png"))
        draw(canvas)
        path = os.path.join(out, name)
        canvas.save_png(path) if name.endswith(".png") else canvas.save_bmp(path)
        print(path)


if __name__ == "__main__":
    main()
