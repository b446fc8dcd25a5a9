#!/usr/bin/env bash
# Starts the game on damaged packs as a player's machine may hold them: the pack cut short
# (its directory no longer fits the file), and whole packs with one picture cut short, one
# of each loading group ("Init" and "TitleScreen" load on the main thread, "Game" and
# "Bonuses" on the loading thread):
# - without a display (SDL's dummy driver), on a machine without an X server and again on
#   one with an X server that the game does not use: the fatal error goes to the error
#   output and the log, the exit code is not 0, and the game ends within 60 s (each case
#   prints its exit code and the time it took);
# - on a virtual X server, the damaged pack's error box comes up; Ok ends the program with a
#   code other than 0; SIGTERM while the box is up ends the program and the box within a
#   bound; and when the program is killed while its box is up, the box goes with it and the
#   next start is not kept out by a lock left behind (it shows its own box).
#   DamagedPackTest.sh PROGRAM PACK_TOOL
# (It runs itself on the virtual X server with "inside" and the folder of the damaged packs.)
# The X parts are skipped (77) without xvfb-run, xdotool or xwininfo.
set -euo pipefail
program=$(realpath "$1")
pack_tool=$(realpath "$2")
here=$(dirname "$0")

source "$here/../../../../scripts/private-home.sh"
source "$here/../../../../scripts/await.sh"
export SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1

fail() {
  echo "FAILED: $*"
  [[ -f $home/game.log ]] && tail -n 20 "$home/game.log"
  # A game waiting on its box may not end on the cleanup's SIGTERM; nor may what it started.
  [[ -n ${game:-} ]] && kill -KILL -- "-$game" 2>/dev/null
  exit 1
}

# Makes FOLDER a game folder with PACK as its pack; the rest of what lies beside the
# program is shared.
game_folder() {
  mkdir -p "$1"
  for name in "$(dirname "$program")"/*; do
    [[ $(basename "$name") == main.pak ]] || ln -sf "$name" "$1/"
  done
  mv "$2" "$1/main.pak"
}
# The game's folder with the pack cut short.
size=$(stat -c %s "$(dirname "$program")/main.pak")
head -c $((size - 100)) "$(dirname "$program")/main.pak" >"$home/cut.pak"
game_folder "$home/game" "$home/cut.pak"

# Starts the game on the game folder FOLDER (the one with the pack cut short by default),
# in a process group of its own, so that a failure ends whatever it started.
start_game() {
  setsid "$program" -changedir="${1:-$home/game}" >"$home/game.log" 2>&1 &
  game=$!
}
# Waits up to 60 s for the game to end; its exit code in `code`, the milliseconds it ran
# in `took`.
await_end() {
  local started=${EPOCHREALTIME/[.,]/}
  await_quietly 60 ended "$game" || true
  took=$(((${EPOCHREALTIME/[.,]/} - started) / 1000))
  ended "$game" || fail "the game did not end within ${took} ms"
  code=0
  wait "$game" || code=$?
}

# A game folder for each picture cut in half, in a pack made from the whole pack's content.
damaged_folders=${4:-$home/damaged}
if [[ ! -d $damaged_folders ]]; then
  "$pack_tool" extract "$(dirname "$program")/main.pak" "$home/content" >/dev/null
  for group_picture in Init:images/cursors/hand TitleScreen:images/title/progress Game:images/meta/menu \
                       Bonuses:images/bonus/hint; do
    picture=$home/content/${group_picture#*:}.png
    cp "$picture" "$home/whole.png"
    head -c $(($(stat -c %s "$picture") / 2)) "$home/whole.png" >"$picture"
    "$pack_tool" create "$home/picture.pak" "$home/content" >/dev/null
    mv "$home/whole.png" "$picture"
    game_folder "$damaged_folders/${group_picture%%:*}" "$home/picture.pak"
  done
fi
# The cases without a display: what is damaged, its game folder, the error it must report.
cases=(
  "pack directory|$home/game|Resource file damaged: main.pak (properties\\resources.xml cannot be read)"
  "picture of group Init|$damaged_folders/Init|Failed to load image: images/cursors/hand"
  "picture of group TitleScreen|$damaged_folders/TitleScreen|Failed to load image: images/title/progress"
  "picture of group Game|$damaged_folders/Game|Failed to load image: images/meta/menu"
  "picture of group Bonuses|$damaged_folders/Bonuses|Failed to load image: images/bonus/hint"
)
# Runs every case on SDL's dummy driver, without echoing the debug output to stderr: the
# error must get there by itself. WHERE names the machine in the messages.
run_headless_cases() {
  local where=$1 name folder text log
  for entry in "${cases[@]}"; do
    IFS='|' read -r name folder text <<<"$entry"
    export XDG_DATA_HOME=$home/data-${where// /-}-${name// /-}
    SDL_VIDEODRIVER=dummy MIVO_DEBUG_STDERR=0 start_game "$folder"
    await_end
    echo "$where, damaged $name: exit code $code after $took ms"
    ((code != 0)) || fail "$where, damaged $name: the failed start ended with 0"
    grep -qF "FATAL ERROR: $text" "$home/game.log" || fail "$where, damaged $name: the error output lacks \"$text\""
    log=$(find "$XDG_DATA_HOME" -name 'debug-*.log' | head -1)
    [[ -n $log ]] && grep -qF "FATAL ERROR: $text" "$log" || fail "$where, damaged $name: the log lacks \"$text\""
  done
  export XDG_DATA_HOME=$home/data
}

if [[ ${3:-} != inside ]]; then
  (unset DISPLAY WAYLAND_DISPLAY && run_headless_cases "no X server")
  for tool in xvfb-run xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed: the X parts are skipped"
      exit 77
    fi
  done
  # The damaged packs made here serve the run on the X server as well.
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$program" "$pack_tool" inside "$damaged_folders"
  exit
fi

# With an X server about, SDL's dummy driver must still keep the error off the screen.
run_headless_cases "an X server the game does not use"

export SDL_VIDEODRIVER=x11
# The window of the game's error box, "" when none is up (the box window has no class,
# which xdotool's search passes over).
walk_windows() { tree=$(xwininfo -root -tree 2>/dev/null); }
error_box() {
  local tree=
  # A window that goes while the tree is walked fails the walk: it is walked again.
  await 30 walk_windows || return 0
  awk '$2 == "\"FATAL" && $3 == "ERROR\":" { print $1; exit }' <<<"$tree"
}
# Waits for the game's error box; its window in `box`.
box_shown() {
  box=$(error_box)
  [[ -n $box ]] && return 0
  ended "$game" && fail "the game ended without its box"
  return 1
}
await_box() { await 60 box_shown || fail "no error box"; }

start_game
await_box
# A box just mapped may not take a key yet: Return is pressed again until the game ends.
press_return() {
  xdotool windowfocus "$box" key Return 2>/dev/null || true
  await_quietly 1 ended "$game"
}
await 60 press_return || true
await_end
((code != 0)) || fail "Ok on the error box ended the game with 0"
echo "on X: the error box came up, and Ok ended the game with $code"

# Waits up to 30 s for the copies of the game that showed its box, and for the box, to go;
# fails naming WHAT ended the game when they stay.
box_gone() {
  alive=
  for copy in $copies; do ended "$copy" || alive=$copy; done
  [[ -z $alive && -z $(error_box) ]]
}
await_box_gone() {
  await_quietly 30 box_gone && return
  [[ -z $alive ]] || fail "the box's process $alive outlived the game $1"
  [[ -z $(error_box) ]] || fail "the box outlived the game $1"
}

# The box holds the main thread in a loop of its own, which never hands the request on:
# the program still ends, well before the 30 s given here.
start_game
await_box
copies=$(pgrep -P "$game" || true)
kill -TERM "$game"
await 30 ended "$game" || fail "the game ran on 30 s after SIGTERM with its box up"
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
