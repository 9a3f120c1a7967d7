// The program under test, running on a server, and its main window.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/ProgramWindow.h"
#include "tests/e2e/harness/Screen.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/XServer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

class OtherWindow;

class Session : public ProgramWindow {
public:
    // `environment`: the program's, beyond what the target gives it.
    Session(XServer& server, const Target& target, const std::string& caption = "Form1",
            const std::vector<std::string>& environment = {});
    ~Session() override;

    unsigned long Client() const { return Client_; }
    Process& Program() override { return *Program_; }
    Point ClientSize() const override;
    Point ClientOrigin() const override;
    // The whole window, frame included, on the screen (for a program that
    // draws its own frame; otherwise the client area).
    Point WindowOrigin() const;
    Point WindowSize() const;

    Image Screenshot() const override;
    // A ping answered first: the program has handled what came before it.
    Image Settle() const override;

    void MoveTo(int x, int y) const override;
    void MoveToScreen(int x, int y) const;
    void Press(unsigned button = 1) const override;
    void Release(unsigned button = 1) const override;
    Point Pointer() const override;
    CursorImage Cursor() const;
    void Key(const std::string& keysym) const override;

    // Another program's window, mapped at the screen's bottom-right corner
    // and made the active one, as a user switching to another program
    // does; it stays until the session ends. Waits until it holds the
    // keyboard focus.
    void ActivateAnotherWindow();
    // Asks for another client-area size as a user would: through the window
    // manager (a configure request, as xdotool windowsize sends) or, where
    // the program draws its own frame, by dragging the frame's bottom-right
    // corner outwards. Returns the client area's size once things settle.
    Point RequestClientSize(Point size);

    // Maximized or restored, as a user does it: through the window manager
    // (_NET_WM_STATE) or, where the program draws its own frame, by a
    // double click on its caption. Waits until the client area's size has
    // changed from what it was; returns the new size.
    Point SetMaximized(bool on);
    // Minimized through the window manager (WM_CHANGE_STATE), then, once it
    // is no longer viewable, made active again as a task bar does
    // (_NET_ACTIVE_WINDOW); returns once it is viewable again and settled.
    // False when it was never minimized.
    bool MinimizeAndRestore();
    // Tells the program that its monitor's DPI is now `dpi` (see
    // --dpi-change) and waits until its client area's size has changed, to
    // `expected` where it is given: on Windows the window first takes the
    // size the system suggests for the new DPI, then the one the program
    // asks for, and a slow moment between the two looks settled. Returns
    // the new size.
    Point ChangeDpi(int dpi, std::optional<Point> expected = std::nullopt);
    // Alt+F4, which the window manager binds to closing the active window;
    // returns the program's exit status once it has ended.
    std::optional<int> CloseByKeys(Clock::duration timeout = 10s);
    // As the window manager's close button does.
    std::optional<int> Close(Clock::duration timeout = 10s) override;

private:
    XServer& Server_;
    const Target& Target_;
    _XDisplay* Display_;
    std::string Log_;  // the program's output
    std::unique_ptr<Process> Program_;
    int Dpi_;                   // the monitor's, as last told
    unsigned long Client_ = 0;  // the program's X window
    // Where the client area lies inside that window: all of it, unless the
    // program draws its own frame.
    Point Inset_;
    Point InsetSize_;
    std::unique_ptr<OtherWindow> Other_;  // ActivateAnotherWindow's
    void Sync() const;
    long WmState() const;
    void Ping() const;
    Point WaitForNewSize(Point before, std::optional<Point> expected = std::nullopt);
    // Finds the client area inside a window with a frame of the program's
    // own drawing, from its pixels.
    void LocateClientArea();
};

}  // namespace e2e
