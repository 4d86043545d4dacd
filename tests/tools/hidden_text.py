#!/usr/bin/python3
"""Count the text a reader draws and then paints over, so that nobody sees it.

Usage: hidden_text.py RENDERED.pdf [PAGE...] [-v]

RENDERED.pdf is a reader's rendering of one of our outputs (LibreOffice's PDF export of it). A text span
counts as hidden when a fill drawn after it (mostly opaque: fill opacity above 0.5) covers more than 80 %
of the span's box: a picture frame, a cell shading or a shape background stacked above the words.
Spans of spaces only are not counted. PAGE numbers (from 1) limit the count to those pages.
Prints "hidden H of N spans"; -v also prints the pages that hide any, "page P: H".
"""
import sys

import fitz  # PyMuPDF (python3-fitz)

COVERED_SHARE = 0.8
OPAQUE = 0.5


def hidden_on_page(page):
    fills = [(d["seqno"], d["rect"]) for d in page.get_drawings()
             if d.get("fill") is not None and d.get("fill_opacity", 1) > OPAQUE]
    hidden = spans = 0
    for span in page.get_texttrace():
        if not span["chars"] or all(c[0] == 32 for c in span["chars"]):
            continue
        spans += 1
        box = fitz.Rect(span["bbox"])
        if box.is_empty:
            continue
        if any(seq > span["seqno"] and (rect & box).get_area() > COVERED_SHARE * box.get_area()
               for seq, rect in fills):
            hidden += 1
    return hidden, spans


def main(argv):
    paths = [a for a in argv if not a.isdigit() and a != "-v"]
    if len(paths) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    doc = fitz.open(paths[0])
    pages = [int(a) - 1 for a in argv if a.isdigit()] or range(len(doc))
    hidden = total = 0
    for number in pages:
        h, n = hidden_on_page(doc[number])
        hidden += h
        total += n
        if "-v" in argv and h:
            print("page %d: %d" % (number + 1, h))
    print("hidden %d of %d spans" % (hidden, total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
