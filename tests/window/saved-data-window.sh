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
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
DATA=$(mktemp -d)
HOLDER=""
trap '[ -n "$HOLDER" ] && kill "$HOLDER" 2>/dev/null && wait "$HOLDER" 2>/dev/null || true; rm -rf "$DATA"' EXIT
printf '{\n  "COIN": 150,\n  "CURRENT_STAGE": 7\n}\n' > "$DATA/prefs.json"

# The first copy: whoever holds the lock on the folder's lock file.
python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "a")
fcntl.flock(lock, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(600)' "$DATA/shuntling.lock" > "$OUT/second-copy-holder.txt" &
HOLDER=$!
for _ in $(seq 50); do grep -q held "$OUT/second-copy-holder.txt" 2>/dev/null && break; sleep 0.1; done
before=$(cd "$DATA" && find . -printf '%p %s %T@\n' | sort && sha1sum ./*)

"$BIN" --window 540x960 --data "$DATA" > "$OUT/second-copy.log" 2>&1 &
GAME=$!
WIN=$(xdotool search --sync --onlyvisible --name "^Shuntling$" | head -n 1)
sleep 1.5
import -window root "$OUT/second-copy.png"
spread=$(convert "$OUT/second-copy.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
python3 -c "import sys; sys.exit(0 if float('$spread') > 0.05 else 1)" || { echo "the window is blank"; exit 1; }
grep -q "already running" "$OUT/second-copy.log" || { echo "the log does not say the game is already running"; exit 1; }

# Close sits under the notice on the card: layout (0, -180) of 750 x 1334 on a 540 x 960 window.
xdotool mousemove --window "$WIN" 270 610 click 1
status=0
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GAME" 2>/dev/null; then echo "Close did not quit the second copy"; kill "$GAME"; exit 1; fi
wait "$GAME" || status=$?
[ "$status" -eq 4 ] || { echo "the second copy exited with $status, not 4"; cat "$OUT/second-copy.log"; exit 1; }

after=$(cd "$DATA" && find . -printf '%p %s %T@\n' | sort && sha1sum ./*)
[ "$before" = "$after" ] || { echo "the second copy changed the data folder"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "second copy: told on screen, closed, status 4, folder untouched"

# The banner: dark over the light sky between the top buttons and the boards.
printf 'x' > "$DATA/blocker"
"$BIN" --window 540x960 --fixed-step --frames 120 --data "$DATA/blocker/data" --screenshot "$OUT/notice.png" \
  > "$OUT/notice.log" 2>&1
grep -q "Could not create the preferences folder" "$OUT/notice.log" || { echo "the log does not say it"; exit 1; }
banner=$(convert "$OUT/notice.png" -crop 24x24+18+252 -colorspace Gray -format '%[fx:mean]' info:)
python3 -c "import sys; sys.exit(0 if float('$banner') < 0.35 else 1)" || { echo "no banner on screen ($banner)"; exit 1; }
echo "uncreatable folder: banner on screen ($banner)"
