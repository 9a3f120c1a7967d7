// The threads Qt starts for itself and then waits for. Qt does not check
// that a thread it starts did start: where one cannot (too little address
// space for its stack, too many threads), Qt prints "QThread::start: Thread
// creation error" and goes on, and whatever later waits for that thread
// waits forever:
// - D-Bus's connection manager: the accessibility bridge, made when the
//   first window (or error box) is shown, connects to the session bus
//   through it and waits on a semaphore for the answer;
// - the raster engine's thread pool: a fill of 96 spans or more (a line
//   or a shape that tall: the scroll bar's frame, drawn by the style with
//   drawLines) or the conversion, scaling or colour transform of an image
//   of 131072 pixels or more is cut into parts that run on the pool while
//   the GUI thread waits for every one;
// - the X connection's reader, the one thread that reads events.
// So the program starts those threads itself, first, while it can still
// tell the user and end (StartToolkitThreads), and watches for any other
// thread Qt fails to start afterwards (WatchForRefusedThreads).
#pragma once

namespace ui::qt {

// From now on, Qt's report of a thread it could not start is noted
// (ThreadRefused); after EndOfStartup, the program ends at once with status
// 1 and a line instead of waiting for that thread.
void WatchForRefusedThreads();
bool ThreadRefused();
void EndOfStartup();

// Starts D-Bus's connection manager and makes sure painting never waits for
// a pool thread that is not there: the raster engine's own thread pool
// (Qt 6.8) is switched off, and before 6.8, where the engine may use the
// global pool (as 6.4 does), that pool is also held to one thread, started
// now and kept for the whole run. Call before the
// application object is made. Returns false if a thread could not start.
bool StartToolkitThreads();

// Says on standard error that Qt cannot have the threads it needs, and ends
// the program with status 1.
[[noreturn]] void EndForWantOfThreads();

}  // namespace ui::qt
