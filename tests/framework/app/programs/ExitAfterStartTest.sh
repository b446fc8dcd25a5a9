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

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=$driver

failed=0
# The main thread exits on every run; the loading thread asks for the exit on a quarter.
for ((i = 0; i < runs; ++i)); do
  for mode in main loading; do
    [[ $mode == loading ]] && ((i % 4 != 0)) && continue
    code=0
    timeout 30 "$program" ${mode/main/} >/dev/null 2>"$home/err" || code=$?
    if ((code != 0)); then
      echo "$driver run $i ($mode thread exits) ended with $code: $(grep -v ALSA "$home/err" | head -c 300)"
      failed=1
    fi
  done
done
echo "$driver: $runs runs"
exit $failed
