// What the layer and app tests need from the window system underneath the
// backend, beyond the layer's own API. Each backend has one implementation:
// tests/ui/qt/TestPlatformQt.cpp, tests/ui/win32/TestPlatformWin32.cpp
// (picked in tests/ui/CMakeLists.txt by UI_BACKEND).
//
// Everything here runs on the GUI thread. Tests never call the backend's
// own classes; only this file knows what lies under the layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TForm;

namespace testplatform {

// Runs the tests (`tests` returns RUN_ALL_TESTS()'s result, and sets up
// GoogleTest first) and returns that result once the program may end: the
// test program's main hands its whole run to this.
int RunTests(const std::function<int()>& tests);

// Prepares the process for testing. Called once, after
// Application->Initialize() and before the first form is made (the test
// program's main does both). From then on the error-box watch below is on.
void Initialize();

// Delivers every event already queued for this thread's windows (paints,
// resizes, posted callbacks) and returns. Never waits for new input.
void PumpEvents();

// Runs `callback` once, from whichever message loop next processes events
// on this thread: Application->Run(), PumpEvents(), or the modal loop of an
// error box. Callbacks run in the order they were posted.
void Post(std::function<void()> callback);

// ---- The application's error box.
//
// The box is modal: ShowErrorBox does not return until it is closed. Once
// Initialize() has run, every error box this process opens is read and
// closed from inside its own modal loop, as a user pressing OK would, so a
// test can never hang on one.

// The message texts (not the titles) of the error boxes closed since the
// last call, oldest first. The list is emptied.
std::vector<std::string> TakeErrorBoxMessages();

// `observer` (if set) is called while each error box is open and modal,
// with its message text, just before the box is closed: a test can look at
// the program's state as it stands while the user reads the box. An empty
// function removes it.
void SetErrorBoxObserver(std::function<void(const std::string& message)> observer);

// For the backends' implementations: an error box with this message is open
// and about to be closed. Records it and calls the observer.
namespace detail {
void ErrorBoxSeen(const std::string& message);
}

// ---- The form's native window, as the window system sees it.

// Whether the form's native window is shown (mapped).
bool IsShown(TForm& form);

struct ClientSize {
    int Width = 0;
    int Height = 0;
};
// The size of the native window's client area in device pixels.
ClientSize NativeClientSize(TForm& form);

}  // namespace testplatform
