#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: ./test.sh
# The unit tests run three times: in the normal build, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and (the threaded driver, platform and desktop suites) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/deps.sh test
jobs=$(nproc)
# ctest runs one test per core; each OCR test would otherwise start an OpenMP thread per core too,
# and the oversubscribed threads spin instead of working. Only the test runs get the limit: nproc reads
# it as well, and the builds would run one compiler at a time.
omp="env OMP_THREAD_LIMIT=1"

scripts/build.sh build RelWithDebInfo
(cd build && $omp ctest --output-on-failure -j "$jobs")

scripts/build.sh build-asan Debug -DVELMORA_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   LSAN_OPTIONS=suppressions="$root/tests/sanitizers/lsan.supp" \
   $omp ctest --output-on-failure -j "$jobs" -L unit)

VELMORA_TARGETS="unit_common unit_driver unit_app" scripts/build.sh build-tsan Debug -DVELMORA_TSAN=ON
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/sanitizers/tsan.supp" \
   $omp ctest --output-on-failure -j "$jobs" -L '^unit_(common|driver|app)$')
