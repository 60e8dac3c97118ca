#!/usr/bin/env bash
# Shared first step of run.sh and test.sh: install the Debian packages the build needs (only the
# missing ones), then configure and build incrementally in ./build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${LINTAVO_BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-image-formats-plugins
  libx11-dev libxi-dev libxtst-dev xvfb
  libgtest-dev libgmock-dev
  libcanberra-dev sound-theme-freedesktop
  fonts-liberation2 fontconfig
  locales
  sigrok-cli
  ccache
  xdg-user-dirs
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

configure_and_build() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
  fi
  cmake --build "$BUILD_DIR"
}
