#!/usr/bin/env bash
# The start-up 3D test on a virtual X server: the probe alone makes its window and device
# there and answers with its record; and the game's first start with 3D chosen off (as the
# options window stores it) has the probe test the device, stores the result, and keeps no
# 3D driver (OpenGL's compiler and rasterizer) in its own process.
#   Probe3DOnXTest.sh PROBE GAME
# Skipped (77) without xvfb-run.
set -euo pipefail
probe=$(realpath "$1")
game_program=$(realpath "$2")

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1024x768 -- "$0" "$@"

source "$(dirname "$0")/../../../../scripts/private-home.sh"
source "$(dirname "$0")/../../../../scripts/await-loading.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
log=$home/game.log

fail() {
  echo "FAILED: $*"
  [[ -f $log ]] && tail -n 30 "$log"
  exit 1
}

"$probe" >"$home/record" || fail "the probe ended with $?"
[[ $(head -1 "$home/record") == "mivo-3d-test 1" ]] || fail "no record from the probe: $(head -c 200 "$home/record")"

mkdir -p "$XDG_CONFIG_HOME/mivo-settings/SOFTWARE"
echo 'dword "Is3D" 0' >"$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle.settings"
cd "$(dirname "$game_program")"
"$game_program" >"$log" 2>&1 &
game=$!
why=$(await_loading "$log" "$game") || fail "$why"

results=$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle/Test3D.settings
[[ -f $results ]] || fail "no stored 3D test result $(grep -m 1 '3D test process' "$log" || true)"
if grep -q '^sz "FailureReason" "3D test process' "$results"; then fail "the probe failed: $(cat "$results")"; fi
driver=$(grep -i -e libLLVM -e '_dri\.so' -e libgallium "/proc/$game/maps" | awk '{ print $6 }' | sort -u || true)
[[ -z $driver ]] || fail "the game's process holds the 3D driver: $driver"
echo "passed: the probe tested the device; the game holds no 3D driver"
