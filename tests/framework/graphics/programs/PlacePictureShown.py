# Compares what the X desktop shows of a window of PlacePictureApp with the picture, where the
# window's client area lies on the desktop (the root window, as large as all screens
# together). Prints what it found and succeeds when every such pixel tells its own place in
# the window.
#   python3 PlacePictureShown.py WINDOW
# The rows are built and compared as bytes: a pixel at a time in Python takes seconds for a
# desktop of two screens.
import ctypes
import sys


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


def size_of(display, drawable):
    child, unused = ctypes.c_ulong(), [ctypes.c_int(), ctypes.c_int()]
    size = [ctypes.c_uint() for _ in range(4)]
    x11.XGetGeometry(display, drawable, ctypes.byref(child), *map(ctypes.byref, unused), *map(ctypes.byref, size))
    return size[0].value, size[1].value


window = int(sys.argv[1])
display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)
at_x, at_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(at_x), ctypes.byref(at_y), ctypes.byref(child))
left, top = at_x.value, at_y.value
width, height = size_of(display, window)
screen_width, screen_height = size_of(display, root)
image = x11.XGetImage(display, root, 0, 0, screen_width, screen_height, 0xFFFFFFFF, 2).contents
assert image.bits_per_pixel == 32 and image.byte_order == 0
rows = ctypes.string_at(image.data, image.bytes_per_line * screen_height)

# A pixel of the picture at (x, y) is, as the bytes blue, green, red, unused:
# x / 256 + 16 x (y / 256), y mod 256, x mod 256, 0.
x0, y0 = max(left, 0), max(top, 0)
x1, y1 = min(left + width, screen_width), min(top + height, screen_height)
columns = range(x0 - left, x1 - left)
reds = bytes(cx & 0xFF for cx in columns)
blues = bytes(cx >> 8 for cx in columns)
wrong_rows = 0
first = None
for sy in range(y0, y1):
    cy = sy - top
    want = bytearray(4 * len(columns))
    want[2::4] = reds
    want[1::4] = bytes([cy & 0xFF]) * len(columns)
    want[0::4] = blues.translate(bytes((v | (cy >> 8) << 4) & 0xFF for v in range(256)))
    shown = bytearray(rows[sy * image.bytes_per_line + 4 * x0:sy * image.bytes_per_line + 4 * x1])
    shown[3::4] = bytes(len(columns))
    if shown != want:
        wrong_rows += 1
        if first is None:
            at = next(i for i in range(0, len(want), 4) if shown[i:i + 4] != want[i:i + 4])
            word = lambda b: b[at + 2] << 16 | b[at + 1] << 8 | b[at]
            first = (x0 - left + at // 4, cy, word(shown), word(want))
shown_rows = y1 - y0
print(f"at {left},{top} on {screen_width}x{screen_height}: {shown_rows - wrong_rows} of {shown_rows} visible rows "
      f"of {len(columns)} pixels right", end="")
print(f"; first wrong at {first[0]},{first[1]}: {first[2]:06x} for {first[3]:06x}" if first else "")
sys.exit(1 if wrong_rows or not shown_rows or not columns else 0)
