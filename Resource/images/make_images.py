#!/usr/bin/env python3
"""Draws the window's button images, the "lock" and "back-left" pictures and the application icon
as small PNG files beside this script. Plain Python (zlib), so it runs on a bare machine:
    Resource/images/make_images.py [--check]
--check compares the files with what the script would write and exits 1 when they differ."""
import math
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def rounded_rect(img, x0, y0, x1, y1, r, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            cx = min(max(x + 0.5, x0 + r), x1 - r)
            cy = min(max(y + 0.5, y0 + r), y1 - r)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = colour


def fill(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = colour


def triangle(img, points, colour):
    (ax, ay), (bx, by), (cx, cy) = points
    h, w = len(img), len(img[0])
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
            d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
            d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
            if not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0)):
                img[y][x] = colour


def ring(img, cx, cy, r_out, r_in, colour):
    for y in range(len(img)):
        for x in range(len(img[0])):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r_in <= d <= r_out:
                img[y][x] = colour


def outline(img, x0, y0, x1, y1, c, w=2):
    fill(img, x0, y0, x1, y0 + w, c)
    fill(img, x0, y1 - w, x1, y1, c)
    fill(img, x0, y0, x0 + w, y1, c)
    fill(img, x1 - w, y0, x1, y1, c)


def line(img, x0, y0, x1, y1, width, colour):
    """A straight stroke of the given width between two points (pixel centres inside it are painted)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    for y in range(len(img)):
        for x in range(len(img[0])):
            px, py = x + 0.5, y + 0.5
            t = 0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                img[y][x] = colour


def arc(img, cx, cy, r_out, r_in, start, end, colour):
    """Part of a ring, from angle start to end in degrees (0 to the right, counter-clockwise on screen)."""
    for y in range(len(img)):
        for x in range(len(img[0])):
            px, py = x + 0.5 - cx, cy - (y + 0.5)
            d = math.hypot(px, py)
            a = math.degrees(math.atan2(py, px)) % 360
            if r_in <= d <= r_out and (a - start) % 360 <= (end - start) % 360:
                img[y][x] = colour


GLYPHS = {}


def glyph(name):
    def register(fn):
        GLYPHS[name] = fn
        return fn
    return register


@glyph("Add")
def _add(img, s, c):
    fill(img, s // 2 - 2, s // 4, s // 2 + 2, s - s // 4, c)
    fill(img, s // 4, s // 2 - 2, s - s // 4, s // 2 + 2, c)


@glyph("Remove")
def _remove(img, s, c):
    fill(img, s // 4, s // 2 - 2, s - s // 4, s // 2 + 2, c)


@glyph("Convert")
def _convert(img, s, c):
    triangle(img, [(s * 0.35, s * 0.25), (s * 0.35, s * 0.75), (s * 0.75, s * 0.5)], c)


@glyph("Cancel")
def _cancel(img, s, c):
    fill(img, s // 3, s // 3, s - s // 3, s - s // 3, c)


@glyph("open")
def _open(img, s, c):
    fill(img, s // 5, s // 3, s - s // 5, s - s // 4, c)
    fill(img, s // 5, s // 4, s // 2, s // 3, c)


@glyph("browse")
def _browse(img, s, c):
    for i in range(3):
        fill(img, s // 5 + i * s // 4, s // 2 - 1, s // 5 + i * s // 4 + 3, s // 2 + 2, c)


@glyph("output-option")
def _option(img, s, c):
    ring(img, s / 2, s / 2, s * 0.32, s * 0.18, c)


@glyph("prev")
def _prev(img, s, c):
    triangle(img, [(s * 0.65, s * 0.25), (s * 0.65, s * 0.75), (s * 0.3, s * 0.5)], c)


@glyph("next")
def _next(img, s, c):
    triangle(img, [(s * 0.35, s * 0.25), (s * 0.35, s * 0.75), (s * 0.7, s * 0.5)], c)


@glyph("zoom-in")
def _zoom_in(img, s, c):
    ring(img, s * 0.45, s * 0.45, s * 0.3, s * 0.2, c)
    fill(img, int(s * 0.45) - 1, int(s * 0.32), int(s * 0.45) + 1, int(s * 0.58), c)
    fill(img, int(s * 0.32), int(s * 0.45) - 1, int(s * 0.58), int(s * 0.45) + 1, c)


@glyph("zoom-out")
def _zoom_out(img, s, c):
    ring(img, s * 0.45, s * 0.45, s * 0.3, s * 0.2, c)
    fill(img, int(s * 0.32), int(s * 0.45) - 1, int(s * 0.58), int(s * 0.45) + 1, c)


# The preview's tools: a frame stands for an area of the page, thin lines for a table's grid.
@glyph("rotate-left")
def _rotate_left(img, s, c):
    arc(img, s / 2, s / 2 + 1, s * 0.3, s * 0.3 - 2.5, 330, 150, c)
    triangle(img, [(s * 0.08, s * 0.42), (s * 0.38, s * 0.42), (s * 0.23, s * 0.66)], c)


@glyph("rotate-right")
def _rotate_right(img, s, c):
    arc(img, s / 2, s / 2 + 1, s * 0.3, s * 0.3 - 2.5, 30, 210, c)
    triangle(img, [(s * 0.62, s * 0.42), (s * 0.92, s * 0.42), (s * 0.77, s * 0.66)], c)


@glyph("remove-frame")
def _remove_frame(img, s, c):
    outline(img, s // 5, s // 5, s - s // 5, s - s // 5, c)
    fill(img, s // 3, s // 2 - 1, s - s // 3, s // 2 + 2, c)


@glyph("clear-frame")
def _clear_frame(img, s, c):
    outline(img, s // 5, s // 5, s - s // 5, s - s // 5, c)
    line(img, s * 0.35, s * 0.35, s * 0.65, s * 0.65, 2.2, c)
    line(img, s * 0.65, s * 0.35, s * 0.35, s * 0.65, 2.2, c)


def _grid(img, x0, y0, x1, y1, c):
    outline(img, x0, y0, x1, y1, c)
    fill(img, x0, (y0 + y1) // 2, x1, (y0 + y1) // 2 + 1, c)
    fill(img, (x0 + x1) // 2, y0, (x0 + x1) // 2 + 1, y1, c)


@glyph("show-table")
def _show_table(img, s, c):
    _grid(img, s // 6, s // 6, s * 2 // 3, s * 2 // 3, c)
    ring(img, s * 0.66, s * 0.66, s * 0.2, s * 0.2 - 2, c)
    line(img, s * 0.78, s * 0.78, s * 0.88, s * 0.88, 2.5, c)


@glyph("help")
def _help(img, s, c):
    arc(img, s / 2, s * 0.38, s * 0.2, s * 0.2 - 2.5, 320, 180, c)
    fill(img, s // 2 - 1, int(s * 0.5), s // 2 + 2, int(s * 0.66), c)
    fill(img, s // 2 - 1, int(s * 0.72), s // 2 + 2, int(s * 0.72) + 3, c)


@glyph("merge-cells")
def _merge_cells(img, s, c):
    outline(img, s // 6, s // 4, s - s // 6, s - s // 4, c)
    triangle(img, [(s * 0.27, s * 0.38), (s * 0.27, s * 0.62), (s * 0.45, s * 0.5)], c)
    triangle(img, [(s * 0.73, s * 0.38), (s * 0.73, s * 0.62), (s * 0.55, s * 0.5)], c)


@glyph("split-cells")
def _split_cells(img, s, c):
    outline(img, s // 6, s // 4, s - s // 6, s - s // 4, c)
    fill(img, s // 2, s // 4, s // 2 + 1, s - s // 4, c)
    triangle(img, [(s * 0.44, s * 0.38), (s * 0.44, s * 0.62), (s * 0.27, s * 0.5)], c)
    triangle(img, [(s * 0.58, s * 0.38), (s * 0.58, s * 0.62), (s * 0.75, s * 0.5)], c)


@glyph("draw-table")
def _draw_table(img, s, c):
    _grid(img, s // 5, s // 5, s - s // 5, s - s // 5, c)


@glyph("draw-image")
def _draw_image(img, s, c):
    outline(img, s // 5, s // 5, s - s // 5, s - s // 5, c)
    triangle(img, [(s * 0.27, s * 0.73), (s * 0.47, s * 0.42), (s * 0.67, s * 0.73)], c)
    ring(img, s * 0.6, s * 0.4, s * 0.08, 0, c)


def _plus(img, cx, cy, c):
    fill(img, cx - 1, cy - 4, cx + 1, cy + 4, c)
    fill(img, cx - 4, cy - 1, cx + 4, cy + 1, c)


@glyph("add-horiline")
def _add_horiline(img, s, c):
    outline(img, s // 6, s // 6, s * 2 // 3 - 1, s * 2 // 3 - 1, c)
    fill(img, s // 6, s // 3 + 2, s * 2 // 3 - 1, s // 3 + 3, c)
    _plus(img, s - 5, s - 5, c)


@glyph("add-vertline")
def _add_vertline(img, s, c):
    outline(img, s // 6, s // 6, s * 2 // 3 - 1, s * 2 // 3 - 1, c)
    fill(img, s // 3 + 2, s // 6, s // 3 + 3, s * 2 // 3 - 1, c)
    _plus(img, s - 5, s - 5, c)


@glyph("delete-line")
def _delete_line(img, s, c):
    outline(img, s // 6, s // 6, s * 2 // 3 - 1, s * 2 // 3 - 1, c)
    fill(img, s // 6, s // 3 + 2, s * 2 // 3 - 1, s // 3 + 3, c)
    line(img, s * 0.68, s * 0.68, s * 0.86, s * 0.86, 2, c)
    line(img, s * 0.86, s * 0.68, s * 0.68, s * 0.86, 2, c)


BIG = {"Add", "Remove", "Convert", "Cancel"}
STATES = {
    "normal": ((236, 236, 236, 255), (46, 46, 46, 255)),
    "down": ((190, 200, 214, 255), (20, 40, 80, 255)),
    "disable": ((120, 120, 120, 255), (80, 80, 80, 255)),
}


def button(name, state):
    size = 32 if name in BIG else 26
    back, fore = STATES[state]
    img = canvas(size, size)
    rounded_rect(img, 1, 1, size - 1, size - 1, 5, back)
    GLYPHS[name](img, size, fore)
    return size, size, img


def lock():
    img = canvas(16, 16)
    ring(img, 8, 6.5, 4.5, 2.8, (90, 90, 90, 255))
    fill(img, 8 - 8, 7, 16, 16, (0, 0, 0, 0))
    rounded_rect(img, 3, 7, 13, 15, 1.5, (200, 150, 30, 255))
    fill(img, 7, 9, 9, 13, (90, 60, 10, 255))
    # keep the shackle above the body
    ring_img = canvas(16, 16)
    ring(ring_img, 8, 6.5, 4.5, 2.8, (90, 90, 90, 255))
    for y in range(0, 7):
        for x in range(16):
            if ring_img[y][x][3]:
                img[y][x] = ring_img[y][x]
    return 16, 16, img


def back_left():
    w, h = 120, 160
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            a = max(0, 60 - (x + y) // 5)
            img[y][x] = (200, 205, 215, a)
    return w, h, img


def icon():
    s = 64
    img = canvas(s, s)
    rounded_rect(img, 2, 2, s - 2, s - 2, 12, (130, 28, 28, 255))
    fill(img, 18, 12, 46, 52, (250, 250, 250, 255))
    for i in range(4):
        fill(img, 22, 20 + i * 7, 42, 23 + i * 7, (130, 130, 130, 255))
    return s, s, img


def outputs():
    for name in GLYPHS:
        for state in STATES:
            yield f"{name}-{state}.png", button(name, state)
    yield "lock.png", lock()
    yield "back-left.png", back_left()
    yield "velmora.png", icon()


def main():
    check = "--check" in sys.argv[1:]
    differ = False
    for filename, (w, h, img) in outputs():
        data = png(w, h, img)
        path = HERE / filename
        if check:
            if not path.exists() or path.read_bytes() != data:
                print(f"differs: {path}", file=sys.stderr)
                differ = True
        else:
            path.write_bytes(data)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
