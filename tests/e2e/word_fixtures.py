#!/usr/bin/python3
"""Small fixtures whose Word output must hold given paragraphs, each whole and in its font.

Usage: word_fixtures.py VELMORA_CONVERT

Converts each fixture of CASES, WORD_FONTS, SHADING and LINKS (tests/fixtures) to flowing Word (type 1, word
option 1) and reads the .docx's XML: every expected text must be the whole text of one paragraph (runs of spaces
read as one), every run of it in the expected font, and in the order given where the fixture is in ORDERED; given
words must sit in runs of a given font, or on shading of a given colour with no highlight (their run's, or their
paragraph's where the shading is a panel's); linked words must be hyperlinks to their address, underlined as runs,
with no line shape left on the page. The fixtures of SAME_PAGES also go through LibreOffice, whose PDF of the .docx
must have the source's page count; those of RTF_CASES are converted to RTF too, where each expected paragraph must
stand within one RTF paragraph. Paragraphs of SINGLE_SPACED fixtures must hold single spaces as they stand. Prints one line per fixture, then "N passed, M failed"; exits 1 when anything
failed.
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(REPO, "tests", "fixtures")
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"

FOOTNOTE = [
    ("The survey counted the nesting birds of the northern marsh every spring for twelve years, walking the same "
     "four paths at dawn and writing down each nest that was seen from the path.1 Most pairs returned to the reeds "
     "they had used before, and the count rose slowly until the dry summer of the ninth year.", "Times New Roman"),
    ("1 Nests hidden deeper in the reeds were not counted, so the figures are a lower bound.", "Times New Roman"),
]
# fixture: [(paragraph text, font of each of its runs)]
CASES = {
    # A code listing keeps its lines: a line that reflowed would break the code elsewhere.
    "code_block.pdf": [
        ("for (int i = 0; i < count; ++i) total = total + values[i];", "Courier New"),
        ('printf("the total of all the values is %d\\n", total);', "Courier New"),
        ("if (total > limit) report_overflow(total, limit, stderr);", "Courier New"),
        ("return total;", "Courier New"),
        ("The loop below adds the numbers of the list one after the other and keeps the sum in a single "
         "variable named total, then prints it.", "Times New Roman"),
    ],
    # A figure's labels beside one column must not cut the paragraph of the other column into pieces.
    "side_figure.pdf": [
        ("The interpreter watches every backward branch of the program and counts how often each loop header is "
         "reached while the interpreter runs the bytecode. Once a header has been reached sufficiently often the loop "
         "is considered hot and the monitor switches the interpreter into recording mode for one iteration. "
         "Everything the interpreter does in that iteration is written down as a linear trace of typed instructions, "
         "and the trace is handed to the compiler, which turns it into machine code that assumes the types seen "
         "while recording. Guards check those assumptions, and a failing guard leaves the compiled code and returns "
         "to the interpreter at the matching bytecode, so that correctness never depends on the guess. Side exits "
         "that fail frequently become hot themselves and start new traces, which are attached to the tree that "
         "grows from the original loop.", "Times New Roman"),
        ("Each state is drawn as a box, and each arrow carries the event that causes the transition between the two "
         "states.", "Times New Roman"),
    ],
    # A footnote under a paragraph, a short rule between them, in smaller type near the page's foot: its text
    # stays out of the paragraph's sentence and comes after it, whichever of the two the page draws first.
    "footnote_under_paragraph.pdf": FOOTNOTE,
    "footnote_drawn_first.pdf": FOOTNOTE,
    # A boxed side column beside the body's last paragraph: the paragraph stays whole in the body, not squeezed
    # into the column beside the box one word per line.
    "boxed_side_column.pdf": [
        ("Visitors reach it by the old towpath from the village, and the warden keeps a small hut at the gate where "
         "maps are handed out. In late spring the meadows flower and the wading birds arrive from the south, and the "
         "count of the breeding pairs is taken by volunteers over three mornings before the grass is cut.",
         "Times New Roman"),
    ],
    # Three columns on two pages: a sentence the foot of a column cuts runs on at the head of the next as one
    # paragraph (twice on each page, once at "14 CFR" | "11.43 and 11.45", a line that starts like a list
    # marker); the column that ends its paragraph with a full stop on a short line stays cut from the next.
    "three_columns.pdf": [(t, "Times New Roman") for t in [
        "The agency proposes to amend the rules that govern the inspection of small aircraft engines, as described "
        "in the notice published last spring. The amendment would shorten the interval between inspections for "
        "engines that have run more than two thousand hours since their last overhaul.",
        "Several operators asked the agency to explain how the new interval would apply to engines already in "
        "service. The agency answers that an engine already past the limit on the effective date would have to be "
        "inspected within ninety days, and that an engine below the limit would follow the new interval from its "
        "next inspection onward. Operators that cannot meet the ninety day period may petition for an exemption "
        "under the procedures in 14 CFR 11.43 and 11.45, which describe what a petition must contain and where it "
        "must be sent so that it reaches the right office in time for a decision.",
        "One commenter noted that the cost estimate in the notice counted only the labour of the inspection itself "
        "and left out the time an aircraft spends on the ground while it waits for a mechanic. The agency agrees "
        "that the waiting time is a real cost for operators in remote areas, where a qualified mechanic may visit "
        "only once a month, and has added an estimate of that cost to the final analysis, which now counts each day "
        "an aircraft cannot fly at the average daily revenue that such an aircraft earns for its operator during "
        "the busy summer season of the year.",
        "The agency received no comments on the reporting form and adopts it as proposed.",
        "The rule takes effect on the first day of the month that follows its publication. Engines that were "
        "overhauled within the last year are not affected until their next scheduled inspection falls due under "
        "the old interval, whichever of the two dates comes first for the engine in question.",
        "Questions about this rule may be sent to the office named at the head of this notice by mail.",
        "Comments that arrive after the closing date will be considered as far as possible, but the agency cannot "
        "promise to answer each of them in the preamble of the final rule. A commenter who wants the agency to "
        "acknowledge receipt should enclose a stamped postcard that lists the docket number, and a person who "
        "wants to petition for an exemption from the rule should follow the procedures set out in 14 CFR 11.43 "
        "and 11.45, which list the information that the petition must hold.",
    ]],
    # A justified paragraph whose gaps are uneven, one to nearly four spaces wide: still one paragraph.
    "justified_uneven_gaps.pdf": [
        ("The reserve was set up to keep the wet meadows along the river open for the birds that nest there, and for "
         "years the work was done by hand: reeds were cut each autumn, the ditches were kept clear and the sluices "
         "were opened whenever the water rose too high, so that the nests on the low banks were not drowned.",
         "Arial"),
    ],
    # Fonts the matcher does not know: sans-serif ones in the sans-serif stand-in, serif ones in the serif one.
    "sans_fallback.pdf": [
        ("Bookish serif words.", "Times New Roman"),
    ],
}
# Words that must sit in runs of a given font, wherever their paragraph ends.
WORD_FONTS = {
    "sans_fallback.pdf": [("Plain", "Arial"), ("leaning", "Arial"), ("Grotesk", "Arial")],
}

# Words on a pale panel drawn as strips behind the lines: the panel's own colour as shading (each channel within
# SHADE_REACH), never a highlight name, which would turn the tint grey. The short last line's strip runs far past
# its words, so it too must become shading, not a filled shape left behind while the text reflows. With a panel
# edge (points from the page's left), the shaded paragraphs must end there, as the panel does (within PANEL_REACH).
SHADING = {
    "shaded_panel.pdf": (["aside", "pale", "green", "draws", "strip", "that", "single", "panel."], (219, 237, 219),
                         292),
}
SHADE_REACH = 3
PANEL_REACH = 2
# Fixtures whose CASES paragraphs must hold one space between words as they stand: no tab, no run of spaces (the
# gaps of a justified line are one space each in flowing text, whatever their widths on the page).
SINGLE_SPACED = {"justified_uneven_gaps.pdf"}
# Fixtures whose CASES paragraphs must come in the order given.
ORDERED = {"footnote_under_paragraph.pdf", "footnote_drawn_first.pdf", "three_columns.pdf"}
# Linked words underlined by separately stroked lines: (words, address). The words, and no others, must be
# hyperlinks to the address, every run of them underlined; a line shape left behind would cross other words
# once the text reflows, so the page must keep none.
LINKS = {
    "underlined_link.pdf": [("field guide to the marsh", "https://example.org/marsh-guide"),
                            ("nest in the reeds", "https://example.org/nesting")],
}
SHAPE_TAGS = (b"<v:line", b"<v:shape", b"<v:rect", b"<w:drawing", b"<w:pict")
# Fixtures LibreOffice must lay out on as many pages as the source has.
SAME_PAGES = {"boxed_side_column.pdf", "three_columns.pdf"}
# Fixtures whose CASES paragraphs must also stand whole in the RTF (type 9): each within one "\\par"-ended
# paragraph, and no two of them in one.
RTF_CASES = {"three_columns.pdf"}
LO_TIMEOUT = 300


def paragraphs(docx):
    """[(text, [(run text, font, shading fill or None, highlighted)], paragraph shading fill or None, right indent
    in points)] of the document body, in order."""
    root = ET.fromstring(zipfile.ZipFile(docx).read("word/document.xml"))
    out = []
    for p in root.iter(W + "p"):
        text, fonts = "", []
        pshd = p.find(W + "pPr/" + W + "shd")
        ind = p.find(W + "pPr/" + W + "ind")
        for r in p.iter(W + "r"):
            t = "".join((e.text or "") if e.tag == W + "t" else ("\t" if e.tag == W + "tab" else "") for e in r)
            if not t:
                continue
            f = r.find(W + "rPr/" + W + "rFonts")
            shd = r.find(W + "rPr/" + W + "shd")
            fonts.append((t, f.get(W + "ascii") if f is not None else None, shd.get(W + "fill") if shd is not None
                          else None, r.find(W + "rPr/" + W + "highlight") is not None))
            text += t
        out.append((text, fonts, pshd.get(W + "fill") if pshd is not None else None,
                    int(ind.get(W + "right", "0")) / 20 if ind is not None else 0))
    return out


def link_runs(docx):
    """[(run text, hyperlink address or None, underlined)] of the document body's runs, in order."""
    package = zipfile.ZipFile(docx)
    rels = ET.fromstring(package.read("word/_rels/document.xml.rels"))
    targets = {rel.get("Id"): rel.get("Target") for rel in rels}
    out = []

    def walk(node, address):
        for child in node:
            if child.tag == W + "hyperlink":
                walk(child, targets.get(child.get(R + "id")))
            elif child.tag == W + "r":
                t = "".join(e.text or "" for e in child.iter(W + "t"))
                u = child.find(W + "rPr/" + W + "u")
                out.append((t, address, u is not None and u.get(W + "val", "single") != "none"))
            else:
                walk(child, address)

    walk(ET.fromstring(package.read("word/document.xml")), None)
    return out


def words(text):
    """The words of text without the punctuation at their edges."""
    return [w for w in (re.sub(r"^\W+|\W+$", "", w) for w in text.split()) if w]


def link_problems(docx, links):
    runs = link_runs(docx)
    problems = []
    for text, address in links:
        linked = words(" ".join(t for t, a, _ in runs if a == address))
        if linked != text.split():
            problems.append("hyperlinks to %s hold %r, expected %r" % (address, " ".join(linked), text))
        plain = [t for t, a, u in runs if a == address and t.strip() and not u]
        if plain:
            problems.append("runs of the link to %s not underlined: %r" % (address, plain))
    stray = [t for t, a, u in runs if u and a is None and t.strip()]
    if stray:
        problems.append("underlined outside the links: %r" % stray)
    xml = zipfile.ZipFile(docx).read("word/document.xml")
    shapes = [tag.decode() for tag in SHAPE_TAGS if tag in xml]
    if shapes:
        problems.append("shapes left on the page: %s" % ", ".join(shapes))
    return problems


def pdf_pages(pdf):
    """The page count pdfinfo reads, or None."""
    res = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=120)
    m = re.search(r"^Pages:\s+(\d+)", res.stdout, re.M)
    return int(m.group(1)) if res.returncode == 0 and m else None


def lo_page_problems(src, docx, work):
    """LibreOffice (its own profile) lays the .docx out; its PDF must exist, as it exits 0 even when it could not
    load the file, and have the source's page count."""
    folder = tempfile.mkdtemp(prefix="lo.", dir=work)
    try:
        subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(folder, "profile"), "--headless",
                        "--convert-to", "pdf", "--outdir", folder, docx], capture_output=True, timeout=LO_TIMEOUT)
    except subprocess.TimeoutExpired:
        return ["LibreOffice did not finish within %d s" % LO_TIMEOUT]
    pdf = os.path.join(folder, os.path.splitext(os.path.basename(docx))[0] + ".pdf")
    if not os.path.exists(pdf):
        return ["LibreOffice could not open the .docx"]
    got, want = pdf_pages(pdf), pdf_pages(src)
    if got is None or got != want:
        return ["LibreOffice lays it out on %s page(s), the source has %s" % (got, want)]
    return []


def page_width(docx):
    """The first section's page width in points."""
    size = ET.fromstring(zipfile.ZipFile(docx).read("word/document.xml")).find(".//" + W + "pgSz")
    return int(size.get(W + "w")) / 20


def rtf_paragraph_texts(rtf):
    """The texts of an RTF body's paragraphs, control words and groups' braces dropped, spaces as one."""
    out = []
    for chunk in re.split(r"\\par(?![a-z])", rtf):
        chunk = re.sub(r"\\'([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), chunk)
        chunk = re.sub(r"\\[a-z]+-?\d* ?", "", chunk)
        out.append(" ".join(chunk.replace("{", "").replace("}", "").split()))
    return out


def rtf_problems(tool, name, work, env):
    out_dir = tempfile.mkdtemp(dir=work)
    res = subprocess.run([tool, "--type", "9", "--out", out_dir, os.path.join(FIXTURES, name)], capture_output=True,
                         text=True, env=env, timeout=300)
    line = res.stdout.strip().splitlines()[-1] if res.stdout.strip() else ""
    if res.returncode != 0 or not line.startswith("succeeded "):
        return ["velmora-convert (RTF): result %d: %s" % (res.returncode, res.stderr.strip()[-300:])]
    texts = rtf_paragraph_texts(open(line[len("succeeded "):], encoding="latin-1").read())
    problems = []
    expected = [text for text, _ in CASES.get(name, [])]
    for text in expected:
        if not any(text in t for t in texts):
            near = [t for t in texts if text[:12] in t]
            problems.append("RTF: no paragraph %r (near: %r)" % (text, near[:2]))
    for t in texts:
        held = [text[:20] for text in expected if text[:20] in t]
        if len(held) > 1:
            problems.append("RTF: one paragraph holds %r" % held)
    return problems


def check(tool, name, work):
    env = dict(os.environ)
    env.setdefault("FONTCONFIG_FILE", os.path.join(REPO, "tests", "fonts", "fonts.conf"))
    env.setdefault("VELMORA_RESOURCE_DIR", os.path.join(REPO, "Resource") + "/")
    env["TMPDIR"] = work
    out_dir = tempfile.mkdtemp(dir=work)
    res = subprocess.run([tool, "--type", "1", "--word-option", "1", "--out", out_dir, os.path.join(FIXTURES, name)],
                         capture_output=True, text=True, env=env, timeout=300)
    line = res.stdout.strip().splitlines()[-1] if res.stdout.strip() else ""
    if res.returncode != 0 or not line.startswith("succeeded "):
        return ["velmora-convert: result %d: %s" % (res.returncode, res.stderr.strip()[-300:])]
    docx = line[len("succeeded "):]
    paras = paragraphs(docx)
    problems = []
    # Spaces are compared as one: justified lines keep their wide gaps as runs of spaces.
    texts = [" ".join(t.split()) for t, _, _, _ in paras]
    at = []
    for text, font in CASES.get(name, []):
        found = [i for i, t in enumerate(texts) if t == text]
        if found and name in SINGLE_SPACED and paras[found[0]][0].rstrip() != text:
            problems.append("%r not single-spaced: %r" % (text[:30], paras[found[0]][0]))
        if not found:
            near = [p[0] for p in paras if text[:12] in p[0]]
            problems.append("no paragraph %r (near: %r)" % (text, near[:2]))
            continue
        at.append(found[0])
        if any(run[1] != font for run in paras[found[0]][1]):
            problems.append("%r not all in %s: %r" % (text, font, paras[found[0]][1]))
    if name in ORDERED and at != sorted(at):
        problems.append("paragraphs out of order: %r" % [texts[i][:30] for i in at])
    for word, font in WORD_FONTS.get(name, []):
        runs = [run[1] for p in paras for run in p[1] if word in run[0].split()]
        if not runs or any(f != font for f in runs):
            problems.append("%r in %r, expected %s" % (word, runs, font))
    words, colour, edge = SHADING.get(name, ([], None, None))
    if colour and any(run[3] for p in paras for run in p[1]):
        problems.append("highlighted runs")
    if colour and any(tag in zipfile.ZipFile(docx).read("word/document.xml") for tag in (b"<v:shape", b"<w:drawing")):
        problems.append("shapes drawn")
    for word in words:
        fills = [run[2] or p[2] for p in paras for run in p[1] if word in run[0].split()]
        if not fills or not all(f and len(f) == 6 and all(abs(int(f[i:i + 2], 16) - c) <= SHADE_REACH
                                                          for i, c in zip((0, 2, 4), colour)) for f in fills):
            problems.append("%r shaded %r, expected about %02x%02x%02x" % ((word, fills) + colour))
    if edge is not None:
        ends = [page_width(docx) - p[3] for p in paras if p[2]]
        if not ends or any(abs(e - edge) > PANEL_REACH for e in ends):
            problems.append("shaded paragraphs end at %r, the panel at %r" % (ends, edge))
    if name in LINKS:
        problems += link_problems(docx, LINKS[name])
    if name in SAME_PAGES:
        problems += lo_page_problems(os.path.join(FIXTURES, name), docx, work)
    if name in RTF_CASES:
        problems += rtf_problems(tool, name, work, env)
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="velmora-word-fixtures.") as work:
        for name in sorted(set(CASES) | set(WORD_FONTS) | set(SHADING) | set(LINKS) | SAME_PAGES):
            problems = check(argv[1], name, work)
            print("%s %s%s" % ("FAIL" if problems else "PASS", name, (": " + "; ".join(problems)) if problems else ""))
            failed += bool(problems)
            passed += not problems
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
