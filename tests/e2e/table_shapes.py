#!/usr/bin/python3
"""Table shapes in user areas: rows x columns found against the expected tables' shapes.

Usage: table_shapes.py [options] VELMORA_DUMP

For every PDF with expected tables (tests/corpus/tables/NAME/table*.csv; the PDF is
tests/corpus/NAME.pdf or tests/corpus/bench/NAME.pdf), each expected table gets a user table area
set to its bounds, and velmora-dump builds the area's table as the page view does, once by data (--by-data),
once by minimum division (--min-divide) and once by the border lines (neither flag). The rows x columns of the table built are compared with the
CSV's shape (its rows, and the longest row's cells).

The bounds of a table: the words of its first and last non-empty cells are found in pdftotext -bbox's words
(the first table of a page is searched from the page's start, each later one after the one before), and the
cells of its first and last rows nearest to them (within 30 pt); every word from the top of those to their bottom that also
occurs in the table's CSV is taken, and the area is their bounding box grown by 1 pt.

table_shape_floors.json beside this script lists the table/method pairs that matched ("matches"); each must still
match (so the count of exact matches only goes up); --raise-floors adds the new matches. The pairs that do not match
are recorded with the exact shape found and why ("shapes": {"NAME/TABLE METHOD": {"found": [rows, cols],
"why": TEXT}}): a pair whose shape changes to another miss fails until its record is brought up to date
(--raise-floors records the new shape and keeps the reason). Files named in "borderless" there are the borderless
tables; their count is printed apart.

"ceilings" names files that hold no table (the papers and the books, among the benchmark's files too): each is
read whole by velmora-dump --type 1 with detection on, and the tables it finds may not exceed the count recorded
(--raise-floors lowers a ceiling to the count found, never raises one).

Prints one line per table and method and per ceiling, then the counts; exits 1 when a listed match is lost, a
recorded shape changes, a ceiling is exceeded or a dump fails.

Options:
  --fixtures DIR    the real-world PDFs (default: REPO/tests/corpus)
  --raise-floors    add the new matches to table_shape_floors.json
  -v                print the areas and the row and column boundaries found
"""
import csv
import glob
import json
import os
import re
import shutil
import sys
import tempfile
import unicodedata
from html import unescape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_e2e  # noqa: E402  (shares the process runner, passwords and expectations)

FLOORS = os.path.join(HERE, "table_shape_floors.json")
# By data and by minimum division as asked of the page view; by the border lines (neither flag) alongside, as
# most of the tables with expected shapes are ruled.
METHODS = (("byData", ["--by-data"]), ("minDivide", ["--min-divide"]), ("border", []))
MARGIN = 1.0
NEAR = 30.0  # points: how far from the first (last) cell the other cells of its row may lie


def norm(text):
    return unicodedata.normalize("NFKC", text)


def read_table(path):
    """(shape, non-empty cells as word lists in row order, first row's cells, last row's cells)."""
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    cols = max((len(r) for r in rows), default=0)
    grid = [[norm(c).split() for c in r] for r in rows]
    cells = [c for r in grid for c in r if c]
    filled = [[c for c in r if c] for r in grid]
    filled = [r for r in filled if r]
    return (len(rows), cols), cells, (filled[0] if filled else []), (filled[-1] if filled else [])


def bbox_pages(path, work):
    """pdftotext -bbox words per page: [(page width, page height, [(text, x0, y0, x1, y1)])]."""
    out_path = os.path.join(work, "bbox.html")
    rc, _, err = run_e2e.run(["pdftotext", "-bbox", "-enc", "UTF-8", path, out_path], timeout=300)
    if rc != 0:
        return None
    with open(out_path, encoding="utf-8", errors="replace") as f:
        html = f.read()
    pages = []
    for m in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', html, re.S):
        words = [(norm(unescape(w.group(5))), float(w.group(1)), float(w.group(2)), float(w.group(3)),
                  float(w.group(4)))
                 for w in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                                      r'(.*?)</word>', m.group(3), re.S)]
        pages.append((float(m.group(1)), float(m.group(2)), words))
    return pages


def find_all(words, seq, start=0):
    """Indexes of the runs of words equal to seq at or after start."""
    n = len(seq)
    return [i for i in range(start, len(words) - n + 1) if [w[0] for w in words[i:i + n]] == seq]


def nearest(words, seq, anchor):
    """The words of the run equal to seq nearest in y to the words anchor (within NEAR points), or []."""
    n = len(seq)
    y = (min(w[2] for w in anchor) + max(w[4] for w in anchor)) / 2
    best, best_d = [], NEAR
    for i in find_all(words, seq):
        run = words[i:i + n]
        d = abs((min(w[2] for w in run) + max(w[4] for w in run)) / 2 - y)
        if d < best_d:
            best, best_d = run, d
    return best


def table_bounds(pages, table, cursor):
    """(page number, (x, y, w, h), next cursor) of the table, or None when its end cells are not found.

    The first and last non-empty cells fix where the table is in the word stream; the cells of its first and
    last rows (found nearest to those) fix its top and bottom; the words between them that occur in the
    table fix its sides."""
    cells, first_row, last_row = table
    first, last = cells[0], cells[-1]
    vocabulary = {w for c in cells for w in c}
    for p in range(cursor[0], len(pages)):
        words = pages[p][2]
        start = cursor[1] if p == cursor[0] else 0
        firsts = find_all(words, first, start)
        if not firsts:
            continue
        i = firsts[0]
        lasts = find_all(words, last, i)
        if not lasts:
            continue
        j = lasts[0]
        head, tail = words[i:i + len(first)], words[j:j + len(last)]
        ends = head + tail
        for c in first_row:
            ends += nearest(words, c, head)
        for c in last_row:
            ends += nearest(words, c, tail)
        top, bottom = min(w[2] for w in ends), max(w[4] for w in ends)
        inside = [w for w in words if w[0] in vocabulary and w[2] >= top - 0.5 and w[4] <= bottom + 0.5] + ends
        x0 = min(w[1] for w in inside) - MARGIN
        y0 = min(w[2] for w in inside) - MARGIN
        x1 = max(w[3] for w in inside) + MARGIN
        y1 = max(w[4] for w in inside) + MARGIN
        return p + 1, (x0, y0, x1 - x0, y1 - y0), (p, j + len(last))
    return None


def count_tables(node):
    """Tables in a dumped page: its grids still waiting and those moved into the text tree or text boxes."""
    if isinstance(node, dict):
        return (1 if "cells" in node and "rowBounds" in node else 0) + sum(count_tables(v) for v in node.values())
    if isinstance(node, list):
        return sum(count_tables(v) for v in node)
    return 0


def find_pdf(fixtures, name):
    return next((p for p in (os.path.join(fixtures, name + ".pdf"), os.path.join(fixtures, "bench", name + ".pdf"))
                 if os.path.exists(p)), None)


def check_ceilings(tool, opts, floors, expectations, work):
    """(failures, errors): the files that hold no table, read whole, against their table ceilings."""
    failed = errors = 0
    for name, ceiling in sorted(floors.get("ceilings", {}).items()):
        pdf = find_pdf(opts["fixtures"], name)
        if pdf is None:
            print("SKIP %s: no PDF" % name)
            continue
        env = run_e2e.child_env(work, run_e2e.entry_for(expectations, "corpus/" + name + ".pdf"), True)
        rc, out, err = run_e2e.run([tool, "--type", "1", pdf], timeout=600, env=env)
        if rc != 0:
            print("FAIL %s: velmora-dump %s" % (name, run_e2e.describe_exit(rc, err)))
            errors += 1
            continue
        found = sum(count_tables(page) for page in json.loads(out)["pages"])
        ok = found <= ceiling
        failed += 0 if ok else 1
        print("%s %-45s %d table(s), ceiling %d (holds no table)" % ("PASS" if ok else "FAIL", name, found, ceiling))
        if opts["raise"] and found < ceiling:
            floors["ceilings"][name] = found
    return failed, errors


def load_floors():
    with open(FLOORS, encoding="utf-8") as f:
        return json.load(f)


def save_floors(data):
    tmp = FLOORS + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("{\n  \"about\": %s,\n" % json.dumps(data.get("about", ""), ensure_ascii=False))
        f.write("  \"borderless\": %s,\n" % json.dumps(sorted(data.get("borderless", []))))
        f.write("  \"matches\": [\n")
        matches = sorted(set(data.get("matches", [])))
        for n, m in enumerate(matches):
            f.write("    %s%s\n" % (json.dumps(m), "," if n + 1 < len(matches) else ""))
        f.write("  ],\n  \"shapes\": {\n")
        shapes = sorted(data.get("shapes", {}).items())
        for n, (k, v) in enumerate(shapes):
            f.write("    %s: %s%s\n" % (json.dumps(k), json.dumps(v, ensure_ascii=False), "," if n + 1 < len(shapes) else ""))
        f.write("  },\n  \"ceilings\": %s\n}\n" % json.dumps(dict(sorted(data.get("ceilings", {}).items()))))
    os.replace(tmp, FLOORS)


def main(argv):
    opts = {"fixtures": os.path.join(run_e2e.REPO, "tests", "corpus"), "raise": False,
            "v": False}
    tool, code = run_e2e.parse_cli(argv, __doc__, opts, {})
    if tool is None:
        return code
    tables_dir = os.path.join(opts["fixtures"], "tables")
    if not os.path.isdir(tables_dir):
        print("the expected tables are not at %s" % tables_dir, file=sys.stderr)
        return 2

    floors = load_floors()
    listed = set(floors.get("matches", []))
    shapes = floors.setdefault("shapes", {})
    changed = []
    borderless = set(floors.get("borderless", []))
    expectations = run_e2e.load_expectations()
    work = tempfile.mkdtemp(prefix="velmora-tables.")
    found, lost, errors = set(), [], 0
    total = {m: 0 for m, _ in METHODS}
    try:
        for name in sorted(os.listdir(tables_dir)):
            pdf = find_pdf(opts["fixtures"], name)
            if pdf is None:
                print("SKIP %s: no PDF" % name)
                continue
            src = run_e2e.Source("corpus/" + name + ".pdf", pdf, run_e2e.entry_for(expectations,
                                                                                    "corpus/" + name + ".pdf"))
            run_e2e.prepare(src, work)
            if src.prep_error:
                print("FAIL %s: %s" % (name, src.prep_error))
                errors += 1
                continue
            pages = bbox_pages(src.readable, src.dir)
            if not pages:
                print("FAIL %s: pdftotext -bbox cannot read it" % name)
                errors += 1
                continue
            areas, cursor = [], (0, 0)
            for csv_path in sorted(glob.glob(os.path.join(tables_dir, name, "*.csv"))):
                table = os.path.splitext(os.path.basename(csv_path))[0]
                shape, cells, first_row, last_row = read_table(csv_path)
                located = table_bounds(pages, (cells, first_row, last_row), cursor) if cells else None
                if located is None:
                    print("SKIP %s/%s: its first and last cells are not in pdftotext's words" % (name, table))
                    continue
                page, rect, cursor = located
                areas.append((table, shape, page, rect))
            if not areas:
                continue
            area_args = []
            for _, _, page, (x, y, w, h) in areas:
                area_args += ["--area", "%d:%.2f,%.2f,%.2f,%.2f" % (page, x, y, w, h)]
            page_list = ",".join(str(p) for p in sorted({a[2] for a in areas}))
            for method, flags in METHODS:
                env = run_e2e.child_env(src.dir, src.exp, True)
                rc, out, err = run_e2e.run([tool, "--type", "1", "--pages", page_list] + area_args + flags + [pdf],
                                           timeout=600, env=env)
                if rc != 0:
                    print("FAIL %s %s: velmora-dump %s" % (name, method, run_e2e.describe_exit(rc, err)))
                    errors += 1
                    continue
                dump = json.loads(out)
                by_page = {pg["page"]: list(pg["areas"]) for pg in dump["pages"]}
                for table, shape, page, rect in areas:
                    grid = by_page[page].pop(0)
                    t = grid["table"]
                    got = (t["rows"], t["cols"]) if t is not None else (0, 0)
                    key = "%s/%s %s" % (name, table, method)
                    ok = got == shape
                    record = shapes.get(key)
                    if ok:
                        found.add(key)
                        total[method] += 1
                        shapes.pop(key, None) if opts["raise"] else None
                    elif key in listed:
                        lost.append(key)
                    elif record is None or tuple(record["found"]) != got:
                        changed.append(key)
                        if opts["raise"]:
                            shapes[key] = {"found": list(got), "why": (record or {}).get("why", "")}
                    state = "PASS" if ok else ("FAIL" if key in listed or key in changed else "MISS")
                    print("%s %-45s expected %d x %d, found %d x %d%s" % (
                        state, key, shape[0], shape[1], got[0], got[1],
                        " (borderless)" if name in borderless else ""))
                    if not ok and record is not None and not opts["v"]:
                        print("       recorded %d x %d: %s" % (record["found"][0], record["found"][1], record["why"]))
                    if opts["v"]:
                        print("       area page %d (%.1f, %.1f, %.1f, %.1f)" % ((page,) + rect))
                        if t is not None:
                            print("       rows %s" % t["rowBounds"])
                            print("       cols %s" % t["colBounds"])
        over, ceiling_errors = check_ceilings(tool, opts, floors, expectations, work)
        errors += ceiling_errors
    finally:
        shutil.rmtree(work, ignore_errors=True)

    bl = sorted(k for k in found if k.split("/")[0] in borderless)
    print("exact shapes: %d by data, %d by minimum division, %d by border lines (%d of them borderless); "
          "%d recorded" % (total["byData"], total["minDivide"], total["border"], len(bl), len(listed)))
    if opts["raise"]:
        floors["matches"] = sorted(listed | found)
        save_floors(floors)
        print("matches written to %s" % FLOORS)
    if lost:
        print("lost matches: %s" % ", ".join(lost))
    if changed:
        print("shapes changed from their record: %s%s" % (", ".join(changed),
                                                         " (recorded)" if opts["raise"] else ""))
    if over:
        print("%d file(s) above their table ceiling" % over)
    failed = lost or over or (changed and not opts["raise"])
    return 1 if failed or errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
