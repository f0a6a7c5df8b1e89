#!/usr/bin/env bash
# Installs the Debian packages that are missing for playing or for testing Shuntling.
#   install-deps.sh play     what ./run.sh needs: the compiler, CMake, SDL2, OpenGL, GLM, JSON, fonts
#   install-deps.sh package  the above and what ./run.sh --package needs to make the Debian package
#   install-deps.sh test     all of it and what ./test.sh needs (the default)
# As root it runs apt-get; otherwise through sudo when sudo can be used, else it prints the command.
set -euo pipefail

usage() {
  echo "usage: $0 [play|package|test]" >&2
  exit 2
}
[ $# -le 1 ] || usage
SET=${1:-test}

PLAY=(
  cmake ninja-build pkg-config g++
  nlohmann-json3-dev libglm-dev libepoxy-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  fonts-dejavu-core fonts-font-awesome
)
# CPack's DEB generator runs dpkg-shlibdeps, which reads the binary with file; the icons are scaled
# with ImageMagick and the manual page is written by a Python script.
PACKAGE=(dpkg-dev file imagemagick python3)
# The fuzz build links clang's sanitizer runtimes (only a Recommends of clang, so named here); the
# window tests read the game's state with python3, which a minimal Debian lacks; the package is
# checked with lintian, desktop-file-validate and appstreamcli, and installed into a Debian 12 root
# that debootstrap makes.
TEST=(
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick python3
  lintian desktop-file-utils appstream debootstrap
)

case "$SET" in
  play) PACKAGES=("${PLAY[@]}") ;;
  package) PACKAGES=("${PLAY[@]}" "${PACKAGE[@]}") ;;
  test) PACKAGES=("${PLAY[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
  *) usage ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cannot_install() {
  echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
  echo "Run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  # sudo wants a password: ask for it on the terminal, once.
  sudo -v || cannot_install
  SUDO=(sudo)
else
  cannot_install
fi

apt_failed() {
  echo "apt-get could not install them; as root: apt-get install -y ${missing[*]}" >&2
  exit 1
}
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq || apt_failed
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
  apt_failed
