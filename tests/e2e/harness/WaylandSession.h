// The program under test on a Wayland compositor: started, its window found
// in sway's tree, read back through screenshots, given input through the
// session's virtual devices, taken through an output scale change, closed.
// Coordinates are device pixels; client coordinates are relative to the
// window's content area.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Reference.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/WaylandInput.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

// The target's reference renderer run on `compositor` at `dpi` (once per
// DPI and test process).
const Reference& WaylandReference(const Compositor& compositor, const Target& target, int dpi);

class WaylandSession {
public:
    // Starts the program; returns once its window is mapped, holds the
    // keyboard focus and has stopped changing.
    WaylandSession(Compositor& compositor, VirtualInput& input, const Target& target,
                   const std::string& appId = "ruler");
    ~WaylandSession();

    Process& Program() { return *Program_; }
    Point ClientSize() const;
    Point ClientOrigin() const;  // on the output
    bool Focused() const;

    Image Screenshot() const;
    // Waits (bounded) until `done` holds for a fresh screenshot; returns the
    // last screenshot taken either way.
    Image WaitFor(const std::function<bool(const Image&)>& done, Clock::duration timeout = 10s) const;
    // Waits until the window has stopped changing (bounded).
    Image Settle() const;

    void MoveTo(int x, int y) const;
    void Press(unsigned button = 1) const;
    void Release(unsigned button = 1) const;
    // Moves in `steps` equal parts from wherever the pointer is.
    void GlideTo(int x, int y, int steps = 8) const;
    Point Pointer() const;
    // A key pressed and released, by its keysym's name ("Right", "Next").
    void Key(const std::string& keysym) const;

    // The output's scale changed under the running program; waits until
    // the window's size has changed and the window has settled; returns its
    // new client size.
    Point ChangeScale(int scale);
    // Asks the window to close, as the compositor's kill binding does;
    // returns the program's exit status.
    std::optional<int> Close(Clock::duration timeout = 10s);

private:
    Compositor& Compositor_;
    VirtualInput& Input_;
    std::string AppId_;
    std::string Log_;
    std::unique_ptr<Process> Program_;
    WaylandWindow Window_;  // as sway last reported it
    WaylandWindow Locate() const;
};

}  // namespace e2e
