#!/usr/bin/env bash
# Plays Shuntling: installs whatever playing needs on a Debian machine, builds the game and opens its
# window. Any flags are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
# The browser build: ./run.sh --web [--build-only] [--host 0.0.0.0] [--port N].
if [ "${1:-}" = "--web" ]; then shift; exec ./scripts/run-web.sh "$@"; fi
# The Debian package: ./run.sh --package writes build/package/shuntling_VERSION_amd64.deb.
if [ "${1:-}" = "--package" ]; then shift; exec ./scripts/package.sh "$@"; fi
./scripts/install-deps.sh play
# Its own build folder without the tests and benchmarks, whose packages playing does not need; the
# release build of ./test.sh keeps its own settings.
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSHUNTLING_BENCH=OFF >/dev/null
cmake --build build/play -j"$(nproc)" --target shuntling
exec ./build/play/app/shuntling "$@"
