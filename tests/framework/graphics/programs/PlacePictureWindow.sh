# Sourced by the X tests of PlacePictureApp, after scripts/private-home.sh. `start_place_picture
# PROGRAM` starts the program on SDL's X11 driver in `home` with its output in `log`, and
# finds its window; `shows_at X Y` moves the window there and waits until the desktop shows
# its picture one to one where the window lies on it (PlacePictureShown.py). `fail TEXT` ends
# the test with the text, the case's name (`test_case`, when set) and the program's output.

source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/await.sh"
place_picture_check=$(dirname "${BASH_SOURCE[0]}")/PlacePictureShown.py
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
log=$home/program.log

fail() {
  echo "FAILED${test_case:+ ($test_case)}: $*"
  tail -n 30 "$log"
  exit 1
}

start_place_picture() {
  (cd "$home" && exec "$1") >"$log" 2>&1 &
  pid=$!
  find_window
}

# The program's visible window, within 30 seconds of its start on a busy machine; SDL may
# make its X window anew (for a renderer).
find_window() {
  await 30 shows_window || fail "no window"
}
shows_window() {
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [[ -n $window ]]
}

# Looks for 30 seconds, and at least three times: on a busy machine a look may take seconds.
shows_at() {
  local x=$1 y=$2 result start=$SECONDS tries=0
  xdotool windowmove "$window" "$x" "$y"
  while ((SECONDS - start < 30 || tries < 3)); do
    find_window
    if result=$(python3 "$place_picture_check" "$window" 2>&1); then
      echo "moved to $x,$y: $result"
      return 0
    fi
    ((++tries))
    sleep 0.25
  done
  fail "moved to $x,$y: $result"
}
