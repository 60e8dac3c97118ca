#!/usr/bin/env bash
# Runs the program in a virtual display, to try it through its windows with xdotool:
#   scripts/xvfb-try.sh :141 Device=sim
# installs Xvfb, xdotool and ImageMagick when missing, builds, starts Xvfb on the display given
# (when none runs there) and the program with the remaining arguments, and waits for the program.
# A screenshot meanwhile: DISPLAY=:141 import -window root shot.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
display=${1:?usage: scripts/xvfb-try.sh :<display> [program arguments]}
shift
install_packages xvfb xdotool imagemagick
configure_and_build_program
if ! DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
  for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
fi
DISPLAY=$display exec "$BUILD_DIR/lintavo" "$@"
