#!/bin/bash
# check_output.sh OUTPUT [SOURCE.pdf]
#
# Opens one converted output with every real reader that fits its type and says whether all of them
# took it: one line "  READER: ok DETAILS" or "  READER: FAIL WHY" per reader, then "PASS OUTPUT" or
# "FAIL OUTPUT" (exit status 0 or 1). OUTPUT may be a folder (the CSV output of several pages).
# With SOURCE.pdf it also prints how much of the source's text the output keeps (textsim.py, 0..1).
#
# Readers by type: Office packages: ooxml_lint.py, python3-docx or openpyxl, LibreOffice; RTF and .doc:
# the RTF group structure, unrtf, LibreOffice; EPUB: epubcheck (and calibre when installed); text: UTF-8;
# CSV: Python's strict CSV reader; images: Pillow, pngcheck/jpeginfo/tiffinfo, ImageMagick; iWork:
# iwork_lint.py, libetonyek, LibreOffice; PDF: qpdf.
# LibreOffice always exits 0, also when it cannot load a file: a reader "took" the file when it wrote its
# conversion. Each LibreOffice run has a profile of its own, so checks may run in parallel; LO_TIMEOUT
# (seconds, default 300) bounds each run (documents of thousands of text boxes take minutes).
set -u -o pipefail
OUT=$1
SRC=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
WORK=$(mktemp -d /tmp/check_output.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failed=0

ok() { echo "  $1: ok ${2:-}"; }
bad() { echo "  $1: FAIL ${2:-}"; failed=1; }

# Converts $2 with LibreOffice to $1; prints the file it made, nothing when it made none.
libreoffice() {
    timeout -k 5 "${LO_TIMEOUT:-300}" soffice "-env:UserInstallation=file://$WORK/profile" --headless \
        --convert-to "$1" --outdir "$WORK/lo" "$2" >"$WORK/lo.log" 2>&1
    [ $? = 124 ] && echo "Error: LibreOffice did not finish within ${LO_TIMEOUT:-300} s" >>"$WORK/lo.log"
    local stem
    stem=$(basename "${2%.*}")
    ls "$WORK/lo/$stem".* 2>/dev/null | head -1
}
lo_error() { grep -m1 Error "$WORK/lo.log"; }
pdf_pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

# A lint of tests/tools: its verdict line, or its first problem.
lint() {
    local name=$1 r
    r=$($PY "$HERE/$name.py" "$OUT" 2>&1)
    if [ $? = 0 ]; then ok "$name" "clean"; else bad "$name" "$(head -1 <<<"$r")"; fi
}

ext=$(tr 'A-Z' 'a-z' <<<"${OUT##*.}")
[ -d "$OUT" ] && ext=csvdir
case "$ext" in
docx|xlsx|pptx)
    lint ooxml_lint
    case $ext in
    docx) m=$($PY -c 'import sys, docx
d = docx.Document(sys.argv[1])
print("paragraphs=%d tables=%d" % (len(d.paragraphs), len(d.tables)))' "$OUT" 2>&1 | tail -1) \
          && ok python-docx "$m" || bad python-docx "$m" ;;
    xlsx) m=$($PY -c 'import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(" ".join("%s:%dx%d" % (ws.title, ws.max_row, ws.max_column) for ws in wb))' "$OUT" 2>&1 | tail -1) \
          && ok openpyxl "$m" || bad openpyxl "$m" ;;
    pptx) ;;  # Debian 12 packages no Python reader of presentations
    esac
    p=$(libreoffice pdf "$OUT")
    [ -n "$p" ] && ok libreoffice "pdf pages=$(pdf_pages "$p")" || bad libreoffice "$(lo_error)"
    ;;
rtf|doc)
    f=$(file -b "$OUT")
    [[ $f == Rich\ Text* ]] && ok file "$f" || bad file "not RTF: $f"
    m=$($PY - "$OUT" 2>&1 <<'PYEOF'
import re, sys
data = open(sys.argv[1], "rb").read()
if not data.startswith(b"{\\rtf1"):
    sys.exit("does not start with {\\rtf1")
data = re.sub(rb"\\bin\d+ ?", b"", data)   # binary runs are not skipped byte for byte (we write none)
data = re.sub(rb"\\[\\{}]", b"", data)      # escaped backslashes and braces are text
depth = 0
for at, byte in enumerate(data):
    if byte == ord("{"):
        depth += 1
    elif byte == ord("}"):
        depth -= 1
        if depth < 0:
            sys.exit("a } without its { at byte %d" % at)
        if depth == 0 and data[at + 1:].strip(b"\r\n\x00 "):
            sys.exit("text after the document's closing brace at byte %d" % at)
if depth:
    sys.exit("%d group(s) never closed" % depth)
print("groups balanced")
PYEOF
    ) && ok rtf-groups "$m" || bad rtf-groups "$m"
    w=$(unrtf --text "$OUT" 2>/dev/null | grep -av '^###' | wc -w)
    [ "$w" -gt 0 ] && ok unrtf "words=$w" || bad unrtf "no text"
    p=$(libreoffice "txt:Text (encoded):UTF8" "$OUT")
    [ -n "$p" ] && ok libreoffice "txt words=$(wc -w <"$p")" || bad libreoffice "$(lo_error)"
    ;;
epub)
    r=$(java -jar /usr/share/java/epubcheck.jar "$OUT" 2>&1)
    v=$(grep -m1 -o 'EPUB version [0-9.]*' <<<"$r")
    grep -q 'No errors or warnings detected' <<<"$r" && ok epubcheck "$v" \
        || bad epubcheck "$v $(grep -m1 -E 'ERROR|FATAL' <<<"$r" | cut -c1-200)"
    [[ $v == "EPUB version 2"* ]] || bad epub-version "an EPUB 2 book expected, epubcheck says: $v"
    if command -v ebook-convert >/dev/null; then
        QT_QPA_PLATFORM=offscreen ebook-convert "$OUT" "$WORK/book.txt" >/dev/null 2>&1 \
            && ok calibre "txt words=$(wc -w <"$WORK/book.txt")" || bad calibre "ebook-convert could not read it"
    else
        echo "  calibre: skipped (ebook-convert is not installed)"
    fi
    ;;
txt|text)
    if [ ! -s "$OUT" ]; then bad utf-8 "empty file"
    elif iconv -f UTF-8 -t UTF-8 "$OUT" >/dev/null 2>&1; then ok utf-8 "words=$(wc -w <"$OUT")"
    else bad utf-8 "not valid UTF-8"; fi
    ;;
csv|csvdir)
    m=$($PY - "$OUT" 2>&1 <<'PYEOF'
import csv, glob, os, sys
path = sys.argv[1]
files = sorted(glob.glob(os.path.join(path, "*.csv"))) if os.path.isdir(path) else [path]
if not files:
    sys.exit("no .csv files")
rows = 0
for name in files:
    with open(name, encoding="utf-8", newline="") as f:   # invalid UTF-8 fails here
        rows += sum(1 for _ in csv.reader(f, strict=True))
print("files=%d rows=%d" % (len(files), rows))
PYEOF
    ) && ok csv "$m" || bad csv "$m"
    ;;
png|jpg|jpeg|gif|bmp|tif|tiff)
    m=$($PY -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]); im.load()
print(im.format, "%dx%d" % im.size, im.mode, "dpi=%s" % (im.info.get("dpi"),))' "$OUT" 2>&1 | tail -1) \
        && ok pillow "$m" || bad pillow "$m"
    case $ext in
    png) pngcheck -q "$OUT" >/dev/null 2>&1 && ok pngcheck || bad pngcheck "$(pngcheck "$OUT" 2>&1 | tail -1)" ;;
    jpg|jpeg) jpeginfo -c "$OUT" >/dev/null 2>&1 && ok jpeginfo || bad jpeginfo "$(jpeginfo -c "$OUT" 2>&1 | tail -1)" ;;
    tif|tiff) tiffinfo -D "$OUT" >/dev/null 2>&1 && ok tiffinfo || bad tiffinfo ;;
    esac
    /usr/bin/identify -regard-warnings "$OUT" >/dev/null 2>&1 && ok imagemagick \
        || bad imagemagick "$(/usr/bin/identify -regard-warnings "$OUT" 2>&1 | head -1)"
    ;;
pages|numbers|key)
    lint iwork_lint
    case $ext in
    pages) w=$(pages2text "$OUT" 2>/dev/null | wc -w) ;;
    numbers) w=$(numbers2csv "$OUT" 2>/dev/null | wc -w) ;;
    key) w=$(key2text "$OUT" 2>/dev/null | wc -w) ;;
    esac
    [ "$w" -gt 0 ] && ok libetonyek "words=$w" || bad libetonyek "no text"
    p=$(libreoffice pdf "$OUT")
    [ -n "$p" ] && ok libreoffice "pdf pages=$(pdf_pages "$p") words=$(pdftotext "$p" - 2>/dev/null | wc -w)" \
        || bad libreoffice "$(lo_error)"
    ;;
pdf)
    qpdf --check "$OUT" >"$WORK/qpdf.log" 2>&1 && ok qpdf "$(grep -m1 -i 'no syntax' "$WORK/qpdf.log")" \
        || bad qpdf "$(tail -1 "$WORK/qpdf.log")"
    ;;
*)
    bad format "no reader knows .$ext"
    ;;
esac
if [ -n "$SRC" ]; then
    echo "  textsim (LibreOffice text export): $($PY "$HERE/textsim.py" "$SRC" "$OUT" 2>/dev/null)"
    case $ext in
    docx|pptx|xlsx) echo "  textsim --via xml (text boxes too): $($PY "$HERE/textsim.py" --via xml "$SRC" "$OUT" 2>/dev/null)" ;;
    pages|numbers|key) echo "  textsim --via etonyek (libetonyek, document order): $($PY "$HERE/textsim.py" --via etonyek "$SRC" "$OUT" 2>/dev/null)" ;;
    esac
fi
[ $failed = 0 ] && echo "PASS $OUT" || echo "FAIL $OUT"
exit $failed
