# Plays a recorded demo in the real program with a fresh user data folder and checks that
# it ends by itself with exit code 0. PROGRAM, DEMO and WORK are given with -D.
file(REMOVE_RECURSE "${WORK}")
foreach(sub run data config)
  file(MAKE_DIRECTORY "${WORK}/${sub}")
endforeach()
if(NOT EXISTS "${DEMO}")
  message(FATAL_ERROR "No demo at ${DEMO}: the recording test did not run")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${WORK}/run XDG_DATA_HOME=${WORK}/data
          XDG_CONFIG_HOME=${WORK}/config HOME=${WORK} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          "${PROGRAM}" -play "-demofile=${DEMO}"
  RESULT_VARIABLE result
  TIMEOUT 240)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The demo replay ended with ${result}")
endif()
