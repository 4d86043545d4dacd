#!/usr/bin/env bash
# scripts/build.sh DIR BUILD_TYPE [extra cmake arguments]: configures once, then builds incrementally.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; type=$2; shift 2
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
fi
# VELMORA_TARGETS limits the build to the named targets (the ThreadSanitizer build needs only a few).
cmake --build "$dir" --parallel "$(nproc)" ${VELMORA_TARGETS:+--target $VELMORA_TARGETS}
