# Every build switch of the project, in one place.

option(MIVO_BUILD_TESTS "Build the unit tests (GoogleTest, run by CTest)" ON)
option(MIVO_BUILD_BENCH "Build the benchmarks (Google Benchmark) without the tests" OFF)
option(MIVO_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(MIVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(MIVO_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs under CTest")
set(MIVO_FUZZ_CORPUS_DIR "$ENV{HOME}/.cache/mivo-fuzz" CACHE PATH
    "Where the fuzz targets keep the inputs they found between runs")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
