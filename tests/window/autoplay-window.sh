#!/usr/bin/env bash
# The window plays levels by itself (offscreen, no X server): every level clears, the last frame is
# saved, and the player's own saved data is left alone.
#   autoplay-window.sh BINARY ARTIFACTS_DIR
set -euo pipefail
BIN=$1
OUT=$(mkdir -p "$2" && readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/lib.sh"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA" "$SCRATCH"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$BIN" --autoplay 3 --first-level 2 --fixed-step --no-vsync --data "$DATA" \
  --screenshot "$OUT/autoplay.png" >"$OUT/autoplay.log" 2>&1 || { cat "$OUT/autoplay.log"; exit 1; }
cat "$OUT/autoplay.log"
for level in 2 3 4; do
  grep -q "^level $level: moves [0-9]*, optimal [0-9]*, cleared$" "$OUT/autoplay.log" ||
    fail "level $level was not cleared"
done
[ -s "$OUT/autoplay.png" ] || fail "no screenshot"
if [ -n "$(find "$DATA" -mindepth 1 -print -quit)" ]; then
  echo "the autoplay wrote saved data:"; find "$DATA"; exit 1
fi
echo "autoplay cleared its levels"
