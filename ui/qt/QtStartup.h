// The checks and preparations of the Qt backend's start-up. Where the
// program cannot go on, each ends it with one line and status 1, rather
// than the core dump or the wait forever that Qt and the libraries under it
// would come to.
#pragma once

#include "ui/qt/QtPlatform.h"

namespace ui::qt {

// No desktop to show a window on, no such window system plugin, too few
// files: says so and ends. Otherwise returns which plugin Qt will take.
PlatformPrediction EndUnlessADesktopAnswers();

// Whether the address space is limited tightly enough (ulimit -v) for the
// program to share one malloc arena and do without its font thread.
bool TightAddressSpace();

// The fonts read on this thread, where there is room for them, or the end.
void ReadyFontsHereOrEnd();

}  // namespace ui::qt
