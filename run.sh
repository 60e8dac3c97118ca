#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lintavo; arguments go to the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_packages
configure_and_build_program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: built $BUILD_DIR/lintavo, but there is no desktop session to show it in (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  exit 1
fi
exec "$BUILD_DIR/lintavo" "$@"
