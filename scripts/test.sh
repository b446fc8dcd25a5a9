#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests and runs them under CTest.
#   scripts/test.sh              the normal build in build/
#   scripts/test.sh --sanitize   the same with AddressSanitizer and UBSan in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
options=()
if [[ ${1:-} == --sanitize ]]; then
  build=build-sanitize
  options+=(-DMIVO_SANITIZE=ON)
fi

cmake -S . -B "$build" -G Ninja -DMIVO_BUILD_TESTS=ON "${options[@]}" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
