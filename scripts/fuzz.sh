#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them under CTest:
#   scripts/fuzz.sh [seconds per target] [target ...]
#   scripts/fuzz.sh --budget SECONDS    every target, the seconds split evenly among them
#                                       (at least 5 each), so the total does not grow with
#                                       the number of targets
# Without targets every one runs. The targets share build-sanitize/ with the sanitized tests
# (scripts/test.sh --sanitize), whose libraries are already instrumented for them. What the
# targets find is kept between runs in $MIVO_FUZZ_CORPUS_DIR (default ~/.cache/mivo-fuzz),
# outside the checkout, so a long run goes on where the last one stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

budget=0
seconds=20
if [[ ${1:-} == --budget ]]; then
  budget=${2:?--budget needs a number of seconds}
  shift 2
else
  seconds=${1:-20}
  shift || true
fi
if [[ -z $(find fuzz -mindepth 2 -name CMakeLists.txt) ]]; then
  echo "fuzz: no fuzz targets yet"
  exit 0
fi
corpora=${MIVO_FUZZ_CORPUS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/mivo-fuzz}
mkdir -p "$corpora"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DMIVO_SANITIZE=ON -DMIVO_BUILD_FUZZ=ON \
  -DMIVO_FUZZ_SECONDS="$seconds" -DMIVO_FUZZ_BUDGET="$budget" -DMIVO_FUZZ_CORPUS_DIR="$corpora" >/dev/null

selection=()
if (($# > 0)); then
  cmake --build build-sanitize --target "$@"
  names=$(IFS='|'; echo "$*")
  selection=(-R "^(${names})\$")
else
  cmake --build build-sanitize --target mivo_fuzzers
fi
ctest --test-dir build-sanitize -L fuzz --no-tests=ignore --output-on-failure -j "$(nproc)" "${selection[@]}"
