#!/usr/bin/env bash
# The game's cost at rest: it runs on a virtual X server (no window manager, so the first
# start's full screen falls back to a 1024 x 768 window), a new player reaches the still
# main menu, and for SECONDS its CPU time and presented frames are counted. A bare SDL
# program (bench/platform/BarePresent.cpp) then presents whole 1024 x 768 frames through
# the window surface at the same rate, and both costs per frame are printed with their
# ratio. Software drawing by default; with "3d" the stored choice is 3D.
#   scripts/idle.sh [software|3d] [SECONDS] [BUILD]      (BUILD defaults to build/)
# Needs xvfb-run, xdotool and a C compiler (the frame counter is a small preloaded library).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-software}
seconds=${2:-10}
build=$(realpath -m "${3:-$here/build}")

for program in mivo bare_present; do
  [[ -x $build/bin/$program ]] || { echo "idle: no $build/bin/$program"; exit 1; }
done
source "$here/scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool cc -- "$0" "$@"

source "$here/scripts/private-home.sh"
source "$here/scripts/await-loading.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1

# Counts the frames the game presents: each one takes the window surface (drawn in
# software at the game's size) or ends in a renderer present (scaled, or 3D). The count is
# written to $IDLE_COUNT on SIGUSR2.
cat >"$home/count.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
static volatile long frames;
static void tell(int sig) {
  (void)sig;
  char text[24]; int n = 0; long v = frames; char digits[24]; int d = 0;
  do { digits[d++] = (char)('0' + v % 10); v /= 10; } while (v);
  while (d) text[n++] = digits[--d];
  text[n++] = '\n';
  int fd = open(getenv("IDLE_COUNT"), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) { (void)!write(fd, text, (size_t)n); close(fd); }
}
__attribute__((constructor)) static void start(void) { signal(SIGUSR2, tell); }
void* SDL_GetWindowSurface(void* window) {
  static void* (*real)(void*);
  if (!real) real = (void* (*)(void*))dlsym(RTLD_NEXT, "SDL_GetWindowSurface");
  ++frames;
  return real(window);
}
void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  ++frames;
  real(renderer);
}
C
cc -O2 -shared -fPIC -o "$home/count.so" "$home/count.c" -ldl
export IDLE_COUNT=$home/count

mkdir -p "$XDG_CONFIG_HOME/mivo-settings/SOFTWARE"
echo "dword \"Is3D\" $([[ $mode == 3d ]] && echo 1 || echo 0)" >"$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle.settings"
cd "$build/bin"
LD_PRELOAD=$home/count.so ./mivo >"$home/game.log" 2>&1 &
game=$!
why=$(await_loading "$home/game.log" "$game") || { tail "$home/game.log"; echo "idle: $why"; exit 1; }
window=$(xdotool search --onlyvisible --pid "$game" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# Continue asks for a new player; the game saves "Ann" the moment the name is given, and
# its menu then shows. Continue may not take a click at once after loading has ended (the
# title enables it on a later step), so the steps repeat until the player's file is there.
named() { [[ -n $(find "$XDG_DATA_HOME" -iname Ann.dat 2>/dev/null) ]]; }
for _ in 1 2 3 4 5; do
  xdotool mousemove $((X + 512)) $((Y + 668)) click 1 # Continue: a new player
  sleep 2
  xdotool type --delay 50 Ann
  xdotool key Return
  sleep 2
  named && break
done
named || { echo "idle: the main menu was not reached"; exit 1; }
xdotool mousemove $((X + 900)) $((Y + 700)) # the pointer rests away from the buttons
sleep 1

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks=$(getconf CLK_TCK)
kill -USR2 "$game" && sleep 0.1
frames0=$(cat "$IDLE_COUNT")
cpu0=$(cpu "$game")
sleep "$seconds"
kill -USR2 "$game" && sleep 0.1
frames1=$(cat "$IDLE_COUNT")
cpu1=$(cpu "$game")
frames=$((frames1 - frames0))
rate=$(awk -v f="$frames" -v s="$seconds" 'BEGIN { printf "%.1f", f / s }')
game_ms=$(awk -v c=$((cpu1 - cpu0)) -v t="$ticks" -v f="$frames" 'BEGIN { printf "%.3f", c / t * 1000 / f }')
game_share=$(awk -v c=$((cpu1 - cpu0)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", c / t * 100 / s }')
echo "idle: game ($mode) at the still main menu: $frames frames in $seconds s ($rate per second)," \
  "$game_ms ms CPU per frame, $game_share % of a core"
kill "$game" && wait "$game" 2>/dev/null || true

bare=$("$build/bin/bare_present" "$rate" "$seconds")
echo "idle: $bare"
bare_ms=$(sed -n 's/.*frames, \([0-9.]*\) ms CPU per frame.*/\1/p' <<<"$bare")
echo "idle: game / bare per frame: $(awk -v g="$game_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", g / b }')"
