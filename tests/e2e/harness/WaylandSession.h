// The program under test on a Wayland compositor: started, its window found
// in sway's tree (or KWin's windows), read back through screenshots, given
// input through the session's virtual devices, taken through an output scale
// change, maximized and restored by the compositor, closed.
// Coordinates are device pixels; client coordinates are relative to the
// window's content area.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/ProgramWindow.h"
#include "tests/e2e/harness/Reference.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/WaylandInput.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

// The target's reference renderer run on `compositor` (once per test
// process: the strip is the same at every scale).
const Reference& WaylandReference(const Compositor& compositor, const Target& target);

class WaylandSession : public ProgramWindow {
public:
    // Starts the program; returns once its window is mapped, holds the
    // keyboard focus and has stopped changing.
    WaylandSession(Compositor& compositor, VirtualInput& input, const Target& target,
                   const std::string& appId = "ruler",
                   const std::vector<std::string>& environment = {});
    ~WaylandSession() override;

    Process& Program() override { return *Program_; }
    Point ClientSize() const override;
    Point ClientOrigin() const override;  // on the output
    // The client area's size in the compositor's logical units, as the
    // program asked for it.
    Point LogicalSize() const;
    bool Focused() const;
    // What the program has written so far.
    std::string Output() const;
    // As the compositor reports the window now.
    WaylandWindow Now() const { return Locate(); }
    // Maximized or restored by the compositor; waits until the window's
    // size has changed and it has settled; returns its new client size.
    Point SetMaximized(bool maximized);
    // Minimized, or shown again, by the compositor; returns once it is.
    void SetMinimized(bool minimized);

    Image Screenshot() const override;
    // Nothing tells from outside when a Wayland client has handled its
    // input: the picture must hold still over a few looks.
    Image Settle() const override;

    void MoveTo(int x, int y) const override;
    void Press(unsigned button = 1) const override;
    void Release(unsigned button = 1) const override;
    Point Pointer() const override;
    void Key(const std::string& keysym) const override;

    // The output's scale changed under the running program; waits until
    // the window's size has changed and the window has settled; returns its
    // new client size.
    Point ChangeScale(double scale);
    // As the compositor's kill binding does.
    std::optional<int> Close(Clock::duration timeout = 10s) override;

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
