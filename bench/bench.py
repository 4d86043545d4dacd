#!/usr/bin/python3
"""Conversion benchmark: pages per second and peak memory of velmora-convert, beside pdftotext, Tesseract and LibreOffice.

Usage: bench/bench.py [--tool VELMORA_CONVERT] [--dump VELMORA_DUMP] [--fixtures DIR] [--formats text,docx,xlsx,csv,ocr,read]
                      [--ocr-pages N] [--timeout S] [--lo-timeout S] [--repeat N]

Converts every PDF in DIR (default: tests/corpus/bench of the repository) to each format of FORMATS,
one process at a time, each under /usr/bin/time -v, and times the references on the same files in the same run:
- the formats (text, jpg, docx, ...): `pdftotext`, and, for formats LibreOffice imports from PDF, LibreOffice's
  own conversion when soffice is installed (its own profile; a run past --lo-timeout, default 300 s, is ended and
  left out of the LibreOffice ratio, as is one that wrote no output file);
- read: `velmora-dump --type 5` with its JSON sent to /dev/null, the reader and the text analysis passes without
  a writer (the JSON printing is included), beside `pdftotext`;
- epub: also calibre's `ebook-convert in.pdf out.epub` when calibre is installed (by hand; skipped with a message
  otherwise);
- text and png: also `mutool convert -F text` and `mutool draw -r 96` (PNG), with each file's ratio, when mupdf-tools
  is installed. With --repeat N (default 1) each file runs N times, alternating with the engine's tool, and both
  times are the medians of the N runs: a one-page file takes some tens of milliseconds, which a single run on a
  shared machine cannot tell apart from its noise;
- ocr: `velmora-convert --type 5 --ocr eng` on the first pages (N in all, default 10) of the scanned files only
  (most pages covered by one image), beside the same pages rendered with `pdftoppm -r 288` to JPEG (what ours
  renders and hands to Tesseract) and read with bare `tesseract IMG OUT --psm 3 -l eng`, one process per page.
  The main ratio includes the rendering on both sides; the time of bare tesseract alone is shown too.
Prints one line per file and run, then a table per format: pages, seconds, pages per second and peak memory, and
how many times longer velmora-convert took than each reference on the files it converted.
Page counts come from pdfinfo. Not part of the test suite: run it by hand on a quiet machine.
"""
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
TIME = "/usr/bin/time"

# One row per measurement: name, how it runs ("convert" through velmora-convert, "read" through velmora-dump, "ocr"
# through velmora-convert with OCR on the scanned files), the destination type, extra options, and LibreOffice's import
# filter and export format when LibreOffice converts PDF to that format itself (None otherwise).
FORMATS = [
    ("text", "convert", 5, [], None),
    ("jpg", "convert", 8, [], None),
    # PNG page images at the default 96 dpi, beside the engine's own renderer (OTHER_REFERENCES).
    ("png", "convert", 8, ["--image-format", "png", "--dpi", "96"], None),
    ("docx", "convert", 1, [], ("writer_pdf_import", "docx")),
    ("pptx", "convert", 2, [], ("impress_pdf_import", "pptx")),
    # Spreadsheets by text positions; LibreOffice imports no PDF into a workbook, so pdftotext is the reference.
    ("xlsx", "convert", 3, ["--excel-method", "2"], None),
    ("csv", "convert", 4, ["--excel-method", "2"], None),
    # Spreadsheets from the detected tables; no peer converts PDF to a workbook either.
    ("xlsx-tables", "convert", 3, ["--excel-method", "1"], None),
    ("epub", "convert", 6, [], ("writer_pdf_import", "epub")),
    ("rtf", "convert", 9, [], ("writer_pdf_import", "rtf")),
    # Pages, text boxes (the default); LibreOffice cannot export Pages, so pdftotext is the reference.
    ("pages", "convert", 11, [], None),
    # Numbers, everything on one sheet (the default); LibreOffice cannot export Numbers, so pdftotext is the
    # reference.
    ("numbers", "convert", 12, [], None),
    # Keynote: LibreOffice cannot export Keynote, so pdftotext is the reference.
    ("key", "convert", 13, [], None),
    # The doc row stays off: its bytes are the rtf row's.
    # ("doc", "convert", 10, [], ("writer_pdf_import", "doc")),
    ("ocr", "ocr", 5, ["--ocr", "eng"], None),
    ("read", "read", 5, [], None),
]

# Further references for a row, timed on the same files when their program is installed (installed by hand; they
# are not part of the test set-up): the row's name -> (label, the command with {pdf} and {out} filled in).
OTHER_REFERENCES = {
    "epub": ("calibre", ["ebook-convert", "{pdf}", "{out}/out.epub"]),
    # The tools built on the same engine: the floor for plain text and for page images.
    "text": ("mutool text", ["mutool", "convert", "-F", "text", "-o", "{out}/out.txt", "{pdf}"]),
    "png": ("mutool draw", ["mutool", "draw", "-r", "96", "-o", "{out}/page%d.png", "{pdf}"]),
}

# What velmora-convert does for OCR: render at 288 dpi, JPEG at quality 100, Tesseract with automatic page
# segmentation (mode 3). The reference does the same with the stock tools.
OCR_DPI = 288
OCR_LANGUAGE = "eng"


class Measure:
    def __init__(self, ok, seconds, peak_kb, reason=""):
        self.ok, self.seconds, self.peak_kb, self.reason = ok, seconds, peak_kb, reason


def timed(cmd, work, env, timeout):
    """Runs cmd under GNU time -v; returns a Measure (wall-clock seconds, maximum resident set in kB).
    Standard output goes to /dev/null: printing it is part of the work, keeping it is not."""
    report = os.path.join(work, "time.txt")
    start = time.monotonic()
    # Its own session, so that a timeout ends the whole tree (soffice runs soffice.bin as a child).
    p = subprocess.Popen([TIME, "-v", "-o", report] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         env=env, start_new_session=True)
    try:
        _, err = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return Measure(False, 0.0, 0, "timed out after %d s" % timeout)
    # GNU time's own wall clock has only hundredths of a second; the peak memory is what it is here for.
    seconds = time.monotonic() - start
    text = open(report, encoding="utf-8", errors="replace").read() if os.path.exists(report) else ""
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    reason = ""
    ok = p.returncode == 0
    if p.returncode != 0:
        lines = [l for l in err.decode("utf-8", "replace").splitlines() if l.strip()]
        reason = "exit %d%s" % (p.returncode, (": " + lines[-1]) if lines else "")
        # Plain text of a document without text fails only after every page was read: the time is a real one.
        ok = p.returncode == 1 and any(
            re.match(r"velmora-convert: (no page of .* holds text|OCR found no text in )", l) for l in lines)
    return Measure(ok, seconds, int(peak.group(1)) if peak else 0, reason)


def median_of(runs):
    """One Measure for repeated runs of a command: the median time of the runs, the largest peak; failed when any
    run failed, with the first failure's reason."""
    failed = next((r for r in runs if not r.ok), None)
    if failed is not None:
        return failed
    return Measure(True, statistics.median(r.seconds for r in runs), max(r.peak_kb for r in runs))


def page_count(pdf):
    r = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    m = re.search(rb"^Pages:\s+(\d+)", r.stdout, re.M)
    return int(m.group(1)) if m else 0


def page_sizes(pdf, pages):
    """Width and height in points of every page, from pdfinfo."""
    r = subprocess.run(["pdfinfo", "-f", "1", "-l", str(pages), pdf], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL)
    sizes = {}
    for m in re.finditer(rb"^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+)", r.stdout, re.M):
        sizes[int(m.group(1))] = (float(m.group(2)), float(m.group(3)))
    return sizes


def is_scanned(pdf, pages):
    """Whether most pages are covered (80 % or more of their area) by one image, as a scan is."""
    if pages <= 0 or shutil.which("pdfimages") is None:
        return False
    sizes = page_sizes(pdf, pages)
    r = subprocess.run(["pdfimages", "-list", pdf], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    covered = set()
    for line in r.stdout.decode("ascii", "replace").splitlines():
        f = line.split()
        # page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if len(f) < 14 or not f[0].isdigit() or f[2] != "image":
            continue
        page, width, height, xppi, yppi = int(f[0]), int(f[3]), int(f[4]), int(f[12]), int(f[13])
        if page not in sizes or xppi <= 0 or yppi <= 0:
            continue
        placed = (width * 72.0 / xppi) * (height * 72.0 / yppi)
        if placed >= 0.8 * sizes[page][0] * sizes[page][1]:
            covered.add(page)
    return 2 * len(covered) > pages


def word_count(path):
    try:
        return len(open(path, encoding="utf-8", errors="replace").read().split())
    except OSError:
        return 0


def fresh(work, name):
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def soffice_cmd(profile, infilter, target, out_dir, pdf):
    return ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--infilter=" + infilter,
            "--convert-to", target, "--outdir", out_dir, pdf]


def lo_convert(work, profile, env, timeout, infilter, target, pdf):
    out_dir = fresh(work, "lo")
    m = timed(soffice_cmd(profile, infilter, target, out_dir, pdf), work, env, timeout)
    # LibreOffice exits 0 even when it could not load the file: only its output counts.
    if not m.ok and m.reason.startswith("timed out"):
        # A killed instance leaves its lock behind, which would stop the next start on this profile.
        try:
            os.remove(os.path.join(profile, ".lock"))
        except OSError:
            pass
    out = os.path.join(out_dir, os.path.splitext(os.path.basename(pdf))[0] + "." + target)
    if m.ok and not (os.path.isfile(out) and os.path.getsize(out) > 0):
        m.ok, m.reason = False, "LibreOffice wrote no %s" % os.path.basename(out)
    return m


def ocr_reference(work, env, timeout, pdf, last_page):
    """Bare Tesseract on the pages ours reads: pdftoppm renders them as ours does, then one tesseract per page.
    Returns the rendering's Measure, the Measures of the tesseract runs and the words they found."""
    img_dir = fresh(work, "ocr-ref")
    render = timed(["pdftoppm", "-r", str(OCR_DPI), "-jpeg", "-jpegopt", "quality=100", "-f", "1", "-l",
                    str(last_page), pdf, os.path.join(img_dir, "p")], work, env, timeout)
    runs, words = [], 0
    if not render.ok:
        return render, runs, words
    for image in sorted(n for n in os.listdir(img_dir) if n.endswith(".jpg")):
        base = os.path.join(img_dir, image[:-4])
        m = timed(["tesseract", os.path.join(img_dir, image), base, "--psm", "3", "-l", OCR_LANGUAGE], work, env,
                  timeout)
        runs.append(m)
        words += word_count(base + ".txt")
    if len(runs) != last_page:
        render.ok, render.reason = False, "pdftoppm made %d of %d pages" % (len(runs), last_page)
    return render, runs, words


def rate(pages, seconds):
    return "%.1f" % (pages / seconds) if seconds > 0 else "-"


def line(label, name, pages, m, note=""):
    print("  %-12s %-36s %4d pages %8.2f s %8.1f MB %s" % (
        label, name, pages, m.seconds, m.peak_kb / 1024.0, note if m.ok else "FAILED " + m.reason))


def ratio(ours, reference):
    return "%.2fx" % (ours / reference) if reference > 0 else "-"


def main(argv):
    opts = {"tool": os.path.join(REPO, "build", "tools", "velmora-convert"), "dump": None,
            "fixtures": os.path.join(REPO, "tests", "corpus", "bench"),
            "formats": None, "timeout": 1800, "lo-timeout": 300, "ocr-pages": 10, "repeat": 1}
    i = 0
    while i < len(argv):
        a = argv[i]
        numeric = ("--timeout", "--lo-timeout", "--ocr-pages", "--repeat")
        if a in ("--tool", "--dump", "--fixtures", "--formats") + numeric and i + 1 < len(argv):
            v = argv[i + 1]
            try:
                opts[a[2:]] = v.split(",") if a == "--formats" else int(v) if a in numeric else v
            except ValueError:
                print("%s takes a number" % a, file=sys.stderr)
                return 2
            i += 2
            continue
        print(__doc__, file=sys.stderr if a not in ("-h", "--help") else sys.stdout)
        return 0 if a in ("-h", "--help") else 2
    formats = [f for f in FORMATS if opts["formats"] is None or f[0] in opts["formats"]]
    unknown = [n for n in (opts["formats"] or []) if n not in [f[0] for f in FORMATS]]
    if unknown:
        print("unknown format(s): %s (known: %s)" % (", ".join(unknown), ", ".join(f[0] for f in FORMATS)),
              file=sys.stderr)
        return 2
    tool = os.path.abspath(opts["tool"])
    dump = os.path.abspath(opts["dump"] or os.path.join(os.path.dirname(tool), "velmora-dump"))
    if not os.access(tool, os.X_OK):
        print("velmora-convert not found at %s (build it, or give --tool)" % tool, file=sys.stderr)
        return 2
    if any(f[1] == "read" for f in formats) and not os.access(dump, os.X_OK):
        print("velmora-dump not found at %s (build it, or give --dump)" % dump, file=sys.stderr)
        return 2
    if not os.access(TIME, os.X_OK):
        print("%s is missing: install Debian's \"time\" package (apt-get install time)" % TIME, file=sys.stderr)
        return 2
    needed = ["pdfinfo", "pdftotext"] + (["pdfimages", "pdftoppm"] if any(f[1] == "ocr" for f in formats) else [])
    for program in needed:
        if shutil.which(program) is None:
            print("%s is missing: install Debian's poppler-utils" % program, file=sys.stderr)
            return 2
    if any(f[1] == "ocr" for f in formats) and shutil.which("tesseract") is None:
        print("tesseract is missing: install Debian's tesseract-ocr and tesseract-ocr-eng", file=sys.stderr)
        return 2
    if not os.path.isdir(opts["fixtures"]):
        print("no benchmark files: %s is not there" % opts["fixtures"], file=sys.stderr)
        return 2
    pdfs = sorted(os.path.join(opts["fixtures"], n) for n in os.listdir(opts["fixtures"]) if n.endswith(".pdf"))
    have_lo = shutil.which("soffice") is not None

    work = tempfile.mkdtemp(prefix="velmora-bench.")
    env = dict(os.environ)
    env.setdefault("FONTCONFIG_FILE", os.path.join(REPO, "tests", "fonts", "fonts.conf"))
    env.setdefault("VELMORA_RESOURCE_DIR", os.path.join(REPO, "Resource") + "/")
    env["TMPDIR"] = work
    profile = os.path.join(work, "lo-profile")
    try:
        pages = {pdf: page_count(pdf) for pdf in pdfs}
        print("%d files, %d pages, from %s" % (len(pdfs), sum(pages.values()), opts["fixtures"]))
        if have_lo and any(f[4] for f in formats):
            # The first start of a fresh profile sets it up; keep that out of the figures.
            warm = os.path.join(work, "warm.txt")
            with open(warm, "w") as f:
                f.write("warm-up\n")
            subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "pdf",
                            "--outdir", fresh(work, "warm"), warm], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=opts["timeout"])
        elif not have_lo:
            print("soffice not installed: no LibreOffice column")

        reference = {}
        if any(f[1] != "ocr" for f in formats):
            for pdf in pdfs:
                m = timed(["pdftotext", "-enc", "UTF-8", pdf, os.path.join(fresh(work, "ref"), "out.txt")],
                          work, env, opts["timeout"])
                reference[pdf] = m
                line("pdftotext", os.path.basename(pdf), pages[pdf], m)

        rows, ocr_detail = [], None
        for name, mode, type_number, args, lo in formats:
            ours, lo_runs, ref, used, other_runs = {}, {}, dict(reference), dict(pages), {}
            if name in OTHER_REFERENCES and not shutil.which(OTHER_REFERENCES[name][1][0]):
                print("  %-12s %s is not installed: no %s column" % (name, OTHER_REFERENCES[name][1][0],
                                                                     OTHER_REFERENCES[name][0]))
            files = pdfs
            if mode == "ocr":
                # OCR takes seconds a page: only the scanned files, and only their first pages.
                files, budget = [], opts["ocr-pages"]
                for pdf in pdfs:
                    if budget > 0 and is_scanned(pdf, pages[pdf]):
                        files.append(pdf)
                        used[pdf] = min(pages[pdf], budget)
                        budget -= used[pdf]
                if not files:
                    print("  %-12s no scanned file among the benchmark files" % name)
                tess_secs, render_secs, tess_peak, ref_words, our_words = 0.0, 0.0, 0, 0, 0
            for pdf in files:
                out_dir = fresh(work, "out")
                base = os.path.basename(pdf)
                if mode == "read":
                    cmd = [dump, "--type", str(type_number)] + args + [pdf]
                elif mode == "ocr":
                    cmd = [tool, "--type", str(type_number)] + args + ["--pages", "1-%d" % used[pdf], "--out",
                                                                       out_dir, pdf]
                else:
                    cmd = [tool, "--type", str(type_number)] + args + ["--out", out_dir, pdf]
                other = OTHER_REFERENCES.get(name)
                if other and not shutil.which(other[1][0]):
                    other = None
                # Repeated runs alternate with the engine's tool; each starts with an empty output folder.
                repeat = max(1, opts["repeat"]) if other and mode == "convert" else 1
                our_runs, other_of_file = [], []
                for k in range(repeat):
                    if k > 0:
                        fresh(work, "out")
                    our_runs.append(timed(cmd, work, env, opts["timeout"]))
                    if other:
                        other_dir = fresh(work, "other")
                        om = timed([a.format(pdf=pdf, out=other_dir) for a in other[1]], work, env, opts["timeout"])
                        if om.ok and not os.listdir(other_dir):
                            om.ok, om.reason = False, "%s wrote nothing" % other[1][0]
                        other_of_file.append(om)
                m = median_of(our_runs)
                ours[pdf] = m
                note = ""
                if mode == "ocr":
                    words = sum(word_count(os.path.join(out_dir, n)) for n in os.listdir(out_dir))
                    our_words += words
                    note = "%d words" % words
                line(name, base, used[pdf], m, note)
                if mode == "ocr":
                    render, runs, words = ocr_reference(work, env, opts["timeout"], pdf, used[pdf])
                    line("pdftoppm", base, used[pdf], render, "-r %d, JPEG" % OCR_DPI)
                    t = Measure(render.ok and all(r.ok for r in runs), sum(r.seconds for r in runs),
                                max([r.peak_kb for r in runs] or [0]),
                                next((r.reason for r in runs if not r.ok), render.reason))
                    line("tesseract", base, used[pdf], t, "%d words, one process a page" % words)
                    ref[pdf] = Measure(t.ok, render.seconds + t.seconds, max(render.peak_kb, t.peak_kb), t.reason)
                    if m.ok and t.ok:
                        tess_secs += t.seconds
                        render_secs += render.seconds
                        tess_peak = max(tess_peak, t.peak_kb)
                        ref_words += words
                if other:
                    om = median_of(other_of_file)
                    other_runs[pdf] = om
                    # Each file's own ratio: the goals for the engine's tools hold per file.
                    line(other[0], base, used[pdf], om,
                         "ratio %s" % ratio(m.seconds, om.seconds) if m.ok and om.ok else "")
                if lo and have_lo:
                    lm = lo_convert(work, profile, env, opts["lo-timeout"], lo[0], lo[1], pdf)
                    lo_runs[pdf] = lm
                    line("LO " + lo[1], base, used[pdf], lm)
            done = [p for p in files if ours[p].ok]
            row = {"name": name, "files": "%d/%d" % (len(done), len(files)), "pages": sum(used[p] for p in done)}
            row["secs"] = sum(ours[p].seconds for p in done)
            row["peak"] = max([ours[p].peak_kb for p in done] or [0])
            row["ref_name"] = "pdftoppm+tesseract" if mode == "ocr" else "pdftotext"
            # The references are summed over the same files and pages, so each ratio compares like with like.
            ref_done = [p for p in done if p in ref and ref[p].ok]
            ref_secs = sum(ref[p].seconds for p in ref_done)
            row["ref_rate"] = rate(sum(used[p] for p in ref_done), ref_secs) if ref_done else "-"
            row["ref_ratio"] = ratio(sum(ours[p].seconds for p in ref_done), ref_secs) if ref_done else "-"
            lo_done = [p for p in done if p in lo_runs and lo_runs[p].ok]
            lo_secs = sum(lo_runs[p].seconds for p in lo_done)
            row["lo_rate"] = rate(sum(used[p] for p in lo_done), lo_secs) if lo_done else "-"
            row["lo_ratio"] = ratio(sum(ours[p].seconds for p in lo_done), lo_secs) if lo_done else "-"
            if not lo:
                row["lo_rate"] = row["lo_ratio"] = "-"
            other_done = [p for p in done if p in other_runs and other_runs[p].ok]
            if other_done:
                other_secs = sum(other_runs[p].seconds for p in other_done)
                row["other"] = "%s: %s pages/s, time ratio %s (%d of %d files)" % (
                    OTHER_REFERENCES[name][0], rate(sum(used[p] for p in other_done), other_secs),
                    ratio(sum(ours[p].seconds for p in other_done), other_secs), len(other_done), len(done))
            rows.append(row)
            if mode == "ocr" and ref_done:
                n = sum(used[p] for p in ref_done)
                ours_secs = sum(ours[p].seconds for p in ref_done)
                ocr_detail = (n, ours_secs, render_secs, tess_secs, tess_peak, our_words, ref_words)

        print()
        print("%-6s %6s %6s %9s %8s %8s | %-18s %8s %10s | %10s %9s" % (
            "row", "files", "pages", "seconds", "pages/s", "peak MB", "reference", "ref p/s", "time ratio",
            "LO pages/s", "LO ratio"))
        for r in rows:
            print("%-6s %6s %6d %9.2f %8s %8.1f | %-18s %8s %10s | %10s %9s" % (
                r["name"], r["files"], r["pages"], r["secs"], rate(r["pages"], r["secs"]), r["peak"] / 1024.0,
                r["ref_name"], r["ref_rate"], r["ref_ratio"], r["lo_rate"] if have_lo else "n/a",
                r["lo_ratio"] if have_lo else "n/a"))
        for r in rows:
            if "other" in r:
                print("%s beside %s" % (r["name"], r["other"]))
        print("time ratio: velmora-convert's (or velmora-dump's) time over the reference's on the same files and pages"
              " (below 1 is faster)")
        if ocr_detail:
            n, ours_secs, render_secs, tess_secs, tess_peak, our_words, ref_words = ocr_detail
            print("ocr, %d pages: velmora-convert %.2f s/page (%d words); pdftoppm -r %d %.2f s/page + tesseract "
                  "--psm 3 %.2f s/page = %.2f s/page (%d words, tesseract peak %.1f MB)" % (
                      n, ours_secs / n, our_words, OCR_DPI, render_secs / n, tess_secs / n,
                      (render_secs + tess_secs) / n, ref_words, tess_peak / 1024.0))
            print("ocr ratio with rendering on both sides: %s (goal: 1.2x or less); over bare tesseract alone: %s" % (
                ratio(ours_secs, render_secs + tess_secs), ratio(ours_secs, tess_secs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
