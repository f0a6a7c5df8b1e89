# Helpers shared by the window tests, sourced once BIN and OUT are set. A test waits for the state it
# needs (a picture on screen, a key in the saved data, the game gone), never for a fixed time: on a
# busy machine a fixed time is either too short or too long.

# The window's size; the headless game is laid out for the same one, and the reference picture has it.
WINDOW_SIZE=540x960
# How long any one state may take to come, in seconds: generous, for a loaded machine.
WAIT_LIMIT=${WINDOW_TEST_WAIT_LIMIT:-30}
SCRATCH=$(mktemp -d)

fail() {
  echo "$*"
  exit 1
}

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds; fails the test naming WHAT after WAIT_LIMIT.
# Five tries a second: often enough not to keep a test waiting, seldom enough to leave the game the CPU.
# Says how long each wait took, for a log that shows where a slow run spent its time.
wait_until() {
  local what=$1 deadline=$((SECONDS + WAIT_LIMIT)) began
  began=$(date +%s.%N)
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "gave up after $WAIT_LIMIT s waiting for $what"
    sleep 0.2
  done
  awk -v a="$began" -v b="$(date +%s.%N)" -v what="$what" 'BEGIN { printf "%.1f s for %s\n", b - a, what }'
}

# above A B / below A B: compares two numbers (the figures ImageMagick prints may be 1.5e+06).
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# --- The headless game: where things are at the window's size -----------------------------------

# driver_state LINE...: the headless game's state after the script lines.
driver_state() { printf '%s\n' "$@" dump | "$BIN" --headless --window "$WINDOW_SIZE" --script -; }

# button NAME LINE...: "x y", the centre of the named button in screen pixels after the script lines.
button() {
  local name=$1
  shift
  driver_state "$@" | python3 -c '
import json, sys
buttons = json.load(sys.stdin)["buttons"]
if sys.argv[1] not in buttons: sys.exit("the game shows no " + sys.argv[1])
print(" ".join(str(int(v)) for v in buttons[sys.argv[1]]))' "$name"
}

# button_rect NAME LINE...: "x0 y0 x1 y1", the named button's hit area, kept on the screen.
button_rect() {
  local name=$1
  shift
  driver_state "$@" | python3 -c '
import json, sys
state = json.load(sys.stdin)
widgets, w, h = state["widgets"], state["screen"]["w"], state["screen"]["h"]
if sys.argv[1] not in widgets: sys.exit("the game shows no " + sys.argv[1])
x0, y0, x1, y1 = widgets[sys.argv[1]]["rect"]
print(max(0, int(x0)), max(0, int(y0)), min(int(w), int(x1)), min(int(h), int(y1)))' "$name"
}

# block_positions: one "x y" line per block of level 1, where a finger would press it.
block_positions() {
  driver_state start until-play | python3 -c '
import json, sys
for b in json.load(sys.stdin)["blocks"]: print(int(b["screen"][0]), int(b["screen"][1]))'
}

# --- The screen --------------------------------------------------------------------------------

# grab X0 Y0 X1 Y1 INTO: a region of the screen, taken as it is now.
grab() { import -window root -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage "$5"; }
# shot NAME: the whole screen into $OUT/NAME.png; light compression, as it is taken mid-test.
shot() { import -window root -define png:compression-level=1 "$OUT/$1.png"; }
# cut PICTURE X0 Y0 X1 Y1 INTO: a region of a picture.
cut() { convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage "$6"; }
# differing A B: how many pixels of two pictures of one size differ more than a little.
differing() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 || true; }
# brightness PICTURE X Y: the mean brightness of a square around a point, 0..1.
brightness() { convert "$1" -crop 24x24+$(($2 - 12))+$(($3 - 12)) -colorspace Gray -format '%[fx:mean]' info:; }
# spread PICTURE: how much its brightness varies; about 0 for a blank screen.
spread() { convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:; }
# colour_box PICTURE COLOUR: "x0 y0 x1 y1" around every pixel near COLOUR; fails when there is none.
colour_box() {
  local box
  box=$(convert "$1" -fuzz 12% -fill black +opaque "$2" -fuzz 0 -fill white +opaque black -format '%@' info: 2>/dev/null)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  [ "$w" -gt 1 ] && [ "$h" -gt 1 ] || return 1
  echo "$x $y $((x + w)) $((y + h))"
}
# colour_count PICTURE COLOUR X0 Y0 X1 Y1: how many pixels of a region are near COLOUR.
colour_count() {
  convert "$1" -crop "$(($5 - $3))x$(($6 - $4))+$3+$4" +repage -fuzz 12% -fill black +opaque "$2" \
    -fuzz 0 -fill white +opaque black -format '%[fx:int(mean * w * h + 0.5)]' info:
}

# region_as X0 Y0 X1 Y1 PICTURE: the screen's region looks as in PICTURE (a whole screen) there: all
# but a fiftieth of its pixels alike, so another renderer's few odd pixels do not matter.
region_as() {
  local area=$((($3 - $1) * ($4 - $2))) as="$SCRATCH/as-$1-$2-$3-$4.ppm"
  [ -f "$as" ] || cut "$5" "$1" "$2" "$3" "$4" "$as"
  grab "$1" "$2" "$3" "$4" "$SCRATCH/now-region.ppm"
  below "$(differing "$SCRATCH/now-region.ppm" "$as")" $((area / 50))
}

# The buttons' colours, as the game's UI kit paints them.
PRIMARY='#FF9660' SUCCESS='#5CC878' ACCENT='#B478FA'

# colour_fills X0 Y0 X1 Y1 COLOUR: over half of the screen's region is near COLOUR, and just as much
# as at the previous call: a button of that colour has come there and stands still.
colour_fills() {
  local area=$((($3 - $1) * ($4 - $2))) was=$FILL_COUNT
  grab "$1" "$2" "$3" "$4" "$SCRATCH/now-region.ppm"
  FILL_COUNT=$(colour_count "$SCRATCH/now-region.ppm" "$5" 0 0 $(($3 - $1)) $(($4 - $2)))
  [ "$FILL_COUNT" = "$was" ] && [ $((FILL_COUNT * 2)) -gt "$area" ]
}
# wait_for_button WHAT X0 Y0 X1 Y1 COLOUR: waits until a button of COLOUR stands on that rect.
wait_for_button() {
  local what=$1
  shift
  FILL_COUNT=""
  wait_until "$what" colour_fills "$@"
}
# --- The game's process and its window ------------------------------------------------------------

# window_shown PID LOG: the game's window is on screen (its id in WIN); fails the test if the game ended.
window_shown() {
  kill -0 "$1" 2>/dev/null || {
    cat "$2"
    fail "the game ended before its window showed"
  }
  WIN=$(xdotool search --onlyvisible --name "^Shuntling$" 2>/dev/null | head -n 1)
  [ -n "$WIN" ]
}
# ended PID: the process has gone (a child still to be waited for counts as gone).
ended() { ! kill -0 "$1" 2>/dev/null || [[ $(ps -o stat= -p "$1" 2>/dev/null) == Z* ]]; }
# click X Y: the left button pressed and released there, as a player would.
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
