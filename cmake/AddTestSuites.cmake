# Run after a test program is built (cmake -P): lists its GoogleTest cases and writes the
# CTest file that runs them, one test per suite ("Suite", all its cases in one process) or,
# with -D PER_CASE=ON, one per case ("Suite.Case"). Starting a process is much of what a
# short case costs, above all under the sanitizers; programs of minute-long cases run each
# case apart so that they spread over the cores.
#   -D PROGRAM=path -D OUTPUT=file -D WORKING_DIRECTORY=dir -D TIMEOUT=seconds per case
#   -D COST=n -D PER_CASE=ON|OFF
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# The listing: "Suite." lines, each followed by "  Case" lines; either may end in a comment
# ("  # GetParam() = ..."). Semicolons cannot appear in C++ names, so the lines split safely.
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(cases "")
set(suite "")
# Disabled suites and cases ("DISABLED_") are left out, as GoogleTest leaves them out.
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set(cases_${suite} 0)
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    set(case "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_" OR case MATCHES "^DISABLED_")
      continue()
    endif()
    if(cases_${suite} EQUAL 0)
      list(APPEND suites "${suite}")
    endif()
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
    list(APPEND cases "${suite}.${case}")
  endif()
endforeach()

set(script "")
macro(add_one name filter count)
  math(EXPR timeout "${TIMEOUT} * ${count}")
  string(APPEND script
    "add_test([=[${name}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
    " TIMEOUT ${timeout} COST ${COST} LABELS gtest ENVIRONMENT SDL_VIDEODRIVER=dummy"
    " ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy)\n")
endmacro()
if(PER_CASE)
  foreach(case IN LISTS cases)
    add_one("${case}" "${case}" 1)
  endforeach()
else()
  foreach(suite IN LISTS suites)
    add_one("${suite}" "${suite}.*" ${cases_${suite}})
  endforeach()
endif()
file(WRITE "${OUTPUT}" "${script}")
