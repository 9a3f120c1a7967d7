// One line to the user on standard error, where a window may not be shown
// or read: "ruler: what".
#pragma once

#include <string>

namespace ui::qt {

// The program's file name without directory or extension, which every such
// line starts with.
std::string ProgramName();

// Written and flushed at once: the program may end the next moment without
// running the library's own exit handlers.
void TellOnStandardError(const std::string& what);

}  // namespace ui::qt
