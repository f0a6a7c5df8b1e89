#!/usr/bin/env bash
# Window screenshots of the level list and of a replay, under Xvfb, for the README: a phone and a
# landscape window, on saved data of a player at level 24 who cleared most levels before it; and the
# title of level 1 on a first start, with its levels button.
#   scripts/level-list-screenshots.sh [BINARY] [DOCS_FOLDER]
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(readlink -f "${1:-$HERE/build/release/app/shuntling}")
DOCS=$(readlink -f "${2:-$HERE/docs}")

if [ -z "${DISPLAY:-}" ] || [ -z "${LEVEL_SHOTS_INNER:-}" ]; then
  export LEVEL_SHOTS_INNER=1
  exec xvfb-run -a -s "-screen 0 2600x3400x24" "$0" "$BIN" "$DOCS"
fi

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Bests over par by a fixed pattern (so the stars vary), level 9 skipped, level 24 in play.
python3 - "$HERE/Data/par.json" "$WORK/prefs.json" <<'PY'
import json, sys
par = json.load(open(sys.argv[1]))["levels"]
prefs = {"CURRENT_STAGE": 23, "COIN": 340}
extra = [0, 2, 0, 1, 9, 0, 4, 0, 1, 2, 0]
for level in range(1, 24):
    if level != 9:
        prefs["BEST_%d" % level] = sum(par[level - 1]) + extra[level % len(extra)]
json.dump(prefs, open(sys.argv[2], "w"))
PY

# The first start's title.
data=$(mktemp -d -p "$WORK")
"$BIN" --window 540x960 --data "$data" >"$WORK/title.log" 2>&1 &
game=$!
win=$(xdotool search --sync --onlyvisible --name "^Shuntling$" | head -n 1)
sleep 4
import -window "$win" "$DOCS/screenshot-title.png"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true

# name, window
for entry in "levels 540x960" "levels-wide 1280x720"; do
  read -r name size <<<"$entry"
  # Where the buttons show at this size, from the headless game on the same saved data.
  data=$(mktemp -d -p "$WORK"); cp "$WORK/prefs.json" "$data/"
  read -r lx ly cx cy < <(printf 'start\nuntil-play\nuntil-clickable LevelsButton\nseconds 1\nclick LevelsButton\nframes 2\ndump\n' |
    "$BIN" --headless --window "$size" --data "$data" --script - | python3 -c '
import json, sys
b = json.load(sys.stdin)["buttons"]
print(*map(int, b["LevelsButton"] + b["LevelButton_15"]))')
  data=$(mktemp -d -p "$WORK"); cp "$WORK/prefs.json" "$data/"
  "$BIN" --window "$size" --data "$data" >"$WORK/$name.log" 2>&1 &
  game=$!
  win=$(xdotool search --sync --onlyvisible --name "^Shuntling$" | head -n 1)
  sleep 4
  xdotool mousemove --window "$win" "$lx" "$ly" click 1
  sleep 1.5
  import -window "$win" "$DOCS/screenshot-$name.png"
  if [ "$name" = levels ]; then
    # Level 15 played again: the top strip says so.
    xdotool mousemove --window "$win" "$cx" "$cy" click 1
    sleep 4
    import -window "$win" "$DOCS/screenshot-replay.png"
  fi
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
done
echo "wrote $DOCS/screenshot-title.png, screenshot-levels.png, screenshot-levels-wide.png, screenshot-replay.png"
