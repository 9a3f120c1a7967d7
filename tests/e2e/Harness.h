// End-to-end harness: a private X server, the program under test as a child
// process, real input events through XTest, and screenshots of the window.
// The scenarios include this; each part of the harness is in harness/:
//
//   Target      the program under test, from the command line (its options
//               are listed there), and where artifacts go
//   Process     child processes and the commands the harness runs
//   XServer     Xvfb, openbox, X resources, the XSETTINGS manager
//   Image, Screen, Reference
//               pictures, reading a window's pixels and the cursor, the
//               reference rendering of the strip
//   Layout      the strip's size, the stored layout at a DPI, the scroll
//               bar's thumb found in a screenshot
//   Session     the running program and its main window; the input it is
//               given (Input), what a program drawing its own frame needs
//               (Wine), and X windows and client messages (XWindow) are
//               its internals
//   Wait        the one bounded wait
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
