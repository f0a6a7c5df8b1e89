#!/usr/bin/env bash
# Installs what the web build and its browser tests need, only what is missing: Debian's emscripten
# and binaryen (wasm-opt shrinks the wasm), chromium, fontTools (the fonts are cut down to the glyphs
# the game draws), and the pinned puppeteer-core (driving that chromium; it never downloads a browser).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten binaryen chromium nodejs npm libglm-dev nlohmann-json3-dev fonts-dejavu-core
  fonts-font-awesome python3 python3-fonttools imagemagick)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from elsewhere (with its own npm) serves as well as Debian's.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  kept=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done
  missing=("${kept[@]+"${kept[@]}"}")
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    echo "Run as root: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# puppeteer-core at the version pinned in tests/web/package.json; the browser is Debian's.
want=$(node -p "require('./tests/web/package.json').dependencies['puppeteer-core']")
have=$(node -p "try{require('./tests/web/node_modules/puppeteer-core/package.json').version}catch(e){''}")
if [ "$want" != "$have" ]; then
  echo "Installing puppeteer-core $want"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-save --no-package-lock \
    --no-audit --no-fund --loglevel=error)
fi
