// The window class of every form's native window: the program's icon, no
// class cursor and no background brush, since the layer decides both.
#pragma once

#include "ui/win32/Win32System.h"

namespace ui::win32 {

// Registers the class on first use, with `procedure` as its window
// procedure, and returns its name.
const wchar_t* FormWindowClass(WNDPROC procedure);

}  // namespace ui::win32
