#!/usr/bin/env bash
# Runs every test of Shuntling on a Debian machine, installing whatever is missing first:
# the unit, scene and replay tests, the level checker, the window tests under Xvfb, the Debian
# package, a sanitizer build of the scene tests and replays, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh test

JOBS=${JOBS:-$(nproc)}
WERROR=OFF
if [ -n "${CI:-}" ]; then WERROR=ON; fi
export MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "== build (warnings as errors: $WERROR)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DSHUNTLING_BENCH=ON \
  -DSHUNTLING_WERROR=$WERROR >/dev/null
cmake --build build/release -j"$JOBS"

echo "== tests"
ctest --test-dir build/release --output-on-failure -j"$JOBS" --timeout 900

echo "== release build of everything (warnings as errors: $WERROR)"
# -O3 inlines deeper and warns where the build above does not, in the tests and benches as much as
# in the programs, so every target is built here: about 280 s more CPU than the programs alone
# (474 s against 197 s). Laid out as the Debian package, with its hardening flags, so the package
# below compiles nothing more.
cmake -S . -B build/release-o3 -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHUNTLING_WERROR=$WERROR \
  -DBUILD_TESTING=ON -DSHUNTLING_BENCH=ON -DSHUNTLING_PACKAGE=ON >/dev/null
cmake --build build/release-o3 -j"$JOBS"

echo "== Debian package: validators, then apt installs it into a Debian 12 root and it plays there"
# From the Release build just made: only the package's own files are added to it.
JOBS=$JOBS ./scripts/package.sh build/release-o3
./scripts/test-package.sh build/package/shuntling_*_amd64.deb

echo "== web: the browser bundle in headless chromium"
SHUNTLING_WERROR=$WERROR ./scripts/test-web.sh

echo "== sanitizers: scene tests and replays"
# -O1 with line tables: the sanitizers' usual flags, and compiled in little more than half the time
# of -O2 -g (this build was a third of the whole run on two cores).
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DSHUNTLING_SANITIZE=ON -DSHUNTLING_BENCH=OFF -DSHUNTLING_DESKTOP=OFF -DSHUNTLING_WERROR=$WERROR \
  "-DSHUNTLING_ONLY=engine;game;replay" >/dev/null
cmake --build build/asan -j"$JOBS" --target engine_tests game_tests replay_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$JOBS" --timeout 1800

echo "== fuzzing (short runs)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHUNTLING_FUZZ=ON \
  -DBUILD_TESTING=OFF -DSHUNTLING_BENCH=OFF -DSHUNTLING_DESKTOP=OFF -DSHUNTLING_WERROR=$WERROR >/dev/null
cmake --build build/fuzz -j"$JOBS" --target fuzz_level_parser fuzz_prefs_file fuzz_driver_script
for target in build/fuzz/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  corpus="fuzz/$(basename "$(dirname "$target")")/corpus"
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "-- $(basename "$target")"
  "$target" -max_total_time=20 -print_final_stats=1 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done

echo "All tests passed."
