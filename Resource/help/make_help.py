#!/usr/bin/env python3
"""Makes "Velmora Help.pdf" in the resource folder from velmora_help.txt beside this script: a plain
PDF of A4 pages in the standard Helvetica fonts, lines wrapped to the page. Plain Python, so it runs
on a bare machine:
    Resource/help/make_help.py [--check]
--check compares the file with what the script would write and exits 1 when they differ."""
import sys
import textwrap
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE / "velmora_help.txt"
TARGET = HERE.parent / "Velmora Help.pdf"

PAGE_W, PAGE_H, MARGIN = 595, 842, 64


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def layout(lines):
    """Yields pages, each a list of (font, size, text) lines."""
    page, y = [], PAGE_H - MARGIN
    for raw in lines:
        raw = raw.rstrip("\n")
        if raw.startswith("# "):
            items, font, size, gap = [raw[2:]], "F2", 20, 30
        elif raw.startswith("## "):
            items, font, size, gap = [raw[3:]], "F2", 14, 22
        elif not raw.strip():
            items, font, size, gap = [""], "F1", 11, 8
        else:
            items, font, size, gap = textwrap.wrap(raw, 80), "F1", 11, 15
        for item in items:
            if y - gap < MARGIN:
                yield page
                page, y = [], PAGE_H - MARGIN
            y -= gap
            if item:
                page.append((font, size, y, item))
    if page:
        yield page


def build():
    pages = list(layout(SOURCE.read_text(encoding="ascii").splitlines()))
    objects = []  # bodies; object n is objects[n - 1]
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    objects.append(None)  # the page tree, filled in below
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    kids = []
    for page in pages:
        ops = []
        for font, size, y, text in page:
            ops.append(f"BT /{font} {size} Tf {MARGIN} {y} Td ({escape(text)}) Tj ET")
        stream = "\n".join(ops).encode("ascii")
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        content = len(objects)
        objects.append(
            (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {PAGE_W} {PAGE_H}] "
             f"/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents {content} 0 R >>").encode("ascii"))
        kids.append(len(objects))
    objects[1] = (f"<< /Type /Pages /Kids [{' '.join(f'{k} 0 R' for k in kids)}] /Count {len(kids)} >>").encode("ascii")
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def main():
    data = build()
    if "--check" in sys.argv[1:]:
        if not TARGET.exists() or TARGET.read_bytes() != data:
            print(f"differs: {TARGET}", file=sys.stderr)
            return 1
        return 0
    TARGET.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
