#!/usr/bin/env python3
"""Score how well a converted document keeps the structure of a PDF's tables.

Usage: tablesim.py TRUTH_DIR OUTPUT [-v]

TRUTH_DIR holds the expected tables, one CSV per table (tests/corpus/tables/NAME/, tests/fixtures/tables/NAME/).
OUTPUT is a .docx (its w:tbl tables, nested ones too), .pptx (a:tbl), .xlsx (each sheet one grid), .csv or a
folder of .csv files, or .html/.xhtml/.epub (<table> elements).

Every table is reduced to its neighbour relations: each non-empty cell with the next non-empty cell to its right
in its row, and with the next non-empty cell below it in its column (the table-structure measure of the ICDAR 2013
table competition). Cell texts are compared NFKC-normalised, case-folded, with white space squeezed. A merged
cell counts in its first row and column only. The score is the F1 of the expected relations against those of all
output tables together; text laid out with tabs, spaces or text boxes instead of a table gives no relations, so a
flattened table scores about 0 however right its words are. Prints the score (0..1); -v adds, on stderr, the
table and relation counts, precision and recall.
"""
import csv
import glob
import html.parser
import os
import re
import sys
import unicodedata
import xml.etree.ElementTree as ET
import zipfile
from collections import Counter

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
S = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def cell_key(text):
    return re.sub(r"\s+", " ", unicodedata.normalize("NFKC", text or "")).strip().casefold()


def neighbour_relations(grid):
    """The (cell, right neighbour) and (cell, neighbour below) pairs of one table, counted."""
    rows = [[cell_key(c) for c in row] for row in grid]
    width = max((len(r) for r in rows), default=0)
    rows = [r + [""] * (width - len(r)) for r in rows]
    found = Counter()
    lines = [(r, "H") for r in rows] + [([r[j] for r in rows], "V") for j in range(width)]
    for line, direction in lines:
        filled = [c for c in line if c]
        for a, b in zip(filled, filled[1:]):
            found[(a, b, direction)] += 1
    return found


def paragraphs_text(cell, p_tag, t_tag):
    return " ".join("".join(t.text or "" for t in p.iter(t_tag)) for p in cell.iter(p_tag))


def docx_grids(path):
    with zipfile.ZipFile(path) as z:
        root = ET.fromstring(z.read("word/document.xml"))
    grids = []
    for table in root.iter(W + "tbl"):
        grid = []
        for tr in table.findall(W + "tr"):
            row = []
            for tc in tr.findall(W + "tc"):
                text = paragraphs_text(tc, W + "p", W + "t")
                span = tc.find(W + "tcPr/" + W + "gridSpan")
                merge = tc.find(W + "tcPr/" + W + "vMerge")
                if merge is not None and merge.get(W + "val", "continue") == "continue":
                    text = ""  # the merged cell's text stands in its first row
                row += [text] + [""] * ((int(span.get(W + "val", "1")) if span is not None else 1) - 1)
            grid.append(row)
        grids.append(grid)
    return grids


def pptx_grids(path):
    grids = []
    with zipfile.ZipFile(path) as z:
        for name in sorted(z.namelist()):
            if re.match(r"^ppt/slides/slide\d+\.xml$", name):
                for table in ET.fromstring(z.read(name)).iter(A + "tbl"):
                    grids.append([[paragraphs_text(tc, A + "p", A + "t") for tc in tr.findall(A + "tc")]
                                  for tr in table.findall(A + "tr")])
    return grids


def column_number(ref):
    n = 0
    for ch in re.match(r"[A-Z]+", ref).group(0):
        n = n * 26 + ord(ch) - ord("A") + 1
    return n - 1


def xlsx_grids(path):
    grids = []
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        strings = []
        if "xl/sharedStrings.xml" in names:
            strings = ["".join(t.text or "" for t in si.iter(S + "t"))
                       for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(S + "si")]
        for name in sorted(names):
            if not re.match(r"^xl/worksheets/sheet\d+\.xml$", name):
                continue
            cells = {}
            for c in ET.fromstring(z.read(name)).iter(S + "c"):
                ref = c.get("r")
                if not ref:
                    continue
                v = c.find(S + "v")
                if c.get("t") == "s" and v is not None:
                    value = strings[int(v.text)]
                elif c.get("t") == "inlineStr":
                    value = "".join(t.text or "" for t in c.iter(S + "t"))
                else:
                    value = v.text if v is not None else ""
                cells[(int(re.search(r"\d+", ref).group(0)) - 1, column_number(ref))] = value or ""
            if cells:
                height = max(r for r, _ in cells) + 1
                width = max(c for _, c in cells) + 1
                grids.append([[cells.get((r, c), "") for c in range(width)] for r in range(height)])
    return grids


class HtmlTables(html.parser.HTMLParser):
    """The <table> grids of an HTML document; a colspan leaves empty cells after its text."""

    def __init__(self):
        super().__init__()
        self.grids, self.open = [], []

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.open.append([])
        elif tag == "tr" and self.open:
            self.open[-1].append([])
        elif tag in ("td", "th") and self.open and self.open[-1]:
            span = int(dict(attrs).get("colspan") or 1)
            self.open[-1][-1] += [""] + [None] * (span - 1)

    def handle_endtag(self, tag):
        if tag == "table" and self.open:
            self.grids.append([[c or "" for c in row] for row in self.open.pop()])

    def handle_data(self, data):
        if self.open and self.open[-1] and self.open[-1][-1]:
            row = self.open[-1][-1]
            last = max(k for k, c in enumerate(row) if c is not None)
            row[last] += data


def html_grids(text):
    reader = HtmlTables()
    reader.feed(text)
    return reader.grids


def csv_grid(path):
    with open(path, encoding="utf-8-sig", errors="replace", newline="") as f:
        return list(csv.reader(f))


def output_grids(path):
    if os.path.isdir(path):
        return [csv_grid(f) for f in sorted(glob.glob(os.path.join(path, "*.csv")))]
    ext = os.path.splitext(path)[1].lower()
    if ext == ".csv":
        return [csv_grid(path)]
    if ext == ".docx":
        return docx_grids(path)
    if ext == ".pptx":
        return pptx_grids(path)
    if ext == ".xlsx":
        return xlsx_grids(path)
    if ext in (".html", ".htm", ".xhtml"):
        with open(path, encoding="utf-8", errors="replace") as f:
            return html_grids(f.read())
    if ext == ".epub":
        with zipfile.ZipFile(path) as z:
            return [g for n in sorted(z.namelist()) if n.endswith((".html", ".htm", ".xhtml"))
                    for g in html_grids(z.read(n).decode("utf-8", "replace"))]
    return None


def main(argv):
    verbose = "-v" in argv
    args = [a for a in argv if a != "-v"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    truth_dir, output = args
    truth_files = sorted(glob.glob(os.path.join(truth_dir, "*.csv")))
    expected = Counter()
    for f in truth_files:
        expected += neighbour_relations(csv_grid(f))
    grids = output_grids(output) if os.path.exists(output) else []
    if grids is None:
        print("tablesim.py: cannot read tables from %s" % output, file=sys.stderr)
        return 2
    found = Counter()
    for g in grids:
        found += neighbour_relations(g)
    hits = sum((expected & found).values())
    precision = hits / max(1, sum(found.values()))
    recall = hits / max(1, sum(expected.values()))
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    if verbose:
        print("gt_tables=%d gt_relations=%d out_tables=%d out_relations=%d precision=%.4f recall=%.4f" % (
            len(truth_files), sum(expected.values()), len(grids), sum(found.values()), precision, recall),
            file=sys.stderr)
    print("%.4f" % f1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
