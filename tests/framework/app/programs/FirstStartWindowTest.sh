#!/usr/bin/env bash
# The game's first start as a new player meets it, on a virtual X server larger than the
# game: it asks for full screen, which a desktop without a window manager cannot give (the
# game falls back to a window of its own size and says so in its log) and openbox gives
# (the picture is scaled to the screen). Either way a click on Continue, a typed name and a
# click on Options, aimed at where the game draws them, open the options window: its green
# Ok button shows where it is drawn. Each step waits for the screen to show that the game
# took the last one, however slowly a busy machine runs it.
#   FirstStartWindowTest.sh PROGRAM none|openbox
# Skipped (77) without xvfb-run, or without openbox for that case.
set -euo pipefail
program=$(realpath "$1")
manager=$2

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool python3 $([[ $manager == openbox ]] && echo openbox) -- "$0" "$@"

source "$(dirname "$0")/GameOnDesktop.sh"
source "$(dirname "$0")/GameScreen.sh"

if [[ $manager == openbox ]]; then
  start_window_manager
fi

cd "$(dirname "$program")"
"$program" >"$log" 2>&1 &
game=$!

why=$(await_loading "$log" "$game") || fail "$why"
window=$(xdotool search --onlyvisible --pid "$game" | head -1)
[[ -n $window ]] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
if [[ $manager == none ]]; then
  grep -q "did not make the window full screen" "$log" || fail "the refused full screen is not in the log"
  ((WIDTH == 1024 && HEIGHT == 768)) || fail "the window is ${WIDTH}x$HEIGHT, not the game's size"
else
  ((X == 0 && Y == 0 && WIDTH == 1280 && HEIGHT == 1024)) || fail "not full screen: ${WIDTH}x$HEIGHT at $X,$Y"
fi

# Continue: the first start asks for a player's name (the window's Ok is green).
click_until 512 668 green_at 375 442 || fail "Continue did not ask for a name"
xdotool type --delay 50 Ann
xdotool key Return
await 30 not green_at 375 442 || fail "the name window did not close"
green_at 470 520 && fail "green under the options window's Ok before it opened"
if [[ $manager == openbox ]]; then
  # Full screen, the game draws the pointer itself, into the scaled picture: it must show
  # where the pointer is (a plain stretch of wall beside the menu).
  # shellcheck disable=SC2046
  xdotool mousemove $(at 300 450)
  sleep 1
  before=$(pixels_at 60 450 16)
  # shellcheck disable=SC2046
  xdotool mousemove $(at 60 450)
  await 10 eval '[[ $(pixels_at 60 450 16) != "$before" ]]' || fail "the drawn pointer is not where the pointer is"
fi
click_until 512 484 green_at 470 520 || fail "the options window did not open"
