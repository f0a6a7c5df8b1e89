#!/usr/bin/env bash
# Builds the browser bundle into build/web/dist/ (index.html, shuntling.js/.wasm/.data, fonts,
# manifest, icons, service worker, driver scripts) with a gzip and a brotli copy of each file that
# compresses, installing what the web build needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-web-deps.sh

# Debian's emscripten runs its tools with the machine's python and node: a python3 or node found
# first on PATH from elsewhere lacks what they need (acorn for the optimiser, the right python).
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# emscripten keeps its built system libraries in a cache; where its own folder is not writable
# (a non-root user), a private copy of that cache is used.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="$PWD/build/web-emcache"
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake \
  -DSHUNTLING_WERROR="${SHUNTLING_WERROR:-OFF}" >/dev/null
cmake --build build/web -j"${JOBS:-$(nproc)}" --target shuntling_web_dist
# The service worker's cache is named after this build, so a new bundle replaces the old at once.
stamp=$(cat build/web/dist/shuntling.js build/web/dist/shuntling.wasm build/web/dist/*.data \
  build/web/dist/fonts/*.ttf web/page/* | sha256sum | cut -c1-12)
sed "s/@BUILD@/$stamp/" web/page/sw.js > build/web/dist/sw.js
node web/compress.js build/web/dist
echo "Web bundle: build/web/dist/"
