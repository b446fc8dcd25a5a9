#!/usr/bin/env bash
# Installs every Debian package the project builds, tests, benchmarks and fuzzes with.
# Packages already present are skipped, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  # the encoder of the test MP3's generator (tools/soundfixtures)
  libmp3lame-dev
  # libraries the program links
  libmpg123-dev libopenmpt-dev
  zlib1g-dev libpng-dev libjpeg-dev libogg-dev libvorbis-dev
  libsdl2-dev libx11-dev libxss-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  fonts-dejavu-extra libopenjp2-7-dev
  # the content generator's colour emoji face for icons (its lettering uses DejaVu above)
  fonts-noto-color-emoji
  # a virtual X server to see the program in a window on a machine without a screen, the
  # scripted X input of the end-to-end test, a window manager for the full-screen test, and
  # the interpreter of the X tests' small window and pixel probes
  xvfb xdotool openbox python3
  # an X server whose screens can be switched on while a program runs (its dummy video
  # driver's outputs, through xrandr), for the test of a screen added to the desktop and moved
  xserver-xorg-video-dummy x11-xserver-utils
  # a faster clock for the program's replay of a demo longer than a test may take
  faketime
  # the stacks of every thread of a test's program that hangs, written into the test's output
  gdb
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if ((EUID != 0)); then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
