#!/usr/bin/env bash
# ./run.sh --web [--build-only] [--host ADDRESS] [--port N]: builds the browser bundle into
# build/web/dist/ and serves it (on 127.0.0.1:8080 unless told otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0 host=127.0.0.1 port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --host) host=${2:?--host needs an address}; shift ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "run.sh --web: unknown option '$1' (known: --build-only, --host ADDRESS, --port N)" >&2; exit 2 ;;
  esac
  shift
done
./scripts/build-web.sh
[ "$build_only" -eq 1 ] && exit 0
exec node web/serve.js build/web/dist "$host" "$port"
