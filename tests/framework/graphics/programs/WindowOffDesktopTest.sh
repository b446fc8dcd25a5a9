#!/usr/bin/env bash
# A window dragged partly off the desktop, on a virtual X server without a window manager
# and under openbox: what the desktop shows of the window is the program's picture, each
# pixel one to one at its own place (the picture's pixels tell their place), before the
# move, past the right and bottom edges, past the left and top ones, and back again.
#   WindowOffDesktopTest.sh PROGRAM none|openbox
# Skipped (77) without xvfb-run, xdotool or python3, or without openbox for that case.
set -euo pipefail
program=$(realpath "$1")
manager=$2

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool python3 $([[ $manager == openbox ]] && echo openbox) -- "$0" "$@"

source "$(dirname "$0")/../../../../scripts/private-home.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
log=$home/program.log

fail() {
  echo "FAILED ($manager): $*"
  tail -n 30 "$log"
  exit 1
}

if [[ $manager == openbox ]]; then
  start_window_manager
fi

# Compares the desktop with the picture where the window's client area lies on it (as the X
# server has it: xdotool's geometry counts a window manager's frame in); prints what it found
# and succeeds when every such pixel tells its own place in the window.
cat >"$home/compare.py" <<'PY'
import ctypes, sys

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
window = int(sys.argv[1])
display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)
at_x, at_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(at_x), ctypes.byref(at_y), ctypes.byref(child))
unused = [ctypes.c_int(), ctypes.c_int()]
size = [ctypes.c_uint() for _ in range(4)]
x11.XGetGeometry(display, window, ctypes.byref(child), *map(ctypes.byref, unused), *map(ctypes.byref, size))
left, top, width, height = at_x.value, at_y.value, size[0].value, size[1].value
screen_width, screen_height = 1280, 1024
image = x11.XGetImage(display, root, 0, 0, screen_width, screen_height, 0xFFFFFFFF, 2).contents
assert image.bits_per_pixel == 32
rows = ctypes.string_at(image.data, image.bytes_per_line * screen_height)
words = memoryview(rows).cast("I")
stride = image.bytes_per_line // 4
x0, y0 = max(left, 0), max(top, 0)
x1, y1 = min(left + width, screen_width), min(top + height, screen_height)
wrong = 0
first = None
for sy in range(y0, y1):
    row = sy * stride
    cy = sy - top
    for sx in range(x0, x1):
        cx = sx - left
        want = (cx & 0xFF) << 16 | (cy & 0xFF) << 8 | (cx >> 8 | (cy >> 8) << 4)
        if words[row + sx] & 0xFFFFFF != want:
            wrong += 1
            if first is None:
                first = (cx, cy, words[row + sx] & 0xFFFFFF, want)
shown = (x1 - x0) * (y1 - y0)
print(f"at {left},{top}: {shown - wrong} of {shown} visible pixels right", end="")
print(f"; first wrong at {first[0]},{first[1]}: {first[2]:06x} for {first[3]:06x}" if first else "")
sys.exit(1 if wrong or not shown else 0)
PY

cd "$home"
"$program" >"$log" 2>&1 &
pid=$!
# The program's visible window; SDL may make its X window anew (for a renderer).
find_window() {
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [[ -n $window ]] && return 0
    sleep 0.2
  done
  fail "no window"
}
find_window
xdotool mousemove 1279 1023

# Moves the window to (x, y) and waits until the desktop shows its picture one to one
# where the window lies on it.
shows_at() {
  local x=$1 y=$2 result
  xdotool windowmove "$window" "$x" "$y"
  for _ in $(seq 40); do
    find_window
    if result=$(python3 "$home/compare.py" "$window" 2>&1); then
      echo "moved to $x,$y: $result"
      return 0
    fi
    sleep 0.25
  done
  fail "moved to $x,$y: $result"
}

shows_at 100 100
shows_at 600 600
shows_at -300 -200
shows_at 100 100
echo "passed ($manager)"
