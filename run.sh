#!/usr/bin/env bash
# Sets up what is missing, builds, and converts: ./run.sh [velmora-convert options] INPUT.pdf...
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
# Its own build folder: ./test.sh builds in build/, build-asan/ and build-tsan/, and neither run
# makes the other rebuild everything.
scripts/build.sh build-release Release >&2
exec build-release/tools/velmora-convert "$@"
