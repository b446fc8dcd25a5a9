#!/usr/bin/env bash
# A change of display mode during play pauses the board. Alt+Enter makes the game's window
# anew, and the game has lost the focus until the X server gives it to the new window: the
# board goes dark under its pause, as when the player leaves the game, stays paused once the
# new window has the focus, and a press on the board lets it go on. On a virtual X server
# under openbox (full screen to a window) and without a window manager, where full screen is
# refused: there the player's stored choice is a window, and Alt+Enter makes the window anew
# for the full screen asked for, then once more for the window the game falls back to.
#   ModeChangePauseTest.sh PROGRAM none|openbox
# Skipped (77) without xvfb-run, xdotool or python3, or without openbox for that case.
set -euo pipefail
program=$(realpath "$1")
manager=$2

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool python3 $([[ $manager == openbox ]] && echo openbox) -- "$0" "$@"

source "$(dirname "$0")/GameOnDesktop.sh"
source "$(dirname "$0")/GameScreen.sh"

# Software drawing, as the options window stores it: the picture does not depend on the
# machine's OpenGL.
settings=$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle.settings
mkdir -p "$(dirname "$settings")"
echo 'dword "Is3D" 0' >"$settings"
if [[ $manager == none ]]; then
  echo 'dword "ScreenMode" 0' >>"$settings"
else
  start_window_manager
fi

cd "$(dirname "$program")"
"$program" >"$log" 2>&1 &
game=$!
why=$(await_loading "$log" "$game") || fail "$why"
game_window() { xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -1; }
place_game() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
window=$(game_window)
[[ -n $window ]] || fail "no window"
place_game "$window"

# The comic's Skip, pressed while it shows (the board's Menu button lies where it was),
# until the first board shows with the window that introduces the stage's bonus (its green
# Ok).
skip_into_board() {
  local until=$((SECONDS + 60))
  while ((SECONDS < until)); do
    green_at 512 483 && return 0
    red_at 920 733 && click 920 733 0
    sleep 0.5
  done
  return 1
}

# Into the first board: Continue, a new player named, Play, the comic skipped, the bonus
# window closed by Enter.
click_until 512 668 green_at 375 442 || fail "Continue did not ask for a name"
xdotool type --delay 50 Ann
xdotool key Return
await 30 not green_at 375 442 || fail "the name window did not close"
click_until 512 204 red_at 920 733 || fail "Play showed no comic"
skip_into_board || fail "no board"
xdotool key Return
await 30 not green_at 512 483 || fail "the bonus window did not close"

# Veiled: the picture's mean brightness is between half and 85 percent of $1, the board's
# pause laying a black veil of a third over everything but the windows above it (a window
# not drawn yet is black).
veiled() {
  local now
  now=$(brightness)
  ((now * 100 < $1 * 85 && now * 100 > $1 * 50))
}
# Lit again: at least 90 percent of $1.
lit_as() { (($(brightness) * 100 >= $1 * 90)); }
sleep 1
played=$(brightness)
veiled "$played" && fail "the board is veiled before the change"

xdotool key alt+Return
await 30 eval '[[ -n $(game_window) && $(game_window) != "$window" ]]' || fail "Alt+Enter made no new window"
window=$(game_window)
await 30 eval '[[ $(xdotool getwindowfocus) == "$window" ]]' || fail "the new window never got the focus"
place_game "$window"
await 30 veiled "$played" || fail "the board did not pause (brightness $(brightness) of $played)"
sleep 1
veiled "$played" || fail "the focus back ended the pause (brightness $(brightness) of $played)"

# A press on the floor below the bonus bar, where no window lies.
click 300 745 0
await 30 lit_as "$played" || fail "a press did not end the pause (brightness $(brightness) of $played)"
echo "passed ($manager)"
