#!/usr/bin/env bash
# Usage: on-xvfb.sh DPI COMMAND...
# Runs COMMAND on a private virtual X server (tools/xvfb-session) whose
# Xft.dpi resource is DPI (where Qt reads the screen's logical DPI from), on
# Qt's X11 platform, with RULER_TEST_DPI set to DPI, and returns COMMAND's
# status. The server goes away with this script.
set -euo pipefail
dpi=$1
shift
exec "$(dirname "$0")/../../tools/xvfb-session" --dpi "$dpi" -nolisten tcp -screen 0 2560x1200x24 -- \
  env QT_QPA_PLATFORM=xcb RULER_TEST_DPI="$dpi" "$@"
