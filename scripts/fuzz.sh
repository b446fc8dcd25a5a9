#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, ASan, UBSan) and runs them under CTest:
#   scripts/fuzz.sh [seconds per target] [target ...]
# Without targets every one runs. What the targets find is kept between runs in
# $MIVO_FUZZ_CORPUS_DIR (default ~/.cache/mivo-fuzz), outside the checkout, so a long run
# goes on where the last one stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds=${1:-20}
shift || true
if [[ -z $(find fuzz -mindepth 2 -name CMakeLists.txt) ]]; then
  echo "fuzz: no fuzz targets yet"
  exit 0
fi
corpora=${MIVO_FUZZ_CORPUS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/mivo-fuzz}
mkdir -p "$corpora"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMIVO_BUILD_TESTS=OFF -DMIVO_BUILD_FUZZ=ON \
  -DMIVO_FUZZ_SECONDS="$seconds" -DMIVO_FUZZ_CORPUS_DIR="$corpora" >/dev/null
selection=()
if (($# > 0)); then
  cmake --build build-fuzz --target "$@"
  names=$(IFS='|'; echo "$*")
  selection=(-R "^(${names})\$")
else
  cmake --build build-fuzz
fi
ctest --test-dir build-fuzz -L fuzz --no-tests=ignore --output-on-failure -j "$(nproc)" "${selection[@]}"
