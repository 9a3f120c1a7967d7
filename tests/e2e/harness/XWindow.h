// Windows on the X server: finding them, reading their properties, and the
// client messages sent to them or to the window manager about them.
#pragma once

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>

namespace e2e {

Atom Intern(::Display* display, const char* name);
std::string TextProperty(::Display* display, Window window, Atom property, Atom type);
bool Viewable(::Display* display, Window window);
// Whether a window manager has framed the window: put it inside a frame of
// its own and said so (_NET_FRAME_EXTENTS). Until then it may still move,
// and its pixels cannot always be read.
bool Framed(::Display* display, Window window);
// The first viewable window titled `caption` at or below `under`, or 0.
Window FindViewable(::Display* display, Window under, const std::string& caption);

// Who a client message goes to: the window itself (its WM_PROTOCOLS), or
// the window manager, through the root window, as a request about it.
enum class Recipient { Window, WindowManager };
// Sends a 32-bit client message of `type` about `window` with `data` and
// waits until the server has it.
void SendClientMessage(::Display* display, Window window, const char* type,
                       std::initializer_list<long> data, Recipient to);

}  // namespace e2e
