#!/usr/bin/env bash
# Started where there is no desktop to show a window on, the program says so
# in one line on stderr, naming what it tried, and ends with status 1: no
# abort inside the toolkit, no core dump.
#
# Usage: no-display.sh PROGRAM   (as root: it takes namespaces of its own)
set -uo pipefail
program=$1
name=$(basename "$program")
needs="this program needs a graphical desktop (X11 or Wayland)"
ulimit -c 0

# A display number no X server is on, held for the length of the checks
# (display_hold): the suite's own X servers, and those of whatever runs
# beside it, start meanwhile on numbers of their own choosing, and one that
# took the number named here got the program's window. A network namespace
# of its own keeps out the abstract sockets X servers also listen on, which
# servers of every root on the machine share.
if [[ ${2:-} != --unreachable ]]; then
  exec unshare --net -- "$0" "$program" --unreachable
fi
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "$0")/../../tools/lib/xvfb.sh"
display_hold || exit 1
display=$HELD_DISPLAY
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"; display_release' EXIT

checks=0
failures=0
# check LABEL EXPECTED-LINE [NAME=VALUE...]: runs the program with only the
# given display variables set.
check() {
  local label=$1 expected=$2
  shift 2
  checks=$((checks + 1))
  local out="$runtime/out" err="$runtime/err" status
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
      XDG_RUNTIME_DIR="$runtime" "$@" "$program" >"$out" 2>"$err" </dev/null
  status=$?
  local problems=()
  ((status == 1)) || problems+=("exit status $status, not 1")
  [[ ! -s $out ]] || problems+=("wrote to stdout")
  [[ $(cat "$err") == "$expected" ]] || problems+=("stderr is not the one expected line")
  if ((${#problems[@]})); then
    echo "FAIL $label: ${problems[*]}"
    echo "  expected: $expected"
    echo "  stderr:"; sed 's/^/  | /' "$err"
    failures=$((failures + 1))
  else
    echo "ok   $label"
  fi
}

check "no display variable set" \
  "$name: no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set; $needs"
check "DISPLAY names no server" \
  "$name: cannot open the X display \"$display\"; $needs" DISPLAY="$display"
check "DISPLAY is empty" \
  "$name: no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set; $needs" DISPLAY=
check "neither the X nor the Wayland display answers" \
  "$name: cannot open the X display \"$display\" or the Wayland display \"wayland-none\"; $needs" \
  DISPLAY="$display" WAYLAND_DISPLAY=wayland-none
check "X alone asked for, and not there" \
  "$name: no graphical display: DISPLAY is not set; $needs" QT_QPA_PLATFORM=xcb

echo "$((checks - failures)) passed, $failures failed"
((failures == 0))
