#!/usr/bin/env bash
# A crash without a display (SDL's dummy driver), on a machine without an X server and again
# on one with an X server that the program does not use. The program records a demo and
# faults on purpose ("-record -crash"); no crash reporter's window may come up where nobody
# can answer it. The crashed program ends by itself within 60 s with a failing exit code,
# "crash.txt" holds the report, the error output and the log carry its title and its first
# line, and the demo being recorded is saved. Each case prints its exit code and the time it
# took.
#   CrashWithoutDisplayTest.sh PROGRAM
# (It runs itself on a virtual X server with "inside".) The part with an X server is
# skipped (77) without xvfb-run.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")

source "$here/../../../../scripts/private-home.sh"
source "$here/../../../../scripts/await.sh"
# The debug output is not echoed: the report must reach the error output by itself.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=0

# A failure names its case and shows the end of the program's output; whatever the
# program started goes with it.
fail() {
  echo "FAILED: $where: $*"
  for output in "$run"/out.log "$run"/err.log; do
    [[ -s $output ]] && { echo "--- ${output##*/}"; tail -n 20 "$output"; }
  done
  [[ -n ${crashed:-} ]] && kill -KILL -- "-$crashed" 2>/dev/null
  exit 1
}

# Crashes the program on purpose while it records, in a folder and with a data folder of
# its own; `where` names the machine in the messages.
crash_case() {
  where=$1
  run=$home/${where// /-}
  mkdir -p "$run"
  cd "$run"
  export XDG_DATA_HOME=$run/data
  local started=${EPOCHREALTIME/[.,]/} took code=0 first log
  # A process group of its own, so that a failure ends whatever the program started.
  setsid "$program" -record -crash >out.log 2>err.log &
  crashed=$!
  await 60 ended "$crashed" ||
    fail "the crashed program still runs after 60 s (waiting on a crash reporter whose window nobody sees?)"
  took=$(((${EPOCHREALTIME/[.,]/} - started) / 1000))
  wait "$crashed" || code=$?
  crashed=
  echo "$where: the crashed program ended with exit code $code after $took ms"
  ((code != 0)) || fail "the crash ended the program with exit code 0"
  [[ -s crash.txt ]] || fail "no crash.txt"
  first=$(head -n 1 crash.txt | tr -d '\r')
  [[ $first == "Exception: Access Violation "* ]] || fail "crash.txt begins with \"$first\""
  grep -q '^Fatal Error!: Exception at [0-9A-F]\{4\}:[0-9A-F]\{8\}$' err.log || fail "the error output lacks the title"
  grep -qxF "$first" err.log || fail "the error output lacks the report's first line \"$first\""
  log=$(find data -name 'debug-*.log' | head -1)
  [[ -n $log ]] || fail "no log"
  grep -qxF "$first" "$log" || fail "the log lacks the report's first line \"$first\""
  [[ -s data/MivoSession/mivoapp.dmo ]] || fail "the demo being recorded was not saved"
}

if [[ ${2:-} != inside ]]; then
  (unset DISPLAY WAYLAND_DISPLAY && crash_case "no X server")
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: the part with an X server is skipped"
    exit 77
  fi
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$program" inside
  exit
fi

where="an X server the program does not use"
[[ -n ${DISPLAY:-} ]] || fail "xvfb-run set no DISPLAY"
crash_case "$where"
