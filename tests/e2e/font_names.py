#!/usr/bin/python3
"""Fonts written for Helvetica-only text, in every writer that names fonts.

Usage: font_names.py VELMORA_CONVERT

Converts tests/fixtures/helvetica_embedded.pdf (Helvetica embedded whole as a compact font, as a TrueType subset
"GATHEL+Helvetica", and a line in an embedded "DejaVuSans") to Word, RTF, PowerPoint, Pages and Keynote, and reads
the fonts each output names for its text: they must all be Arial, Helvetica's metric stand-in, never a serif face.
Prints one line per format, then "N passed, M failed"; exits 1 when anything failed.
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(os.path.dirname(HERE), "fixtures", "helvetica_embedded.pdf")
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
# The names a writer may give Arial: its family, or its PostScript name where the format asks for one.
ARIAL = {"Arial", "ArialMT"}
# The iWork writers' stock stylesheets (headings, captions, the default style no text here uses) name the
# platform's own Helvetica faces; only the text's styles come from the matcher.
IWORK_STOCK = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique"}


def docx_fonts(path):
    root = ET.fromstring(zipfile.ZipFile(path).read("word/document.xml"))
    return {f.get(W + attr) for f in root.iter(W + "rFonts") for attr in ("ascii", "hAnsi") if f.get(W + attr)}


def rtf_fonts(path):
    text = open(path, encoding="latin-1").read()
    start = text.find("{\\fonttbl")
    if start < 0:
        return set()
    depth, end = 0, start
    for end in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            break
    table = text[start + len("{\\fonttbl"):end]
    return {name.strip() for name in re.findall(r"\\f\d+(?:\\[a-z]+-?\d*)*\s*([^;\\{}]+);", table)}


def pptx_fonts(path):
    z = zipfile.ZipFile(path)
    out = set()
    for name in z.namelist():
        if re.fullmatch(r"ppt/slides/slide\d+\.xml", name):
            root = ET.fromstring(z.read(name))
            out |= {e.get("typeface") for e in root.iter(A + "latin") if e.get("typeface")}
    return out


def iwork_fonts(path, member):
    root = ET.fromstring(zipfile.ZipFile(path).read(member))
    out = set()
    for e in root.iter():
        if e.tag.endswith("}fontName"):
            for s in e:
                for key, value in s.attrib.items():
                    if key.endswith("}string"):
                        out.add(value)
    return out


FORMATS = [
    ("docx", "docx", docx_fonts, set()),
    ("rtf", "rtf", rtf_fonts, set()),
    ("pptx", "pptx", pptx_fonts, set()),
    ("pages", "pages", lambda p: iwork_fonts(p, "index.xml"), IWORK_STOCK),
    ("key", "key", lambda p: iwork_fonts(p, "index.apxl"), IWORK_STOCK),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = sys.argv[1]
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="velmora-fonts-") as out:
        for kind, ext, read, stock in FORMATS:
            run = subprocess.run([tool, "--type", kind, "--out", out, FIXTURE], capture_output=True, text=True,
                                 timeout=300)
            path = os.path.join(out, "helvetica_embedded." + ext)
            if run.returncode != 0 or not os.path.exists(path):
                print("FAIL %s: conversion failed: %s" % (kind, run.stderr.strip()[-300:]))
                failed += 1
                continue
            try:
                fonts = read(path)
            except (zipfile.BadZipFile, ET.ParseError, KeyError) as e:
                print("FAIL %s: unreadable output: %s" % (kind, e))
                failed += 1
                continue
            if not fonts & ARIAL:
                print("FAIL %s: names no Arial (%s)" % (kind, ", ".join(sorted(fonts))))
                failed += 1
            elif fonts - ARIAL - stock:
                print("FAIL %s: names %s besides Arial" % (kind, ", ".join(sorted(fonts - ARIAL - stock))))
                failed += 1
            else:
                print("ok   %s: %s" % (kind, ", ".join(sorted(fonts))))
                passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
