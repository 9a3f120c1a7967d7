#!/usr/bin/env bash
# Usage: on-xvfb.sh DPI COMMAND...
# Runs COMMAND on a private virtual X server whose Xft.dpi resource is DPI
# (where Qt reads the screen's logical DPI from), with RULER_TEST_DPI set to
# it, and returns COMMAND's status. The server goes away with this script.
set -euo pipefail
dpi=$1
shift
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "$0")/../../tools/lib/xvfb.sh"

log=$(mktemp)
trap 'xvfb_stop; rm -f "$log"' EXIT

# The server never resets (xvfb_start): the resources merged below survive
# the test program's connection closing and reopening.
xvfb_start --log "$log" -nolisten tcp -screen 0 2560x1200x24
export DISPLAY=$XVFB_DISPLAY
xft_dpi "$dpi"

export QT_QPA_PLATFORM=xcb RULER_TEST_DPI=$dpi
status=0
"$@" || status=$?
exit "$status"
