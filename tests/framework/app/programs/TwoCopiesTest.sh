#!/usr/bin/env bash
# Two copies of the game on one player's data, started from two sessions that each have a
# runtime folder of their own, on a virtual X server under openbox, once with the data folder
# as the game leaves it and once with a folder where a lock file of the game's would lie:
# the second copy tells the first (whose minimized window comes back) and ends with 0
# before it opens a window of its own, and writes nothing of the game's data (its own log
# aside). Killed, the first copy leaves nothing that keeps the next start out.
#   TwoCopiesTest.sh PROGRAM
# Skipped (77) without xvfb-run, xdotool or openbox.
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool openbox -- "$0" "$@"

source "$(dirname "$0")/../../../../scripts/private-home.sh"
source "$(dirname "$0")/../../../../scripts/await-loading.sh"
source "$(dirname "$0")/../../../../scripts/await.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
cd "$(dirname "$program")"

fail() {
  echo "FAILED: $*"
  for log in "$home"/copy*.log; do
    echo "--- $log"
    tail -n 10 "$log"
  done
  exit 1
}

start_window_manager

# Starts a copy in the session NAME, with a runtime folder of that session's own; its
# process in `copy`.
start_copy() {
  mkdir -p "$home/$1" && chmod 700 "$home/$1"
  XDG_RUNTIME_DIR=$home/$1 "$program" >"$home/$1.log" 2>&1 &
  copy=$!
}
visible() { xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; }
hidden() { ! visible "$1"; }

# The game's data folder, and everything in it with its time and size, the logs aside.
data=$XDG_DATA_HOME/Zendaro/Orvelle
data_listing() { find "$data" -path "$data/logs" -prune -o -printf '%p %T@ %s\n' | sort; }

for case in "as the game leaves it" "with a folder at the lock's name"; do
  if [[ $case == "with a folder at the lock's name" ]]; then
    rm -f "$data/OrvelleMutex.lock" # the lock file that an earlier version left
    mkdir -p "$data/OrvelleMutex.lock/kept"
  fi
  start_copy copy1
  first=$copy
  why=$(await_loading "$home/copy1.log" "$first") || fail "$case, first copy: $why"
  window=$(xdotool search --onlyvisible --pid "$first" | head -1)
  [[ -n $window ]] || fail "$case, first copy: no window"
  xdotool windowminimize "$window"
  await 30 hidden "$first" || fail "$case: the first copy's window did not minimize"

  before=$(data_listing)
  start_copy copy2
  await 60 ended "$copy" || fail "$case: the second copy on the same data runs on"
  code=0
  wait "$copy" || code=$?
  ((code == 0)) || fail "$case: the second copy ended with $code"
  grep -q "Application requests" "$home/copy2.log" && fail "$case: the second copy opened a display"
  [[ $(data_listing) == "$before" ]] || fail "$case: the second copy wrote into the data folder:
$(diff <(echo "$before") <(data_listing))"
  await 30 visible "$first" || fail "$case: the first copy was not brought back"
  echo "$case: the second copy told the first, whose window came back, and ended with 0, writing nothing"

  kill -KILL "$first"
  wait "$first" 2>/dev/null || true
done
[[ -d $data/OrvelleMutex.lock/kept ]] || fail "the folder at the lock's name was touched"

start_copy copy3
why=$(await_loading "$home/copy3.log" "$copy") || fail "after the first copy was killed: $why"
echo "after the first copy was killed, the next one started"
