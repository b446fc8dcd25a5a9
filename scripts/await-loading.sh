# Sourced by the scripts and tests that start the game as a player would.
# `await_loading LOG PID` waits until the game (process PID, its output in LOG) has logged
# that loading ended; when the game ends first, or loading takes over two minutes by the
# clock, it says which on stdout and returns 1.
await_loading() {
  local log=$1 game=$2 started=$SECONDS
  until grep -q "Resource Loading Time" "$log"; do
    if ! kill -0 "$game" 2>/dev/null; then
      echo "the game ended while loading"
      return 1
    fi
    if ((SECONDS - started >= 120)); then
      echo "loading did not end in $((SECONDS - started)) s"
      return 1
    fi
    sleep 0.3
  done
}
