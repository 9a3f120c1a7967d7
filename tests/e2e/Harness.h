// End-to-end harness: the program under test as a child process on a private
// display server (Xvfb with openbox, or a headless sway), real input events,
// and screenshots of its window. The scenarios include this, and the
// Wayland ones the Wayland parts besides (the e2e_wayland_harness library);
// each part of the harness is in harness/:
//
//   Wait        the one bounded wait
//   Support, Target
//               failing and tracing; the program under test from the
//               command line (its options are listed there), and where
//               artifacts go
//   Process     child processes and the commands the harness runs
//   Image, Reference
//               pictures; the reference rendering of the strip
//   Layout      the strip's size, the stored layout at a DPI, the scroll
//               bar's thumb found in a screenshot
//   ProgramWindow
//               the program's window as every scenario drives it, whatever
//               the window system, and the one way the program is started
//               and its window waited for
//
// On X11:
//   XServer     Xvfb, openbox, X resources, the XSETTINGS manager
//   Screen      a window's pixels and the cursor read off the screen
//   Session     the running program and its main window; the input it is
//               given (Input), what a program drawing its own frame needs
//               (Wine), and X windows and client messages (XWindow) are
//               its internals
//
// On Wayland:
//   Sway        a private headless sway, its IPC, the output's scale
//   WaylandInput
//               the session's one virtual pointer and keyboard
//   WaylandScreen
//               a region of the output in device pixels, through grim
//   WaylandSession
//               the running program on sway and its window; the reference
//               rendered on the same display
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Layout.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Reference.h"
#include "tests/e2e/harness/Screen.h"
#include "tests/e2e/harness/Session.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/Wait.h"
#include "tests/e2e/harness/XServer.h"
