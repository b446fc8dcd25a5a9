#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, ASan, UBSan) and runs each for a short
# fixed time under CTest: scripts/fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds=${1:-20}
if [[ -z $(find fuzz -mindepth 2 -name CMakeLists.txt) ]]; then
  echo "fuzz: no fuzz targets yet"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMIVO_BUILD_TESTS=OFF -DMIVO_BUILD_FUZZ=ON \
  -DMIVO_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build build-fuzz
ctest --test-dir build-fuzz -L fuzz --no-tests=ignore --output-on-failure -j "$(nproc)"
