#!/usr/bin/env bash
# Starts the game on a damaged pack (main.pak cut short, so its directory no longer fits the
# file) as a player's machine may hold it:
# - without a display, the fatal error names the damaged pack and the exit code is not 0;
# - on a virtual X server, the error box comes up; Ok ends the program with a code other
#   than 0; SIGTERM while the box is up ends the program and the box within a bound; and
#   when the program is killed while its box is up, the box goes with it and the next start
#   is not kept out by a lock left behind (it shows its own box).
#   DamagedPackTest.sh PROGRAM
# The X part is skipped (77) without xvfb-run, xdotool or xwininfo.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")

source "$here/../../../../scripts/private-home.sh"
export SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1

fail() {
  echo "FAILED: $*"
  [[ -f $home/game.log ]] && tail -n 20 "$home/game.log"
  # A game waiting on its box may not end on the cleanup's SIGTERM.
  [[ -n ${game:-} ]] && kill -KILL "$game" 2>/dev/null
  exit 1
}

# The game's folder with the pack cut short; the rest of what lies beside the program is
# shared.
game_folder=$home/game
mkdir -p "$game_folder"
for name in "$(dirname "$program")"/*; do
  [[ $(basename "$name") == main.pak ]] || ln -s "$name" "$game_folder/"
done
size=$(stat -c %s "$(dirname "$program")/main.pak")
head -c $((size - 100)) "$(dirname "$program")/main.pak" >"$game_folder/main.pak"
start_game() {
  "$program" -changedir="$game_folder" >"$home/game.log" 2>&1 &
  game=$!
}
# Waits up to 60 s for the game to end; its exit code in `code`.
await_end() {
  for _ in $(seq 600); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "the game did not end"
  code=0
  wait "$game" || code=$?
}

if [[ ${2:-} != inside ]]; then
  SDL_VIDEODRIVER=dummy start_game
  await_end
  ((code != 0)) || fail "without a display: the failed start ended with 0"
  text='FATAL ERROR: Resource file damaged: main.pak (properties\resources.xml cannot be read)'
  grep -qF "$text" "$home/game.log" || fail "without a display: the error does not say the pack is damaged"
  echo "without a display: exit code $code, the error names the damaged pack"
  for tool in xvfb-run xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed: the X part is skipped"
      exit 77
    fi
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$program" inside
fi

export SDL_VIDEODRIVER=x11
# The window of the game's error box, "" when none is up (the box window has no class,
# which xdotool's search passes over).
error_box() {
  local tree
  # A window that goes while the tree is walked fails the walk: it is walked again.
  until tree=$(xwininfo -root -tree 2>/dev/null); do sleep 0.05; done
  awk '$2 == "\"FATAL" && $3 == "ERROR\":" { print $1; exit }' <<<"$tree"
}
# Waits for the game's error box; its window in `box`.
await_box() {
  for _ in $(seq 300); do
    box=$(error_box)
    [[ -n $box ]] && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended without its box"
    sleep 0.1
  done
  fail "no error box"
}

start_game
await_box
# A box just mapped may not take a key yet: Return is pressed again until the game ends.
for _ in $(seq 60); do
  xdotool windowfocus "$box" key Return 2>/dev/null || true
  for _ in $(seq 10); do kill -0 "$game" 2>/dev/null && sleep 0.1; done
  kill -0 "$game" 2>/dev/null || break
done
await_end
((code != 0)) || fail "Ok on the error box ended the game with 0"
echo "on X: the error box came up, and Ok ended the game with $code"

# Waits up to 5 s for the copies of the game that showed its box, and for the box, to go;
# fails naming WHAT ended the game when they stay.
await_box_gone() {
  for _ in $(seq 50); do
    alive=
    for copy in $copies; do kill -0 "$copy" 2>/dev/null && alive=$copy; done
    [[ -z $alive && -z $(error_box) ]] && break
    sleep 0.1
  done
  [[ -z $alive ]] || fail "the box's process $alive outlived the game $1"
  [[ -z $(error_box) ]] || fail "the box outlived the game $1"
}

# The box holds the main thread in a loop of its own, which never hands the request on:
# the program still ends, well before the 30 s given here.
start_game
await_box
copies=$(pgrep -P "$game" || true)
kill -TERM "$game"
for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game ran on 30 s after SIGTERM with its box up"
wait "$game" 2>/dev/null || true
await_box_gone "ended by SIGTERM"
echo "on X: SIGTERM ended the game and its box while the box was up"

start_game
await_box
copies=$(pgrep -P "$game" || true)
kill -KILL "$game"
wait "$game" 2>/dev/null || true
await_box_gone killed
start_game
await_box
kill -KILL "$game"
wait "$game" 2>/dev/null || true
echo "on X: the box went with the killed game, and the next start showed its own"
