#!/usr/bin/env bash
# Builds the browser bundle and runs the browser tests (tests/web/*.test.js) in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh
cd tests/web
# One test file at a time (each starts its own browser); older node runs them one by one anyway.
flags=()
if node --help | grep -q -- --test-concurrency; then flags+=(--test-concurrency=1); fi
exec node --test "${flags[@]}" ./*.test.js
