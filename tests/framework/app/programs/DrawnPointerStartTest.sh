#!/usr/bin/env bash
# The pointer the game draws must show where the pointer is before the pointer has moved at
# all: when the game starts under a pointer that lies still, and when Alt+Enter makes its
# window anew around a pointer that lies still. On a virtual X server, without a window
# manager (a window of the game's size, which the game then keeps: Alt+Enter does nothing)
# and under openbox (full screen, scaled; Alt+Enter makes a framed window somewhere else).
# The picture around the pointer at those moments must be the one the game shows once the
# pointer has left and come back to the same place.
#   DrawnPointerStartTest.sh PROGRAM none|openbox
# Skipped (77) without xvfb-run, xdotool or python3, or without openbox for that case.
set -euo pipefail
program=$(realpath "$1")
manager=$2

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool python3 $([[ $manager == openbox ]] && echo openbox) -- "$0" "$@"

source "$(dirname "$0")/GameOnDesktop.sh"
source "$(dirname "$0")/GameScreen.sh"

# The X server's side of the test: `warp X Y` puts the pointer at a place of the screen;
# `hold X Y FILE` does so, then makes FILE and keeps its connection open (an X server left
# by its last client starts afresh, the pointer back in the middle); `where` prints the
# pointer's place.
cat >"$home/x.py" <<'PY'
import ctypes, sys, time
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("x.py: cannot open the display")
root = x11.XDefaultRootWindow(display)
command = sys.argv[1]
if command in ("hold", "warp"):
    x11.XWarpPointer(display, 0, root, 0, 0, 0, 0, int(sys.argv[2]), int(sys.argv[3]))
    x11.XSync(display, 0)
    if command == "hold":
        open(sys.argv[4], "w").close()
        time.sleep(3600)
elif command == "where":
    place = [ctypes.c_int() for _ in range(4)]
    windows = [ctypes.c_ulong() for _ in range(2)]
    mask = ctypes.c_uint()
    x11.XQueryPointer(display, root, *(ctypes.byref(v) for v in windows + place), ctypes.byref(mask))
    print(place[0].value, place[1].value)
PY
# -S: no site packages to look through, which a loaded machine makes slow.
warp() { "$python" -S "$home/x.py" warp "$@"; }
where() { "$python" -S "$home/x.py" where; }
# The screen's pixels of a 96 x 96 square from 24 pixels above and left of (x, y), where a
# drawn pointer whose tip is there lies.
around() { screen_pixels $(($1 - 24)) $(($2 - 24)) 96 96; }

# The square around (x, y) differs from the one saved in the variable NAME.
differs() { [[ $(around "$1" "$2") != "${!3}" ]]; }
# The square around (x, y) stays the same for a second (the screen has come to rest).
still() {
  local first
  first=$(around "$1" "$2")
  sleep 1
  [[ $(around "$1" "$2") == "$first" ]]
}
game_window() { xdotool search --onlyvisible --pid "$game" | head -1; }

# The pointer's place: a plain stretch of the title's background, under the game's name,
# away from its buttons, in the game's window without a window manager and in the scaled
# full screen alike. Away from it: a stretch of the wooden floor at the bottom.
px=700 py=500 ax=300 ay=800

# The connection that holds the X server places the pointer and says when it has: a look
# at the pointer before then would race the placing, each look and the placing itself an
# interpreter's start, seconds apiece on a loaded machine.
"$python" -S "$home/x.py" hold $px $py "$home/placed" 2>"$home/hold.log" &
holder=$!
placed_or_gone() { [[ -e $home/placed ]] || ended "$holder"; }
await 60 placed_or_gone || fail "the pointer cannot be placed: the X connection to place it did not start"
[[ -e $home/placed ]] || fail "the pointer cannot be placed: $(cat "$home/hold.log")"
[[ $(where) == "$px $py" ]] || fail "the pointer cannot be placed: it is at $(where), not at $px $py"
if [[ $manager == openbox ]]; then
  start_window_manager
fi

cd "$(dirname "$program")"
"$program" >"$log" 2>&1 &
game=$!
why=$(await_loading "$log" "$game") || fail "$why"

# `expect_drawn_at_pointer WHEN`: the square around the pointer, which has not moved, is
# the square the game shows after the pointer has gone away and come back.
expect_drawn_at_pointer() {
  await 60 still $px $py || fail "the screen does not come to rest $1"
  local unmoved away
  unmoved=$(around $px $py)
  warp $ax $ay
  await 30 differs $px $py unmoved || fail "no drawn pointer at the pointer $1"
  await 30 still $px $py || fail "the screen does not come to rest with the pointer away"
  # shellcheck disable=SC2034 # read by `differs` through its name
  away=$(around $px $py)
  warp $px $py
  await 30 differs $px $py away || fail "the drawn pointer does not follow the pointer back"
  await 30 still $px $py || fail "the screen does not come to rest with the pointer back"
  [[ $(around $px $py) == "$unmoved" ]] || fail "the drawn pointer is not where the pointer is $1"
}

expect_drawn_at_pointer "at the start"
if [[ $manager == none ]]; then
  echo "passed ($manager)"
  exit 0
fi

# Alt+Enter makes the window anew; the pointer lies still meanwhile.
# shellcheck disable=SC2034 # read by the awaited test
before=$(game_window)
xdotool key alt+Return
await 30 eval '[[ -n $(game_window) && $(game_window) != "$before" ]]' || fail "Alt+Enter made no new window"
expect_drawn_at_pointer "in the window made anew"
echo "passed ($manager)"
