# shellcheck shell=bash disable=SC2034  # XVFB_DISPLAY is read by the scripts that source this
# Sourced, not run: the one way the scripts and the end-to-end tests (through
# tools/xvfb-session) start a private virtual X server or keep servers off a
# display, the one way they wait for something to come true, and the one way
# they find a window.
#
#   poll_until SECONDS [--while PID] [--every INTERVAL] COMMAND...
#       Runs COMMAND every INTERVAL seconds (0.05 by default) until it
#       succeeds (status 0). Gives up after SECONDS (status 1) or, with
#       --while, as soon as process PID has ended (status 2).
#
#   xvfb_start [--log FILE] [XVFB_OPTION...]
#       Starts Xvfb in the background on a free display number and returns
#       once it accepts connections, with XVFB_DISPLAY set to its name
#       (":N") and XVFB_PID to its process. Its output goes to FILE (shown
#       when it fails to start), else nowhere. On failure it says so on
#       standard error and returns 1. The server never resets: by default
#       an X server starts over each time its last client leaves, and
#       refuses connections while it does, so a run of programs one after
#       another now and then found no display (and lost what was merged
#       into its resources).
#
#   xvfb_stop
#       Ends the server xvfb_start started, if any, and waits for it.
#
#   display_hold
#       Takes a display number no X server is on and keeps every X server
#       that shares /tmp off it, with HELD_DISPLAY set to its name (":N"):
#       the lock file a server makes for its number, made here first, which
#       a server honours while this shell lives. Status 1 when no number
#       was free.
#
#   display_release
#       Gives the number display_hold took back.
#
#   xft_dpi DPI
#       Merges "Xft.dpi: DPI" into the resources of the server on DISPLAY,
#       where toolkits read the screen's logical DPI from.
#
#   openbox_start [OPENBOX_OPTION...]
#       Starts openbox on DISPLAY in the background, with OPENBOX_PID set to
#       its process, and returns once it serves, its key bindings held for
#       the keys xdotool sends: status 1 if it did not within 30 s, 2 if it
#       ended first.
#
#   desktop_wm_start NAME
#       Starts the window manager of a desktop on DISPLAY in the background,
#       as that desktop starts it: mutter (GNOME, X11), kwin (KDE, kwin_x11)
#       or xfwm4 (XFCE), each on a private session bus and with its settings
#       in a private directory (DESKTOP_WM_HOME, made here), with
#       DESKTOP_WM_PID set to its process, and returns once it serves: status
#       1 if it did not within 30 s, 2 if it ended first.
#
#   desktop_wm_stop
#       Ends what desktop_wm_start started and removes its directory.
#
#   visible_window TITLE
#       Prints the id of a visible window on DISPLAY titled TITLE exactly
#       (status 1 when there is none): the question to poll while waiting
#       for a program's window.

poll_until() {
  local deadline=$((SECONDS + $1)) pid='' every=0.05
  shift
  while [[ $1 == --while || $1 == --every ]]; do
    if [[ $1 == --while ]]; then pid=$2; else every=$2; fi
    shift 2
  done
  until "$@"; do
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || return 2
    ((SECONDS < deadline)) || return 1
    sleep "$every"
  done
}

XVFB_DISPLAY='' XVFB_PID='' HELD_DISPLAY=''

# The display numbers to try: well clear of the ones people use, from a
# random one on, and neither locked nor listened on when asked.
display_numbers() {
  local n tries
  for ((n = 100 + RANDOM % 800, tries = 0; tries < 20; n = 100 + (n - 99) % 800, tries++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || echo "$n"
  done
}

xvfb_start() {
  local log=/dev/null
  if [[ ${1:-} == --log ]]; then
    log=$2
    shift 2
  fi
  # A server refuses a number another has taken (its lock file is made
  # atomically) and closes -displayfd unwritten; one that starts writes its
  # number there once it accepts connections.
  local dir n number
  dir=$(mktemp -d)
  mkfifo "$dir/displayfd"
  for n in $(display_numbers); do
    Xvfb ":$n" -displayfd 3 -noreset "$@" 3>"$dir/displayfd" </dev/null >/dev/null 2>"$log" &
    XVFB_PID=$!
    number=
    read -r -t 30 number <"$dir/displayfd" || true
    if [[ $number == "$n" ]]; then
      rm -rf "$dir"
      XVFB_DISPLAY=:$n
      return 0
    fi
    xvfb_stop
  done
  rm -rf "$dir"
  echo "$0: could not start Xvfb" >&2
  [[ $log == /dev/null ]] || cat "$log" >&2
  return 1
}

xvfb_stop() {
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  XVFB_PID='' XVFB_DISPLAY=''
}

display_hold() {
  local n
  for n in $(display_numbers); do
    # Made as a server makes it, atomically, naming a process that lives.
    if (set -o noclobber; printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; then
      HELD_DISPLAY=:$n
      return 0
    fi
  done
  echo "$0: no display number was free to hold" >&2
  return 1
}

display_release() {
  [[ -z $HELD_DISPLAY ]] || rm -f "/tmp/.X${HELD_DISPLAY#:}-lock"
  HELD_DISPLAY=''
}

xft_dpi() { echo "Xft.dpi: $1" | xrdb -nocpp -merge; }

OPENBOX_PID=''

openbox_start() {
  openbox "$@" >/dev/null 2>&1 &
  OPENBOX_PID=$!
  poll_until 30 --while "$OPENBOX_PID" openbox_announced || return
  # Announced is not yet serving. The events that come while openbox starts
  # go into a queue of its own, and once started it waits only on the
  # connection: a window mapped then stays unmapped, at the toolkit's default
  # size, until some other event comes (about one start in 400 on a fresh
  # server). A request it answers from its loop says the loop runs; one stuck
  # in that queue is freed by the next, so it is asked again until answered:
  # one desktop more, then as many as before.
  poll_until 30 --while "$OPENBOX_PID" openbox_desktops >/dev/null || return
  # The first key sent through XTEST gives the server's keyboard that
  # device's keymap, and openbox, told of the new map, drops and makes again
  # every key grab it holds: a shortcut sent then (alt+F4, closing a window)
  # reached the program instead.
  # A key nothing is bound to makes that change now; the answers below come
  # after openbox has handled it.
  xdotool key Shift_L 2>/dev/null
  local desktops
  desktops=$(openbox_desktops)
  poll_until 30 --while "$OPENBOX_PID" openbox_desktops_become $((desktops + 1)) || return
  poll_until 30 --while "$OPENBOX_PID" openbox_desktops_become "$desktops"
}

openbox_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox_desktops() { xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | sed -nE 's/.* = ([0-9]+)$/\1/p' | grep .; }
openbox_desktops_become() {  # openbox_desktops_become N: asks for N desktops; true once there are
  xdotool set_num_desktops "$1" 2>/dev/null
  [[ $(openbox_desktops) == "$1" ]]
}

DESKTOP_WM_PID='' DESKTOP_WM_HOME=''

desktop_wm_start() {
  DESKTOP_WM_HOME=$(mktemp -d)
  mkdir -m 700 "$DESKTOP_WM_HOME/run"
  # Nothing of the caller's desktop: its settings, bus and runtime files.
  local env=(HOME="$DESKTOP_WM_HOME" XDG_CONFIG_HOME="$DESKTOP_WM_HOME/config"
             XDG_CACHE_HOME="$DESKTOP_WM_HOME/cache" XDG_DATA_HOME="$DESKTOP_WM_HOME/data"
             XDG_RUNTIME_DIR="$DESKTOP_WM_HOME/run" GSETTINGS_BACKEND=keyfile)
  local command
  # Each command is run by a shell of its own, which expands its variables.
  # shellcheck disable=SC2016
  case $1 in
    # GNOME shows no maximize button unless its button layout names one.
    mutter) command='gsettings set org.gnome.desktop.wm.preferences button-layout "appmenu:minimize,maximize,close" &&
                     exec mutter --x11 --replace --sm-disable' ;;
    # kglobalaccel, which serves KWin's shortcuts (alt+F4), is started by
    # the bus and aborts without the display in the bus's environment;
    # Plasma 6's (kglobalacceld) is started by the session instead, as here.
    kwin) command='dbus-update-activation-environment DISPLAY &&
                   for daemon in /usr/lib/*/libexec/kglobalacceld; do [ -x "$daemon" ] && "$daemon" & done
                   exec kwin_x11 --replace' ;;
    xfwm4) command='exec xfwm4 --replace' ;;
    *) echo "$0: no desktop window manager '$1'" >&2; return 2 ;;
  esac
  env "${env[@]}" dbus-run-session -- sh -c "$command" >"$DESKTOP_WM_HOME/log" 2>&1 &
  DESKTOP_WM_PID=$!
  poll_until 30 --while "$DESKTOP_WM_PID" --every 0.1 desktop_wm_serves
}

desktop_wm_gone() { ! kill -0 "$1" 2>/dev/null; }

# Announced, with its frame on the root's children: KWin and mutter
# announce before they manage windows.
desktop_wm_serves() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ
}

desktop_wm_stop() {
  if [[ -n $DESKTOP_WM_PID ]]; then
    # The window manager and the bus, children of dbus-run-session; KWin
    # now and then stays, asleep, after its display has gone.
    local children
    children=$(pgrep -P "$DESKTOP_WM_PID" | tr '\n' ' ') || true
    # shellcheck disable=SC2086  # a list of numbers
    [[ -z $children ]] || kill $children 2>/dev/null || true
    kill "$DESKTOP_WM_PID" 2>/dev/null || true
    wait "$DESKTOP_WM_PID" 2>/dev/null || true
    local pid
    for pid in $children; do
      poll_until 5 --every 0.1 desktop_wm_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
  fi
  [[ -z $DESKTOP_WM_HOME ]] || rm -rf "$DESKTOP_WM_HOME"
  DESKTOP_WM_PID='' DESKTOP_WM_HOME=''
}

# Searched for rather than `search --sync`: a window that goes away while
# xdotool walks the tree (Wine makes and drops a few at start) ends that
# search with an X error.
visible_window() {
  local window
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
  [[ -n $window ]] && echo "$window"
}
