# Sourced by the tests that play the game on a virtual X server: where the game's pixels
# are on the screen, clicks on them, what the screen shows there, and patient waits for
# it. X, Y, WIDTH and HEIGHT are the game's window (`xdotool getwindowgeometry --shell`).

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
# The screen's SIZE x SIZE pixels from the game's (x, y), as 0xRRGGBB numbers.
pixels_at() {
  # shellcheck disable=SC2046
  "$python" - $(at "$1" "$2") "$3" <<'PY'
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
x, y, size = map(int, sys.argv[1:])
display = x11.XOpenDisplay(None)
image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, size, size, 0xFFFFFFFF, 2)
print(*(x11.XGetPixel(image, i, j) & 0xFFFFFF for j in range(size) for i in range(size)))
PY
}
# Whether the screen's pixel under the game's (x, y) is the green of an Ok button.
green_at() {
  local pixel r g b
  pixel=$(pixels_at "$1" "$2" 1)
  ((r = pixel >> 16 & 255, g = pixel >> 8 & 255, b = pixel & 255))
  ((g > 120 && g > r + 30 && g > b + 30))
}
# Whether it is the red of a Skip or Cancel button.
red_at() {
  local pixel r g b
  pixel=$(pixels_at "$1" "$2" 1)
  ((r = pixel >> 16 & 255, g = pixel >> 8 & 255, b = pixel & 255))
  ((r > 150 && r > g + 80 && r > b + 100))
}

# Polls COMMAND... for up to SECONDS; fails when it never succeeds.
await() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 4))); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}
# Clicks the game's (x, y) until the screen shows CONDITION..., a few seconds a try:
# Continue takes no click until the title has been told that loading ended.
click_until() {
  local x=$1 y=$2
  shift 2
  for _ in $(seq 10); do
    click "$x" "$y" 0
    await 3 "$@" && return 0
  done
  return 1
}
not() { ! "$@"; }
# The mean brightness (0 to 255) of the game's picture on the screen, from every fourth
# pixel of every fourth row.
brightness() {
  # shellcheck disable=SC2046
  "$python" - $(at 0 0) $(at 1024 768) <<'PY'
import ctypes, sys
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x0, y0, x1, y1 = map(int, sys.argv[1:])
display = x11.XOpenDisplay(None)
image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x0, y0, x1 - x0, y1 - y0, 0xFFFFFFFF, 2).contents
assert image.bits_per_pixel == 32
pixels = ctypes.string_at(image.data, image.bytes_per_line * image.height)
total = count = 0
for y in range(0, image.height, 4):
    row = pixels[y * image.bytes_per_line:y * image.bytes_per_line + image.width * 4]
    for channel in range(3):  # blue, green, red of each fourth pixel
        samples = row[channel::16]
        total += sum(samples)
        count += len(samples)
print(total // count)
PY
}
