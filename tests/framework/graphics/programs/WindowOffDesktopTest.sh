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
source "$(dirname "$0")/PlacePictureWindow.sh"
test_case=$manager

if [[ $manager == openbox ]]; then
  start_window_manager
fi

start_place_picture "$program"
xdotool mousemove 1279 1023

shows_at 100 100
shows_at 600 600
shows_at -300 -200
shows_at 100 100
echo "passed ($manager)"
