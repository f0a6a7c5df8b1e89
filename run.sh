#!/usr/bin/env bash
# Plays Shuntling: installs whatever is missing on a Debian machine, builds the game and opens its
# window. Any flags are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)" --target shuntling
exec ./build/release/app/shuntling "$@"
