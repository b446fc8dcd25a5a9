# Sourced, once `virtual_desktop` has run, by the tests that start the game on a virtual X
# server as a player would, one case each (`manager`: none or openbox): a home of their own
# (scripts/private-home.sh), the wait for loading (scripts/await-loading.sh) and the waits
# by the clock (scripts/await.sh), the game's output in `log`, and `fail`, which says what
# went wrong and shows the end of that output.
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/private-home.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/await-loading.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/await.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
log=$home/game.log

fail() {
  echo "FAILED ($manager): $*"
  tail -n 30 "$log"
  exit 1
}
