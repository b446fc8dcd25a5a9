# Every build switch of the project, in one place.

option(MIVO_BUILD_TESTS "Build the unit tests (GoogleTest, run by CTest)" ON)
option(MIVO_BUILD_BENCH "Build the benchmarks (Google Benchmark) without the tests" OFF)
option(MIVO_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(MIVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(MIVO_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs under CTest")
set(MIVO_FUZZ_BUDGET 0 CACHE STRING
    "Seconds all fuzz targets run under CTest together, split evenly among them (0: MIVO_FUZZ_SECONDS each)")
set(cache_home "$ENV{XDG_CACHE_HOME}")
if(NOT cache_home)
  set(cache_home "$ENV{HOME}/.cache")
endif()
set(MIVO_FUZZ_CORPUS_DIR "${cache_home}/mivo-fuzz" CACHE PATH
    "Where the fuzz targets keep the inputs they found between runs")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Each target's sources compile in batches (CMake's unity build), so the headers they share
# are read and their inline code compiled once a batch instead of once a file: the whole
# build takes about a third of the time. Sources must keep their file-local names distinct.
set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile each target's sources in batches")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Sources per batch of the unity build")
