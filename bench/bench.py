#!/usr/bin/python3
"""Conversion benchmark: pages per second and peak memory of velmora-convert, beside pdftotext and LibreOffice.

Usage: bench/bench.py [--tool VELMORA_CONVERT] [--fixtures DIR] [--formats text,jpg] [--timeout S]

Converts every PDF in DIR (default: ../shared/fixtures/bench beside the repository) to each format of FORMATS,
one process at a time, each under /usr/bin/time -v. For the same files it times `pdftotext` and, for formats
LibreOffice imports from PDF, LibreOffice's own conversion when soffice is installed. Prints one line per file
and run, then a table per format: pages, seconds, pages per second and peak memory, and how many times longer
velmora-convert took than each reference on the files it converted, all measured in this one run.
Page counts come from pdfinfo. Not part of the test suite: run it by hand on a quiet machine.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
TIME = "/usr/bin/time"

# One row per format built so far: name, velmora-convert type, its options, and LibreOffice's import filter and
# export format when LibreOffice converts PDF to that format itself (None otherwise).
FORMATS = [
    ("text", 5, [], None),
    ("jpg", 8, [], None),
    # ("docx", 1, [], ("writer_pdf_import", "docx")),
    # ("pptx", 2, [], ("impress_pdf_import", "pptx")),
    # ("xlsx", 3, [], None),
    # ("epub", 6, [], ("writer_pdf_import", "epub")),
    # ("rtf", 9, [], ("writer_pdf_import", "rtf")),
    # ("doc", 10, [], ("writer_pdf_import", "doc")),
]


class Measure:
    def __init__(self, ok, seconds, peak_kb, reason=""):
        self.ok, self.seconds, self.peak_kb, self.reason = ok, seconds, peak_kb, reason


def timed(cmd, work, env, timeout):
    """Runs cmd under GNU time -v; returns a Measure (wall-clock seconds, maximum resident set in kB)."""
    report = os.path.join(work, "time.txt")
    start = time.monotonic()
    try:
        r = subprocess.run([TIME, "-v", "-o", report] + cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env=env, timeout=timeout)
    except subprocess.TimeoutExpired:
        return Measure(False, 0.0, 0, "timed out after %d s" % timeout)
    # GNU time's own wall clock has only hundredths of a second; the peak memory is what it is here for.
    seconds = time.monotonic() - start
    text = open(report, encoding="utf-8", errors="replace").read() if os.path.exists(report) else ""
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    reason = ""
    if r.returncode != 0:
        lines = [l for l in r.stderr.decode("utf-8", "replace").splitlines() if l.strip()]
        reason = "exit %d%s" % (r.returncode, (": " + lines[-1]) if lines else "")
    return Measure(r.returncode == 0, seconds, int(peak.group(1)) if peak else 0, reason)


def page_count(pdf):
    r = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    m = re.search(rb"^Pages:\s+(\d+)", r.stdout, re.M)
    return int(m.group(1)) if m else 0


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
    if m.ok and not os.listdir(out_dir):
        m.ok, m.reason = False, "LibreOffice wrote nothing"
    return m


def rate(pages, seconds):
    return "%.1f" % (pages / seconds) if seconds > 0 else "-"


def main(argv):
    opts = {"tool": os.path.join(REPO, "build", "tools", "velmora-convert"),
            "fixtures": os.path.normpath(os.path.join(REPO, "..", "shared", "fixtures", "bench")),
            "formats": None, "timeout": 1800}
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in ("--tool", "--fixtures", "--formats", "--timeout") and i + 1 < len(argv):
            v = argv[i + 1]
            opts[a[2:]] = v.split(",") if a == "--formats" else int(v) if a == "--timeout" else v
            i += 2
            continue
        print(__doc__, file=sys.stderr if a not in ("-h", "--help") else sys.stdout)
        return 0 if a in ("-h", "--help") else 2
    tool = os.path.abspath(opts["tool"])
    if not os.access(tool, os.X_OK):
        print("velmora-convert not found at %s (build it, or give --tool)" % tool, file=sys.stderr)
        return 2
    if not os.access(TIME, os.X_OK):
        print("%s is missing: install Debian's \"time\" package (apt-get install time)" % TIME, file=sys.stderr)
        return 2
    for program in ("pdfinfo", "pdftotext"):
        if shutil.which(program) is None:
            print("%s is missing: install Debian's poppler-utils" % program, file=sys.stderr)
            return 2
    if not os.path.isdir(opts["fixtures"]):
        print("no benchmark files: %s is not there" % opts["fixtures"], file=sys.stderr)
        return 2
    pdfs = sorted(os.path.join(opts["fixtures"], n) for n in os.listdir(opts["fixtures"]) if n.endswith(".pdf"))
    formats = [f for f in FORMATS if opts["formats"] is None or f[0] in opts["formats"]]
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
        if have_lo and any(f[3] for f in formats):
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
        for pdf in pdfs:
            m = timed(["pdftotext", "-enc", "UTF-8", pdf, os.path.join(fresh(work, "ref"), "out.txt")],
                      work, env, opts["timeout"])
            reference[pdf] = m
            print("  pdftotext  %-36s %4d pages %8.2f s %8.1f MB %s" % (
                os.path.basename(pdf), pages[pdf], m.seconds, m.peak_kb / 1024.0, "" if m.ok else m.reason))

        rows = []
        for name, type_number, args, lo in formats:
            ours, lo_runs = {}, {}
            for pdf in pdfs:
                out_dir = fresh(work, "out")
                m = timed([tool, "--type", str(type_number)] + args + ["--out", out_dir, pdf], work, env,
                          opts["timeout"])
                ours[pdf] = m
                print("  %-10s %-36s %4d pages %8.2f s %8.1f MB %s" % (
                    name, os.path.basename(pdf), pages[pdf], m.seconds, m.peak_kb / 1024.0,
                    "" if m.ok else "FAILED " + m.reason))
                if lo and have_lo:
                    lm = lo_convert(work, profile, env, opts["timeout"], lo[0], lo[1], pdf)
                    lo_runs[pdf] = lm
                    print("  %-10s %-36s %4d pages %8.2f s %8.1f MB %s" % (
                        "LO " + lo[1], os.path.basename(pdf), pages[pdf], lm.seconds, lm.peak_kb / 1024.0,
                        "" if lm.ok else "FAILED " + lm.reason))
            done = [p for p in pdfs if ours[p].ok]
            row = {"name": name, "files": "%d/%d" % (len(done), len(pdfs)), "pages": sum(pages[p] for p in done)}
            row["secs"] = sum(ours[p].seconds for p in done)
            row["peak"] = max([ours[p].peak_kb for p in done] or [0])
            # The references are summed over the same files, so each ratio compares like with like.
            ref_secs = sum(reference[p].seconds for p in done if reference[p].ok)
            row["ref_rate"] = rate(row["pages"], ref_secs)
            row["ref_ratio"] = "%.2fx" % (row["secs"] / ref_secs) if done and ref_secs > 0 else "-"
            lo_done = [p for p in done if p in lo_runs and lo_runs[p].ok]
            lo_secs = sum(lo_runs[p].seconds for p in lo_done)
            ours_on_lo = sum(ours[p].seconds for p in lo_done)
            row["lo_rate"] = rate(sum(pages[p] for p in lo_done), lo_secs) if lo_done else "-"
            row["lo_ratio"] = "%.2fx" % (ours_on_lo / lo_secs) if lo_done and lo_secs > 0 else "-"
            rows.append(row)

        print()
        print("%-8s %7s %6s %9s %8s %9s | %14s %12s | %12s %10s" % (
            "format", "files", "pages", "seconds", "pages/s", "peak MB", "pdftotext p/s", "time ratio",
            "LO pages/s", "LO ratio"))
        for r in rows:
            print("%-8s %7s %6d %9.2f %8s %9.1f | %14s %12s | %12s %10s" % (
                r["name"], r["files"], r["pages"], r["secs"], rate(r["pages"], r["secs"]), r["peak"] / 1024.0,
                r["ref_rate"], r["ref_ratio"], r["lo_rate"] if have_lo else "n/a", r["lo_ratio"] if have_lo else "n/a"))
        print("time ratio: velmora-convert's time over the reference's on the files it converted (below 1 is faster)")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
