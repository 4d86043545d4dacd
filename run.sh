#!/usr/bin/env bash
# Sets up what is missing, builds, and runs:
#   ./run.sh                                       the desktop window (needs a display; xvfb-run ./run.sh without one)
#   ./run.sh [velmora-convert options] INPUT.pdf...  conversions from the shell
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
# Its own build folder: ./test.sh builds in build/, build-asan/ and build-tsan/, and neither run
# makes the other rebuild everything.
scripts/build.sh build-release Release >&2
if [ $# -eq 0 ]; then
  exec build-release/DesktopApp/velmora
fi
exec build-release/tools/velmora-convert "$@"
