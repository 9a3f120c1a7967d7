// Which Qt the program runs with, for the workarounds only some versions
// need. What counts is the library loaded at run time, not the one the
// program was built against: a program built on one distribution may run
// with a later Qt.
#pragma once

namespace ui::qt {

// Whether the Qt in use is older than `major`.`minor`.
bool RunningQtBefore(int major, int minor);

}  // namespace ui::qt
