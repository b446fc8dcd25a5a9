#!/usr/bin/env bash
# Takes one picture of each screen and window of the game, on a virtual X server:
#   scripts/screens.sh [OUT] [PROGRAM]
# OUT (default ./screens) receives NAME.png per screen; PROGRAM defaults to build/bin/mivo.
# The game runs with a fresh user-data folder; a new player "Ann" plays a new game. Deep
# screens are reached with the game's debug keys (Ctrl+Alt+D, then F12 on the board; the
# board's Ctrl+digit and Up clear stages for the map and the later comics), and every
# picture is the game's own screenshot (F11), so it holds exactly the game's frame. The
# game-over screen is not shot: nothing in the game leads to it; nor is the secret window
# that a board's last run opens before the level's end, which no key leads to (the board's
# level-end test pictures it).
# The game draws in software (its stored 3D choice is off): the pictures do not depend on
# the machine's OpenGL. Exits 77 when Xvfb, xdotool or python3 is missing. With
# SCREENS_UNTIL=NAME it stops after the picture NAME. With SCREENS_MEMORY=FILE the game's
# memory is added to FILE at every picture and on the boards of the sixth and tenth stages,
# one line a point: its resident size, its peak so far, and the anonymous (heap) and
# file-backed parts of the resident size, in MB, from /proc.
#
# The script never waits by the clock alone: after each step it takes screenshots until the
# screen has changed and then until it has come to rest, or until the button it needs next
# is on the screen, so that a slow machine only makes it slower. Where a window's place
# depends on the board (tips), its green button is found on the screenshot, and the board's
# own hint arrow shows the move that charges the bonuses.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-screens}")
program=$(realpath -m "${2:-$here/build/bin/mivo}")
[[ -z ${SCREENS_MEMORY:-} ]] || SCREENS_MEMORY=$(realpath -m "$SCREENS_MEMORY")

[[ -x $program ]] || { echo "screens: no program at $program"; exit 1; }
# Exactly the game's size: full screen then covers the whole X screen, and the mouse lands
# where the game draws.
source "$here/scripts/virtual-desktop.sh"
virtual_desktop 1024x768 xdotool python3 -- "$0" "$@"

source "$here/scripts/private-home.sh"
source "$here/scripts/await.sh"
mkdir -p "$XDG_DATA_HOME" "$out"
# The game's debug output comes to its log here too: the script waits for its lines.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MIVO_DEBUG_STDERR=1
cd "$(dirname "$program")"

fail() {
  echo "screens: FAILED: $*"
  [[ -f $home/game.log ]] && tail -20 "$home/game.log"
  [[ -f $home/frame.png ]] && cp "$home/frame.png" "$out/failed.png" && echo "screens: the last screen is $out/failed.png"
  exit 1
}

# What the script reads off a screenshot, decoded by the PNG library the game itself uses.
cat >"$home/look.py" <<'PY'
import ctypes, sys

class PngImage(ctypes.Structure):
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]

def load(path):
    libpng = ctypes.CDLL("libpng16.so.16")
    image = PngImage(version=1)
    if not libpng.png_image_begin_read_from_file(ctypes.byref(image), path.encode()):
        sys.exit("look: cannot read " + path)
    image.format = 2  # RGB, 8 bits a channel
    pixels = ctypes.create_string_buffer(image.width * image.height * 3)
    if not libpng.png_image_finish_read(ctypes.byref(image), None, pixels, 0, None):
        sys.exit("look: cannot decode " + path)
    return image.width, image.height, pixels.raw

def changed(a, b, block=8):
    """The share of block x block squares in which two pictures differ."""
    w, h, pa = load(a)
    w2, h2, pb = load(b)
    if (w, h) != (w2, h2):
        return 1.0
    stride, span, marked = w * 3, block * 3, set()
    for y in range(h):
        row = y * stride
        if pa[row:row + stride] == pb[row:row + stride]:
            continue
        for x in range(0, stride, span):
            if pa[row + x:row + x + span] != pb[row + x:row + x + span]:
                marked.add((y // block, x))
    return len(marked) / (-(-h // block) * -(-w // block))

def buttons(path):
    """Colour, centre and width of each green or red button: runs of the button's colour at
    least 60 pixels long, on rows no more than 20 apart (the caption breaks its own rows)."""
    w, h, p = load(path)
    colours = {
        "green": lambda r, g, b: g >= 90 and g - r >= 35 and g - b >= 45,
        "red": lambda r, g, b: r >= 120 and r - g >= 60 and r - b >= 70,
    }
    for name, inside in colours.items():
        clusters = []
        for y in range(0, h, 2):
            runs, start, end = [], None, None
            for x in range(0, w + 2, 2):
                i = (y * w + x) * 3
                if x < w and inside(p[i], p[i + 1], p[i + 2]):
                    start, end = (x if start is None else start), x
                elif start is not None:
                    if end - start >= 60:
                        runs.append((start, end))
                    start = None
            for x0, x1 in runs:
                for c in clusters:
                    if y - c[3] <= 20 and c[0] <= x1 and x0 <= c[1]:
                        c[0], c[1], c[3] = min(c[0], x0), max(c[1], x1), y
                        break
                else:
                    clusters.append([x0, x1, y, y])
        for x0, x1, y0, y1 in clusters:
            if y1 - y0 >= 10:
                print(name, (x0 + x1) // 2, (y0 + y1) // 2, x1 - x0 + 2)

def hint(path):
    """The two cells of the move the board's hint arrow shows: the arrow, steel blue with a
    head at each end, is centred between them; the board's cells are 50 pixels from (177, 103)."""
    w, h, p = load(path)
    def steel(x, y):
        i = (y * w + x) * 3
        return abs(p[i] - 140) <= 12 and abs(p[i + 1] - 175) <= 12 and abs(p[i + 2] - 191) <= 12
    points = [(x, y) for y in range(103, 603) for x in range(177, 977) if steel(x, y)]
    bins = {}
    for x, y in points:
        bins[(x // 25, y // 25)] = bins.get((x // 25, y // 25), 0) + 1
    if not bins or max(bins.values()) < 150:
        sys.exit(1)  # no arrow (the odd steel-blue pixel of a chip is no arrow)
    bx, by = max(bins, key=bins.get)
    near = [(x, y) for x, y in points if abs(x - bx * 25 - 12) <= 45 and abs(y - by * 25 - 12) <= 45]
    def middle(values):
        counts = {}
        for v in values:
            counts[v] = counts.get(v, 0) + 1
        dense = [v for v, n in counts.items() if n >= 10]
        return (min(dense) + max(dense)) // 2
    x, y = middle([q[0] for q in near]), middle([q[1] for q in near])
    if min((x - 177) % 50, 50 - (x - 177) % 50) < 13:  # on a column border: a move sideways
        print(x - 25, y, x + 25, y)
    else:
        print(x, y - 25, x, y + 25)

def lit(path, x0, y0, x1, y1):
    """The share of the pixels of the box x0..x1 x y0..y1 that are not black."""
    w, h, p = load(path)
    pixels = [(y * w + x) * 3 for y in range(y0, y1) for x in range(x0, x1)]
    return sum(1 for i in pixels if max(p[i], p[i + 1], p[i + 2]) > 40) / len(pixels)

command = sys.argv[1]
if command == "changed":
    print("%.5f" % changed(sys.argv[2], sys.argv[3]))
elif command == "buttons":
    buttons(sys.argv[2])
elif command == "hint":
    hint(sys.argv[2])
elif command == "lit":
    print("%.5f" % lit(sys.argv[2], *map(int, sys.argv[3:7])))
PY
# The interpreter itself: a version manager's wrapper would cost a second a call.
python=$(python3 -c 'import sys; print(sys.executable)')
look() { "$python" "$home/look.py" "$@"; }

# Software drawing, chosen as the options window stores it.
mkdir -p "$XDG_CONFIG_HOME/mivo-settings/SOFTWARE"
echo 'dword "Is3D" 0' >"$XDG_CONFIG_HOME/mivo-settings/SOFTWARE/Orvelle.settings"

"$program" >"$home/game.log" 2>&1 &
game=$!
window_shown() {
  ended "$game" && fail "the game ended at start"
  window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -1) && [[ -n $window ]]
}
await 60 window_shown || fail "the game's window did not show"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# -- Looking at the screen --

# Every wait gives up after this many seconds: long enough for a loaded machine.
patience=${SCREENS_PATIENCE:-60}
# At rest: two screenshots 0.3 s apart differ in at most this share of their 8 x 8 squares
# (a flickering candle or a moving clock hand is rest), or in at most the steady share three
# times in a row (the board's candle chips and clock never stop). Changed: more than moved.
still=0.004
steady=0.03
moved=0.01
frame=$home/frame.png # the screen as last seen

# The game's screenshot (F11) into $1. The folder holds at most one picture, taken away as
# soon as it shows: the game gives a picture its name only once it is whole.
grab() {
  local started=$SECONDS file
  kill -0 "$game" 2>/dev/null || fail "the game ended"
  xdotool key F11
  while ((SECONDS - started < patience)); do
    file=$(find "$XDG_DATA_HOME" -path '*_screenshots/image*.png' 2>/dev/null | head -1)
    if [[ -n $file ]]; then
      mv "$file" "$1"
      return 0
    fi
    sleep 0.1
  done
  fail "no screenshot (are the debug keys on?)"
}

above() { awk -v share="$1" -v limit="$2" 'BEGIN { exit !(share > limit) }'; }
differs() { above "$(look changed "$1" "$2")" "$3"; }

# Screenshots until two in a row are alike, or until small changes have gone on for a while;
# the last is $frame.
settle() {
  local started=$SECONDS share small=0
  grab "$frame"
  while ((SECONDS - started < patience)); do
    sleep 0.3
    grab "$home/next.png"
    share=$(look changed "$frame" "$home/next.png")
    mv "$home/next.png" "$frame"
    above "$share" "$still" || return 0
    if above "$share" "$steady"; then small=0; elif ((++small >= 3)); then return 0; fi
  done
  echo "screens: the screen did not come to rest; taken as it moves"
}

# Screenshots until one differs from $frame (how the screen looked before the last step),
# then until it rests.
changes() {
  local started=$SECONDS
  while ((SECONDS - started < patience)); do
    grab "$home/next.png"
    if differs "$frame" "$home/next.png" "$moved"; then
      settle
      return 0
    fi
    sleep 0.2
  done
  fail "nothing happened after: $*"
}

# The centre "x y" of a button on the screen as last seen: its colour (green or red), its
# width between $2 and $3 pixels, and its centre in the box $4..$6 x $5..$7 (the whole
# screen by default).
button() {
  look buttons "$frame" | awk -v colour="$1" -v w0="$2" -v w1="$3" -v x0="${4:-0}" -v y0="${5:-0}" \
    -v x1="${6:-1024}" -v y1="${7:-768}" \
    '$1 == colour && $4 >= w0 && $4 <= w1 && $2 >= x0 && $2 <= x1 && $3 >= y0 && $3 <= y1 { print $2, $3; exit }'
}

# Screenshots until such a button shows (the arguments of button), then until rest.
await_button() {
  local started=$SECONDS
  while ((SECONDS - started < patience)); do
    settle
    [[ -n $(button "$@") ]] && return 0
  done
  fail "no $1 button $* on the screen"
}

# -- Acting --

# The move the board's hint arrow shows (it comes after a while without a move), made.
hint_move() {
  local started=$SECONDS move x1 y1 x2 y2
  until move=$(look hint "$frame"); do
    ((SECONDS - started < patience)) || fail "the board showed no hint"
    sleep 0.3
    grab "$frame"
  done
  read -r x1 y1 x2 y2 <<<"$move"
  xdotool mousemove "$x1" "$y1" click 1 && sleep 0.3
  press "$x2" "$y2"
}

# The screen as it is now, then a click at (x, y), then the change it brings.
press() {
  grab "$frame"
  xdotool mousemove "$1" "$2" click 1
  changes "click at $1,$2"
}
key() {
  grab "$frame"
  xdotool key "$1"
  changes "key $1"
}
# A click on the button that button finds with these arguments.
press_button() {
  local at
  at=$(button "$@")
  [[ -n $at ]] || fail "no $1 button $*"
  # shellcheck disable=SC2086
  press $at
}
# Tip windows open where the board or the room needs them: each one's Ok (a green button
# 110 pixels wide) is pressed until none is left.
close_tips() {
  local at
  for _ in 1 2 3 4; do
    settle
    at=$(button green 100 125)
    [[ -n $at ]] || return 0
    # shellcheck disable=SC2086
    press $at
  done
}

# The game's memory at the point $1, as SCREENS_MEMORY asks.
memory() {
  [[ -n ${SCREENS_MEMORY:-} ]] || return 0
  awk -v point="$1" '{ kb[$1] = $2 }
    END { printf "%-16s rss %6.1f peak %6.1f anon %6.1f file %6.1f\n", point, kb["VmRSS:"] / 1024,
          kb["VmHWM:"] / 1024, kb["RssAnon:"] / 1024, kb["RssFile:"] / 1024 }' "/proc/$game/status" >>"$SCREENS_MEMORY"
}

# A move or a used bonus that wins a reward shows the rewards at once, with their Ok at the
# foot: whether they show now, once the screen rests.
rewards_shown() {
  settle
  [[ -n $(button green 150 170 400 660 620 740) ]]
}

# The screen as last seen kept as the picture $1.
keep() {
  memory "$1"
  cp "$frame" "$out/$1.png"
  echo "screens: $1 (${SECONDS} s)"
  if [[ $1 == "${SCREENS_UNTIL:-}" ]]; then exit 0; fi
}
shot() {
  settle
  keep "$1"
}
# Both characters of a comic have slid in: the black screen is lit where their bodies stand,
# on either side below the phone.
both_characters_in() {
  above "$(look lit "$frame" 120 620 280 700)" 0.9 && above "$(look lit "$frame" 744 620 904 700)" 0.9
}
# A comic types its bubble a letter every few frames, too small a change to keep the screen
# from resting. Its picture waits until both characters are in, then a press on the comic
# shows the bubble's text whole, and the next frame is the picture: the text then stays for
# its pause.
comic_shot() {
  for _ in 1 2 3 4 5 6; do
    both_characters_in && break
    changes "a character of the comic sliding in"
  done
  both_characters_in || fail "the comic's characters did not both come in"
  xdotool mousemove 512 60 click 1
  grab "$frame"
  keep "$1"
}

# -- The screens --

# The debug keys (F11 among them) once the window takes keys.
debug_keys_on() {
  local tries
  for tries in 1 2 3 4 5 6; do
    xdotool key ctrl+alt+d
    for _ in 1 2 3 4 5 6 7 8; do
      xdotool key F11 && sleep 2
      if [[ -n $(find "$XDG_DATA_HOME" -path '*_screenshots/image*.png' 2>/dev/null) ]]; then
        find "$XDG_DATA_HOME" -path '*_screenshots/image*.png' -delete
        return 0
      fi
    done
  done
  fail "the debug keys did not come on"
}
debug_keys_on
shot logos
# The title once loading has ended: the game logs it, and Continue shows.
started=$SECONDS
until grep -q "Resource Loading Time" "$home/game.log"; do
  ((SECONDS - started < 3 * patience)) || fail "loading did not end"
  sleep 0.5
done
shot title
press 512 668 # Continue: the first start asks for a player
shot new_player
xdotool type --delay 50 Ann
key Return
shot main_menu
press 512 484 # Options
shot options
press 512 524 # its Ok
press 660 68  # Change player
shot users
press 648 544 # its Cancel
press 512 418 # Help
shot help
for _ in 1 2 3; do press 512 570; done # Next, to the last page
key Escape # the quit question
shot quit
press 602 447 # its Cancel
press 512 204 # Play: a new game begins with its comic
comic_shot comic
press 954 733 # Skip: the first board, which introduces its bonus
# The first board's opening windows one after the other: the bonus the stage introduces,
# then, once that window is closed, the first tip; a tip never opens over another window.
await_button green 150 170 # the bonus window's Ok
shot bonus_unlock
[[ -z $(button green 100 125) ]] || fail "a tip opened over the bonus window"
press_button green 150 170
await_button green 100 125 # the tip's Ok
shot tip
close_tips
[[ -z $(button green 150 170) ]] || press_button green 150 170
xdotool mousemove 600 740
shot board
xdotool key F12 && sleep 0.5 # the board's developer keys
xdotool key b && sleep 0.5   # every bonus unlocked,
key n                        # and charged to one point short
shot board_bonuses
# The board's hint arrow shows a move; made, it charges the bonuses.
hint_move
close_tips
if rewards_shown; then key Escape; fi
press 245 650 # the knife, armed
xdotool mousemove 530 380
shot bonus_armed
xdotool click 1 && sleep 0.3 # used on a chip: its flight, at once
grab "$frame"
keep bonus_running
close_tips
rewards_shown || key F7
shot reward
xdotool mousemove 192 260 # the first medal: its plate tells what it counts
shot reward_hint
key Escape
key F9 # the picture puzzle of the secret map
shot puzzle
close_tips
press_button green 150 170 # Later
key F1 # a secret piece found
shot secret
press_button green 150 170
press 848 734 # Look: the restaurant behind the board
shot restaurant_view
press 848 734
# The time runs out: F3 with the debug keys off for a moment, since with them F3 also
# turns the frame counter on.
xdotool key ctrl+alt+d && sleep 0.3
xdotool key F3 && sleep 0.3
xdotool key ctrl+alt+d && sleep 0.3
await_button green 150 170
shot penalty
press_button green 150 170
close_tips
# A move that scores, so that the level's window has points to count, then the board cleared
# (F6): the first time, the window offers the shop alone, and once the money is counted its
# first tip points at the goals.
hint_move
close_tips
if rewards_shown; then key Escape; fi
key F6
await_button green 100 125 # the tip's Ok (the shop button waits for the tip to go: the finder
shot level_complete        # takes the tip's frame for part of it)
close_tips
await_button red 170 190
press_button red 170 190
await_button green 160 180 820 0 1024 100 # the room's Leave
shot room
close_tips
press_button green 160 180 820 0 1024 100 # Leave: the next board
close_tips
# The rewards a cleared stage earns show first, each in its window with an Ok at the foot.
close_rewards() {
  for _ in 1 2 3 4; do
    [[ -n $(button green 150 170 400 660 620 740) ]] || return 0
    press_button green 150 170 400 660 620 740
  done
}
# Ctrl with a key, Ctrl held for several frames: the game reads Ctrl's state as it comes and
# the key later, with the frame's other input.
ctrl_key() {
  grab "$frame"
  xdotool keydown ctrl && sleep 0.5
  xdotool key "$1" && sleep 0.5
  xdotool keyup ctrl
  changes "key ctrl+$1"
}
# The board cleared by a developer key ("$@"), with the stage's goals met: the map follows.
stage_cleared() {
  "$@"
  close_rewards
  await_button green 165 190 # the level's Ok
  press_button green 165 190
  await_button green 150 170 820 680 1024 768 # the map's Next
}
# The stage jumps to the fifth with its goals met (Ctrl and a digit): the map's Next after
# it leads to the second comic.
stage_cleared ctrl_key 5
shot map
press 910 723 # Next
comic_shot comic2
press 954 733 # Skip: a board of the sixth stage
close_tips
memory board6
# The ninth stage cleared, then the tenth (Up meets a stage's goals): the map's Next after
# the tenth leads to the third comic.
stage_cleared ctrl_key 9
press 910 723
close_tips
memory board10
stage_cleared key Up
press 910 723
comic_shot comic3
memory end
echo "screens: written to $out"
