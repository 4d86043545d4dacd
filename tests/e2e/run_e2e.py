#!/usr/bin/python3
"""End-to-end suite: converts real PDFs with velmora-convert and judges every output with a real reader.

Usage: run_e2e.py [options] VELMORA_CONVERT

Converts every PDF of the real-world corpus (tests/corpus, read in place) and the repository's
tests/fixtures/*.pdf to each format of FORMATS below, and checks each output; the OCR rows take only the files
marked "scan" in expectations.json. What each file is expected to
give (its password, its result, its text-similarity floors, expected failures) lives in expectations.json
beside this script. Prints one line per file and format, then "N passed, M failed[, K skipped]"; exits 1 when
anything failed.

Options:
  --jobs N          conversions run at once (default: the number of processors, at most 8)
  --lo-jobs N       LibreOffice runs at once (default: half the processors, at most --jobs); more thrash
  --timeout S       seconds one conversion may take (default 300; a file may set its own "timeout")
  --only TEXT       only files whose name contains TEXT (may be repeated)
  --formats A,B     only these format rows (names as in FORMATS; "nopassword" for the password checks)
  --fixtures DIR    the real-world PDFs (default: REPO/tests/corpus)
  --raise-floors    write expectations.json back with each floor raised to the score reached (never lowered),
                    each render-difference ceiling lowered to the difference measured (never raised) and the
                    expected-failure notes of checks that now pass removed
  -v                also print the converter's output for failures

Passwords reach velmora-convert only through VELMORA_USER_PASSWORD / VELMORA_OWNER_PASSWORD in the child's
environment, and reach qpdf only through a private password file, never a command line.
"""
import concurrent.futures
import csv
import glob
import html
import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
EXPECTATIONS = os.path.join(HERE, "expectations.json")
TOOLS = os.path.join(REPO, "tests", "tools")
PYTHON = "/usr/bin/python3"
# Debian's epubcheck command only runs where a binfmt handler for jars is registered: the suite runs its jar.
EPUBCHECK_JAR = "/usr/share/java/epubcheck.jar"


class Format:
    """One row of the format table: how to ask velmora-convert for it and which checks judge it."""

    def __init__(self, name, type_number, ext, args, checks, needs=(), textsim_args=(), repo_only=(), files=None,
                 reference="pdftotext"):
        self.name = name                  # key in expectations.json and in the printed lines
        self.type = type_number           # velmora-convert --type
        self.ext = ext                    # extension of the output file, or "/" for a folder
        self.args = list(args)            # further velmora-convert options
        self.checks = checks              # names from CHECKS, run in order; the first failure ends the row
        self.needs = needs                # programs (or absolute paths of files) that must be installed, else skipped
        self.textsim_args = list(textsim_args)
        self.repo_only = set(repo_only)   # checks run on the small repository fixtures only (tests/fixtures)
        self.files = files                # None: every file; else only files whose entry sets this key ("scan")
        self.reference = reference        # the "text" check's reference: see REFERENCES


# Adding a format is one row. The checks are defined further down (CHECKS).
FORMATS = [
    Format("text", 5, ".txt", [], ("txt_bytes", "text"), needs=("pdftotext",)),
    Format("png", 8, "/", ["--image-format", "png", "--dpi", "50"], ("images",), needs=("pdfinfo",)),
    Format("jpg", 8, "/", ["--image-format", "jpg"], ("images",), needs=("pdfinfo",)),
    # Flowing Word output: LibreOffice reads every file, its text export must match and its PDF the page count.
    # Files marked "render" also have LibreOffice's PDF compared with the source page by page (render_diff).
    Format("docx", 1, ".docx", ["--word-option", "1"],
           ("ooxml_lint", "xml_parts", "python_docx", "tables", "lo_pages", "covered", "text", "render_diff"),
           needs=("soffice", "xmllint")),
    # Positioned Word output is made of text boxes, which LibreOffice takes minutes over on big files: the strict
    # package checks and python3-docx judge every file, LibreOffice only the small repository fixtures, and the
    # text is read from the XML (LibreOffice's text export drops text boxes).
    Format("docx3", 1, ".docx", ["--word-option", "3"],
           ("ooxml_lint", "xml_parts", "python_docx", "lo_pages", "covered", "text"),
           needs=("soffice", "xmllint"), textsim_args=("--via", "xml"), repo_only=("lo_pages", "covered")),
    # OCR, on the scanned files only (entries with "scan": true). The plain text is judged against Tesseract run by
    # hand on pdftoppm renders of the pages; the Word output (the legacy writer, positioned lines) against our own
    # OCR text of the same file, as both come from one recognition.
    Format("ocr-text", 5, ".txt", ["--ocr", "eng"], ("txt_bytes", "text"), needs=("pdftoppm", "tesseract"),
           files="scan", reference="tesseract"),
    Format("ocr-docx", 1, ".docx", ["--ocr", "eng"],
           ("ooxml_lint", "xml_parts", "python_docx", "lo_pages", "text"), needs=("soffice", "xmllint"),
           files="scan", reference="ocr-text"),
    # Pages with OCR (the legacy writer): every block a positioned text box, so the text is read from LibreOffice's
    # PDF, against the same ocr-text output.
    Format("ocr-pages", 11, ".pages", ["--ocr", "eng"], ("iwork_lint", "xml_parts", "etonyek", "lo_pages", "text"),
           needs=("soffice", "xmllint"), textsim_args=("--via", "pdf"), files="scan", reference="ocr-text"),
    # Slides are made of positioned text boxes, so the text is read from the XML; LibreOffice Impress lays every
    # file out (one PDF page per slide; it takes seconds even on the 41-slide fixture) and, for the files marked
    # "render", its PDF is compared with the source.
    Format("pptx", 2, ".pptx", [], ("ooxml_lint", "xml_parts", "lo_pages", "lo_layout", "text", "render_diff",
                                    "tables"),
           needs=("soffice", "xmllint"), textsim_args=("--via", "xml")),
    Format("ocr-pptx", 2, ".pptx", ["--ocr", "eng"], ("ooxml_lint", "xml_parts", "text"),
           needs=("xmllint",), textsim_args=("--via", "xml"), files="scan", reference="ocr-text"),
    # RTF: the bytes are checked on every file, LibreOffice lays it out and exports its text and (for files with
    # ground-truth tables) its tables. ".doc" destinations get the very same bytes; OCR pages the line-exact form.
    # LibreOffice's PDF of every Word, RTF and DOC row must show all the text: none painted over by a shape
    # ("covered": hidden_text.py) and none crossed by a line left where the source had it (struck_text.py).
    # The positioned RTF (word option 3) and the DOC bytes are laid out for the repository fixtures only.
    Format("rtf", 9, ".rtf", [], ("rtf_bytes", "lo_pages", "covered", "text", "tables"), needs=("soffice",)),
    Format("rtf3", 9, ".rtf", ["--word-option", "3"], ("rtf_bytes", "lo_pages", "covered"), needs=("soffice",),
           repo_only=("lo_pages", "covered")),
    Format("doc", 10, ".doc", [], ("rtf_bytes", "same_as_rtf", "lo_pages", "covered"), needs=("soffice",),
           repo_only=("lo_pages", "covered")),
    Format("ocr-rtf", 9, ".rtf", ["--ocr", "eng"], ("rtf_bytes", "lo_pages", "text"), needs=("soffice",),
           files="scan", reference="ocr-text"),
    # EPUB: every book must pass epubcheck without an error or a warning; the images row keeps pictures, cover, table
    # images and blank lines, and is judged by the package checks alone.
    Format("epub", 6, ".epub", [], ("xml_parts", "epubcheck", "epub_links", "text"),
           needs=("java", EPUBCHECK_JAR, "xmllint")),
    Format("epub-images", 6, ".epub", ["--epub-images", "--epub-tables-as-images", "--epub-blank-lines"],
           ("xml_parts", "epubcheck"), needs=("java", EPUBCHECK_JAR, "xmllint")),
    # Rows for the writers still to come; uncomment the one whose writer lands:
    # Spreadsheets by text positions (detect method 2): one sheet per page, or every page on one sheet; their text
    # is judged against pdftotext -layout (row-major), their grids against the table ground truth where it exists.
    Format("xlsx", 3, ".xlsx", ["--excel-method", "2"],
           ("ooxml_lint", "xml_parts", "openpyxl", "lo_opens", "text", "tables"),
           needs=("soffice", "xmllint"), textsim_args=("--ref", "layout")),
    Format("xlsx-one", 3, ".xlsx", ["--excel-method", "2", "--all-in-one-sheet", "--keep-attributes"],
           ("ooxml_lint", "xml_parts", "openpyxl", "lo_opens", "text", "tables"),
           needs=("soffice", "xmllint"), textsim_args=("--ref", "layout")),
    Format("csv", 4, "/", ["--excel-method", "2"], ("csv_files", "text", "tables"), textsim_args=("--ref", "layout")),
    Format("csv-one", 4, "/", ["--excel-method", "2", "--all-in-one-sheet"], ("csv_files", "text", "tables"),
           textsim_args=("--ref", "layout")),
    # Spreadsheets from the detected tables (detect method 1): tables become rows of cells with merged ranges, the
    # lines around them one-cell rows; text in reading order.
    Format("xlsx-tables", 3, ".xlsx", ["--excel-method", "1", "--keep-attributes"],
           ("ooxml_lint", "xml_parts", "openpyxl", "lo_opens", "text", "tables"), needs=("soffice", "xmllint")),
    Format("csv-tables", 4, "/", ["--excel-method", "1"], ("csv_files", "text", "tables")),
    # Pages: by default every text flow is a positioned text box, which LibreOffice's text export drops, so the
    # text is read from LibreOffice's PDF; with --pages-flow the text flows in the body and the text export reads it.
    Format("pages", 11, ".pages", [], ("iwork_lint", "xml_parts", "etonyek", "lo_pages", "text", "render_diff"),
           needs=("soffice", "xmllint"), textsim_args=("--via", "pdf")),
    Format("pages-flow", 11, ".pages", ["--pages-flow"], ("iwork_lint", "xml_parts", "etonyek", "lo_opens", "text"),
           needs=("soffice", "xmllint")),
    # Numbers: every page's text boxes, tables, pictures and shapes on one sheet (the default), or the tables alone
    # with numeric cells as numbers. LibreOffice's CSV holds cells only and its PDF leaves text boxes out, so the
    # text is read from LibreOffice's own model (every text:p of its ODS export), and the tables from its CSV of
    # every sheet (each table becomes a sheet of its own).
    Format("numbers", 12, ".numbers", [], ("iwork_lint", "xml_parts", "etonyek", "lo_opens", "text"),
           needs=("soffice", "xmllint")),
    Format("numbers-tables", 12, ".numbers", ["--numbers-table-option", "0", "--cells-to-numbers"],
           ("iwork_lint", "xml_parts", "lo_opens", "tables"), needs=("soffice", "xmllint")),
    # Keynote: one slide a page of positioned text boxes, shapes, pictures and tables. libetonyek's raw dump and
    # LibreOffice Impress read every file (one PDF page per slide); the text is read from that PDF, and for the
    # files marked "render" the PDF is compared with the source.
    Format("key", 13, ".key", [], ("iwork_lint", "xml_parts", "etonyek", "lo_pages", "lo_layout", "text",
                                   "render_diff"),
           needs=("soffice", "xmllint"), textsim_args=("--via", "pdf")),
]

PASS, FAIL, XFAIL, XPASS, SKIP = "PASS", "FAIL", "XFAIL", "XPASS", "SKIP"
LO_TIMEOUT = int(os.environ.get("LO_TIMEOUT", "600"))


def run(cmd, timeout=None, env=None, input_bytes=None):
    """Runs cmd in its own process group; returns (returncode, stdout, stderr) as text, returncode None on a
    time-out, after which the whole group (a converter's or LibreOffice's children too) is killed."""
    try:
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE if input_bytes is not None else subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, start_new_session=True)
    except OSError as e:
        return 127, "", str(e)
    try:
        out, err = p.communicate(input_bytes, timeout=timeout)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.communicate()
        return None, "", ""
    return p.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")


def last_line(text):
    lines = [l for l in text.splitlines() if l.strip()]
    return lines[-1].strip() if lines else ""


# ---------------------------------------------------------------------------------------------------------
# Per-file preparation: a readable copy of an encrypted source, its page sizes and its reference text.

class Source:
    def __init__(self, key, path, exp):
        self.key = key            # "corpus/NAME.pdf", "corpus/bench/NAME.pdf" or "repo/NAME.pdf"
        self.path = path
        self.exp = exp            # its entry in expectations.json (defaults filled in)
        self.dir = None           # private working folder for this file
        self.readable = path      # the source, or its decrypted copy
        self.pages = None         # list of (width, height) in points as displayed, or None when unknown
        self.ref_text = {}        # reference mode -> path of the reference text file
        self.prep_error = None
        self.lock = threading.Lock()
        self.ocr_lock = threading.Lock()  # the Tesseract reference takes seconds a page: not under self.lock
        self.conversions = {}     # converter options -> (rc, stdout, stderr, output), each conversion made once
        self.conversion_locks = {}

    @property
    def name(self):
        return self.key


def prepare(src, work):
    src.dir = tempfile.mkdtemp(prefix="f.", dir=work)
    password = src.exp.get("password") or src.exp.get("owner_password")
    if password and src.exp["result"] == 0:
        pwfile = os.path.join(src.dir, "pw")
        fd = os.open(pwfile, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(password + "\n")
        decrypted = os.path.join(src.dir, "decrypted.pdf")
        rc, _, err = run(["qpdf", "--password-file=" + pwfile, "--decrypt", src.path, decrypted], timeout=120)
        os.unlink(pwfile)
        # qpdf exits 3 for warnings with a usable result.
        if rc not in (0, 3) or not os.path.exists(decrypted):
            src.prep_error = "qpdf could not decrypt the source with its password: " + last_line(err)
            return
        src.readable = decrypted
    if src.exp["result"] != 0:
        return
    rc, out, _ = run(["pdfinfo", "-f", "1", "-l", "1000000", src.readable], timeout=120)
    if rc == 0:
        sizes, rots = {}, {}
        for m in re.finditer(r"^Page\s+(\d+)\s+size:\s+([\d.]+) x ([\d.]+)", out, re.M):
            sizes[int(m.group(1))] = (float(m.group(2)), float(m.group(3)))
        for m in re.finditer(r"^Page\s+(\d+)\s+rot:\s+(-?\d+)", out, re.M):
            rots[int(m.group(1))] = int(m.group(2)) % 360
        m = re.search(r"^Pages:\s+(\d+)", out, re.M)
        count = int(m.group(1)) if m else 0
        if count and len(sizes) == count:
            src.pages = []
            for p in range(1, count + 1):
                w, h = sizes[p]
                src.pages.append((h, w) if rots.get(p, 0) in (90, 270) else (w, h))


def reference_text(src, mode):
    """pdftotext of the readable source in the given mode ("raw", "plain" or "layout"), made once."""
    with src.lock:
        if mode not in src.ref_text:
            path = os.path.join(src.dir, "ref-%s.txt" % mode)
            flag = {"raw": ["-raw"], "plain": [], "layout": ["-layout"]}[mode]
            rc, _, _ = run(["pdftotext", "-enc", "UTF-8"] + flag + [src.readable, path], timeout=300)
            if rc is None or not os.path.exists(path):
                open(path, "w").close()
            src.ref_text[mode] = path
        return src.ref_text[mode]


OCR_DPI = 288  # the converter reads pages by OCR from renders at this resolution


def ocr_env():
    env = dict(os.environ)
    # Tesseract's OpenMP threads only thrash when many recognitions run side by side.
    env["OMP_THREAD_LIMIT"] = "1"
    return env


def tesseract_reference(src, language):
    """Tesseract run by hand (page segmentation 3, the converter's mode) on pdftoppm renders of each page at the
    converter's OCR resolution, the pages' texts in page order; made once. Returns (path or None, detail)."""
    with src.ocr_lock:
        key = "tesseract-" + language
        if key in src.ref_text:
            return src.ref_text[key], ""
        if not src.pages:
            return None, "pdfinfo could not count the source's pages"
        # The language data the converter reads: below its resource folder when there, else Tesseract's own.
        resource = os.environ.get("VELMORA_RESOURCE_DIR") or os.path.join(REPO, "Resource")
        tessdata = os.path.join(resource, "tessdata")
        data_dir = ["--tessdata-dir", tessdata] if os.path.isfile(
            os.path.join(tessdata, language + ".traineddata")) else []
        folder = tempfile.mkdtemp(prefix="tess.", dir=src.dir)

        def page_text(p):
            image = os.path.join(folder, "p%d" % p)
            rc, _, err = run(["pdftoppm", "-r", str(OCR_DPI), "-png", "-singlefile", "-f", str(p), "-l", str(p),
                              src.readable, image], timeout=300)
            if rc != 0 or not os.path.exists(image + ".png"):
                return None, "pdftoppm could not render page %d: %s" % (p, last_line(err) or "time-out")
            rc, out, err = run(["tesseract", image + ".png", "-", "--psm", "3", "-l", language] + data_dir,
                               timeout=300, env=ocr_env())
            os.unlink(image + ".png")
            if rc != 0:
                return None, "tesseract failed on page %d: %s" % (p, last_line(err) or "time-out")
            return out, ""

        # The pages of one file are read side by side: a six-page scan would otherwise be the suite's longest unit.
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, len(src.pages))) as pages:
            texts = list(pages.map(page_text, range(1, len(src.pages) + 1)))
        shutil.rmtree(folder, ignore_errors=True)
        for text, detail in texts:
            if text is None:
                return None, detail
        path = os.path.join(src.dir, "ref-%s.txt" % key)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(text for text, _ in texts))
        src.ref_text[key] = path
        return path, ""


# ---------------------------------------------------------------------------------------------------------
# Checks. Each takes (ctx) and returns (ok, detail); detail is printed on the file's line.

class Ctx:
    def __init__(self, src, fmt, output, work, fexp, tool=None, timeout=300):
        self.src, self.fmt, self.output, self.work, self.fexp = src, fmt, output, work, fexp
        self.tool, self.timeout = tool, timeout
        self.score = None
        self.lo_pdf = None   # LibreOffice's PDF of the output, once lo_pages has made it
        self.diff = None     # mean pixel difference of that PDF's pages against the source's (render_diff)


def ocr_text_row():
    return next(f for f in FORMATS if f.name == "ocr-text")


def reference_for(ctx):
    """The reference text the row's "text" check compares with: (path or None, detail)."""
    if ctx.fmt.reference == "tesseract":
        return tesseract_reference(ctx.src, option_value(ctx.fmt.args, "--ocr", "eng"))
    if ctx.fmt.reference == "ocr-text":
        # Our own OCR text of the same file: the ocr-text row's conversion, made once for both rows.
        row = ocr_text_row()
        rc, out, err, produced = convert_once(ctx.tool, ctx.src, ["--type", str(row.type)] + row.args, ctx.work,
                                              ctx.timeout)
        if (rc != 0 and not no_text_failure(rc, out, err)) or produced is None:
            return None, "no reference: the ocr-text conversion gave " + describe_exit(rc, err)
        if not os.path.exists(produced):  # a page without any text makes no text file
            empty = os.path.join(ctx.src.dir, "ocr-text-empty.txt")
            open(empty, "w").close()
            return empty, ""
        return produced, ""
    mode = ctx.fexp.get("ref", ctx.src.exp.get("ref", option_value(ctx.fmt.textsim_args, "--ref", "raw")))
    return reference_text(ctx.src, mode), ""


def check_txt_bytes(ctx):
    if not os.path.exists(ctx.output):
        return True, "no file"
    data = open(ctx.output, "rb").read()
    if not data.startswith(b"\xef\xbb\xbf"):
        return False, "no UTF-8 byte-order mark"
    bare = len(re.findall(rb"(?<!\r)\n", data))
    if bare:
        return False, "%d line(s) end in a bare LF" % bare
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as e:
        return False, "not UTF-8 at byte %d" % e.start
    return True, ""


def check_text(ctx):
    textsim = os.path.join(TOOLS, "textsim.py")
    if not os.path.exists(textsim):
        return None, "textsim.py not found in " + TOOLS
    ref, detail = reference_for(ctx)
    if ref is None:
        return False, detail
    args = list(ctx.fmt.textsim_args)
    if "via" in ctx.fexp:  # a file whose text LibreOffice's text export cannot show (text boxes) is read another way
        if "--via" in args:
            del args[args.index("--via"):args.index("--via") + 2]
        args += ["--via", ctx.fexp["via"]]
    output = ctx.output
    if output.lower().endswith(".numbers"):
        output, detail = numbers_paragraph_text(ctx)
        if output is None:
            return False, detail
    cmd = [PYTHON, textsim, ctx.src.readable, output, "--ref-text", ref, "-v"] + args
    via_lo = output.lower().endswith(OFFICE_EXT) and option_value(args, "--via", "lo") not in ("xml", "etonyek")
    if via_lo:
        with LO_SLOTS:
            rc, out, err = run(cmd, timeout=LO_TIMEOUT + 120)
    else:
        rc, out, err = run(cmd, timeout=LO_TIMEOUT + 120)
    try:
        score = float(last_line(out))
    except ValueError:
        return False, "textsim.py gave no score: " + (last_line(err) or "time-out")
    ctx.score = score
    floor = float(ctx.fexp.get("floor", 0.0))
    words = re.search(r"ref_words=(\d+) out_words=(\d+)", err)
    ref_words, out_words = (int(words.group(1)), int(words.group(2))) if words else (0, 0)
    # Even a floor of 0 does not let a text PDF come out without text.
    if ref_words and not out_words:
        return False, "no words out, the reference (%s) has %d" % (ctx.fmt.reference, ref_words)
    # A reference that reads no word of a source whose output has words cannot judge it: pdftotext reads CJK
    # text only with poppler-data's character collections, which a machine may lack. The floors hold where
    # it reads them.
    if out_words and not ref_words and ctx.fmt.reference == "pdftotext":
        return True, "not judged: the reference (%s) reads no words, the output has %d" % (ctx.fmt.reference,
                                                                                         out_words)
    if score + 1e-9 < floor:
        return False, "score %.4f below floor %.2f" % (score, floor)
    via = (" via " + ctx.fexp["via"]) if "via" in ctx.fexp else ""
    return True, "score %.4f (floor %.2f)%s" % (score, floor, via)


IMAGE_EXT = {"png": "png", "jpg": "jpg", "gif": "gif", "bmp": "bmp", "tiff": "tiff"}


def image_size(data):
    """(kind, width, height) from the first bytes of an image file, or (None, 0, 0)."""
    if data.startswith(b"\x89PNG\r\n\x1a\n") and data[12:16] == b"IHDR":
        w, h = struct.unpack(">II", data[16:24])
        return "png", w, h
    if data.startswith(b"\xff\xd8\xff"):
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                i += 1
                continue
            marker = data[i + 1]
            if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7 or marker == 0xFF:
                i += 1 if marker == 0xFF else 2
                continue
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return "jpg", w, h
            i += 2 + length
        return "jpg", 0, 0
    if data[:6] in (b"GIF87a", b"GIF89a"):
        w, h = struct.unpack("<HH", data[6:10])
        return "gif", w, h
    if data.startswith(b"BM") and len(data) >= 26:
        w, h = struct.unpack("<ii", data[18:26])
        return "bmp", w, abs(h)
    if data[:4] in (b"II*\x00", b"MM\x00*"):
        e = "<" if data[:2] == b"II" else ">"
        try:
            ifd = struct.unpack(e + "I", data[4:8])[0]
            n = struct.unpack(e + "H", data[ifd:ifd + 2])[0]
            dims = {}
            for k in range(n):
                entry = data[ifd + 2 + 12 * k: ifd + 14 + 12 * k]
                tag, typ = struct.unpack(e + "HH", entry[:4])
                if tag in (256, 257):
                    dims[tag] = struct.unpack(e + ("H" if typ == 3 else "I"), entry[8:10] if typ == 3 else entry[8:12])[0]
            return "tiff", dims.get(256, 0), dims.get(257, 0)
        except struct.error:
            return "tiff", 0, 0
    return None, 0, 0


def option_value(args, name, default):
    return args[args.index(name) + 1] if name in args else default


def check_images(ctx):
    folder = ctx.output
    if not os.path.isdir(folder):
        return False, "no image folder"
    kind = option_value(ctx.fmt.args, "--image-format", "jpg")
    dpi = int(option_value(ctx.fmt.args, "--dpi", "96"))
    names = sorted(os.listdir(folder))
    pages = ctx.src.pages
    count = len(pages) if pages is not None else len(names)
    wanted = ["%d.%s" % (p, IMAGE_EXT[kind]) for p in range(1, count + 1)]
    if sorted(wanted) != names:
        extra = sorted(set(names) - set(wanted))
        missing = [n for n in wanted if n not in names]
        return False, "images: missing %s extra %s" % (missing[:3], extra[:3])
    if not names:
        return False, "no images"
    for p, name in enumerate(wanted, 1):
        with open(os.path.join(folder, name), "rb") as f:
            head = f.read(1 << 16)
        got, w, h = image_size(head)
        if got != kind:
            return False, "%s is not a %s file" % (name, kind)
        if w <= 0 or h <= 0:
            return False, "%s: no size found" % name
        if pages is None:
            continue
        ew, eh = (v * dpi / 72.0 for v in pages[p - 1])
        tol_w, tol_h = max(2.0, 0.01 * ew), max(2.0, 0.01 * eh)
        if abs(w - ew) > tol_w or abs(h - eh) > tol_h:
            return False, "%s is %dx%d px, the page at %d dpi is %.0fx%.0f" % (name, w, h, dpi, ew, eh)
    note = "" if pages is not None else " (page sizes unknown: pdfinfo could not read the source)"
    return True, "%d page image(s)%s" % (len(wanted), note)


XML_PART = re.compile(r"\.(xml|rels|opf|ncx|xhtml|html|htm|svg|apxl|plist)$", re.I)


def check_xml_parts(ctx):
    """xmllint on every XML part of the package."""
    try:
        z = zipfile.ZipFile(ctx.output)
    except (zipfile.BadZipFile, OSError) as e:
        return False, "not a zip: %s" % e
    folder = tempfile.mkdtemp(prefix="xml.", dir=ctx.work)
    files = []
    with z:
        for i, info in enumerate(z.infolist()):
            if info.is_dir() or not XML_PART.search(info.filename):
                continue
            path = os.path.join(folder, "%d.xml" % i)
            with open(path, "wb") as f:
                f.write(z.read(info))
            files.append((path, info.filename))
    if not files:
        return False, "no XML parts"
    rc, _, err = run(["xmllint", "--noout", "--nonet"] + [p for p, _ in files], timeout=300)
    if rc != 0:
        names = dict(files)
        first = last_line(err) if rc is None else err.splitlines()[0] if err else "xmllint failed"
        for p, n in names.items():
            first = first.replace(p, n)
        return False, "xmllint: " + first
    return True, "%d XML parts" % len(files)


# LibreOffice runs take a profile, a few hundred megabytes and most of a core each: at most this many run at
# once, whatever the pool size (main sets it from --lo-jobs).
LO_SLOTS = threading.BoundedSemaphore(4)
OFFICE_EXT = (".docx", ".pptx", ".xlsx", ".rtf", ".doc", ".odt", ".pages", ".numbers", ".key")


def lo_to_pdf(ctx):
    """LibreOffice headless converts the output to PDF in a private folder with its own profile.
    Returns (pdf path or None, detail); it exits 0 even when it could not load the file, so the PDF must exist."""
    folder = tempfile.mkdtemp(prefix="lo.", dir=ctx.work)
    profile = "file://" + os.path.join(folder, "profile")
    with LO_SLOTS:
        rc, _, err = run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                          "--outdir", folder, ctx.output], timeout=LO_TIMEOUT)
    pdf = os.path.join(folder, os.path.splitext(os.path.basename(ctx.output))[0] + ".pdf")
    if rc is None:
        return None, "LibreOffice did not finish within %d s" % LO_TIMEOUT
    if not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
        return None, "LibreOffice could not open it: " + (last_line(err) or "no output")
    return pdf, ""


def check_lo_opens(ctx):
    pdf, detail = lo_to_pdf(ctx)
    return pdf is not None, detail


def check_lo_pages(ctx):
    """LibreOffice opens the output and lays it out on as many pages as the source has."""
    pdf, detail = lo_to_pdf(ctx)
    if pdf is None:
        return False, detail
    ctx.lo_pdf = pdf
    rc, out, err = run(["pdfinfo", pdf], timeout=120)
    m = re.search(r"^Pages:\s+(\d+)", out, re.M)
    if rc != 0 or not m:
        return False, "pdfinfo cannot read LibreOffice's PDF: " + last_line(err)
    got = int(m.group(1))
    if ctx.src.pages is None:
        return True, "LibreOffice: %d page(s) (the source's count unknown)" % got
    if got != len(ctx.src.pages):
        return False, "LibreOffice lays it out on %d page(s), the source has %d" % (got, len(ctx.src.pages))
    return True, "LibreOffice: %d page(s)" % got


RENDER_DPI = 20  # low: the comparison looks for missing or misplaced pictures and drawings, not for fine detail


def read_pnm(path):
    """(width, height, bytes) of a binary greyscale PGM (P5, maxval 255) as pdftoppm -gray writes it."""
    with open(path, "rb") as f:
        data = f.read()
    fields, i = [], 0
    while len(fields) < 4:
        while i < len(data) and data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        j = i
        while j < len(data) and not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    magic, w, h, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P5" or maxval != 255:
        raise ValueError("%s: not an 8-bit binary PGM" % os.path.basename(path))
    pixels = data[i + 1:i + 1 + w * h]  # one whitespace byte ends the header
    if len(pixels) != w * h:
        raise ValueError("%s: short pixel data" % os.path.basename(path))
    return w, h, pixels


def render_pages(pdf, folder, prefix):
    """Renders every page of pdf at RENDER_DPI in grey; returns the PGM paths in page order, or None."""
    base = os.path.join(folder, prefix)
    rc, _, _ = run(["pdftoppm", "-r", str(RENDER_DPI), "-gray", pdf, base], timeout=300)
    if rc != 0:
        return None
    found = []
    for name in os.listdir(folder):
        m = re.fullmatch(re.escape(prefix) + r"-(\d+)\.pgm", name)
        if m:
            found.append((int(m.group(1)), os.path.join(folder, name)))
    return [path for _, path in sorted(found)]


def page_difference(a, b):
    """Sum of absolute pixel differences and the pixel count, b laid onto a's frame: cropped where larger,
    padded with white where smaller (LibreOffice rounds page sizes, so a pixel row or column may differ)."""
    aw, ah, ap = a
    bw, bh, bp = b
    white = b"\xff" * aw
    total = 0
    for y in range(ah):
        row_a = ap[y * aw:(y + 1) * aw]
        if y < bh:
            row_b = bp[y * bw:y * bw + min(aw, bw)] + white[:max(0, aw - bw)]
        else:
            row_b = white
        total += sum(abs(p - q) for p, q in zip(row_a, row_b))
    return total, aw * ah


def pdf_lines(pdf):
    """The lines of a PDF as pdftotext -bbox-layout gives them: (page height, x, y bottom, text) each."""
    rc, out, err = run(["pdftotext", "-bbox-layout", pdf, "-"], timeout=120)
    if rc != 0:
        return None
    lines = []
    for page in re.finditer(r'<page width="[0-9.]+" height="([0-9.]+)">(.*?)</page>', out, re.S):
        height = float(page.group(1))
        for line in re.finditer(r'<line xMin="([0-9.]+)" yMin="[0-9.]+" xMax="[0-9.]+" yMax="([0-9.]+)">(.*?)</line>',
                                page.group(2), re.S):
            words = re.findall(r'<word [^>]*>([^<]*)</word>', line.group(3))
            lines.append((height, float(line.group(1)), float(line.group(2)), " ".join(html.unescape(w) for w in words)))
    return lines


def check_lo_layout(ctx):
    """Files whose expectation names "line_starts" (texts that begin lines) or "on_page" (texts that must be laid
    out): in LibreOffice's PDF (made by lo_pages) every named line begins within 3 pt of where the source's does,
    and every on_page text lies on a line that ends above the page's bottom edge."""
    starts, on_page = ctx.fexp.get("line_starts", []), ctx.fexp.get("on_page", [])
    if not starts and not on_page:
        return True, ""
    if ctx.lo_pdf is None:
        return True, "layout: skipped, no LibreOffice PDF (lo_pages did not run)"
    ours, theirs = pdf_lines(ctx.lo_pdf), pdf_lines(ctx.src.readable)
    if ours is None or theirs is None:
        return False, "layout: pdftotext cannot read the %s" % ("source" if ours is not None else "LibreOffice PDF")
    for text in starts:
        want = [x for _, x, _, t in theirs if t.startswith(text)]
        got = [x for _, x, _, t in ours if t.startswith(text)]
        if not want:
            return False, "layout: no line of the source begins %r" % text
        if not got:
            return False, "layout: no line of LibreOffice's PDF begins %r" % text
        if abs(got[0] - want[0]) > 3.0:
            return False, "layout: %r begins at x %.1f, the source's at %.1f" % (text, got[0], want[0])
    for text in on_page:
        if not any(text in t and bottom <= height for height, _, bottom, t in ours):
            return False, "layout: %r is not on LibreOffice's page" % text
    return True, "layout: %d line start(s) within 3 pt, %d text(s) on the page" % (len(starts), len(on_page))


def check_render_diff(ctx):
    """For files marked "render": LibreOffice's PDF (made by lo_pages) and the source, rendered small and grey
    page by page; the mean absolute pixel difference (0..255) must stay at or below the row's diff_ceiling."""
    if not ctx.src.exp.get("render"):
        return True, ""
    if ctx.lo_pdf is None:
        return True, "render: skipped, no LibreOffice PDF (lo_pages did not run)"
    if shutil.which("pdftoppm") is None:
        return True, "render: skipped, pdftoppm not installed"
    folder = tempfile.mkdtemp(prefix="render.", dir=ctx.work)
    ours = render_pages(ctx.lo_pdf, folder, "lo")
    theirs = render_pages(ctx.src.readable, folder, "src")
    if not ours or not theirs:
        return False, "render: pdftoppm could not render the %s" % ("source" if ours else "LibreOffice PDF")
    if len(ours) != len(theirs):
        return True, "render: skipped, %d page(s) against the source's %d" % (len(ours), len(theirs))
    try:
        total = count = 0
        for s_path, o_path in zip(theirs, ours):
            t, n = page_difference(read_pnm(s_path), read_pnm(o_path))
            total, count = total + t, count + n
    except (ValueError, OSError) as e:
        return False, "render: %s" % e
    shutil.rmtree(folder, ignore_errors=True)
    ctx.diff = total / count if count else 0.0
    ceiling = ctx.fexp.get("diff_ceiling")
    if ceiling is None:
        return True, "render diff %.2f (no ceiling yet: --raise-floors records it)" % ctx.diff
    if ctx.diff > float(ceiling) + 1e-9:
        return False, "render diff %.2f above ceiling %.1f" % (ctx.diff, float(ceiling))
    return True, "render diff %.2f (ceiling %.1f)" % (ctx.diff, float(ceiling))


def check_covered(ctx):
    """LibreOffice's PDF (made by lo_pages): text spans a later opaque fill covers (tests/tools/hidden_text.py) and
    words a thin line crosses through the middle (tests/tools/struck_text.py), each at or below the row's
    hidden_ceiling and struck_ceiling (0 unless the source itself has them)."""
    if ctx.lo_pdf is None:
        return True, "covered: skipped, no LibreOffice PDF (lo_pages did not run)"
    found = []
    for script, key, pattern in (("hidden_text.py", "hidden_ceiling", r"hidden (\d+) of (\d+) spans"),
                                 ("struck_text.py", "struck_ceiling", r"struck (\d+) of (\d+) words")):
        rc, out, err = run([PYTHON, os.path.join(REPO, "tests", "tools", script), ctx.lo_pdf], timeout=300)
        m = re.search(pattern, out)
        if rc != 0 or not m:
            return False, "%s cannot read LibreOffice's PDF: %s" % (script, last_line(err) or last_line(out))
        count, ceiling = int(m.group(1)), int(ctx.fexp.get(key, 0))
        what = "%s %d of %s" % ("hidden" if key == "hidden_ceiling" else "struck", count, m.group(2))
        if count > ceiling:
            return False, "%s above ceiling %d" % (what, ceiling)
        found.append(what)
    return True, ", ".join(found)


def run_repo_lint(ctx, script):
    """A linter of tests/tools run on the output; the first problem it names is shown."""
    lint = os.path.join(REPO, "tests", "tools", script)
    if not os.path.exists(lint):
        return None, script + " not found"
    name = os.path.splitext(script)[0]
    rc, out, err = run([PYTHON, lint, ctx.output], timeout=300)
    if rc == 0:
        return True, "lint clean" if name == "ooxml_lint" else name + " clean"
    if rc is None:
        return False, script + " timed out"
    problems = [l[len(ctx.output) + 2:] for l in out.splitlines() if l.startswith(ctx.output + ": ")]
    count = len(problems)
    first = problems[0] if problems else (last_line(err) or last_line(out))
    return False, "%s: %s%s" % (name, first, (" (+%d more)" % (count - 1)) if count > 1 else "")


def check_ooxml_lint(ctx):
    """The repository's strict package and WordprocessingML lint."""
    return run_repo_lint(ctx, "ooxml_lint.py")


def check_iwork_lint(ctx):
    """The repository's strict iWork package lint (tests/tools/iwork_lint.py)."""
    return run_repo_lint(ctx, "iwork_lint.py")


ETONYEK_DUMPERS = {".pages": "pages2raw", ".numbers": "numbers2raw", ".key": "key2raw"}
# pages2raw writes "insertText(text: ...)", key2raw "insertText( ...)".
INSERT_TEXT = re.compile(r"insertText\((?:text: )?(.*)\)")


def check_etonyek(ctx):
    """libetonyek's raw dump (pages2raw, numbers2raw or key2raw by extension) reads the package: exit 0, no
    "Unsupported file format", and text in its insertText calls whenever the reference text has words. The raw
    dump lists table cells and text boxes alike (numbers2text leaves text boxes out)."""
    tool = ETONYEK_DUMPERS.get(os.path.splitext(ctx.output)[1].lower())
    if tool is None:
        return None, "no libetonyek dumper for this extension"
    if shutil.which(tool) is None:
        return None, tool + " is not installed (libetonyek-tools)"
    rc, out, err = run([tool, ctx.output], timeout=300)
    if rc is None:
        return False, tool + " timed out"
    if rc != 0 or "Unsupported file format" in out + err:
        return False, "%s: %s" % (tool, last_line(err) or last_line(out) or "exit %s" % rc)
    words = sum(len(re.findall(r"\w+", m)) for m in INSERT_TEXT.findall(out))
    ref, _ = reference_for(ctx)
    ref_words = 0
    if ref is not None and os.path.exists(ref):
        with open(ref, encoding="utf-8", errors="replace") as f:
            ref_words = len(re.findall(r"\w+", f.read()))
    if ref_words and not words:
        return False, "%s reads no text, the reference has %d words" % (tool, ref_words)
    return True, "%s: %d words" % (tool, words)


# Opens the document with python3-docx and walks what it reads: paragraphs, every table cell (which builds
# the table grid from spans and merges), nested tables, sections and pictures.
PYTHON_DOCX = r"""
import sys, docx
d = docx.Document(sys.argv[1])
counts = {"paragraphs": 0, "tables": 0, "cells": 0}
def walk(container):
    for p in container.paragraphs:
        p.text
        counts["paragraphs"] += 1
    for t in container.tables:
        counts["tables"] += 1
        for row in t.rows:
            for cell in row.cells:
                counts["cells"] += 1
                walk(cell)
walk(d)
sections = [(s.page_width, s.page_height) for s in d.sections]
print("python3-docx: %d paragraphs, %d tables (%d cells), %d sections, %d inline pictures" % (
    counts["paragraphs"], counts["tables"], counts["cells"], len(sections), len(d.inline_shapes)))
"""


def check_python_docx(ctx):
    rc, out, err = run([PYTHON, "-c", PYTHON_DOCX, ctx.output], timeout=300)
    if rc != 0:
        return False, "python3-docx cannot read it: " + (last_line(err) or "time-out")
    return True, last_line(out)


def check_epubcheck(ctx):
    """epubcheck exits 0 only when it finds no error and no warning (--failonwarnings); what it reports is shown."""
    rc, out, err = run(["java", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-jar", EPUBCHECK_JAR, "--failonwarnings", ctx.output], timeout=600)
    if rc == 0:
        return True, "epubcheck: no error or warning"
    if rc is None:
        return False, "epubcheck: time-out"
    messages = [l.replace(ctx.output, "") for l in (out + err).splitlines() if re.match(r"(FATAL|ERROR|WARNING)", l)]
    summary = next((l for l in (out + err).splitlines() if l.startswith("Messages:")), "")
    shown = "; ".join(messages[:3]) + ("; ..." if len(messages) > 3 else "")
    return False, "epubcheck: %s %s" % (summary, shown or last_line(err) or last_line(out))


def check_epub_links(ctx):
    """A fixture's expectation may name its book's page links as "page_links": {"<file>.html": [target file or "", ...]};
    each file must hold exactly those links, in order ("" for a link to its own file). epubcheck proves they resolve."""
    want = ctx.fexp.get("page_links")
    if not want:
        return True, "no page links expected"
    try:
        with zipfile.ZipFile(ctx.output) as z:
            for name, targets in sorted(want.items()):
                markup = z.read("OEBPS/Text/" + name).decode("utf-8")
                found = re.findall(r'<a href="([0-9]*)(?:\.html)?#C[0-9]+"', markup)
                if found != targets:
                    return False, "page links of %s: %s, expected %s" % (name, found, targets)
    except (zipfile.BadZipFile, KeyError, OSError, UnicodeDecodeError) as e:
        return False, "page links: %s" % e
    return True, "page links as expected"


def check_rtf_bytes(ctx):
    """Plain 7-bit RTF: starts with {\\rtf1, braces (escaped ones skipped) never go negative, and the first group
    closes at the last byte."""
    data = open(ctx.output, "rb").read()
    if not data.startswith(b"{\\rtf1"):
        return False, "does not start with {\\rtf1"
    high = next((i for i, b in enumerate(data) if b >= 0x80), None)
    if high is not None:
        return False, "byte 0x%02x at offset %d is not 7-bit" % (data[high], high)
    depth, i, n = 0, 0, len(data)
    while i < n:
        c = data[i]
        if c == 0x5C:  # a backslash escapes the next byte (\\, \{, \}); for a control word that is a letter
            i += 2
            continue
        if c == 0x7B:
            depth += 1
        elif c == 0x7D:
            depth -= 1
            if depth < 0:
                return False, "a closing brace at offset %d has no group to close" % i
            if depth == 0 and i != n - 1:
                return False, "the document group closes at offset %d, before the end (%d bytes)" % (i, n)
        i += 1
    if depth != 0:
        return False, "%d group(s) left open" % depth
    return True, "%d bytes of RTF" % n


def without_shape_ids(data):
    """RTF bytes with the shape ids blanked: they are drawn at random for every document."""
    data = re.sub(rb"\\shplid\d+", rb"\\shplid", data)
    return re.sub(rb"\{\\sn lTxid\}\{\\sv \d+\}", rb"{\\sn lTxid}{\\sv }", data)


def check_same_as_rtf(ctx):
    """The .doc file holds the bytes the rtf row writes for the same source, apart from the random shape ids."""
    row = next(f for f in FORMATS if f.name == "rtf")
    rc, _, err, produced = convert_once(ctx.tool, ctx.src, ["--type", str(row.type)] + row.args, ctx.work,
                                        ctx.timeout)
    if rc != 0 or produced is None:
        return False, "no .rtf to compare with: " + describe_exit(rc, err)
    if without_shape_ids(open(produced, "rb").read()) != without_shape_ids(open(ctx.output, "rb").read()):
        return False, "differs from the .rtf of the same source"
    return True, "same bytes as the .rtf"


# Opens the workbook with python3-openpyxl, lists its sheets and reads every cell. openpyxl finds a worksheet only
# through a relationship target that names the part exactly (case included).
OPENPYXL = r"""
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
cells = 0
for ws in wb.worksheets:
    for row in ws.iter_rows(values_only=True):
        cells += sum(1 for v in row if v is not None)
print("\t".join(wb.sheetnames))
print("openpyxl: %d sheet(s), %d cells with a value" % (len(wb.worksheets), cells))
"""


def check_openpyxl(ctx):
    """python3-openpyxl loads the workbook: one sheet "Page<k>" per converted page, or one "Sheet1" with all pages."""
    rc, out, err = run([PYTHON, "-c", OPENPYXL, ctx.output], timeout=300)
    lines = out.splitlines()
    if rc != 0 or len(lines) < 2:
        return False, "openpyxl cannot read it: " + (last_line(err) or "time-out")
    names = lines[-2].split("\t") if lines[-2] else []
    if "--all-in-one-sheet" in ctx.fmt.args:
        wanted = ["Sheet1"]
    elif ctx.src.pages is not None:
        wanted = ["Page%d" % k for k in range(1, len(ctx.src.pages) + 1)]
    else:
        wanted = ["Page%d" % k for k in range(1, len(names) + 1)] or ["Page1"]
    if names != wanted:
        return False, "openpyxl finds sheets %s, expected %s" % (names[:4], wanted[:4])
    return True, lines[-1]


def check_csv_files(ctx):
    """The CSV folder holds exactly Page1.csv..Page<N>.csv (or sheet.csv), each UTF-8 without byte-order mark, with
    LF record ends, and parses with Python's csv module in strict mode."""
    import csv
    import io
    folder = ctx.output
    if not os.path.isdir(folder):
        return False, "no CSV folder"
    names = sorted(os.listdir(folder))
    if "--all-in-one-sheet" in ctx.fmt.args:
        wanted = ["sheet.csv"]
    else:
        count = len(ctx.src.pages) if ctx.src.pages is not None else len(names)
        wanted = sorted("Page%d.csv" % k for k in range(1, count + 1))
    if names != wanted:
        return False, "CSV files %s, expected %s" % (names[:4], wanted[:4])
    records = 0
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        if data.startswith(b"\xef\xbb\xbf"):
            return False, "%s starts with a byte-order mark" % name
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as e:
            return False, "%s is not UTF-8 at byte %d" % (name, e.start)
        if text != '""' and not text.endswith("\n"):
            return False, "%s does not end its last record with LF" % name
        if "\r\n" in text:
            return False, "%s ends records with CR LF" % name
        try:
            records += sum(1 for _ in csv.reader(io.StringIO(text, newline=""), strict=True))
        except csv.Error as e:
            return False, "%s: csv module: %s" % (name, e)
    return True, "%d CSV file(s), %d records" % (len(names), records)


# Tables: what each output's tables measure, by (file key, row name): ("score", tablesim.py F1) for a file with
# ground truth, ("count", tables in the output) for one without. --raise-floors reads it (raise_table_floors).
TABLE_MEASURES = {}
W_TBL = re.compile(rb"<w:tbl[ >]")


def lo_docx_export(ctx):
    """LibreOffice headless converts the output to .docx in a private folder. Returns (path or None, detail)."""
    folder = tempfile.mkdtemp(prefix="lo.", dir=ctx.work)
    profile = "file://" + os.path.join(folder, "profile")
    with LO_SLOTS:
        rc, _, err = run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                          "docx:MS Word 2007 XML", "--outdir", folder, ctx.output], timeout=LO_TIMEOUT)
    docx = os.path.join(folder, os.path.splitext(os.path.basename(ctx.output))[0] + ".docx")
    if rc is None or not os.path.exists(docx):
        return None, "LibreOffice could not export it as .docx: " + (last_line(err) or "time-out")
    return docx, ""


def lo_convert(ctx, target, prefix):
    """LibreOffice headless converts the output to target in a private folder with its own profile.
    Returns (folder, detail); the caller checks what it wrote, as LibreOffice exits 0 when it cannot load a file."""
    folder = tempfile.mkdtemp(prefix=prefix, dir=ctx.work)
    profile = "file://" + os.path.join(folder, "profile")
    with LO_SLOTS:
        rc, _, err = run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
                          target, "--outdir", folder, ctx.output], timeout=LO_TIMEOUT)
    if rc is None:
        return None, "LibreOffice did not finish within %d s" % LO_TIMEOUT
    return folder, last_line(err)


ODF_TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
TEXT_P = re.compile(r"\{urn:oasis:names:tc:opendocument:xmlns:text:1.0\}(p|h)$")


def odf_paragraph_text(el):
    """The characters of an ODF paragraph, its tab, space and line-break elements included."""
    out = [el.text or ""]
    for child in el:
        if child.tag == ODF_TEXT + "tab":
            out.append("\t")
        elif child.tag == ODF_TEXT + "s":
            out.append(" " * int(child.get(ODF_TEXT + "c", "1")))
        elif child.tag == ODF_TEXT + "line-break":
            out.append("\n")
        else:
            out.append(odf_paragraph_text(child))
        out.append(child.tail or "")
    return "".join(out)


def numbers_paragraph_text(ctx):
    """The text LibreOffice reads from a .numbers: every text:p (and text:h) of its ODS export's content.xml in
    document order, table cells and text boxes alike, one per line, in a .txt that textsim.py reads as it is."""
    folder, err = lo_convert(ctx, "ods", "lo-ods.")
    if folder is None:
        return None, err
    stem = os.path.splitext(os.path.basename(ctx.output))[0]
    ods = os.path.join(folder, stem + ".ods")
    try:
        with zipfile.ZipFile(ods) as z:
            root = ET.fromstring(z.read("content.xml"))
    except (OSError, KeyError, zipfile.BadZipFile, ET.ParseError) as e:
        return None, "LibreOffice gave no readable ODS (%s): %s" % (e, err or "no output")
    lines = [odf_paragraph_text(el) for el in root.iter() if TEXT_P.search(el.tag)]
    txt = os.path.join(folder, stem + ".txt")
    with open(txt, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return txt, ""


# CSV of every sheet (the last field -1), comma-separated, UTF-8, quoted text.
NUMBERS_CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"


def numbers_sheet_csvs(ctx):
    """LibreOffice's CSV of every sheet of a .numbers in a folder of their own: (folder, detail)."""
    folder, err = lo_convert(ctx, NUMBERS_CSV_FILTER, "lo-csv.")
    if folder is None:
        return None, err
    if not glob.glob(os.path.join(folder, "*.csv")):
        return None, "LibreOffice wrote no CSV: " + (err or "no output")
    return folder, ""


def table_truth(path):
    """The ground-truth folder of a PDF's tables (tables/NAME/*.csv beside it, or beside its folder for the
    benchmark's files), or None."""
    stem = os.path.splitext(os.path.basename(path))[0]
    for base in (os.path.dirname(path), os.path.dirname(os.path.dirname(path))):
        folder = os.path.join(base, "tables", stem)
        if glob.glob(os.path.join(folder, "*.csv")):
            return folder
    return None


def check_tables(ctx):
    """Files with ground truth: tablesim.py's F1 of table structure, at least the row's tables_floor, and the expected
    tables' rows x columns among the tables python3-docx reads, at least tables_shapes of them. Files without:
    the tables in the output, at most the row's tables_ceiling when one is recorded (the files that hold no table,
    so that no false table appears); the others print their count. Reads w:tbl elements (nested tables too)."""
    truth = table_truth(ctx.src.path)
    key = (ctx.src.key, ctx.fmt.name)
    output = ctx.output
    if output.lower().endswith((".rtf", ".doc")) and truth is not None:
        # RTF is judged through LibreOffice's .docx export of it.
        output, detail = lo_docx_export(ctx)
        if output is None:
            return False, detail
    if output.lower().endswith(".numbers") and truth is not None:
        # tablesim does not read .numbers: LibreOffice's CSV of every sheet, one sheet per table.
        output, detail = numbers_sheet_csvs(ctx)
        if output is None:
            return False, detail
    is_docx = output.endswith(".docx")
    if truth is None and not is_docx:
        return True, "tables: no ground truth"
    if truth is None:
        try:
            with zipfile.ZipFile(output) as z:
                count = len(W_TBL.findall(z.read("word/document.xml")))
        except (zipfile.BadZipFile, KeyError, OSError) as e:
            return False, "tables: cannot read the document part: %s" % e
        TABLE_MEASURES[key] = ("count", count)
        ceiling = ctx.fexp.get("tables_ceiling")
        if ceiling is None:
            return True, "%d table(s)" % count
        if count > int(ceiling):
            return False, "%d table(s), above the ceiling of %d for this file" % (count, int(ceiling))
        return True, "%d table(s) (ceiling %d)" % (count, int(ceiling))
    tablesim = os.path.join(TOOLS, "tablesim.py")
    if not os.path.exists(tablesim):
        return None, "tablesim.py not found in " + TOOLS
    rc, out, err = run([PYTHON, tablesim, truth, output, "-v"], timeout=300)
    try:
        score = float(last_line(out))
    except ValueError:
        return False, "tablesim.py gave no score: " + (last_line(err) or "time-out")
    if not is_docx:  # workbooks and CSV folders: the structure score alone
        TABLE_MEASURES[key] = ("score", score, 0)
        floor = float(ctx.fexp.get("tables_floor", 0.0))
        if score + 1e-9 < floor:
            return False, "tables %.4f below tables_floor %.2f" % (score, floor)
        return True, "tables %.4f (tables_floor %.2f)" % (score, floor)
    # The expected shapes python3-docx sees among the tables (rows x columns, nested tables too).
    rc, out, err = run([PYTHON, "-c", PYTHON_DOCX_SHAPES, output], timeout=300)
    if rc != 0:
        return False, "python3-docx cannot read the tables: " + (last_line(err) or "time-out")
    seen = [tuple(int(v) for v in shape.split("x")) for shape in last_line(out).split()]
    shapes = 0
    for expected in csv_shapes(truth):
        if expected in seen:
            seen.remove(expected)
            shapes += 1
    TABLE_MEASURES[key] = ("score", score, shapes)
    floor = float(ctx.fexp.get("tables_floor", 0.0))
    shape_floor = int(ctx.fexp.get("tables_shapes", 0))
    detail = "table score %.4f (floor %.2f), %d expected shape(s) in python3-docx (floor %d)" % (
        score, floor, shapes, shape_floor)
    if score + 1e-9 < floor or shapes < shape_floor:
        return False, detail
    return True, detail


# Rows x columns of every table python3-docx reads (nested ones too), on one line.
PYTHON_DOCX_SHAPES = r"""
import sys, docx
shapes = []
def walk(container):
    for t in container.tables:
        shapes.append("%dx%d" % (len(t.rows), len(t.columns)))
        for row in t.rows:
            for cell in row.cells:
                walk(cell)
walk(docx.Document(sys.argv[1]))
print(" ".join(shapes))
"""


def csv_shapes(folder):
    """(rows, widest row) of each ground-truth CSV in the folder."""
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "*.csv"))):
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        out.append((len(rows), max((len(r) for r in rows), default=0)))
    return out


def raise_table_floors(data, results):
    """Raises each tables_floor to the table score reached (two decimals, never lower) and each tables_shapes to the
    expected shapes python3-docx saw, and lowers each tables_ceiling to the count found (never higher, never
    recorded where there is none)."""
    changed = []
    for key, fmt_name, status, _, _ in results:
        measure = TABLE_MEASURES.get((key, fmt_name))
        if measure is None or status not in (PASS, XPASS):
            continue
        f = data.setdefault("files", {}).setdefault(key, {}).setdefault("formats", {}).setdefault(fmt_name, {})
        kind, value = measure[:2]
        if kind == "score":
            new = math.floor(value * 100 + 1e-9) / 100
            if new > float(f.get("tables_floor", 0.0)):
                changed.append("%s %s: table floor %.2f -> %.2f" % (key, fmt_name, float(f.get("tables_floor", 0.0)),
                                                                    new))
                f["tables_floor"] = new
            if measure[2] > int(f.get("tables_shapes", 0)):
                changed.append("%s %s: expected table shapes seen %d -> %d" % (key, fmt_name,
                                                                              int(f.get("tables_shapes", 0)), measure[2]))
                f["tables_shapes"] = measure[2]
        elif "tables_ceiling" in f and value < int(f["tables_ceiling"]):
            changed.append("%s %s: table ceiling %d -> %d" % (key, fmt_name, int(f["tables_ceiling"]), value))
            f["tables_ceiling"] = value
    save_expectations(data)
    return changed


CHECKS = {
    "rtf_bytes": check_rtf_bytes,
    "same_as_rtf": check_same_as_rtf,
    "openpyxl": check_openpyxl,
    "csv_files": check_csv_files,
    "tables": check_tables,
    "txt_bytes": check_txt_bytes,
    "text": check_text,
    "images": check_images,
    "iwork_lint": check_iwork_lint,
    "etonyek": check_etonyek,
    "xml_parts": check_xml_parts,
    "lo_opens": check_lo_opens,
    "lo_pages": check_lo_pages,
    "render_diff": check_render_diff,
    "lo_layout": check_lo_layout,
    "covered": check_covered,
    "ooxml_lint": check_ooxml_lint,
    "python_docx": check_python_docx,
    "epubcheck": check_epubcheck,
    "epub_links": check_epub_links,
}

# ---------------------------------------------------------------------------------------------------------
# One conversion and its verdict.


def child_env(work, exp, with_password):
    env = {k: v for k, v in os.environ.items() if k not in ("VELMORA_USER_PASSWORD", "VELMORA_OWNER_PASSWORD")}
    env.setdefault("FONTCONFIG_FILE", os.path.join(REPO, "tests", "fonts", "fonts.conf"))
    env.setdefault("VELMORA_RESOURCE_DIR", os.path.join(REPO, "Resource") + "/")
    env["TMPDIR"] = work  # the converter's private temporary folders go where we clean up
    env["OMP_THREAD_LIMIT"] = "1"  # Tesseract's OpenMP threads only thrash when many conversions run at once
    if with_password:
        if exp.get("password"):
            env["VELMORA_USER_PASSWORD"] = exp["password"]
        if exp.get("owner_password"):
            env["VELMORA_OWNER_PASSWORD"] = exp["owner_password"]
    return env


def no_text_failure(rc, out, err):
    """velmora-convert's failure for plain text from a document in which no page holds text (or OCR found none):
    result 1, a "failed" line, nothing written and a reason that says so."""
    return rc == 1 and last_line(out) == "failed" and re.search(
        r"^velmora-convert: (no page of .* holds text|OCR found no text in )", err, re.M) is not None


def convert(tool, src, args, work, timeout, with_password):
    """Runs velmora-convert into a fresh folder. Returns (rc, stdout, stderr, output path or None). A plain-text
    conversion of a document without text gives the path the text would have had, where no file is."""
    out_dir = tempfile.mkdtemp(prefix="out.", dir=work)
    cmd = [tool] + args + ["--out", out_dir, src.path]
    rc, out, err = run(cmd, timeout=timeout, env=child_env(work, src.exp, with_password))
    produced = None
    line = last_line(out)
    if line.startswith("succeeded "):
        produced = line[len("succeeded "):]
    elif no_text_failure(rc, out, err):
        produced = os.path.join(out_dir, os.path.splitext(os.path.basename(src.path))[0] + ".txt")
    return rc, out, err, produced


def convert_once(tool, src, args, work, timeout):
    """convert() with the file's password, made once per file and option list: the OCR rows share the OCR text
    (the ocr-docx row compares with the ocr-text row's output), whichever asks first converts, the other waits."""
    key = tuple(args)
    with src.lock:
        lock = src.conversion_locks.setdefault(key, threading.Lock())
    with lock:
        if key not in src.conversions:
            src.conversions[key] = convert(tool, src, args, work, timeout, True)
        return src.conversions[key]


def describe_exit(rc, err):
    if rc is None:
        return "timed out"
    if rc < 0:
        try:
            return "killed by " + signal.Signals(-rc).name
        except ValueError:
            return "killed by signal %d" % -rc
    reason = next((l for l in reversed(err.splitlines()) if l.startswith("velmora-convert: ")), last_line(err))
    return "result %d%s" % (rc, (": " + reason) if reason else "")


def crashed(rc, err):
    return rc is not None and (rc < 0 or rc > 2 or "Sanitizer" in err or "runtime error:" in err)


def judge_failure_result(rc, err, message, path):
    """A conversion that must fail: result 1, a 'failed' line, and a reason that names the problem."""
    if rc != 1:
        return False, "expected result 1, got " + describe_exit(rc, err)
    reason = "\n".join(l for l in err.splitlines() if l.startswith("velmora-convert: "))
    # The reason names the source; its path must not be what matches (a file may be called "password").
    reason = reason.replace(path, os.path.basename(path))
    shown = reason
    reason = reason.replace(os.path.basename(path), "FILE")
    if not reason:
        return False, "result 1 without a reason on standard error"
    if message and not re.search(message, reason, re.I):
        return False, "reason %r does not match %r" % (last_line(shown), message)
    return True, "result 1: " + last_line(shown)[len("velmora-convert: "):]


def run_unit(tool, src, fmt, work, timeout, verbose):
    """Returns (ok, detail, crashed, score, diff). ok is None when the unit could not be judged (skip)."""
    if src.prep_error:
        return False, src.prep_error, False, None, None
    if fmt is None:  # the encrypted file without its password
        rc, out, err, produced = convert(tool, src, ["--type", "5"], work, timeout, with_password=False)
        ok, detail = judge_failure_result(rc, err, src.exp.get("nopassword", {}).get("message", "password"), src.path)
        return ok, detail, crashed(rc, err), None, None
    fexp = src.exp["formats"].get(fmt.name, {})
    rc, out, err, produced = convert_once(tool, src, ["--type", str(fmt.type)] + fmt.args, work, timeout)
    if src.exp["result"] != 0:
        ok, detail = judge_failure_result(rc, err, src.exp.get("message"), src.path)
        return ok, detail, crashed(rc, err), None, None
    if rc != 0 and not no_text_failure(rc, out, err):
        detail = describe_exit(rc, err)
        if verbose:
            detail += "\n" + out + err
        return False, detail, crashed(rc, err), None, None
    if produced is None:
        return False, "result 0 without a \"succeeded PATH\" line", False, None, None
    ctx = Ctx(src, fmt, produced, work, fexp, tool, timeout)
    details = []
    for name in fmt.checks:
        if name in fmt.repo_only and not src.key.startswith("repo/"):
            continue
        ok, detail = CHECKS[name](ctx)
        if detail:
            details.append(detail)
        if not ok:
            return ok, "; ".join(details), False, ctx.score, ctx.diff
    return True, "; ".join(details), False, ctx.score, ctx.diff


# ---------------------------------------------------------------------------------------------------------

def load_expectations():
    with open(EXPECTATIONS, encoding="utf-8") as f:
        return json.load(f)


def save_expectations(data):
    """One line per file, so that a change to a file's expectations is one line in a diff."""
    lines = ["{"]
    for key, value in data.items():
        if key != "files":
            lines.append("  %s: %s," % (json.dumps(key), json.dumps(value, ensure_ascii=False)))
    lines.append('  "files": {')
    items = sorted(data.get("files", {}).items())
    for n, (key, value) in enumerate(items):
        comma = "," if n + 1 < len(items) else ""
        lines.append("    %s: %s%s" % (json.dumps(key), json.dumps(value, ensure_ascii=False), comma))
    lines.append("  }")
    lines.append("}")
    tmp = EXPECTATIONS + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, EXPECTATIONS)


def entry_for(data, key):
    exp = dict(data.get("files", {}).get(key, {}))
    exp.setdefault("result", 0)
    exp.setdefault("formats", {})
    exp["_known"] = key in data.get("files", {})
    return exp


def xfail_note(src, fmt_name):
    """The expected-failure note that covers this check, if any."""
    if fmt_name == "nopassword":  # refusing a missing password does not depend on reading pages
        return src.exp.get("nopassword", {}).get("xfail")
    return src.exp["formats"].get(fmt_name, {}).get("xfail") or src.exp.get("xfail")


def raise_floors(data, results):
    """Raises each floor to the score reached (two decimals, never lower), lowers each render-difference ceiling to
    the difference measured (rounded up to 0.1, never higher) and drops the notes of checks that pass."""
    changed = []
    by_file = {}
    for key, fmt_name, status, score, diff in results:
        by_file.setdefault(key, []).append(status)
        entry = data.setdefault("files", {}).setdefault(key, {})
        if status == XPASS:
            holder = entry.get("nopassword", {}) if fmt_name == "nopassword" else entry.get("formats", {}).get(fmt_name, {})
            if "xfail" in holder:
                del holder["xfail"]
                changed.append("%s %s: expected failure removed" % (key, fmt_name))
        if score is not None and status in (PASS, XPASS):
            f = entry.setdefault("formats", {}).setdefault(fmt_name, {})
            new = math.floor(score * 100 + 1e-9) / 100
            if new > float(f.get("floor", 0.0)):
                changed.append("%s %s: floor %.2f -> %.2f" % (key, fmt_name, float(f.get("floor", 0.0)), new))
                f["floor"] = new
        if diff is not None and status in (PASS, XPASS):
            f = entry.setdefault("formats", {}).setdefault(fmt_name, {})
            new = math.ceil(diff * 10 - 1e-9) / 10
            old = f.get("diff_ceiling")
            if old is None or new < float(old):
                changed.append("%s %s: diff ceiling %s -> %.1f" % (key, fmt_name, "none" if old is None else
                                                                    "%.1f" % float(old), new))
                f["diff_ceiling"] = new
    for key, statuses in sorted(by_file.items()):
        entry = data["files"].get(key, {})
        if "xfail" not in entry:
            continue
        if all(s in (PASS, XPASS) for s in statuses):
            del entry["xfail"]
            changed.append("%s: file-wide expected failure removed" % key)
        elif XPASS in statuses:
            changed.append("%s: some checks pass; the file-wide expected failure stays (move it to the failing formats)"
                           % key)
    save_expectations(data)
    return changed



def set_count(key):
    """A parse_cli setter for a whole number of at least 1."""
    return lambda o, v: o.__setitem__(key, max(1, int(v)))


def parse_cli(argv, doc, opts, valued):
    """The command line the e2e scripts share: options that take a value (valued maps each to a setter of
    opts), --fixtures DIR, --raise-floors, -v, -h, and exactly one tool path. Returns (tool, None), or
    (None, exit code) after printing the help or the usage."""
    valued = dict(valued)
    valued.setdefault("--fixtures", lambda o, v: o.__setitem__("fixtures", v))
    positional, i = [], 0
    while i < len(argv):
        a = argv[i]
        if a in valued and i + 1 < len(argv):
            valued[a](opts, argv[i + 1])
            i += 2
            continue
        if a == "--raise-floors":
            opts["raise"] = True
        elif a == "-v":
            opts["v"] = True
        elif a in ("-h", "--help"):
            print(doc)
            return None, 0
        else:
            positional.append(a)
        i += 1
    if len(positional) != 1:
        print(doc, file=sys.stderr)
        return None, 2
    return os.path.abspath(positional[0]), None


def main(argv):
    opts = {"jobs": min(8, os.cpu_count() or 2), "lo_jobs": None, "timeout": 300, "only": [], "formats": None,
            "fixtures": os.path.join(REPO, "tests", "corpus"),
            "raise": False, "v": False}
    tool, code = parse_cli(argv, __doc__, opts, {
        "--only": lambda o, v: o["only"].append(v),
        "--formats": lambda o, v: o.__setitem__("formats", v.split(",")),
        "--jobs": set_count("jobs"), "--lo-jobs": set_count("lo_jobs"), "--timeout": set_count("timeout")})
    if tool is None:
        return code
    if not os.access(tool, os.X_OK):
        print("velmora-convert not found at %s" % tool, file=sys.stderr)
        return 2

    # LibreOffice, pdftoppm and textsim.py see the fonts the converter sees, as under ctest, so that a run by hand
    # lays out and renders pages as the suite does (the render differences depend on LibreOffice's fonts).
    os.environ.setdefault("FONTCONFIG_FILE", os.path.join(REPO, "tests", "fonts", "fonts.conf"))

    global LO_SLOTS
    lo_jobs = opts["lo_jobs"] or max(1, (os.cpu_count() or 2) // 2)
    LO_SLOTS = threading.BoundedSemaphore(min(lo_jobs, opts["jobs"]))

    data = load_expectations()
    sources = []
    repo_fixtures = os.path.join(REPO, "tests", "fixtures")
    for name in sorted(os.listdir(repo_fixtures)):
        if name.endswith(".pdf"):
            sources.append(("repo/" + name, os.path.join(repo_fixtures, name)))
    if not os.path.isdir(opts["fixtures"]):
        print("the real-world PDFs are not at %s" % opts["fixtures"], file=sys.stderr)
        return 2
    for name in sorted(os.listdir(opts["fixtures"])):
        if name.endswith(".pdf"):
            sources.append(("corpus/" + name, os.path.join(opts["fixtures"], name)))
    # The benchmark's files are large; only those with expected tables join, for the table check.
    bench = os.path.join(opts["fixtures"], "bench")
    for name in sorted(os.listdir(bench)) if os.path.isdir(bench) else []:
        if name.endswith(".pdf") and table_truth(os.path.join(bench, name)):
            sources.append(("corpus/bench/" + name, os.path.join(bench, name)))
    if opts["only"]:
        sources = [s for s in sources if any(o in s[0] for o in opts["only"])]

    formats = [f for f in FORMATS if opts["formats"] is None or f.name in opts["formats"]]
    check_no_password = opts["formats"] is None or "nopassword" in opts["formats"]
    if opts["formats"]:
        unknown = set(opts["formats"]) - {f.name for f in FORMATS} - {"nopassword"}
        if unknown:
            print("unknown format(s): %s" % ", ".join(sorted(unknown)), file=sys.stderr)
            return 2

    passed = failed = skipped = xfailed = xpassed = 0
    results = []
    work = tempfile.mkdtemp(prefix="velmora-e2e.")
    try:
        srcs = [Source(key, path, entry_for(data, key)) for key, path in sources]
        for s in srcs:
            if not s.exp["_known"]:
                print("note: %s has no entry in expectations.json; expecting result 0 and floor 0" % s.key)
        with concurrent.futures.ThreadPoolExecutor(max_workers=opts["jobs"]) as pool:
            list(pool.map(lambda s: prepare(s, work), srcs))

            units = []
            for fmt in formats:
                # A row restricted by a flag (the OCR rows: "scan") takes only the files whose entry sets it.
                row_srcs = [s for s in srcs if fmt.files is None or s.exp.get(fmt.files)]
                missing = [p for p in fmt.needs if not (os.path.exists(p) if os.path.isabs(p) else shutil.which(p))]
                if missing:
                    print("SKIP  %-10s every file: %s not installed" % (fmt.name, ", ".join(missing)))
                    skipped += len(row_srcs)
                    continue
                units += [(s, fmt) for s in row_srcs]
            units += [(s, None) for s in srcs
                      if check_no_password and s.exp["result"] == 0
                      and (s.exp.get("password") or s.exp.get("owner_password"))]

            def one(unit):
                s, fmt = unit
                name = fmt.name if fmt else "nopassword"
                timeout = int(s.exp.get("timeout", opts["timeout"]))
                try:
                    ok, detail, crash, score, diff = run_unit(tool, s, fmt, work, timeout, opts["v"])
                except Exception as e:  # a fault in the harness is a failure, never a silent pass
                    ok, detail, crash, score, diff = False, "harness error: %r" % e, False, None, None
                note = xfail_note(s, name)
                if ok is None:
                    status = SKIP
                elif crash:
                    status = FAIL  # a crash is never an expected failure
                elif note and ok:
                    status, detail = XPASS, "unexpectedly passed (%s); drop its xfail note, raise its floor (--raise-floors)" % (
                        detail or "ok")
                elif note:
                    status, detail = XFAIL, "expected failure (%s): %s" % (note, detail)
                else:
                    status = PASS if ok else FAIL
                return s.key, name, status, score, diff, detail

            # OCR takes seconds a page, so those units start first, or they would be the tail of the run; lines
            # still come in table order, each as soon as those before it are in.
            first = sorted(range(len(units)), key=lambda i: 0 if units[i][1] and "--ocr" in units[i][1].args else 1)
            futures = [None] * len(units)
            for i in first:
                futures[i] = pool.submit(one, units[i])
            for key, name, status, score, diff, detail in (f.result() for f in futures):
                print("%-5s %-10s %s  %s" % (status, name, key, detail), flush=True)
                r = (key, name, status, score, diff)
                results.append(r)
                status = r[2]
                if status in (PASS, XPASS):
                    passed += 1
                if status == XPASS:
                    xpassed += 1
                elif status == XFAIL:
                    xfailed += 1
                elif status == FAIL:
                    failed += 1
                elif status == SKIP:
                    skipped += 1
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if opts["raise"]:
        # Read again: the file may have been edited while the suite ran, and those edits must survive.
        data = load_expectations()
        for line in raise_floors(data, results):
            print("expectations: " + line)
        for line in raise_table_floors(data, results):
            print("expectations: " + line)
    if xfailed or xpassed:
        print("%d expected failure(s), %d unexpectedly passed" % (xfailed, xpassed))
    print("%d passed, %d failed%s" % (passed, failed, (", %d skipped" % skipped) if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
