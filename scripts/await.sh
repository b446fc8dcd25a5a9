# Sourced by the scripts and tests that wait for a program, a window or the screen. Every
# wait is measured by the clock, never by counting its tries: on a loaded machine one try
# (an interpreter's start, an xdotool call, a look at the screen) takes seconds, and a count
# would turn a bound of 30 s into minutes, and a broken behaviour into the test's time limit
# with no word of what was awaited.
#
# `await SECONDS COMMAND...` runs COMMAND... every fifth of a second until it succeeds, for
# SECONDS by the clock and at least twice, however long a try takes. When it never does, it
# says on stderr what it waited for, how long and how often it tried, and returns 1.
# `await_quietly SECONDS COMMAND...` is the same wait without a word: a step of a longer one.
# `ended PID` succeeds once process PID has ended, for `await SECONDS ended PID`.

# The clock is bash's own (microseconds since the epoch): no process starts to read it.
# The account of a failed wait is left in `awaited`.
await_quietly() {
  local seconds=$1 start=${EPOCHREALTIME/[.,]/} tries=0 now
  shift
  while :; do
    "$@" && return 0
    ((++tries))
    now=${EPOCHREALTIME/[.,]/}
    ((now - start < seconds * 1000000 || tries < 2)) || break
    sleep 0.2
  done
  awaited="waited $(((now - start) / 1000000)) s ($tries tries) for: $*"
  return 1
}

await() {
  await_quietly "$@" && return 0
  echo "$awaited" >&2
  return 1
}

ended() { ! kill -0 "$1" 2>/dev/null; }
