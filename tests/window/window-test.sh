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
  # No reset when the last client leaves: a game started just as another quits would find no server.
  exec xvfb-run -a -s "-screen 0 540x960x24 -noreset" "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
source "$HERE/lib.sh"
DATA=$(mktemp -d)
GAME=""
# A game told to quit still saves on its way out: wait for it before its folder goes.
trap 'kill "$GAME" 2>/dev/null && wait "$GAME" 2>/dev/null || true; rm -rf "$DATA" "$SCRATCH"' EXIT

# Where the blocks of level 1 show, from the headless game with the same screen size.
mapfile -t BLOCKS < <(block_positions)
[ "${#BLOCKS[@]}" -ge 2 ] || fail "the headless game gave no block positions"
# The first level as it settles, title up: the skin button has slid in to its place then.
REFERENCE="$HERE/reference/level1.png"
SKIN_RECT=$(button_rect SkinButton start until-play "seconds 1")
title_up() { region_as $SKIN_RECT "$REFERENCE"; }

# The share's pictures folder, as the desktop's user-dirs file names it.
mkdir -p "$DATA/config"
echo "XDG_PICTURES_DIR=\"$DATA/pictures\"" > "$DATA/config/user-dirs.dirs"
start_game() {
  XDG_CONFIG_HOME="$DATA/config" "$BIN" --window "$WINDOW_SIZE" --data "$DATA" >> "$OUT/$TEST-game.log" 2>&1 &
  GAME=$!
  wait_until "the game's window" window_shown "$GAME" "$OUT/$TEST-game.log"
  # The boards grow in, then play opens and the title comes up.
  wait_until "the title to come up" title_up
}
: > "$OUT/$TEST-game.log"
start_game
# Quitting is going away: the game saves the daily-reward time as on a trip to the background.
saved_daily_reward_time() {
  python3 -c 'import json, sys; sys.exit(0 if "DAILY_REWARD" in json.load(open(sys.argv[1])) else 1)' "$DATA/prefs.json"
}
drag() {  # x y dx dy: a finger's steady slide, a few hundredths of a second a step
  xdotool mousemove --window "$WIN" "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$WIN" $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)); sleep 0.03
  done
  xdotool mouseup 1
}
# moved_from PICTURE COUNT: more than COUNT pixels of the screen differ from PICTURE now.
moved_from() {
  import -window root "$SCRATCH/now.ppm"
  above "$(differing "$1" "$SCRATCH/now.ppm")" "$2"
}

case "$TEST" in
  drag)
    shot drag-before
    read -r X Y <<<"${BLOCKS[0]}"
    # The first level's left pet goes right by two cells: about 2 * 27 pixels at this size.
    drag "$X" "$Y" 90 0
    stddev=$(spread "$OUT/drag-before.png")
    python3 -c "import sys; sys.exit(0 if float('$stddev') > 0.05 else 1)" || fail "the picture is blank"
    wait_until "the block to move on screen" moved_from "$OUT/drag-before.png" 1500
    shot drag-after
    moved=$(differing "$OUT/drag-before.png" "$OUT/drag-after.png")
    echo "picture spread $stddev, pixels changed $moved"
    [ "${moved%%.*}" -gt 1500 ] || fail "the block did not move on screen"
    # Play has started: the hint button slides in and shows the next move of the right board.
    pos=$(button HintButton start until-play "drag 0 2" "seconds 1")
    rect=$(button_rect HintButton start until-play "drag 0 2" "seconds 1")
    read -r HX HY <<<"$pos"
    wait_for_button "the hint button" $rect "$PRIMARY"
    # The hint's arrow, deeper orange than any piece as lit on screen, lies over the right board.
    read -r _ BY <<<"${BLOCKS[1]}"
    arrow_pixels() { colour_count "$1" "#F26B3A" 0 $((BY - 100)) "${WINDOW_SIZE%x*}" $((BY + 100)); }
    import -window root "$SCRATCH/now.ppm"
    before=$(arrow_pixels "$SCRATCH/now.ppm")
    hint_shown() { import -window root "$SCRATCH/now.ppm" && above "$(arrow_pixels "$SCRATCH/now.ppm")" $((before + 300)); }
    click "$HX" "$HY"
    wait_until "the hint's arrow" hint_shown
    echo "arrow pixels before the hint $before, with it $(arrow_pixels "$SCRATCH/now.ppm")"
    shot drag-hint
    ;;
  exit)
    # The dialog's buttons, from the headless game with the same screen size.
    pos=$(button DialogPositiveButton start until-play "key back" "frames 2")
    read -r CX CY <<<"$pos"
    pos=$(button DialogNegativeButton start until-play "key back" "frames 2")
    read -r EX EY <<<"$pos"
    cancel_rect=$(button_rect DialogPositiveButton start until-play "key back" "frames 2")
    # Keys go to the focused window through the X test extension, as a keyboard's would.
    xdotool mousemove --window "$WIN" $((${WINDOW_SIZE%x*} / 2)) $((${WINDOW_SIZE#*x} / 5))
    xdotool windowfocus --sync "$WIN"; xdotool key Escape
    wait_for_button "the exit dialog's Cancel" $cancel_rect "$SUCCESS"
    shot exit-dialog
    click "$CX" "$CY"   # Cancel
    # Back to the title, undimmed: the game plays on.
    wait_until "the title after Cancel" title_up
    kill -0 "$GAME" || fail "Cancel quit the game"
    xdotool key Escape
    wait_for_button "the exit dialog's Cancel again" $cancel_rect "$SUCCESS"
    click "$EX" "$EY"   # Exit
    wait_until "Exit to quit the game" ended "$GAME"
    saved_daily_reward_time || fail "Exit did not save the daily-reward time"
    ;;
  signal)
    # A kill, Ctrl+C or the session logging out quits as the window's close button does.
    for sig in TERM INT HUP; do
      kill "-$sig" "$GAME"
      status=0; wait "$GAME" || status=$?
      [ "$status" -eq 0 ] || fail "SIG$sig: the game ended with status $status"
      grep -q "Quitting on SIG$sig" "$OUT/$TEST-game.log" || fail "SIG$sig was not seen as a quit"
      saved_daily_reward_time || fail "SIG$sig: the daily-reward time was not saved"
      rm -f "$DATA/prefs.json"
      start_game
    done
    ;;
  clear)
    # Button positions along the way, from the headless game with the same screen size.
    cleared=(start until-play "drag 0 2" "seconds 0.5" "drag 1 3" "seconds 3")
    pos=$(button NextButton "${cleared[@]}"); read -r NX NY <<<"$pos"
    next_rect=$(button_rect NextButton "${cleared[@]}")
    pos=$(button ShareButton "${cleared[@]}"); read -r HX HY <<<"$pos"
    share_rect=$(button_rect ShareButton "${cleared[@]}")
    pos=$(button SkinButton start until-play "seconds 1"); read -r SX SY <<<"$pos"
    pos=$(button SkinBackButton start until-play "seconds 1" "click SkinButton"); read -r BX BY <<<"$pos"
    free_coin_rect=$(button_rect FreeCoinButton start until-play "seconds 1" "click SkinButton")
    read -r X0 Y0 <<<"${BLOCKS[0]}"
    read -r X1 Y1 <<<"${BLOCKS[1]}"
    shot clear-title
    drag "$X0" "$Y0" 160 0   # both pets slide right into their goals
    # The first pet has left its place before the second drag.
    wait_until "the first pet to move" moved_from "$OUT/clear-title.png" 1500
    drag "$X1" "$Y1" 160 0
    wait_for_button "the clear panel's Next" $next_rect "$SUCCESS"
    wait_for_button "the clear panel's share button" $share_rect "$ACCENT"
    # The desktop plug-in holds its rating prompt back this early in the game: the panel is free.
    shot clear-panel
    # Share: a screenshot into the pictures folder, the text on the clipboard, a notice on screen.
    click "$HX" "$HY"
    shared() { grep -q "Share: screenshot saved to $DATA/pictures/" "$OUT/$TEST-game.log"; }
    wait_until "the share to be logged" shared
    ls "$DATA/pictures"/Shuntling*.png >/dev/null 2>&1 || fail "the share saved no screenshot"
    # The notice's banner is a large part of the screen while it shows.
    notice_shown() { moved_from "$OUT/clear-panel.png" 20000; }
    notice_gone() { ! notice_shown; }
    wait_until "the share's notice" notice_shown
    shot clear-shared
    wait_until "the share's notice to go" notice_gone
    click "$NX" "$NY"
    rewarded() {
      python3 - "$DATA/prefs.json" <<'PY'
import json, sys
try: prefs = json.load(open(sys.argv[1]))
except (OSError, ValueError): sys.exit(1)
sys.exit(0 if prefs.get("COIN") == 50 and prefs.get("CURRENT_STAGE") == 1 else 1)
PY
    }
    wait_until "the reward and the next level to be saved" rewarded
    shot clear-coins
    wait_until "level 2's title" title_up
    shot clear-level-2
    python3 - "$DATA/prefs.json" <<'PY' || fail "the reward or the next level is missing"
import json, sys
prefs = json.load(open(sys.argv[1]))
print("saved:", prefs)
sys.exit(0 if prefs.get("COIN") == 50 and prefs.get("CURRENT_STAGE") == 1 else 1)
PY
    # No advert after level 1 either: the skin button is free to press.
    click "$SX" "$SY"
    wait_for_button "the skin screen's free coins" $free_coin_rect "$ACCENT"
    shot skin-screen
    click "$BX" "$BY"
    wait_until "the skin screen to close" title_up
    shot skin-closed
    ;;
  *) echo "unknown window test $TEST"; exit 2 ;;
esac
echo "window test $TEST passed"
