#!/usr/bin/env bash
# Builds the Release game and its Debian package, build/package/shuntling_VERSION_amd64.deb, from
# the install rules (packaging/CMakeLists.txt), with the dependencies dpkg-shlibdeps finds.
#   package.sh [BUILD_DIR]   the Release build to use (build/release-o3, which ./test.sh also builds)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh package

BUILD=${1:-build/release-o3}
JOBS=${JOBS:-$(nproc)}
OUT=build/package
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSHUNTLING_BENCH=OFF \
  -DSHUNTLING_PACKAGE=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target shuntling shuntling_package_files
mkdir -p "$OUT"
rm -f "$OUT"/shuntling_*.deb
# Every file of the package dated by the last commit, so the same tree packs to the same bytes.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
cpack --config "$BUILD/CPackConfig.cmake" -B "$PWD/$OUT" >"$OUT/cpack.log" 2>&1 || {
  cat "$OUT/cpack.log" >&2
  exit 1
}
ls "$OUT"/shuntling_*_*.deb
