# mivo_add_demo_replay(<name> TEST <test program> FILTER <gtest filter> RECORD_TIMEOUT <s>
#                      LIMIT <s> [CLOCK_RATE <n>])
# A run recorded as a demo by one test of <test program> (FILTER names it; it keeps its demo
# where MIVO_DEMO_OUT says) and played back by the program itself under SDL's dummy drivers
# (ReplayDemo.cmake): CTest's <name>_record, then <name>_replay, which must end by itself at
# the recorded update within LIMIT seconds. The recording test may be a disabled one, left
# out of its program's own run so that a long recording runs only once.
#
# The program paces a replay as it paced the recorded run, 100 updates a second of its
# clock. With CLOCK_RATE the replay runs under faketime with that clock n times faster, for
# demos longer than a test may take: the events still come at their recorded updates. The
# replay is skipped where faketime is not installed.
function(mivo_add_demo_replay name)
  cmake_parse_arguments(ARG "" "TEST;FILTER;RECORD_TIMEOUT;LIMIT;CLOCK_RATE" "" ${ARGN})
  set(demo ${CMAKE_CURRENT_BINARY_DIR}/${name}.dmo)
  add_test(NAME ${name}_record COMMAND ${ARG_TEST} --gtest_filter=${ARG_FILTER} --gtest_also_run_disabled_tests)
  set_tests_properties(${name}_record PROPERTIES
    ENVIRONMENT MIVO_DEMO_OUT=${demo} FIXTURES_SETUP ${name} TIMEOUT ${ARG_RECORD_TIMEOUT}
    COST ${MIVO_LONG_TEST_COST})
  set(rate "")
  if(ARG_CLOCK_RATE)
    set(rate -DCLOCK_RATE=${ARG_CLOCK_RATE})
  endif()
  add_test(NAME ${name}_replay
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mivo> -DDEMO=${demo} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}
            -DLIMIT=${ARG_LIMIT} ${rate} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ReplayDemo.cmake)
  math(EXPR timeout "${ARG_LIMIT} + 60")
  set_tests_properties(${name}_replay PROPERTIES FIXTURES_REQUIRED ${name} TIMEOUT ${timeout}
    SKIP_REGULAR_EXPRESSION "faketime is not installed")
endfunction()
