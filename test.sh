#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest's summary comes last).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
if [ $# -gt 0 ]; then
  echo "usage: ./test.sh" >&2
  exit 2
fi
install_packages
configure_and_build
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
