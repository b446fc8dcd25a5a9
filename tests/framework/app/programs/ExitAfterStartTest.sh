#!/usr/bin/env bash
# Runs the program that exits right after `Start` many times in a row, on SDL's dummy video
# driver and, where a virtual X server is installed, on X: every run must exit with 0.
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

# One run; a failure leaves a line in the failures file.
run_once() {
  local i=$1 mode=$2 code=0 arg=""
  [[ $mode == loading ]] && arg=loading
  timeout 60 "$program" $arg >/dev/null 2>"$home/err$i$mode" || code=$?
  if ((code != 0)); then
    echo "$driver run $i ($mode thread exits) ended with $code: $(grep -v ALSA "$home/err$i$mode" | head -c 300)" \
      >>"$home/failures"
  fi
  rm -f "$home/err$i$mode"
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
