# Plays a recorded demo in the real program with a fresh user data folder and checks that
# it ends by itself with exit code 0 at the update at which the recording ended: a replay
# that misreads the stream runs on stray events and ends elsewhere, if at all. PROGRAM,
# DEMO and WORK are given with -D; LIMIT, the seconds the replay may take, may be; and
# CLOCK_RATE, which runs the program under faketime with its clock that many times faster.
if(NOT DEFINED LIMIT)
  set(LIMIT 240)
endif()
set(clock "")
if(DEFINED CLOCK_RATE)
  find_program(FAKETIME faketime)
  if(NOT FAKETIME)
    message("Skipped: faketime is not installed")
    return()
  endif()
  set(clock ${FAKETIME} -f "+0 x${CLOCK_RATE}")
endif()
file(REMOVE_RECURSE "${WORK}")
foreach(sub run data config)
  file(MAKE_DIRECTORY "${WORK}/${sub}")
endforeach()
if(NOT EXISTS "${DEMO}")
  message(FATAL_ERROR "No demo at ${DEMO}: the recording test did not run")
endif()

# The little-endian 32-bit number at byte `offset` of the hex text `hex`.
function(read_u32 hex offset out)
  math(EXPR at "${offset} * 2")
  set(value 0)
  foreach(byte 3 2 1 0)
    math(EXPR pos "${at} + ${byte} * 2")
    string(SUBSTRING "${hex}" ${pos} 2 digits)
    math(EXPR value "${value} * 256 + 0x${digits}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The demo's length in updates: after magic, version, seed, the version text (16-bit
# length) and the bookmark block (32-bit length).
file(READ "${DEMO}" demo HEX)
read_u32("${demo}" 12 text)
math(EXPR text "${text} & 0xFFFF")
math(EXPR block_at "14 + ${text}")
read_u32("${demo}" ${block_at} block)
math(EXPR length_at "${block_at} + 4 + ${block}")
read_u32("${demo}" ${length_at} recorded)

# MIVO_DEBUG_STDERR: the exit statistics read below come to stderr as well as the log.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${WORK}/run XDG_DATA_HOME=${WORK}/data
          XDG_CONFIG_HOME=${WORK}/config HOME=${WORK} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          MIVO_DEBUG_STDERR=1 ${clock} "${PROGRAM}" -play "-demofile=${DEMO}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT ${LIMIT})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The demo replay ended with ${result}")
endif()
if(NOT output MATCHES "Update Count  = ([0-9]+)")
  message(FATAL_ERROR "The replay printed no update count:\n${output}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL recorded)
  message(FATAL_ERROR "The replay ended at update ${CMAKE_MATCH_1}, the recording at ${recorded}")
endif()
