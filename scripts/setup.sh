#!/usr/bin/env bash
# Shared first step of run.sh and test.sh: install the Debian packages the build needs (only the
# missing ones), then configure and build incrementally in ./build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${LINTAVO_BUILD_DIR:-$ROOT/build}

# What building and running the program needs.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-image-formats-plugins
  libx11-dev libxi-dev
  libcanberra-dev sound-theme-freedesktop
  fonts-liberation2 fontconfig
  ccache
  xdg-user-dirs
)

# What the tests need besides: GoogleTest, a virtual X server and key events for the Escape key,
# the regional locales, sigrok-cli to read the exports back, groff to check the manual pages.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  libxtst-dev xvfb
  locales
  sigrok-cli
  groff-base
)

missing_packages() {
  local pkg
  for pkg in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

# Installs what is missing of the base list plus any extra packages given as arguments.
install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: $missing" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "setup: installing $(echo $missing)"
  "${sudo[@]}" apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends $missing
}

# ccache lets builds of several checkouts of the tree (and rebuilds after a clean) share their
# compiled objects: paths are taken relative to the checkout.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

# configure_tree ON|OFF: configures the build tree once, with or without the tests. A tree made
# without them (by run.sh) gets them when the tests are wanted; one with them keeps them.
configure_tree() {
  local testing=$1
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DBUILD_TESTING="$testing"
  elif [ "$testing" = ON ] && grep -q '^BUILD_TESTING:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt"; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -DBUILD_TESTING=ON
  fi
}

# Everything: the program, the tests and the pictures.
configure_and_build() {
  configure_tree ON
  cmake --build "$BUILD_DIR"
}

# Only what the program needs to run: itself and its pictures.
configure_and_build_program() {
  configure_tree OFF
  cmake --build "$BUILD_DIR" --target lintavo lintavo_graphics
}
