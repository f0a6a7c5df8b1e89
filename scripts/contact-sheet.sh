#!/usr/bin/env bash
# Window screenshots of the game at the screen shapes players have, under Xvfb: the title overlay,
# the skin screen and play with a hint shown of each, put together into one contact sheet with
# ImageMagick's montage.
#   scripts/contact-sheet.sh [BINARY] [OUTPUT_PNG]
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(readlink -f "${1:-$HERE/build/release/app/shuntling}")
SHEET=$(readlink -f "${2:-$HERE/docs/screen-shapes.png}")

if [ -z "${DISPLAY:-}" ] || [ -z "${CONTACT_SHEET_INNER:-}" ]; then
  export CONTACT_SHEET_INNER=1
  exec xvfb-run -a -s "-screen 0 2600x3400x24" "$0" "$BIN" "$SHEET"
fi

export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# name, window, safe area (top,right,bottom,left pixels)
SHAPES=(
  "540x960 540x960 0,0,0,0"
  "1080x1920 1080x1920 0,0,0,0"
  "19.5:9 1080x2340 0,0,0,0"
  "20:9 1080x2400 0,0,0,0"
  "1440x3200 1440x3200 0,0,0,0"
  "notch 720x1280 120,0,60,0"
  "tablet 1536x2048 0,0,0,0"
  "1280x720 1280x720 0,0,0,0"
  "800x600 800x600 0,0,0,0"
  "1920x1080 1920x1080 0,0,0,0"
  "2400x1080 2400x1080 0,0,0,0"
  "square 1000x1000 0,0,0,0"
)

tiles=()
for entry in "${SHAPES[@]}"; do
  read -r name size safe <<<"$entry"
  file=$(echo "$name" | tr ':+' '-_')
  # Where the buttons and the first block show at this shape, from the headless game.
  at() { "$BIN" --headless --window "$size" --safe-area "$safe" --script - | python3 -c "$1"; }
  read -r sx sy < <(printf 'start\nuntil-play\nseconds 1\ndump\n' |
    at 'import json,sys; b=json.load(sys.stdin)["buttons"]["SkinButton"]; print(int(b[0]), int(b[1]))')
  read -r kx ky < <(printf 'start\nuntil-play\nseconds 1\nclick SkinButton\nseconds 1\ndump\n' |
    at 'import json,sys; b=json.load(sys.stdin)["buttons"]["SkinBackButton"]; print(int(b[0]), int(b[1]))')
  read -r bx by hx hy < <(printf 'start\nuntil-play\ntap 0\nseconds 1.5\ndump\n' |
    at 'import json,sys; d=json.load(sys.stdin); b=d["blocks"][0]["screen"]; h=d["buttons"]["HintButton"]
print(int(b[0]), int(b[1]), int(h[0]), int(h[1]))')
  data=$(mktemp -d -p "$WORK")
  "$BIN" --window "$size" --safe-area "$safe" --data "$data" >"$WORK/$file.log" 2>&1 &
  game=$!
  win=$(xdotool search --sync --onlyvisible --name "^Shuntling$" | head -n 1)
  sleep 4
  import -window "$win" "$WORK/$file-title.png"
  xdotool mousemove --window "$win" "$sx" "$sy" click 1
  sleep 2
  import -window "$win" "$WORK/$file-skins.png"
  # Back to the title, play begun with a tap on a block, and a hint asked for.
  xdotool mousemove --window "$win" "$kx" "$ky" click 1
  sleep 1
  xdotool mousemove --window "$win" "$bx" "$by" click 1
  sleep 1.5
  xdotool mousemove --window "$win" "$hx" "$hy" click 1
  sleep 1
  import -window "$win" "$WORK/$file-play.png"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  label="$name"
  [ "$name" = "$size" ] || label="$name $size"
  tiles+=(-label "$label title" "$WORK/$file-title.png" -label "$label skins" "$WORK/$file-skins.png"
    -label "$label play" "$WORK/$file-play.png")
done
montage "${tiles[@]}" -geometry 320x320+8+8 -depth 8 -tile 6x -background '#f4f1ec' -font DejaVu-Sans -pointsize 16 "$SHEET"
echo "wrote $SHEET"
