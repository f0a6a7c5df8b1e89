#!/usr/bin/env bash
# Saved data in a real window under Xvfb. A second copy of the game on a data folder that another
# copy holds says on screen that the game is already running, quits when Close is clicked, exits
# with status 4 and leaves the folder exactly as it was. A data folder that cannot be created is
# told in a banner over the game, which plays on.
#   saved-data-window.sh BINARY ARTIFACTS_DIR
set -euo pipefail
BIN=$(readlink -f "$1")
OUT=$(mkdir -p "$2" && readlink -f "$2")

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v convert >/dev/null; then
  echo "window tests need xvfb-run, xdotool and ImageMagick"; exit 1
fi
if [ -z "${DISPLAY:-}" ] || [ -z "${WINDOW_TEST_INNER:-}" ]; then
  export WINDOW_TEST_INNER=1
  # No reset when the last client leaves: a game started just as another quits would find no server.
  exec xvfb-run -a -s "-screen 0 540x960x24 -noreset" "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
source "$(dirname "$(readlink -f "$0")")/lib.sh"
DATA=$(mktemp -d)
HOLDER=""
trap '[ -n "$HOLDER" ] && kill "$HOLDER" 2>/dev/null && wait "$HOLDER" 2>/dev/null || true; rm -rf "$DATA" "$SCRATCH"' EXIT
printf '{\n  "COIN": 150,\n  "CURRENT_STAGE": 7\n}\n' > "$DATA/prefs.json"

# The first copy: whoever holds the lock on the folder's lock file.
python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "a")
fcntl.flock(lock, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(600)' "$DATA/shuntling.lock" > "$OUT/second-copy-holder.txt" &
HOLDER=$!
wait_until "the lock on the folder" grep -q held "$OUT/second-copy-holder.txt"
before=$(cd "$DATA" && find . -printf '%p %s %T@\n' | sort && sha1sum ./*)

"$BIN" --window "$WINDOW_SIZE" --data "$DATA" > "$OUT/second-copy.log" 2>&1 &
GAME=$!
wait_until "the second copy's window" window_shown "$GAME" "$OUT/second-copy.log"
# The notice's one button, Close, is the only thing in the buttons' orange on its card. No headless
# game can show this notice (it refuses a held folder outright), so the picture says where it is.
# It is there once it stands still: in the same place in two pictures in a row.
CLOSE=""
close_shown() {
  local was=$CLOSE
  import -window root "$SCRATCH/now.ppm"
  CLOSE=$(colour_box "$SCRATCH/now.ppm" "$PRIMARY") && [ "$CLOSE" = "$was" ]
}
wait_until "the notice's Close button" close_shown
shot second-copy
spread=$(spread "$OUT/second-copy.png")
python3 -c "import sys; sys.exit(0 if float('$spread') > 0.05 else 1)" || fail "the window is blank"
grep -q "already running" "$OUT/second-copy.log" || fail "the log does not say the game is already running"

read -r X0 Y0 X1 Y1 <<<"$CLOSE"
click $(((X0 + X1) / 2)) $(((Y0 + Y1) / 2))
status=0
wait_until "Close to quit the second copy" ended "$GAME"
wait "$GAME" || status=$?
[ "$status" -eq 4 ] || { echo "the second copy exited with $status, not 4"; cat "$OUT/second-copy.log"; exit 1; }

after=$(cd "$DATA" && find . -printf '%p %s %T@\n' | sort && sha1sum ./*)
[ "$before" = "$after" ] || { echo "the second copy changed the data folder"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "second copy: told on screen, closed, status 4, folder untouched"

# The banner: dark over the light sky between the top buttons and the boards.
printf 'x' > "$DATA/blocker"
"$BIN" --window "$WINDOW_SIZE" --fixed-step --frames 120 --data "$DATA/blocker/data" --screenshot "$OUT/notice.png" \
  > "$OUT/notice.log" 2>&1
grep -q "Could not create the preferences folder" "$OUT/notice.log" || { echo "the log does not say it"; exit 1; }
banner=$(brightness "$OUT/notice.png" 30 264)
python3 -c "import sys; sys.exit(0 if float('$banner') < 0.35 else 1)" || fail "no banner on screen ($banner)"
echo "uncreatable folder: banner on screen ($banner)"
