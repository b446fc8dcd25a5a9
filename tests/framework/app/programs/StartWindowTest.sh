#!/usr/bin/env bash
# A first start as a new player meets it, watched from before the game starts until its
# loading ends: the game shows one window, never a second one in its place, and under
# openbox that window is full screen from the moment it shows (no frame, no smaller window
# first). Without a window manager full screen is refused and the game plays in a window:
# the full-screen window it asked for first must not have shown.
#   StartWindowTest.sh PROGRAM WATCHER SCREEN none|openbox 3d|software
# SCREEN is the virtual screen's size, as 1280x1024. With 3d the game decides by its 3D
# test (which passes here, so it draws in 3D); with software it draws in software, as the
# options window stores it. Skipped (77) without xvfb-run, or without openbox for that case.
set -euo pipefail
program=$(realpath "$1")
watcher=$(realpath "$2")
screen=$3
manager=$4
drawing=$5

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop "${screen}" $([[ $manager == openbox ]] && echo openbox) -- "$0" "$@"

source "$(dirname "$0")/../../../../scripts/private-home.sh"
source "$(dirname "$0")/../../../../scripts/await-loading.sh"
source "$(dirname "$0")/../../../../scripts/await.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
log=$home/game.log
seen=$home/windows.txt

fail() {
  echo "FAILED ($manager, $screen, $drawing): $*"
  echo "the game's windows as they showed (seconds, window:place):"
  cat "$seen"
  tail -n 20 "$log"
  exit 1
}

if [[ $drawing == software ]]; then
  mkdir -p "$XDG_CONFIG_HOME/mivo-settings/SOFTWARE"
  echo 'dword "Is3D" 0' >"$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle.settings"
fi
if [[ $manager == openbox ]]; then
  start_window_manager
fi

"$watcher" "$(basename "$program")" >"$seen" &
watch=$!
# The watch has read the tree once before the game starts.
await 30 test -s "$seen" || fail "the window watch did not start"
cd "$(dirname "$program")"
"$program" >"$log" 2>&1 &
game=$!
why=$(await_loading "$log" "$game") || fail "$why"
sleep 1
kill "$watch"

windows=$(grep -o '0x[0-9a-f]*:' "$seen" | sort -u | wc -l)
((windows == 1)) || fail "$windows windows of the game showed, not one"
if [[ $manager == openbox ]]; then
  places=$(grep -o ':[0-9x+-]*' "$seen" | sort -u)
  [[ $places == ":$screen+0+0" ]] || fail "the window showed at other places than the whole screen:" $places
fi
echo "one window ($manager, $screen, $drawing):"
cat "$seen"
