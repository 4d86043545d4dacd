#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: ./test.sh
# A second build with AddressSanitizer and UndefinedBehaviorSanitizer runs the unit tests again.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)

scripts/build.sh build RelWithDebInfo
(cd build && ctest --output-on-failure -j "$jobs")

scripts/build.sh build-asan Debug -DVELMORA_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" -L unit)
