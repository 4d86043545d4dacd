#!/usr/bin/env bash
# Sets up what is missing, builds, and converts: ./run.sh [velmora-convert options] INPUT.pdf
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
scripts/link_tessdata.sh
scripts/build.sh build Release >&2
exec build/tools/velmora-convert "$@"
