#!/usr/bin/env python3
"""Strict lint of the iWork '09 XML packages we write (.pages, .numbers, .key).

Usage:
    iwork_lint.py [--format pages|numbers|key] [--text] INPUT...
        INPUT is a package (.pages/.numbers/.key archive), an unpacked package folder, or a bare
        XML file (a main part, or fixed blocks wrapped in one root element). --format says which
        format's rules apply when the name does not tell (a bare file or a folder); default pages.
        --text first prints the document's text in document order: each paragraph, each table
        cell's text and each number cell's value on a line of its own (document_text()).
    iwork_lint.py --self-test     check that the linter catches each fault it knows

Prints one line per problem ("INPUT: message"), then "OK INPUT" or "FAIL INPUT (n)".
Exit status 0 when every input is clean, 1 when one is not, 2 on bad usage.

Rules of every format (main part: index.xml or index.apxl, optionally gzipped):
  - the archive opens and its CRCs match; the main part is well-formed XML and holds no character
    XML 1.0 forbids (also not as a character reference);
  - the format's root element (sl:document, ls:document, key:presentation) carries the format's
    version attribute, "92008102400"; a .pages or .numbers package's main part is index.xml;
  - no numeric attribute (a value made of numbers and path letters) holds "nan" or "inf";
  - every sfa:IDREF names an sfa:ID; for .pages and .numbers one defined earlier in the document;
  - no sfa:ID is defined twice;
  - every sf:parent-ident names an sf:ident of the same style sheet, or of a style sheet it
    inherits from (its sf:parent-ref); outside every style sheet, any sf:ident of the document;
  - every sf:style on sf:p, sf:span, sf:section and sf:layout names an sfa:ID or an sf:ident;
  - every sf:data sf:path outside the fixed templates (TEMPLATE_CONTAINERS) is an entry of the
    archive (or a file of the unpacked folder).
Format rules: one function per format below (FORMAT_RULES); each format adds its own.
Standard library only.
"""
import gzip
import io
import os
import re
import shutil
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

NS = "http://developer.apple.com/namespaces/"
SF = "{%ssf}" % NS
SFA = "{%ssfa}" % NS
SL = "{%ssl}" % NS
XSI_NS = "http://www.w3.org/2001/XMLSchema-instance"
MAIN_PARTS = ("index.xml", "index.xml.gz", "index.apxl", "index.apxl.gz")
EXTENSIONS = {".pages": "pages", ".numbers": "numbers", ".key": "key"}
FILE_VERSION = "92008102400"
# Elements whose content is a fixed template: sf:data paths inside them name files of the
# template library, which no package holds.
TEMPLATE_CONTAINERS = {SL + "section-prototypes"}
# Elements that open a style sheet of their own.
STYLESHEET_TAGS = {"stylesheet"}
STYLED_TAGS = {SF + "p", SF + "span", SF + "section", SF + "layout"}
# Attributes that hold text, never numbers, whatever they look like.
TEXT_ATTRIBUTES = {SFA + "string", SF + "name", SF + "displayname", SF + "path", "href", SF + "ident",
                   SFA + "ID", SFA + "IDREF", SF + "parent-ident", SF + "style", SF + "layoutstyle"}
# XML 1.0 Char production, as the complement.
FORBIDDEN_CHAR = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\ud800-\udfff\ufffe\uffff]")
CHAR_REF = re.compile(rb"&#(x[0-9a-fA-F]+|[0-9]+);")
NUMERIC_TOKEN = re.compile(r"^[-+]?((\d+\.?\d*|\.\d+)([eE][-+]?\d+)?|nan|inf|infinity|[A-Za-z])$", re.I)
NONFINITE_TOKEN = re.compile(r"^[-+]?(nan|inf|infinity)$", re.I)


def local(tag):
    return tag.rsplit("}", 1)[-1]


# ---------------------------------------------------------------- reading inputs

class Source:
    """One input: the main part's bytes and the set of entries beside it."""

    def __init__(self, data, entries, fmt):
        self.data = data
        self.entries = entries
        self.fmt = fmt


def unpacked(main, data, problems):
    """The main part's XML: gunzipped when its name ends in .gz; None, with a problem, when it is not gzip data."""
    if not main.endswith(".gz"):
        return data
    try:
        return gzip.decompress(data)
    except (OSError, EOFError) as e:
        problems.append("%s is not gzip data: %s" % (main, e))
        return None


def read_input(path, fmt_option, problems):
    ext = os.path.splitext(path)[1].lower()
    fmt = EXTENSIONS.get(ext, fmt_option or "pages")
    if os.path.isdir(path):
        entries = set()
        for root, _dirs, files in os.walk(path):
            for f in files:
                entries.add(os.path.relpath(os.path.join(root, f), path).replace(os.sep, "/"))
        main = next((m for m in MAIN_PARTS if m in entries), None)
        if main is None:
            problems.append("no main part (%s)" % ", ".join(MAIN_PARTS))
            return None
        with open(os.path.join(path, main), "rb") as f:
            data = f.read()
        data = unpacked(main, data, problems)
        return None if data is None else Source(data, entries, fmt)
    if ext in EXTENSIONS:
        try:
            z = zipfile.ZipFile(path)
        except (OSError, zipfile.BadZipFile) as e:
            problems.append("not a ZIP archive: %s" % e)
            return None
        with z:
            bad = z.testzip()
            if bad is not None:
                problems.append("CRC error in %s" % bad)
            entries = set(z.namelist())
            main = next((m for m in MAIN_PARTS if m in entries), None)
            if main is None:
                problems.append("no main part (%s)" % ", ".join(MAIN_PARTS))
                return None
            data = z.read(main)
        data = unpacked(main, data, problems)
        return None if data is None else Source(data, entries, fmt)
    with open(path, "rb") as f:
        return Source(f.read(), None, fmt)


# ---------------------------------------------------------------- rules of every format

def check_characters(data, problems):
    for m in CHAR_REF.finditer(data):
        v = m.group(1).decode()
        cp = int(v[1:], 16) if v.startswith("x") else int(v)
        if cp > 0x10FFFF or FORBIDDEN_CHAR.match(chr(cp)):
            problems.append("character reference to forbidden character U+%04X" % cp)
            return
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.append("not UTF-8: %s" % e)
        return
    m = FORBIDDEN_CHAR.search(text)
    if m:
        problems.append("forbidden character U+%04X at offset %d" % (ord(m.group(0)), m.start()))


def check_version(root, problems):
    """The root element of every format names the file version in its own namespace's attribute."""
    if local(root.tag) not in ("document", "presentation"):
        return  # fixed blocks wrapped in a root of their own
    attribute = root.tag.rsplit("}", 1)[0] + "}version" if root.tag.startswith("{") else "version"
    if root.get(attribute) != FILE_VERSION:
        problems.append("%s version is %r, expected %s" % (local(root.tag), root.get(attribute), FILE_VERSION))


def document_text(path, fmt_option=None):
    """The text of an iWork document as its reader meets it, in document order (see --text)."""
    problems = []
    source = read_input(path, fmt_option, problems)
    if source is None:
        return []
    try:
        root = ET.fromstring(source.data)
    except ET.ParseError:
        return []
    lines = []
    for el in root.iter():
        if el.tag == SF + "p":
            lines.append("".join(el.itertext()))
        elif el.tag == SF + "ct" and el.get(SFA + "s") is not None:
            lines.append(el.get(SFA + "s"))  # a text cell's string
        elif el.tag in (SF + "n", SF + "rn") and el.get(SF + "v") is not None:
            lines.append(el.get(SF + "v"))  # a number cell, or a formula's result
    return lines


def check_nonfinite(root, problems):
    for el in root.iter():
        for name, value in el.attrib.items():
            if name in TEXT_ATTRIBUTES:
                continue
            tokens = value.replace(",", " ").split()
            if tokens and all(NUMERIC_TOKEN.match(t) for t in tokens) and any(
                    NONFINITE_TOKEN.match(t) for t in tokens):
                problems.append("non-finite number in %s %s=%r" % (local(el.tag), local(name), value))


def check_ids(root, fmt, problems):
    defined, seen = set(), set()
    for el in root.iter():
        i = el.get(SFA + "ID")
        if i is not None:
            if i in defined:
                problems.append("sfa:ID %s defined twice" % i)
            defined.add(i)
    earlier_only = fmt in ("pages", "numbers")
    for el in root.iter():
        r = el.get(SFA + "IDREF")
        if r is not None:
            if r not in defined:
                problems.append("sfa:IDREF %s names no sfa:ID" % r)
            elif earlier_only and r not in seen:
                problems.append("sfa:IDREF %s points forward to its sfa:ID" % r)
        i = el.get(SFA + "ID")
        if i is not None:
            seen.add(i)
    return defined


def check_parent_idents(root, problems):
    sheets = []  # (element, idents, parent IDREF)
    inside = set()
    for el in root.iter():
        if local(el.tag) in STYLESHEET_TAGS:
            idents = set()
            for sub in el.iter():
                inside.add(id(sub))
                v = sub.get(SF + "ident")
                if v is not None:
                    idents.add(v)
            parent = next((c.get(SFA + "IDREF") for c in el if local(c.tag) == "parent-ref"), None)
            sheets.append((el, idents, parent))
    by_id = {el.get(SFA + "ID"): (idents, parent) for el, idents, parent in sheets if el.get(SFA + "ID")}
    all_idents = {el.get(SF + "ident") for el in root.iter() if el.get(SF + "ident") is not None}

    def visible(idents, parent):
        names, hops = set(idents), 0
        while parent is not None and parent in by_id and hops < 64:
            more, parent = by_id[parent]
            names |= more
            hops += 1
        return names

    for el, idents, parent in sheets:
        names = visible(idents, parent)
        for sub in el.iter():
            p = sub.get(SF + "parent-ident")
            if p is not None and p not in names:
                problems.append("sf:parent-ident %s names no sf:ident of its style sheet" % p)
    for el in root.iter():
        p = el.get(SF + "parent-ident")
        if p is not None and id(el) not in inside and p not in all_idents:
            problems.append("sf:parent-ident %s names no sf:ident" % p)


def check_style_names(root, defined, problems):
    idents = {el.get(SF + "ident") for el in root.iter() if el.get(SF + "ident") is not None}
    for el in root.iter():
        if el.tag in STYLED_TAGS:
            s = el.get(SF + "style")
            if s is not None and s not in defined and s not in idents:
                problems.append("%s sf:style %s names no style" % (local(el.tag), s))


def check_data_paths(root, entries, problems):
    if entries is None:
        return

    def walk(el, in_template):
        in_template = in_template or el.tag in TEMPLATE_CONTAINERS
        if el.tag == SF + "data" and not in_template:
            p = el.get(SF + "path")
            if p is not None and p not in entries:
                problems.append("sf:data path %s is not in the package" % p)
        for c in el:
            walk(c, in_template)

    walk(root, False)


# ---------------------------------------------------------------- format rules

def pages_rules(root, source, problems):
    """Pages: the root is sl:document."""
    if root.tag not in (SL + "document",) and source.entries is not None:
        problems.append("root is %s, expected sl:document" % local(root.tag))
    index_xml(source, problems)


def index_xml(source, problems):
    """Pages and Numbers documents keep their main part in index.xml (Keynote's is index.apxl)."""
    if source.entries is not None and not ({"index.xml", "index.xml.gz"} & source.entries):
        problems.append("main part is not index.xml")


# ---------------------------------------------------------------- Numbers rules

LS = "{%sls}" % NS
# The table prototypes close every Numbers document; their thumbnails name template files.
TEMPLATE_CONTAINERS.add(LS + "tabular-prototypes")


def numbers_rules(root, source, problems):
    """Numbers: the root is ls:document; every style with an sf:parent-ident stands in an
    ls:stylesheet (the document's or a table prototype's), where the generic rule resolves it."""
    if root.tag != LS + "document" and source.entries is not None:
        problems.append("root is %s, expected ls:document" % local(root.tag))
    index_xml(source, problems)

    def walk(el, in_sheet):
        in_sheet = in_sheet or el.tag == LS + "stylesheet"
        if not in_sheet and el.get(SF + "parent-ident") is not None:
            problems.append("sf:parent-ident %s outside every ls:stylesheet" % el.get(SF + "parent-ident"))
        for c in el:
            walk(c, in_sheet)

    walk(root, False)
    numbers_data_sources(root, problems)
    numbers_z_orders(root, problems)


# The data source numbers positions as if every row were this wide.
NUMBERS_ROW_WIDTH = 256
NUMBERS_ENTRIES = {SF + "t", SF + "n", SF + "g", SF + "s"}


def numbers_data_sources(root, problems):
    """Every entry's sf:s names an sfa:ID, and the entries of each data source outside the table
    prototypes (whose grids are templates), placed by a running position that each entry's sf:ct
    (else 1) advances, cover every position of the grid: a position left out moves every later cell."""
    ids = {el.get(SFA + "ID") for el in root.iter() if el.get(SFA + "ID") is not None}
    in_prototypes = set()
    for block in root.iter(LS + "tabular-prototypes"):
        in_prototypes.update(id(g) for g in block.iter(SF + "grid"))
    for grid in root.iter(SF + "grid"):
        source = next((c for c in grid if c.tag == SF + "datasource"), None)
        if source is None:
            continue
        name = source.get(SFA + "ID") or "sf:datasource"
        for entry in source:
            style = entry.get(SF + "s")
            if entry.tag in NUMBERS_ENTRIES and style is not None and style not in ids:
                problems.append("%s: entry sf:s %s names no sfa:ID" % (name, style))
        if id(grid) in in_prototypes:
            continue
        try:
            rows, cols = int(grid.get(SF + "numrows", "0")), int(grid.get(SF + "numcols", "0"))
        except ValueError:
            problems.append("%s: grid size is not a number" % name)
            continue
        position, placed = 0, set()
        for entry in source:
            if entry.tag not in NUMBERS_ENTRIES:
                continue
            ct = entry.get(SF + "ct")
            position += int(ct) if ct is not None and re.match(r"^-?\d+$", ct) else 1
            placed.add(position)
        wanted = {r * NUMBERS_ROW_WIDTH + c for r in range(rows) for c in range(cols)}
        if placed != wanted:
            problems.append("%s: entries fill %d of the %d x %d grid positions (%d outside it)" % (
                name, len(placed & wanted), rows, cols, len(placed - wanted)))


def numbers_z_orders(root, problems):
    """Every reference of a sheet's ls:z-order names a drawable of that sheet."""
    for sheet in root.iter(LS + "workspace"):
        drawables = set()
        for container in sheet.iter(SF + "drawables"):
            for d in container:
                if d.get(SFA + "ID") is not None:
                    drawables.add(d.get(SFA + "ID"))
        for order in sheet.iter(LS + "z-order"):
            for ref in order:
                target = ref.get(SFA + "IDREF")
                if target not in drawables:
                    problems.append("sheet %s: z-order reference %s names no drawable of the sheet" % (
                        sheet.get(LS + "workspace-name"), target))


# ---------------------------------------------------------------- Keynote rules

KEY = "{%skeynote2}" % NS
# The slide thumbnail record names a file no package we write holds; it is the one such path.
KEY_OUTSIDE_PATHS = {"thumbs/st0.jpg"}
KEY_MASTER_SHEET = "SFSStylesheet-4"
KEY_ROOT_SHEET = "SFSStylesheet-0"


def key_rules(root, source, problems):
    """Keynote: key:presentation in "index.apxl"; every slide's style sheet inherits from the
    master's ("SFSStylesheet-4"), which inherits from the theme's root sheet; the thumbnail path is
    the one sf:data path that may be missing from the archive."""
    if root.tag != KEY + "presentation":
        problems.append("root is %s, expected key:presentation" % local(root.tag))
    if source.entries is not None and not ({"index.apxl", "index.apxl.gz"} & source.entries):
        problems.append("main part is not index.apxl")
    problems[:] = [p for p in problems
                   if not any(p == "sf:data path %s is not in the package" % q for q in KEY_OUTSIDE_PATHS)]
    parents = {}
    for el in root.iter(KEY + "stylesheet"):
        ref = next((c.get(SFA + "IDREF") for c in el if c.tag == SF + "parent-ref"), None)
        parents[el.get(SFA + "ID")] = ref
    if KEY_MASTER_SHEET in parents and parents[KEY_MASTER_SHEET] != KEY_ROOT_SHEET:
        problems.append("%s does not inherit from %s" % (KEY_MASTER_SHEET, KEY_ROOT_SHEET))
    for slide in root.iter(KEY + "slide"):
        sheet = next((c for c in slide if c.tag == KEY + "stylesheet"), None)
        if sheet is None:
            problems.append("slide %s has no style sheet" % slide.get(SFA + "ID"))
        elif parents.get(sheet.get(SFA + "ID")) != KEY_MASTER_SHEET:
            problems.append("style sheet of slide %s does not inherit from %s" % (slide.get(SFA + "ID"),
                                                                                 KEY_MASTER_SHEET))


FORMAT_RULES = {
    "pages": [pages_rules],
    "numbers": [numbers_rules],
    "key": [key_rules],
}


# ---------------------------------------------------------------- driver

def lint(path, fmt_option=None):
    problems = []
    source = read_input(path, fmt_option, problems)
    if source is None:
        return problems
    check_characters(source.data, problems)
    try:
        root = ET.fromstring(source.data)
    except ET.ParseError as e:
        problems.append("not well-formed: %s" % e)
        return problems
    check_version(root, problems)
    check_nonfinite(root, problems)
    defined = check_ids(root, source.fmt, problems)
    check_parent_idents(root, problems)
    check_style_names(root, defined, problems)
    check_data_paths(root, source.entries, problems)
    for rule in FORMAT_RULES.get(source.fmt, []):
        rule(root, source, problems)
    return problems


# ---------------------------------------------------------------- self-test

def pages_document(body, styles=""):
    """A small Pages main part: a style sheet with one named paragraph style, then the body."""
    return ('<?xml version="1.0" ?><sl:document xmlns:sf="{ns}sf" xmlns:sfa="{ns}sfa" xmlns:sl="{ns}sl" '
            'xmlns:xsi="{xsi}" sl:version="92008102400"><sl:stylesheet sfa:ID="SFSStylesheet-2"><sf:styles>'
            '<sf:paragraphstyle sf:ident="paragraph-style-32" sfa:ID="SFWPParagraphStyle-10"/></sf:styles>'
            '<sf:anon-styles>{styles}</sf:anon-styles></sl:stylesheet>'
            '<sf:text-storage sf:kind="body"><sf:stylesheet-ref sfa:IDREF="SFSStylesheet-2"/><sf:text-body>'
            '{body}</sf:text-body></sf:text-storage></sl:document>').format(ns=NS, xsi=XSI_NS, body=body,
                                                                            styles=styles)


GOOD_BODY = '<sf:p sf:style="paragraph-style-32">Hello world</sf:p>'
PAGES_CASES = [
    # (name, main part, extra archive entries, expected fragment of a problem or None when clean)
    ("clean", pages_document(GOOD_BODY), {}, None),
    ("clean with picture", pages_document(GOOD_BODY + '<sf:data sf:path="1.jpg"/>'), {"1.jpg": b"\xff\xd8\xff"},
     None),
    ("template thumbnail", pages_document(GOOD_BODY).replace(
        "<sl:stylesheet", '<sl:section-prototypes><sf:data sf:path="Templates/t.tiff"/></sl:section-prototypes>'
        '<sl:stylesheet', 1), {}, None),
    ("ill-formed", pages_document("<sf:p>"), {}, "not well-formed"),
    ("control character", pages_document(GOOD_BODY.replace("Hello", "He\x03llo")), {}, "forbidden character"),
    ("control character reference", pages_document(GOOD_BODY.replace("Hello", "He&#3;llo")), {},
     "forbidden character"),
    ("nan", pages_document(GOOD_BODY + '<sf:size sfa:w="nan" sfa:h="2"/>'), {}, "non-finite"),
    ("inf in a path", pages_document(GOOD_BODY + '<sf:bezier sfa:path="M 0 -inf L 1 2"/>'), {}, "non-finite"),
    ("dangling IDREF", pages_document(GOOD_BODY + '<sf:graphic-style-ref sfa:IDREF="shape-style-9"/>'), {},
     "names no sfa:ID"),
    ("forward IDREF", pages_document(GOOD_BODY + '<sf:graphic-style-ref sfa:IDREF="shape-style-1"/>'
                                     '<sf:graphic-style sfa:ID="shape-style-1"/>'), {}, "points forward"),
    ("ID twice", pages_document(GOOD_BODY, '<sf:characterstyle sfa:ID="c-1"/><sf:characterstyle sfa:ID="c-1"/>'),
     {}, "defined twice"),
    ("unknown parent-ident", pages_document(GOOD_BODY, '<sf:paragraphstyle sf:parent-ident="paragraph-style-99" '
                                            'sfa:ID="p-1"/>'), {}, "sf:parent-ident paragraph-style-99"),
    ("parent-ident of another sheet", pages_document(GOOD_BODY).replace(
        "<sl:stylesheet", '<sf:stylesheet sfa:ID="SFSStylesheet-0"><sf:styles><sf:paragraphstyle '
        'sf:ident="only-here" sfa:ID="x-1"/></sf:styles></sf:stylesheet><sl:stylesheet', 1).replace(
        "<sf:anon-styles>", '<sf:anon-styles><sf:paragraphstyle sf:parent-ident="only-here" sfa:ID="p-2"/>'), {},
     "sf:parent-ident only-here"),
    ("parent-ident of an inherited sheet", pages_document(GOOD_BODY).replace(
        "<sl:stylesheet", '<sf:stylesheet sfa:ID="SFSStylesheet-0"><sf:styles><sf:paragraphstyle '
        'sf:ident="only-here" sfa:ID="x-1"/></sf:styles></sf:stylesheet><sl:stylesheet', 1).replace(
        'sfa:ID="SFSStylesheet-2">', 'sfa:ID="SFSStylesheet-2"><sf:parent-ref sfa:IDREF="SFSStylesheet-0"/>').replace(
        "<sf:anon-styles>", '<sf:anon-styles><sf:paragraphstyle sf:parent-ident="only-here" sfa:ID="p-2"/>'), {},
     None),
    ("undefined span style", pages_document('<sf:p sf:style="paragraph-style-32"><sf:span sf:style="c-7">x'
                                            '</sf:span></sf:p>'), {}, "span sf:style c-7"),
    ("undefined section style", pages_document('<sf:section sf:style="section-style-0"/>' + GOOD_BODY), {},
     "section sf:style section-style-0"),
    ("missing picture", pages_document(GOOD_BODY + '<sf:data sf:path="2.jpg"/>'), {}, "sf:data path 2.jpg"),
    ("another file version", pages_document(GOOD_BODY).replace('sl:version="92008102400"', 'sl:version="1"'), {},
     "document version is '1'"),
    ("main part under Keynote's name", pages_document(GOOD_BODY), {}, "main part is not index.xml", "index.apxl"),
]


def numbers_document(sheet="", prototypes="", body=""):
    """A small Numbers main part: the document's style sheet with two roots, an optional body and
    an optional prototype block."""
    return ('<?xml version="1.0" ?><ls:document xmlns:ls="{ns}ls" xmlns:sf="{ns}sf" xmlns:sfa="{ns}sfa" '
            'xmlns:xsi="{xsi}" ls:version="92008102400"><ls:stylesheet sfa:ID="SFSStylesheet-2"><sf:styles>'
            '<sf:paragraphstyle sf:ident="paragraph-style-default" sfa:ID="sf:paragraphstyle-0"/>'
            '<sf:cell-style sf:ident="tabular-default-body-cell-style-id" sfa:ID="sf:cell-style-0"/></sf:styles>'
            '<sf:anon-styles>{sheet}</sf:anon-styles></ls:stylesheet>{body}{prototypes}</ls:document>').format(
                ns=NS, xsi=XSI_NS, sheet=sheet, prototypes=prototypes, body=body)


def numbers_prototype(styles, data_path="Templates/Shared/proto-thumbail-Basic.tiff"):
    return ('<ls:tabular-prototypes sfa:ID="ls:tabular-prototypes-0"><ls:tabular-prototype sfa:ID="ls:tabular-prototype-0">'
            '<ls:stylesheet sfa:ID="ls:stylesheet-1"><sf:styles>{styles}</sf:styles><sf:anon-styles/></ls:stylesheet>'
            '<ls:thumbnail sfa:ID="ls:thumbnail-0"><sf:data sf:path="{path}" sfa:ID="sf:data-1"/></ls:thumbnail>'
            '</ls:tabular-prototype></ls:tabular-prototypes>').format(styles=styles, path=data_path)


def numbers_table(entries, rows=2, cols=2):
    return ('<sf:grid sf:numrows="{r}" sf:numcols="{c}"><sf:datasource sfa:ID="sf:datasource-7">{e}'
            '</sf:datasource></sf:grid>').format(r=rows, c=cols, e=entries)


def numbers_sheet(n, drawables, z_order):
    return ('<ls:workspace ls:workspace-name="Sheet {n}" sfa:ID="ls:workspace-{k}"><sf:drawables sfa:ID='
            '"sf:drawables-{k}">{d}</sf:drawables><ls:z-order sfa:ID="ls:z-order-{k}">{z}</ls:z-order>'
            '</ls:workspace>').format(n=n, k=n - 1, d=drawables, z=z_order)


NUMBERS_FULL_2X2 = ('<sf:g sf:s="sf:cell-style-0" sf:ct="0"/><sf:g sf:s="sf:cell-style-0"/>'
                    '<sf:g sf:s="sf:cell-style-0" sf:ct="255"/><sf:g sf:s="sf:cell-style-0"/>')
PROTOTYPE_ROOT = '<sf:layoutstyle sf:ident="layout-style-default" sfa:ID="sf:layoutstyle-26"/>'
NUMBERS_CASES = [
    ("clean", numbers_document('<sf:cell-style sf:parent-ident="tabular-default-body-cell-style-id" '
                               'sfa:ID="sf:cell-style-19"/>'), {}, None),
    ("prototype thumbnail outside the archive", numbers_document(prototypes=numbers_prototype(
        PROTOTYPE_ROOT + '<sf:layoutstyle sf:parent-ident="layout-style-default" sfa:ID="sf:layoutstyle-27"/>')),
     {}, None),
    ("root of another format", numbers_document().replace("<ls:document", "<ls:documents", 1).replace(
        "</ls:document>", "</ls:documents>"), {}, "expected ls:document"),
    ("parent in the document's sheet only", numbers_document(prototypes=numbers_prototype(
        '<sf:paragraphstyle sf:parent-ident="paragraph-style-default" sfa:ID="sf:paragraphstyle-68"/>')), {},
     "sf:parent-ident paragraph-style-default names no sf:ident of its style sheet"),
    ("parent in a prototype's sheet only", numbers_document(
        '<sf:layoutstyle sf:parent-ident="layout-style-default" sfa:ID="sf:layoutstyle-15"/>',
        numbers_prototype(PROTOTYPE_ROOT)), {}, "sf:parent-ident layout-style-default names no sf:ident"),
    ("style outside a sheet", numbers_document(body='<sf:cell-style sf:parent-ident='
                                               '"tabular-default-body-cell-style-id" sfa:ID="sf:cell-style-20"/>'),
     {}, "outside every ls:stylesheet"),
    ("picture missing from the archive", numbers_document(body='<sf:data sf:path="picture-0.jpeg" '
                                                          'sfa:ID="sf:data-7"/>'), {}, "sf:data path picture-0.jpeg"),
    ("full 2 x 2 table", numbers_document(body=numbers_table(NUMBERS_FULL_2X2)), {}, None),
    ("table entry with an undefined style", numbers_document(body=numbers_table(
        NUMBERS_FULL_2X2.replace('sf:s="sf:cell-style-0" sf:ct="255"', 'sf:s="cell-9" sf:ct="255"'))), {},
     "entry sf:s cell-9 names no sfa:ID"),
    ("table position left out", numbers_document(body=numbers_table(
        NUMBERS_FULL_2X2.replace('<sf:g sf:s="sf:cell-style-0"/>', '', 1))), {}, "entries fill 2 of the 2 x 2"),
    ("z-order naming another sheet's drawable", numbers_document(body=numbers_sheet(
        1, '<sf:shape sfa:ID="sf:shape-0"/>', '<sf:shape-ref sfa:IDREF="sf:shape-0"/>') + numbers_sheet(
        2, '<sf:shape sfa:ID="sf:shape-1"/>', '<sf:shape-ref sfa:IDREF="sf:shape-0"/>')), {},
     "sheet Sheet 2: z-order reference sf:shape-0"),
    ("gzipped main part", numbers_document(), {}, None, "index.xml.gz"),
    ("plain main part named .gz", numbers_document(), {}, "index.xml.gz is not gzip data", "index.xml.gz"),
]


def key_document(slide_sheet_parent="SFSStylesheet-4", slide_styles="", extra=""):
    """A small Keynote main part: a theme root sheet, the master's sheet, one slide."""
    return ('<?xml version="1.0"?><key:presentation xmlns:key="{ns}keynote2" xmlns:sf="{ns}sf" '
            'xmlns:sfa="{ns}sfa" xmlns:xsi="{xsi}" key:version="92008102400" sfa:ID="BGShow-0">'
            '<key:theme-list sfa:ID="NSMutableArray-0"><key:theme sfa:ID="BGTheme-0">'
            '<key:stylesheet sfa:ID="SFSStylesheet-0"><sf:styles><sf:paragraphstyle '
            'sf:ident="textboxParagraphStyleID" sfa:ID="SFWPParagraphStyle-1"/></sf:styles></key:stylesheet>'
            '<key:master-slides sfa:ID="NSMutableArray-42"><key:master-slide sfa:ID="BGMasterSlide-3">'
            '<key:stylesheet sfa:ID="SFSStylesheet-4"><sf:styles><sf:characterstyle sf:ident="character-style-null" '
            'sfa:ID="SFWPCharacterStyle-2"/></sf:styles><sf:parent-ref sfa:IDREF="SFSStylesheet-0"/></key:stylesheet>'
            '</key:master-slide></key:master-slides></key:theme></key:theme-list>'
            '<key:slide-list sfa:ID="BGSlideTree-0"><key:slide sfa:ID="BGSlide-0"><key:stylesheet '
            'sfa:ID="SFSStylesheet-15"><sf:anon-styles><sf:paragraphstyle sf:parent-ident="textboxParagraphStyleID" '
            'sfa:ID="paragraph-new-style-33-page-0"/><sf:characterstyle sf:parent-ident="character-style-null" '
            'sfa:ID="character-new-style-33-page-0"/>{styles}</sf:anon-styles><sf:parent-ref sfa:IDREF="{parent}"/>'
            '</key:stylesheet><key:page><sf:p sf:style="paragraph-new-style-33-page-0"><sf:span '
            'sf:style="character-new-style-33-page-0">Hi</sf:span></sf:p></key:page><sf:data '
            'sf:path="thumbs/st0.jpg" sfa:ID="SFEData-0-34"/>{extra}</key:slide></key:slide-list>'
            '<key:master-order sfa:ID="NSMutableArray-199"><key:master-slide-ref sfa:IDREF="BGMasterSlide-3"/>'
            '</key:master-order></key:presentation>').format(ns=NS, xsi=XSI_NS, parent=slide_sheet_parent,
                                                             styles=slide_styles, extra=extra)


KEY_CASES = [
    ("clean", key_document(), {}, None),
    ("no file version", key_document().replace(' key:version="92008102400"', ''), {},
     "presentation version is None"),
    ("wrong root", key_document().replace("key:presentation", "key:show"), {}, "expected key:presentation"),
    ("parent-ident outside the chain", key_document(slide_styles='<sf:paragraphstyle sf:parent-ident="nowhere" '
                                                    'sfa:ID="p-9"/>'), {}, "sf:parent-ident nowhere"),
    ("slide sheet on another parent", key_document(slide_sheet_parent="SFSStylesheet-0"), {},
     "does not inherit from SFSStylesheet-4"),
    ("missing picture", key_document(extra='<sf:data sf:path="picture-0.jpeg" sfa:ID="sf:data-0"/>'), {},
     "sf:data path picture-0.jpeg"),
    ("picture present", key_document(extra='<sf:data sf:path="picture-0.jpeg" sfa:ID="sf:data-0"/>'),
     {"picture-0.jpeg": b"\xff\xd8\xff"}, None),
    ("thumbnail twice", key_document(extra='<sf:data sf:path="thumbs/st0.jpg" sfa:ID="SFEData-34"/>'
                                     '<sf:data sf:path="thumbs/st0.jpg" sfa:ID="SFEData-34"/>'), {}, "defined twice"),
]
SELF_TEST_CASES = {"pages": PAGES_CASES, "numbers": NUMBERS_CASES, "key": KEY_CASES}


def self_test():
    failures = 0
    tmp = tempfile.mkdtemp(prefix="iwork_lint_")
    try:
        for fmt, cases in SELF_TEST_CASES.items():
            ext = next(e for e, f in EXTENSIONS.items() if f == fmt)
            main = "index.apxl" if fmt == "key" else "index.xml"
            for n, case in enumerate(cases):
                name, xml, extra, expected = case[:4]
                part = case[4] if len(case) > 4 else main  # a case may store its main part elsewhere
                path = os.path.join(tmp, "case%d%s" % (n, ext))
                with zipfile.ZipFile(path, "w") as z:
                    data = xml.encode("utf-8")
                    z.writestr(part, gzip.compress(data) if part.endswith(".gz") and "plain" not in name else data)
                    for entry, data in extra.items():
                        z.writestr(entry, data)
                problems = lint(path)
                if expected is None:
                    ok = not problems
                else:
                    ok = any(expected in p for p in problems)
                if not ok:
                    failures += 1
                    print("self-test FAIL [%s] %s: expected %s, got %s" % (
                        fmt, name, repr(expected) if expected else "no problem", problems))
        # the text in document order: the paragraph, then a table's text and number cells
        path = os.path.join(tmp, "text.numbers")
        with zipfile.ZipFile(path, "w") as z:
            z.writestr("index.xml", numbers_document(body='<sf:p>Title <sf:span>here</sf:span></sf:p>'
                                                          '<sf:t sf:ct="1"><sf:ct sfa:s="North"/></sf:t>'
                                                          '<sf:n sf:ct="1" sf:v="12.5"/>').encode("utf-8"))
        if document_text(path) != ["Title here", "North", "12.5"]:
            failures += 1
            print("self-test FAIL text: got %r" % document_text(path))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    total = sum(len(c) for c in SELF_TEST_CASES.values()) + 1
    print("self-test: %d of %d cases pass" % (total - failures, total))
    return 1 if failures else 0


def main(argv):
    if argv == ["--self-test"]:
        return self_test()
    fmt = None
    if len(argv) >= 2 and argv[0] == "--format":
        fmt = argv[1]
        argv = argv[2:]
        if fmt not in FORMAT_RULES:
            print("unknown format %s" % fmt, file=sys.stderr)
            return 2
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    status = 0
    for path in argv:
        problems = lint(path, fmt)
        for p in problems:
            print("%s: %s" % (path, p))
        if problems:
            status = 1
            print("FAIL %s (%d)" % (path, len(problems)))
        else:
            print("OK %s" % path)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
