#!/usr/bin/python3
"""Word output held against its source: type styles, links and pictures of the .docx against the PDF.

Usage: word_faithful.py [options] VELMORA_CONVERT

Converts every PDF under tests/corpus, tests/corpus/bench and the repository's tests/fixtures to
flowing Word (type 1, word option 1) and measures the .docx against the source as MuPDF's own structured text
reads it (python3-fitz):

- styles: the words of the PDF's bold, italic and monospaced spans (MuPDF's span flags) against the words of
  the .docx's bold, italic and fixed-pitch runs, as a multiset F1 per style; a style counts only where the
  PDF or the .docx has at least MIN_STYLE_WORDS such words;
- links: the link annotations that cover words the .docx holds (web links with an http, https, ftp or mailto
  address, and links to a page of the document) that reach the .docx: a web link as a hyperlink to the same
  address over one of its words, a link inside the document as a hyperlink to a bookmark the document holds;
- pictures: the pictures the capture keeps (velmora-dump, beside the converter) against the .docx's pictures:
  none lost (count), none framed (a picture shape that strokes its outline). With --lo, LibreOffice's PDF of
  the .docx must have the source's page count and each page's pictures on that page (files up to LO_MAX_PAGES
  pages that have pictures).

Each file's scores must reach its floors in word_faithful_floors.json beside this script (two decimals); floors
only go up: --raise-floors writes each floor up to the score reached. Framed pictures and lost pictures always
fail. Prints one line per file, then "N passed, M failed"; exits 1 when anything failed.

Options:
  --fixtures DIR    the real-world PDFs (default: REPO/tests/corpus)
  --only TEXT       only files whose name contains TEXT (may be repeated)
  --jobs N          files at once (default: processors, at most 8)
  --lo              also lay the .docx out with LibreOffice and check pages and picture pages
  --raise-floors    raise the floors in word_faithful_floors.json to the scores reached
  -v                print what was missed
"""
import collections
import concurrent.futures
import json
import math
import os
import re
import shutil
import sys
import tempfile
import unicodedata
import urllib.parse
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import paragraphs  # noqa: E402  (shares the floors file's reading and writing)
import run_e2e  # noqa: E402  (shares the fixture preparation, the converter call and the expectations)

FLOORS = os.path.join(HERE, "word_faithful_floors.json")
MIN_STYLE_WORDS = 1
LO_MAX_PAGES = 30
LINK_SHARE = 0.95   # of all the link annotations over converted words, over every file measured
WEB_SCHEMES = ("http", "https", "ftp", "mailto")
STYLE_BITS = {"bold": 16, "italic": 2, "mono": 8}   # MuPDF's span flags
SCORES = tuple(STYLE_BITS) + ("links",)
EDGE_PUNCT = re.compile(r"^[\W_]+|[\W_]+$")
MONO_FONTS = ("courier", "mono", "consol", "menlo", "typewriter", "fixed")

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
V = "{urn:schemas-microsoft-com:vml}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
PIC = "{http://schemas.openxmlformats.org/drawingml/2006/picture}"


def words_of(text):
    """Words as compared: NFKC, punctuation at either end dropped, case kept."""
    out = []
    for w in unicodedata.normalize("NFKC", text).split():
        w = EDGE_PUNCT.sub("", w)
        if w:
            out.append(w)
    return out


# ---------------------------------------------------------------------------------------------------------
# The source, through MuPDF's structured text.

def covered(link, word):
    """A word is under a link when at least half of its box is."""
    area = word.get_area()
    return area > 0 and (link & word).get_area() >= 0.5 * area


def pdf_facts(path):
    import fitz  # python3-fitz
    doc = fitz.open(path)
    styles = {k: collections.Counter() for k in STYLE_BITS}
    links = []   # (page, "web"/"page", address or target page, words under it)
    for page in doc:
        words = page.get_text("words")
        for block in page.get_text("dict")["blocks"]:
            for line in block.get("lines", []):
                for span in line["spans"]:
                    for k, bit in STYLE_BITS.items():
                        if span["flags"] & bit:
                            styles[k].update(words_of(span["text"]))
        for link in page.get_links():
            rect = fitz.Rect(link["from"])
            under = [w[4] for w in words if covered(rect, fitz.Rect(w[:4]))]
            under = [x for w in under for x in words_of(w)]
            if not under:
                continue
            if link["kind"] == fitz.LINK_URI:
                uri = link.get("uri", "")
                if urllib.parse.urlsplit(uri).scheme.lower() not in WEB_SCHEMES:
                    continue
                links.append((page.number + 1, "web", uri, under))
            elif link["kind"] in (fitz.LINK_GOTO, fitz.LINK_NAMED) and 0 <= link.get("page", -1) < doc.page_count:
                links.append((page.number + 1, "page", link["page"] + 1, under))
    return doc.page_count, styles, links


# ---------------------------------------------------------------------------------------------------------
# The .docx, read as XML.

def on(props, tag):
    el = props.find(W + tag) if props is not None else None
    return el is not None and el.get(W + "val", "true") not in ("0", "false", "off")


def docx_facts(path):
    from lxml import etree
    with zipfile.ZipFile(path) as z:
        doc = etree.fromstring(z.read("word/document.xml"))
        rels = etree.fromstring(z.read("word/_rels/document.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    styles = {k: collections.Counter() for k in STYLE_BITS}
    words = collections.Counter()
    # A style's words: the text of consecutive runs in that style, cut into words.
    for para in doc.iter(W + "p"):
        current = {k: [] for k in STYLE_BITS}
        para_text = []
        for run in para.iter(W + "r"):
            if next(run.iterancestors(W + "p"), None) is not para:
                continue   # a run of a text box inside this paragraph: its own paragraph counts it
            props = run.find(W + "rPr")
            font = ""
            if props is not None and props.find(W + "rFonts") is not None:
                font = (props.find(W + "rFonts").get(W + "ascii") or "").lower()
            text = "".join(t.text or "" for t in run.iter(W + "t"))
            para_text.append(text)
            flags = {"bold": on(props, "b"), "italic": on(props, "i"),
                     "mono": any(m in font for m in MONO_FONTS)}
            for k in STYLE_BITS:
                if flags[k]:
                    current[k].append(text)
                elif current[k]:
                    styles[k].update(words_of("".join(current[k])))
                    current[k] = []
        for k in STYLE_BITS:
            styles[k].update(words_of("".join(current[k])))
        words.update(words_of("".join(para_text)))
    bookmarks = {b.get(W + "name") for b in doc.iter(W + "bookmarkStart")}
    web, anchors = collections.defaultdict(set), collections.defaultdict(set)
    for h in doc.iter(W + "hyperlink"):
        text = words_of("".join(t.text or "" for t in h.iter(W + "t")))
        if h.get(R + "id") in targets:
            web[norm_uri(targets[h.get(R + "id")])].update(text)
        elif h.get(W + "anchor") in bookmarks:
            anchors[h.get(W + "anchor")].update(text)
    pictures = framed = 0
    for shape in doc.iter(V + "shape"):
        if shape.find(V + "imagedata") is not None:
            pictures += 1
            if shape.get("stroked", "t") not in ("f", "false"):
                framed += 1
    for pic in doc.iter(PIC + "pic"):
        pictures += 1
        line = pic.find(".//" + A + "ln")
        if line is not None and line.find(A + "noFill") is None:
            framed += 1
    return {"styles": styles, "words": words, "web": web, "anchors": anchors, "pictures": pictures,
            "framed": framed}


def norm_uri(uri):
    return urllib.parse.unquote(uri or "").strip().rstrip("/").lower()


# ---------------------------------------------------------------------------------------------------------

def f1(ref, ours):
    common = sum((ref & ours).values())
    total = sum(ref.values()) + sum(ours.values())
    return 1.0 if total == 0 else 2.0 * common / total


def link_score(links, facts):
    """(reached, counted, missed) over the annotations whose words the .docx holds."""
    reached = counted = 0
    missed = []
    all_anchor_words = set().union(*facts["anchors"].values()) if facts["anchors"] else set()
    for page, kind, target, under in links:
        if not any(facts["words"][w] for w in under):
            continue   # not converted text
        counted += 1
        if kind == "web":
            ok = any(w in facts["web"].get(norm_uri(target), ()) for w in under)
        else:
            ok = any(w in all_anchor_words for w in under)
        if ok:
            reached += 1
        else:
            missed.append("p%d %s link %s over \"%s\"" % (page, kind, target, " ".join(under[:6])))
    return reached, counted, missed


def dump_images(dump, src, env):
    rc, out, err = run_e2e.run([dump, "--type", "1", "--word-option", "1", src.path], timeout=600, env=env)
    if rc != 0:
        return None
    pages = json.loads(out)
    pages = pages.get("pages", pages) if isinstance(pages, dict) else pages
    return [len(p.get("images", [])) for p in pages]


def lo_check(src, docx, work, counts, known):
    """(ok, detail): LibreOffice's PDF of the .docx has the source's pages and each page its pictures. A page count
    that differs passes with a note when the file's known layout fault (known) explains it."""
    import fitz
    ctx = run_e2e.Ctx(src, None, docx, work, {})
    pdf, detail = run_e2e.lo_to_pdf(ctx)
    if pdf is None:
        return False, detail
    doc = fitz.open(pdf)
    if src.pages is not None and doc.page_count != len(src.pages):
        detail = "LibreOffice lays it out on %d page(s), the source has %d" % (doc.page_count, len(src.pages))
        if not known:
            return False, detail
        return True, detail + " (known: %s)" % known[:60]
    moved = []
    for n, want in enumerate(counts, start=1):
        got = len(doc[n - 1].get_image_info()) if n <= doc.page_count else 0
        if got < want:
            moved.append("p%d: %d of %d" % (n, got, want))
    if moved:
        return False, "pictures off their page in LibreOffice's PDF: " + ", ".join(moved[:5])
    return True, "LibreOffice: %d page(s), pictures on their pages" % doc.page_count


def measure(tool, dump, src, work, with_lo):
    """(status, scores {name: value}, detail, misses)."""
    run_e2e.prepare(src, work)
    if src.prep_error:
        return "FAIL", {}, src.prep_error, []
    rc, out, err, produced = run_e2e.convert(tool, src, ["--type", "1", "--word-option", "1"], work, 600, True)
    if rc != 0 or produced is None:
        return "FAIL", {}, "velmora-convert: " + run_e2e.describe_exit(rc, err), []
    try:
        count, pdf_styles, links = pdf_facts(src.readable)
        facts = docx_facts(produced)
    except Exception as e:  # noqa: BLE001  (an unreadable output is this file's failure, not the run's)
        return "FAIL", {}, "cannot read: %s" % e, []
    scores, parts, misses = {}, [], []
    for k in STYLE_BITS:
        ref, ours = pdf_styles[k], facts["styles"][k]
        if sum(ref.values()) < MIN_STYLE_WORDS and sum(ours.values()) < MIN_STYLE_WORDS:
            continue
        scores[k] = f1(ref, ours)
        parts.append("%s %.2f (%d/%d words)" % (k, scores[k], sum(ours.values()), sum(ref.values())))
    reached, counted, missed = link_score(links, facts)
    if counted:
        scores["links"] = reached / counted
        parts.append("links %d/%d" % (reached, counted))
        misses += missed
    ok, bad = True, []
    env = run_e2e.child_env(src.dir, src.exp, True)
    counts = dump_images(dump, src, env) if dump else None
    if facts["framed"]:
        ok = False
        bad.append("%d framed picture(s)" % facts["framed"])
    if counts is not None and sum(counts):
        parts.append("pictures %d/%d" % (facts["pictures"], sum(counts)))
        if facts["pictures"] < sum(counts):
            ok = False
            bad.append("pictures lost: %d of %d written" % (facts["pictures"], sum(counts)))
        elif with_lo and count <= LO_MAX_PAGES:
            known = run_e2e.xfail_note(src, "docx") or floors_note(src.key)
            lo_ok, detail = lo_check(src, produced, work, counts, known)
            parts.append(detail)
            ok = ok and lo_ok
    return ("SCORE" if ok else "FAIL"), scores, "; ".join(bad + parts), misses


def floors_note(key):
    """The note in the floors file that explains a known page-count difference of a file, if any."""
    return load_floors()["files"].get(key, {}).get("lo_pages_note")


def load_floors():
    return paragraphs.load_floors(FLOORS)


def save_floors(data):
    paragraphs.save_floors(data, FLOORS)


def sources_of(opts, expectations):
    found = []
    folders = [(opts["fixtures"], "corpus/", "corpus/"), (os.path.join(opts["fixtures"], "bench"), "corpus/bench/",
                                                          "corpus/"),
               (os.path.join(run_e2e.REPO, "tests", "fixtures"), "repo/", "repo/")]
    for folder, prefix, exp_prefix in folders:
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            key = prefix + name
            if not name.endswith(".pdf") or (opts["only"] and not any(o in key for o in opts["only"])):
                continue
            found.append(run_e2e.Source(key, os.path.join(folder, name),
                                        run_e2e.entry_for(expectations, exp_prefix + name)))
    return found


def main(argv):
    opts = {"fixtures": os.path.join(run_e2e.REPO, "tests", "corpus"), "only": [],
            "jobs": min(8, os.cpu_count() or 2), "raise": False, "v": False, "lo": False}
    if "--lo" in argv:
        opts["lo"] = True
        argv = [a for a in argv if a != "--lo"]
    tool, code = run_e2e.parse_cli(argv, __doc__, opts, {
        "--only": lambda o, v: o["only"].append(v), "--jobs": run_e2e.set_count("jobs")})
    if tool is None:
        return code
    if not os.access(tool, os.X_OK):
        print("velmora-convert not found at %s" % tool, file=sys.stderr)
        return 2
    try:
        import fitz  # noqa: F401
    except ImportError:
        print("skipping: python3-fitz is not installed")
        return 0
    dump = os.path.join(os.path.dirname(tool), "velmora-dump")
    dump = dump if os.access(dump, os.X_OK) else None

    floors = load_floors()
    sources = sources_of(opts, run_e2e.load_expectations())
    work = tempfile.mkdtemp(prefix="velmora-faithful.")
    results = {}
    try:
        def one(src):
            if src.exp["result"] != 0:
                return src, ("SKIP", {}, "must fail to open", [])
            return src, measure(tool, dump, src, work, opts["lo"])

        with concurrent.futures.ThreadPoolExecutor(opts["jobs"]) as pool:
            for src, result in pool.map(one, sources):
                results[src.key] = result
    finally:
        shutil.rmtree(work, ignore_errors=True)

    passed = failed = 0
    reached = counted = 0
    for key in sorted(results):
        status, scores, detail, misses = results[key]
        m = re.search(r"links (\d+)/(\d+)", detail)
        if m:
            reached, counted = reached + int(m.group(1)), counted + int(m.group(2))
        file_floors = floors["files"].get(key, {})
        below = ["%s %.3f below floor %.2f" % (k, scores.get(k, 0.0), f) for k, f in sorted(file_floors.items())
                 if k in SCORES and scores.get(k, 0.0) + 1e-9 < f]
        if status == "SCORE":
            status = "FAIL" if below else "PASS"
            if opts["raise"]:
                for k, v in scores.items():
                    new = math.floor(v * 100 + 1e-6) / 100
                    if new > 0 and new > file_floors.get(k, 0.0):
                        floors["files"].setdefault(key, {})[k] = new
        if below:
            detail = "; ".join(below) + "; " + detail
        if status == "PASS":
            passed += 1
        elif status == "FAIL":
            failed += 1
        print("%-4s %-60s %s" % (status, key, detail))
        if opts["v"]:
            for m in misses[:40]:
                print("       " + m)
    if counted:
        share = reached / counted
        ok = share + 1e-9 >= LINK_SHARE
        print("%s links over all files: %d of %d reach the .docx (%.1f %%, at least %.0f %%)" % (
            "PASS" if ok else "FAIL", reached, counted, 100 * share, 100 * LINK_SHARE))
        failed += 0 if ok else 1
    print("%d passed, %d failed" % (passed, failed))
    if opts["raise"]:
        save_floors(floors)
        print("floors written to %s" % FLOORS)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
