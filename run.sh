#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lintavo; arguments go to the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_packages
configure_and_build
exec "$BUILD_DIR/lintavo" "$@"
