#!/usr/bin/env bash
# A screen added to the desktop while the program runs, then moved, on an X server whose
# dummy video driver has a screen for each of its outputs: the program's window, moved from
# the first screen to where the next one is then switched on, shows its picture there one
# to one, as it did on the first; and again where that screen is then moved to.
#   WindowOnAddedScreenTest.sh PROGRAM
# Skipped (77) without the X server's dummy driver, xrandr, xdotool or python3, or where
# that X server does not start. (A virtual X server's screens with Xinerama are fixed at its
# start and are not outputs one can switch on.)
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")

skip() {
  echo "$*: skipped"
  exit 77
}
xorg=/usr/lib/xorg/Xorg
[[ -x $xorg && -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]] || skip "the X server's dummy driver is not installed"
for tool in xrandr xdotool python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

source "$here/../../../../scripts/private-home.sh"
source "$here/PlacePictureWindow.sh"

# One screen of 1280 x 1024 on output DUMMY0, and room beside it or below it for a second.
# No input devices are looked for: the test's input comes through XTEST.
cat >"$home/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1280x1024"
    Virtual 2304 1792
  EndSubSection
EndSection
CONF
# The server itself, not the wrapper that lets only the console's user start it; sharing the
# virtual terminal it was started from, it never takes the machine's console. It writes its
# display number once it takes connections.
"$xorg" -displayfd 3 -config "$home/xorg.conf" -logfile "$home/xorg.log" -sharevts -novtswitch -noreset \
  -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
server=$!
server_answered() { [[ -s $home/display ]] || ended "$server"; }
await 30 server_answered || true
if [[ ! -s $home/display ]]; then
  grep -F '(EE)' "$home/xorg.log" 2>/dev/null | tail -n 5 || true
  skip "the X server with the dummy driver did not start"
fi
export DISPLAY=:$(head -1 "$home/display")

start_place_picture "$program"
xdotool mousemove 1279 1023
shows_at 100 100

# Off the desktop, where the new screen comes: the program goes on presenting its picture
# (once a second at least, and when the window is exposed) and must reach the new screen.
xdotool windowmove "$window" 1280 0
xrandr --addmode DUMMY1 1024x768
xrandr --output DUMMY1 --mode 1024x768 --right-of DUMMY0
# The dummy driver tells that an output is connected only when the outputs are probed, as a
# desktop's display settings do after a change; plugging a real screen in tells it at once.
xrandr --query >/dev/null
shows_at 1280 0

# The same screen moved below the first: the window waits there first, as above.
xdotool windowmove "$window" 0 1024
xrandr --output DUMMY1 --below DUMMY0
xrandr --query >/dev/null
shows_at 0 1024
echo "passed: $(xrandr --listmonitors | tr '\n' ' ')"
