#!/usr/bin/env bash
# The waits of the X tests: a wait ends as soon as its condition holds; a wait whose tries
# are slow, as every try is on a loaded machine, still gives up by the clock, after at
# least two tries, and says what it waited for, how long and how often it tried.
set -euo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/await.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}
# Seconds since `start`, from the clock.
elapsed() { echo $(((${EPOCHREALTIME/[.,]/} - start) / 1000000)); }
# A try that takes two seconds, as starting an interpreter can on a busy machine, and fails.
slow_failure() {
  sleep 2
  return 1
}
# A try that takes two seconds and holds from the second try on.
slow_then_ready() {
  sleep 2
  [[ -e $folder/tried ]] && return 0
  touch "$folder/tried"
  return 1
}

# A condition that comes true after a second.
start=${EPOCHREALTIME/[.,]/}
(sleep 1 && touch "$folder/ready") &
await 60 test -e "$folder/ready" || fail "the wait missed a condition that came true"
(($(elapsed) < 30)) || fail "the wait went on $(elapsed) s after its condition held"

# Slow tries: four seconds by the clock, not a count of tries that would take ten times as
# long; the bound is wide for a loaded machine, and far below what a count would take.
start=${EPOCHREALTIME/[.,]/}
if await 4 slow_failure 2>"$folder/said"; then fail "a wait whose condition never held succeeded"; fi
(($(elapsed) >= 4)) || fail "the wait gave up after $(elapsed) s of 4"
(($(elapsed) < 20)) || fail "the wait of 4 s went on for $(elapsed) s"
grep -Eq '^waited [0-9]+ s \([0-9]+ tries\) for: slow_failure$' "$folder/said" ||
  fail "the failed wait did not say what it waited for: $(cat "$folder/said")"

# A single try longer than the whole wait is followed by one more.
await 1 slow_then_ready 2>"$folder/said" || fail "the wait of 1 s made a single try of 2 s: $(cat "$folder/said")"

# The quiet wait says nothing and leaves its account for the caller.
if await_quietly 1 false 2>"$folder/said"; then fail "a quiet wait for false succeeded"; fi
[[ ! -s $folder/said ]] || fail "the quiet wait said: $(cat "$folder/said")"
[[ $awaited == *"for: false" ]] || fail "the quiet wait left no account: ${awaited:-}"

# A process's end.
sleep 1 &
await 30 ended $! || fail "the end of a process was not seen"
echo "passed"
