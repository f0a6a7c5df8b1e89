#!/usr/bin/env bash
# Window tests: the real binary in a real window under Xvfb, played with xdotool as a player would.
#   window-test.sh BINARY ARTIFACTS_DIR TEST
# TEST is "drag" (a block moves on screen when dragged), "exit" (Escape asks, Cancel keeps playing,
# Exit quits and saves), "signal" (SIGTERM, SIGINT and SIGHUP quit and save) or "clear" (level 1 cleared, next pressed, 50 coins, level 2, skin screen in and out).
set -euo pipefail
BIN=$(readlink -f "$1")
OUT=$(mkdir -p "$2" && readlink -f "$2")
TEST=$3
HERE=$(dirname "$(readlink -f "$0")")

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "window tests need xvfb-run, xdotool and ImageMagick"; exit 1
fi

if [ -z "${DISPLAY:-}" ] || [ -z "${WINDOW_TEST_INNER:-}" ]; then
  export WINDOW_TEST_INNER=1
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
DATA=$(mktemp -d)
# A game told to quit still saves on its way out: wait for it before its folder goes.
trap 'kill "$GAME" 2>/dev/null && wait "$GAME" 2>/dev/null || true; rm -rf "$DATA"' EXIT

# Where the blocks of level 1 show, from the headless game with the same screen size.
positions() { printf 'start\nuntil-play\ndump\n' | "$BIN" --headless --script - | python3 -c '
import json, sys
state = json.load(sys.stdin)
for b in state["blocks"]: print(int(b["screen"][0]), int(b["screen"][1]))'; }
mapfile -t BLOCKS < <(positions)

# The share's pictures folder, as the desktop's user-dirs file names it.
mkdir -p "$DATA/config"
echo "XDG_PICTURES_DIR=\"$DATA/pictures\"" > "$DATA/config/user-dirs.dirs"
start_game() {
  XDG_CONFIG_HOME="$DATA/config" "$BIN" --window 540x960 --data "$DATA" >> "$OUT/$TEST-game.log" 2>&1 &
  GAME=$!
  WIN=$(xdotool search --sync --onlyvisible --name "^Shuntling$" | head -n 1)
  sleep 2.5  # the boards grow in and the title overlay comes up
}
: > "$OUT/$TEST-game.log"
start_game
# Quitting is going away: the game saves the daily-reward time as on a trip to the background.
saved_daily_reward_time() {
  python3 -c 'import json, sys; sys.exit(0 if "DAILY_REWARD" in json.load(open(sys.argv[1])) else 1)' "$DATA/prefs.json"
}

shot() { import -window root "$OUT/$1.png"; }
# Mean brightness of a square around a point, 0..1.
brightness() { convert "$OUT/$1.png" -crop 24x24+$(($2 - 12))+$(($3 - 12)) -colorspace Gray -format '%[fx:mean]' info:; }
drag() {  # x y dx dy
  xdotool mousemove --window "$WIN" "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$WIN" $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)); sleep 0.03
  done
  xdotool mouseup 1; sleep 0.6
}
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; sleep 0.3; }

case "$TEST" in
  drag)
    shot drag-before
    read -r X Y <<<"${BLOCKS[0]}"
    # The first level's left pet goes right by two cells: about 2 * 27 pixels at this size.
    drag "$X" "$Y" 90 0
    shot drag-after
    stddev=$(convert "$OUT/drag-before.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    moved=$(compare -metric AE -fuzz 8% "$OUT/drag-before.png" "$OUT/drag-after.png" null: 2>&1 || true)
    echo "picture spread $stddev, pixels changed $moved"
    python3 -c "import sys; sys.exit(0 if float('$stddev') > 0.05 else 1)" || { echo "the picture is blank"; exit 1; }
    [ "${moved%%.*}" -gt 1500 ] || { echo "the block did not move on screen"; exit 1; }
    # Play has started: the hint button shows the next move of the right board.
    read -r HX HY < <(printf 'start\nuntil-play\ndrag 0 2\nseconds 1\ndump\n' | "$BIN" --headless --script - |
      python3 -c 'import json, sys; b = json.load(sys.stdin)["buttons"]["HintButton"]; print(int(b[0]), int(b[1]))')
    sleep 0.6
    click "$HX" "$HY"; sleep 0.4
    shot drag-hint
    ;;
  exit)
    # The dialog's buttons, from the headless game with the same screen size.
    read -r CX CY EX EY < <(printf 'start\nuntil-play\nkey back\nframes 2\ndump\n' | "$BIN" --headless --script - |
      python3 -c 'import json, sys; b = json.load(sys.stdin)["buttons"]
print(int(b["DialogPositiveButton"][0]), int(b["DialogPositiveButton"][1]), int(b["DialogNegativeButton"][0]), int(b["DialogNegativeButton"][1]))')
    # Keys go to the focused window through the X test extension, as a keyboard's would.
    xdotool mousemove --window "$WIN" 270 200; xdotool windowfocus --sync "$WIN"; xdotool key Escape; sleep 0.8
    shot exit-dialog
    click "$CX" "$CY"; sleep 0.5   # Cancel
    kill -0 "$GAME" || { echo "Cancel quit the game"; exit 1; }
    xdotool key Escape; sleep 0.8
    click "$EX" "$EY"; sleep 1.5   # Exit
    if kill -0 "$GAME" 2>/dev/null; then echo "Exit did not quit the game"; exit 1; fi
    saved_daily_reward_time || { echo "Exit did not save the daily-reward time"; exit 1; }
    ;;
  signal)
    # A kill, Ctrl+C or the session logging out quits as the window's close button does.
    for sig in TERM INT HUP; do
      kill "-$sig" "$GAME"
      status=0; wait "$GAME" || status=$?
      [ "$status" -eq 0 ] || { echo "SIG$sig: the game ended with status $status"; exit 1; }
      grep -q "Quitting on SIG$sig" "$OUT/$TEST-game.log" || { echo "SIG$sig was not seen as a quit"; exit 1; }
      saved_daily_reward_time || { echo "SIG$sig: the daily-reward time was not saved"; exit 1; }
      rm -f "$DATA/prefs.json"
      start_game
    done
    ;;
  clear)
    # Button positions along the way, from the headless game with the same screen size.
    dumpat() { "$BIN" --headless --script - | python3 -c 'import json, sys; b = json.load(sys.stdin)["buttons"]; print(" ".join(str(int(v)) for v in b[sys.argv[1]]))' "$1"; }
    read -r NX NY < <(printf 'start\nuntil-play\ndrag 0 2\nseconds 0.5\ndrag 1 3\nseconds 3\ndump\n' | dumpat NextButton)
    read -r HX HY < <(printf 'start\nuntil-play\ndrag 0 2\nseconds 0.5\ndrag 1 3\nseconds 3\ndump\n' | dumpat ShareButton)
    read -r SX SY < <(printf 'start\nuntil-play\nseconds 1\ndump\n' | dumpat SkinButton)
    read -r BX BY < <(printf 'start\nuntil-play\nseconds 1\nclick SkinButton\ndump\n' | dumpat SkinBackButton)
    read -r X0 Y0 <<<"${BLOCKS[0]}"
    read -r X1 Y1 <<<"${BLOCKS[1]}"
    drag "$X0" "$Y0" 160 0   # both pets slide right into their goals
    sleep 0.5
    drag "$X1" "$Y1" 160 0
    sleep 3.2
    # The desktop plug-in holds its rating prompt back this early in the game: the panel is free.
    shot clear-panel
    # Share: a screenshot into the pictures folder, the text on the clipboard, a notice on screen.
    click "$HX" "$HY"; sleep 0.5
    shot clear-shared
    ls "$DATA/pictures"/Shuntling*.png >/dev/null 2>&1 || { echo "the share saved no screenshot"; exit 1; }
    grep -q "Share: screenshot saved to $DATA/pictures/" "$OUT/$TEST-game.log" || { echo "the share was not logged"; exit 1; }
    sleep 3
    click "$NX" "$NY"; sleep 1.4
    shot clear-coins
    sleep 2.5
    shot clear-level-2
    python3 - "$DATA/prefs.json" <<'PY' || { echo "the reward or the next level is missing"; exit 1; }
import json, sys
prefs = json.load(open(sys.argv[1]))
print("saved:", prefs)
sys.exit(0 if prefs.get("COIN") == 50 and prefs.get("CURRENT_STAGE") == 1 else 1)
PY
    # No advert after level 1 either: the skin button is free to press.
    click "$SX" "$SY"; sleep 0.8
    shot skin-screen
    click "$BX" "$BY"; sleep 0.8
    shot skin-closed
    ;;
  *) echo "unknown window test $TEST"; exit 2 ;;
esac
echo "window test $TEST passed"
