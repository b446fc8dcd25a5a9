#!/usr/bin/env bash
# A session as a player meets it, on a virtual X server with scripted X input:
#   1. start with "-recnum", move, click and type, then end the program as the desktop
#      does (SIGTERM closes its windows): it exits with 0 and the numbered demo exists in
#      the data folder, which the first run had to make;
#   2. "-playnum=1" plays that recording back and ends by itself at its recorded close;
#   3. with a report address configured, "-record -crash" faults on purpose: the reporter's
#      window "Fatal Error!" comes up, a description is typed into it and "Send Report"
#      clicked, and the address receives the report text, the description and the demo.
#   SessionEndToEndTest.sh PROGRAM HTTP_SINK
# Skipped (77) without xvfb-run or xdotool.
set -euo pipefail
program=$1
sink=$2

source "$(dirname "$0")/../../../../scripts/virtual-desktop.sh"
virtual_desktop 1280x1024 xdotool -- "$0" "$@"

source "$(dirname "$0")/../../../../scripts/private-home.sh"
source "$(dirname "$0")/../../../../scripts/await.sh"
# The programs' debug output comes to their logs, shown when a step fails.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
cd "$home"
data=$XDG_DATA_HOME/MivoSession
settings=$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/MivoSession.settings

# A failure names its step and shows the end of each program's output.
fail() {
  echo "FAILED: $*"
  for log in "$home"/*.log; do [[ -e $log ]] && { echo "--- ${log##*/}"; tail -n 40 "$log"; }; done
  exit 1
}
# The visible window named exactly $1, when there is one; its id in `id`.
shows_window() { id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [[ -n $id ]]; }
# The id of the visible window named exactly $1, waiting at most 30 s.
find_window() {
  await 30 shows_window "$1" && echo "$id"
}
# Waits at most 60 s for process $1 and checks its exit code against $2.
expect_exit() {
  local code=0
  await 60 ended "$1" || fail "$3: still running"
  wait "$1" || code=$?
  ((code == $2)) || fail "$3: exit code $code, not $2"
}

# 1. Record.
"$program" -recnum=3 >record.log 2>&1 &
recorder=$!
window=$(find_window "Mivo Session") || fail "the recording's window did not show"
xdotool mousemove --window "$window" 100 100 click 1 mousemove --window "$window" 220 140 key a
sleep 1
kill -TERM "$recorder"
expect_exit "$recorder" 0 "recording"
[[ -s $data/mivoapp1.dmo ]] || fail "no demo $data/mivoapp1.dmo"

# 2. Play it back with the other switch.
"$program" -playnum=1 >play.log 2>&1 &
expect_exit $! 0 "playback"

# 3. Crash on purpose and send the report.
"$sink" port request &
await 30 test -s port || fail "the HTTP sink did not start"
printf 'sz "CrashReportServer" "127.0.0.1:%s"\n' "$(cat port)" >>"$settings"

"$program" -record -crash >crash.log 2>&1 &
crashed=$!
window=$(find_window "Fatal Error!") || fail "the reporter's window did not show"
grep -q "^Exception: Access Violation" crash.txt || fail "crash.txt: $(head -c 200 crash.txt)"
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool type --delay 30 "It crashed at the start"
# "Send Report": the left button of the reporter's bottom row.
xdotool mousemove --window "$window" 149 382 click 1
await 30 test -s request || fail "no report arrived"
grep -q $'name="usertext"\r$' request || fail "no description part"
grep -q '^It crashed at the start' request || fail "the typed description is missing"
grep -q '^Exception: Access Violation' request || fail "the report text is missing"
grep -q 'name="demofile"' request || fail "the demo is not attached"
expect_exit "$crashed" 139 "crashed program"
echo "session recorded, played back, crashed and reported"
