# Sourced by the tests that play the game on a virtual X server: where the game's pixels
# are on the screen, clicks on them, what the screen shows there, and patient waits for
# it (scripts/await.sh). X, Y, WIDTH and HEIGHT are the game's window (`xdotool
# getwindowgeometry --shell`).
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/await.sh"

# The interpreter itself: a version manager's wrapper in front of it costs seconds a call
# on a loaded machine, and the waits below call it again and again.
python=$(python3 -c 'import sys; print(sys.executable)')

# The game's pixel (x, y) on the screen: the 1024 x 768 picture scaled to fit the window,
# centred.
at() {
  awk -v x="$1" -v y="$2" -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$HEIGHT" 'BEGIN {
    s = W / 1024 < H / 768 ? W / 1024 : H / 768
    printf "%d %d", X + (W - 1024 * s) / 2 + x * s, Y + (H - 768 * s) / 2 + y * s }'
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2") click 1
  sleep "${3:-1}"
}
# The screen's pixels of the W x H rectangle from the screen's (x, y), every STEP-th one
# of every STEP-th row (all by default), as 0xRRGGBB numbers.
screen_pixels() {
  "$python" - "$@" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x, y, width, height = map(int, sys.argv[1:5])
step = int(sys.argv[5]) if len(sys.argv) > 5 else 1
display = x11.XOpenDisplay(None)
image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, 0xFFFFFFFF, 2)
print(*(x11.XGetPixel(image, i, j) & 0xFFFFFF for j in range(0, height, step) for i in range(0, width, step)))
PY
}
# The screen's SIZE x SIZE pixels from the game's (x, y).
pixels_at() {
  # shellcheck disable=SC2046
  screen_pixels $(at "$1" "$2") "$3" "$3"
}
# The red, green and blue of the screen's pixel under the game's (x, y), as "R G B".
rgb_at() {
  local pixel
  pixel=$(pixels_at "$1" "$2" 1)
  echo $((pixel >> 16 & 255)) $((pixel >> 8 & 255)) $((pixel & 255))
}
# Whether the screen's pixel under the game's (x, y) is the green of an Ok button.
green_at() {
  local r g b
  read -r r g b < <(rgb_at "$1" "$2")
  ((g > 120 && g > r + 30 && g > b + 30))
}
# Whether it is the red of a Skip or Cancel button.
red_at() {
  local r g b
  read -r r g b < <(rgb_at "$1" "$2")
  ((r > 150 && r > g + 80 && r > b + 100))
}
# The mean brightness (0 to 255) of the game's picture on the screen, from every fourth
# pixel of every fourth row.
brightness() {
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$(at 0 0) $(at 1024 768)"
  screen_pixels "$x0" "$y0" $((x1 - x0)) $((y1 - y0)) 4 | tr ' ' '\n' |
    awk '{ sum += int($1 / 65536) + int($1 / 256) % 256 + $1 % 256; n += 3 } END { print int(sum / n) }'
}

# Clicks the game's (x, y) until the screen shows CONDITION..., giving the game 3 s after
# each click, for 30 s in all: Continue takes no click until the title has been told that
# loading ended.
click_until() {
  local x=$1 y=$2 start=${EPOCHREALTIME/[.,]/}
  shift 2
  while ((${EPOCHREALTIME/[.,]/} - start < 30000000)); do
    click "$x" "$y" 0
    await_quietly 3 "$@" && return 0
  done
  echo "clicked the game's ($x, $y) for 30 s; the screen never showed: $*" >&2
  return 1
}
not() { ! "$@"; }
