# shellcheck shell=bash disable=SC2154
# What the package checks share: pass/fail bookkeeping, the window manager,
# finding the program's window and comparing the icon the window carries
# with the pictures it was drawn from. Sourced, not run, by a check that
# sets root, state, work and icons first.

# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() {
  echo "ok:   $*"
}
# Ends the check with its verdict.
finish() {
  ((failures == 0)) || { echo "$failures check(s) failed: $1"; exit 1; }
  echo "all checks passed: $1"
}

# openbox on the current display, so that the window is managed as on a
# desktop (title bar, close key). Its pid goes to the named variable.
# Returns once openbox serves (tools/lib/xvfb.sh).
start_window_manager() {
  local status=0
  openbox_start || status=$?
  printf -v "$1" %s "$OPENBOX_PID"
  case $status in
    0) ;;
    1) fail "openbox did not start within 30 s"; return 1 ;;
    *) fail "openbox ended at start"; return 1 ;;
  esac
}

# What to say when the program's window does not show: whether the program
# still runs (it is ended then), what it printed (from LOG), and the windows
# titled Form1 that exist but are not visible.
report_missing_window() {
  local pid=$1 log=$2 w
  for w in $(xdotool search --name '^Form1$' 2>/dev/null); do
    echo "  window $w titled Form1: $(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *Map State: //p')"
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "  the program (pid $pid) still runs; ended now"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    echo "  the program ended with status $?"
  fi
  [[ -s $log ]] && sed 's/^/  printed: /' "$log" | tail -n 20
}

# The id of the visible window titled Form1, once it shows (empty if it
# does not within SECONDS).
find_form1() {
  poll_until "$1" --every 0.25 visible_window Form1 || true
}

# The values of WINDOW's _NET_WM_ICON, one a line; status 1 when it has none.
icon_values() {
  xprop -len 16777216 -notype -id "$1" 32c _NET_WM_ICON 2>/dev/null |
    sed -n 's/^_NET_WM_ICON = //p' | tr -d ' ' | tr ',' '\n' | grep -v '^$'
}

# Compares every image of WINDOW's _NET_WM_ICON with ICONDIR/ruler-SIZE.png
# of its size, pixel for pixel (fully transparent pixels compare equal
# whatever their colour). Prints one line per image; succeeds when at least
# one image is there and every one is a picture of ICONDIR, unscaled.
wm_icon_matches() {
  # The program sets its icon once its first frame is on screen, a moment
  # after the window shows; until then the window carries openbox's, which
  # openbox puts on every window that has none (one 48 x 48 image). So the
  # icon is compared until it matches, and the last comparison is told.
  ICON_REPORT=''
  poll_until 10 --every 0.2 icon_compared "$1" "$2"
  local status=$?
  printf '%s\n' "$ICON_REPORT"
  return $status
}

# One comparison for wm_icon_matches; its lines are left in ICON_REPORT.
icon_compared() {
  ICON_REPORT=$(icon_compare "$1" "$2")
}

icon_compare() {
  local window=$1 icondir=$2
  local values
  values=$(icon_values "$window") || true
  [[ -n $values ]] || { echo "  no _NET_WM_ICON on window $window"; return 1; }
  local -a v
  mapfile -t v <<<"$values"
  local i=0 images=0 bad=0
  while ((i + 2 <= ${#v[@]})); do
    local w=${v[i]} h=${v[i + 1]}
    local n=$((w * h))
    ((i + 2 + n <= ${#v[@]})) || { echo "  _NET_WM_ICON is cut short"; return 1; }
    images=$((images + 1))
    local png=$icondir/ruler-$w.png
    if ((w != h)) || [[ ! -f $png ]]; then
      echo "  ${w}x$h: no source picture of that size (scaled or foreign)"
      bad=$((bad + 1))
    else
      local expected actual
      expected=$(convert "$png" -depth 8 RGBA:- | od -An -v -tu1 |
        awk '{for (k = 1; k <= NF; k++) b[m++] = $k}
             END {for (p = 0; p < m; p += 4) {a = b[p + 3];
                  print (a == 0 ? 0 : a * 16777216 + b[p] * 65536 + b[p + 1] * 256 + b[p + 2])}}')
      actual=$(printf '%s\n' "${v[@]:i+2:n}" |
        awk '{x = $1 + 0; print (x < 16777216 ? 0 : x)}')
      if [[ $expected == "$actual" ]]; then
        echo "  ${w}x$h: the same pixels as $(basename "$png")"
      else
        echo "  ${w}x$h: differs from $(basename "$png")"
        bad=$((bad + 1))
      fi
    fi
    i=$((i + 2 + n))
  done
  ((images > 0 && bad == 0))
}

program_ended() { ! kill -0 "$1" 2>/dev/null; }  # program_ended PID

# Starts FOLDER/FILE under Wine (WINE names the loader in what is printed,
# BITS picks it) from that folder, in the caller's Wine state directory
# $state, and checks that its window opens carrying the pictures in $icons
# and that the program ends with status 0 once the window is closed. Its
# output goes to $work/FILE.log; while it runs its pid is in $app, for the
# caller's cleanup. Uses $root, the repository.
run_under_wine() {
  local folder=$1 file=$2 wine=$3 bits=$4
  (cd "$folder" && exec "$root/tools/wine-run" --bits "$bits" --state "$state" "$folder/$file") \
    >"$work/$file.log" 2>&1 &
  app=$!
  # A fresh Wine prefix is made first, which on a busy machine takes
  # minutes; an existing one (tools/test passes the win64 build's) seconds.
  local window
  window=$(find_form1 600)
  if [[ -z $window ]]; then
    fail "$file: its window did not appear under $wine"
    report_missing_window "$app" "$work/$file.log"
    app=
    return
  fi
  pass "$file: its window opened under $wine"
  local report
  if report=$(wm_icon_matches "$window" "$icons"); then
    pass "$file: the window's icon (_NET_WM_ICON):"
  else
    fail "$file: the window's icon (_NET_WM_ICON):"
  fi
  echo "$report"
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
  if ! poll_until 20 --every 0.1 program_ended "$app"; then
    fail "$file: did not end when its window was closed"
    kill "$app" 2>/dev/null
  else
    wait "$app"
    local status=$?
    ((status == 0)) && pass "$file: closed, it ended with status 0" ||
      fail "$file: closed, it ended with status $status"
  fi
  app=
}

# Both programs of FOLDER through run_under_wine: the 64-bit one, and the
# 32-bit one where the kernel runs 32-bit code.
run_windows_programs() {
  run_under_wine "$1" ruler-64bit.exe wine64 64
  if "$root/tools/runs-i386"; then
    if [[ -x /usr/lib/wine/wine ]]; then
      run_under_wine "$1" ruler.exe "Wine (32-bit loader)" 32
    else
      fail "ruler.exe not run: this kernel runs 32-bit code but the 32-bit Wine loader is missing (tools/deps wine32)"
    fi
  else
    echo "skip: ruler.exe not run: this machine's kernel does not run 32-bit x86 programs itself (tools/runs-i386)"
  fi
}
