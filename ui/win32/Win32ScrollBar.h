// The Win32 backend's scroll bar: the peer of a TScrollBar, a child control
// of its form's window.
#pragma once

#include <memory>

#include "ui/Driver.h"
#include "ui/ScrollBar.h"
#include "ui/win32/Win32System.h"

namespace ui::win32 {

// A scroll bar control inside `parent`, its form's window.
std::unique_ptr<ScrollBarPeer> MakeScrollBarPeer(TScrollBar& bar, HWND parent);

// The native control behind a scroll bar peer made by MakeScrollBarPeer;
// null for any other.
HWND WindowOf(const ScrollBarPeer& peer);

// A scroll bar made by MakeScrollBarPeer reports a WM_HSCROLL request sent
// to its form, with the message's 16 bits of thumb position. Returns false
// when `control` is not one of ours.
bool DispatchScroll(HWND control, int request, int position16);

}  // namespace ui::win32
