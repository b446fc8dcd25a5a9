#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests and runs them under CTest.
#   scripts/test.sh              the normal build in build/
#   scripts/test.sh --sanitize [--fuzz SECONDS]
#                                the same built by clang with AddressSanitizer and UBSan in
#                                build-sanitize/, which also builds the fuzz targets'
#                                instrumented libraries (scripts/fuzz.sh runs them there);
#                                with --fuzz every fuzz target runs beside the tests too,
#                                the seconds split evenly among them
#   scripts/test.sh --tsan       only the tests whose code runs threads, with ThreadSanitizer
#                                in build-tsan/; any race it reports fails the run
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The test programs that start threads or test code that does: the loading thread, the
# cursor thread, HTTP transfers, sound and music streaming, shared pictures.
tsan_targets=(
  app_demo_tests app_http_tests app_images_tests common_tests images_tests resources_tests
  framework_sound_tests platform_tests display_tests
)

build=build
options=()
targets=()
selection=()
case ${1:-} in
  --sanitize)
    build=build-sanitize
    export CC=clang CXX=clang++
    options+=(-DMIVO_SANITIZE=ON -DMIVO_BUILD_FUZZ=ON)
    if [[ ${2:-} == --fuzz ]]; then
      # The fuzz targets run in the same CTest run, the seconds split among them: they take
      # the cores that the longest tests leave idle at its end.
      options+=(-DMIVO_FUZZ_BUDGET="${3:?--fuzz needs a number of seconds}")
    else
      # The fuzz targets run from scripts/fuzz.sh, for the time it is given.
      selection=(-LE fuzz)
    fi
    ;;
  --tsan)
    build=build-tsan
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    options+=(-DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread)
    targets+=(--target "${tsan_targets[@]}")
    # Only the GoogleTest suites; the whole-program tests need programs not built, and the
    # crash catcher's children, whose fatal signals ThreadSanitizer keeps.
    selection=(-L gtest -E '^CrashInChild$')
    ;;
esac

cmake -S . -B "$build" -G Ninja -DMIVO_BUILD_TESTS=ON "${options[@]}" >/dev/null
# The compiler and the linker take their memory in huge pages where the system gives them on
# request: with fewer page faults and TLB misses the build takes a quarter less time.
GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1 cmake --build "$build" "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
export TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${selection[@]}"
