#!/usr/bin/env bash
# Usage: on-xvfb.sh DPI COMMAND...
# Runs COMMAND on a private virtual X server whose Xft.dpi resource is DPI
# (where Qt reads the screen's logical DPI from), with RULER_TEST_DPI set to
# it, and returns COMMAND's status. The server goes away with this script.
set -euo pipefail
dpi=$1
shift

work=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server picks a free display and writes its number once it
# accepts connections. -noreset: the resources merged below survive the
# test program's connection closing and reopening.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 2560x1200x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[[ -s $work/display ]] || { echo "on-xvfb.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge

export QT_QPA_PLATFORM=xcb RULER_TEST_DPI=$dpi
status=0
"$@" || status=$?
exit "$status"
