#!/usr/bin/python3
"""Paragraph agreement: the paragraphs our passes find against pdftotext's paragraph breaks.

Usage: paragraphs.py [options] VELMORA_DUMP

For every PDF under tests/corpus and tests/corpus/bench, velmora-dump reads the pages as a Word
conversion does (type 1, word option 1: sections after the paragraph pass), and pdftotext (its default
reading-order output) gives the reference, where a blank line separates two paragraphs. Both texts are cut
into words; the two word sequences of each page are aligned (difflib), and on the aligned words a word that
starts a paragraph in one text and in the other is a hit. The score of a file is the F1 of paragraph starts
over its aligned words: 2 hits / (starts here + starts in the reference), 1.0 when neither has any. The
first word of a page is not scored (pdftotext does not mark whether a page starts a paragraph).

Sections are our paragraphs (blank sections hold no words); the text of a table cell or of a text box
without sections counts as one paragraph. Words of one line that touch (gap under 0.1 of the font size)
are joined, as pdftotext joins the runs of one word.

Skipped: files that must fail to open, files whose text row in expectations.json is an expected failure,
files where pdftotext finds under 20 words, and scans (pdftotext reads an invisible OCR layer that the
capture leaves out, so the dump has no words). Only the first --max-pages pages of a file are read.

Each file's score must reach its floor in paragraph_floors.json beside this script (two decimals); floors
only go up: --raise-floors writes each floor up to the score reached. Prints one line per file, then the
mean score and "N passed, M failed"; exits 1 when a file is below its floor or the dump fails.

Options:
  --fixtures DIR    the real-world PDFs (default: REPO/tests/corpus)
  --only TEXT       only files whose name contains TEXT (may be repeated)
  --max-pages N     pages read per file (default 12)
  --jobs N          files at once (default: processors, at most 8)
  --raise-floors    raise the floors in paragraph_floors.json to the scores reached
  -v                print the paragraph starts that disagree
"""
import concurrent.futures
import difflib
import json
import math
import os
import re
import shutil
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_e2e  # noqa: E402  (shares the fixture preparation: decrypted copies, passwords, expectations)

FLOORS = os.path.join(HERE, "paragraph_floors.json")
MIN_REF_WORDS = 20
JOIN_GAP = 0.1  # of the font size: runs of one line closer than this are one word


def normalise(text):
    return unicodedata.normalize("NFKC", text)


# ---------------------------------------------------------------------------------------------------------
# Our paragraphs from the dump: per page, a list of paragraphs, each a list of words.

def line_words(node):
    """The words of a line node, touching runs joined."""
    words, last_right, last_size = [], None, 0.0
    for w in node.get("words", []):
        if w.get("type") != "word":
            continue
        x, _, width, _ = w["rect"]
        size = w["font"]["size"] or 0.0
        text = normalise(w["text"])
        touching = (last_right is not None and x is not None and
                    x - last_right < JOIN_GAP * max(size, last_size) and not text[:1].isspace())
        parts = text.split()
        if touching and words and parts and not words[-1].endswith(" "):
            words[-1] += parts[0]
            parts = parts[1:]
        words.extend(parts)
        if text[-1:].isspace() and words:
            words[-1] += " "  # a run that ends in a space never joins the next
        if x is not None and width is not None:
            last_right, last_size = x + width, size
    return [w.strip() for w in words if w.strip()]


def collect_words(node, out):
    if node is None:
        return
    if node.get("type") == "table":
        for cell in node.get("cells", []):
            collect_words(cell.get("content"), out)
        return
    if node.get("words"):
        out.extend(line_words(node))
    for child in node.get("children", []):
        collect_words(child, out)


def paragraphs_of(node, paras):
    """Appends the paragraphs under node: each section, each table cell, else the node as one."""
    if node is None:
        return
    kind = node.get("type")
    if kind == "section" and any(c.get("type") == "table" for c in node.get("children", [])):
        # A section holding a table: its cells are the paragraphs, not the whole table.
        for child in node["children"]:
            paragraphs_of(child, paras)
        return
    if kind == "section":
        words = []
        collect_words(node, words)
        if words:
            paras.append(words)
        return
    if kind == "table":
        for cell in node.get("cells", []):
            paragraphs_of(cell.get("content"), paras)
        return
    if kind in ("flow", "block") or (node.get("children") and any(
            c.get("type") in ("section", "table", "block") for c in node["children"])):
        for child in node.get("children", []):
            paragraphs_of(child, paras)
        return
    words = []
    collect_words(node, words)
    if words:
        paras.append(words)


def our_pages(dump):
    pages = []
    for page in dump["pages"]:
        paras = []
        for node in page["texts"]:
            paragraphs_of(node, paras)
        for box in page["textboxes"]:
            paragraphs_of(box["content"], paras)
        pages.append(paras)
    return pages


# ---------------------------------------------------------------------------------------------------------
# The reference: pdftotext's default output, pages split at form feeds, paragraphs at blank lines.

def ref_pages(text, count):
    pages = []
    for chunk in text.split("\f")[:count]:
        paras, current = [], []
        for line in chunk.split("\n"):
            words = normalise(line).split()
            if words:
                current.extend(words)
            elif current:
                paras.append(current)
                current = []
        if current:
            paras.append(current)
        pages.append(paras)
    while len(pages) < count:
        pages.append([])
    return pages


def flatten(paras):
    words, starts = [], set()
    for p in paras:
        starts.add(len(words))
        words.extend(p)
    return words, starts


def score_page(ours, ref):
    """(aligned words, hits, our starts, reference starts, misses) over the aligned words of one page."""
    a, a_starts = flatten(ours)
    b, b_starts = flatten(ref)
    aligned = hits = ours_n = ref_n = 0
    misses = []
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    for block in matcher.get_matching_blocks():
        for k in range(block.size):
            i, j = block.a + k, block.b + k
            if j == 0:
                continue
            aligned += 1
            s_ours, s_ref = i in a_starts, j in b_starts
            ours_n += s_ours
            ref_n += s_ref
            if s_ours and s_ref:
                hits += 1
            elif s_ours or s_ref:
                misses.append(("extra break before" if s_ours else "missed break before") + " \"" +
                              " ".join(b[j:j + 6]) + "\"")
    return aligned, hits, ours_n, ref_n, misses


# ---------------------------------------------------------------------------------------------------------

def page_count(path):
    rc, out, _ = run_e2e.run(["pdfinfo", path], timeout=120)
    m = re.search(r"^Pages:\s+(\d+)", out or "", re.M) if rc == 0 else None
    return int(m.group(1)) if m else 0


def measure(tool, src, work, max_pages):
    """(status, score or None, detail, misses)."""
    run_e2e.prepare(src, work)
    if src.prep_error:
        return "FAIL", None, src.prep_error, []
    count = min(page_count(src.readable), max_pages)
    if count == 0:
        return "SKIP", None, "no pages", []
    ref_path = os.path.join(src.dir, "ref.txt")
    rc, _, err = run_e2e.run(["pdftotext", "-enc", "UTF-8", "-l", str(count), src.readable, ref_path], timeout=300)
    if rc != 0 or not os.path.exists(ref_path):
        return "SKIP", None, "pdftotext cannot read it: " + run_e2e.last_line(err), []
    with open(ref_path, encoding="utf-8", errors="replace") as f:
        ref = ref_pages(f.read(), count)
    if sum(len(p) for page in ref for p in page) < MIN_REF_WORDS:
        return "SKIP", None, "pdftotext finds under %d words" % MIN_REF_WORDS, []

    env = run_e2e.child_env(src.dir, src.exp, True)
    rc, out, err = run_e2e.run([tool, "--type", "1", "--word-option", "1", "--pages", "1-%d" % count, src.path],
                               timeout=600, env=env)
    if rc != 0:
        return "FAIL", None, "velmora-dump: %s" % run_e2e.describe_exit(rc, err), []
    try:
        ours = our_pages(json.loads(out))
    except (ValueError, KeyError) as e:
        return "FAIL", None, "unreadable dump: %s" % e, []
    if not any(ours):
        return "SKIP", None, "no words captured (a scan)", []

    aligned = hits = ours_n = ref_n = 0
    misses = []
    for p, (o, r) in enumerate(zip(ours, ref), start=1):
        al, h, on, rn, m = score_page(o, r)
        aligned, hits, ours_n, ref_n = aligned + al, hits + h, ours_n + on, ref_n + rn
        misses.extend("p%d: %s" % (p, x) for x in m)
    if aligned < MIN_REF_WORDS:
        return "SKIP", None, "only %d words agree with pdftotext's" % aligned, []
    score = 1.0 if ours_n + ref_n == 0 else 2.0 * hits / (ours_n + ref_n)
    # pdftotext leaves out the breaks of paragraphs set apart by indent alone, so the recall (its breaks
    # that we find) says more than the precision.
    detail = "%d pages, %d words aligned, starts %d here / %d in pdftotext, %d agree (precision %.2f, recall %.2f)" % (
        count, aligned, ours_n, ref_n, hits, hits / ours_n if ours_n else 1.0, hits / ref_n if ref_n else 1.0)
    return "SCORE", score, detail, misses


def load_floors(path=FLOORS):
    """A floors file: {"about": ..., "files": {key: {name: floor}}}; word_faithful.py keeps one of the same shape."""
    if not os.path.exists(path):
        return {"about": "", "files": {}}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save_floors(data, path=FLOORS):
    lines = ["{", "  \"about\": %s," % json.dumps(data.get("about", ""), ensure_ascii=False), "  \"files\": {"]
    items = sorted(data["files"].items())
    for n, (key, value) in enumerate(items):
        lines.append("    %s: %s%s" % (json.dumps(key), json.dumps(value, sort_keys=True, ensure_ascii=False),
                                       "," if n + 1 < len(items) else ""))
    lines += ["  }", "}"]
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, path)


def main(argv):
    opts = {"fixtures": os.path.join(run_e2e.REPO, "tests", "corpus"), "only": [],
            "max_pages": 12, "jobs": min(8, os.cpu_count() or 2), "raise": False, "v": False}
    tool, code = run_e2e.parse_cli(argv, __doc__, opts, {
        "--only": lambda o, v: o["only"].append(v), "--max-pages": run_e2e.set_count("max_pages"), "--jobs": run_e2e.set_count("jobs")})
    if tool is None:
        return code
    if not os.access(tool, os.X_OK):
        print("velmora-dump not found at %s" % tool, file=sys.stderr)
        return 2
    if not os.path.isdir(opts["fixtures"]):
        print("the real-world PDFs are not at %s" % opts["fixtures"], file=sys.stderr)
        return 2

    expectations = run_e2e.load_expectations()
    floors = load_floors()
    sources = []
    for sub, prefix in (("", "corpus/"), ("bench", "corpus/bench/")):
        folder = os.path.join(opts["fixtures"], sub)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".pdf"):
                continue
            key = prefix + name
            if opts["only"] and not any(o in key for o in opts["only"]):
                continue
            sources.append(run_e2e.Source(key, os.path.join(folder, name),
                                          run_e2e.entry_for(expectations, "corpus/" + name)))

    work = tempfile.mkdtemp(prefix="velmora-paragraphs.")
    results = {}
    try:
        def one(src):
            if src.exp["result"] != 0:
                return src, ("SKIP", None, "must fail to open", [])
            note = run_e2e.xfail_note(src, "text")
            if note:
                return src, ("SKIP", None, "text is an expected failure", [])
            return src, measure(tool, src, work, opts["max_pages"])

        with concurrent.futures.ThreadPoolExecutor(opts["jobs"]) as pool:
            for src, result in pool.map(one, sources):
                results[src.key] = result
    finally:
        shutil.rmtree(work, ignore_errors=True)

    passed = failed = 0
    scores = []
    for key in sorted(results):
        status, score, detail, misses = results[key]
        floor = floors["files"].get(key, {}).get("floor")
        if status == "SCORE":
            scores.append(score)
            ok = floor is None or score + 1e-9 >= floor
            status = "PASS" if ok else "FAIL"
            detail = "%.3f (floor %s), %s" % (score, "none" if floor is None else "%.2f" % floor, detail)
            if opts["raise"]:
                new = math.floor(score * 100 + 1e-6) / 100
                if floor is None or new > floor:
                    floors["files"].setdefault(key, {})["floor"] = new
        elif status == "SKIP" and floor is not None:
            status, detail = "FAIL", detail + " (the file has a floor)"
        if status == "PASS":
            passed += 1
        elif status == "FAIL":
            failed += 1
        print("%-4s %-60s %s" % (status, key, detail))
        if opts["v"] and misses:
            for m in misses[:40]:
                print("       " + m)
    if scores:
        print("mean paragraph-start F1 over %d files: %.3f" % (len(scores), sum(scores) / len(scores)))
    print("%d passed, %d failed" % (passed, failed))
    if opts["raise"]:
        save_floors(floors)
        print("floors written to %s" % FLOORS)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
