#!/usr/bin/env bash
# Runs the program that exits right after `Start` many times in a row, on SDL's dummy video
# driver and, where a virtual X server is installed, on X: every run must exit with 0 within
# a minute. A run still going after the minute has its threads' stacks written into the
# output before it is killed, so that a hang shows where it hangs.
#   ExitAfterStartTest.sh PROGRAM [RUNS] [DRIVER]
# Without DRIVER both drivers run; the X runs share one virtual X server.
set -euo pipefail
program=$1
runs=${2:-200}
driver=${3:-}

if [[ -z $driver ]]; then
  bash "$0" "$program" "$runs" dummy
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$program" "$runs" x11
  else
    echo "xvfb-run is not installed: the X runs are skipped"
  fi
  exit 0
fi

source "$(dirname "$0")/../../../../scripts/private-home.sh"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=$driver

# A run's limit in seconds: a start and an exit take a second or two, on a busy machine ten.
limit=60

# The stacks of every thread of process PID: from gdb, or eu-stack, where this script may
# trace the process (root, or a system that lets a process trace others than its children);
# otherwise what /proc tells of each thread (its state, what it waits in, and its kernel
# stack where readable).
dump_stacks() {
  local pid=$1 out="" task
  if command -v gdb >/dev/null; then
    out=$(timeout 120 gdb -nx -batch -iex "set debuginfod enabled off" -p "$pid" \
      -ex "thread apply all bt" 2>&1) || true
    if grep -q '^#0 ' <<<"$out"; then
      sed -n -e '/^\[Inferior /d' -e '/^Thread /,$p' <<<"$out"
      return
    fi
  fi
  if command -v eu-stack >/dev/null; then
    out=$(timeout 120 eu-stack -p "$pid" 2>&1) || true
    if grep -q '^#0 ' <<<"$out"; then
      echo "$out"
      return
    fi
  fi
  echo "no debugger could read its stacks ($(tail -n 1 <<<"${out:-gdb and eu-stack are not installed}")); from /proc:"
  for task in /proc/"$pid"/task/*; do
    echo "thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)): state $(sed 's/.*) //' "$task/stat" 2>/dev/null |
      cut -d' ' -f1), waits in $(cat "$task/wchan" 2>/dev/null || echo '?')"
    sed 's/^/    /' "$task/stack" 2>/dev/null || true
  done
}

# One run; a failure leaves a line in the failures file, and a run that outlasts the limit
# the stacks of its threads too.
run_once() {
  local i=$1 mode=$2 code=0 arg="" ended="" stacks="" err=$home/err$i$mode
  [[ $mode == loading ]] && arg=loading
  "$program" $arg >/dev/null 2>"$err" &
  local pid=$!
  sleep "$limit" &
  local watchdog=$!
  wait -n -p ended "$pid" "$watchdog" || code=$?
  if [[ $ended == "$pid" ]]; then
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
  else
    code=124
    stacks=$(dump_stacks "$pid")
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if ((code != 0)); then
    {
      echo "$driver run $i ($mode thread exits) ended with $code: $(grep -v ALSA "$err" | head -c 300)"
      [[ -z $stacks ]] || printf 'its threads after %s s:\n%s\n' "$limit" "$stacks"
    } >"$err.failure"
    cat "$err.failure" >>"$home/failures"
  fi
  rm -f "$err" "$err.failure"
}

# The main thread exits on every run; the loading thread asks for the exit on every eighth.
# Four runs at a time: they are separate processes with instance locks of their own.
for ((i = 0; i < runs; ++i)); do
  for mode in main loading; do
    [[ $mode == loading ]] && ((i % 8 != 0)) && continue
    while (($(jobs -rp | wc -l) >= 4)); do wait -n || true; done
    run_once "$i" "$mode" &
  done
done
wait
if [[ -s $home/failures ]]; then
  cat "$home/failures"
  exit 1
fi
echo "$driver: $runs runs, all exited with 0"
