# Sourced by the scripts and tests that run the program in a window on a virtual X server.
#
# `virtual_desktop SIZE TOOL... -- SCRIPT ARG...` runs SCRIPT with its arguments again on a
# new virtual X server whose screen is SIZE (as 1280x1024), unless it already runs on one;
# when xvfb-run or one of the TOOLs is missing it says which and exits 77 (skipped).
# `start_window_manager` starts openbox on that server and waits until it manages the
# screen; when it does not within 30 s, it says so and returns 1. It needs `home`
# (scripts/private-home.sh).
source "$(dirname "${BASH_SOURCE[0]}")/await.sh"

virtual_desktop() {
  [[ -n ${MIVO_VIRTUAL_DESKTOP:-} ]] && return 0
  local size=$1 tools=(xvfb-run) tool
  shift
  while [[ $1 != -- ]]; do
    tools+=("$1")
    shift
  done
  shift
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed: skipped"
      exit 77
    fi
  done
  MIVO_VIRTUAL_DESKTOP=$size exec xvfb-run -a -s "-screen 0 ${size}x24" bash "$@"
}

start_window_manager() {
  openbox --startup "touch $home/managed" >/dev/null 2>&1 &
  await 30 test -e "$home/managed" || {
    echo "openbox did not start managing the screen"
    return 1
  }
}
