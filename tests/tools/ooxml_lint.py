#!/usr/bin/env python3
"""Strict lint of the Office Open XML packages we write (.docx, and the package rules for .pptx/.xlsx).

Usage:
    ooxml_lint.py [--text] PACKAGE...   a .docx/.pptx/.xlsx file or an unpacked package folder
    ooxml_lint.py --self-test           check that the linter catches each fault it knows

Prints one line per problem ("PACKAGE: part: message"), then "OK PACKAGE" or "FAIL PACKAGE (n)".
--text first prints the package's text as a reader meets it, one paragraph (docx), slide paragraph
(pptx) or sheet row (xlsx, cells joined by tabs) a line; a text box's paragraphs stand on lines of
their own after the paragraph that anchors them. package_text() gives the same lines to other tools.
Exit status 0 when every package is clean, 1 when one is not, 2 on bad usage.

Package rules (every format):
  - the archive opens, CRCs match, entry names are relative, use "/", have no "." or ".." segments,
    no duplicates (also ignoring case), no ".DS_Store" and no left-over "PagesFile/" spill entries;
  - every .xml and .rels part is well-formed;
  - [Content_Types].xml covers every part, has no Override for an absent part;
  - every .rels part belongs to an existing source part; ids are unique XML names; internal targets
    exist; external targets use http, https, ftp or mailto;
  - every r:* attribute (and o:relid) in a part names a relationship of that part;
  - _rels/.rels has an officeDocument relationship to an existing part with an Override; for a
    .docx, .xlsx or .pptx file it is the main part that extension promises, with its content type.
WordprocessingML rules (parts in the w namespace):
  - ECMA-376 child order in pPr, rPr, sectPr, tblPr, tcPr, tcBorders, tblBorders, tblCellMar, tcMar,
    pBdr; pPr first in w:p and rPr first in w:r;
  - w:pgMar carries top, right, bottom, left, header, footer and gutter; w:pgSz is at most 31680;
  - w:br, w:t, w:pict, w:drawing, w:cr only in w:r; w:tab only in w:r or w:tabs;
  - w:body holds only block-level content, and a body-level w:sectPr only as its last child;
  - every w:tc and w:txbxContent ends with a w:p;
  - no negative line, firstLine, hanging, before, after, space, or w:gridCol width;
  - w:w (text scale) in 1..600, w:sz/w:szCs in 1..3276;
  - bookmark names and ids are unique; every w:hyperlink w:anchor names a bookmark of the part.
SpreadsheetML rules (parts in the main spreadsheet namespace):
  - sheet names unique (ignoring case) and at most 31 characters; sheetId unique;
  - at most one worksheet has a sheetView with tabSelected;
  - every c/@r lies inside the worksheet's dimension, in its row, and rows and cells come in order;
  - every s is below the cellXfs count; every t="s" value below the number of shared strings;
  - sst count and uniqueCount equal the number of si.
PresentationML rules (slide parts and the presentation part):
  - p:cNvPr ids are unique within a slide;
  - every p:txBody (and a:txBody) holds at least one a:p;
  - every a:tr holds as many a:tc as its table has a:gridCol;
  - an a:tabLst holds at most 32 a:tab, in increasing pos order;
  - font sizes (sz) lie in 100..400000, a:spcPts in 0..158400, p:sldSz cx and cy in 914400..51206400.
Image rule (every format): a part whose content type is image/jpeg starts with FF D8 FF, image/png
with the PNG signature.
Standard library only.
"""
import io
import os
import posixpath
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

CT_NS = "{http://schemas.openxmlformats.org/package/2006/content-types}"
REL_NS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
R_NS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
O_NS = "{urn:schemas-microsoft-com:office:office}"
W_NS = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
S_NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
CELL_REF = re.compile(r"^([A-Z]{1,3})([0-9]+)$")
P_NS = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A_NS = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
IMAGE_MAGIC = {"image/jpeg": b"\xff\xd8\xff", "image/png": b"\x89PNG\r\n\x1a\n"}
OFFDOC = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
# The main part each file extension promises, and its content type.
MAIN_PART_OF = {
    ".docx": ("word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
    ".xlsx": ("xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"),
    ".pptx": ("ppt/presentation.xml",
              "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"),
}
MC_FALLBACK = "{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback"
SAFE_SCHEMES = ("http", "https", "ftp", "mailto")
REL_ID = re.compile(r"^[A-Za-z_][A-Za-z0-9_.\-]*$")
SCHEME = re.compile(r"^([A-Za-z][A-Za-z0-9+.\-]*):")

# ECMA-376 (transitional) sequences of the property elements we write. Names on one entry share a
# position (alternatives or freely repeated members of a group).
SEQUENCES = {
    "pPr": ["pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
            "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
            "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd",
            "snapToGrid", "spacing", "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc",
            "textDirection", "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr",
            "sectPr", "pPrChange"],
    "rPr": ["ins", "del", "moveFrom", "moveTo", "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps",
            "smallCaps", "strike", "dstrike", "outline", "shadow", "emboss", "imprint", "noProof",
            "snapToGrid", "vanish", "webHidden", "color", "spacing", "w", "kern", "position", "sz", "szCs",
            "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign", "rtl", "cs", "em", "lang",
            "eastAsianLayout", "specVanish", "oMath", "rPrChange"],
    "sectPr": [("headerReference", "footerReference"), "footnotePr", "endnotePr", "type", "pgSz", "pgMar",
               "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign", "noEndnote",
               "titlePg", "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings", "sectPrChange"],
    "tblPr": ["tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize",
              "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd", "tblLayout", "tblCellMar", "tblLook",
              "tblCaption", "tblDescription", "tblPrChange"],
    "tcPr": ["cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
             "textDirection", "tcFitText", "vAlign", "hideMark", "headers", "cellIns", "cellDel", "cellMerge",
             "tcPrChange"],
    "tcBorders": ["top", ("left", "start"), "bottom", ("right", "end"), "insideH", "insideV", "tl2br", "tr2bl"],
    "tblBorders": ["top", ("left", "start"), "bottom", ("right", "end"), "insideH", "insideV"],
    "tblCellMar": ["top", ("left", "start"), "bottom", ("right", "end")],
    "tcMar": ["top", ("left", "start"), "bottom", ("right", "end")],
    "pBdr": ["top", "left", "bottom", "right", "between", "bar"],
}
REPEATABLE = {("sectPr", "headerReference"), ("sectPr", "footerReference")}
PGMAR_ATTRS = ("top", "right", "bottom", "left", "header", "footer", "gutter")
RUN_ONLY = {"br": ("r",), "t": ("r",), "pict": ("r", "numPicBullet"), "drawing": ("r",), "cr": ("r",),
            "tab": ("r", "tabs")}
BODY_CHILDREN = {"p", "tbl", "sdt", "customXml", "altChunk", "bookmarkStart", "bookmarkEnd", "proofErr",
                 "permStart", "permEnd", "commentRangeStart", "commentRangeEnd", "moveFromRangeStart",
                 "moveFromRangeEnd", "moveToRangeStart", "moveToRangeEnd", "ins", "del", "moveFrom", "moveTo",
                 "sectPr"}
TRAILING_MARKUP = {"bookmarkStart", "bookmarkEnd", "proofErr", "permStart", "permEnd", "commentRangeStart",
                   "commentRangeEnd"}
UNSIGNED_ATTRS = ("line", "firstLine", "hanging", "before", "after", "space")


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def is_w(el):
    return isinstance(el.tag, str) and el.tag.startswith(W_NS)


def int_attr(el, name):
    v = el.get(W_NS + name)
    if v is None:
        return None
    try:
        return int(v)
    except ValueError:
        return None


class Package:
    """Parts of a zip archive or of an unpacked folder, with the archive-level problems."""

    def __init__(self, path):
        self.path = path
        self.parts = {}
        self.order = []
        self.problems = []
        if os.path.isdir(path):
            for root, dirs, files in os.walk(path):
                dirs.sort()
                for f in sorted(files):
                    full = os.path.join(root, f)
                    name = os.path.relpath(full, path).replace(os.sep, "/")
                    with open(full, "rb") as fh:
                        self.parts[name] = fh.read()
                    self.order.append(name)
            return
        try:
            z = zipfile.ZipFile(path)
        except (zipfile.BadZipFile, OSError) as e:
            self.problems.append(("", "not a zip archive: %s" % e))
            return
        with z:
            try:
                bad = z.testzip()
            except Exception as e:  # noqa: BLE001 - any decompression error is a broken archive
                bad = "?"
                self.problems.append(("", "archive cannot be read: %s" % e))
            if bad:
                self.problems.append((bad, "CRC error"))
            seen = set()
            for info in z.infolist():
                n = info.filename
                self.order.append(n)
                if n.startswith("/") or "\\" in n or any(s in ("..", ".") for s in n.rstrip("/").split("/")):
                    self.problems.append((n, "entry name is not a plain relative path"))
                if n.lower() in seen:
                    self.problems.append((n, "duplicate entry name"))
                seen.add(n.lower())
                if n.endswith("/"):
                    continue
                try:
                    self.parts[n] = z.read(n)
                except Exception as e:  # noqa: BLE001
                    self.problems.append((n, "cannot be read: %s" % e))


def check_package_rules(pkg, trees):
    probs = []
    names = set(pkg.parts)
    for n in names:
        base = posixpath.basename(n)
        if base == ".DS_Store":
            probs.append((n, "stray .DS_Store"))
        if n.startswith("PagesFile/"):
            probs.append((n, "left-over spill file"))

    # content types
    ct = trees.get("[Content_Types].xml")
    if ct is None:
        probs.append(("[Content_Types].xml", "missing"))
        defaults, overrides = {}, {}
    else:
        defaults, overrides = {}, {}
        for e in ct.iter(CT_NS + "Default"):
            ext = (e.get("Extension") or "").lower()
            if ext in defaults:
                probs.append(("[Content_Types].xml", "duplicate Default for %s" % ext))
            defaults[ext] = e.get("ContentType")
        for e in ct.iter(CT_NS + "Override"):
            pn = e.get("PartName") or ""
            if not pn.startswith("/"):
                probs.append(("[Content_Types].xml", "Override PartName %r does not start with /" % pn))
            overrides[pn.lstrip("/")] = e.get("ContentType")
        for o in overrides:
            if o not in names:
                probs.append(("[Content_Types].xml", "Override for absent part /%s" % o))
    for n in names:
        if n == "[Content_Types].xml":
            continue
        base = posixpath.basename(n)
        ext = base.rsplit(".", 1)[-1].lower() if "." in base else ""
        if n not in overrides and ext not in defaults:
            probs.append((n, "no content type"))
        ctype = overrides.get(n, defaults.get(ext))
        magic = IMAGE_MAGIC.get((ctype or "").lower())
        if magic is not None and not pkg.parts[n].startswith(magic):
            probs.append((n, "bytes do not match content type %s" % ctype))

    # relationships
    rels_of = {}
    if "_rels/.rels" not in names:
        probs.append(("_rels/.rels", "missing"))
    main_part = None
    for rn, t in trees.items():
        if not rn.endswith(".rels"):
            continue
        folder, base = posixpath.split(rn)
        if posixpath.basename(folder) != "_rels":
            probs.append((rn, "relationships part outside a _rels folder"))
            continue
        src_dir = posixpath.dirname(folder)
        source = posixpath.join(src_dir, base[:-len(".rels")]) if base != ".rels" else ""
        if source and source not in names:
            probs.append((rn, "relationships of absent part %s" % source))
        ids = {}
        for r in t.iter(REL_NS + "Relationship"):
            rid = r.get("Id") or ""
            if not REL_ID.match(rid):
                probs.append((rn, "bad relationship id %r" % rid))
            if rid in ids:
                probs.append((rn, "duplicate relationship id %s" % rid))
            if not r.get("Type"):
                probs.append((rn, "relationship %s has no Type" % rid))
            tgt = r.get("Target")
            if tgt is None:
                probs.append((rn, "relationship %s has no Target" % rid))
                tgt = ""
            mode = r.get("TargetMode")
            ids[rid] = (mode, tgt)
            if mode not in (None, "Internal", "External"):
                probs.append((rn, "relationship %s has TargetMode %r" % (rid, mode)))
            if mode == "External":
                m = SCHEME.match(tgt)
                if tgt and (not m or m.group(1).lower() not in SAFE_SCHEMES):
                    probs.append((rn, "relationship %s: external target %r is not http, https, ftp or mailto"
                                  % (rid, tgt[:80])))
                continue
            full = tgt.lstrip("/") if tgt.startswith("/") else posixpath.normpath(posixpath.join(src_dir, tgt))
            full = full.split("#")[0]
            if not full or full not in names:
                probs.append((rn, "relationship %s -> missing part %s" % (rid, full)))
            if base == ".rels" and folder == "_rels" and r.get("Type") == OFFDOC:
                main_part = full
        rels_of[source] = ids
    if "_rels/.rels" in trees:
        if main_part is None:
            probs.append(("_rels/.rels", "no officeDocument relationship"))
        elif main_part in names and main_part not in overrides:
            probs.append((main_part, "main part has no Override content type"))
        promised = MAIN_PART_OF.get(os.path.splitext(pkg.path)[1].lower())
        if promised is not None and main_part is not None:
            want, want_type = promised
            if main_part != want:
                probs.append(("_rels/.rels", "officeDocument relationship names %s, the extension promises %s"
                              % (main_part, want)))
            elif main_part in overrides and overrides[main_part] != want_type:
                probs.append((main_part, "content type %s, expected %s" % (overrides[main_part], want_type)))

    # relationship ids used in parts
    for n, t in trees.items():
        if n.endswith(".rels") or n == "[Content_Types].xml":
            continue
        known = rels_of.get(n, {})
        for el in t.iter():
            for k, v in el.attrib.items():
                if k.startswith(R_NS) or k == O_NS + "relid":
                    if local(k) in ("id", "embed", "link", "pict", "href", "relid", "dm", "lo", "qs", "cs") \
                            and v not in known:
                        probs.append((n, "%s=%r names no relationship of the part" % (local(k), v)))
    return probs


def check_order(el, name, probs, part):
    seq = SEQUENCES[name]
    pos = {}
    for i, entry in enumerate(seq):
        for nm in (entry if isinstance(entry, tuple) else (entry,)):
            pos[nm] = i
    last, last_name = -1, None
    for ch in el:
        if not isinstance(ch.tag, str):
            continue
        ln = local(ch.tag)
        if not is_w(ch):
            probs.append((part, "w:%s holds foreign element %s" % (name, ch.tag)))
            continue
        if ln not in pos:
            probs.append((part, "w:%s holds unexpected w:%s" % (name, ln)))
            continue
        p = pos[ln]
        if p < last:
            probs.append((part, "w:%s: w:%s after w:%s (schema order)" % (name, ln, last_name)))
        elif p == last and (name, ln) not in REPEATABLE:
            probs.append((part, "w:%s: w:%s repeated" % (name, ln)))
        if p >= last:
            last, last_name = p, ln


def ends_with_paragraph(el):
    kids = [c for c in el if isinstance(c.tag, str) and local(c.tag) not in ("tcPr",)]
    while kids and is_w(kids[-1]) and local(kids[-1].tag) in TRAILING_MARKUP:
        kids.pop()
    return bool(kids) and kids[-1].tag == W_NS + "p"


def check_word_rules(part, root):
    probs = []
    parent = {c: p for p in root.iter() for c in p}
    bookmark_names, bookmark_ids, anchors = set(), set(), []
    for el in root.iter():
        if not is_w(el):
            continue
        ln = local(el.tag)
        if ln in SEQUENCES:
            check_order(el, ln, probs, part)
        if ln in RUN_ONLY:
            par = parent.get(el)
            if par is None or not is_w(par) or local(par.tag) not in RUN_ONLY[ln]:
                probs.append((part, "w:%s inside %s, allowed only in %s"
                              % (ln, local(par.tag) if par is not None else "nothing",
                                 " or ".join("w:" + a for a in RUN_ONLY[ln]))))
        if ln == "p":
            kids = [c for c in el if isinstance(c.tag, str)]
            if any(local(c.tag) == "pPr" and is_w(c) for c in kids[1:]):
                probs.append((part, "w:pPr is not the first child of w:p"))
        elif ln == "r":
            kids = [c for c in el if isinstance(c.tag, str)]
            if any(local(c.tag) == "rPr" and is_w(c) for c in kids[1:]):
                probs.append((part, "w:rPr is not the first child of w:r"))
        elif ln == "pgMar":
            missing = [a for a in PGMAR_ATTRS if el.get(W_NS + a) is None]
            if missing:
                probs.append((part, "w:pgMar lacks %s" % ", ".join(missing)))
        elif ln == "pgSz":
            for a in ("w", "h"):
                v = int_attr(el, a)
                if v is not None and not 0 < v <= 31680:
                    probs.append((part, "w:pgSz w:%s=%d outside 1..31680" % (a, v)))
        elif ln == "body":
            kids = [c for c in el if isinstance(c.tag, str)]
            for i, c in enumerate(kids):
                cl = local(c.tag)
                if is_w(c) and cl not in BODY_CHILDREN:
                    probs.append((part, "w:%s directly in w:body" % cl))
                if is_w(c) and cl == "sectPr" and i != len(kids) - 1:
                    probs.append((part, "body-level w:sectPr is not the last child of w:body"))
        elif ln in ("tc", "txbxContent"):
            if not ends_with_paragraph(el):
                probs.append((part, "w:%s does not end with a w:p" % ln))
        elif ln == "gridCol":
            v = int_attr(el, "w")
            if v is not None and v < 0:
                probs.append((part, "w:gridCol w:w=%d is negative" % v))
        elif ln == "w" and parent.get(el) is not None and local(parent[el].tag) == "rPr":
            v = int_attr(el, "val")
            if v is None or not 1 <= v <= 600:
                probs.append((part, "w:w w:val=%r outside 1..600" % el.get(W_NS + "val")))
        elif ln in ("sz", "szCs") and parent.get(el) is not None and local(parent[el].tag) == "rPr":
            v = int_attr(el, "val")
            if v is None or not 1 <= v <= 3276:
                probs.append((part, "w:%s w:val=%r outside 1..3276" % (ln, el.get(W_NS + "val"))))
        elif ln == "bookmarkStart":
            name, bid = el.get(W_NS + "name"), el.get(W_NS + "id")
            if name in bookmark_names:
                probs.append((part, "duplicate bookmark name %r" % name))
            if bid in bookmark_ids:
                probs.append((part, "duplicate bookmark id %r" % bid))
            bookmark_names.add(name)
            bookmark_ids.add(bid)
        elif ln == "hyperlink" and el.get(W_NS + "anchor") is not None:
            anchors.append(el.get(W_NS + "anchor"))
        for a in UNSIGNED_ATTRS:
            v = int_attr(el, a)
            if v is not None and v < 0:
                probs.append((part, "w:%s w:%s=%d is negative" % (ln, a, v)))
    body_sects = 0
    for body in root.iter(W_NS + "body"):
        body_sects += sum(1 for c in body if c.tag == W_NS + "sectPr")
    if body_sects > 1:
        probs.append((part, "more than one body-level w:sectPr"))
    for a in anchors:
        if a not in bookmark_names:
            probs.append((part, "hyperlink anchor %r names no bookmark" % a))
    return probs


def cell_ref(ref):
    """(row, column) of an A1 reference, both 1-based, or None."""
    m = CELL_REF.match(ref or "")
    if not m:
        return None
    col = 0
    for ch in m.group(1):
        col = col * 26 + ord(ch) - 64
    return int(m.group(2)), col


def check_sheet_rules(trees):
    probs = []
    sst_count = None
    xf_count = None
    for n, t in trees.items():
        if t.tag == S_NS + "sst":
            items = len(t.findall(S_NS + "si"))
            sst_count = items
            for a in ("count", "uniqueCount"):
                if t.get(a) is not None and t.get(a) != str(items):
                    probs.append((n, "sst %s=%s but %d si" % (a, t.get(a), items)))
        elif t.tag == S_NS + "styleSheet":
            xfs = t.find(S_NS + "cellXfs")
            xf_count = len(xfs.findall(S_NS + "xf")) if xfs is not None else 0
            if xfs is not None and xfs.get("count") not in (None, str(xf_count)):
                probs.append((n, "cellXfs count=%s but %d xf" % (xfs.get("count"), xf_count)))
        elif t.tag == S_NS + "workbook":
            names, ids = set(), set()
            for sh in t.iter(S_NS + "sheet"):
                name, sid = sh.get("name") or "", sh.get("sheetId")
                if len(name) > 31:
                    probs.append((n, "sheet name %r is longer than 31 characters" % name[:40]))
                if name.lower() in names:
                    probs.append((n, "duplicate sheet name %r" % name))
                if sid in ids:
                    probs.append((n, "duplicate sheetId %s" % sid))
                names.add(name.lower())
                ids.add(sid)
    selected = []
    for n, t in sorted(trees.items()):
        if t.tag != S_NS + "worksheet":
            continue
        if any(v.get("tabSelected") in ("1", "true") for v in t.iter(S_NS + "sheetView")):
            selected.append(n)
        dim = t.find(S_NS + "dimension")
        bounds = None
        if dim is not None:
            ends = [cell_ref(r) for r in (dim.get("ref") or "").split(":")]
            if None in ends:
                probs.append((n, "dimension ref %r is not a cell range" % dim.get("ref")))
            else:
                bounds = (ends[0], ends[-1])
        last_row = 0
        for row in t.iter(S_NS + "row"):
            r = int(row.get("r") or last_row + 1)
            if r <= last_row:
                probs.append((n, "row %d after row %d" % (r, last_row)))
            last_row = r
            last_col = 0
            for c in row.findall(S_NS + "c"):
                ref = cell_ref(c.get("r"))
                if ref is None:
                    probs.append((n, "cell reference %r" % c.get("r")))
                    continue
                if ref[0] != r:
                    probs.append((n, "cell %s in row %d" % (c.get("r"), r)))
                if ref[1] <= last_col:
                    probs.append((n, "cell %s out of column order" % c.get("r")))
                last_col = ref[1]
                if bounds and not (bounds[0][0] <= ref[0] <= bounds[1][0] and bounds[0][1] <= ref[1] <= bounds[1][1]):
                    probs.append((n, "cell %s outside the dimension %s" % (c.get("r"), dim.get("ref"))))
                s = c.get("s")
                if s is not None and xf_count is not None and not (s.isdigit() and int(s) < xf_count):
                    probs.append((n, "cell %s style s=%s not below the cellXfs count %d" % (c.get("r"), s, xf_count)))
                if c.get("t") == "s":
                    v = c.find(S_NS + "v")
                    text = v.text if v is not None else None
                    if not (text and text.isdigit() and sst_count is not None and int(text) < sst_count):
                        probs.append((n, "cell %s shared string %r not below the %s shared strings"
                                      % (c.get("r"), text, sst_count)))
    if len(selected) > 1:
        probs.append((selected[1], "more than one worksheet has tabSelected (%d)" % len(selected)))
    return probs


def int_plain(el, name):
    try:
        return int(el.get(name))
    except (TypeError, ValueError):
        return None


def check_presentation_rules(part, root):
    probs = []
    if root.tag == P_NS + "sld":
        ids = {}
        for el in root.iter(P_NS + "cNvPr"):
            i = el.get("id")
            if i in ids:
                probs.append((part, "p:cNvPr id %s used twice" % i))
            ids[i] = True
    for body in list(root.iter(P_NS + "txBody")) + list(root.iter(A_NS + "txBody")):
        if body.find(A_NS + "p") is None:
            probs.append((part, "%s holds no a:p" % ("p:txBody" if body.tag == P_NS + "txBody" else "a:txBody")))
    for tbl in root.iter(A_NS + "tbl"):
        cols = len(tbl.findall(A_NS + "tblGrid/" + A_NS + "gridCol"))
        for k, tr in enumerate(tbl.findall(A_NS + "tr"), 1):
            cells = len(tr.findall(A_NS + "tc"))
            if cells != cols:
                probs.append((part, "a:tr %d holds %d a:tc, the grid has %d a:gridCol" % (k, cells, cols)))
    for lst in root.iter(A_NS + "tabLst"):
        tabs = lst.findall(A_NS + "tab")
        if len(tabs) > 32:
            probs.append((part, "a:tabLst holds %d a:tab (at most 32)" % len(tabs)))
        pos = [int_plain(t, "pos") for t in tabs]
        if any(b is None or a is None or b <= a for a, b in zip(pos, pos[1:])):
            probs.append((part, "a:tab positions are not increasing: %s" % pos[:8]))
    for el in root.iter():
        name = local(el.tag)
        if el.tag.startswith(A_NS) and name in ("rPr", "defRPr", "endParaRPr") and el.get("sz") is not None:
            v = int_plain(el, "sz")
            if v is None or not 100 <= v <= 400000:
                probs.append((part, "a:%s sz=%s outside 100..400000" % (name, el.get("sz"))))
        elif el.tag == A_NS + "spcPts":
            v = int_plain(el, "val")
            if v is None or not 0 <= v <= 158400:
                probs.append((part, "a:spcPts val=%s outside 0..158400" % el.get("val")))
        elif el.tag == P_NS + "sldSz":
            for a in ("cx", "cy"):
                v = int_plain(el, a)
                if v is None or not 914400 <= v <= 51206400:
                    probs.append((part, "p:sldSz %s=%s outside 914400..51206400" % (a, el.get(a))))
    return probs


def lint(path):
    pkg = Package(path)
    probs = list(pkg.problems)
    trees = {}
    for n, data in pkg.parts.items():
        if n.endswith(".xml") or n.endswith(".rels"):
            try:
                trees[n] = ET.fromstring(data)
            except ET.ParseError as e:
                probs.append((n, "not well-formed: %s" % e))
    if pkg.parts or not probs:
        probs += check_package_rules(pkg, trees)
    for n, t in trees.items():
        if t.tag.startswith(W_NS):
            probs += check_word_rules(n, t)
        elif t.tag.startswith(P_NS):
            probs += check_presentation_rules(n, t)
    if any(t.tag.startswith(S_NS) for t in trees.values()):
        probs += check_sheet_rules(trees)
    return probs


# ---------------------------------------------------------------------------------------------
# Text: what a reader of the package shows, in document order.

def paragraph_own_text(p, tag_p, tag_t):
    """Text of paragraph p without the paragraphs nested in it (a text box anchored in it)."""
    out, stack = [], list(p)[::-1]
    while stack:
        el = stack.pop()
        if el.tag == tag_p:
            continue
        if el.tag == tag_t:
            out.append(el.text or "")
        stack.extend(list(el)[::-1])
    return "".join(out)


def numbered(name):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def package_text(path):
    """The text lines of a .docx, .pptx or .xlsx package (see --text); [] for a part that cannot be read."""
    pkg = Package(path)
    ext = os.path.splitext(path)[1].lower()

    def tree(name):
        if name not in pkg.parts:
            return None
        try:
            root = ET.fromstring(pkg.parts[name])
        except ET.ParseError:
            return None
        for el in root.iter():  # mc:Fallback repeats its mc:Choice (VML twins of DrawingML)
            for ch in [c for c in el if c.tag == MC_FALLBACK]:
                el.remove(ch)
        return root

    lines = []
    if ext == ".docx":
        doc = tree("word/document.xml")
        if doc is not None:
            lines = [paragraph_own_text(p, W_NS + "p", W_NS + "t") for p in doc.iter(W_NS + "p")]
    elif ext == ".pptx":
        for name in sorted((n for n in pkg.parts if re.match(r"^ppt/slides/slide\d+\.xml$", n)), key=numbered):
            slide = tree(name)
            if slide is not None:
                lines += ["".join(t.text or "" for t in p.iter(A_NS + "t")) for p in slide.iter(A_NS + "p")]
    elif ext == ".xlsx":
        sst_root = tree("xl/sharedStrings.xml")
        strings = [] if sst_root is None else ["".join(t.text or "" for t in si.iter(S_NS + "t"))
                                               for si in sst_root.iter(S_NS + "si")]
        for name in sorted((n for n in pkg.parts if re.match(r"^xl/worksheets/sheet\d+\.xml$", n)), key=numbered):
            sheet = tree(name)
            if sheet is None:
                continue
            for row in sheet.iter(S_NS + "row"):
                cells = []
                for c in row.iter(S_NS + "c"):
                    v = c.find(S_NS + "v")
                    if c.get("t") == "s" and v is not None:
                        k = int(v.text) if (v.text or "").isdigit() else -1
                        cells.append(strings[k] if 0 <= k < len(strings) else "")
                    elif c.get("t") == "inlineStr":
                        cells.append("".join(t.text or "" for t in c.iter(S_NS + "t")))
                    elif v is not None:
                        cells.append(v.text or "")
                lines.append("\t".join(cells))
    return lines


def main(argv):
    want_text = "--text" in argv[1:]
    argv = [a for a in argv if a != "--text"]
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print("usage: ooxml_lint.py [--text] PACKAGE... | --self-test", file=sys.stderr)
        return 2
    if argv[1] == "--self-test":
        return self_test()
    bad = 0
    for path in argv[1:]:
        if want_text:
            print("\n".join(package_text(path)))
        probs = lint(path)
        for part, msg in probs:
            print("%s: %s: %s" % (path, part or "-", msg))
        print(("FAIL %s (%d)" % (path, len(probs))) if probs else ("OK %s" % path))
        bad += bool(probs)
    return 1 if bad else 0


# ---------------------------------------------------------------------------------------------
# Self-test: a clean minimal package, then one fault at a time; each must give its message.

W_DECL = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ' \
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" ' \
         'xmlns:v="urn:schemas-microsoft-com:vml"'
GOOD_BODY = ('<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs><w:spacing w:line="240" '
             'w:lineRule="auto"/><w:ind w:left="0" w:hanging="20"/></w:pPr><w:bookmarkStart w:id="0" '
             'w:name="PageMark1"/><w:r><w:rPr><w:rFonts w:ascii="Arial"/><w:b/><w:color w:val="000000"/>'
             '<w:w w:val="90"/><w:sz w:val="21"/><w:szCs w:val="21"/></w:rPr><w:t>A&amp;B</w:t><w:tab/></w:r>'
             '<w:hyperlink r:id="rId7"><w:r><w:t>x</w:t></w:r></w:hyperlink><w:hyperlink w:anchor="PageMark1">'
             '<w:r><w:t>y</w:t></w:r></w:hyperlink><w:bookmarkEnd w:id="0"/></w:p>'
             '<w:tbl><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>'
             '<w:left w:w="0" w:type="dxa"/></w:tblCellMar><w:tblLook w:val="0000"/></w:tblPr><w:tblGrid>'
             '<w:gridCol w:w="100"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="100" w:type="dxa"/>'
             '<w:tcBorders><w:top w:val="single"/><w:left w:val="single"/><w:bottom w:val="single"/>'
             '<w:right w:val="single"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr></w:tbl>'
             '<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox>'
             '</v:shape></w:pict></w:r></w:p>')
GOOD_SECT = ('<w:sectPr><w:type w:val="continuous"/><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="0" '
             'w:right="0" w:bottom="0" w:left="0" w:header="0" w:footer="0" w:gutter="0"/><w:cols '
             'w:space="0"/></w:sectPr>')
GOOD_RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
             'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
             'officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId7" '
             'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" '
             'Target="http://a/?x=1&amp;y=2" TargetMode="External"/></Relationships>')
GOOD_CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/'
           '2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
           'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override '
           'PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
           'wordprocessingml.document.main+xml"/></Types>')
PKG_RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
            'package/2006/relationships"><Relationship Id="rId1" Type="%s" Target="word/document.xml"/>'
            '</Relationships>' % OFFDOC)


P_DECL = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" ' \
         'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"'
GOOD_TC = '<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody></a:tc>'
GOOD_SHAPE = ('<p:sp><p:nvSpPr><p:cNvPr id="2" name="TextBox 2"/></p:nvSpPr><p:txBody><a:bodyPr/><a:p><a:pPr>'
              '<a:lnSpc><a:spcPts val="1350"/></a:lnSpc><a:tabLst><a:tab pos="457200"/><a:tab pos="914400"/>'
              '</a:tabLst></a:pPr></a:p><a:p><a:r><a:rPr sz="1200"/><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>'
              '<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="3" name="object 3"/></p:nvGraphicFramePr>'
              '<a:graphic><a:graphicData><a:tbl><a:tblGrid><a:gridCol w="1"/><a:gridCol w="1"/></a:tblGrid>'
              '<a:tr h="1">' + GOOD_TC + GOOD_TC + '</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>')


def pptx_parts(shapes=GOOD_SHAPE, size='cx="914400" cy="914400"'):
    """A slide and a presentation part in the p namespace, linted by the presentation rules only (the
    package rules see them as parts without relationships)."""
    ct = GOOD_CT.replace("</Types>", '<Override PartName="/ppt/slides/slide1.xml" ContentType="application/'
                         'xml"/><Override PartName="/ppt/presentation.xml" ContentType="application/xml"/></Types>')
    return {"[Content_Types].xml": ct,
            "ppt/slides/slide1.xml": '<p:sld %s><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/>'
                                     '</p:nvGrpSpPr>%s</p:spTree></p:cSld></p:sld>' % (P_DECL, shapes),
            "ppt/presentation.xml": '<p:presentation %s><p:sldSz %s/></p:presentation>' % (P_DECL, size)}


def make_package(body=GOOD_BODY, sect=GOOD_SECT, rels=GOOD_RELS, ct=GOOD_CT, extra=None, drop=()):
    parts = {
        "[Content_Types].xml": ct,
        "_rels/.rels": PKG_RELS,
        "word/document.xml": '<?xml version="1.0" encoding="UTF-8"?><w:document %s><w:body>%s%s</w:body>'
                             '</w:document>' % (W_DECL, body, sect),
        "word/_rels/document.xml.rels": rels,
        "word/styles.xml": '<w:styles %s/>' % W_DECL,
    }
    parts.update(extra or {})
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for n, data in parts.items():
            if n not in drop:
                z.writestr(n, data)
    return buf.getvalue()


S_DECL = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
          'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
SREL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
GOOD_SHEETS = '<sheet name="Page1" sheetId="1" r:id="rId1"/><sheet name="Page2" sheetId="2" r:id="rId2"/>'
GOOD_SHEET1 = ('<dimension ref="A1:B2"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>'
               '<sheetData><row r="1"><c r="A1" s="2" t="s"><v>0</v></c><c r="B1" s="1"/></row>'
               '<row r="2"><c r="A2" s="2"><v>-3.75</v></c><c r="B2" s="2" t="s"><v>1</v></c></row></sheetData>')
GOOD_SHEET2 = '<dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetData/>'
GOOD_SST = '<sst %s count="2" uniqueCount="2"><si><t>a</t></si><si><t>b</t></si></sst>'
GOOD_XFS = '<cellXfs count="3"><xf/><xf/><xf/></cellXfs>'


def make_xlsx_package(sheets=GOOD_SHEETS, sheet1=GOOD_SHEET1, sheet2=GOOD_SHEET2, sst=GOOD_SST, xfs=GOOD_XFS):
    ct = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
          'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
          'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override '
          'PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.'
          'sheet.main+xml"/></Types>')
    rels = ''.join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % r for r in (
        ("rId1", SREL, "worksheet", "worksheets/sheet1.xml"), ("rId2", SREL, "worksheet", "worksheets/sheet2.xml"),
        ("rId3", SREL, "styles", "styles.xml"), ("rId4", SREL, "sharedStrings", "sharedStrings.xml")))
    parts = {
        "[Content_Types].xml": ct,
        "_rels/.rels": PKG_RELS.replace("word/document.xml", "xl/workbook.xml"),
        "xl/workbook.xml": '<workbook %s><sheets>%s</sheets></workbook>' % (S_DECL, sheets),
        "xl/_rels/workbook.xml.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                                      'relationships">%s</Relationships>' % rels,
        "xl/worksheets/sheet1.xml": '<worksheet %s>%s</worksheet>' % (S_DECL, sheet1),
        "xl/worksheets/sheet2.xml": '<worksheet %s>%s</worksheet>' % (S_DECL, sheet2),
        "xl/styles.xml": '<styleSheet %s>%s</styleSheet>' % (S_DECL, xfs),
        "xl/sharedStrings.xml": sst % S_DECL,
    }
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for n, data in parts.items():
            z.writestr(n, data)
    return buf.getvalue()


XLSX_CASES = [
    ("clean workbook", {}, None),
    ("long sheet name", {"sheets": GOOD_SHEETS.replace('"Page2"', '"%s"' % ("x" * 32))}, "longer than 31"),
    ("duplicate sheet name", {"sheets": GOOD_SHEETS.replace('"Page2"', '"page1"')}, "duplicate sheet name"),
    ("duplicate sheetId", {"sheets": GOOD_SHEETS.replace('sheetId="2"', 'sheetId="1"')}, "duplicate sheetId"),
    ("two selected", {"sheet2": GOOD_SHEET2.replace('<sheetView ', '<sheetView tabSelected="1" ')},
     "more than one worksheet has tabSelected"),
    ("cell outside dimension", {"sheet1": GOOD_SHEET1.replace('"A1:B2"', '"A1:B1"')}, "outside the dimension"),
    ("cells out of order", {"sheet1": GOOD_SHEET1.replace('<c r="A1" s="2" t="s"><v>0</v></c><c r="B1" s="1"/>',
                                                          '<c r="B1" s="1"/><c r="A1" s="2" t="s"><v>0</v></c>')},
     "out of column order"),
    ("rows out of order", {"sheet1": GOOD_SHEET1.replace('<row r="2">', '<row r="1">').replace('"A2"', '"A1"')
                           .replace('"B2"', '"B1"')}, "row 1 after row 1"),
    ("style past cellXfs", {"xfs": GOOD_XFS.replace('count="3"><xf/>', 'count="2">')}, "not below the cellXfs"),
    ("shared string past sst", {"sheet1": GOOD_SHEET1.replace("<v>1</v>", "<v>2</v>")}, "not below the 2 shared"),
    ("sst counts", {"sst": GOOD_SST.replace('uniqueCount="2"', 'uniqueCount="3"')}, "sst uniqueCount=3 but 2 si"),
]


def self_test():
    import tempfile
    cases = [
        ("clean", {}, None),
        ("ill-formed", {"body": "<w:p>"}, "not well-formed"),
        ("no content type", {"extra": {"word/media/image/7.jpeg": b"\xff\xd8\xff"}}, "no content type"),
        ("absent override", {"drop": ("word/document.xml",)}, "Override for absent part"),
        ("missing target", {"drop": ("word/styles.xml",)}, "missing part word/styles.xml"),
        ("unknown r:id", {"body": '<w:p><w:hyperlink r:id="rId9"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>'},
         "names no relationship"),
        ("duplicate rel id", {"rels": GOOD_RELS.replace('Id="rId7"', 'Id="rId1"')}, "duplicate relationship id"),
        ("unsafe target", {"rels": GOOD_RELS.replace("http://a/?x=1&amp;y=2", "file:///etc/passwd")},
         "is not http"),
        ("pPr order", {"body": '<w:p><w:pPr><w:spacing w:line="240"/><w:tabs/></w:pPr></w:p>'},
         "w:tabs after w:spacing"),
        ("rPr order", {"body": '<w:p><w:r><w:rPr><w:sz w:val="20"/><w:b/></w:rPr></w:r></w:p>'},
         "w:b after w:sz"),
        ("rPr u before highlight", {"body": '<w:p><w:r><w:rPr><w:u w:val="single"/><w:highlight '
                                            'w:val="yellow"/></w:rPr></w:r></w:p>'}, "w:highlight after w:u"),
        ("sectPr order", {"sect": GOOD_SECT.replace('<w:type w:val="continuous"/>', '') .replace(
            '</w:sectPr>', '<w:type w:val="continuous"/></w:sectPr>')}, "w:type after w:cols"),
        ("pgMar gutter", {"sect": GOOD_SECT.replace(' w:gutter="0"', '')}, "w:pgMar lacks gutter"),
        ("tcBorders order", {"body": GOOD_BODY.replace('<w:top w:val="single"/><w:left w:val="single"/>',
                                                       '<w:left w:val="single"/><w:top w:val="single"/>')},
         "w:top after w:left"),
        ("tblCellMar after tblLook", {"body": GOOD_BODY.replace(
            '<w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="0" w:type="dxa"/></w:tblCellMar>'
            '<w:tblLook w:val="0000"/>', '<w:tblLook w:val="0000"/><w:tblCellMar/>')},
         "w:tblCellMar after w:tblLook"),
        ("pict in body", {"body": '<w:pict/>'}, "w:pict inside body"),
        ("br in p", {"body": '<w:p><w:br w:type="column"/></w:p>'}, "w:br inside p"),
        ("tab in p", {"body": '<w:p><w:tab/></w:p>'}, "w:tab inside p"),
        ("cell without p", {"body": GOOD_BODY.replace('</w:tcPr><w:p/></w:tc>', '</w:tcPr></w:tc>')},
         "w:tc does not end with a w:p"),
        ("empty text box", {"body": GOOD_BODY.replace('<w:txbxContent><w:p/></w:txbxContent>',
                                                      '<w:txbxContent/>')}, "w:txbxContent does not end"),
        ("negative firstLine", {"body": '<w:p><w:pPr><w:ind w:firstLine="-70"/></w:pPr></w:p>'},
         "w:firstLine=-70 is negative"),
        ("negative before", {"body": '<w:p><w:pPr><w:spacing w:before="-3"/></w:pPr></w:p>'}, "negative"),
        ("negative col space", {"sect": GOOD_SECT.replace('w:space="0"', 'w:space="-5"')}, "negative"),
        ("negative gridCol", {"body": GOOD_BODY.replace('<w:gridCol w:w="100"/>', '<w:gridCol w:w="-1"/>')},
         "w:gridCol w:w=-1"),
        ("text scale", {"body": '<w:p><w:r><w:rPr><w:w w:val="0"/></w:rPr></w:r></w:p>'}, "outside 1..600"),
        ("sectPr not last", {"body": GOOD_SECT + '<w:p/>', "sect": ""}, "not the last child"),
        ("dead anchor", {"body": '<w:p><w:hyperlink w:anchor="PageMark9"><w:r><w:t>x</w:t></w:r>'
                                 '</w:hyperlink></w:p>'}, "names no bookmark"),
        ("stray file", {"extra": {".DS_Store": b"x"}}, "stray .DS_Store"),
        ("main part of another format", {"extra": {"_rels/.rels": PKG_RELS.replace("word/document.xml",
                                                                                    "word/styles.xml")}},
         "the extension promises word/document.xml"),
        ("main part content type", {"ct": GOOD_CT.replace("wordprocessingml.document.main+xml",
                                                          "spreadsheetml.sheet.main+xml")},
         "expected application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
        ("spill left", {"extra": {"PagesFile/1.tmp": b"x"}}, "left-over spill file"),
    ]
    cases += [
        ("jpeg bytes", {"extra": {"word/media/x.jpeg": b"II*\x00", "[Content_Types].xml": GOOD_CT.replace(
            "</Types>", '<Default Extension="jpeg" ContentType="image/jpeg"/></Types>')}},
         "bytes do not match content type image/jpeg"),
        ("pptx clean", {"extra": pptx_parts()}, None),
        ("pptx duplicate id", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace('id="3"', 'id="2"'))},
         "p:cNvPr id 2 used twice"),
        ("pptx empty txBody", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace(
            GOOD_SHAPE[GOOD_SHAPE.index("<a:p><a:pPr>"):GOOD_SHAPE.index("</p:txBody>")], ""))}, "p:txBody holds no a:p"),
        ("pptx short row", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace(GOOD_TC + GOOD_TC + "</a:tr>",
                                                                         GOOD_TC + "</a:tr>"))},
         "holds 1 a:tc, the grid has 2"),
        ("pptx tab order", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace('pos="914400"', 'pos="100"'))},
         "not increasing"),
        ("pptx many tabs", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace(
            '<a:tabLst>', '<a:tabLst>' + "".join('<a:tab pos="%d"/>' % (k - 40) for k in range(33))))},
         "at most 32"),
        ("pptx font size", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace('sz="1200"', 'sz="50"'))},
         "sz=50 outside"),
        ("pptx spacing", {"extra": pptx_parts(shapes=GOOD_SHAPE.replace('val="1350"', 'val="158500"'))},
         "spcPts val=158500"),
        ("pptx slide size", {"extra": pptx_parts(size='cx="0" cy="0"')}, "p:sldSz cx=0"),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, kw, want in cases:
            path = os.path.join(tmp, "t.docx")
            with open(path, "wb") as f:
                f.write(make_package(**kw))
            msgs = [m for _, m in lint(path)]
            if want is None:
                ok = not msgs
            else:
                ok = any(want in m for m in msgs)
            if not ok:
                failures += 1
                print("self-test %s: expected %r, got %r" % (name, want or "no problem", msgs))
        # an unpacked folder is linted like its archive
        folder = os.path.join(tmp, "pkg")
        with zipfile.ZipFile(io.BytesIO(make_package())) as z:
            z.extractall(folder)
        if lint(folder):
            failures += 1
            print("self-test folder: %r" % lint(folder))
        for name, kw, want in XLSX_CASES:
            path = os.path.join(tmp, "t.xlsx")
            with open(path, "wb") as f:
                f.write(make_xlsx_package(**kw))
            msgs = [m for _, m in lint(path)]
            if not (not msgs if want is None else any(want in m for m in msgs)):
                failures += 1
                print("self-test %s: expected %r, got %r" % (name, want or "no problem", msgs))
        # the text, in reading order: a docx paragraph's runs and links, a workbook's rows
        text_cases = [("t.docx", make_package(), ["A&Bxy", "", "", ""]),
                      ("t.xlsx", make_xlsx_package(), ["a", "-3.75\tb"])]
        for name, data, want in text_cases:
            path = os.path.join(tmp, name)
            with open(path, "wb") as f:
                f.write(data)
            if package_text(path) != want:
                failures += 1
                print("self-test text of %s: expected %r, got %r" % (name, want, package_text(path)))
    print("self-test: %d cases, %d failed" % (len(cases) + len(XLSX_CASES) + 1 + len(text_cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
