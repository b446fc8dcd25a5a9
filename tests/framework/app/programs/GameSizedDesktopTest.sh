#!/usr/bin/env bash
# Starts on a desktop exactly the game's size without a window manager, as a player does
# again and again: a first start, a quit, a second start. The first start asks for full
# screen, which nothing gives here, and plays in a window of the desktop's size; the quit
# stores that window as the screen mode; the second start, whose stored window is as large
# as the desktop, asks for full screen again, is refused again, and must again play in a
# window instead of setting the display up for ever on a black screen. Each start must show
# the title and take a click on its Continue (the name window's green Ok).
#   GameSizedDesktopTest.sh PROGRAM
# Skipped (77) without xvfb-run, xdotool or python3.
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1024x768 xdotool python3 -- "$0" "$@"

source "$(dirname "$0")/../../../../scripts/private-home.sh"
source "$(dirname "$0")/../../../../scripts/await-loading.sh"
source "$(dirname "$0")/GameScreen.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
cd "$(dirname "$program")"

fail() {
  echo "FAILED: $*"
  tail -n 30 "$log"
  exit 1
}

# The stored screen mode, as the settings file holds it.
screen_mode() {
  grep -rh "ScreenMode" "$XDG_CONFIG_HOME" 2>/dev/null || echo "none"
}

for start in first second; do
  log=$home/$start.log
  "$program" >"$log" 2>&1 &
  game=$!
  why=$(await_loading "$log" "$game") || fail "$start start: $why"
  window=$(xdotool search --onlyvisible --pid "$game" | head -1)
  [[ -n $window ]] || fail "$start start: no window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Setting the display up again and again shows here, a few times a second.
  sleep 1
  setups=$(grep -c "Application requests" "$log")
  ((setups <= 3)) || fail "$start start: the display was set up $setups times"
  click_until 512 668 green_at 375 442 || fail "$start start: Continue did not ask for a name"
  # A close request from the keyboard, as the player's Alt+F4.
  xdotool key alt+F4
  await 30 ended "$game" || fail "$start start: Alt+F4 did not end the game"
  code=0
  wait "$game" || code=$?
  ((code == 0)) || fail "$start start: the quit ended with $code"
  echo "$start start: played in a ${WIDTH}x$HEIGHT window; stored $(screen_mode)"
done
