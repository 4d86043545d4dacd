#!/usr/bin/python3
"""Memory on long documents: peak memory of velmora-convert at 100, 500, 1,000 and all pages of one long document.

Usage: bench/scaling.py [--tool VELMORA_CONVERT] [--dump VELMORA_DUMP] [--pdf SOURCE.pdf] [--copies N]
                        [--formats xlsx,csv,docx,epub,read] [--limit 1.3] [--timeout S]

Builds the long document at run time with qpdf: SOURCE (default: pdfjs__freeculture.pdf of the bench corpus,
tests/corpus/bench) repeated N times (default 7), then its first 100, 500 and 1,000 pages as documents of their
own. Converts each, one process at a time, under /usr/bin/time -v, and prints one line per run and a table per
format: pages, seconds and peak memory, and the peak as a multiple of the 100-page peak. A format whose peak
grows past --limit (default 1.3) times its 100-page peak is marked "over" and the exit status is 1.
The rows: xlsx and csv by text positions (one sheet per page), the same from the detected tables (xlsx-tables,
csv-tables), docx and epub; and read, `velmora-dump --type 4` with its JSON sent to /dev/null: the reader and the
spreadsheet's analysis passes without a writer, what every spreadsheet row holds before its writer adds anything.
Not part of the test suite: run it by hand on a quiet machine (about 15 minutes).
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import bench  # noqa: E402  (timed, page_count)

SIZES = [100, 500, 1000]

# name, destination type, extra options
FORMATS = [
    ("xlsx", 3, ["--excel-method", "2"]),
    ("csv", 4, ["--excel-method", "2"]),
    ("xlsx-tables", 3, ["--excel-method", "1"]),
    ("csv-tables", 4, ["--excel-method", "1"]),
    ("docx", 1, []),
    ("epub", 6, []),
    ("read", None, []),
]


def build_documents(source, copies, work):
    """The long document and its first pages; [(pages, path)] in size order."""
    long_pdf = os.path.join(work, "long.pdf")
    subprocess.run(["qpdf", "--empty", "--pages"] + [source] * copies + ["--", long_pdf], check=True)
    total = bench.page_count(long_pdf)
    docs = []
    for n in SIZES:
        if n >= total:
            continue
        path = os.path.join(work, "first%d.pdf" % n)
        subprocess.run(["qpdf", "--empty", "--pages", long_pdf, "1-%d" % n, "--", path], check=True)
        docs.append((n, path))
    docs.append((total, long_pdf))
    return docs


def main(argv):
    opts = {"tool": os.path.join(REPO, "build", "tools", "velmora-convert"),
            "dump": os.path.join(REPO, "build", "tools", "velmora-dump"),
            "pdf": os.path.join(REPO, "tests", "corpus", "bench", "pdfjs__freeculture.pdf"),
            "copies": 7, "formats": None, "limit": 1.3, "timeout": 1800}
    it = iter(argv)
    for a in it:
        if a in ("--tool", "--dump", "--pdf", "--formats"):
            opts[a[2:]] = next(it)
        elif a in ("--copies", "--timeout"):
            opts[a[2:]] = int(next(it))
        elif a == "--limit":
            opts["limit"] = float(next(it))
        else:
            print(__doc__)
            return 2
    if not os.path.exists(opts["pdf"]):
        print("no source document %s (--pdf)" % opts["pdf"], file=sys.stderr)
        return 2
    if shutil.which("qpdf") is None:
        print("qpdf is needed to build the long document", file=sys.stderr)
        return 2
    wanted = opts["formats"].split(",") if opts["formats"] else [f[0] for f in FORMATS]
    formats = [f for f in FORMATS if f[0] in wanted]

    work = tempfile.mkdtemp(prefix="velmora-scaling-")
    try:
        docs = build_documents(opts["pdf"], opts["copies"], work)
        env = dict(os.environ)
        env.setdefault("FONTCONFIG_FILE", os.path.join(REPO, "tests", "fonts", "fonts.conf"))
        env.setdefault("VELMORA_RESOURCE_DIR", os.path.join(REPO, "Resource") + "/")
        env["TMPDIR"] = work
        results = {}
        for name, ftype, extra in formats:
            for pages, pdf in docs:
                out = os.path.join(work, "out")
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(out)
                if ftype is None:
                    cmd = [opts["dump"], "--type", "4", pdf]
                else:
                    cmd = [opts["tool"], "--type", str(ftype)] + extra + ["--out", out, pdf]
                m = bench.timed(cmd, work, env, opts["timeout"])
                results[(name, pages)] = m
                print("%-12s %5d pages  %8.1f s  %7.1f MB  %s" % (name, pages, m.seconds, m.peak_kb / 1024.0,
                                                                 "ok" if m.ok else m.reason), flush=True)
        over = False
        print()
        print("%-12s %7s %9s %9s %7s" % ("format", "pages", "seconds", "peak MB", "x 100p"))
        for name, _, _ in formats:
            base = results.get((name, docs[0][0]))
            for pages, _ in docs:
                m = results[(name, pages)]
                ratio = m.peak_kb / base.peak_kb if base and base.peak_kb else 0.0
                mark = ""
                if not m.ok:
                    mark, over = "failed", True
                elif ratio > opts["limit"]:
                    mark, over = "over", True
                print("%-12s %7d %9.1f %9.1f %7.2f %s" % (name, pages, m.seconds, m.peak_kb / 1024.0, ratio, mark))
        return 1 if over else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
