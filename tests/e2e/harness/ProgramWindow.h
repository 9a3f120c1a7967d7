// The program under test's main window as the scenarios drive it, whatever
// the window system: its client area read back, input given to it, and the
// program closed through it. Client coordinates are device pixels relative
// to the client area's top-left corner.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Target.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ProgramWindow {
public:
    virtual ~ProgramWindow() = default;

    virtual Process& Program() = 0;
    // The client area's size and its top-left corner on the screen.
    virtual Point ClientSize() const = 0;
    virtual Point ClientOrigin() const = 0;
    // The client area; what of it lies off the screen is kOffScreen.
    virtual Image Screenshot() const = 0;
    // Waits until the program has handled everything sent so far and its
    // window has stopped changing (bounded).
    virtual Image Settle() const = 0;

    // Pointer and buttons (1 left, 2 middle, 3 right), in client coordinates.
    virtual void MoveTo(int x, int y) const = 0;
    virtual void Press(unsigned button = 1) const = 0;
    virtual void Release(unsigned button = 1) const = 0;
    virtual Point Pointer() const = 0;
    // A key pressed and released, by its keysym's name ("Right", "Next").
    virtual void Key(const std::string& keysym) const = 0;
    // Asks the window to close as a user does; returns the program's exit
    // status.
    virtual std::optional<int> Close(Clock::duration timeout = 10s) = 0;

    // Waits (bounded) until `done` holds for a fresh screenshot; returns the
    // last screenshot taken either way.
    Image WaitFor(const std::function<bool(const Image&)>& done,
                  Clock::duration timeout = 10s) const;
    // Moves in `steps` equal parts from wherever the pointer is.
    void GlideTo(int x, int y, int steps = 8) const;

protected:
    // Starts the target's program with `environment`, its output in `log`,
    // and waits (bounded) until `shown` holds; fails, with that output, when
    // the program ends first, and when nothing has shown by then. `window`
    // names what is waited for.
    static std::unique_ptr<Process> Launch(const Target& target,
                                           const std::vector<std::string>& environment,
                                           const std::string& log, Clock::duration timeout,
                                           const std::function<bool()>& shown,
                                           const std::string& window);
    // Painting follows the handling of input: waits until the picture has
    // held still over `looks` more screenshots (bounded); returns the last.
    Image HoldStill(int looks, Clock::duration timeout) const;
};

}  // namespace e2e
