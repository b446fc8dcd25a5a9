#!/usr/bin/env bash
# Starts the game without a display on a players' folder where something that is no file
# stands in place of a profile file: a pipe, a folder and a device node, each first in place
# of the player list, then of the current player's file:
# - the start does not wait on it: loading ends, the log says the file cannot be read and
#   will not be saved over;
# - SIGTERM then closes the game its ordinary way (exit code 0), and what was planted is
#   still there, as it was.
# A device node needs the right to make one (the superuser); without it that row is skipped,
# and the output says so.
#   PlantedProfileTest.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")

source "$here/../../../../scripts/private-home.sh"
source "$here/../../../../scripts/await-loading.sh"
source "$here/../../../../scripts/await.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
cd "$(dirname "$program")"

fail() {
  echo "FAILED: $*"
  [[ -f $home/game.log ]] && tail -n 20 "$home/game.log"
  [[ -n ${game:-} ]] && kill -KILL "$game" 2>/dev/null
  exit 1
}

# What is planted: a name, how to make it at a path, and the test that it is still there.
# The device node is the null device's: opening it has no effect on anything.
kinds=(pipe folder "device node")
declare -A make=([pipe]="mkfifo" [folder]="mkdir" ["device node"]="mknod_null")
declare -A still=([pipe]="-p" [folder]="-d" ["device node"]="-c")
mknod_null() { mknod "$1" c 1 3; }

# Starts the game with KIND at FILE of the players' folder, and ends it by SIGTERM once
# loading has ended. For something at a player's file the list names that player, Ann, as
# the current one (count 1, current index 0, her name).
planted_start() {
  local kind=$1 file=$2
  rm -rf "$XDG_DATA_HOME"
  users=$XDG_DATA_HOME/Zendaro/Orvelle/Users
  mkdir -p "$users"
  [[ $file == users.dat ]] || printf '\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00Ann' >"$users/users.dat"
  ${make[$kind]} "$users/$file" || fail "a $kind at $file could not be made"
  "$program" >"$home/game.log" 2>&1 &
  game=$!
  why=$(await_loading "$home/game.log" "$game") || fail "a $kind at $file: $why"
  # The player list is read at the end of loading, after its time is logged.
  await 30 grep -qF "$file\" is there but cannot be read; it will not be saved over" "$home/game.log" ||
    fail "a $kind at $file: the log does not say that it cannot be read"
  kill -TERM "$game"
  await 60 ended "$game" || fail "a $kind at $file: the game ran on 60 s after SIGTERM"
  code=0
  wait "$game" || code=$?
  game=
  ((code == 0)) || fail "a $kind at $file: SIGTERM ended the game with $code"
  test "${still[$kind]}" "$users/$file" || fail "a $kind at $file: it was saved over"
  [[ $kind != folder ]] || [[ -z $(ls -A "$users/$file") ]] || fail "a folder at $file: something was written into it"
  echo "a $kind at $file: the game loaded, said so, and closed on SIGTERM"
}

probe=$home/node-probe
can_make_nodes=false
mknod_null "$probe" 2>/dev/null && can_make_nodes=true && rm -f "$probe"
for kind in "${kinds[@]}"; do
  if [[ $kind == "device node" ]] && ! $can_make_nodes; then
    echo "a device node: SKIPPED: this user (id $(id -u)) may not make one; only the superuser may"
    continue
  fi
  planted_start "$kind" users.dat
  planted_start "$kind" Ann.dat
done
