#!/usr/bin/env bash
# Takes one picture of each screen and window of the game, on a virtual X server:
#   scripts/screens.sh [OUT] [PROGRAM]
# OUT (default ./screens) receives NAME.png per screen; PROGRAM defaults to build/bin/mivo.
# The game runs with a fresh user-data folder; a new player "Ann" plays a new game. Deep
# screens are reached with the game's debug keys (Ctrl+Alt+D, then F12 on the board), and
# every picture is the game's own screenshot (F11), so it holds exactly the game's frame.
# The game draws in software (its stored 3D choice is off): the pictures do not depend on
# the machine's OpenGL. Exits 77 when Xvfb or xdotool is missing. With SCREENS_UNTIL=NAME
# it stops after the picture NAME.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-screens}")
program=$(realpath -m "${2:-$here/build/bin/mivo}")

if [[ ${3:-} != inside ]]; then
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "screens: xvfb-run or xdotool is not installed: skipped"
    exit 77
  fi
  [[ -x $program ]] || { echo "screens: no program at $program"; exit 1; }
  # Exactly the game's size: full screen then covers the whole X screen, and the mouse
  # lands where the game draws.
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$out" "$program" inside
fi

home=$(mktemp -d)
game=""
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$out" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
cd "$(dirname "$program")"

fail() {
  echo "screens: FAILED: $*"
  [[ -f $home/game.log ]] && tail -20 "$home/game.log"
  exit 1
}

# Software drawing, chosen as the options window stores it.
mkdir -p "$XDG_CONFIG_HOME/mivo-settings/SOFTWARE"
echo 'dword "Is3D" 0' >"$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle.settings"

"$program" >"$home/game.log" 2>&1 &
game=$!
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -1) && [[ -n $window ]] && break
  kill -0 "$game" 2>/dev/null || fail "the game ended at start"
  sleep 0.2
done
[[ -n $window ]] || fail "the game's window did not show"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# A click at (x, y), then a pause of $3 seconds (1 by default) for what it opens.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
# Keys, then a pause of $2 seconds (1 by default).
key() { xdotool key "$1"; sleep "${2:-1}"; }

count_shots() { find "$XDG_DATA_HOME" -path '*_screenshots/*.png' | wc -l; }
# F11 writes the next "imageN.png" below the data folder; it becomes OUT/NAME.png.
shot() {
  local before after=0 newest
  kill -0 "$game" 2>/dev/null || fail "the game ended before $1"
  before=$(count_shots)
  xdotool key F11
  for _ in $(seq 100); do
    after=$(count_shots)
    ((after > before)) && break
    sleep 0.1
  done
  ((after > before)) || fail "no screenshot for $1"
  sleep 0.3 # written whole
  newest=$(find "$XDG_DATA_HOME" -path '*_screenshots/*.png' -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
  mv "$newest" "$out/$1.png"
  echo "screens: $1"
  if [[ $1 == "${SCREENS_UNTIL:-}" ]]; then exit 0; fi
}

sleep 2
key ctrl+alt+d # the debug keys: F11
sleep 1.5
shot logos
sleep 9
shot title
click 512 668 2.5 # Continue: the first start asks for a player
shot new_player
xdotool type --delay 50 Ann
key Return 2.5
shot main_menu
click 512 484 2 # Options
shot options
click 512 524 1.5 # its Ok
click 660 68 2 # Change player
shot users
click 648 544 1.5 # its Cancel
click 512 418 2 # Help
shot help
for _ in 1 2 3; do click 512 570 1.5; done # Next, to the last page
key Escape 2 # the quit question
shot quit
click 602 447 1.5 # its Cancel
click 512 204 3 # Play: a new game begins with its comic
shot comic
click 954 733 6 # Skip: the first board, which introduces its bonus
shot bonus_unlock
click 512 482 4 # its Ok: the first tip
shot tip
click 446 394 3 # its Ok
xdotool mousemove 600 700
sleep 1
shot board
key F12 0.5 # the board's developer keys
key b 1.5 # every bonus unlocked
shot board_bonuses
key F7 2.5
shot reward
key Escape 2.5
key F9 2.5 # the picture puzzle of the secret map
shot puzzle
click 606 548 1.5 # the tip's Ok
click 512 682 2.5 # Later
key F1 2.5 # a secret piece found
shot secret
click 512 628 2.5 # its Ok
click 848 734 3 # Look: the restaurant behind the board
shot restaurant_view
click 848 734 3
# The time runs out: F3 with the debug keys off for a moment, since with them F3 also
# turns the frame counter on.
key ctrl+alt+d 0.5
key F3 0.5
key ctrl+alt+d 6
shot penalty
click 512 481 5 # its Ok: the board again
key F6 4 # the board cleared
shot level_complete
click 432 555 5 # Shop: the room
shot room
echo "screens: written to $out"
