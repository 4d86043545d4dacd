#!/usr/bin/env python3
"""Score how faithfully a converted document keeps the words of its source PDF, in order.

Usage:
    textsim.py SOURCE.pdf OUTPUT [--password PW] [--ref-text FILE] [--ref raw|layout]
               [--via lo|pdf|xml|etonyek] [--lang LANG] [-v]

Prints one number from 0 to 1: twice the longest common subsequence of the two word sequences over
the sum of their lengths. 1 means the same words in the same order; lost, extra or reordered words
(columns read across, shuffled cells) pull it down. The subsequence is found by GNU diff, so books of
a hundred thousand words take seconds. -v adds, on stderr, both word counts, the order-free share of
words found (recall) and kept (precision), and the seconds taken.

The reference is `pdftotext -enc UTF-8` of SOURCE (with --password for an encrypted file); --ref layout
reads it with -layout (row by row, for tables and spreadsheets); --ref-text FILE takes a given text
instead (an OCR reading of a scan, a ground truth).

How the output's text is read, by OUTPUT:
    a folder                          its *.csv and *.txt files, in natural name order (Page2 before Page10)
    .txt .text .csv                   as UTF-8
    .epub                             the XHTML documents in the order of the OPF spine, tags dropped
    .pdf                              pdftotext
    .png .jpg .gif .bmp .tif ...      tesseract (--lang, default eng)
    .docx .doc .rtf .odt .pages       LibreOffice's UTF-8 text export
    .xlsx .ods .numbers               LibreOffice's CSV export of every sheet, in sheet order
    .pptx .odp .key                   LibreOffice to PDF, then pdftotext
--via pdf reads an office document through LibreOffice's PDF instead: LibreOffice's text export leaves
out text boxes and frames, its PDF has them (in page order). --via xml reads .docx/.pptx/.xlsx straight
from the package in document order (ooxml_lint.package_text, no LibreOffice). --via etonyek reads
.pages/.key/.numbers with libetonyek (pages2text, key2text, numbers2text), in document order, text
boxes included: for the iWork documents whose text LibreOffice's import does not read.

LO_TIMEOUT (seconds, default 600) bounds each LibreOffice run; an output it cannot read in time counts
as empty. Every LibreOffice run has a profile of its own, so scores may run in parallel.

Words: the text is NFKC-normalised and case-folded, a word broken at a line end by a hyphen is joined,
and a word is a run of letters and digits, except that every CJK ideograph, kana or hangul syllable
is a word of its own (those scripts set no spaces).
"""
import glob
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import xml.etree.ElementTree as ET
import zipfile
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ooxml_lint  # noqa: E402  (a sibling tool: the package text reader)

WIDE = "\u2e80-\u2fdf\u3040-\u30ff\u3100-\u312f\u3400-\u4dbf\u4e00-\u9fff\uac00-\ud7af\uf900-\ufaff"
WORD = re.compile(r"[%s]|[^\W%s]+" % (WIDE, WIDE))
BROKEN_WORD = re.compile(r"(\w)[-\u00ad]\s*\n\s*(\w)")
IMAGE_TYPES = (".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff")
SHEET_TYPES = (".xlsx", ".ods", ".numbers", ".xls")
SLIDE_TYPES = (".pptx", ".odp", ".key", ".ppt")
ETONYEK_TOOL = {".pages": "pages2text", ".key": "key2text", ".numbers": "numbers2text"}
CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"


def words(text):
    text = unicodedata.normalize("NFKC", text).replace("\ufeff", "")
    text = BROKEN_WORD.sub(r"\1\2", text).replace("\u00ad", "")
    return WORD.findall(text.casefold())


def natural(name):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def output_of(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **kw)
    return r.stdout.decode("utf-8", "replace")


def read_utf8(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def pdftotext(pdf, password=None, layout=False):
    cmd = ["pdftotext", "-enc", "UTF-8"] + (["-layout"] if layout else []) + (["-upw", password] if password else [])
    return output_of(cmd + [pdf, "-"])


def libreoffice(convert_to, path, work):
    """Converts path with LibreOffice into work; returns the files it made for it."""
    seconds = os.environ.get("LO_TIMEOUT", "600")
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["timeout", "-k", "5", seconds, "soffice", "-env:UserInstallation=" + profile, "--headless",
                    "--convert-to", convert_to, "--outdir", work, path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stem = os.path.splitext(os.path.basename(path))[0]
    return sorted((f for f in glob.glob(os.path.join(work, glob.escape(stem) + "*")) if os.path.isfile(f)),
                  key=natural)


def through_pdf(path, work):
    made = [f for f in libreoffice("pdf", path, work) if f.endswith(".pdf")]
    return pdftotext(made[0]) if made else ""


def through_libreoffice(path, ext, work):
    if ext in SHEET_TYPES:
        return "\n".join(read_utf8(f) for f in libreoffice(CSV_FILTER, path, work) if f.endswith(".csv"))
    if ext in SLIDE_TYPES:
        return through_pdf(path, work)
    made = [f for f in libreoffice("txt:Text (encoded):UTF8", path, work) if f.endswith(".txt")]
    return read_utf8(made[0]) if made else ""


class XhtmlText(html.parser.HTMLParser):
    """The text of an XHTML document, each block on a line of its own; head, style and script left out."""
    BLOCKS = {"p", "div", "br", "li", "tr", "td", "th", "h1", "h2", "h3", "h4", "h5", "h6", "table", "title"}
    UNSEEN = {"head", "style", "script"}

    def __init__(self):
        super().__init__()
        self.parts, self.hidden = [], 0

    def handle_starttag(self, tag, attrs):
        self.hidden += tag in self.UNSEEN
        if tag in self.BLOCKS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        self.hidden -= tag in self.UNSEEN
        if tag in self.BLOCKS:
            self.parts.append("\n")

    def handle_data(self, data):
        if self.hidden <= 0:
            self.parts.append(data)


def epub_text(path):
    with zipfile.ZipFile(path) as z:
        container = ET.fromstring(z.read("META-INF/container.xml"))
        opf_name = next(e.get("full-path") for e in container.iter() if e.tag.endswith("rootfile"))
        opf = ET.fromstring(z.read(opf_name))
        opf_ns = "{http://www.idpf.org/2007/opf}"
        hrefs = {i.get("id"): i.get("href") for i in opf.iter(opf_ns + "item")}
        folder = os.path.dirname(opf_name)
        texts = []
        for ref in opf.iter(opf_ns + "itemref"):
            href = hrefs.get(ref.get("idref"))
            if not href:
                continue
            reader = XhtmlText()
            reader.feed(z.read(os.path.normpath(os.path.join(folder, href)).replace(os.sep, "/")).decode(
                "utf-8", "replace"))
            texts.append("".join(reader.parts))
        return "\n".join(texts)


def output_text(path, work, lang="eng", via="lo"):
    if os.path.isdir(path):
        files = glob.glob(os.path.join(path, "*.csv")) + glob.glob(os.path.join(path, "*.txt"))
        return "\n".join(read_utf8(f) for f in sorted(files, key=natural))
    ext = os.path.splitext(path)[1].lower()
    if ext in (".txt", ".text", ".csv"):
        return read_utf8(path)
    if ext == ".epub":
        return epub_text(path)
    if ext == ".pdf":
        return pdftotext(path)
    if ext in IMAGE_TYPES:
        return output_of(["tesseract", path, "-", "-l", lang], env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    if via == "pdf":
        return through_pdf(path, work)
    if via == "xml" and ext in (".docx", ".pptx", ".xlsx"):
        return "\n".join(ooxml_lint.package_text(path))
    if via == "etonyek" and ext in ETONYEK_TOOL:
        return output_of([ETONYEK_TOOL[ext], path])
    return through_libreoffice(path, ext, work)


def common_length(a, b, work):
    """Length of a longest common subsequence of two word lists: what GNU diff keeps of a."""
    files = []
    for name, seq in (("a.words", a), ("b.words", b)):
        files.append(os.path.join(work, name))
        with open(files[-1], "w", encoding="utf-8") as f:
            f.write("".join(w + "\n" for w in seq))
    diff = subprocess.run(["diff", "--speed-large-files"] + files, stdout=subprocess.PIPE).stdout
    return len(a) - sum(1 for line in diff.split(b"\n") if line.startswith(b"< "))


def score(ref, out, work):
    if not ref and not out:
        return 1.0
    if not ref or not out:
        return 0.0
    return 2.0 * common_length(ref, out, work) / (len(ref) + len(out))


def parse(argv):
    opts = {"password": None, "ref-text": None, "ref": "raw", "via": "lo", "lang": "eng", "verbose": False}
    paths, i = [], 0
    while i < len(argv):
        a = argv[i]
        if a in ("--password", "--ref-text", "--ref", "--via", "--lang") and i + 1 < len(argv):
            opts[a[2:]] = argv[i + 1]
            i += 2
            continue
        if a == "-v":
            opts["verbose"] = True
        else:
            paths.append(a)
        i += 1
    return paths, opts


def main(argv):
    paths, opts = parse(argv)
    if len(paths) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source, output = paths
    started = time.time()
    work = tempfile.mkdtemp(prefix="textsim.")
    try:
        if opts["ref-text"]:
            ref_text = read_utf8(opts["ref-text"])
        else:
            ref_text = pdftotext(source, opts["password"], opts["ref"] == "layout")
        out_text = output_text(output, work, opts["lang"], opts["via"]) if os.path.exists(output) else ""
        ref, out = words(ref_text), words(out_text)
        value = score(ref, out, work)
        if opts["verbose"]:
            shared = sum((Counter(ref) & Counter(out)).values())
            print("ref_words=%d out_words=%d unigram_recall=%.4f unigram_precision=%.4f seconds=%.1f" % (
                len(ref), len(out), shared / max(1, len(ref)), shared / max(1, len(out)), time.time() - started),
                file=sys.stderr)
        print("%.4f" % value)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
