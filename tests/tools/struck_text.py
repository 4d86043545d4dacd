#!/usr/bin/python3
"""Count the words a stray horizontal line runs through.

Usage: struck_text.py RENDERED.pdf

RENDERED.pdf is a reader's rendering of one of our outputs (LibreOffice's PDF export of it). An underline
or a rule that stays where the source drew it while the text beside it rewraps ends up crossing other
words. A word counts as struck when a thin horizontal line (a drawing at most 1.6 pt high and 3 pt wide
or more, or a straight horizontal segment of a path) passes through the middle 40 % of the word's height
and covers more than half of its width. Prints "struck S of N words".
"""
import sys

import fitz  # PyMuPDF (python3-fitz)

THIN = 1.6
SHORTEST = 3.0


def horizontal_lines(page):
    lines = []
    for d in page.get_drawings():
        if d["rect"].height <= THIN and d["rect"].width >= SHORTEST:
            lines.append(d["rect"])
        for item in d["items"]:
            if item[0] != "l":
                continue
            a, b = item[1], item[2]
            if abs(a.y - b.y) < 0.2 and abs(a.x - b.x) >= SHORTEST:
                lines.append(fitz.Rect(min(a.x, b.x), a.y, max(a.x, b.x), a.y))
    return lines


def struck(word, lines):
    top, bottom = word.y0 + 0.3 * word.height, word.y1 - 0.3 * word.height
    for line in lines:
        y = (line.y0 + line.y1) / 2
        if top <= y <= bottom and min(line.x1, word.x1) - max(line.x0, word.x0) > 0.5 * word.width:
            return True
    return False


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    count = total = 0
    for page in fitz.open(argv[0]):
        lines = horizontal_lines(page)
        for w in page.get_text("words"):
            total += 1
            count += struck(fitz.Rect(w[:4]), lines)
    print("struck %d of %d words" % (count, total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
