#!/usr/bin/env bash
# The first level rendered offscreen (no X server) must match the committed reference picture
# within a small tolerance.
#   render-reference.sh BINARY REFERENCE_PNG ARTIFACTS_DIR
set -euo pipefail
BIN=$1 REF=$2
OUT=$(mkdir -p "$3" && readlink -f "$3")
source "$(dirname "$(readlink -f "$0")")/lib.sh"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA" "$SCRATCH"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true \
  "$BIN" --window "$WINDOW_SIZE" --fixed-step --frames 150 --data "$DATA" --screenshot "$OUT/level1.png" >"$OUT/level1.log" 2>&1
if [ "${UPDATE_REFERENCE:-}" = 1 ]; then cp "$OUT/level1.png" "$REF"; echo "reference updated"; exit 0; fi
# Root-mean-square difference, 0 (same) to 1. compare exits 1 for any difference at all, so its
# status says nothing here; the figure decides.
rmse=$({ compare -metric RMSE "$REF" "$OUT/level1.png" "$OUT/level1-diff.png" 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p')
[ -n "$rmse" ] || fail "compare gave no figure"
echo "difference from the reference: $rmse"
below "$rmse" 0.02 || fail "the picture differs from the reference"
# On one core the renderer keeps the trays and the sky as pictures: the same frame, to the pixel
# but for rounding.
if command -v taskset >/dev/null; then
  rm -rf "$DATA" && mkdir -p "$DATA"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true taskset -c 0 \
    "$BIN" --window "$WINDOW_SIZE" --fixed-step --frames 150 --data "$DATA" --screenshot "$OUT/level1-kept.png" >"$OUT/level1-kept.log" 2>&1
  grep -q "kept as pictures" "$OUT/level1-kept.log" || fail "one core did not keep the static pieces as pictures"
  kept=$({ compare -metric RMSE "$OUT/level1.png" "$OUT/level1-kept.png" "$OUT/level1-kept-diff.png" 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p')
  [ -n "$kept" ] || fail "compare gave no figure for the kept pictures"
  echo "kept pictures against pieces drawn each frame: $kept"
  below "$kept" 0.002 || fail "the kept pictures change the frame"
fi
