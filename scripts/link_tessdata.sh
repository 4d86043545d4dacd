#!/usr/bin/env bash
# Links Debian's OCR language data for the ten offered languages into Resource/tessdata/, the
# "tessdata/" folder below the resource folder that the reader hands to the OCR engine.
# Safe to run again: links that are already right are left alone. A language whose package is not
# installed is reported and skipped; OCR in that language then fails with its usual diagnostic.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_dir=/usr/share/tesseract-ocr/5/tessdata
dest="$root/Resource/tessdata"

mkdir -p "$dest"
for code in nld eng fra deu ita pol por rus spa swe; do
  file="$source_dir/$code.traineddata"
  link="$dest/$code.traineddata"
  if [ ! -f "$file" ]; then
    echo "link_tessdata: $file is missing (package tesseract-ocr-$code)" >&2
    continue
  fi
  if [ -L "$link" ] && [ "$(readlink "$link")" = "$file" ]; then
    continue
  fi
  ln -sfn "$file" "$link"
done
