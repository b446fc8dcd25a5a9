#!/usr/bin/env bash
# Starts the game without a display on a players' folder where a pipe stands in place of a
# profile file, first of the player list, then of the current player's file:
# - the start does not wait on the pipe: loading ends, the log says the file cannot be read
#   and will not be saved over;
# - SIGTERM then closes the game its ordinary way (exit code 0), and the pipe is still there.
#   PlantedProfileTest.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")

source "$here/../../../../scripts/private-home.sh"
source "$here/../../../../scripts/await-loading.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
cd "$(dirname "$program")"

fail() {
  echo "FAILED: $*"
  [[ -f $home/game.log ]] && tail -n 20 "$home/game.log"
  [[ -n ${game:-} ]] && kill -KILL "$game" 2>/dev/null
  exit 1
}

# Starts the game with a pipe at FILE of the players' folder, and ends it by SIGTERM once
# loading has ended. For a pipe at a player's file the list names that player, Ann, as the
# current one (count 1, current index 0, her name).
planted_start() {
  local file=$1
  rm -rf "$XDG_DATA_HOME"
  users=$XDG_DATA_HOME/Zendaro/Orvelle/Users
  mkdir -p "$users"
  [[ $file == users.dat ]] || printf '\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00Ann' >"$users/users.dat"
  mkfifo "$users/$file"
  "$program" >"$home/game.log" 2>&1 &
  game=$!
  why=$(await_loading "$home/game.log" "$game") || fail "a pipe at $file: $why"
  grep -qF "$file\" is there but cannot be read; it will not be saved over" "$home/game.log" ||
    fail "a pipe at $file: the log does not say that it cannot be read"
  kill -TERM "$game"
  for _ in $(seq 600); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "a pipe at $file: the game ran on 60 s after SIGTERM"
  code=0
  wait "$game" || code=$?
  game=
  ((code == 0)) || fail "a pipe at $file: SIGTERM ended the game with $code"
  [[ -p $users/$file ]] || fail "a pipe at $file: the pipe was saved over"
  echo "a pipe at $file: the game loaded, said so, and closed on SIGTERM"
}

planted_start users.dat
planted_start Ann.dat
