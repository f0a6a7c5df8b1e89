#!/usr/bin/env bash
# Plays Shuntling: installs whatever is missing on a Debian machine, builds the game and opens its
# window. Any flags are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
# The browser build: ./run.sh --web [--build-only] [--host 0.0.0.0] [--port N].
if [ "${1:-}" = "--web" ]; then shift; exec ./scripts/run-web.sh "$@"; fi
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)" --target shuntling
exec ./build/release/app/shuntling "$@"
