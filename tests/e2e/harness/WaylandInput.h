// Input on a Wayland compositor as a user gives it: one pointer and one
// keyboard for the whole session, made by the test input client
// (tests/e2e/wayland/InputClient.cpp) before the program under test starts,
// and driven through a pipe. Positions are device pixels of the output.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Process.h"

#include <memory>
#include <string>

namespace e2e {

class Compositor;

class VirtualInput {
public:
    // Starts `client` (the input client's path) on `compositor`; returns once
    // both devices exist.
    // On mutter the client is its remote desktop's (mutter_remote), which
    // makes the screen cast the screenshots are read from too.
    VirtualInput(Compositor& compositor, const std::string& client);
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // Each returns once the compositor has handled the event.
    void MoveTo(Point device);
    // Buttons as X numbers them: 1 left, 2 middle, 3 right.
    void Press(unsigned button);
    void Release(unsigned button);
    // A key pressed and released, by its keysym's name ("Right", "Next").
    void TapKey(const std::string& keysym);
    // A key pressed and released while `modifier` is held ("Super_L", "Up").
    void Chord(const std::string& modifier, const std::string& keysym);
    // Where the last move put the pointer.
    Point Position() const { return Position_; }

private:
    std::unique_ptr<Process> Client_;
    int Commands_ = -1;  // the client's standard input
    int Replies_ = -1;   // its standard output
    std::string Log_;
    std::string Pending_;  // what has been read past the last line
    Point Position_{-1, -1};
    Point Output_;
    std::string ReadLine();
    void Send(const std::string& command);
};

}  // namespace e2e
