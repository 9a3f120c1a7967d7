#!/usr/bin/env bash
# Asked for its version, with no desktop to show a window on, the program
# says on one line which it is and which Qt it runs with: the Qt library it
# loads, whatever it was built against. Nothing on stderr, status 0.
#
# Usage: version.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >"$out" 2>"$err" </dev/null
status=$?
# The Qt Core library the loader gives the program: libQt6Core.so.6 links to
# the file named for its whole version.
core=$(ldd "$program" | awk '$1 == "libQt6Core.so.6" {print $3}')
qt=$(basename "$(readlink -f "$core")")
qt=${qt#libQt6Core.so.}
expected="ruler $version (Qt $qt)"

failures=0
((status == 0)) || { echo "FAIL: exit status $status, not 0"; failures=1; }
[[ ! -s $err ]] || { echo "FAIL: wrote to stderr:"; sed 's/^/  | /' "$err"; failures=1; }
[[ $qt =~ ^6\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: no Qt 6 library found for the program (found '$core')"; failures=1; }
[[ $(cat "$out") == "$expected" ]] || {
  echo "FAIL: stdout is not the one expected line"
  echo "  expected: $expected"
  sed 's/^/  | /' "$out"
  failures=1
}
((failures == 0)) && echo "ok   $expected"
((failures == 0))
