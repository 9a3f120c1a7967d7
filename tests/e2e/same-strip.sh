#!/usr/bin/env bash
# The strip a cross build paints, run under emulation on a screen of DPI, is
# the build machine's on a 96-DPI screen pixel for pixel: both are painted by
# the program's own raster, with the same fonts, so nothing may differ by the
# processor, and the strip is the same picture at every DPI. Each reference
# renderer writes the whole strip; both pictures' SHA-256 are printed, and
# where they differ, how many pixels and the first one. The command before
# the second renderer may be an emulator, or `env` with the settings it runs
# under.
#
# Usage: same-strip.sh DPI NATIVE_REFERENCE FOREIGN_REFERENCE [COMMAND...]
set -euo pipefail
dpi=$1 native=$2 foreign=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work

[[ -x $native ]] || { echo "FAIL: no native reference renderer at $native (the linux build makes it)"; exit 1; }
QT_FONT_DPI=96 "$native" "$work/native.ppm"
QT_FONT_DPI=$dpi "$@" "$foreign" "$work/foreign.ppm"

sum() { sha256sum "$1" | cut -d' ' -f1; }
echo "build machine ($(uname -m)), 96 DPI: $(sum "$work/native.ppm")  $native"
echo "the other${1:+ (run by $*)}, $dpi DPI: $(sum "$work/foreign.ppm")  $foreign"
cmp -s "$work/native.ppm" "$work/foreign.ppm" && { echo "the same strip at $dpi DPI as at 96"; exit 0; }

# Both are binary PPMs: a header of three lines, then RGB rows.
header() { head -c 64 "$1" | head -n 3 | tr '\n' ' '; }
if [[ $(header "$work/native.ppm") != "$(header "$work/foreign.ppm")" ]]; then
  echo "FAIL: the pictures differ in size: $(header "$work/native.ppm")against $(header "$work/foreign.ppm")"
  exit 1
fi
width=$(header "$work/native.ppm" | cut -d' ' -f2)
skip=$(head -n 3 "$work/native.ppm" | wc -c)
cmp -l "$work/native.ppm" "$work/foreign.ppm" | awk -v skip="$skip" -v width="$width" -v dpi="$dpi" '
  { pixel = int(($1 - 1 - skip) / 3); if (!(pixel in seen)) { seen[pixel] = 1; n++; if (n == 1) first = pixel } }
  END { printf "FAIL: the picture at %d DPI differs from the one at 96 in %d pixel(s), the first at x %d, y %d\n", dpi, n, first % width, int(first / width) }'
exit 1
