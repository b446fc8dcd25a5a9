# Helpers that give every folder the same shape of target.

# Adds each listed folder that has a CMakeLists.txt; a subsystem's folder joins the
# build when its first code arrives.
function(mivo_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# mivo_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; headers are included from the repository root
# ("framework/graphics/Color.h").
function(mivo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(MIVO_BUILD_FUZZ)
    # The fuzz targets are guided by the coverage of the libraries' code; the test programs
    # that share the tree need none in their own.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# mivo_pixel_loop_sources(file ...)
# Sources whose work is loops over pixels or sound samples. Where the libraries are
# instrumented for the fuzzers these keep their edge coverage but trace no comparisons: a
# traced comparison is a call per pixel, which doubled what a frame costs the sanitized
# tests, and a loop's bound guides no fuzzer.
function(mivo_pixel_loop_sources)
  if(MIVO_BUILD_FUZZ)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endif()
endfunction()

# The COST that CTest gives a test of minutes (its longest tests start first; without the
# times of an earlier run it would start them in the order of definition).
set(MIVO_LONG_TEST_COST 1000)

# mivo_add_test(name SOURCES ... LIBS ... [TIMEOUT seconds per case] [LONG [COST n]])
# A GoogleTest executable that CTest runs headless, one test per suite: its cases share a
# process, as they do when the program is run by hand. LONG marks a program whose cases run
# for minutes: CTest runs each of its cases apart and starts them first, so that they spread
# over the cores and do not trail the run; a COST above MIVO_LONG_TEST_COST starts them
# before the other long ones.
function(mivo_add_test name)
  cmake_parse_arguments(ARG "LONG" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(cost 0)
  if(ARG_LONG)
    set(cost ${MIVO_LONG_TEST_COST})
    if(ARG_COST)
      set(cost ${ARG_COST})
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Optimizing the assertions GoogleTest expands is most of what a test program costs to
  # build; the work the tests drive runs in the optimized libraries.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} mivo_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE MIVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # The program's tests are known once it is built; CTest reads them from this file.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D OUTPUT=${tests_file}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=${ARG_TIMEOUT}
            -D COST=${cost} -D PER_CASE=${ARG_LONG} -P ${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [=[${tests_file}]=])\n"
    "  include([=[${tests_file}]=])\n"
    "else()\n"
    "  add_test([=[${name}_NOT_BUILT]=] ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# mivo_optimized_test_sources(file ...)
# Test sources whose own loops are the work (brute-force oracles, bots, reference formulas run
# over every pixel) are optimized as the libraries are.
function(mivo_optimized_test_sources)
  set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O2>)
endfunction()

# mivo_add_benchmark(name SOURCES ... LIBS ...)
# A Google Benchmark program. Built with the tests too, where CTest runs every case once in
# smoke mode (bench/support/SideBySide.h) so the programs cannot rot; nothing is timed there.
function(mivo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(MIVO_BUILD_TESTS)
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}_smoke PROPERTIES LABELS bench TIMEOUT 300
      ENVIRONMENT "MIVO_BENCH_SMOKE=1;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()

# mivo_add_fuzzer(name SOURCES ... LIBS ... [CORPUS dir] [MALLOC_LIMIT_MB n])
# A libFuzzer target, run from its seed corpus once `mivo_add_fuzz_tests` registers it.
# What it finds is kept in MIVO_FUZZ_CORPUS_DIR/<name>, outside the build, for the next run.
# MALLOC_LIMIT_MB makes any single allocation above it a finding (the default is the RSS
# limit).
function(mivo_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;MALLOC_LIMIT_MB" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(mivo_fuzzers ${name})
  set(work ${MIVO_FUZZ_CORPUS_DIR}/${name})
  file(MAKE_DIRECTORY ${work})
  set(seeds "")
  if(ARG_CORPUS)
    set(seeds ${ARG_CORPUS})
  endif()
  set(limits -rss_limit_mb=2048)
  if(ARG_MALLOC_LIMIT_MB)
    list(APPEND limits -malloc_limit_mb=${ARG_MALLOC_LIMIT_MB})
  endif()
  set_property(TARGET ${name} PROPERTY MIVO_FUZZ_ARGUMENTS ${limits} -timeout=10 -print_final_stats=1 ${work} ${seeds})
  set_property(GLOBAL APPEND PROPERTY MIVO_FUZZ_TARGETS ${name})
endfunction()

# mivo_add_fuzz_tests()
# Registers every fuzz target added so far with CTest, labelled "fuzz": each runs
# MIVO_FUZZ_SECONDS or, given a MIVO_FUZZ_BUDGET, that many seconds split evenly among them
# (at least 5 each), so that the total does not grow with the number of targets.
function(mivo_add_fuzz_tests)
  get_property(targets GLOBAL PROPERTY MIVO_FUZZ_TARGETS)
  list(LENGTH targets count)
  set(seconds ${MIVO_FUZZ_SECONDS})
  if(MIVO_FUZZ_BUDGET GREATER 0 AND count GREATER 0)
    math(EXPR seconds "${MIVO_FUZZ_BUDGET} / ${count}")
    if(seconds LESS 5)
      set(seconds 5)
    endif()
  endif()
  # The time limit leaves room for reading the corpus and for one last slow input beyond
  # the run's own seconds, however many those are.
  math(EXPR timeout "${seconds} + 300")
  foreach(name IN LISTS targets)
    get_target_property(arguments ${name} MIVO_FUZZ_ARGUMENTS)
    get_target_property(folder ${name} BINARY_DIR)
    add_test(NAME ${name} COMMAND ${name} -max_total_time=${seconds} ${arguments} WORKING_DIRECTORY ${folder})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
  endforeach()
endfunction()
