#!/usr/bin/env bash
# Builds the browser bundle and runs the browser tests (tests/web/*.test.js) in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh
cd tests/web
exec node --test --test-concurrency=1 ./*.test.js
