#!/usr/bin/env bash
# Checks the Debian package as a player's system would take it: its desktop entry, AppStream metadata
# and the package itself pass their validators, the unpacked game finds its data beside /usr/games,
# and apt installs it into a minimal Debian 12 root, where two levels are played headless from PATH
# and one in an offscreen window (its last frame kept as build/package/installed-window.png), and a
# plain game keeps its saved data in the player's own folder.
#   test-package.sh DEB
# The Debian root is made once by debootstrap and kept (/var/cache/shuntling, or build/package/cache
# where that cannot be written, or $SHUNTLING_ROOT_CACHE); each run plays in a fresh copy of it.
# debootstrap takes its own default archive, or $SHUNTLING_DEBIAN_MIRROR; where it cannot reach the
# archive, that part is skipped with a message saying so.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEB" >&2; exit 2; }
DEB=$(realpath "$1")
cd "$(dirname "$0")/.."
VERSION=$(dpkg-deb -f "$DEB" Version)
WORK=$(mktemp -d "${TMPDIR:-/var/tmp}/shuntling-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

echo "-- validators"
TREE="$WORK/tree"
dpkg-deb -x "$DEB" "$TREE"
desktop-file-validate "$TREE"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$TREE"/usr/share/metainfo/*.metainfo.xml
# The whole tree too: the metadata's desktop entry is the one installed.
appstreamcli validate-tree --no-net "$TREE" >"$WORK/tree.log" 2>&1 || { cat "$WORK/tree.log"; fail "appstreamcli validate-tree"; }
# An error or a warning fails the run. The warnings the package overrides, each with its reason, are
# listed from its overrides file (lintian's --show-overrides would count them as failures).
lintian --fail-on error,warning "$DEB" 2>&1 | sed '/running with root privileges/d; s/^/lintian: /'
sed -n 's/^shuntling: /lintian: overridden: /p' "$TREE/usr/share/lintian/overrides/shuntling"

echo "-- contents"
ENTRY=$(echo "$TREE"/usr/share/applications/*.desktop)
[ "$(sed -n 's/^Exec=//p' "$ENTRY")" = shuntling ] && [ -x "$TREE/usr/games/shuntling" ] || fail "the menu entry does not start /usr/games/shuntling"
ICON=$(sed -n 's/^Icon=//p' "$ENTRY")
for size in 48 64 128 256 512; do
  icon="$TREE/usr/share/icons/hicolor/${size}x${size}/apps/$ICON.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon at $icon"
done
zcat "$TREE/usr/share/man/man6/shuntling.6.gz" >"$WORK/shuntling.6"
grep -q '^\\fB\\-\\-headless \\-\\-autoplay N' "$WORK/shuntling.6" || fail "the manual page lacks the options"
grep -q "^License: OFL-1.1" "$TREE/usr/share/doc/shuntling/copyright" || fail "copyright names no font licence"
[ "$("$TREE/usr/games/shuntling" --version)" = "shuntling $VERSION" ] || fail "--version is not $VERSION"
# The data lookup goes from the executable's folder: games/../share/shuntling.
found=$(printf 'start\nuntil-play\ndump\n' | "$TREE/usr/games/shuntling" --headless --script -)
[[ "$found" == *"Game data: $TREE/usr/share/shuntling (installed with the game)"* ]] ||
  fail "the unpacked game did not find its data under usr/share/shuntling"

echo "-- a minimal Debian 12 root"
if [ "$(id -u)" -ne 0 ]; then
  fail "installing into a Debian root needs root (chroot, mounts): run as root"
fi
CACHE=${SHUNTLING_ROOT_CACHE:-/var/cache/shuntling}
mkdir -p "$CACHE" 2>/dev/null && [ -w "$CACHE" ] || CACHE="$PWD/build/package/cache"
BASE="$CACHE/bookworm-minbase"
ARCHIVES="$CACHE/apt-archives"
mkdir -p "$ARCHIVES/partial"
# One run at a time makes the root or copies it.
exec 9>"$CACHE/.lock"
flock 9
if [ ! -e "$BASE/.complete" ]; then
  echo "making $BASE once (debootstrap --variant=minbase bookworm)"
  rm -rf "$BASE"
  if ! debootstrap --variant=minbase bookworm "$BASE" ${SHUNTLING_DEBIAN_MIRROR:+"$SHUNTLING_DEBIAN_MIRROR"} \
    >"$WORK/debootstrap.log" 2>&1; then
    if grep -q "Failed getting release file\|Couldn't download\|Failed to resolve\|Temporary failure" \
      "$WORK/debootstrap.log"; then
      rm -rf "$BASE"
      echo "SKIPPED: the install into a Debian 12 root: debootstrap cannot reach the Debian archive:"
      grep "^E:" "$WORK/debootstrap.log" | tail -n 1
      exit 0
    fi
    tail -n 20 "$WORK/debootstrap.log" >&2
    fail "debootstrap failed (its log is above)"
  fi
  touch "$BASE/.complete"
fi

ROOT="$WORK/root"
mkdir "$ROOT"
# play_in_root BASE ROOT ARCHIVES DEB: copies the kept root into memory at ROOT, installs the package
# there with apt and plays, as a plain user. Run in a mount namespace of its own, so every mount,
# the copy too, ends with it. Downloaded packages are kept in the cache for the next run; a package
# list gone stale since the root was made is fetched anew.
play_in_root() {
  local base=$1 root=$2 archives=$3 deb
  deb=/tmp/$(basename "$4")
  mount -t tmpfs -o size=4g,mode=755 shuntling-root "$root"
  cp -a "$base"/. "$root"/
  flock -u 9
  # A throwaway root: dpkg need not sync every file it unpacks.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/shuntling-test-unsafe-io"
  cp "$4" "$root/tmp/"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --bind "$archives" "$root/var/cache/apt/archives"
  apt_install() { chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb"; }
  apt_failed() {
    tail -n 20 "$root/tmp/apt.log" >&2
    exit 1
  }
  if ! apt_install >"$root/tmp/apt.log" 2>&1; then
    chroot "$root" apt-get update -q >>"$root/tmp/apt.log" 2>&1 || apt_failed
    apt_install >>"$root/tmp/apt.log" 2>&1 || apt_failed
    # The kept root takes the fresh lists, so the next run need not fetch them again.
    flock 9
    rm -rf "$base/var/lib/apt/lists"
    cp -a "$root/var/lib/apt/lists" "$base/var/lib/apt/"
    flock -u 9
    echo "the kept root's package lists were out of date: fetched anew"
  fi
  grep "newly installed" "$root/tmp/apt.log" | tail -n 1
  # What a player gets is what runs the game: no headers or compilers came with it.
  if chroot "$root" dpkg-query -W -f '${Package}\n' | grep -E -- "-dev$|^(gcc|g\+\+|cmake)$"; then
    echo "packages for building were installed" >&2
    exit 1
  fi
  chroot "$root" useradd --create-home player
  # as_player COMMAND [VARIABLE=VALUE...]: in a login shell of a plain user, whose PATH has
  # /usr/games as on any Debian.
  as_player() {
    local cmd=$1
    shift
    chroot --userspec=player:player "$root" env -i HOME=/home/player TERM=dumb "$@" sh -lc "$cmd"
  }
  as_player "command -v shuntling && shuntling --headless --autoplay 2"
  # And in a window (offscreen, drawn by Mesa), which only the OpenGL the package names can give.
  local window=(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
  as_player "shuntling --autoplay 1 --fixed-step --no-vsync --screenshot /tmp/window.png" "${window[@]}"
  cp "$root/tmp/window.png" "$root/../window.png"
  # A plain game keeps its data in the per-user folder the README names.
  as_player "shuntling --frames 30 --no-vsync" "${window[@]}"
  ls "$root/home/player/.local/share/Telvor/Shuntling/prefs.json"
}
unshare --mount --propagation private bash -euo pipefail -c "$(declare -f play_in_root); play_in_root \"\$@\"" \
  bash "$BASE" "$ROOT" "$ARCHIVES" "$DEB" >"$WORK/play.log" 2>&1 || {
  cat "$WORK/play.log" >&2
  fail "the package did not install and play in the Debian 12 root"
}
cat "$WORK/play.log"
grep -q "^/usr/games/shuntling$" "$WORK/play.log" || fail "shuntling is not /usr/games/shuntling on PATH"
grep -q "^level 2: moves [0-9]*, optimal [0-9]*, cleared" "$WORK/play.log" || fail "two levels were not played"
[ "$(grep -c "^level 1: moves [0-9]*, optimal [0-9]*, cleared" "$WORK/play.log")" = 2 ] ||
  fail "the window did not clear its level"
[ "$(identify -format '%wx%h' "$WORK/window.png" 2>/dev/null)" = 540x960 ] || fail "the window drew no frame"
cp "$WORK/window.png" build/package/installed-window.png
echo "the package installs with apt and plays in a minimal Debian 12"
